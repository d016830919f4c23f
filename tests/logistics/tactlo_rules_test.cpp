// The rules of the tactical logistics screen without a screen: the menu
// tree, composing a bar row, the replacement notice and the replacement,
// loading and unloading the slot lists, and the crew page's places and
// moves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "computers/interface.h"
#include "logistics/logistix_queries.h"
#include "logistics/rank_tables.h"
#include "logistics/tactlo_bar.h"
#include "logistics/tactlo_crew.h"
#include "logistics/tactlo_loading.h"
#include "logistics/tactlo_replace.h"
#include "player/craft_ops.h"
#include "player/player_stock.h"
#include "tests/logistics/crew_career.h"

namespace {

using TactloRules = CrewCareerTest;

// The screen's state after a sequence of clicks: each step a level and the
// clicked spot's identifier.
struct MenuState {
    // A value of -1 means that nothing has been set yet: no bar row, no page and an empty
    // selection box. The loading page has no such value and starts at 0, the weapons page.
    int row = -1, kind = 0, index = 0, loading = 0, page = -1;
    int selection_picture = -1, selection_part = -1, step = 0;
    bool cleared = false;
};

// Replays the clicks through tactlo_menu_move and keeps the state a screen would keep between
// them. The kind and index passed in stand for a holder left over from earlier, so the entry case
// can show that 2 and 3 survive the click.
MenuState walk(std::initializer_list<std::pair<int, int>> clicks, int kind = 0, int index = 0) {
    MenuState s;
    s.kind = kind;
    s.index = index;
    for (auto [level, id] : clicks) {
        const TactloMenuMove m = tactlo_menu_move(level, id, s.kind, s.index);
        // A negative row leaves the bar as the last click set it.
        if (m.row >= 0) s.row = m.row;
        // Kind and index are copied without a test, so a move that doesn't change them has to hand
        // back the values it was given. They are also the input of the next move.
        s.kind = m.kind;
        s.index = m.index;
        // The loading page outlives moves that return a negative one. After the mines page it
        // stays 2 until a later move, such as choosing interceptor 1, sets it to 0.
        if (m.loading_page >= 0) s.loading = m.loading_page;
        // The page is overwritten on every step, so only the last click's page is left. Going back
        // from a craft therefore ends at -1.
        s.page = m.page;
        // Clearing comes before setting, so a move that does both ends with the new selection and
        // not with an empty box.
        if (m.clear_selection) s.selection_picture = s.selection_part = -1;
        if (m.selection_picture >= 0) {
            s.selection_picture = m.selection_picture;
            s.selection_part = m.selection_part;
        }
        // Step and cleared describe the last move alone; nothing adds up over the sequence.
        s.step = m.step;
        s.cleared = m.clear_content;
    }
    return s;
}

// Each case gives the clicks and the whole state expected after them. For interceptor 3 the group
// click sets kind 1, then the craft click sets index 2, shows row 8, opens page 0 and puts part 2
// of picture 7 in the box.
TEST(TactloMenu, ClickSequencesGiveTheBarTheHolderAndThePage) {
    constexpr int R = TACTLO_LEVEL_ROOT, T = TACTLO_LEVEL_TRANSPORTER, G = TACTLO_LEVEL_GROUP,
                  C = TACTLO_LEVEL_CRAFT, P = TACTLO_LEVEL_PAGE, S = TACTLO_LEVEL_SHIP_PAGE;
    // The expected fields follow the order of MenuState except that cleared comes last. On the
    // ship's pages the clicked number ends up in index, loading and page alike, as the mines case
    // shows with 2 in all three.
    struct Case {
        const char* what;
        MenuState got;
        int row, kind, index, loading, page, selection_picture, selection_part, step;
        bool cleared;
    } cases[] = {
        // Entry starts at the root, sliding forward, with the box empty.
        {"entry", walk({{R, TACTLO_ENTRY}}, 2, 3), 0, 2, 3, 0, -1, -1, -1, 1, true},
        // The transporter sets only the kind; its part is in the box.
        {"transporter", walk({{R, 0}, {T, 1}}, 2, 3), 1, 4, 3, 0, -1, 6, 0, 1, false},
        {"transporter crew", walk({{R, 0}, {T, 1}, {P, 3}}, 2, 3), 1, 4, 3, 0, 3, 6, 0, 1, false},
        {"capital ship", walk({{R, 0}, {G, 0}}), 2, 0, 0, 0, -1, 6, 1, 1, false},
        {"ship mines", walk({{R, 0}, {G, 0}, {S, 2}}), 2, 0, 2, 2, 2, 6, 1, 1, false},
        {"ship probes", walk({{R, 0}, {G, 0}, {S, 1}}), 2, 0, 1, 1, 1, 6, 1, 1, false},
        // Interceptors: nothing in the box until a craft is chosen, whose
        // weapons page opens at once.
        {"interceptors", walk({{R, 0}, {G, 1}}), 3, 1, 0, 0, -1, -1, -1, 1, false},
        {"interceptor 3", walk({{R, 0}, {G, 1}, {C, 2}}), 8, 1, 2, 0, 0, 7, 2, 1, false},
        {"shuttles", walk({{R, 0}, {G, 2}}), 4, 2, 0, 0, -1, -1, -1, 1, false},
        {"shuttle 2", walk({{R, 0}, {G, 2}, {C, 1}}), 6, 2, 1, 0, -1, 8, 1, 1, false},
        {"shuttle 2 drone", walk({{R, 0}, {G, 2}, {C, 1}, {P, 5}}), 6, 2, 1, 0, 5, 8, 1, 1, false},
        {"atv 4 cargo", walk({{R, 0}, {G, 3}, {C, 3}, {P, 4}}), 7, 3, 3, 0, 4, 9, 3, 1, false},
        // Back from a craft: its group's bar, the content cleared, the kind
        // kept; back from a group: the root, sliding backward.
        {"back to shuttles", walk({{R, 0}, {G, 2}, {C, 1}, {G, -1}}), 4, 2, 1, 0, -1, -1, -1, -1,
         true},
        {"back to root", walk({{R, 0}, {G, 2}, {C, 1}, {G, -1}, {R, -1}}), 0, 2, 1, 0, -1, -1, -1,
         -1, true},
        {"weapons after mines", walk({{R, 0}, {G, 0}, {S, 2}, {R, -1}, {G, 1}, {C, 0}}), 8, 1, 0, 0,
         0, 7, 0, 1, false},
    };
    for (const Case& c : cases) {
        // The trace puts the case's name beside a failure, as all cases share the same nine
        // checks.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got.row, c.row);
        EXPECT_EQ(c.got.kind, c.kind);
        EXPECT_EQ(c.got.index, c.index);
        EXPECT_EQ(c.got.loading, c.loading);
        EXPECT_EQ(c.got.page, c.page);
        EXPECT_EQ(c.got.selection_picture, c.selection_picture);
        EXPECT_EQ(c.got.selection_part, c.selection_part);
        EXPECT_EQ(c.got.step, c.step);
        EXPECT_EQ(c.got.cleared, c.cleared);
    }
}

// Bar pictures of known sizes, each filled with its own colour.
class TactloBar : public ::testing::Test {
   protected:
    // Builds pictures whose widths make the sums below come out: 80 for the first six, 280 for
    // picture 6, which fills the bar, and 36 for picture 10, the back button. The rest are 220
    // wide.
    void SetUp() override {
        for (int k = 0; k < TACTLO_MENU_PICTURES; ++k) {
            const int w = k < 6 ? 80 : (k == 6 ? 280 : (k == 10 ? 36 : 220));
            make(k, 36, w);
        }
        // Both bars are 36 high and 280 wide, so what doesn't fit in that area has to be cut.
        cinter_bitmap_create(&tactlo_bar, nullptr, 36, 280);
        cinter_bitmap_create(&tactlo_previous_bar, nullptr, 36, 280);
    }
    void TearDown() override {
        for (BitmapObject& b : tactlo_menu_pictures) cinter_bitmap_free(&b);
        cinter_bitmap_free(&tactlo_bar);
        cinter_bitmap_free(&tactlo_previous_bar);
    }
    // Frees the old picture before creating the new one, so a test can call it again to swap in
    // another size without leaking the pixels from SetUp.
    static void make(int k, int h, int w) {
        cinter_bitmap_free(&tactlo_menu_pictures[k]);
        cinter_bitmap_create(&tactlo_menu_pictures[k], nullptr, h, w);
        // The fill value names the picture: 110 is picture 10 and 100 is picture 0. A pixel of 0
        // is bare background, since no picture uses it.
        std::memset(tactlo_menu_pictures[k].pixels, 100 + k, size_t(h) * size_t(w));
    }
    // The bar's pixel at a row from the top and a column.
    static int at(int row, int column) {
        // Rows are stored bottom up, so the top row is the last in memory. With a height of 36,
        // row 0 reads from offset 35 * 280.
        return tactlo_bar.pixels[size_t(tactlo_bar.height - 1 - row) * tactlo_bar.width + column];
    }
};

TEST_F(TactloBar, ANarrowRowIsCentredAndTheOldBarKept) {
    int columns[TACTLO_ROW_LENGTH] = {};
    // Row 0 is the 280-wide root picture, which leaves no margin, so its column is the bar's own
    // left edge, 78.
    tactlo_compose_bar(0, columns, 78);
    EXPECT_EQ(columns[0], 78);
    // The 4 spare pixels are split into 2 on each side. The first column is 78 + 2 = 80, and the
    // next ones follow by the widths 36, 80 and 80. The fourth entry, 276, is the end of the last
    // picture.
    tactlo_compose_bar(2, columns, 78);  // back + weapons, mines, probes: 276 of 280
    EXPECT_EQ(std::vector<int>(columns, columns + 4), (std::vector<int>{80, 116, 196, 276}));
    // Columns 0 and 278 lie in the margins and stay 0. The pictures run from 2 to 277, with the
    // back button ending at 37, so column 38 is the first of picture 0.
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(0, 2), 110);
    EXPECT_EQ(at(35, 38), 100);
    EXPECT_EQ(at(0, 277), 101);
    EXPECT_EQ(at(0, 278), 0);
    // The previous bar holds the root picture.
    EXPECT_EQ(tactlo_previous_bar.pixels[0], 106);
    // The row leaves 280 - 196 = 84 pixels free, so it starts 42 to the right of the bar's edge.
    tactlo_compose_bar(1, columns, 78);  // back, crew, cargo: 196
    EXPECT_EQ(columns[0], 78 + 42);
}

