// The TACSCAN scope: where a contact falls on it, which contacts show, the
// target's readouts, the missile lock-on with its sounds, the lead point,
// and the inner box as pinned frames.
#include "flight/tacscan.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "flight/crew_message_record.h"
#include "gfx2d/text.h"
#include "tests/flight/instrument_world.h"
#include "tools/databuild/sintab.h"
#include "world/alliance.h"
#include "world/loadout.h"
#include "world/object_names.h"
#include "world/objtypes.h"

namespace {

using databuild::SAMPLE_RAIDER;

// With a radius of 40 the distance from the centre grows with the angle off the nose: 90 degrees
// falls at 20 and nearly 180 degrees at 40. The wide view doubles this, so 90 degrees falls at 40,
// 135 at 60 and nearly 180 at 80, beyond the radius passed in. A result of 0 means the vector has
// no usable direction on the scope.
TEST(ScopeProject, WhereAVectorFallsOnTheScope) {
    sintab_set(databuild::sintab_values().data());
    struct Case {
        const char* name;
        Vec3 v;
        int32_t kind;
        int32_t result;
        int32_t x_min, x_max, y_min, y_max;
    } cases[] = {
        {"dead ahead", {0, 0, 100000}, 0, 0, 0, 0, 0, 0},
        {"nearly dead ahead (l2 = 4)", {4, 0, 100000}, 0, 0, 0, 0, 0, 0},
        // The 2.30 products and the whole-pixel radius land a little inside
        // the rings.
        {"90 degrees right: the inner ring", {100000, 0, 0}, 0, 1, 18, 20, -1, 0},
        {"90 degrees up", {0, 100000, 0}, 0, 1, -1, 0, 18, 20},
        {"90 degrees left", {-100000, 0, 0}, 0, 1, -20, -18, -1, 0},
        {"nearly behind: on the rim", {1000, 0, -1000000}, 0, 1, 38, 40, -1, 0},
        {"dead astern", {0, 0, -100000}, 0, 0, 0, 0, 0, 0},
        {"too short", {8, 0, 0}, 0, 0, 0, 0, 0, 0},
        {"wide view: 90 degrees right at 2R / 2", {100000, 0, 0}, 1, 1, 37, 40, -1, 0},
        {"wide view: behind and right, past R", {100000, 0, -100000}, 1, 1, 56, 60, -1, 0},
        {"wide view: nearly behind at 2R", {1000, 0, -1000000}, 1, 1, 76, 80, -1, 0},
    };
    for (const Case& c : cases) {
        view_kind = c.kind;
        // The starting value lies outside every expected range, so a call that reports success
        // without writing the point fails the checks.
        int32_t x = 999, y = 999;
        ASSERT_EQ(scope_project(c.v, x, y, 40), c.result) << c.name;
        if (!c.result) continue;
        EXPECT_TRUE(x >= c.x_min && x <= c.x_max) << c.name << ": x " << x;
        EXPECT_TRUE(y >= c.y_min && y <= c.y_max) << c.name << ": y " << y;
    }
    view_kind = 0;
}

// Fixture that lists contacts in chosen colours, draws the scope for commanded_craft and counts
// pixels of each colour. A contact shows if its colour appears in the frame, so the contacts in a
// test need different colours.
class Tacscan : public InstrumentWorld {
   protected:
    void SetUp() override {
        InstrumentWorld::SetUp();
        kind_words(0x1030);
        type_names[databuild::SAMPLE_STATION].kind_code = 0x1012;  // a navigation object
        ship().target_filter = 0x63F9;
        ship().sensor_mode = 1;
        // The emitter is a private copy of the raider's type with the radar flag added. Tests
        // point single objects at it, so other raiders keep the plain type.
        emitter_type = object_types[SAMPLE_RAIDER];
        emitter_type.flags = int16_t(emitter_type.flags | TYPE_FLAG_RADAR_EMITTER);
        find_races();
    }
    void TearDown() override {
        view_kind = 0;
        InstrumentWorld::TearDown();
    }
    // A raider at the offset from the commanded craft, listed as contact i.
    DynObject* contact(int i, const Vec3& offset, int16_t colour) {
        // Offsets are taken from the craft commanded at the time of the call, so a test that
        // changes commanded_craft must do it before listing its contacts.
        const Vec3& c = commanded_craft->position;
        DynObject* o =
            object(space, SAMPLE_RAIDER, {c.x + offset.x, c.y + offset.y, c.z + offset.z});
        list_contact(i, o, colour);
        return o;
    }
    // A race and role pair hostile both ways to the ship, and one that is not
    // hostile either way.
    void find_races() {
        // Tries each race with each role and keeps the first pair of each sort. Hostility is asked
        // in both directions because one side may be hostile while the other is not; such mixed
        // pairs are passed over. The fields stay at -1 if no pair is found, and a test that
        // depends on them has to check that first.
        alliance_init();
        DynObject probe{};
        for (int race = 0; race < RACE_COUNT; ++race)
            for (int role = 0; role < ROLE_COUNT; ++role) {
                probe.race = uint8_t(race);
                probe.role = uint8_t(role);
                const bool h1 = alliance_is_hostile(&ship(), &probe),
                           h2 = alliance_is_hostile(&probe, &ship());
                if (h1 && h2 && hostile_race < 0) hostile_race = race, hostile_role = role;
                if (!h1 && !h2 && calm_race < 0) calm_race = race, calm_role = role;
            }
    }
    void make_hostile(WorldObject* o) {
        o->race = uint8_t(hostile_race);
        o->role = uint8_t(hostile_role);
    }
    void make_calm(WorldObject* o) {
        o->race = uint8_t(calm_race);
        o->role = uint8_t(calm_role);
    }
    // The box of the scope at this resolution.
    void scope() {
        const Matrix34 v = view_for(*commanded_craft);
        tacscan_scope_draw(box[0], box[1], box[2], box[3], v);
    }
    void set_box() {
        // The order is left, right, top, bottom. Which box is chosen depends on hires, so this
        // must be called after the video mode is set.
        if (hires)
            box = {260, 380, 380, 470};
        else
            box = {130, 190, 150, 196};
    }

