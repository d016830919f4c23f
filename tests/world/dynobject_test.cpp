// Dynamic objects and projectiles: their image layouts, initialisation from
// the types and classes, teardown, swapping, the motion reset and the small
// geometric helpers.
#include "world/dynobject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "gfx2d/screen.h"
#include "platform/platform.h"
#include "tests/world/world_files.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/sintab.h"
#include "tools/databuild/world_writer.h"
#include "world/orders.h"

namespace {

using namespace databuild;

// Exercises object images, equipment set-up and vector helpers against small worlds generated in
// memory. The image tests need no world; they walk the layout tables and push byte patterns
// through the read and write functions. The Dynamic fixture turns its class and type specs into
// library entries, loads them and hands out objects through make(), which remembers them for
// teardown. DynamicVariants puts the load off, so that a test can first spoil the specs and then
// watch how creation copes. The geometry tests at the end work on bare matrices.
MountPoint mount_point_of(int32_t sx, int32_t sy, int32_t sz, int32_t ax, int32_t ay, int32_t az) {
    return MountPoint{{sx, sy, sz}, {ax, ay, az}};
}

// One row for expect_contiguous: the name to print on failure, the field table with its length,
// and the image size that the fields must add up to.
struct Table {
    const char* record;
    const ImageField* fields;
    size_t count;
    size_t size;
};

// Walks the fields in table order, each having to start where the one before ended. A gap, an
// overlap or two fields listed out of order therefore fails at the field's name, and the closing
// check catches a table that stops short of the image or runs past it.
void expect_contiguous(const Table& t) {
    SCOPED_TRACE(t.record);
    EXPECT_EQ(image_size(t.fields, t.count), t.size);
    size_t next = 0;
    for (size_t i = 0; i < t.count; ++i) {
        EXPECT_EQ(t.fields[i].offset, next) << t.fields[i].name;
        next = t.fields[i].offset + t.fields[i].width;
    }
    EXPECT_EQ(next, t.size);
}

TEST(DynObjectImage, TablesCoverTheirImagesWithoutGaps) {
    const ImageRecord& p = projectile_layout();
    const ImageRecord& d = dyn_object_layout();
    const Table tables[] = {
        {"Projectile", p.fields, p.count, PROJECTILE_IMAGE_SIZE},
        {"DynObject", d.fields, d.count, DYN_OBJECT_IMAGE_SIZE},
        {"TurretSlot", turret_slot_layout.fields, turret_slot_layout.count, 58},
        {"TubeSlot", tube_slot_layout.fields, tube_slot_layout.count, 8},
        {"TubeLoad", tube_load_layout.fields, tube_load_layout.count, 4},
        {"FighterSlot", fighter_slot_layout.fields, fighter_slot_layout.count, 13},
        {"CargoEntry", cargo_entry_layout.fields, cargo_entry_layout.count, 4},
        {"MountPoint", mount_point_layout.fields, mount_point_layout.count, 24},
    };
    for (const Table& t : tables) expect_contiguous(t);
    // The sizes are also pinned as plain numbers, because the rows above compare the tables with
    // the same constants and would still pass if both changed together.
    EXPECT_EQ(PROJECTILE_IMAGE_SIZE, 290u);
    EXPECT_EQ(DYN_OBJECT_IMAGE_SIZE, 601u);
}

// Every integer byte comes back as it was; pointer slots come back as 0.
template <typename R>
void expect_round_trip(const ImageRecord& layout, size_t size, void (*read)(R&, const uint8_t*),
                       void (*write)(const R&, uint8_t*)) {
    std::vector<uint8_t> image(size);
    // Seven is odd, so the pattern runs through 256 different values before it repeats: 3, 10, 17
    // and so on, with byte 36 giving 255 and byte 37 wrapping to 6. Neighbouring bytes differ, so
    // a field read at the wrong offset or with its bytes swapped shows.
    for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 7 + 3);
    // A pointer is written as 0 whatever it held, so its slot must be 0 in the input too or the
    // two images could not match.
    for (const ImageField& f : std::span(layout.fields, layout.count))
        if (f.kind == ImageKind::Pointer) std::memset(&image[f.offset], 0, f.width);
    R r{};
    read(r, image.data());
    // The filler makes a byte that the writer skips stand out, above all in the pointer slots,
    // where 0 is expected.
    std::vector<uint8_t> again(size, 0xEE);
    write(r, again.data());
    EXPECT_EQ(image, again);
}