TEST_F(TactloBar, AWideOrTallRowStartsAtTheLeftAndIsCut) {
    // Picture 0 is remade larger than the bar in both directions: 50 rows against 36 and 300
    // columns against 280.
    make(0, 50, 300);
    int columns[TACTLO_ROW_LENGTH] = {};
    // The row is 336 wide, which would give a negative margin if it were centred. It starts at the
    // left edge instead.
    tactlo_compose_bar(8, columns, 78);  // back 36 + 300
    EXPECT_EQ(columns[0], 78);
    EXPECT_EQ(columns[1], 78 + 36);
    EXPECT_EQ(at(0, 35), 110);
    EXPECT_EQ(at(0, 36), 100);
    // The bottom right corner is still covered by picture 0, so the cut happens at the bar's edges
    // and leaves no gap.
    EXPECT_EQ(at(35, 279), 100);
}

// The replacement notice by kind, state, stock, bays and launch bay.
TEST_F(TactloRules, ReplacementNoticesAndTheButton) {
    // An empty list of lines means that no notice is expected at all. The button is the index of
    // the line that acts as one, or -1 when replacing isn't offered.
    struct Case {
        int kind, index, state, stock;
        bool bays_full, bays_destroyed, launch_bay_destroyed;
        std::vector<std::string> lines;
        int button;
    } cases[] = {
        {1,
         1,
         3,
         0,
         false,
         false,
         false,
         {"INTERCEPTOR  2 - DESTROYED", "NO REPLACEMENT AVAILABLE"},
         -1},
        {1, 1, 3, 1, false, false, false, {"INTERCEPTOR  2 - DESTROYED", "REPLACE INTERCEPTOR"}, 1},
        {1,
         1,
         3,
         1,
         true,
         false,
         false,
         {"INTERCEPTOR  2 - DESTROYED", "NO BAY AVAILABLE FOR REPLACEMENT"},
         -1},
        {1,
         1,
         3,
         1,
         false,
         true,
         false,
         {"INTERCEPTOR  2 - DESTROYED", "NO BAY AVAILABLE FOR REPLACEMENT"},
         -1},
        {1, 0, 13, 0, false, false, false, {"INTERCEPTOR  1 CREW HAS EJECTED"}, -1},
        {1,
         0,
         13,
         2,
         false,
         false,
         false,
         {"INTERCEPTOR  1 CREW HAS EJECTED", "RECOVER POD BEFORE REPLACING INTERCEPTOR"},
         -1},
        {1, 2, 10, 1, false, false, false, {"INTERCEPTOR  3 - NOT ON-BOARD"}, -1},
        {1, 2, 6, 1, false, false, false, {}, -1},
        {2,
         1,
         3,
         0,
         false,
         false,
         false,
         {"SHUTTLE  2 - DESTROYED", "NO REPLACEMENT AVAILABLE"},
         -1},
        {2,
         1,
         3,
         1,
         false,
         false,
         true,
         {"SHUTTLE  2 - DESTROYED", "SHUTTLE LAUNCH BAY TOO DAMAGED FOR REPLACEMENT"},
         -1},
        {2, 1, 3, 1, false, false, false, {"SHUTTLE  2 - DESTROYED", "REPLACE SHUTTLE"}, 1},
        {2, 3, 10, 0, false, false, false, {"SHUTTLE  4 - NOT ON-BOARD"}, -1},
        {3, 0, 3, 0, false, false, false, {"ATV  1 - DESTROYED", "No Replacement Available"}, -1},
        {3,
         0,
         3,
         1,
         false,
         false,
         true,
         {"ATV  1 - DESTROYED", "Shuttle Launch Bay Destroyed"},
         -1},
        {3, 0, 3, 1, false, false, false, {"ATV  1 - DESTROYED", "REPLACE FROM INVENTORY"}, 1},
        // No shuttle carries it and it is out: it stands on a planet.
        {3, 2, 10, 0, false, false, false, {"ATV  3 - NOT ON-BOARD"}, -1},
        {3, 2, 6, 0, false, false, false, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.index << " state " << c.state);
        // Each case starts from a fresh career; otherwise the stock, bays and destroyed slots of
        // one case would decide the notice of the next.
        TearDown();
        SetUp();
        // No shuttle carries an ATV in these cases, so the notice for an ATV depends on its own
        // state, the stock and the launch bay.
        for (ShuttleRecord& s : p->shuttles) s.carried_atv = NO_CARRIED_CRAFT;
        // These are the stock items that a replacement uses up, one for each kind: 168 for an
        // interceptor, 225 for a shuttle and 98 for an ATV.
        const int item = c.kind == 1 ? 168 : (c.kind == 2 ? 225 : 98);
        p->stock[item] = int16_t(c.stock);
        if (c.kind == 1) p->interceptors[c.index].state = int16_t(c.state);
        if (c.kind == 2) p->shuttles[c.index].state = int16_t(c.state);
        if (c.kind == 3) p->atvs[c.index].state = int16_t(c.state);
        // A destroyed interceptor's bay is empty, which gives the replacement a place to go. This
        // has to come before the full-bays step, which overwrites it.
        if (c.kind == 1 && c.state == 3) p->interceptor_bays[c.index] = BAY_EMPTY;
        if (c.bays_full)
            for (int b = 0; b < 4; ++b) p->interceptor_bays[b] = uint8_t(b == c.index ? 0 : b);
        // The interceptor bays are the four slots 34 to 37. The bay entries stay as they are, so
        // an empty but destroyed bay is shown to be no use for a replacement.
        if (c.bays_destroyed)
            for (int b = 0; b < 4; ++b) destroy_slot(34 + b);
        if (c.launch_bay_destroyed) destroy_slot(46);
        TactloNotice n;
        const int32_t r = tactlo_replacement_notice(c.kind, c.index, &n);
        // The result is 1 for any notice, even one without a button, and 0 only when there is no
        // text.
        EXPECT_EQ(r, c.lines.empty() ? 0 : 1);
        std::vector<std::string> lines;
        for (int i = 0; i < n.line_count; ++i) lines.push_back(n.lines[i]);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(n.button_line, c.button);
        // State 10 alone sets this flag. An ejected crew, state 13, gets a notice without it.
        EXPECT_EQ(n.not_on_board, c.state == 10);
    }
}

