// Moving objects between regions: the transfer and its craft-record resets,
// objects in tow, the AI form, jumps through each kind of gateway, to null
// space and to a named region, probes and the capital ship's course, and
// the two navigation keys.
#include "world/transfer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/random.h"
#include "flight/contacts.h"
#include "flight/crew_message_record.h"
#include "flight/tacscope_region.h"
#include "gfx2d/palette.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_names.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/probe_slot.h"
#include "scene/view.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "tests/world/region_graph.h"
#include "tests/world/step_world.h"
#include "world/dynobject.h"
#include "world/manoeuvre.h"
#include "world/object_names.h"
#include "world/region.h"
#include "world/routes.h"
#include "world/weapons.h"

namespace {

// Objects are moved between small generated regions, by direct transfer, through gateways or with
// the navigation commands, and then their links, positions, messages and log lines are checked. A
// test first calls load(), which writes the region graph and loads each region, and only then
// places objects with object_in() or craft_in(), because these link them into a loaded region.
// Craft records, the commanded craft, the log and the routes are global, so the tear-down resets
// them for the next test. watch_regions() is needed wherever a region's own reports are to be
// heard.
class Transfer : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(21);
        gamer = p;
        craft_table_setup();
        crew_messages_posted.clear();
        flash_count = 0;
    }
    void TearDown() override {
        files.reset();
        // These slots point at objects that belong to the regions, and the craft table outlives
        // them, so the pointers have to go.
        for (int r = 0; r < 2; ++r) probe_slot_clear(&craft_table[CRAFT_CAPITAL_SHIP].probes[r]);
        craft_table[CRAFT_CAPITAL_SHIP].active = 0;
        craft_table_free_pods();
        commanded_craft = nullptr;
        scope_region = nullptr;
        region_left_for_nulspace = nullptr;
        // Only some tests open a log. Closing the temporary file also deletes it, and the pointer
        // must be null afterwards since code tests it to see whether the log is open.
        if (log_file) std::fclose(log_file);
        log_file = nullptr;
        log_level = 0;
        route_free_all();
        NewGameTest::TearDown();
        gamer = nullptr;
    }
    void load(const std::vector<std::vector<Gate>>& gates,
              const std::vector<std::string>& names = {}) {
        files = std::make_unique<WorldFiles>(region_graph(gates, names));
        ASSERT_TRUE(connect_load());
        for (int r = 0; r < region_count; ++r) region_load(&region_table[r], 1);
    }
    Region* R(int i) { return &region_table[i]; }
    // The capital ship active with a probe watching each of regions 0 and 1
    // (probe slots 0 and 1), so the regions' reports reach the crew messages.
    CraftRecord& watch_regions() {
        // Each probe is a real object, so this call also adds one object to the list of region 0
        // and one to that of region 1. Tests clear the messages after it so that only those of the
        // transfer are compared.
        CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
        ship.active = 1;
        for (int r = 0; r < 2; ++r) {
            ship.probes[r].probe = object_in(r);
            ship.probes[r].state = PROBE_NAVSCAN;
        }
        return ship;
    }
    DynObject* object_in(int region) {
        DynObject* o = dynamic_alloc();
        o->flags = OBJ_DYNAMIC;
        o->destruction = DESTRUCTION_INTACT;
        // Minus one marks an object that is no craft record, so the transfer must not touch the
        // fields that only craft records have.
        o->craft_index = -1;
        o->person_place = -1;
        static const char name[] = "RAIDER";
        // The array size includes the terminator, 7 bytes for the name used here. Every object
        // gets its own heap copy, so none of them shares a string with another.
        o->texts[2] = new char[sizeof name];
        std::memcpy(o->texts[2], name, sizeof name);
        region_add_object(R(region), o, nullptr);
        return o;
    }
    CraftRecord* craft_in(int index, int region) {
        CraftRecord* c = &craft_table[index];
        // The record lives in the global table and keeps whatever craft_table_setup() gave it.
        // Only the flag, the destruction state and the region are set here, and a test must set
        // any other field it relies on.
        c->flags |= OBJ_DYNAMIC;
        c->destruction = DESTRUCTION_INTACT;
        region_add_object(R(region), c, nullptr);
        return c;
    }
    static bool listed(const Region* r, const WorldObject* o) {
        for (WorldObject* w = r->objects; w; w = w->next)
            if (w == o) return true;
        return false;
    }
    std::string log_text() {
        // A stream open for both must be flushed and repositioned between writing and reading.
        // Reading runs to the end of the file, after which writing may go on, so each call returns
        // the whole log from its start.
        std::fflush(log_file);
        std::rewind(log_file);
        std::string s;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, log_file)) s += buffer;
        return s;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& m : crew_messages_posted) t.push_back(m.text);
        return t;
    }
    std::unique_ptr<WorldFiles> files;
};