TEST(DynObjectImage, RoundTripsByteForByte) {
    expect_round_trip<Projectile>(projectile_layout(), PROJECTILE_IMAGE_SIZE, projectile_read,
                                  projectile_write);
    expect_round_trip<DynObject>(dyn_object_layout(), DYN_OBJECT_IMAGE_SIZE, dyn_object_read,
                                 dyn_object_write);
}

// The round trip would still pass if the reader and the writer shared a wrong offset. This test
// fixes chosen fields to absolute positions in the written image.
TEST(DynObjectImage, NamedFieldsSitAtTheirOffsets) {
    DynObject o{};
    o.step_start = {11, 12, 13};
    o.motion_bits = 0xE5;
    // A real address in launcher, and in return_target below, shows that pointers are written as
    // 0: the cases at offsets 232 and 597 expect 0 over the 0xAA filler.
    o.launcher = &o;
    o.speed_setting = -5;
    o.lifetime = -1;
    o.energy = 0x1234;
    o.immunity_timer = 3000;
    o.tumble_rate = 77;
    o.craft_index = -1;
    o.manoeuvre = 13;
    o.contact_index = -1;
    o.spin_phase[2] = -9;
    o.gun_charge = 500;
    o.hull_max = 321;
    o.fighter_count = 4;
    o.skill = -1;
    o.condition = 100;
    o.identification = IDENTIFIED;
    o.cloak_level = 64;
    o.route_hop = 3;
    o.system_condition[3] = 42;
    o.pod_mount_count = 2;
    o.reserved594 = 255;
    o.destination_region = -1;
    o.return_target = &o;
    uint8_t im[DYN_OBJECT_IMAGE_SIZE];
    std::memset(im, 0xAA, sizeof im);
    dyn_object_write(o, im);
    struct Case {
        size_t offset;
        int width;
        int64_t value;
    };
    // Each row is offset, width and expected value. The last one, return_target at 597 with 4
    // bytes, ends exactly at the image size of 601.
    const Case cases[] = {
        {108, 4, 12},     {200, 1, 0xE5}, {232, 4, 0},          {252, 4, -5},  {260, 4, -1},
        {264, 2, 0x1234}, {270, 4, 3000}, {286, 4, 77},         {290, 2, -1},  {295, 1, 13},
        {385, 2, -1},     {407, 2, -9},   {425, 4, 500},        {435, 2, 321}, {441, 2, 4},
        {505, 1, -1},     {514, 2, 100},  {562, 4, IDENTIFIED}, {566, 1, 64},  {574, 1, 3},
        {591, 1, 42},     {593, 1, 2},    {594, 1, 255},        {595, 2, -1},  {597, 4, 0},
    };
    for (const Case& c : cases) {
        // For single bytes the sign of the expected value picks the reading: 0xFF counts as -1 for
        // skill at 505 but as 255 for reserved594 at 594. The wider fields are read as signed.
        int64_t v = c.width == 1   ? int64_t(c.value < 0 ? int8_t(im[c.offset]) : im[c.offset])
                    : c.width == 2 ? int64_t(le_s16(im + c.offset))
                                   : int64_t(le_s32(im + c.offset));
        EXPECT_EQ(v, c.value) << "offset " << c.offset;
    }
}

// ------------------------------------------------------------------ the sample set

std::vector<LibraryEntry> entries(const std::vector<ClassSpec>& classes,
                                  const std::vector<TypeSpec>& types) {
    // Starts from the complete sample library and swaps in just the two files built from the given
    // specs, then adds models for the types, so a changed spec reaches the loaders the way real
    // data does.
    std::vector<LibraryEntry> e = sample_world_entries();
    for (LibraryEntry& x : e) {
        if (x.name == "objclass.dat") x.data = objclass_build(classes);
        if (x.name == "objects.dat") x.data = objects_build(types, SAMPLE_LASER, SAMPLE_LASER);
    }
    add_type_models(e, types);
    return e;
}

