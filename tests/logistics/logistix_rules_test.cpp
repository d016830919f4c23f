// The Logistix's decisions apart from drawing: the craft and system queries,
// the repair-method tests and deck names, the power click rule and gauge,
// the docked estimate and execution, the cargo paging and jettison steps.
#include <gtest/gtest.h>

#include <string>

#include "computers/cinter_screen.h"
#include "logistics/logistix_cargo.h"
#include "logistics/logistix_docked.h"
#include "logistics/logistix_power.h"
#include "logistics/logistix_queries.h"
#include "logistics/logistix_status.h"
#include "logistics/logistix_systems.h"
#include "logistics/repair_lists.h"
#include "player/carried_craft.h"
#include "player/component.h"
#include "player/crew_member.h"
#include "player/player_stock.h"
#include "player/ship_power.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "tools/databuild/logistix_writer.h"

namespace {

// Ship slots whose types the tests give their own part lists.
enum {
    S_PARTS = 20,      // unit 150, parts 86, 87, 88; factor 7
    S_ONLY_UNIT = 21,  // unit 151 alone
    S_FIXED = 19,      // unit 999, part 89
    S_BIG = 22,        // factor 2000: a damaged table
    S_REACTOR = 39,    // mount 990
    S_SHIELD = 52,     // mount 993
};

// Gives the rule tests a new game in space with known system records and empty stocks, so a test
// lists only the items it depends on. The rules read the player through the global gamer as well
// as through a parameter, and the place through background_number; tests change the place to move
// between repairs in space and docked work.
class Logistix : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables(IDX_SYSTEMS);
        std::vector<uint8_t> systems = databuild::idx_systems();
        // Entry 0 of a part list is the unit itself and the parts follow from entry 1.
        // parts_needed uses the same positions, so {1, 0, 2} on this slot means the unit and two
        // of item 87.
        put_system(systems, S_PARTS, {150, 86, 87, 88}, 7);
        put_system(systems, S_ONLY_UNIT, {151}, 7);
        put_system(systems, S_FIXED, {999, 89}, 7);
        put_system(systems, S_BIG, {152, 86}, 2000);
        put_system(systems, S_REACTOR, {990, 86}, 7);
        put_system(systems, S_SHIELD, {993, 86}, 7);
        // The edited system table goes in before the new game starts, so the game is built on the
        // records the tests expect.
        idx_table_install(IDX_SYSTEMS, systems.data(), systems.size());
        start_new_game(5);
        gamer = p;
        background_number = PLACE_SPACE;
        for (int16_t& s : p->stock) s = 0;
        for (int16_t& s : p->market_stock) s = 0;
    }
    void TearDown() override {
        // The global is cleared before the base tear-down so that it does not outlive the player
        // record it points to.
        gamer = nullptr;
        background_number = 0;
        NewGameTest::TearDown();
    }
    // The status is derived from the integrity, so a test that wants another status must write it
    // after this call. Only the entries given in needed are written; later ones keep their old
    // counts, which is why the table-driven tests clear the rest up to 20.
    ComponentStatus* damage(int slot, int integrity, std::vector<uint8_t> needed) {
        ComponentStatus* c = component_of_slot(p, slot);
        c->integrity = int8_t(integrity);
        component_update_status(c);
        for (size_t i = 0; i < needed.size(); ++i) c->parts_needed[i] = needed[i];
        return c;
    }
};