// Two regions joined by a pair of jump points with equal extra values.
std::vector<std::vector<Gate>> paired() {
    // The fields of a gate are kind, linked region and extra value. Region 0 has its jump point at
    // statics[1] and region 1 at statics[0], both with extra 7, so a partner found by position
    // instead of by extra would be the wrong one.
    return {{{1, -1}, {3, 1, 7}}, {{3, 0, 7}, {1, -1}}};
}

TEST_F(Transfer, CraftRecordTakesEveryResetAndMovesLists) {
    load(paired());
    CraftRecord* ic = craft_in(CRAFT_IC1, 0);
    DynObject* neighbour = object_in(1);
    WeaponPod pod{1, 2, 9, 3, 4, 6, ic};
    WeaponPod* saved_pods = ic->pods;
    // The pod is a local variable, so the record's own pods must be put back before the end. The
    // tear-down frees what the table holds and would otherwise be handed a stack address.
    ic->pods = &pod;
    // Every link points at the craft itself. It is present in both regions' view of things, so a
    // link is cleared because of the move and not because its object was left behind.
    ic->selected = ic;
    ic->target = ic->leader = ic->home = ic;
    ic->orbit_object = ic;
    ic->target_filter = 0xFF00;
    // Values that a fresh start would not have are planted here, so the 0 and -1 checked below
    // must come from the transfer.
    contact_count = 5;
    daynight_level = 12;
    // The commanded craft's target is chosen again among the new contacts:
    // with none listed it is dropped.
    commanded_craft = ic;
    // The viewed object is already in the new region, and still the view is dropped when the
    // commanded craft moves.
    view_object = neighbour;
    const Vec3 at{100, 200, 300}, facing{100, 10200, 300};
    EXPECT_EQ(region_transfer(ic, 1, at, facing, R(0), R(1)), ic);
    EXPECT_EQ(ic->region, R(1));
    EXPECT_FALSE(listed(R(0), ic));
    EXPECT_TRUE(listed(R(1), ic));
    EXPECT_EQ(ic->tacscan_mode, 0);
    EXPECT_EQ(ic->selected, nullptr);
    // Bits 2 to 4 are cleared before the space bit (0x1000) sets bit 4 again.
    EXPECT_EQ(craft_launch_byte(*ic), (0xFF & ~0x1C) | 0x10);
    // The launch byte is the upper byte of the filter, so 0x1000 there is 0x10 in the byte. From
    // 0xFF, clearing 0x1C leaves 0xE3, and the space bit makes it 0xF3.
    EXPECT_EQ(ic->target_filter & 0x1000, 0x1000);
    EXPECT_EQ(pod.state, 0);
    EXPECT_EQ(pod.slot, WEAPON_POD_NO_SLOT);
    EXPECT_EQ(pod.object, nullptr);
    EXPECT_EQ(pod.screen_x, 1);  // the weapon code's own values stay
    EXPECT_EQ(ic->orbit_object, nullptr);
    EXPECT_EQ(ic->target, nullptr);
    EXPECT_EQ(ic->leader, nullptr);
    EXPECT_EQ(ic->home, nullptr);
    EXPECT_EQ(ic->position.x, 100);
    // The fourth matrix column repeats the position, so both have to be changed together.
    EXPECT_EQ(ic->orientation.m[0][3], 100);
    // The contact list is built again for the new region (the sample's
    // sensors list nothing) and the target chosen among it.
    EXPECT_EQ(contact_region, R(1));
    EXPECT_EQ(contact_count, 0);
    EXPECT_EQ(daynight_level, -1);
    // Its nearest objects are those of the new region.
    EXPECT_EQ(ic->nearest[0], neighbour);
    EXPECT_EQ(view_object, nullptr);
    ic->pods = saved_pods;
}