// Gives each craft a different stock, so that a decrement on the wrong item shows up, and leaves
// old cargo and a carried ATV on the shuttle to prove that they don't pass to the new one.
TEST_F(TactloRules, AReplacementTakesOneFromStockAndSetsTheCraftUpAfresh) {
    p->stock[168] = 2;
    p->stock[225] = 1;
    p->stock[98] = 3;
    p->interceptors[2].state = CRAFT_DESTROYED;
    p->interceptors[2].weapons[0] = 300;
    p->interceptor_bays[2] = BAY_EMPTY;
    p->shuttles[1].state = CRAFT_DESTROYED;
    p->shuttles[1].carried_atv = 2;
    p->shuttles[1].cargo[5] = 40;
    p->atvs[3].state = CRAFT_DESTROYED;
    tactlo_replace(KIND_INTERCEPTOR, 2);
    tactlo_replace(KIND_SHUTTLE, 1);
    tactlo_replace(KIND_ATV, 3);
    EXPECT_EQ(p->stock[168], 1);
    EXPECT_EQ(p->stock[225], 0);
    EXPECT_EQ(p->stock[98], 2);
    EXPECT_EQ(p->interceptors[2].state, CRAFT_READY);
    // A bay holds the number of its craft, so interceptor 2 is back in bay 2, which was emptied
    // above.
    EXPECT_EQ(p->interceptor_bays[2], 2);
    EXPECT_EQ(p->shuttles[1].state, CRAFT_READY);
    EXPECT_EQ(p->shuttles[1].carried_atv, NO_CARRIED_CRAFT);
    EXPECT_EQ(p->shuttles[1].cargo[5], 0);
    EXPECT_EQ(p->atvs[3].state, CRAFT_READY);
    TactloNotice n;
    // With the craft ready again there is nothing to report, so the notice goes away without any
    // further reset.
    EXPECT_EQ(tactlo_replacement_notice(KIND_SHUTTLE, 1, &n), 0);
    EXPECT_EQ(tactlo_replacement_notice(KIND_INTERCEPTOR, 2, &n), 0);
}