// The ship's index is a deck and the other kinds' index is a craft, both shown one higher. An
// index outside the range drops the number but keeps the trailing space, the transporter ignores
// its index, and an unknown kind still prints the number after an empty name.
TEST_F(Logistix, LocationLabels) {
    struct Case {
        int kind, index;
        const char* label;
    } cases[] = {
        {0, 1, "STAR BASTION  DECK  2"},
        {0, 3, "STAR BASTION  S-DECK"},
        {0, 0, "STAR BASTION  DECK  1"},
        {0, -1, "STAR BASTION "},
        {1, 0, "INTERCEPTOR  1"},
        {3, 3, "ATV  4"},
        {2, -1, "SHUTTLE "},
        {4, 2, "TRANSPORTER "},
        {5, 1, "DRONE  2"},
        {0, 4, "STAR BASTION "},
        {6, 0, "  1"},
        {-1, -1, " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(craft_location_label(c.kind, c.index)), c.label)
            << c.kind << "," << c.index;
}

TEST_F(Logistix, DeployedOnBoardOperableAndOrders) {
    // 99 matches no craft index, so the only carried ATV is the one assigned to shuttle 1 below.
    // Without this, the carried craft of the new game could change the ATV rows of the table.
    for (int s = 0; s < 4; ++s) p->shuttles[s].carried_atv = p->shuttles[s].carried_drone = 99;
    p->interceptors[0].state = CRAFT_DEPLOYED;
    p->interceptors[1].state = CRAFT_DESTROYED;
    p->shuttles[1].state = CRAFT_DEPLOYED;  // carries ATV 2
    p->shuttles[1].carried_atv = 2;
    p->shuttles[2].state = CRAFT_OFFLINE;
    p->atvs[3].state = CRAFT_DEPLOYED;  // on its own
    struct Case {
        int kind, index;
        int deployed, on_board, operable, orders;
    } cases[] = {
        {0, 2, 0, 1, 1, 1},                      // the ship's decks
        {1, 0, 1, 0, 1, 0},                      // a launched interceptor
        {1, 1, 0, 0, 0, 0},                      // a destroyed one
        {1, 2, 0, 1, 1, 1}, {2, 1, 1, 0, 1, 0},  // a launched shuttle
        {2, 2, 0, 0, 0, 0},                      // an offline one
        {3, 2, 1, 0, 1, 0},                      // carried by the launched shuttle
        {3, 0, 0, 1, 1, 1},                      // no shuttle carries it
        {3, 3, 1, 1, 1, 0},                      // deployed by itself
        {1, 7, 0, 1, 1, 1},                      // beyond the craft: nothing to refuse
    };
    // In this table orders are allowed exactly where a craft is operable and not deployed. On
    // board is a separate question: ATV 3 is deployed by its own state yet counts as on board,
    // because that answer follows the shuttle carrying an ATV and no shuttle carries this one.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "," + std::to_string(c.index));
        EXPECT_EQ(logistix_craft_deployed(c.kind, c.index), c.deployed);
        EXPECT_EQ(logistix_craft_on_board(c.kind, c.index), c.on_board);
        EXPECT_EQ(logistix_craft_operable(c.kind, c.index), c.operable);
        EXPECT_EQ(logistix_orders_allowed(c.kind, c.index), c.orders);
    }
    // Shuttle 2 unavailable: the ATV it carries is not on board.
    p->shuttles[1].state = CRAFT_AT_BASE;
    // The carrying shuttle's state decides for its ATV: a shuttle that is away but not deployed
    // makes the ATV neither on board nor deployed.
    EXPECT_EQ(logistix_craft_on_board(KIND_ATV, 2), 0);
    EXPECT_EQ(logistix_craft_deployed(KIND_ATV, 2), 0);
    // A carried craft commanded: nothing is deployed.
    p->commanded_craft = 5;
    for (const Case& c : cases) EXPECT_EQ(logistix_craft_deployed(c.kind, c.index), 0);
    // Put back before the docked check, so that the place alone explains why even the destroyed
    // and offline craft now accept orders.
    p->commanded_craft = 0;
    // Docked, orders are always allowed.
    background_number = PLACE_STARSTATION;
    for (const Case& c : cases) EXPECT_EQ(logistix_orders_allowed(c.kind, c.index), 1);
}

// Statuses 0, 4 and 5 fix the colour whatever the integrity: {4, 5} stays 250 although 5 is below
// the destroyed limit, and {5, 100} stays 254 although the system is whole. The other rows sit on
// the limits, 14 against 15 and 89 against 90.
TEST_F(Logistix, Colours) {
    struct Case {
        int status, integrity, colour;
    } cases[] = {{2, 89, 253}, {4, 89, 250}, {4, 5, 250},  {5, 100, 254}, {0, 100, 254},
                 {3, 14, 251}, {2, 15, 253}, {1, 90, 252}, {1, 100, 252}};
    for (const Case& c : cases)
        EXPECT_EQ(logistix_status_colour(c.status, c.integrity), c.colour)
            << c.status << c.integrity;
    // Nothing needed, then two needed with one in stock, then two needed and both there.
    EXPECT_EQ(logistix_part_colour(0, 0), 252);
    EXPECT_EQ(logistix_part_colour(2, 1), 251);
    EXPECT_EQ(logistix_part_colour(2, 2), 253);
}

TEST_F(Logistix, RowsAndHolders) {
    // The row is added to the deck's first slot: the third deck starts at 24, so row 19 is slot
    // 43, and the sub deck starts at 44, so row 8 is 52. Craft rows index the craft's own
    // component array instead.
    EXPECT_EQ(logistix_row_component(0, 2, 19), &p->components[43]);
    EXPECT_EQ(logistix_row_system_type(0, 3, 8), 52);
    EXPECT_EQ(logistix_row_component(2, 3, 11), &p->shuttles[3].components[11]);
    EXPECT_EQ(logistix_row_system_type(2, 3, 11), p->shuttles[3].components[11].type);
    struct Bad {
        int kind, index, row;
    } bad[] = {{0, 0, 12}, {0, 3, 9}, {1, 0, 16}, {4, 0, 0}, {0, 4, 0}, {0, -1, 0}, {3, 0, -1}};
    // The first entries are one row past the end: the first deck has 12 rows, the sub deck 9 and
    // an interceptor 16. The transporter has no systems at all. Callers get null or -1 and must
    // test for it.
    for (const Bad& b : bad) {
        EXPECT_EQ(logistix_row_component(b.kind, b.index, b.row), nullptr) << b.kind << b.index;
        EXPECT_EQ(logistix_row_system_type(b.kind, b.index, b.row), -1);
    }
    EXPECT_EQ(logistix_row_count(4, 0), 0);
    EXPECT_EQ(logistix_row_count(-1, 0), 0);

    p->stock[100] = 7;
    p->shuttles[1].cargo[100] = 3;
    p->atvs[2].cargo[340] = 4;
    p->transporter_store[100] = 5;
    // The ship and the transporter ignore the index, hence -1 and 9 here, while shuttles and ATVs
    // need a valid one.
    EXPECT_EQ(holder_item_count(0, -1, 100), 7);
    EXPECT_EQ(holder_item_count(0, -1, 350), 8);  // the pilots, through the stock
    EXPECT_EQ(holder_item_count(2, 1, 100), 3);
    EXPECT_EQ(holder_item_count(3, 2, 340), 4);
    EXPECT_EQ(holder_item_count(4, 9, 100), 5);
    // A bad index, an item past the end of a craft's cargo or of the item table, and a kind that
    // holds no cargo all count as zero, so callers can ask without checking first. Item 340 is
    // still valid for a craft and 341 is not.
    for (auto [kind, index, item] : {std::tuple{2, 4, 100},
                                     {3, -1, 340},
                                     {2, 1, 341},
                                     {0, 0, 358},
                                     {1, 0, 100},
                                     {4, 0, -1},
                                     {5, 0, 100}})
        EXPECT_EQ(holder_item_count(kind, index, item), 0) << kind << index << item;
    const int weight = item_weight(item_record(100));
    EXPECT_EQ(transporter_free_space(), 1500 - 5 * weight);
    p->transporter_store[100] = 32767;
    // An overfull store gives a negative result for an item with weight; the free space is not
    // held at zero.
    EXPECT_EQ(transporter_free_space(), 1500 - 32767 * weight) << "summed in 32 bits";
}

// The slots form one run from 0 to 220, and the cases take the edges of its blocks: 12, 12, 20 and
// 9 for the decks, then 16 for an interceptor, 12 for a shuttle and 14 for an ATV. Slots -1 and
// 221 lie just outside and get the placeholder text.
TEST_F(Logistix, DeckNames) {
    struct Case {
        int slot;
        const char* name;
    } cases[] = {
        {-1, "DECK NAME"}, {0, "DECK 1"},  {11, "DECK 1"},   {12, "DECK 2"},   {23, "DECK 2"},
        {24, "DECK 3"},    {43, "DECK 3"}, {44, "SUB DECK"}, {52, "SUB DECK"}, {53, "INT 1"},
        {68, "INT 1"},     {69, "INT 2"},  {85, "INT 3"},    {101, "INT 4"},   {116, "INT 4"},
        {117, "SH 1"},     {129, "SH 2"},  {141, "SH 3"},    {164, "SH 4"},    {165, "ATV 1"},
        {179, "ATV 2"},    {193, "ATV 3"}, {207, "ATV 4"},   {220, "ATV 4"},   {221, "DECK NAME"}};
    for (const Case& c : cases) EXPECT_STREQ(repair_deck_name(c.slot), c.name) << c.slot;
}

TEST_F(Logistix, MethodAvailability) {
    struct Case {
        const char* what;
        int slot, status, integrity;
        std::vector<uint8_t> needed;
        std::vector<std::pair<int, int>> stock;
        int fitted;  // the reactor's and the shield's variant byte
        int parts, replace, refit;
    } cases[] = {
        {"under repair: parts always", S_PARTS, 4, 100, {0, 0, 0, 0}, {}, 0, 1, 0, 0},
        {"suspended", S_PARTS, 5, 100, {}, {}, 0, 1, 0, 0},
        {"not scheduled", S_PARTS, 0, 10, {1, 1}, {}, 0, 1, 0, 0},
        {"intact", S_PARTS, 1, 100, {1, 1}, {{150, 1}, {86, 1}}, 0, 0, 0, 0},
        {"destroyed and replaceable", S_PARTS, 3, 10, {1, 1}, {{150, 1}, {86, 1}}, 0, 0, 1, 0},
        {"destroyed, not replaceable", S_FIXED, 3, 10, {1, 1}, {{89, 1}}, 0, 1, 0, 0},
        {"a needed part in stock", S_PARTS, 2, 50, {1, 0, 2}, {{87, 1}}, 0, 1, 0, 0},
        {"needed parts all missing", S_PARTS, 2, 50, {1, 0, 2}, {{86, 5}}, 0, 0, 0, 0},
        {"nothing needed", S_PARTS, 2, 50, {1, 0, 0, 0}, {{150, 1}}, 0, 1, 1, 0},
        {"unit not needed", S_PARTS, 2, 50, {0, 1}, {{150, 1}, {86, 1}}, 0, 1, 0, 0},
        {"unit not in stock", S_PARTS, 2, 50, {1, 1}, {{86, 1}}, 0, 1, 0, 0},
        {"unit only", S_ONLY_UNIT, 2, 50, {1}, {{151, 2}}, 0, 1, 1, 0},
        {"mount: fitted variant in stock", S_REACTOR, 2, 50, {1}, {{185, 1}}, 1, 1, 1, 0},
        {"mount: another variant", S_REACTOR, 2, 50, {1}, {{171, 1}}, 1, 1, 0, 1},
        {"mount: the rare last one", S_REACTOR, 2, 50, {1}, {{336, 1}}, 0, 1, 0, 1},
        {"mount: fitted beyond its table", S_REACTOR, 2, 50, {1}, {{171, 1}}, 9, 1, 0, 1},
        {"shield mount, last variant", S_SHIELD, 2, 50, {1}, {{332, 1}}, 4, 1, 1, 0},
        {"shield mount, nothing else", S_SHIELD, 2, 50, {1}, {{231, 0}}, 0, 1, 0, 0},
    };
    // One needed part in stock is enough for a repair with parts: {1, 0, 2} needs two of item 87
    // and passes with one. With only 86 in stock, which is not needed, it fails. A destroyed
    // system must be replaced if its unit can be, so slot 19 with unit 999 still allows parts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int16_t& s : p->stock) s = 0;
        ComponentStatus* k = damage(c.slot, c.integrity, c.needed);
        for (size_t i = c.needed.size(); i < 20; ++i) k->parts_needed[i] = 0;
        // Written after damage(), which would otherwise derive the status from the integrity; rows
        // such as under repair at 100 depend on this.
        k->status = int16_t(c.status);
        // The method is cleared because an earlier row on the same slot may have left it at refit,
        // which would turn the refit answer to 0.
        k->repair_method = 0;
        for (auto [item, n] : c.stock) p->stock[item] = int16_t(n);
        // Level 0 belongs to the reactor mount and level 3 to the shield mount. Setting both lets
        // one column serve either slot. With variant 1 fitted on the reactor, item 185 counts as a
        // replacement and item 171 as a refit.
        p->upgrade_levels[0] = p->upgrade_levels[3] = uint8_t(c.fitted);
        EXPECT_EQ(repair_parts_possible(p, c.slot), c.parts);
        EXPECT_EQ(repair_replace_possible(p, c.slot), c.replace);
        EXPECT_EQ(repair_refit_possible(p, c.slot), c.refit);
        if (c.refit) {
            k->repair_method = REPAIR_REFIT;
            EXPECT_EQ(repair_refit_possible(p, c.slot), 0) << "already refitting";
        }
    }
    for (int slot : {-1, 221})
        EXPECT_EQ(repair_parts_possible(p, slot) + repair_replace_possible(p, slot) +
                      repair_refit_possible(p, slot),
                  0);
    // The variant rows: the rare last ones only while aboard.
    p->stock[336] = 0;
    p->stock[332] = 1;
    // Mount 990 has a table of 7, but its last item, 336, is out of stock, so 6 rows show. Mount
    // 993 has a table of 5 and item 332 is aboard, so all 5 show.
    EXPECT_EQ(repair_variant_rows(p, 990), 6);
    EXPECT_EQ(repair_variant_rows(p, 991), 5);
    EXPECT_EQ(repair_variant_rows(p, 992), 4);
    EXPECT_EQ(repair_variant_rows(p, 993), 5);
    EXPECT_EQ(repair_variant_table_size(990), 7);
    EXPECT_EQ(repair_variant_table_size(993), 5);
}