TEST_F(Transfer, PlainAndPersonObjectsGetNoCraftFields) {
    load(paired());
    DynObject* plain = object_in(0);
    DynObject* person = object_in(0);
    // The index is not negative, so the transfer cannot take every such index for a craft record.
    // This object has no pods or filter, and resetting them would write past its end.
    person->craft_index = 13;  // SC-1's team, not a craft record
    for (DynObject* o : {plain, person}) {
        region_transfer(o, 0, {}, {}, R(0), R(1));
        EXPECT_EQ(o->region, R(1));
        EXPECT_TRUE(listed(R(1), o));
    }
    // Without the place flag the object stays where it was.
    EXPECT_EQ(plain->position.x, 0);
}

TEST_F(Transfer, HeldCraftArrivesAtTheTowPointStillLinked) {
    load(paired());
    CraftRecord* sc = craft_in(CRAFT_SC1, 0);
    CraftRecord* ic = craft_in(CRAFT_IC1 + 1, 0);
    sc->radius = 50;
    ic->radius = 30;
    // The tow is linked in both directions, and both ends must survive the move, although a
    // craft's ordinary target and leader are cleared by it.
    sc->tractor_target = ic;
    ic->tractor_holder = sc;
    sc->departure_point = {1, 2, 3};
    sc->arrival_point = {4, 5, 6};
    StaticInstance planet{};
    sc->static_at = &planet;
    region_transfer(sc, 1, {5000, 0, 0}, {6000, 0, 0}, R(0), R(1));
    EXPECT_EQ(ic->region, R(1));
    EXPECT_TRUE(listed(R(1), ic));
    EXPECT_EQ(sc->tractor_target, ic);
    EXPECT_EQ(ic->tractor_holder, sc);
    // The tow point is computed after the move, from the holder's new position. The held craft
    // must land there and not at the arrival point passed to the transfer.
    const Vec3 tow = dynamic_tow_point(sc);
    EXPECT_EQ(ic->position.x, tow.x);
    EXPECT_EQ(ic->position.y, tow.y);
    EXPECT_EQ(ic->position.z, tow.z);
    // The held craft takes over the holder's departure and arrival points and its static, since it
    // was given none of its own.
    EXPECT_EQ(ic->departure_point.z, 3);
    EXPECT_EQ(ic->arrival_point.x, 4);
    EXPECT_EQ(ic->static_at, &planet);
}

TEST_F(Transfer, ReportsAndLogLines) {
    load(paired());
    DynObject* o = object_in(0);
    log_file = std::tmpfile();
    log_level = 2;
    CraftRecord& ship = watch_regions();
    crew_messages_posted.clear();
    region_transfer(o, 0, {}, {}, R(0), R(1));
    const std::string name = object_display_name(o);
    // Reports use the region's display name, R0, while the log uses the name with its final Z.
    // Leaving comes before entering in both.
    EXPECT_EQ(probe_reports(),
              (std::vector<std::string>{name + " has left R0", name + " has entered R1"}));
    EXPECT_EQ(log_text(), name + " left R0Z\n" + name + " arrived at R1Z\n");
    // At level 1 no log lines; with the probe in R1 silenced only R0's
    // report is heard.
    DynObject* q = object_in(1);
    log_level = 1;
    // Silencing works for each probe alone. The object leaves R1 unheard, but the probe in R0
    // still reports that it entered.
    ship.probes[1].silenced = 1;
    crew_messages_posted.clear();
    region_transfer(q, 0, {}, {}, R(1), R(0));
    // The log is read from the start each time, so finding just the two old lines proves that the
    // second transfer wrote nothing.
    EXPECT_EQ(log_text(), name + " left R0Z\n" + name + " arrived at R1Z\n");
    EXPECT_EQ(probe_reports(),
              std::vector<std::string>{std::string(object_display_name(q)) + " has entered R0"});
}