TEST_F(TactloRules, SlotAccessorsAndTheFirstEmptySlot) {
    // The ship has 20 weapon mounts, so 19 is the last. An index past the end or below zero reads
    // as empty and touches no memory outside the array.
    EXPECT_EQ(player_weapon_mount(p, 19), 279);
    EXPECT_EQ(player_weapon_mount(p, 20), TACTLO_EMPTY);
    EXPECT_EQ(player_weapon_mount(p, -1), TACTLO_EMPTY);
    // The setters answer an index out of range with the empty value and otherwise return what they
    // stored.
    EXPECT_EQ(player_weapon_mount_set(p, 20, 257), TACTLO_EMPTY);
    EXPECT_EQ(player_probe_launcher_set(p, 10, 196), TACTLO_EMPTY);
    // Mines share the missile launcher array: slot 9 is the last of its ten places.
    EXPECT_EQ(player_mine_slot_set(p, 9, 284), 284);
    EXPECT_EQ(p->missile_launchers[9], 284);
    EXPECT_EQ(player_mine_slot(p, 10), TACTLO_EMPTY);
    EXPECT_EQ(player_probe_launcher(p, int16_t(-32768)), TACTLO_EMPTY);

    // For the ship the second argument is the loading page: 0 weapons, 1 probes, 2 mines. A new
    // career has every mount filled, hence -1.
    EXPECT_EQ(tactlo_first_empty_slot(KIND_SHIP, 0), -1);
    // Emptying 19 first and then 12 shows that the lowest empty slot wins, not the one emptied
    // first.
    p->weapon_mounts[19] = TACTLO_EMPTY;
    EXPECT_EQ(tactlo_first_empty_slot(KIND_SHIP, 0), 19);
    p->weapon_mounts[12] = TACTLO_EMPTY;
    EXPECT_EQ(tactlo_first_empty_slot(KIND_SHIP, 0), 12);
    for (int i = 0; i < 10; ++i) p->missile_launchers[i] = 284;
    EXPECT_EQ(tactlo_first_empty_slot(KIND_SHIP, 2), -1);
    for (int i = 0; i < 10; ++i) p->interceptors[3].weapons[i] = 257;
    p->interceptors[3].weapons[9] = TACTLO_EMPTY;
    EXPECT_EQ(tactlo_first_empty_slot(KIND_INTERCEPTOR, 3), 9);
    // There are four interceptors, 0 to 3, so craft 4 has no slots and gives the same -1 as a full
    // one.
    EXPECT_EQ(tactlo_first_empty_slot(KIND_INTERCEPTOR, 4), -1);
    // The ship has no loading page 3, and its slots read as empty.
    EXPECT_EQ(tactlo_slot_item(KIND_SHIP, 3, 0), TACTLO_EMPTY);

    int32_t first = 0, last = 0;
    // The weapons range ends sooner for an interceptor than for the ship, at 277 against 282, so
    // items 278 to 282 are outside the range offered to it.
    tactlo_stock_range(0, KIND_SHIP, &first, &last);
    EXPECT_EQ(last, 282);
    tactlo_stock_range(0, KIND_INTERCEPTOR, &first, &last);
    EXPECT_EQ(last, 277);
    tactlo_stock_range(1, KIND_SHIP, &first, &last);
    // Packs both ends into one number, which works because the last item is below 1000: 196198
    // means items 196 to 198.
    EXPECT_EQ(first * 1000 + last, 196198);
    tactlo_stock_range(2, KIND_SHIP, &first, &last);
    EXPECT_EQ(first * 1000 + last, 284285);
}