TEST_F(Logistix, PowerPlusRuleAndGauge) {
    // Consumer 18 (the cloning bay) has minimum 10, maximum 20. Consumer 0's
    // allocation sets what is left over.
    struct Case {
        int allocation, available, allowed;
    } cases[] = {{0, 10, 1}, {0, 9, 0}, {10, 1, 1}, {10, 0, 0}, {19, 1, 1}, {20, 100, 0}};
    // The first plus takes the whole minimum at once, so from 0 it needs 10 units free and 9 are
    // refused. From 10 upwards one free unit is enough, and at the maximum of 20 no amount helps.
    for (const Case& c : cases) {
        p->power_allocation[18] = int16_t(c.allocation);
        // Consumer 0 absorbs the difference: with 25 available and 10 wanted it takes 15 more.
        // This has to follow the change to consumer 18, which itself alters what is available.
        p->power_allocation[0] = int16_t(p->power_allocation[0] + power_available(p) - c.available);
        ASSERT_EQ(power_available(p), c.available);
        EXPECT_EQ(logistix_power_plus_allowed(p, 18), c.allowed)
            << c.allocation << " " << c.available;
    }
    EXPECT_EQ(logistix_power_plus_allowed(p, 19), 0);
    EXPECT_EQ(logistix_power_plus_allowed(p, -1), 0);

    struct Gauge {
        int value, maximum, percent, columns;  // of a 46-column fill
    } gauges[] = {{0, 10, 0, 4}, {5, 10, 50, 25}, {10, 10, 100, 46}, {15, 10, 100, 46},
                  {5, 0, 0, 4},  {-3, 10, 0, 4},  {3, -1, 0, 4}};
    // The percentage is held between 0 and 100, and a maximum of zero or less gives 0 rather than
    // a division. The fill starts at 4 columns and grows over the other 42, so 50 percent gives 4
    // + 21 = 25.
    for (const Gauge& g : gauges) {
        EXPECT_EQ(logistix_gauge_percent(g.value, g.maximum), g.percent)
            << g.value << "/" << g.maximum;
        EXPECT_EQ(logistix_gauge_fill_columns(46, g.percent), g.columns);
    }
    EXPECT_EQ(logistix_gauge_fill_columns(46, 150), 46);
    EXPECT_EQ(logistix_gauge_fill_columns(3, 0), 3) << "never wider than the picture";
}

