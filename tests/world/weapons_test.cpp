// Launches from every mount kind, their refusals, the missile camera, cloak
// disturbance, the flash ramps, interference, destruction and explosion.
#include "world/weapons.h"

#include <gtest/gtest.h>

#include <cstring>

#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/player_stock.h"
#include "tests/world/combat_fixture.h"
#include "world/manoeuvre.h"
#include "world/model_group.h"
#include "world/objclass.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/steering.h"

namespace {

using namespace combat_test;

// The first column of an orientation is the nose direction, scaled so that 1 << 30 is one. The
// tests compare it with 0x3F000000, which is 63/64 of that and allows about ten degrees of
// deviation.
Vec3 forward(const WorldObject* o) {
    Vec3 f;
    mat_get_column(f, o->orientation, 0);
    return f;
}

int32_t speed_of(const Vec3& v) {
    return vec_length(v.x, v.y, v.z);
}

// Fixture for launches and destruction, built on the sample types, craft records and log of
// Combat. Most tests make a launcher, call dynamic_launch or dynamic_destroy, and then check the
// new object, the changes to the launcher, the log text and the recorded pilot chatter.
class Weapons : public Combat {
   protected:
    // Gives the sample missile a known minimum speed, which the missile test adds to its
    // launcher's speed.
    Weapons() { types[SAMPLE_MISSILE].record.vmin = 7000; }
};

// Three shots from one gun: flying backwards, flying forwards and with the aiming frame turned.
// The ship's speed is added to the shot only when it flies forwards, so the first shot keeps its
// plain cruise speed.
TEST_F(Weapons, GunShotsLeaveTheMountAlongTheAimingFrameWithTheLaunchersSpeed) {
    CraftRecord* ship = craft(0, SAMPLE_CAPITAL_SHIP, {1000, 0, 0});
    const int32_t charge = ship->gun_charge;
    ship->velocity = {-5000, 0, 0};  // flying backwards
    Projectile* back = as_moving(dynamic_launch(space, LAUNCH_GUN, 0, nullptr, ship, 0, nullptr));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type_index, SAMPLE_LASER);
    // Each shot raises the gun charge by the type's tgcharge.
    EXPECT_EQ(ship->gun_charge, charge + ship->type->tgcharge);
    // Mount positions in the model are 32 times finer than world units, hence the shift by 5: 3200
    // becomes 100, and the shot starts at x 1100.
    EXPECT_NEAR(back->position.x, 1000 + (3200 >> 5), 4);
    // The moved position starts out equal to the position, so the new shot has no travel behind it
    // yet.
    EXPECT_EQ(back->moved.x, back->position.x);
    const Vec3 f = forward(back);
    EXPECT_GT(f.x, 0x3F000000);
    // Cruise speed is stored in thousands of velocity units.
    const int32_t cruise = back->cruise_speed * 1000;
    EXPECT_EQ(back->velocity.x, fix_mul30(f.x, cruise));
    // The newest shot is at the head of the region's projectile list.
    EXPECT_EQ(space->projectiles, back);

    ship->velocity = {5000, 0, 0};
    Projectile* ahead = as_moving(dynamic_launch(space, LAUNCH_GUN, 0, nullptr, ship, 0, nullptr));
    ASSERT_NE(ahead, nullptr);
    // Both shots share heading and cruise speed, so the difference is exactly the ship's forward
    // 5000.
    EXPECT_EQ(ahead->velocity.x - back->velocity.x, 5000);

    // The aiming frame turned a quarter turn about z turns the shot with it.
    Matrix34& a = ship->aiming;
    // Builds the turned frame by hand: the nose column points along y, the second column along
    // minus x, and z stays as it was. Clearing first leaves zeros in everything the three columns
    // do not cover.
    std::memset(&a, 0, sizeof a);
    mat_set_column(a, 0, 0, MATRIX_ONE, 0);
    mat_set_column(a, 1, -MATRIX_ONE, 0, 0);
    mat_set_column(a, 2, 0, 0, MATRIX_ONE);
    Projectile* turned = as_moving(dynamic_launch(space, LAUNCH_GUN, 0, nullptr, ship, 0, nullptr));
    ASSERT_NE(turned, nullptr);
    const Vec3 g = forward(turned);
    EXPECT_GT(g.y, 0x3F000000);
    // 0x100000 is about a thousandth of the unit, so hardly any of the old x heading may remain.
    EXPECT_LT(std::abs(g.x), 0x100000);
    EXPECT_NE(log_text().find(std::string(object_display_name(ship)) + " gunfire\n"),
              std::string::npos);
}