// Returns void because ASSERT_TRUE leaves the function with a bare return.
void load_world() {
    class_load("objclass.dat");
    ASSERT_TRUE(objects_load());
    ASSERT_TRUE(connect_load());
}

// GoogleTest builds a new fixture for each test, so classes and types start from the samples again
// and a test may edit its copies freely. The edits count only if made before SetUp packs them into
// files.
class Dynamic : public ::testing::Test {
   protected:
    static void SetUpTestSuite() { sintab_set(sintab_values().data()); }
    void SetUp() override {
        files = new WorldFiles(entries(classes, types));
        load_world();
        region = &region_table[0];
        // A race other than 0 lets the tests tell a value taken from the region from one that was
        // merely zeroed.
        region->race = 3;
    }
    void TearDown() override {
        // Objects go before the files they were built from, and log_level is put back because it
        // is a global that would carry over into the next test.
        for (DynObject* o : made) dynamic_delete(o);
        delete files;
        log_level = 0;
    }
    DynObject* make(int type, WorldObject* launcher = nullptr) {
        DynObject* o = dynamic_alloc();
        // Recorded before dynamic_init runs, so TearDown deletes the object even when a later
        // assertion ends the test early.
        made.push_back(o);
        dynamic_init(o, region, type, launcher);
        return o;
    }
    std::vector<ClassSpec> classes = sample_classes();
    std::vector<TypeSpec> types = sample_types();
    WorldFiles* files = nullptr;
    Region* region = nullptr;
    std::vector<DynObject*> made;
};