TEST_F(Logistix, DockedEstimatesAndCharges) {
    background_number = PLACE_STARSTATION;
    p->finances = 1000000;
    const int price86 = item_price(item_record(86)), price87 = item_price(item_record(87)),
              price88 = item_price(item_record(88)), price150 = item_price(item_record(150));

    // Integrity 40, the three parts on sale.
    damage(S_PARTS, 40, {1, 1, 1, 1});
    p->market_stock[86] = p->market_stock[87] = p->market_stock[88] = 1;
    // Sixty points short at factor 7 gives 420 hundredths of an hour, and 5 credits for each
    // hundredth gives the 2100 before parts. The estimate is taken before the repair because the
    // repair uses up the market stock it is based on.
    RepairEstimate e = logistix_estimate_repair(p, S_PARTS);
    EXPECT_EQ(e.repair_section, REPAIR_SECTION_OFFERED);
    EXPECT_EQ(e.parts_used, 3);
    EXPECT_EQ(e.parts_missing, 0);
    EXPECT_EQ(e.time, 420) << "4.20 HRS";
    EXPECT_EQ(e.reached, 100);
    EXPECT_EQ(e.repair_cost, 2100 + price86 + price87 + price88);
    EXPECT_FALSE(e.replacement_on_sale) << "no unit at the market";
    EXPECT_TRUE(e.replacement_listed);
    p->pending_interval = 0;
    // The return value is the booked time, and it also lands in pending_interval, which was
    // cleared so the comparison is exact.
    EXPECT_EQ(logistix_perform_repair(p, S_PARTS, DOCKED_MODE_REPAIR), 126);
    EXPECT_EQ(p->pending_interval, 126);
    EXPECT_EQ(p->finances, 1000000 - 2100 - price86 - price87 - price88);
    const ComponentStatus* c = component_of_slot(p, S_PARTS);
    EXPECT_EQ(c->integrity, 100);
    EXPECT_EQ(c->status, COMPONENT_OPERATIONAL);
    EXPECT_EQ(c->parts_needed[0] + c->parts_needed[1] + c->parts_needed[2], 0);
    EXPECT_EQ(p->market_stock[86], 0);

    // Integrity 33, no part needed: 2345 shown, 2333 charged.
    damage(S_PARTS, 33, {1, 0, 0, 0});
    e = logistix_estimate_repair(p, S_PARTS);
    // Shown and charged amounts are separate fields because they round differently: 67 points at
    // factor 7 give 469, and 469 x 5 is 2345, while the booked 140 x 50 / 3 rounds down to 2333.
    // The unit's own need in entry 0 adds no part price.
    EXPECT_EQ(e.repair_cost, 2345);
    EXPECT_EQ(e.repair_charge, 2333);
    EXPECT_EQ(e.time, 469);
    p->finances = 10000;
    p->pending_interval = 0;
    EXPECT_EQ(logistix_perform_repair(p, S_PARTS, DOCKED_MODE_REPAIR), 140);
    EXPECT_EQ(p->finances, 10000 - 2333);

    // A replacement: 3.5 HRS and 1750 plus the price shown, 3500 charged.
    damage(S_PARTS, 50, {1, 0, 0, 0});
    p->market_stock[150] = 1;
    e = logistix_estimate_repair(p, S_PARTS);
    ASSERT_TRUE(e.replacement_on_sale);
    EXPECT_EQ(e.replacement_hours, 3);
    EXPECT_EQ(e.replacement_tenths, 5);
    EXPECT_EQ(e.replacement_cost, 1750 + price150);
    EXPECT_EQ(e.replacement_charge, 3500 + price150);
    // Credits between the shown and the charged amount: not affordable.
    p->finances = 2000 + price150;
    EXPECT_FALSE(logistix_estimate_repair(p, S_PARTS).replacement_affordable);
    p->finances = 3500 + price150;
    EXPECT_TRUE(logistix_estimate_repair(p, S_PARTS).replacement_affordable);
    p->pending_interval = 300;
    // Thirty minutes times factor 7 gives 210, the 3.5 hours of the estimate.
    EXPECT_EQ(logistix_perform_repair(p, S_PARTS, DOCKED_MODE_REPLACE), 210);
    EXPECT_EQ(p->pending_interval, 300) << "the longer booking stays";
    EXPECT_EQ(p->finances, 0);
    EXPECT_EQ(p->market_stock[150], 0);
    // Again without market stock: the count stays 0.
    damage(S_PARTS, 50, {1});
    logistix_perform_repair(p, S_PARTS, DOCKED_MODE_REPLACE);
    EXPECT_EQ(p->market_stock[150], 0);
    // The mode passed in comes back unchanged, so a return value is a booked time only for the two
    // known modes.
    EXPECT_EQ(logistix_perform_repair(p, S_PARTS, 7), 7) << "another mode does nothing";

    // Negative credits afford nothing.
    damage(S_PARTS, 33, {1, 0, 0, 0});
    p->market_stock[150] = 1;
    p->finances = -5;
    e = logistix_estimate_repair(p, S_PARTS);
    EXPECT_FALSE(e.replacement_affordable);
    EXPECT_FALSE(e.repair_affordable);
}