TEST_F(Transfer, AiTransferFliesOnWithoutReportsOrScan) {
    load(paired());
    DynObject* o = object_in(0);
    DynObject* target = object_in(0);
    // This gives region 1 something a scan would list. Without it an empty nearest[0] would prove
    // nothing.
    object_in(1);
    o->target = target;
    o->gateway = target;
    o->orbit_object = target;
    // The position before the move becomes the destination afterwards, which is why 7 is expected
    // there.
    o->position = {7, 8, 9};
    log_file = std::tmpfile();
    log_level = 1;  // the AI form logs whenever the log is open
    watch_regions();
    crew_messages_posted.clear();
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    commanded_craft = &ship;
    // The selection and the view point at an object that stays behind. They must still hold it at
    // the end, because the object that moves is not the commanded craft.
    ship.selected = view_object = target;
    region_transfer_ai(o, 1, {1000, 0, 0}, {1000, 5000, 0}, R(0), R(1));
    EXPECT_EQ(o->region, R(1));
    EXPECT_EQ(o->orbit_object, target);
    EXPECT_EQ(o->target, target);
    EXPECT_EQ(o->gateway, nullptr);
    EXPECT_EQ(o->destination.x, 7);
    EXPECT_EQ(o->orders, ORDERS_FLYTO);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_WAYFOLLOW);
    // The facing point lies 5000 along y from the arrival point, so the whole speed of 100000 goes
    // into y and none into x. The tolerance allows for the rounding of the unit vector.
    EXPECT_EQ(o->speed_setting, 100000);
    EXPECT_EQ(o->velocity.x, 0);
    EXPECT_NEAR(o->velocity.y, 100000, 200);  // a unit vector just under 1.0
    EXPECT_EQ(o->orientation.m[0][3], 1000);
    EXPECT_TRUE(probe_reports().empty());
    EXPECT_EQ(o->nearest[0], nullptr);  // no scan
    EXPECT_EQ(ship.selected, target);  // no new choice of target
    EXPECT_EQ(view_object, target);
    ship.selected = view_object = nullptr;
    EXPECT_NE(log_text().find("arrived at R1Z"), std::string::npos);
}

TEST_F(Transfer, JumpArrivesBesideTheExtraPartner) {
    load(paired());
    DynObject* o = object_in(0);
    StaticInstance* gate = &R(0)->statics[1];
    region_jump(o, gate, R(0), nullptr);
    ASSERT_EQ(o->region, R(1));
    // The partner is the jump point with the same extra value, 7. The node is the object that
    // stands for a static in the loaded region, and its position and radius give the place of
    // arrival.
    const WorldObject* partner = R(1)->statics[0].node;
    ASSERT_NE(partner, nullptr);
    // Arrival is 1000000 clear of the partner's hull along x, so the object does not appear inside
    // the gateway it would then enter again.
    EXPECT_EQ(o->position.x, partner->position.x + partner->radius + 1000000);
    EXPECT_EQ(o->position.y, partner->position.y);
    Vec3 forward;
    // Column 0 is the forward direction. The limit 0x3F000000 is 63/64 of the unit length
    // 0x40000000, so the object must face almost exactly along x.
    mat_get_column(forward, o->orientation, 0);
    EXPECT_GT(forward.x, 0x3F000000);  // facing 10000000 further along x
}