// Runs the same steps twice, since the unlimited flag must change only the stock counts and not
// what ends up in the slots.
TEST_F(TactloRules, LoadAndUnloadWithTheStockLimitedAndUnlimited) {
    for (bool unlimited : {false, true}) {
        SCOPED_TRACE(unlimited);
        TearDown();
        SetUp();
        p->unlimited_stock = unlimited ? 1 : 0;
        p->weapon_mounts[4] = TACTLO_EMPTY;
        p->stock[260] = 2;
        // Loading takes one unit from a stock of 2, and unloading puts it back. With the flag set
        // both leave the count at 2.
        tactlo_slot_load(KIND_SHIP, 0, 4, 260);
        EXPECT_EQ(p->weapon_mounts[4], 260);
        EXPECT_EQ(p->stock[260], unlimited ? 2 : 1);
        EXPECT_EQ(tactlo_slot_unload(KIND_SHIP, 0, 4), 260);
        EXPECT_EQ(p->weapon_mounts[4], TACTLO_EMPTY);
        EXPECT_EQ(p->stock[260], 2);
        // Nothing for an empty slot, a slot of -1, or an item out of stock,
        // even with the unlimited flag.
        EXPECT_EQ(tactlo_slot_unload(KIND_SHIP, 0, 4), TACTLO_EMPTY);
        // Slot -1 is what tactlo_first_empty_slot returns when everything is full, so loading has
        // to accept it and do nothing.
        tactlo_slot_load(KIND_SHIP, 0, -1, 260);
        p->stock[261] = 0;
        tactlo_slot_load(KIND_SHIP, 0, 4, 261);
        EXPECT_EQ(p->weapon_mounts[4], TACTLO_EMPTY);
        // An interceptor's slots.
        p->interceptors[1].weapons[0] = 262;
        // The stock of this item comes from the new career, so the check compares with the count
        // read just before unloading.
        const int16_t before = p->stock[262];
        EXPECT_EQ(tactlo_slot_unload(KIND_INTERCEPTOR, 1, 0), 262);
        EXPECT_EQ(p->stock[262], unlimited ? before : before + 1);
    }
}