TEST_F(Dynamic, CapitalShipGetsItsGunsTurretsTubesBaysAndPods) {
    DynObject* o = make(SAMPLE_CAPITAL_SHIP);
    EXPECT_EQ(o->flags, 0xFFFF8080u);
    EXPECT_EQ(o->type_index, SAMPLE_CAPITAL_SHIP);
    EXPECT_EQ(o->type, &object_types[SAMPLE_CAPITAL_SHIP]);
    EXPECT_EQ(o->type2, o->type);
    ASSERT_NE(o->group, nullptr);
    // The type's radius is stored divided by 32: 3200 >> 5 gives 100.
    EXPECT_EQ(o->radius, 3200 >> 5);
    EXPECT_EQ(o->race, 3);
    EXPECT_EQ(o->role, 0);
    EXPECT_EQ(o->destruction, 128);
    EXPECT_EQ(o->hit_points, 255);
    EXPECT_EQ(o->immunity_timer, 3000);
    EXPECT_EQ(o->speed_setting, o->type->vmin);
    EXPECT_EQ(o->cruise_speed, o->type->vcrs);
    EXPECT_EQ(o->craft_index, -1);
    EXPECT_EQ(o->person_place, -1);
    EXPECT_EQ(o->manoeuvre, 13);
    EXPECT_EQ(o->steering, 1);
    EXPECT_EQ(o->retarget_timer, 5000);
    EXPECT_EQ(o->skill, -1);
    EXPECT_EQ(o->identification, IDENTIFIED);
    EXPECT_EQ(o->reserved594, 255);
    EXPECT_EQ(o->destination_region, -1);
    // One sum covers three switches: each has to be 1 to reach 3.
    EXPECT_EQ(o->weapons_enabled + o->fighters_enabled + o->cloak_on, 3);
    EXPECT_EQ(o->system_condition[0], 100);
    EXPECT_EQ(o->shields, o->type->shield_max);
    EXPECT_EQ(o->hull_max, o->type->hull_max);
    EXPECT_EQ(o->gun_charge, o->type->tgcharge);

    ASSERT_NE(o->guns, nullptr);
    EXPECT_EQ(o->guns[0], SAMPLE_LASER);
    EXPECT_EQ(o->guns[1], SAMPLE_LASER);
    ASSERT_NE(o->turrets, nullptr);
    EXPECT_EQ(o->turrets[0].turret_type, SAMPLE_LASER);
    // The turret points straight up: the fixed vertical frame.
    EXPECT_EQ(o->turrets[0].orientation.m[2][0], MATRIX_ONE);
    // With the line above this is the frame that matrix_from_direction gives for {0, 0, 5}: the X
    // column is (0, 0, 1) and the Z column (1, 0, 0).
    EXPECT_EQ(o->turrets[0].orientation.m[0][2], MATRIX_ONE);
    ASSERT_NE(o->tubes, nullptr);
    ASSERT_EQ(o->tube_load_count, 1);
    EXPECT_EQ(o->tube_loads[0].carried, 8);
    EXPECT_EQ(o->tube_loads[0].missile_type, SAMPLE_MISSILE);
    ASSERT_NE(o->bay_loads, nullptr);
    EXPECT_EQ(o->bay_loads[0], -1);
    ASSERT_EQ(o->fighter_count, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(o->fighters[i].fighter_type, SAMPLE_INTERCEPTOR);
    EXPECT_EQ(o->pod_mount_count, 6);
}

// The ship's race and role are changed after creation, so 7 and 2 on the missile can only come
// from the launcher; the region would have given 3. The launcher's speed setting is added to the
// missile's own vmin, and its id is copied beside the pointer.
TEST_F(Dynamic, LaunchedObjectsInheritRaceRoleAndSpeed) {
    DynObject* ship = make(SAMPLE_CAPITAL_SHIP);
    ship->race = 7;
    ship->role = 2;
    ship->speed_setting = 1000;
    ship->id = 55;
    DynObject* m = make(SAMPLE_MISSILE, ship);
    EXPECT_EQ(m->race, 7);
    EXPECT_EQ(m->role, 2);
    EXPECT_EQ(m->speed_setting, m->type->vmin + 1000);
    EXPECT_EQ(m->launcher, ship);
    EXPECT_EQ(m->immune_to, ship);
    EXPECT_EQ(m->launcher_id, 55);
    // Without any equipment lists nothing is allocated.
    EXPECT_EQ(m->guns, nullptr);
    EXPECT_EQ(m->turrets, nullptr);
    EXPECT_EQ(m->fighters, nullptr);
}

TEST_F(Dynamic, ProjectilesGetOnlyTheBaseAndTheMovingBits) {
    Projectile* p = projectile_alloc();
    // Starts with all eight bits set to show which survive: the upper three are kept and the lower
    // five cleared, which leaves 0xE0.
    p->motion_bits = 0xFF;
    dynamic_init_base(p, region, SAMPLE_LASER, nullptr);
    EXPECT_EQ(p->flags, 0xFFFF8800u);
    EXPECT_EQ(p->lifetime, 2000);
    // LASER's FLAGS have 0x800: neither bit 2 nor bit 1; the kept bits stay.
    EXPECT_EQ(p->motion_bits, 0xE0);
    // Allocated without make(), so TearDown does not know of it and the test has to delete it.
    projectile_delete(p);
}

TEST_F(Dynamic, MotionResetBitsFollowTheTypeFlagsAndClass) {
    DynObject* o = make(SAMPLE_RAIDER);
    struct Case {
        int16_t flags, type_class;
        uint8_t bits;
    } cases[] = {
        {0, 22, 3}, {0, 23, 7}, {0x4000, 30, 2}, {0x800, 30, 0}, {0x4800, 1, 0},
    };
    // o->type points into the shared type table, so the edits below change the type itself; the
    // copy puts it back after the loop.
    ObjectType saved = *o->type;
    for (const Case& c : cases) {
        o->type->flags = c.flags;
        o->type->type_class = c.type_class;
        // The lower five bits start set and the upper three clear, so the result is exactly what
        // the reset puts in. Class 22 without flags gives bits 1 and 2, thus 3; class 23 adds bit
        // 4 for 7; flag 0x4000 takes bit 1 away and 0x800 takes both.
        o->motion_bits = 0x1F;
        o->speed = 9;
        o->current_rate[1] = 5;
        o->stunt_type = 4;
        // The reset copies the current position into both step_start and moved, which is why z is
        // looked for in one and x in the other.
        o->position = {1, 2, 3};
        motion_reset(o);
        EXPECT_EQ(o->motion_bits, c.bits) << c.flags << "/" << c.type_class;
        EXPECT_EQ(o->speed, 0);
        EXPECT_EQ(o->current_rate[1], 0);
        EXPECT_EQ(o->stunt_type, 0);
        EXPECT_EQ(o->step_start.z, 3);
        EXPECT_EQ(o->moved.x, 1);
    }
    *o->type = saved;
}

TEST_F(Dynamic, FreeSwapAndTargets) {
    DynObject* a = make(SAMPLE_CAPITAL_SHIP);
    DynObject* b = make(SAMPLE_INTERCEPTOR);
    WorldObject tail{};
    a->next = &tail;
    a->craft_index = 0;
    b->craft_index = 3;
    int16_t* a_guns = a->guns;
    // The swap exchanges the contents but leaves next and craft_index where they were, so each
    // object keeps its place in the list and its craft number. The equipment arrays change hands
    // by pointer, which makes b the owner of the capital ship's guns.
    dynamic_swap(a, b);
    EXPECT_EQ(a->next, &tail);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(a->craft_index, 0);
    EXPECT_EQ(b->craft_index, 3);
    EXPECT_EQ(b->guns, a_guns);
    EXPECT_EQ(a->type_index, SAMPLE_INTERCEPTOR);

    // Target in the same region: itself while intact, else the object.
    a->target = b;
    EXPECT_EQ(dynamic_effective_target(a), b);
    // Any value but 128, the one set at creation, counts here as no longer intact, and the
    // effective target falls back to the object itself.
    b->destruction = 30;
    EXPECT_EQ(dynamic_effective_target(a), a);
    b->position = {5, 6, 7};
    b->destruction = 128;
    Vec3 at;
    EXPECT_EQ(dynamic_target_position(a, &at)->y, 6);
    // In another region with no route: the object itself, no gateway.
    b->region = &region_table[1];
    EXPECT_EQ(dynamic_effective_target(a), a);
    EXPECT_EQ(a->gateway, nullptr);

    // After the swap b carries the capital ship's lists, so there is something to free. The
    // pointers have to end up null because TearDown still passes b to dynamic_delete.
    dynamic_free_parts(b);
    EXPECT_EQ(b->guns, nullptr);
    EXPECT_EQ(b->turrets, nullptr);
    EXPECT_EQ(b->fighters, nullptr);
    EXPECT_EQ(b->bay_loads, nullptr);
}

TEST_F(Dynamic, TowPointIsBehindAndBelowTheHolder) {
    DynObject* a = make(SAMPLE_CAPITAL_SHIP);
    DynObject* b = make(SAMPLE_INTERCEPTOR);
    matrix_identity(a->orientation);
    a->position = {1000000, 0, 0};
    // With nothing in tow the tow point is the holder's own position.
    EXPECT_EQ(dynamic_tow_point(a).x, 1000000);
    a->radius = 1000;
    b->radius = 1000;
    a->tractor_target = b;
    Vec3 p = dynamic_tow_point(a);
    // The distance is the sum of both radii, 2000, at 30 degrees below the line astern: 2000 * cos
    // 30 is 1732 back along X and 2000 * sin 30 is 1000 down along Z. The identity orientation
    // makes the object's axes those of the world.
    EXPECT_NEAR(p.x, 1000000 - 1732, 2);
    EXPECT_EQ(p.y, 0);
    EXPECT_NEAR(p.z, -1000, 2);
}

TEST_F(Dynamic, OrdersOfCarriedCraftAreEmptied) {
    DynObject* o = make(SAMPLE_INTERCEPTOR);
    // Slots are numbered from craft 1, so craft_index 3 owns order_slots[2], and index 0 has none.
    // The 0x11 fill shows what the clearing touches: codes go to 200 and kinds to 0, while the
    // points keep their old bytes.
    OrderSlot& s = order_slots[2];
    std::memset(&s, 0x11, sizeof s);
    o->craft_index = 0;
    craft_orders_clear(o);  // the capital ship has no slot
    EXPECT_EQ(s.codes[0], 0x11);
    o->craft_index = 3;
    craft_orders_clear(o);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(s.kinds[i], 0);
        EXPECT_EQ(s.codes[i], 200);
    }
    EXPECT_EQ(s.current_step, -1);
    EXPECT_EQ(s.last_completed, -1);
    EXPECT_EQ(s.next_reminder, 0);
    EXPECT_EQ(s.points[0].x, 0x11111111);  // the rest stays
}