TEST_F(Transfer, SampleWorldJumpPairLeadsOutAndBack) {
    std::vector<databuild::LibraryEntry> entries = sample_world_entries();
    entries.push_back(empty_mission_entry(databuild::sample_regions().size()));
    files = std::make_unique<WorldFiles>(entries);
    ASSERT_TRUE(connect_load());
    // Only EARTHZ is loaded by the test itself. After the jump KESTRELZ must have its statics and
    // their nodes, which the way back depends on.
    Region* earth = region_load(region_find("EARTHZ"), 1);
    DynObject* o = object_in(earth->index);
    StaticInstance* out = &earth->statics[1];
    ASSERT_EQ(out->kind, STATIC_JUMP_POINT);
    region_jump(o, out, earth, nullptr);
    Region* kestrel = region_find("KESTRELZ");
    ASSERT_EQ(o->region, kestrel);
    const WorldObject* back = kestrel->statics[0].node;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(o->position.x, back->position.x + back->radius + 1000000);
    // The way back starts at the gateway beside which the object arrived, and ends beside the
    // first gate. The pair is therefore matched from either side.
    region_jump(o, &kestrel->statics[0], kestrel, nullptr);
    EXPECT_EQ(o->region, earth);
    EXPECT_EQ(o->position.x, out->node->position.x + out->node->radius + 1000000);
}

TEST_F(Transfer, JumpWithoutPartnerOrStatics) {
    // Region 1 has no static with extra 9: a seeded random instance; region
    // 2 has no statics at all.
    load({{{3, 1, 9}, {3, 2}}, {{1, -1}, {1, -1}, {1, -1}}, {}});
    DynObject* o = object_in(0);
    // The pick is worked out beforehand with the same seed, which is then set again so that the
    // jump draws the same number. Any other draw made earlier in the jump would break the match.
    // The modulus 3 is the number of statics in region 1.
    game_srand(5);
    const int32_t pick = game_rand() % 3;
    game_srand(5);
    region_jump(o, &R(0)->statics[0], R(0), nullptr);
    const WorldObject* node = R(1)->statics[pick].node;
    EXPECT_EQ(o->position.x, node->position.x + node->radius + 1000000);

    DynObject* q = object_in(0);
    region_jump(q, &R(0)->statics[1], R(0), nullptr);
    // With no static to arrive beside, the object is put at the origin, and its matrix column
    // shows the same.
    EXPECT_EQ(q->region, R(2));
    EXPECT_EQ(q->position.x, 0);
    EXPECT_EQ(q->position.y, 0);
    EXPECT_EQ(q->position.z, 0);
    EXPECT_EQ(q->orientation.m[0][3], 0);
}

TEST_F(Transfer, NullSpaceAndFluxFields) {
    // Region 0 holds a flux field with one link, region 1 is null space,
    // region 2 a flux field with two links.
    load({{{4, 1}}, {{4, 0}}, {{4, 0, 0, {1}}}}, {"R0Z", "NULSPACE", "R2Z"});
    DynObject* o = object_in(1);
    // Leaving null space by a one-link flux field before any region was left
    // for it: nothing happens.
    region_jump(o, &R(1)->statics[0], R(1), nullptr);
    // The field has a link to region 0, yet the object stays. Out of null space the way is given
    // by the remembered region and not by the link.
    EXPECT_EQ(o->region, R(1));
    // No gateway and no name: null space, with the region remembered.
    DynObject* a = object_in(0);
    region_jump(a, nullptr, R(0), nullptr);
    EXPECT_EQ(a->region, R(1));
    EXPECT_EQ(region_left_for_nulspace, R(0));
    // From null space itself nothing is remembered.
    region_jump(a, nullptr, R(1), nullptr);
    // Were null space remembered as the region left, the flux field would lead back into null
    // space and there would be no way out.
    EXPECT_EQ(region_left_for_nulspace, R(0));
    // Now the one-link flux field leads back.
    region_jump(o, &R(1)->statics[0], R(1), nullptr);
    EXPECT_EQ(o->region, R(0));
    // Two links: rand() modulo 2 picks one.
    DynObject* f = object_in(2);
    // The same seed is set twice, once to predict the way and once for the jump. Way 0 is the
    // gate's first link, region 0, and way 1 the added link, region 1.
    game_srand(11);
    const int32_t way = game_rand() % 2;
    game_srand(11);
    region_jump(f, &R(2)->statics[0], R(2), nullptr);
    EXPECT_EQ(f->region, way == 0 ? R(0) : R(1));
    // An unknown name changes nothing.
    DynObject* u = object_in(0);
    // The name is looked up before anything is moved, so on failure the object is still linked in
    // its old region.
    region_jump(u, nullptr, R(0), "NOWHEREZ");
    EXPECT_EQ(u->region, R(0));
    EXPECT_TRUE(listed(R(0), u));
}