TEST_F(Logistix, DockedSections) {
    background_number = PLACE_STARSTATION;
    p->finances = 100000;
    struct Case {
        const char* what;
        int slot, integrity;
        std::vector<uint8_t> needed;
        std::vector<std::pair<int, int>> market;
        int section, used, missing;
    } cases[] = {
        {"a part without market stock is one missing",
         S_PARTS,
         50,
         {1, 4, 2},
         {{87, 1}},
         REPAIR_SECTION_OFFERED,
         1,
         2},
        {"nothing on sale", S_PARTS, 50, {1, 4}, {}, REPAIR_SECTION_NO_PARTS, 0, 1},
        {"too damaged", S_PARTS, 10, {1, 1}, {{86, 1}}, REPAIR_SECTION_TOO_DAMAGED, 0, 0},
        {"destroyed, not replaceable",
         S_FIXED,
         10,
         {0, 1},
         {{89, 1}},
         REPAIR_SECTION_OFFERED,
         1,
         0},
        {"only a unit", S_ONLY_UNIT, 50, {1}, {{151, 1}}, REPAIR_SECTION_NONE, 0, 0},
    };
    // In the first row item 86 has no market stock and counts as one missing although four are
    // needed, while item 87 has one of its two and adds one used and one missing: 1 used, 2
    // missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int16_t& s : p->market_stock) s = 0;
        ComponentStatus* k = damage(c.slot, c.integrity, c.needed);
        for (size_t i = c.needed.size(); i < 20; ++i) k->parts_needed[i] = 0;
        for (auto [item, n] : c.market) p->market_stock[item] = int16_t(n);
        const RepairEstimate e = logistix_estimate_repair(p, c.slot);
        EXPECT_EQ(e.repair_section, c.section);
        EXPECT_EQ(e.parts_used, c.used);
        EXPECT_EQ(e.parts_missing, c.missing);
        // With parts still missing the repair is partial, so the integrity reached must lie
        // strictly between the present value and 100.
        if (c.section == REPAIR_SECTION_OFFERED && c.missing) {
            EXPECT_GT(e.reached, c.integrity);
            EXPECT_LT(e.reached, 100);
        }
    }
    damage(S_PARTS, 100, {});
    EXPECT_TRUE(logistix_estimate_repair(p, S_PARTS).fully_functional);
    // A launched interceptor's system, the ship commanded.
    p->interceptors[0].state = CRAFT_DEPLOYED;
    // Slot 53 is the first system of interceptor 1, the craft just launched.
    damage(53, 50, {1});
    EXPECT_TRUE(logistix_estimate_repair(p, 53).not_on_board);
}

