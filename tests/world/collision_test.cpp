// The collision pass: closest approach, the pair rules and skips, solid
// bounces, shots, guided missiles and mines, and ground contact.
#include "world/collision.h"

#include <gtest/gtest.h>

#include "core/profiler.h"
#include "scene/visible_nodes.h"
#include "tests/world/combat_fixture.h"
#include "world/manoeuvre.h"
#include "world/model_group.h"

namespace {

using namespace combat_test;

class Collisions : public Combat {
   protected:
    // A mover of the type whose step took it from a to b at the given speed.
    DynObject* mover(int type, Vec3 a, Vec3 b, int32_t speed = 0) {
        DynObject* o = make(type, b);
        o->step_start = a;
        o->moved = b;
        o->speed = speed;
        return o;
    }
    Projectile* shot(Vec3 a, Vec3 b, WorldObject* launcher, int32_t speed = 0) {
        Projectile* p = projectile_alloc();
        dynamic_init_base(p, space, SAMPLE_LASER, launcher);
        place(p, b);
        p->step_start = a;
        p->moved = b;
        p->speed = speed;
        region_add_projectile(space, p);
        return p;
    }
    static void face_minus_x(Projectile* o) {
        mat_set_column(o->orientation, 0, -MATRIX_ONE, 0, 0);
        mat_set_column(o->orientation, 1, 0, -MATRIX_ONE, 0);
    }
    // Hits are counted by the object; the damage comes off its shields first.
    static int hits_on(const DynObject* o) { return o->hit_count; }
};

TEST_F(Collisions, SolidBodiesTakeOnePointPer25000OfRelativeSpeedAndArePushedApart) {
    const struct {
        int32_t a_speed, b_speed;
        int hits;
        int32_t damage;
    } cases[] = {{30000, 30000, 1, 3}, {25000, 0, 1, 1}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a_speed);
        DynObject* a = mover(SAMPLE_RAIDER, {-100, 0, 0}, {-100, 0, 0}, c.a_speed);
        DynObject* b = mover(SAMPLE_ZODIAC, {100, 0, 0}, {100, 0, 0}, c.b_speed);
        face_minus_x(b);
        const int32_t shields = a->shields;
        collide_solid(a, b);
        EXPECT_EQ(hits_on(a), c.hits);
        EXPECT_EQ(hits_on(b), c.hits);
        EXPECT_EQ(a->shields, shields - c.damage);
        EXPECT_EQ(b->shields, shields - c.damage);
        // Each is pushed out by its share of the overlap plus 2000.
        EXPECT_LT(a->moved.x, -100 - 2000 + 4);
        EXPECT_GT(b->moved.x, 100 + 2000 - 4);
        EXPECT_EQ(a->position.x, a->moved.x);
        EXPECT_EQ(b->position.x, b->moved.x);
    }
    // Two bodies of radius 0 at the same place do not divide by zero.
    DynObject* a = mover(SAMPLE_RAIDER, {0, 0, 0}, {0, 0, 0});
    DynObject* b = mover(SAMPLE_RAIDER, {0, 0, 0}, {0, 0, 0});
    a->radius = b->radius = 0;
    collide_solid(a, b);
}

TEST_F(Collisions, ClosestApproachCatchesAShotPassingThroughAndApartMovingBodies) {
    DynObject* ship = mover(SAMPLE_RAIDER, {0, 0, 0}, {0, 0, 0});
    // 20000 before and after the ship within one step: the end points are far
    // outside the radii, the path is not.
    Projectile* through = shot({-20000, 10, 0}, {20000, 10, 0}, nullptr, 40000);
    ASSERT_EQ(collide_test(ship, through), 1);
    // Half the sum of the step-start positions, plus the closest separation.
    EXPECT_EQ(collision_point.x, -10000);
    EXPECT_EQ(collision_point.y, 5 - 10);
    Projectile* beside = shot({-20000, 5000, 0}, {20000, 5000, 0}, nullptr, 40000);
    EXPECT_EQ(collide_test(ship, beside), 0);

    // Moving apart: only the start separation counts.
    const int32_t r = (ship->radius * 2) * 2 / 3;
    DynObject* near_start = mover(SAMPLE_RAIDER, {r - 50, 0, 0}, {r + 30000, 0, 0}, 30000);
    EXPECT_EQ(collide_test(ship, near_start), 1);
    DynObject* far_start = mover(SAMPLE_RAIDER, {r + 50, 0, 0}, {r + 30000, 0, 0}, 30000);
    EXPECT_EQ(collide_test(ship, far_start), 0);
}