TEST_F(Transfer, GatewaysThatLeadNowhereChangeNothing) {
    // The second static is a planet that does have a link to region 1. It must still lead nowhere,
    // since the kind decides whether a static is a gateway.
    load({{{3, -1}, {1, 1}}, {{1, -1}}});
    DynObject* o = object_in(0);
    region_jump(o, &R(0)->statics[0], R(0), nullptr);  // no links
    region_jump(o, &R(0)->statics[1], R(0), nullptr);  // a planet
    EXPECT_EQ(o->region, R(0));
    EXPECT_TRUE(crew_messages_posted.empty());
}

TEST_F(Transfer, CommandedShipAnnouncesTheJump) {
    load(paired());
    CraftRecord* ship = craft_in(CRAFT_CAPITAL_SHIP, 0);
    commanded_craft = ship;
    region_jump(ship, nullptr, R(0), "R0Z");
    ASSERT_EQ(texts(), std::vector<std::string>{"STARBASTION POSITION UNCHANGED"});
    EXPECT_EQ(crew_messages_posted[0].voice_a, "BAT21.WAV");
    crew_messages_posted.clear();
    // The name is given in lower case and still finds R1Z, so the lookup ignores case.
    region_jump(ship, nullptr, R(0), "r1z");
    EXPECT_EQ(ship->region, R(1));
    // The announcement comes as three messages in this order, and it is made after the move, since
    // it names the new region.
    EXPECT_EQ(texts(), (std::vector<std::string>{"PLOTTED CURRENT LOCATION", "REGION 1/R1...",
                                                 "IN THE Q1 QUADRANT"}));
    EXPECT_EQ(crew_messages_posted[0].speaker, 4);
    EXPECT_EQ(crew_messages_posted[0].voice_a, "SBV82CNO.WAV");
}

TEST_F(Transfer, ProbeArrivalCountsItsJumps) {
    load(paired());
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    // The same jump is made twice, with the capital ship active and inactive. The slot still
    // points at the probe in the second pass, so only the active flag can account for the
    // difference.
    for (int active : {1, 0}) {
        ship.active = static_cast<uint8_t>(active);
        DynObject* probe = object_in(0);
        probe->manoeuvre = MANOEUVRE_COLLIDE;
        probe->orders = ORDERS_FLYTO;
        ship.probes[3].probe = probe;
        ship.probes[3].jumps_made = 2;
        crew_messages_posted.clear();
        region_jump(probe, &R(0)->statics[1], R(0), nullptr);
        std::vector<std::string> said;
        // Messages of other speakers may be in the list too, so only those of speaker 4 are
        // compared.
        for (const auto& m : crew_messages_posted)
            if (m.speaker == 4) said.push_back(m.text);
        if (active) {
            EXPECT_EQ(ship.probes[3].jumps_made, 3);
            EXPECT_EQ(probe->manoeuvre, MANOEUVRE_DRIFT);
            EXPECT_EQ(probe->orders, ORDERS_NONE);
            EXPECT_EQ(said, std::vector<std::string>{"PROBE HAS REACHED IT'S DESTINATION"});
        } else {
            EXPECT_EQ(ship.probes[3].jumps_made, 2);
            EXPECT_EQ(probe->orders, ORDERS_FLYTO);
            EXPECT_TRUE(said.empty());
        }
    }
    // The tear-down clears only slots 0 and 1, so this slot must be emptied here or it would keep
    // a pointer to an object that is gone.
    ship.probes[3].probe = nullptr;
}