TEST_F(Logistix, HeadquartersChargesNothing) {
    background_number = PLACE_HEADQUARTERS;
    // With no credits at all, both kinds of work must still be affordable here, and the balance
    // must not go below zero.
    p->finances = 0;
    damage(S_PARTS, 40, {1, 1});
    p->market_stock[86] = p->market_stock[150] = 1;
    const RepairEstimate e = logistix_estimate_repair(p, S_PARTS);
    EXPECT_TRUE(e.at_headquarters);
    EXPECT_TRUE(e.repair_affordable);
    EXPECT_TRUE(e.replacement_affordable);
    logistix_perform_repair(p, S_PARTS, DOCKED_MODE_REPAIR);
    EXPECT_EQ(p->finances, 0);
}

TEST_F(Logistix, DockedWorkEndsTheRepairBookedInSpace) {
    // Booked in space from the ship's own parts, to a target below 100.
    ComponentStatus* c = damage(S_PARTS, 40, {1, 2, 2, 0});
    // Item 86 is covered but 87 is not, so the booked target falls short of full. The two
    // assertions below secure that, since a target of 100 would prove nothing later.
    p->stock[86] = 2;
    c->repair_method = REPAIR_FROM_PARTS;
    system_schedule_repair(p, S_PARTS);
    ASSERT_GT(c->repair_target, 40);
    ASSERT_LT(c->repair_target, 100);
    background_number = PLACE_STARSTATION;
    p->finances = 100000;
    p->market_stock[87] = 5;
    logistix_perform_repair(p, S_PARTS, DOCKED_MODE_REPAIR);
    EXPECT_EQ(c->integrity, 100);
    EXPECT_EQ(c->repair_target, 0);
    EXPECT_EQ(c->minutes_left, 0);
    EXPECT_EQ(c->repair_method, REPAIR_NONE);
    // An engineer is put on the finished system and 100 minutes are ticked. A leftover target or
    // repair method from the booking in space could change the integrity here.
    system_change_engineers(p, S_PARTS, 1);
    for (int m = 0; m < 100; ++m) component_repair_tick(c);
    EXPECT_EQ(c->integrity, 100);
}