    ObjectType emitter_type{};
    int hostile_race = -1, hostile_role = -1, calm_race = -1, calm_role = -1;
    std::array<int32_t, 4> box{130, 190, 150, 196};
};

TEST_F(Tacscan, SttLockShowsOnlyTheTarget) {
    CraftRecord& s = ship();
    DynObject* a = contact(0, {500000, 200000, 0}, 4);
    contact(1, {500000, -200000, 0}, 10);
    s.selected = a;
    frame_of([&] { scope(); });
    EXPECT_GT(count_colour(4), 0);
    EXPECT_GT(count_colour(10), 0);
    // Under the lock only the selected object may draw, so the second contact's colour must vanish
    // although nothing about that contact has changed.
    s.scan_lock = 1;
    frame_parity = 0;
    frame_of([&] { scope(); });
    EXPECT_GT(count_colour(4), 0) << "the target";
    EXPECT_EQ(count_colour(10), 0) << "nothing else";
    EXPECT_GT(count_colour(111), 0) << "STT and the mode name";
}

TEST_F(Tacscan, ContactsTheFilterAndTheRadarModeLetThrough) {
    CraftRecord& s = ship();
    DynObject* silent = contact(0, {500000, 200000, 0}, 11);
    silent->type = &emitter_type;
    silent->emission_level = 0;
    DynObject* loud = contact(1, {500000, -200000, 0}, 12);
    loud->type = &emitter_type;
    loud->emission_level = 40;
    DynObject* nav = contact(2, {500000, 0, 200000}, 13);
    nav->type_index = databuild::SAMPLE_STATION;
    DynObject* plain = contact(3, {500000, 0, -200000}, 14);
    // The silent emitter, with level 0, is hidden in mode 0 unless it is the selected target,
    // while modes 1 and 2 show it regardless. The loud one shows in all three modes. Only mode 2
    // draws the emission ring, in colour 95 minus the level, here 55.
    struct Case {
        uint8_t mode;
        bool silent_target;
        bool silent, loud, ring;
    } cases[] = {
        {1, false, true, true, false},
        {0, false, false, true, false},
        {0, true, true, true, false},
        {2, false, true, true, true},
    };
    for (const Case& c : cases) {
        s.sensor_mode = c.mode;
        s.selected = c.silent_target ? silent : nullptr;
        // Each row starts from the same parity, so the rows differ only in sensor mode and
        // selection.
        frame_parity = 0;
        frame_of([&] { scope(); });
        EXPECT_EQ(count_colour(11) > 0, c.silent) << "mode " << int(c.mode);
        EXPECT_GT(count_colour(12), 0);
        EXPECT_EQ(count_colour(95 - 40) > 0, c.ring) << "the emission ring";
        EXPECT_EQ(count_colour(13), 0) << "navigation objects never show";
        EXPECT_GT(count_colour(14), 0) << "other objects always show";
    }
    // A kind that shares no bit with the filter does not show.
    type_names[plain->type_index].kind_code = 0x0400;  // ground: not in space mode
    s.sensor_mode = 1;
    frame_of([&] { scope(); });
    EXPECT_EQ(count_colour(14), 0);
}

TEST_F(Tacscan, ModeRewritesTheFilterBits) {
    CraftRecord& ic = fly(1, space, {100000, 0, 0});
    commanded_craft = &ic;
    // Drawing the scope replaces the three bits under 0x1C00 with the one for the current mode and
    // leaves the rest alone. The filter starts with all three set, 0x7FF9, so mode 1 must leave
    // 0x6BF9.
    const uint16_t bits[3] = {0x1000, 0x0800, 0x0400};
    for (uint8_t mode = 0; mode < 3; ++mode) {
        ic.tacscan_mode = mode;
        ic.target_filter = 0x63F9 | 0x1C00;
        frame_of([&] { scope(); });
        EXPECT_EQ(ic.target_filter & 0x1C00, bits[mode]);
        EXPECT_EQ(ic.target_filter & ~0x1C00, 0x63F9 & ~0x1C00);
    }
    // Mode 2 is asked for on purpose; the draw itself must put the capital ship back to 0.
    ship().tacscan_mode = 2;
    commanded_craft = &ship();
    frame_of([&] { scope(); });
    EXPECT_EQ(ship().tacscan_mode, 0) << "the capital ship stays in space mode";
}

TEST_F(Tacscan, TargetOutsideTheFilterShowsZerosAndKeepsTheAssignment) {
    CraftRecord& s = ship();
    DynObject* t = contact(0, {500000, 0, 100000}, 4);
    DynObject* before = contact(1, {500000, 200000, 0}, 10);
    s.selected = t;
    // The hardpoint starts out holding another object, so the test can tell an assignment that was
    // kept from one that was replaced by the target.
    s.pods[0].object = before;
    type_names[t->type_index].kind_code = 0x0400;
    const int32_t label = 111;
    const GoldenFrame got = frame_of([&] { scope(); });
    EXPECT_EQ(s.pods[0].object, before);
    frame_of([&] { scope(); });
    // The expected zeros are drawn alone at the places the scope uses, and only the pixels they
    // light are compared. Whatever else the scope draws there does not matter.
    GoldenFrame texts = frame_of([&] {
        draw_text("0000", box[0] + 1, box[2] + 8, 0, 0, label);
        draw_text("00000", box[1] - 1, box[2] + 8, TEXT_RIGHT, 0, label);
    });
    for (size_t i = 0; i < texts.pixels.size(); ++i)
        if (texts.pixels[i] == label) {
            ASSERT_EQ(got.pixels[i], label) << i;
        }
    // In the filter: the target is named and handed to the hardpoint.
    type_names[t->type_index].kind_code = 0x1030;
    frame_of([&] { scope(); });
    EXPECT_EQ(s.pods[0].object, t);
}

// The closing speed is about 76157, so p is about 3939 and p * 1000000 about 3.94 billion, too
// large for a signed 32-bit value. It wraps to about -356 million, and the lead point then moves
// about 9900 units against the target's x velocity instead of along it.
TEST_F(Tacscan, LeadPointWrapsItsTimeFactorTo32Bits) {
    CraftRecord& s = ship();
    s.velocity = {0, 0, 0};
    DynObject* t = object(space, SAMPLE_RAIDER, {20000000, 0, 0});
    t->velocity = {30000, -70000, 5};
    const Vec3 lead = target_lead_point(t);
    const int64_t range = 20000000;
    const int64_t closing = vec_length(30000, -70000, 5);
    const int64_t p = 1000 * range / (closing + 5000000);
    ASSERT_GT(p * 1000000, int64_t(INT32_MAX)) << "the case wraps";
    // Reads the low 32 bits as a signed number using 64-bit arithmetic, so the expected value does
    // not rely on an overflow. For example, 0xFFFFFFFF becomes 0x7FFFFFFF after the exclusive or,
    // and subtracting 0x80000000 gives -1.
    const int64_t f = int64_t(uint32_t(p * 1000000) ^ 0x80000000u) - 0x80000000ll;
    EXPECT_EQ(lead.x, int32_t(20000000 + ((30000 * f) >> 30)));
    EXPECT_EQ(lead.y, int32_t(((-70000 * f) >> 30)));
    EXPECT_EQ(lead.z, int32_t(((5 * f) >> 30)));
}

// Fixture for the lock-on, which runs through the state of a hardpoint record: 0 is waiting for
// the target to settle on the screen, 1 is acquiring and 2 is locked. Tests arm a craft, set the
// state by hand and call update once for each step.
class MissileLock : public Tacscan {
   protected:
    void SetUp() override {
        Tacscan::SetUp();
        p->weapon_mounts[0] = 257;
        weapon_type_index = weapon_slot_of_class(257);
        // The type table is shared by all tests, so the entry is saved before its ranges are
        // changed and put back in TearDown. The ranges are round numbers, so the cases can sit
        // exactly on a limit or one unit inside it.
        saved_type = object_types[weapon_type_index];
        object_types[weapon_type_index].min_r = 100000;
        object_types[weapon_type_index].max_r = 1000000;
    }
    void TearDown() override {
        object_types[weapon_type_index] = saved_type;
        crew_messages_posted.clear();
        pilot_chatter_recorded.clear();
        Tacscan::TearDown();
    }
    // The commanded craft armed with the hardpoint on the object.
    WeaponPod& arm(CraftRecord& c, WorldObject* o) {
        // Uses slot 0 of whichever craft is passed. The weapon itself comes from the matching
        // loadout, so a test with another craft must also put 257 in that craft's first slot. The
        // record is returned by reference, so a test can set its state directly.
        c.weapons_armed = 1;
        c.pods[0].slot = 0;
        c.pods[0].object = o;
        c.pods[0].state = 0;
        return c.pods[0];
    }
    // Where the lock-on sees the object on the screen.
    static void projected(WorldObject* o, int32_t& sx, int32_t& sy) {
        // ASSERT_TRUE can only be used in a function that returns void, so the point comes back
        // through references. A failure leaves this helper but not the test that called it.
        const Vec3 v = camera_space(view_for(*commanded_craft), o->position);
        ASSERT_TRUE(overlay_project(v, sx, sy));
    }
    void update() { missile_lock_update(view_for(*commanded_craft)); }