// The two turret kinds differ in where the heading comes from: one follows the turret's own frame
// and needs no target, the other turns toward the target and starts at the mount itself.
TEST_F(Weapons, TurretShotsGoAlongTheTurretOrAtTheTarget) {
    DynObject* l = make(SAMPLE_RAIDER, {0, 0, 0});
    DynObject* t = make(SAMPLE_ZODIAC, {0, 50000, 0});
    l->cloak_level = 30;
    Projectile* along = as_moving(dynamic_launch(space, LAUNCH_TURRET, 0, nullptr, l, 0, nullptr));
    ASSERT_NE(along, nullptr);
    EXPECT_EQ(l->turrets[0].recharge_timer, l->type->tgcharge);
    // Firing costs 10 cloak levels, from 30 down to 20.
    EXPECT_EQ(l->cloak_level, 20);
    // The turret frame points straight up: the shot starts 1024 above the mount.
    EXPECT_GT(forward(along).z, 0x3F000000);
    // The mount height of 160 in the model is 5 in the world, so the shot starts at z 1029.
    EXPECT_NEAR(along->position.z, (160 >> 5) + 1024, 2);
    Projectile* at = as_moving(dynamic_launch(space, LAUNCH_TURRET_AT_TARGET, 0, t, l, 0, nullptr));
    ASSERT_NE(at, nullptr);
    // The target lies 50000 along y, so the shot heads there although the turret frame points up.
    EXPECT_GT(forward(at).y, 0x3F000000);
    EXPECT_NEAR(at->position.z, 160 >> 5, 4);
    EXPECT_NE(log_text().find("RAIDER turret open fire\n"), std::string::npos);
}

// A missile takes the length of its launcher's velocity, unlike a gun shot, which looks at the
// direction. A ship moving at (-3000, 4000, 0) has speed 5000, and with the minimum of 7000 the
// missile flies at 12000.
TEST_F(Weapons, MissilesFlyAtTheLaunchersSpeedPlusTheirMinimum) {
    CraftRecord* ship = craft(0, SAMPLE_CAPITAL_SHIP);
    DynObject* t = make(SAMPLE_RAIDER, {100000, 0, 0});
    // The missile becomes player_missile when the commanded craft fires it at a target, so command
    // is set before the launch.
    commanded_craft = ship;
    ship->velocity = {-3000, 4000, 0};  // speed 5000, whatever the direction
    DynObject* m =
        as_dynamic(dynamic_launch(space, LAUNCH_MISSILE, 0, t, ship, SAMPLE_MISSILE, nullptr));
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(speed_of(m->velocity), 5000 + 7000, 4);
    EXPECT_EQ(m->target, t);
    EXPECT_EQ(player_missile, m);
    EXPECT_EQ(ship->next, m);  // right behind its launcher
    // A count of -1 marks the contact list as out of date, so the new missile gets picked up.
    EXPECT_EQ(contact_count, -1);
    // The targeted craft's chatter comes first, then a second clip.
    ASSERT_EQ(pilot_chatter_recorded.size(), 2u);
    EXPECT_EQ(pilot_chatter_recorded[0].craft, t);
    EXPECT_EQ(pilot_chatter_recorded[0].clip, 33);
    EXPECT_EQ(pilot_chatter_recorded[1].clip, 36);
    const std::string ship_name = object_display_name(ship);
    EXPECT_NE(log_text().find("MISSILE launched from " + ship_name + " at RAIDER\n"),
              std::string::npos);
    // Without a target it is no player missile.
    player_missile = nullptr;
    ASSERT_NE(dynamic_launch(space, LAUNCH_MISSILE, 0, nullptr, ship, SAMPLE_MISSILE, nullptr),
              nullptr);
    EXPECT_EQ(player_missile, nullptr);
    EXPECT_NE(log_text().find("MISSILE launched from " + ship_name + "\n"), std::string::npos);
}