TEST_F(Logistix, DamagedTablesStayInBounds) {
    background_number = PLACE_STARSTATION;
    p->finances = 2000000000;
    damage(S_BIG, 0, {1, 0});
    p->market_stock[152] = 1;
    // 30 x 2000 minutes would wrap a 16-bit booking.
    p->pending_interval = 0;
    // The product is 60000, so the booking is held at 32767, the largest value of a signed 16-bit
    // field.
    EXPECT_EQ(logistix_perform_repair(p, S_BIG, DOCKED_MODE_REPLACE), 32767);
    EXPECT_EQ(p->pending_interval, 32767);
    // The low 32 bits of 3 << 32 are all zero, so a cost cut to 32 bits would look free. The shown
    // cost is capped instead, and the comparison runs in 64 bits.
    EXPECT_EQ(logistix_cost_shown(int64_t(3) << 32), 2147483647);
    EXPECT_FALSE(logistix_affordable(int64_t(3) << 32, 2147483647));
    // A negative cost and a negative balance are both refused, even for a cost of 0, while an
    // exact match passes.
    EXPECT_FALSE(logistix_affordable(-1, 100));
    EXPECT_TRUE(logistix_affordable(100, 100));
    EXPECT_FALSE(logistix_affordable(0, -1));
    // A unit kind beyond ITEMS.IDX has no name, stock or price.
    EXPECT_EQ(logistix_item_name(400), "");
    EXPECT_EQ(logistix_item_stock(p, 400) + logistix_market_stock(p, -2) + logistix_item_price(358),
              0);
    // A fitted variant beyond its table gives no unit.
    p->upgrade_levels[0] = 7;
    EXPECT_EQ(repair_unit_item(p, component_of_slot(p, S_REACTOR)), -1);
    p->upgrade_levels[0] = 6;
    EXPECT_EQ(repair_unit_item(p, component_of_slot(p, S_REACTOR)), 336);
}

// Bookings are not added up: 60 against 90 leaves 90, and 120 replaces it. The caller gets its own
// time back either way.
TEST(LogistixBooking, KeepsTheLongerInterval) {
    PLAYER record{};
    gamer = &record;
    record.pending_interval = 90;
    EXPECT_EQ(logistix_book_repair_time(60), 60);
    EXPECT_EQ(record.pending_interval, 90);
    EXPECT_EQ(logistix_book_repair_time(120), 120);
    EXPECT_EQ(record.pending_interval, 120);
    // The record is local to this test, so the global must not keep its address.
    gamer = nullptr;
}