TEST_F(Collisions, AMineReachesFartherOnlyAgainstDynamicObjects) {
    DynObject* mine = mover(SAMPLE_MINE, {0, 0, 0}, {0, 0, 0});
    DynObject* ship = make(SAMPLE_RAIDER);
    const int32_t sum = mine->radius + ship->radius;
    const int32_t reach = (sum + 50000) * 2 / 3;
    ship = mover(SAMPLE_RAIDER, {reach - 10, 0, 0}, {reach - 10, 0, 0});
    EXPECT_EQ(collide_test(mine, ship), 1);
    ship = mover(SAMPLE_RAIDER, {reach + 10, 0, 0}, {reach + 10, 0, 0});
    EXPECT_EQ(collide_test(mine, ship), 0);
    Projectile* p = shot({sum + 100, 0, 0}, {sum + 100, 0, 0}, nullptr);
    p->radius = ship->radius;
    EXPECT_EQ(collide_test(mine, p), 0);
}

TEST_F(Collisions, ShieldsAbsorbShotsInSpace) {
    DynObject* ship = make(SAMPLE_RAIDER);
    Projectile* p = shot({0, 0, 0}, {0, 0, 0}, nullptr);
    collision_point = {7, 8, 9};
    ship->shields = 5;
    projectile_hit(ship, p);
    EXPECT_EQ(p->lifetime, -1);
    EXPECT_EQ(hits_on(ship), 1);
    EXPECT_EQ(ship->shields, 5 - std::min<int32_t>(5, p->energy));
    EXPECT_EQ(p->position.y, 8);
    EXPECT_EQ(p->orientation.m[2][3], 9);
    ship->shields = 0;
    projectile_hit(ship, p);
    EXPECT_EQ(p->lifetime, -2);
    ship->shields = 5;
    space->surface = 1;
    projectile_hit(ship, p);
    space->surface = 0;
    EXPECT_EQ(p->lifetime, -2);
}

TEST_F(Collisions, TheRegionPassByOptionLauncherDockingAndMines) {
    // Two ships overlapping, a shot and a guided missile in each of them.
    DynObject* a = mover(SAMPLE_RAIDER, {0, 0, 0}, {0, 0, 0}, 1000);
    DynObject* b = mover(SAMPLE_ZODIAC, {10, 0, 0}, {10, 0, 0}, 1000);
    face_minus_x(b);
    DynObject* missile = mover(SAMPLE_MISSILE, {100000, 0, 0}, {100000, 0, 0});
    DynObject* target = mover(SAMPLE_RAIDER, {100010, 0, 0}, {100010, 0, 0});
    Projectile* p = shot({200000, 0, 0}, {200000, 0, 0}, nullptr);
    DynObject* hit = mover(SAMPLE_RAIDER, {200000, 0, 0}, {200000, 0, 0});
    player_missile = missile;
    const int16_t stage = render_stage;
    for (const int16_t option : {0, 1}) {
        SCOPED_TRACE(option);
        setup_options[SETUP_COLLISIONS] = option;
        missile->lifetime = p->lifetime = 0;
        for (DynObject* d : {a, b, target, hit}) d->hit_count = 0;
        collide_region(space, space->objects, space->projectiles);
        EXPECT_EQ(render_stage, stage);
        EXPECT_EQ(hits_on(a) + hits_on(b),
                  option ? 2 : 0);  // the ships bounce only with the option
        EXPECT_EQ(hits_on(target), 1);
        EXPECT_EQ(hits_on(hit), 1);
        EXPECT_EQ(player_missile, nullptr);
        player_missile = missile;
    }
    player_missile = nullptr;
    EXPECT_NE(a->moved.x, 0);  // pushed apart in the second pass
    (void)b;

    // A spent shot does not hit a second time before the purge.
    collide_region(space, space->objects, space->projectiles);
    EXPECT_EQ(hits_on(hit), 1);
}