TEST_F(TactloRules, RefusedUnloadsKeepTheSlot) {
    // A full store keeps the unit in its slot.
    const int32_t c = 1;  // the weapons' storage class in the builder's ITEMS.IDX
    // No room is left in the storage class, so taking the weapon off would have nowhere to put it.
    // The refusal returns the empty value, the same answer as for an empty slot.
    p->storage_room[c] = 0;
    const int16_t stock = p->stock[277];
    EXPECT_EQ(tactlo_slot_unload(KIND_SHIP, 0, 0), TACTLO_EMPTY);
    EXPECT_EQ(p->weapon_mounts[0], 277);
    EXPECT_EQ(p->stock[277], stock);
    // With the unlimited flag nothing goes to the store, so nothing is refused.
    p->unlimited_stock = 1;
    EXPECT_EQ(tactlo_slot_unload(KIND_SHIP, 0, 0), 277);
    // The flag is cleared again because the stock checks below would prove nothing while unloading
    // leaves the stock alone.
    p->unlimited_stock = 0;
    // A launcher whose probe is out keeps its probe.
    p->probe_launcher_state[2] = TACTLO_PROBE_DEPLOYED;
    // The probe in launcher 2 is read from the career, not assumed, so the checks hold for
    // whichever probe the new game puts there.
    const int16_t probe = p->probe_launchers[2];
    const int16_t probes = p->stock[probe];
    EXPECT_EQ(tactlo_slot_unload(KIND_SHIP, 1, 2), TACTLO_EMPTY);
    EXPECT_EQ(p->probe_launchers[2], probe);
    EXPECT_EQ(p->stock[probe], probes);
    // Kinds no slot can hold are dropped without touching the stock.
    p->weapon_mounts[1] = -5;
    // The odd value is returned and the slot is emptied, unlike the refusals above, which keep the
    // slot as it was.
    EXPECT_EQ(tactlo_slot_unload(KIND_SHIP, 0, 1), -5);
    EXPECT_EQ(p->weapon_mounts[1], TACTLO_EMPTY);
    p->weapon_mounts[1] = 345;  // an officer's place, not goods
    const int32_t officers = player_stock(p, 345);
    EXPECT_EQ(tactlo_slot_unload(KIND_SHIP, 0, 1), 345);
    EXPECT_EQ(player_stock(p, 345), officers);
}