// SetUp is emptied on purpose: a test first edits classes and types and then calls start(), which
// must come before the first make() because that needs the loaded tables.
class DynamicVariants : public Dynamic {
   protected:
    void SetUp() override {}
    void start() { Dynamic::SetUp(); }
    // For death tests: the messages go to standard output.
    void quiet_make(int type) {
        // EXPECT_EXIT matches its pattern against standard error alone, hence the redirection. It
        // happens in the child process and leaves the parent's output as it was.
        stdout_to_stderr();
        make(type);
    }
};

TEST_F(DynamicVariants, MissingTurretListDisarmsTheWholeType) {
    types[SAMPLE_ZODIAC].turrets = {mount_point_of(0, 0, 0, 100, 0, 0)};
    classes[SAMPLE_RAIDER].variables.clear();
    start();
    EXPECT_EQ(object_types[SAMPLE_ZODIAC].turret_count, 1);
    DynObject* z = make(SAMPLE_ZODIAC);
    // The type has a mount but its class has no turret list. The first creation sets turret_count
    // in the shared type to 0, so the second ship of that type finds no turrets to set up.
    EXPECT_EQ(z->turrets, nullptr);
    EXPECT_EQ(object_types[SAMPLE_ZODIAC].turret_count, 0);
    EXPECT_EQ(make(SAMPLE_ZODIAC)->turrets, nullptr);
    // A type with guns whose class lacks the gun list fires none.
    EXPECT_EQ(make(SAMPLE_RAIDER)->guns, nullptr);
}