TEST_F(Collisions, LaunchersAndDockingCraftDoNotCollide) {
    setup_options[SETUP_COLLISIONS] = 1;
    DynObject* carrier = mover(SAMPLE_RAIDER, {0, 0, 0}, {0, 0, 0}, 100);
    DynObject* fighter = mover(SAMPLE_ZODIAC, {10, 0, 0}, {10, 0, 0}, 100);
    face_minus_x(fighter);
    DynObject* missile = mover(SAMPLE_MISSILE, {20, 0, 0}, {20, 0, 0});
    missile->launcher = fighter;
    fighter->orders = ORDERS_RTB;
    fighter->target = carrier;
    collide_region(space, space->objects, space->projectiles);
    EXPECT_EQ(hits_on(carrier), 1);  // the missile only meets the carrier
    EXPECT_EQ(hits_on(fighter), 0);
    // The docking rule seen from the carrier's side, and GET CARGO.
    missile->destruction = 0;
    fighter->orders = 0;
    carrier->orders = ORDERS_GET_CARGO;
    carrier->target = fighter;
    collide_region(space, space->objects, space->projectiles);
    EXPECT_EQ(hits_on(carrier), 1);
    EXPECT_EQ(hits_on(fighter), 0);
    carrier->target = nullptr;
    collide_region(space, space->objects, space->projectiles);
    EXPECT_EQ(hits_on(carrier), 2);
    EXPECT_EQ(hits_on(fighter), 1);
}

TEST_F(Collisions, AMineDealsItsEnergyExceptToItsLaunchersObjects) {
    // With the option off a mine meets no ship at all.
    setup_options[SETUP_COLLISIONS] = 1;
    DynObject* owner = mover(SAMPLE_RAIDER, {900000, 0, 0}, {900000, 0, 0});
    DynObject* mine = mover(SAMPLE_MINE, {0, 0, 0}, {0, 0, 0});
    mine->motion_bits |= MOTION_BIT_2;
    mine->launcher = owner;
    DynObject* ship = mover(SAMPLE_ZODIAC, {30000, 0, 0}, {30000, 0, 0});
    const int32_t shields = ship->shields;
    collide_region(space, space->objects, space->projectiles);
    ASSERT_EQ(hits_on(ship), 1);
    EXPECT_EQ(ship->shields, shields - mine->energy);
    EXPECT_EQ(hits_on(mine), 0);    // no bounce
    EXPECT_EQ(mine->lifetime, -1);  // ship shields up in space
    mine->lifetime = 0;
    ship->launcher = owner;
    collide_region(space, space->objects, space->projectiles);
    EXPECT_EQ(hits_on(ship), 1);
    // Two mines end each other.
    DynObject* other = mover(SAMPLE_MINE, {5, 0, 0}, {5, 0, 0});
    other->motion_bits |= MOTION_BIT_2;
    mine->lifetime = other->lifetime = 0;
    collide_pair(mine, other);
    EXPECT_EQ(mine->lifetime, -1);
    EXPECT_EQ(other->lifetime, -1);
}

TEST_F(Collisions, GroundContactOnASurface) {
    ModelGroup group{};
    WorldObject part{};
    part.radius = 200000;
    group.nodes = &part;
    WorldObject ground{};
    ground.hit_points = 255;
    ground.group = &group;
    ground.radius = 200000;
    ground.destruction = DESTRUCTION_INTACT;
    matrix_identity(ground.orientation);
    visible_nodes.push_back({&ground, {0, 0, 0}});
    space->surface = 1;
    // 127 takes all 100 of the shields and more; 15 only shields.
    const struct { int32_t speed, shields_left; } cases[] = {{20000, 0}, {500, 85}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        DynObject* q = mover(SAMPLE_RAIDER, {-50000, 0, 0}, {50000, 0, 0}, c.speed);
        ASSERT_EQ(q->shields, 100);
        q->invulnerable = 1;
        ground.hit_points = 255;
        ground.destruction = DESTRUCTION_INTACT;
        collide_region(space, q, nullptr);
        EXPECT_EQ(hits_on(q), 1);
        EXPECT_EQ(q->shields, c.shields_left);
        EXPECT_LT(ground.hit_points, 255);
        q->destruction = 0;
    }
    Projectile* p = shot({-50000, 0, 0}, {50000, 0, 0}, nullptr);
    collide_region(space, nullptr, space->projectiles);
    EXPECT_EQ(p->lifetime, -2);
    space->surface = 0;
    visible_nodes.clear();
}

}  // namespace