    int32_t weapon_type_index = 0;
    ObjectType saved_type{};
};

TEST_F(MissileLock, StateZeroStartsAcquiringWithinFourPixels) {
    for (int32_t hi : {0, 1}) {
        mode(hi);
        CraftRecord& s = ship();
        DynObject* t = object(space, SAMPLE_RAIDER, {500000, 30000, 20000});
        WeaponPod& pod = arm(s, t);
        int32_t sx, sy;
        projected(t, sx, sy);
        // The tolerance is 4 pixels in low resolution and 8 in high, counted on each axis and
        // including the limit itself. In low resolution an offset of (4, -4) starts acquiring,
        // while (5, 0) stays in state 0.
        const int32_t near = 4 << hi;
        struct Case {
            int32_t dx, dy;
            uint8_t state;
        } cases[] = {
            {near, -near, 1}, {-near, near, 1}, {near + 1, 0, 0}, {0, -near - 1, 0}, {0, 0, 1}};
        for (const Case& c : cases) {
            pod.state = 0;
            pod.screen_x = int16_t(sx + c.dx);
            pod.screen_y = int16_t(sy + c.dy);
            update();
            EXPECT_EQ(pod.state, c.state) << c.dx << "," << c.dy << " mode " << hi;
            EXPECT_EQ(pod.screen_x, sx + c.dx) << "state 0 keeps the stored point";
        }
        // Acquiring: strictly inside the lock ranges locks and stores the point.
        pod.state = 1;
        update();
        EXPECT_EQ(pod.state, 2);
        EXPECT_EQ(pod.screen_x, sx);
        EXPECT_EQ(pod.screen_y, sy);
        pod.state = 7;
        // The stored point is moved 50 pixels away, well beyond the tolerance in both modes, so
        // the target does not count as settled after the restart.
        pod.screen_x = int16_t(sx + 50);
        update();
        EXPECT_EQ(pod.state, 0) << "a state above 3 starts again";
    }
}

TEST_F(MissileLock, RangeStrictlyInsideLocks) {
    CraftRecord& s = ship();
    struct Case {
        // Both limits are outside the lock range: 100000 and 1000000 fail, 100001 and 999999 pass.
        // Each case starts locked, and losing the range goes back to acquiring, state 1, not to
        // state 0.
        int32_t range;
        uint8_t state;
    } cases[] = {{100000, 1}, {100001, 2}, {999999, 2}, {1000000, 1}, {5000000, 1}};
    for (const Case& c : cases) {
        DynObject* t = object(space, SAMPLE_RAIDER, {c.range, 0, 0});
        WeaponPod& pod = arm(s, t);
        pod.state = 2;
        update();
        EXPECT_EQ(pod.state, c.state) << c.range;
    }
}

TEST_F(MissileLock, LockSoundsByCraftKind) {
    // The capital ship: SBV5, then BAT30 against a hostile, else the comms
    // officer's IFF report naming the tactical officer.
    CraftRecord& s = ship();
    DynObject* t = object(space, SAMPLE_RAIDER, {500000, 0, 0});
    // The pair indices start at -1 and would turn into race and role 255 when stored, so the test
    // stops here if no suitable pair was found.
    ASSERT_GE(hostile_race, 0);
    ASSERT_GE(calm_race, 0);
    make_hostile(t);
    WeaponPod& pod = arm(s, t);
    pod.state = 1;
    update();
    EXPECT_EQ(cockpit_sounds_heard,
              (std::vector<std::string>{"voice SBV5.WAV 2000", "play BAT30.WAV - 7fff7fff"}));
    cockpit_sounds_heard.clear();
    // The record is already in state 2, so this update makes no new lock and must stay silent.
    update();
    EXPECT_TRUE(cockpit_sounds_heard.empty()) << "only when the lock is made";
    make_calm(t);
    // Going back to acquiring makes the next update lock again, this time on a target that is not
    // hostile.
    pod.state = 1;
    crew_messages_posted.clear();
    update();
    EXPECT_EQ(cockpit_sounds_heard, (std::vector<std::string>{"voice SBV5.WAV 2000"}));
    ASSERT_EQ(crew_messages_posted.size(), 1u);
    const PostedCrewMessage& m = crew_messages_posted[0];
    EXPECT_EQ(m.speaker, 3);
    EXPECT_EQ(m.text, "I AM PICKING UP AN IFF SIGNAL FROM THAT TARGET CORIN");
    EXPECT_EQ(m.voice_a, "SBV83CCM.WAV");
    EXPECT_EQ(m.duration, 500);
    EXPECT_EQ(m.colour, 15);
    EXPECT_EQ(m.kind, 4);

    // An interceptor: its pilot's line and BAT30.
    CraftRecord& ic = fly(1, space, {0, 0, 0});
    commanded_craft = &ic;
    // An interceptor's weapons come from its own loadout entry, not from the ship's mounts, so the
    // class is put there before the record is armed.
    p->interceptors[0].weapons[0] = 257;
    WeaponPod& ipod = arm(ic, t);
    ipod.state = 1;
    cockpit_sounds_heard.clear();
    pilot_chatter_recorded.clear();
    update();
    EXPECT_EQ(ipod.state, 2);
    ASSERT_EQ(pilot_chatter_recorded.size(), 1u);
    EXPECT_EQ(pilot_chatter_recorded[0].lines,
              (std::vector<std::string>{"TARGET LOCK", "I'VE GOT POSITIVE LOCK",
                                        "TARGET AQUISITION", "TARGET AQUISITION CONFIRMED"}));
    EXPECT_EQ(pilot_chatter_recorded[0].clip, 34);
    EXPECT_EQ(cockpit_sounds_heard, (std::vector<std::string>{"play BAT30.WAV - 7fff7fff"}));

    // An ATV locks without a sound; a shuttle has no hardpoint at all.
    CraftRecord& atv = fly(9, space, {0, 0, 0});
    commanded_craft = &atv;
    p->atvs[0].weapons[0] = 257;
    WeaponPod& apod = arm(atv, t);
    apod.state = 1;
    cockpit_sounds_heard.clear();
    pilot_chatter_recorded.clear();
    crew_messages_posted.clear();
    update();
    EXPECT_EQ(apod.state, 2);
    EXPECT_TRUE(cockpit_sounds_heard.empty());
    EXPECT_TRUE(pilot_chatter_recorded.empty());
    EXPECT_TRUE(crew_messages_posted.empty());
    CraftRecord& sc = fly(5, space, {0, 0, 0});
    commanded_craft = &sc;
    // Weapons are marked as armed but no hardpoint record is set up, so the update has nothing to
    // lock with. The sound list was cleared before the ATV's update and must still be empty.
    sc.weapons_armed = 1;
    update();
    EXPECT_TRUE(cockpit_sounds_heard.empty());
}

TEST_F(MissileLock, AWeaponGoneEmptiesTheRecord) {
    CraftRecord& s = ship();
    DynObject* t = object(space, SAMPLE_RAIDER, {500000, 0, 0});
    WeaponPod& pod = arm(s, t);
    pod.state = 2;
    // Any count other than -1 will do here; it makes the reset below visible.
    contact_count = 5;
    p->weapon_mounts[0] = EMPTY_WEAPON_SLOT;
    p->weapon_mounts[1] = 257;  // another mount keeps the craft armed
    s.pods[1].slot = 1;
    update();
    EXPECT_EQ(pod.slot, WEAPON_POD_NO_SLOT);
    EXPECT_EQ(pod.object, nullptr);
    EXPECT_EQ(pod.state, 0);
    EXPECT_EQ(contact_count, -1) << "the contact list is rebuilt";
}

TEST_F(MissileLock, OutOfViewOrUnfitDropsToStateZero) {
    CraftRecord& s = ship();
    // Every case starts locked and must fall to state 0, not to 1 as it would if only the range
    // were wrong. The target off to the side is about 707000 away, well within range, but one unit
    // past 45 degrees. The last case has a target in plain view and changes only the weapon's
    // kind.
    struct Case {
        const char* name;
        Vec3 at;
        int16_t kind;
    } cases[] = {
        {"behind", {-500000, 0, 0}, 0x1200},
        {"at depth 511", {511, 0, 0}, 0x1200},
        {"off to the side", {500000, 500001, 0}, 0x1200},
        {"a ground weapon in space", {500000, 0, 0}, 0x1400},
    };
    for (const Case& c : cases) {
        type_names[weapon_type_index].kind_code = c.kind;
        DynObject* t = object(space, SAMPLE_RAIDER, c.at);
        WeaponPod& pod = arm(s, t);
        pod.state = 2;
        update();
        EXPECT_EQ(pod.state, 0) << c.name;
    }
}

TEST_F(Tacscan, PinnedInnerBox) {
    struct Shot {
        const char* name;
        int32_t kind;
        uint32_t lowres, hires;
    } shots[] = {
        {"tacscan_forward", 0, 0xae978955u, 0xcf535fe0u},
        {"tacscan_wide", 1, 0xfc4f6979u, 0xeaae0f63u},
    };
    // The craft is launched once, on the first pass, and its record is used for all four frames.
    // Drawing can rewrite the mode and filter, so every field the picture depends on is set again
    // on each pass.
    for (const Shot& shot : shots) {
        for (int32_t hi : {0, 1}) {
            mode(hi);
            set_box();
            view_kind = shot.kind;
            CraftRecord& ic = craft_table[1];
            if (hi == 0 && shot.kind == 0) fly(1, space, {0, 0, 500000});
            commanded_craft = &ic;
            ic.tacscan_mode = 0;
            ic.target_filter = 0x63F9;
            ic.sensor_mode = 2;
            ic.display_focus = 0;
            ic.hud_colour = 3;
            // Empties the list, so the five contacts below replace those of the previous pass.
            contact_count = 0;
            DynObject* t = contact(0, {600000, 150000, 90000}, 4);
            contact(1, {-600000, -150000, 0}, 10);
            contact(2, {100000, 0, -300000}, 9);
            DynObject* e = contact(3, {20000, 300000, 20000}, 11);
            e->type = &emitter_type;
            e->emission_level = 20;
            contact(4, {200000, -1000, 1000}, 8);
            // The sideways velocity puts the selected target's lead point away from the target
            // itself.
            t->velocity = {0, 40000, 0};
            ic.selected = t;
            ic.target = contacts[1].object;
            frame_parity = 1;
            const GoldenFrame f = frame_of([&] { scope(); });
            EXPECT_GOLDEN(f, std::string(shot.name) + (hi ? "_hires" : "_lowres"),
                          hi ? shot.hires : shot.lowres);
        }
    }
}

}  // namespace