TEST_F(Transfer, CapitalShipCourseAdvancesOrIsReleased) {
    // A chain 0 -> 1 -> 2.
    load({{{3, 1}}, {{3, 2}}, {{1, -1}}});
    CraftRecord* ship = craft_in(CRAFT_CAPITAL_SHIP, 0);
    commanded_craft = ship;
    // The route holds one gateway for each leg, and route_hop says which one comes next. Hop 0 is
    // the gate in region 0 that leads to region 1.
    ship->route = route_find_or_build(R(0), R(2));
    ASSERT_NE(ship->route, nullptr);
    ship->route_hop = 0;
    ship->nid_page = 1;
    region_jump(ship, &R(0)->statics[0], R(0), nullptr);
    EXPECT_EQ(ship->route_hop, 1);
    EXPECT_EQ(ship->nid_item, 1);
    // After the jump the ship is aimed at the gate for the next leg, both as target and as
    // selection, and flies at it, so the course goes on without a new order.
    EXPECT_EQ(ship->target, R(1)->statics[0].node);
    EXPECT_EQ(ship->selected, R(1)->statics[0].node);
    EXPECT_EQ(ship->manoeuvre, MANOEUVRE_COLLIDE);
    EXPECT_EQ(ship->display_focus, 1);
    // The last leg names no further gateway: the course is done.
    region_jump(ship, &R(1)->statics[0], R(1), nullptr);
    EXPECT_EQ(ship->route, nullptr);
    // An empty list shows that the route itself was released, and not merely forgotten by the
    // ship.
    EXPECT_EQ(route_list, nullptr);
    // A jump off the course drops it.
    ship->route = route_find_or_build(R(2), R(2));
    region_transfer(ship, 0, {}, {}, R(2), R(0));
    ship->route = route_find_or_build(R(0), R(2));
    ship->route_hop = 0;
    // Region 2 is the end of the course, but the next hop is region 1. The ship is where it wanted
    // to be, and the route still goes, since its hop no longer fits.
    region_jump(ship, nullptr, R(0), "R2Z");
    EXPECT_EQ(ship->route, nullptr);
}

TEST_F(Transfer, FlashFollowsTheGatewayKindWhenOnScreen) {
    load({{{3, 1}, {4, 1, 0, {1}}, {5, 1}}, {{1, -1}}, {{1, -1}}});
    // A flash needs the source or the destination on the screen: the first case shows the source,
    // the second the destination, and the last neither. Both links of the flux field lead to
    // region 1, so the random choice does not matter.
    struct Case {
        int gate;
        Region* screen;
        int32_t flash;
    } cases[] = {{0, R(0), 7}, {1, R(1), 6}, {2, R(0), 6}, {0, R(2), 0}};  // a jump point's ramp: 7
    for (const Case& c : cases) {
        flash_count = 0;
        // The colour is reset before each jump, so a ramp left by an earlier case cannot be taken
        // for this one's.
        flash_colours[1] = 0;
        scope_region = c.screen;
        DynObject* o = object_in(0);
        region_jump(o, &R(0)->statics[c.gate], R(0), nullptr);
        EXPECT_EQ(flash_count, c.flash) << c.gate;
    }
    // Kind 5's ramp starts at 127.
    EXPECT_EQ(flash_colours[1], 0);
    // The screen goes back to the source region, because the last case had turned it to one that
    // the jump does not touch.
    scope_region = R(0);
    region_jump(object_in(0), &R(0)->statics[2], R(0), nullptr);
    EXPECT_EQ(flash_colours[1], 127);
}