TEST_F(DynamicVariants, MismatchedListsEndTheProgramWithAFailure) {
    classes[SAMPLE_CAPITAL_SHIP].variables[1].second =
        cv_list({cv_class(SAMPLE_LASER + 1), cv_class(SAMPLE_LASER + 1)});
    // An empty gun list is not the same as a missing one: a missing list leaves the object
    // unarmed, as the test before shows, while a list that does not match the type's guns ends the
    // program.
    classes[SAMPLE_INTERCEPTOR].variables = {{1, cv_list({})}};
    start();
    EXPECT_EXIT(quiet_make(SAMPLE_CAPITAL_SHIP), ::testing::ExitedWithCode(1),
                "turret object/class mismatch in SBASTMK2.3DC");
    EXPECT_EXIT(quiet_make(SAMPLE_INTERCEPTOR), ::testing::ExitedWithCode(1),
                "gun object/class mismatch in ICBODY.3DC");
}

TEST_F(DynamicVariants, BadEquipmentEntriesEndTheProgramNamingTheFile) {
    // A tube entry whose second element is a number, not a class.
    classes[SAMPLE_CAPITAL_SHIP].variables[2].second = cv_list({cv_struct({cv_int(8), cv_int(3)})});
    // A negative fighter count.
    classes[SAMPLE_STATION].variables = {{4, cv_list({cv_struct({cv_int(-2), cv_class(2)})})}};
    types[SAMPLE_STATION].bays = {mount_point_of(0, 0, 0, 1, 0, 0)};
    start();
    // Malformed entries exit with 10 and name both the file and the class; the type number past
    // the end of the table below exits with 1.
    EXPECT_EXIT(quiet_make(SAMPLE_CAPITAL_SHIP), ::testing::ExitedWithCode(10),
                "objclass.dat: class STARBASTIONMK2: .*class");
    EXPECT_EXIT(quiet_make(SAMPLE_STATION), ::testing::ExitedWithCode(10),
                "objclass.dat: class STARBASE: an impossible number of fighters");
    EXPECT_EXIT(quiet_make(SAMPLE_TYPE_COUNT + 5), ::testing::ExitedWithCode(1), "No class found");
}