// Slot 3 of a ship with a single bay uses bay 0, since 3 modulo 1 is 0, while the fighter's type
// still comes from slot 3. The two counts are asserted first because the test rests on them.
TEST_F(Weapons, FightersTakeTheSlotsTypeFromTheBayOfTheSlotModuloTheBayCount) {
    CraftRecord* ship = craft(0, SAMPLE_CAPITAL_SHIP, {0, 0, 1000});
    DynObject* t = make(SAMPLE_RAIDER, {100000, 0, 0});
    ASSERT_EQ(ship->fighter_count, 4);
    ASSERT_EQ(ship->type->bay_count, 1);
    ship->fighters[3].fighter_type = SAMPLE_ZODIAC;
    ship->velocity = {100, 0, 0};
    DynObject* f = as_dynamic(dynamic_launch(space, LAUNCH_ESCORT_FIGHTER, 3, t, ship, 0, nullptr));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type_index, SAMPLE_ZODIAC);
    // The minus binds before the shift, so this is -100: the bay lies behind the ship's centre.
    EXPECT_NEAR(f->position.x, -3200 >> 5, 4);
    EXPECT_EQ(f->position.z, 1000);
    // An escort is tied to its launcher as leader and home, and its offset in formation equals the
    // bay position it left from.
    EXPECT_EQ(f->leader, ship);
    EXPECT_EQ(f->home, ship);
    EXPECT_EQ(f->formation_offset.x, -100);
    EXPECT_EQ(f->manoeuvre, MANOEUVRE_ESCORT);
    EXPECT_EQ(f->target, t);
    // The target is stored twice, as the thing to attack and as the thing to escort.
    EXPECT_EQ(f->escorted, t);
    EXPECT_EQ(f->velocity.x, 100);
    DynObject* plain = as_dynamic(dynamic_launch(space, LAUNCH_FIGHTER, 0, t, ship, 0, nullptr));
    ASSERT_NE(plain, nullptr);
    // A plain fighter gets no leader, and slot 0 supplies its own type.
    EXPECT_EQ(plain->leader, nullptr);
    EXPECT_EQ(plain->type_index, SAMPLE_INTERCEPTOR);
}

// Three launch kinds from one raider moving at 5000 along z: a pod from a mount, an object chosen
// by model name, and a cargo container. They differ in start position, speed and the line written
// to the log.
TEST_F(Weapons, PodsNamedModelsAndContainers) {
    DynObject* l = make(SAMPLE_RAIDER, {0, 0, 0});
    l->velocity = {0, 0, 5000};
    DynObject* pod = as_dynamic(dynamic_launch(space, LAUNCH_POD, 1, nullptr, l, 0, nullptr));
    ASSERT_NE(pod, nullptr);
    EXPECT_EQ(pod->type_index, SAMPLE_POD);
    // The pod's own cruise speed and the launcher's 5000 add up.
    EXPECT_NEAR(speed_of(pod->velocity), pod->cruise_speed * 1000 + 5000, 4);
    EXPECT_NEAR(pod->position.y, 64 >> 5, 4);

    DynObject* named =
        as_dynamic(dynamic_launch(space, LAUNCH_NAMED_MODEL, 0, nullptr, l, 0, "escpod.3dc"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->type_index, SAMPLE_POD);
    // An object launched by model name has no mount, so it starts below the launcher, one radius
    // down, scaled by 32 like the mounts.
    EXPECT_NEAR(named->position.z, (-l->radius) >> 5, 4);
    EXPECT_EQ(named->velocity.z, 5000);

    // A race other than 0, so the check below shows that a container does not inherit it.
    l->race = 5;
    DynObject* box = as_dynamic(dynamic_launch(space, LAUNCH_CARGO, 0, nullptr, l, 0, nullptr));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->type_index, SAMPLE_CARGO);
    EXPECT_EQ(box->race, 0);
    const std::string log = log_text();
    EXPECT_NE(log.find("RAIDER launched escape unit\n"), std::string::npos);
    EXPECT_NE(log.find("ESCAPE POD created\n"), std::string::npos);
    EXPECT_NE(log.find("Cargo units detected\n"), std::string::npos);
}