TEST_F(Transfer, NavigationOfficerRefusals) {
    load({{{1, -1}}, {{1, -1}}}, {"HOMEZ", "DESTINYZ"});
    CraftRecord* ship = craft_in(CRAFT_CAPITAL_SHIP, 0);
    CrewMember* officer = roster_member_at(4);
    ASSERT_NE(officer, nullptr);
    // Each row breaks one condition and keeps those tested before it: the officer's duty of 301,
    // then the capital ship and the stocked item, then experience, then the name. 75 is refused
    // and 76 gets through to the question of the destination. The officer speaks only once he is
    // found on station and the equipment is there.
    struct Case {
        int commanded;  // craft index
        int16_t duty;
        int16_t stock;
        uint8_t experience;
        const char* destination;
        const char* said;
        int32_t speaker;
    } cases[] = {
        {0, 300, 1, 90, "DESTINY", "NAV OFFICER IS NOT ON STATION", 0},
        {1, 301, 1, 90, "DESTINY", "WE DON'T HAVE THAT CAPABILITY", 0},
        {0, 301, 0, 90, "DESTINY", "WE DON'T HAVE THAT CAPABILITY", 0},
        {0, 301, 1, 75, "DESTINY", "I'M NOT SURE HOW TO USE IT YET", 4},
        {0, 301, 1, 76, "", "DESTINATION NOT SET", 4},
    };
    // A refused jump leaves the cloak and the shields as they are.
    ship->cloak_level = CLOAK_FULL;
    ship->shields = ship->shield_setting = 100;
    for (const Case& c : cases) {
        commanded_craft = &craft_table[c.commanded];
        officer->duty = c.duty;
        // The call adds to the stock, so the difference is passed. From 1 down to 0 that is -1,
        // and the stock ends at the row's value whatever it was before.
        player_add_items(gamer, 331, c.stock - player_stock(gamer, 331));
        officer->experience = c.experience;
        player_set_name3(gamer, c.destination);
        crew_messages_posted.clear();
        nav_engage_destination();
        // Exactly one message is expected, so a refusal must end the command at once and not go on
        // to the next condition.
        ASSERT_EQ(crew_messages_posted.size(), 1u) << c.said;
        EXPECT_EQ(crew_messages_posted[0].text, c.said);
        EXPECT_EQ(crew_messages_posted[0].speaker, c.speaker);
        EXPECT_EQ(crew_messages_posted[0].voice_a, "BAT21.WAV");
        EXPECT_EQ(ship->region, R(0));
        EXPECT_EQ(ship->cloak_level, CLOAK_FULL);
        EXPECT_EQ(ship->shield_setting, 100);
    }
}

TEST_F(Transfer, NavigationJumpGoesToTheThirdNameAndClearsIt) {
    // A full 12-character name, without a terminator.
    load({{{1, -1}}, {{1, -1}}}, {"HOMEZ", "ABCDEFGHIJKLZ"});
    CraftRecord* ship = craft_in(CRAFT_CAPITAL_SHIP, 0);
    commanded_craft = ship;
    roster_member_at(4)->duty = 301;
    roster_member_at(4)->experience = 76;
    player_add_items(gamer, 331, 1 - player_stock(gamer, 331));
    // All 12 bytes are used and no terminator fits, so the name must be read by its length. The Z
    // is added to it afterwards to give the region's name.
    std::memcpy(gamer->third_name, "ABCDEFGHIJKL", 12);
    // This names the region the ship is already in. If it were used by mistake the ship would stay
    // in region 0.
    std::memcpy(gamer->destination_name, "HOMEZ\0", 6);  // the course destination is not used
    ship->cloak_level = CLOAK_FULL;
    ship->shields = ship->shield_setting = 100;
    nav_engage_destination();
    EXPECT_EQ(ship->region, R(1));
    // The name is used up by the jump, so pressing the key again finds no destination set.
    EXPECT_EQ(gamer->third_name[0], 0);
    // The jump takes the cloak and the shields down.
    EXPECT_EQ(ship->cloak_level, -63);
    // The values were set to full before the jump, so this is the opposite of a refused jump,
    // which leaves them as they are.
    EXPECT_EQ(ship->shields, 0);
    EXPECT_EQ(ship->shield_setting, 0);
}

TEST_F(Transfer, JumpKeyNeedsTheLog) {
    load(paired());
    CraftRecord* ship = craft_in(CRAFT_CAPITAL_SHIP, 0);
    commanded_craft = ship;
    // The selection is the gateway's node in the object list and not the static itself, so the
    // command has to find the static that belongs to it.
    ship->selected = R(0)->statics[1].node;
    nav_jump_to_target();
    EXPECT_EQ(ship->region, R(0));
    // Nothing else changes between the refused jump and the later one through the same gateway
    // except the log, so the open log is what allows it.
    log_file = std::tmpfile();
    log_level = 1;
    ship->selected = R(0)->statics[0].node;  // a planet: no jump
    nav_jump_to_target();
    EXPECT_EQ(ship->region, R(0));
    ship->selected = R(0)->statics[1].node;
    nav_jump_to_target();
    EXPECT_EQ(ship->region, R(1));
}

}  // namespace