TEST(TrackingTypeStats, SeventeenLinesAtTheRightOfTheScreen) {
    plat_init();
    // Low resolution is chosen before the graphics mode is set up; the boxes below count on a
    // screen of 320 by 200.
    hires = 0;
    init_graph_mode();
    clear_back_buffer(0);
    ObjectType t{};
    t.energy = 12;
    tracking_type_stats(&t);
    // Counts the pixels of colour 15 in a box whose right and lower edges are left out. Each text
    // line is 6 pixels high, so 17 lines fill rows 0 to 101 and nothing may show from row 102 down
    // or left of column 250.
    auto ink = [](int y0, int y1, int x0, int x1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += row_table[y][x] == 15;
        return n;
    };
    EXPECT_EQ(ink(0, 200, 0, 250), 0);
    for (int line = 0; line < 17; ++line)
        EXPECT_GT(ink(line * 6, line * 6 + 6, 250, 320), 0) << line;
    EXPECT_EQ(ink(17 * 6, 200, 0, 320), 0);
}

// ------------------------------------------------------------------ geometry

TEST(MatrixFromDirection, VerticalAndHorizontalFrames) {
    // A direction along Z, with its expected X, Y and Z columns. Turning it round flips X and Z
    // and leaves Y, and the length of 5 must not show in the result.
    struct Case {
        Vec3 d;
        Vec3 x, y, z;
    } cases[] = {
        {{0, 0, 5}, {0, 0, MATRIX_ONE}, {0, MATRIX_ONE, 0}, {MATRIX_ONE, 0, 0}},
        {{0, 0, -5}, {0, 0, -MATRIX_ONE}, {0, MATRIX_ONE, 0}, {-MATRIX_ONE, 0, 0}},
    };
    for (const Case& c : cases) {
        Matrix34 m;
        // The filler stands in for an existing translation, so the last check can tell an
        // untouched column from one that was set to 0.
        std::memset(&m, 0x55, sizeof m);
        matrix_from_direction(m, c.d);
        Vec3 col;
        mat_get_column(col, m, 0);
        EXPECT_EQ(col.x, c.x.x);
        EXPECT_EQ(col.z, c.x.z);
        mat_get_column(col, m, 1);
        EXPECT_EQ(col.y, c.y.y);
        mat_get_column(col, m, 2);
        EXPECT_EQ(col.x, c.z.x);
        EXPECT_EQ(m.m[0][3], 0x55555555);  // the translation is left alone
    }
    // Horizontal: X along the direction, Y along +y, Z along +z.
    Matrix34 m{};
    matrix_from_direction(m, {1 << 20, 0, 0});
    // One is 1 << 30 here, so 1 << 12 allows an error of about four millionths; 0x3F000000 below
    // is 63/64.
    EXPECT_NEAR(m.m[0][0], 1 << 30, 1 << 12);
    EXPECT_EQ(m.m[1][0], 0);
    EXPECT_GT(m.m[1][1], 0x3F000000);
    EXPECT_GT(m.m[2][2], 0x3F000000);
    EXPECT_EQ(m.m[2][1], 0);
}

TEST(MatrixOrthonormalise, RestoresRightAngles) {
    Matrix34 m{};
    // X leans 1/32 towards Y, and Z leans 1/64 towards X and is slightly short. Two of the three
    // pairs thus start well off a right angle, far over the limit of 1 << 14, or 1/65536.
    mat_set_column(m, 0, 0x40000000, 0x02000000, 0);
    mat_set_column(m, 1, 0, 0x40000000, 0);
    mat_set_column(m, 2, 0x01000000, 0, 0x3F000000);
    matrix_orthonormalise(m);
    Vec3 a, b, c;
    mat_get_column(a, m, 0);
    mat_get_column(b, m, 1);
    mat_get_column(c, m, 2);
    EXPECT_LT(std::abs(vec_dot30(a.x, a.y, a.z, b.x, b.y, b.z)), 1 << 14);
    EXPECT_LT(std::abs(vec_dot30(a.x, a.y, a.z, c.x, c.y, c.z)), 1 << 14);
    EXPECT_LT(std::abs(vec_dot30(b.x, b.y, b.z, c.x, c.y, c.z)), 1 << 14);
    // Columns shrunk to zero would pass the three checks above, so X must also keep nearly its
    // full length.
    EXPECT_GT(vec_dot30(a.x, a.y, a.z, a.x, a.y, a.z), 0x3F000000);
}

}  // namespace