// Checks the duty, the number of places and their positions for each kind of holder. Positions are
// consecutive: the ATV's four places run from 8 to 11.
TEST_F(TactloRules, PlacesPerHolderInRosterOrder) {
    struct Case {
        int kind, index, duty, count, offset, first_position;
    } cases[] = {{KIND_TRANSPORTER, 2, 326, 10, 100, 0},
                 {KIND_SHUTTLE, 1, 328, 20, 34, 0},
                 {KIND_ATV, 3, 347, 4, 34, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        tactlo_crew_places(c.kind, c.index);
        EXPECT_EQ(tactlo_place_duty, c.duty);
        EXPECT_EQ(tactlo_place_count, c.count);
        EXPECT_EQ(tactlo_place_offset, c.offset);
        EXPECT_EQ(tactlo_place_position(0), c.first_position);
        EXPECT_EQ(tactlo_place_position(c.count - 1), c.first_position + c.count - 1);
    }
    // 21 on the second shuttle's duty: the first 20 in roster order.
    for (int i = 0; i < 21; ++i) set(77 + i, CREW_ACTIVE | CREW_READY, 328);
    set(30, CREW_ACTIVE, 328);
    // 22 people now hold the duty for 20 places. Person 30 was set last but comes first by roster
    // number, then 77 to 95 fill the rest, so 96 and 97 are left out. Person 30 isn't ready, which
    // doesn't keep him off the list.
    tactlo_crew_places(KIND_SHUTTLE, 1);
    EXPECT_EQ(tactlo_places[0], 30);
    EXPECT_EQ(tactlo_places[1], 77);
    EXPECT_EQ(tactlo_places[19], 95);
    // An ATV without crew shows nobody, so the names found for the shuttle don't linger in the
    // shared list.
    tactlo_crew_places(KIND_ATV, 0);
    EXPECT_EQ(tactlo_places[0], ROSTER_NOBODY);
}

// One interceptor and one shuttle are out and another shuttle is destroyed. Duties count up with
// the craft: 302 belongs to interceptor 0 and 303 to interceptor 1, so the first pilot may move
// and the second may not.
TEST_F(TactloRules, WhoMayChangeHolders) {
    p->interceptors[1].state = CRAFT_DEPLOYED;
    p->shuttles[2].state = CRAFT_DEPLOYED;
    p->shuttles[3].state = CRAFT_DESTROYED;
    struct Case {
        const char* what;
        int cls, index;
        uint16_t flags;
        int16_t duty;
        int16_t movable;
    } cases[] = {
        {"on station", 3, 20, CREW_ACTIVE, DUTY_ON_STATION, 1},
        {"inactive", 3, 20, 0, DUTY_ON_STATION, 0},
        {"marine, not ready", 6, 80, CREW_ACTIVE, DUTY_ON_STATION, 0},
        {"marine, ready", 6, 80, CREW_ACTIVE | CREW_READY, DUTY_ON_STATION, 1},
        {"pilot of an aboard interceptor", 2, 9, CREW_ACTIVE, 302, 1},
        {"pilot of an out interceptor", 2, 9, CREW_ACTIVE, 303, 0},
        {"co-pilot of an out interceptor", 2, 9, CREW_ACTIVE, 307, 0},
        {"in a pod", 2, 9, CREW_ACTIVE, 311, 0},
        {"beamed down", 4, 40, CREW_ACTIVE, DUTY_PLANET, 0},
        {"crew of an aboard shuttle", 4, 40, CREW_ACTIVE, 327, 1},
        {"crew of an out shuttle", 4, 40, CREW_ACTIVE, 329, 0},
        {"crew of a destroyed shuttle", 4, 40, CREW_ACTIVE, 330, 0},
        {"hijacking an out shuttle", 8, 160, CREW_ACTIVE, 338, 0},
        {"hijacking an aboard shuttle", 8, 160, CREW_ACTIVE, 336, 1},
        {"in the medibay", 5, 60, CREW_ACTIVE, DUTY_MEDIBAY, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set(c.index, c.flags, c.duty);
        tactlo_crew_class = c.cls;
        // With the list scrolled to its top, a row is simply the person's distance from the first
        // of the class.
        tactlo_class_top = 0;
        const int row = c.index - class_runs[c.cls].first;
        EXPECT_EQ(tactlo_person_movable(row), c.movable);
    }
}

TEST_F(TactloRules, TakingAndReleasingPlaces) {
    // Taking and releasing work on the holder named by these two variables, while
    // tactlo_crew_places fills the list of places. They have to name the same craft.
    holder_kind = KIND_SHUTTLE;
    holder_index = 0;
    tactlo_crew_places(KIND_SHUTTLE, 0);
    const int32_t free_before = tactlo_places[0] == ROSTER_NOBODY ? 0 : -1;
    ASSERT_EQ(free_before, 0) << "a new game's first shuttle has no crew";
    tactlo_crew_class = 6;
    tactlo_class_top = 0;
    set(79, CREW_ACTIVE | CREW_READY, DUTY_ON_STATION, 5);
    // The result is the number of the place taken, here the first. Row 2 of the class is person
    // 79, and taking him also gives him the shuttle's duty, 327.
    EXPECT_EQ(tactlo_take_person(2), 0);
    EXPECT_EQ(crew_duty(p, 79), 327);
    EXPECT_EQ(tactlo_places[0], 79);
    // The same person again: nothing.
    EXPECT_EQ(tactlo_take_person(2), -1);
    EXPECT_EQ(tactlo_places[1], ROSTER_NOBODY);
    // While the shuttle is out neither the list nor the boxes change its crew.
    set(80, CREW_ACTIVE | CREW_READY, DUTY_ON_STATION, 5);
    // Only the shuttle's state changes here. Person 80 could be taken otherwise, so the refusal
    // comes from the craft being out.
    p->shuttles[0].state = CRAFT_DEPLOYED;
    EXPECT_EQ(tactlo_take_person(3), -1);
    EXPECT_EQ(tactlo_release_place(0), -1);
    EXPECT_EQ(crew_duty(p, 79), 327);
    p->shuttles[0].state = CRAFT_READY;
    // Releasing returns the person who left the place and puts him back on station. A second
    // release finds nobody and returns -1.
    EXPECT_EQ(tactlo_release_place(0), 79);
    EXPECT_EQ(crew_duty(p, 79), DUTY_ON_STATION);
    EXPECT_EQ(tactlo_places[0], ROSTER_NOBODY);
    EXPECT_EQ(tactlo_release_place(0), -1);
    // The transporter is always open.
    holder_kind = KIND_TRANSPORTER;
    tactlo_crew_places(KIND_TRANSPORTER, 0);
    // The test asks for any place and not a fixed one, then confirms the move by the duty.
    EXPECT_GE(tactlo_take_person(3), 0);
    EXPECT_EQ(crew_duty(p, 80), 326);
}

}  // namespace