// The count includes the unit in entry 0, so parts run from 1 to count - 1 and page n starts at 7n
// + 1: 20 entries put 15 to 19 on page 2. A count of 1 gives first 1 and last 0, an empty range
// for a loop up to last.
TEST(LogistixPaging, PartsSevenToAPage) {
    struct Case {
        int count, page, first, last;
    } cases[] = {{10, 0, 1, 7},   {10, 1, 8, 9}, {20, 0, 1, 7}, {20, 1, 8, 14},
                 {20, 2, 15, 19}, {8, 0, 1, 7},  {2, 0, 1, 1},  {1, 0, 1, 0}};
    for (const Case& c : cases) {
        int first = 0, last = 0;
        logistix_parts_on_page(c.count, c.page, &first, &last);
        EXPECT_EQ(first, c.first) << c.count << "/" << c.page;
        EXPECT_EQ(last, c.last) << c.count << "/" << c.page;
    }
    EXPECT_EQ(logistix_parts_pages(8), 1);
    EXPECT_EQ(logistix_parts_pages(10), 2);
    EXPECT_EQ(logistix_parts_pages(16), 3) << "15 parts: the paging of up to 15 entries";
    EXPECT_EQ(logistix_parts_pages(20), 3);
}

TEST(LogistixPaging, CargoPagesAndJettisonSteps) {
    // A page holds 21 entries and is cut at the end of its category, so category 2 from 83 stops
    // at 94.
    EXPECT_EQ(logistix_cargo_last(0, 0), 20);
    EXPECT_EQ(logistix_cargo_last(0, 21), 41);
    EXPECT_EQ(logistix_cargo_last(2, 83), 94);
    // The arguments are category, top entry and direction; a step past either end returns the same
    // top.
    EXPECT_EQ(logistix_cargo_step(0, 0, 1), 21);
    EXPECT_EQ(logistix_cargo_step(0, 21, 1), 21) << "the last page";
    EXPECT_EQ(logistix_cargo_step(0, 21, -1), 0);
    EXPECT_EQ(logistix_cargo_step(0, 0, -1), 0);
    EXPECT_EQ(logistix_cargo_step(2, 83, 1), 83);
    struct Step {
        int quantity, stock, id, after;
    } steps[] = {{1, 1, 1, 1}, {1, 1, -1, 1}, {1, 1, 0, 1}, {3, 5, 1, 4},
                 {5, 5, 1, 5}, {2, 5, -1, 1}, {1, 5, 0, 5}};
    // Id 1 adds one up to the stock, -1 takes one away down to 1, and 0 jumps to the whole stock,
    // as in 1 of 5 becoming 5.
    for (const Step& s : steps)
        EXPECT_EQ(logistix_jettison_step(s.quantity, s.stock, s.id), s.after)
            << s.quantity << " " << s.stock << " " << s.id;
}

}  // namespace

namespace {

// Checks the sample tables as they are installed, without the part lists the rule tests put in.
// The 10 and 20 entries are counts that the paging tests above rely on to fill more than one page.
TEST(LogistixSampleData, MountsSpecialItemsAndPagedPartLists) {
    install_sample_idx_tables();
    const int mounts[4][2] = {{39, 990}, {40, 991}, {51, 992}, {52, 993}};
    for (auto [type, code] : mounts) EXPECT_EQ(system_type_part(system_record(type), 0), code);
    EXPECT_EQ(logistix_system_name(15), "LOGISTIX COMPUTER");
    EXPECT_EQ(system_type_part_count(system_record(49)), 10);
    EXPECT_EQ(system_type_part_count(system_record(27)), 20);
    // The list's built-in names and ITEMS.IDX agree.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(logistix_item_name(SPECIAL_ITEM_FIRST + k), special_item_names[k]);
    // This test has no fixture to release the tables, so it does so itself.
    idx_tables_free();
}

// Ties the placement positions in the program to the size of the sample pictures: row plus height
// and column plus width must stay inside the area from 40 to 190 and 28 to 298. Only the ship has
// four outlines, one for each deck; the other kinds are tested with index 0.
TEST(LogistixSampleData, PlacementsLieInsideTheirOutline) {
    for (int kind = 0; kind < 4; ++kind)
        for (int index = 0; index < (kind == 0 ? 4 : 1); ++index)
            for (int n = 0; n < logistix_placement_count(kind, index); ++n) {
                int row = 0, column = 0, w = 0, h = 0;
                ASSERT_TRUE(logistix_placement_position(kind, index, n, &row, &column));
                char name[40];
                // Picture numbers start at 1 while n starts at 0, so the first placement of the
                // first deck is p00p01.pcx.
                std::snprintf(name, sizeof name, "p%d%dp%02d.pcx", kind, index, n + 1);
                databuild::logistix_picture_pixels(name, &w, &h);
                // The sizes start at 0, so a name that yields no picture stops the test here
                // instead of passing the bounds check with an empty size.
                ASSERT_GT(w, 0) << name;
                EXPECT_TRUE(row >= 40 && row + h <= 190 && column >= 28 && column + w <= 298)
                    << name;
            }
}

}  // namespace