// Each row must be turned down before anything is spent: no object, no shot, no gun charge, no
// turret timer and no loss of cloak. A launch that changed the launcher first and checked
// afterwards would fail here.
TEST_F(Weapons, RefusalsMakeNothingAndChangeNothing) {
    DynObject* raider = make(SAMPLE_RAIDER);
    CraftRecord* ship = craft(0, SAMPLE_CAPITAL_SHIP);
    DynObject* t = make(SAMPLE_ZODIAC, {100000, 0, 0});
    DynObject* bare = make(SAMPLE_ZODIAC);
    // The array is owned by the object, so it is freed before the pointer is cleared, which also
    // keeps it from being freed twice.
    delete[] bare->guns;
    bare->guns = nullptr;  // a class without the gun list
    DynObject* restored = make(SAMPLE_RAIDER);
    // The count on the object and the list in its type are separate limits. With the count raised
    // to 5, pod 3 passes the first and must be stopped by the second.
    restored->pod_mount_count = 5;  // as a save game may bring it back
    struct Case {
        const char* what;
        // The kind of launch and the mount, tube or slot number within it.
        int32_t kind, b;
        DynObject* launcher;
        WorldObject* target;
        const char* model;
    };
    // The raider's pod 1 launches in the test above, so 2 is the first number past its mounts.
    // Negative numbers are tried as well as large ones, and the last three kinds make nothing
    // whatever the launcher holds.
    const Case cases[] = {
        {"gun beyond the count", LAUNCH_GUN, 1, raider, t, nullptr},
        {"negative gun", LAUNCH_GUN, -1, raider, t, nullptr},
        {"no gun array", LAUNCH_GUN, 0, bare, t, nullptr},
        {"turret beyond the count", LAUNCH_TURRET, 1, raider, t, nullptr},
        {"turret without turrets", LAUNCH_TURRET, 0, bare, t, nullptr},
        {"turret at no target", LAUNCH_TURRET_AT_TARGET, 0, raider, nullptr, nullptr},
        {"tube beyond the count", LAUNCH_MISSILE, 1, raider, t, nullptr},
        {"no bays", LAUNCH_FIGHTER, 0, raider, t, nullptr},
        {"fighter slot beyond the slots", LAUNCH_FIGHTER, 4, ship, t, nullptr},
        {"escort fighter slot below 0", LAUNCH_ESCORT_FIGHTER, -1, ship, t, nullptr},
        {"pod beyond the mounts", LAUNCH_POD, 2, raider, nullptr, nullptr},
        {"pod beyond the type's list", LAUNCH_POD, 3, restored, nullptr, nullptr},
        {"container beyond the mounts", LAUNCH_CARGO, 2, raider, nullptr, nullptr},
        {"unknown model", LAUNCH_NAMED_MODEL, 0, raider, nullptr, "NOSUCH.3DC"},
        {"kind 7", 7, 0, raider, t, nullptr},
        {"kind 8", 8, 0, raider, t, nullptr},
        {"kind 12", 12, 0, raider, t, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DynObject* l = c.launcher;
        // 30 is a level that a successful launch would lower to 20.
        l->cloak_level = 30;
        const int32_t charge = l->gun_charge;
        // A launcher without turrets has no timer to compare, so it is not read.
        const int32_t timer = l->turrets ? l->turrets[0].recharge_timer : 0;
        const int objects = count_list(space->objects);
        const int shots = count_list(space->projectiles);
        EXPECT_EQ(dynamic_launch(space, c.kind, c.b, c.target, l, SAMPLE_MISSILE, c.model),
                  nullptr);
        EXPECT_EQ(l->gun_charge, charge);
        if (l->turrets) {
            EXPECT_EQ(l->turrets[0].recharge_timer, timer);
        }
        EXPECT_EQ(l->cloak_level, 30);
        EXPECT_EQ(count_list(space->objects), objects);
        EXPECT_EQ(count_list(space->projectiles), shots);
    }
}

// Replaces variable 8 of the raider's class by a list of one class and one plain number, before
// any raider is made from it.
class ShortPodList : public Weapons {
   protected:
    ShortPodList() {
        // The binding is by reference, so the assignment changes the class itself. The class
        // reference is the type index plus one.
        for (auto& [id, value] : classes[SAMPLE_RAIDER].variables)
            if (id == 8) value = cv_list({cv_class(SAMPLE_POD + 1), cv_int(3)});
    }
};

// The number 3 is no class, so the list ends after one entry: pod 0 launches, and pod 1 is refused
// with the index and the count, 1 of 1, in the log.
TEST_F(ShortPodList, AnElementThatIsNoClassEndsThePodList) {
    DynObject* l = make(SAMPLE_RAIDER);
    EXPECT_NE(dynamic_launch(space, LAUNCH_POD, 0, nullptr, l, 0, nullptr), nullptr);
    EXPECT_EQ(dynamic_launch(space, LAUNCH_POD, 1, nullptr, l, 0, nullptr), nullptr);
    EXPECT_NE(log_text().find(
                  "LAUNCH_POD from RAIDER: bounds overflow in class list reference (1 of 1)\n"),
              std::string::npos);
}

// Each kind is launched twice, first with the missile camera off, when the view must stay empty,
// and then with it on, when the view jumps to the new object. The viewing distance depends on the
// kind: 4000 for a fighter and 2000 for a missile.
TEST_F(Weapons, TheMissileCameraFollowsWhatTheCommandedCraftLaunches) {
    CraftRecord* ship = craft(0, SAMPLE_CAPITAL_SHIP);
    commanded_craft = ship;
    const struct {
        int32_t kind;
        int32_t distance;
    } cases[] = {{LAUNCH_FIGHTER, 4000}, {LAUNCH_MISSILE, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        missile_camera = 0;
        view_object = nullptr;
        WorldObject* n = dynamic_launch(space, c.kind, 0, nullptr, ship, SAMPLE_MISSILE, nullptr);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(view_object, nullptr);
        missile_camera = 1;
        // A side other than 0, to show that the camera resets it.
        view_side = 3;
        n = dynamic_launch(space, c.kind, 0, nullptr, ship, SAMPLE_MISSILE, nullptr);
        EXPECT_EQ(view_object, n);
        EXPECT_EQ(camera_external, 1);
        EXPECT_EQ(view_side, 0);
        EXPECT_EQ(camera_distance, c.distance);
        EXPECT_EQ(view_kind, 5);
        EXPECT_EQ(camera_yaw, 0x7FFF);
        EXPECT_EQ(camera_pitch, -2048);
    }
    // The view is global and would otherwise keep pointing to an object of this test.
    view_object = nullptr;
}

// A disturbance takes 10 levels from a positive cloak but stops at 1: 64 falls to 54, while 5, 10
// and 11 all end at 1. Levels of 0 and below stay as they are. Of these cases only 64 makes the
// contact list be rebuilt.
TEST_F(Weapons, CloakDisturbance) {
    DynObject* o = make(SAMPLE_RAIDER);
    const struct {
        int8_t level, after;
        bool contacts_rebuilt;
    } cases[] = {{5, 1, false}, {10, 1, false},    {11, 1, false}, {64, 54, true},
                 {0, 0, false}, {-20, -20, false}, {30, 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.level));
        o->cloak_level = c.level;
        // Any count but -1 will do, since -1 is what the call writes to ask for a rebuild.
        contact_count = 5;
        cloak_disturb(o);
        EXPECT_EQ(o->cloak_level, c.after);
        EXPECT_EQ(contact_count == -1, c.contacts_rebuilt);
    }
    // Item 333 keeps the capital ship's cloak, and only the capital ship's.
    CraftRecord* ship = craft(0, SAMPLE_CAPITAL_SHIP);
    player_add_items(gamer, 333, 1);
    ASSERT_NE(player_stock(gamer, 333), 0);
    // Both start at the same level, so the only difference is which object holds the item's
    // protection.
    ship->cloak_level = o->cloak_level = 64;
    cloak_disturb(ship);
    cloak_disturb(o);
    EXPECT_EQ(ship->cloak_level, 64);
    EXPECT_EQ(o->cloak_level, 54);
}

// Entry 0 of the colour table is set to 0 and the ramp follows from entry 1, which is why the
// comparison is shifted by one. The second half checks interference by replaying the random
// numbers.
TEST_F(Weapons, FlashRampsAndInterference) {
    const struct {
        int32_t kind, count;
        std::vector<uint8_t> entries;
    } ramps[] = {{0, 6, {64, 65, 67, 70, 74, 79}},
                 {1, 7, {19, 175, 174, 172, 168, 164, 160}},
                 {2, 6, {64, 67, 74, 85, 92, 95}},
                 {3, 6, {127, 126, 124, 120, 116, 112}}};
    for (const auto& r : ramps) {
        SCOPED_TRACE(r.kind);
        // A leftover value, so the 0 expected below has to be written by the call.
        flash_colours[0] = 9;
        screen_flash_start(r.kind);
        EXPECT_EQ(flash_count, r.count);
        EXPECT_EQ(flash_colours[0], 0);
        for (size_t i = 0; i < r.entries.size(); ++i) EXPECT_EQ(flash_colours[i + 1], r.entries[i]);
    }
    // One kind below the valid range and one above it: the count must still be 6.
    for (int32_t kind : {-1, 4}) {
        screen_flash_start(kind);
        EXPECT_EQ(flash_count, 6);
    }

    CraftRecord* c = &craft_table[1];
    game_srand(1234);
    craft_set_interference(c, 10);
    // The same seed gives the same sequence, so the test can draw the numbers the call drew. The
    // order counts: all three rows of a column come before the next column. An argument of 10
    // yields values from 0 to 10.
    game_srand(1234);
    for (int i = 0; i < 5; ++i)
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(c->interference[row][i], game_rand() % 11) << row << " " << i;
}

// Destroys an object with a hand-made model group, then a shot, then a scoring target, and
// compares two separate outputs: the reports to the watcher and the log text. A ship appears in
// both, a shot only in the reports.
TEST_F(Weapons, DestructionReportsStagesAndLogLines) {
    watch_space();
    DynObject* o = make(SAMPLE_RAIDER);
    DynObject* k = make(SAMPLE_ZODIAC);
    // Destroying the object that player_missile points to must clear the pointer, which would
    // otherwise refer to a dead object.
    player_missile = o;
    // A model group with two destruction nodes, one with a stage too short
    // to hold and one with an instance mark.
    ModelGroup group{};
    GroupNode nodes[4]{};
    uint8_t bytes[4][48]{};
    const int16_t stages[4] = {40, 12, 3, 5};
    for (int i = 0; i < 4; ++i) {
        nodes[i].flags = OBJ_DESTRUCTION_NODE;
        // The stage is a 16-bit value at byte 44. Only its low byte is written, which is enough
        // for values under 256 because the rest of the record is zero.
        bytes[i][44] = static_cast<uint8_t>(stages[i]);
        nodes[i].bytes = bytes[i];
        nodes[i].length = 48;
        if (i < 3) nodes[i].next = &nodes[i + 1];
    }
    // 45 bytes include only the first half of the stage at 44 and 45. Its value 3 is lower than
    // the others, so reading it anyway could change the result.
    nodes[2].length = 45;                 // too short: no stage
    nodes[3].flags |= OBJ_INSTANCE_MASK;  // an instance: no stage
    group.nodes = nodes;
    group.node_records = nodes;
    group.object_count = 4;
    // The group and its nodes live on this test's stack, so the object's own group is kept and put
    // back right after the call.
    ModelGroup* own = o->group;
    o->group = &group;
    dynamic_destroy(o, k, 0);
    o->group = own;
    // Stages 3 and 5 are left out, and of the remaining 40 and 12 the object takes 12.
    EXPECT_EQ(o->destruction, 12);
    EXPECT_EQ(player_missile, nullptr);
    EXPECT_EQ(probe_reports(), std::vector<std::string>{"RAIDER destroyed by ZODIAC"});

    Projectile* shot = as_moving(dynamic_launch(space, LAUNCH_GUN, 0, nullptr, k, 0, nullptr));
    ASSERT_NE(shot, nullptr);
    // Destroyed without a culprit, so the report has no second name, and a shot's destruction is
    // 0.
    dynamic_destroy(shot, nullptr, 0);
    EXPECT_EQ(shot->destruction, 0);
    EXPECT_EQ(probe_reports(),
              (std::vector<std::string>{"RAIDER destroyed by ZODIAC", "LASER destroyed"}));
    const std::string log = log_text();
    EXPECT_NE(log.find("RAIDER destroyed\nRAIDER exploded\n"), std::string::npos);
    EXPECT_EQ(log.find("LASER destroyed"), std::string::npos);

    // The explosion scores what the commanded craft destroyed: a GAMMULAN
    // ship of class 22 is worth 25.
    CraftRecord* ic = craft(1, SAMPLE_INTERCEPTOR, {0, 50000, 0});
    commanded_craft = ic;
    DynObject* gammulan = make(SAMPLE_RAIDER);
    gammulan->race = RACE_GAMMULAN;
    // Read just before the kill, so earlier events in this test do not count toward the 25.
    const int32_t before = gamer->experience;
    dynamic_destroy(gammulan, ic, 0);
    EXPECT_EQ(gamer->experience, before + 25);
}

// Credit goes to the pilot if alive, otherwise to a living copilot. With both dead it falls back
// to the pilot, and with no pilot assigned the copilot gets it even at health 0.
TEST_F(Weapons, KillsGoToTheInterceptorsCrew) {
    DynObject* victim = make(SAMPLE_RAIDER);
    CraftRecord* ic = craft(1, SAMPLE_INTERCEPTOR);
    Pilot* pilot = dynamic_cast<Pilot*>(gamer->roster[9]);
    Pilot* copilot = dynamic_cast<Pilot*>(gamer->roster[10]);
    ASSERT_NE(pilot, nullptr);
    ASSERT_NE(copilot, nullptr);
    // Clears the duties of places 9 to 16, so nobody left over from the fixture holds a seat in
    // the interceptor.
    for (int32_t place = 9; place <= 16; ++place) crew_assign_duty(gamer, place, DUTY_NONE);
    const struct {
        const char* what;
        bool has_pilot;
        int8_t pilot_health, copilot_health;
        int pilot_kills, copilot_kills;
    } cases[] = {
        {"both well", true, 50, 50, 1, 0},
        {"pilot dead", true, 0, 50, 0, 1},
        {"both dead", true, 0, 0, 1, 0},
        {"no pilot", false, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Duty 302 is the pilot's seat and 306 the copilot's of this interceptor; DUTY_NONE leaves
        // the pilot's seat empty.
        crew_assign_duty(gamer, 9, c.has_pilot ? 302 : DUTY_NONE);
        crew_assign_duty(gamer, 10, 306);
        pilot->health = c.pilot_health;
        copilot->health = c.copilot_health;
        pilot->kills = copilot->kills = 0;
        // The same victim serves every case, so it is made whole again before each kill.
        victim->destruction = DESTRUCTION_INTACT;
        dynamic_destroy(victim, ic, 0);
        EXPECT_EQ(pilot->kills, c.pilot_kills);
        EXPECT_EQ(copilot->kills, c.copilot_kills);
    }
    ASSERT_FALSE(pilot_chatter_recorded.empty());
    EXPECT_EQ(pilot_chatter_recorded.back().clip, 38);
    // On a planet surface the kill counts but is not voiced.
    pilot_chatter_recorded.clear();
    space->surface = 1;
    dynamic_destroy(victim, ic, 0);
    space->surface = 0;
    EXPECT_TRUE(pilot_chatter_recorded.empty());
}

// What is thrown off is random, so twelve seeds are tried and each result is checked against
// limits, not exact values. The last argument of dynamic_destroy is 1 here, which allows objects
// to be thrown off.
TEST_F(Weapons, ThrownOffContainersKeepTheirBounds) {
    int containers = 0, pods = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        DynObject* o = make(SAMPLE_RAIDER, {0, 0, 0});
        // New objects are linked right behind the destroyed one, so those between it and its old
        // neighbour are the ones this call made.
        WorldObject* before = o->next;
        game_srand(seed);
        dynamic_destroy(o, nullptr, 1);
        int made = 0;
        for (WorldObject* x = o->next; x != before; x = x->next) {
            DynObject* d = as_dynamic(x);
            ASSERT_NE(d, nullptr);
            ++made;
            if (d->type_index == SAMPLE_CARGO) {
                ++containers;
                EXPECT_LT(d->cargo_count, 20);
                // The lifetime is a random number from 10000 to 29999 multiplied by 60.
                EXPECT_GE(d->lifetime, 10000 * 60);
                EXPECT_LE(d->lifetime, 29999 * 60);
                EXPECT_EQ(d->orders, ORDERS_HOLD);
                EXPECT_EQ(d->manoeuvre, MANOEUVRE_DRIFT);
                int32_t weight = 0;
                for (int e = 0; e < d->cargo_count; ++e) {
                    // Empty entries may stand among the used ones, so they are skipped, not taken
                    // as the end.
                    if (d->cargo[e].count == 0) continue;
                    EXPECT_EQ(d->cargo[e].count, 1);
                    // The item number is checked before it is used to look up the weight.
                    ASSERT_GE(d->cargo[e].item, 0);
                    ASSERT_LT(d->cargo[e].item, 331);
                    weight += item_weight(item_record(d->cargo[e].item));
                }
                EXPECT_LT(weight, 450);
            } else {
                ++pods;
                EXPECT_EQ(d->type_index, SAMPLE_POD);
                EXPECT_EQ(d->orders, ORDERS_ESCAPE);  // it flees the region
            }
        }
        EXPECT_EQ(made, 2);  // one per fifth mount
    }
    // Both kinds must have turned up among the 24 objects, or one branch of the checks would never
    // have run.
    EXPECT_GT(containers, 0);
    EXPECT_GT(pods, 0);
}

// Losing the capital ship throws off two escape pods and also tidies global state: the scope
// region is cleared, command goes to the lost ship and the end sequence starts.
TEST_F(Weapons, TheCapitalShipThrowsOffPodsFromItsFifthMountUp) {
    CraftRecord* ship = craft(0, SAMPLE_CAPITAL_SHIP);
    scope_region = space;
    dynamic_destroy(ship, nullptr, 1);
    int pods = 0;
    // as_dynamic yields null for objects of another kind, so it is tested before the type is read.
    for (WorldObject* x = ship->next; x; x = x->next)
        if (as_dynamic(x) && as_dynamic(x)->type_index == SAMPLE_POD) ++pods;
    EXPECT_EQ(pods, 2);
    EXPECT_EQ(scope_region, nullptr);
    // Command returns to the lost ship for its end sequence.
    EXPECT_EQ(commanded_craft, ship);
    EXPECT_EQ(auto_sequence, SEQUENCE_SHIP_LOST);
}

// A pod normally gets escape orders, but one from an ATV under JUMP takes over the jump: it
// follows on a collision course with no target and nothing to escort. The second half covers the
// loss of a commanded shuttle.
TEST_F(Weapons, RecordBookkeepingOfAtvsShuttlesAndPodOrders) {
    // An ATV (with the raider's two pod mounts) under JUMP.
    CraftRecord* atv = craft(9, SAMPLE_RAIDER);
    atv->orders = ORDERS_JUMP;
    dynamic_destroy(atv, nullptr, 1);
    EXPECT_EQ(atv->active, 0);
    DynObject* pod = as_dynamic(atv->next);
    ASSERT_NE(pod, nullptr);
    EXPECT_EQ(pod->type_index, SAMPLE_POD);
    EXPECT_EQ(pod->orders, ORDERS_JUMP);
    EXPECT_EQ(pod->steering, STEER_FOLLOW);
    EXPECT_EQ(pod->manoeuvre, MANOEUVRE_COLLIDE);
    EXPECT_EQ(pod->target, nullptr);
    EXPECT_EQ(pod->escorted, nullptr);

    // A commanded shuttle's loss gives command back to the capital ship.
    craft(0, SAMPLE_CAPITAL_SHIP, {0, 90000, 0});
    CraftRecord* shuttle = craft(5, SAMPLE_SHUTTLE);
    commanded_craft = shuttle;
    dynamic_destroy(shuttle, nullptr, 1);
    EXPECT_EQ(shuttle->active, 0);
    EXPECT_EQ(commanded_craft, &craft_table[0]);
}

// On ejection the craft record changes its contents: it becomes the pod, with active set to 2,
// while a new object takes over as the wreck. The pod flies back if the capital ship is active and
// otherwise holds its position.
TEST_F(Weapons, AnEjectingCrewFliesItsPodHomeOrHolds) {
    for (const bool ship_active : {true, false}) {
        SCOPED_TRACE(ship_active);
        CraftRecord* ship = craft(0, SAMPLE_CAPITAL_SHIP);
        ship->active = ship_active ? 1 : 0;
        CraftRecord* ic = craft(1, SAMPLE_INTERCEPTOR, {5000, 0, 0});
        gamer->command_craft_kind = 1;
        commanded_craft = ic;
        dynamic_destroy(ic, nullptr, 1);
        EXPECT_EQ(ic->active, 2);
        EXPECT_EQ(ic->type_index, SAMPLE_POD);  // the record holds the pod now
        EXPECT_EQ(ic->craft_index, 1);
        // The pod's launcher is the wreck, which is the only way to reach it from the record.
        DynObject* wreck = as_dynamic(ic->launcher);
        ASSERT_NE(wreck, nullptr);
        EXPECT_EQ(wreck->type_index, SAMPLE_INTERCEPTOR);
        EXPECT_EQ(wreck->velocity.x, 0);
        // The fresh pod starts with no pilot life counted.
        EXPECT_EQ(ic->pilot_life, 0);
        if (ship_active) {
            EXPECT_EQ(ic->orders, ORDERS_RTB);
            EXPECT_EQ(ic->manoeuvre, MANOEUVRE_COLLIDE);
            EXPECT_EQ(ic->target, ship);
            EXPECT_EQ(ic->return_target, ship);
        } else {
            EXPECT_EQ(ic->orders, ORDERS_HOLD);
            EXPECT_EQ(ic->manoeuvre, MANOEUVRE_HALT);
        }
        EXPECT_EQ(view_object, ic);
        EXPECT_EQ(auto_sequence, SEQUENCE_DESTRUCTION);  // the camera on the wreck
        // Cleared so the sequence just checked is not still set for the second destruction and the
        // next pass.
        auto_sequence = 0;
        ASSERT_FALSE(pilot_chatter_recorded.empty());
        EXPECT_EQ(pilot_chatter_recorded.back().clip, 54);
        // Destroying the pod itself ends the record.
        dynamic_destroy(ic, nullptr, 1);
        EXPECT_EQ(ic->active, 0);
        // The next pass sets up the same two records again. They are unlinked first, so they do
        // not end up in the list twice, and their allocated parts are released so they are not
        // lost.
        region_remove_object(space, ic, 0);
        region_remove_object(space, ship, 0);
        dynamic_free_parts(ic);
        dynamic_free_parts(ship);
        pilot_chatter_recorded.clear();
    }
    // The view still points to the interceptor's record, whose parts have been freed.
    view_object = nullptr;
}

// With 0 as the last argument there is no ejection: the record goes straight to inactive, keeps
// its interceptor type, and nothing is linked behind it.
TEST_F(Weapons, WithoutEjectionTheInterceptorIsLost) {
    CraftRecord* ic = craft(1, SAMPLE_INTERCEPTOR);
    dynamic_destroy(ic, nullptr, 0);
    EXPECT_EQ(ic->active, 0);
    EXPECT_EQ(ic->type_index, SAMPLE_INTERCEPTOR);
    EXPECT_EQ(ic->next, nullptr);  // no pod
}

}  // namespace
