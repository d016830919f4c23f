// The craft's programmes: editing steps, cycling codes, targets, forgetting
// and marking objects, and the waypoint section of the save game.
#include "world/orders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "player/save_stream.h"
#include "pte/surface_node.h"
#include "tests/support/temp_dir.h"
#include "world/dynobject.h"
#include "world/forget.h"
#include "world/region.h"

namespace {

// Slots count from 0 and craft indices from 1, so this slot belongs to craft index 5.
constexpr int SLOT = 4;

// A slot as text: each used step as its code and a target letter (n none,
// p point, o object), then the current and last completed step.
std::string show(int32_t slot) {
    // Empty steps print nothing, so the text does not show where a gap lies. The casts to int are
    // needed because the codes and indices are byte-sized and would print as characters.
    const OrderSlot& s = order_slots[slot];
    std::ostringstream out;
    for (int i = 0; i < ORDER_STEPS; ++i) {
        if (s.codes[i] == ORDER_CODE_EMPTY) {
            EXPECT_EQ(s.kinds[i], 0) << "an empty step has no target";
            continue;
        }
        // The remainder keeps the index inside the three letters even for a kind that is out of
        // range.
        out << int(s.codes[i]) << "npo"[s.kinds[i] % 3] << ' ';
    }
    out << "c" << int(s.current_step) << " l" << int(s.last_completed);
    return out.str();
}

// The reverse of show for the steps: "201n 202p", plus the two indices.
void set(int32_t slot, const std::string& steps, int8_t current, int8_t last) {
    // Clearing first empties the steps the text does not name. It also resets both indices to -1,
    // so they have to be set after it.
    orders_clear(slot);
    OrderSlot& s = order_slots[slot];
    std::istringstream in(steps);
    std::string step;
    // The end of the text is what stops the loop, so callers give at most ORDER_STEPS steps.
    for (int i = 0; in >> step; ++i) {
        // Codes must have three digits, as the target letter is read from the fourth character:
        // "202p" gives code 202 and kind 1.
        s.codes[i] = static_cast<uint8_t>(std::stoi(step.substr(0, 3)));
        s.kinds[i] = static_cast<uint8_t>(std::string("npo").find(step[3]));
        // The point records the step's first place, so a test can tell where a moved step came
        // from: y is 40 for the one that began as step 2.
        s.points[i] = {i * 10, i * 20, i * 30};
    }
    s.current_step = current;
    s.last_completed = last;
}

class Orders : public ::testing::Test {
   protected:
    // The slots are globals and the tests store addresses of their own locals in them. Clearing
    // here keeps those dead pointers from reaching the next test.
    void TearDown() override { orders_clear_all(); }
};

// Both indices are -1 in an empty slot: no current step and none completed.
TEST_F(Orders, StartEmpty) {
    for (int slot = 0; slot < ORDER_SLOT_COUNT; ++slot) {
        EXPECT_EQ(show(slot), "c-1 l-1");
        EXPECT_EQ(orders_step_count(slot), 0);
    }
}

// An insert puts code 201 without a target behind the current step, makes it current and returns
// its index, or -1 when there is no room. A delete keeps the current index, which then names the
// following step, and falls back by one when the last used step goes. The craft works on the step
// after last_completed, so a change before that point pulls last_completed back to just before the
// changed step: with current 0 and last 2, an insert at 1 leaves last at 0.
TEST_F(Orders, EditingTheSteps) {
    enum Op { INSERT, DELETE, FORWARD, BACK, CYCLE, NAME };
    const std::string full = "201n 202n 203n 204n 205n 207n 209n 210n";
    // The cases pin the ends of the range as well: a current step below -1 counts as none, while
    // one past step 7 makes an edit do nothing. Stepping wraps at the last used step, not at step
    // 7, unless the slot is full.
    struct Case {
        const char* what;
        std::string before;
        int8_t current, last;
        Op op;
        std::string after;
        int32_t result = 0;  // of an insert
    } cases[] = {
        {"insert into an empty slot", "", -1, -1, INSERT, "201n c0 l-1", 0},
        {"insert after the current step", "202p 203o 204n", 0, -1, INSERT,
         "202p 201n 203o 204n c1 l-1", 1},
        {"insert before the step the craft works on", "202n 203n 204n", 0, 2, INSERT,
         "202n 201n 203n 204n c1 l0", 1},
        {"insert into a full slot", full, 2, -1, INSERT, full + " c2 l-1", -1},
        {"insert after step 7", "201n", 7, -1, INSERT, "201n c7 l-1", -1},
        {"insert with a current step far out", "201n", 100, -1, INSERT, "201n c100 l-1", -1},
        {"insert with a current step below -1", "202n", -50, -1, INSERT, "201n c0 l-1", 0},
        {"delete step 6 of a full slot", full, 6, -1, DELETE,
         "201n 202n 203n 204n 205n 207n 210n c6 l-1"},
        {"delete the only step", "201n", 0, -1, DELETE, "c-1 l-1"},
        {"delete with no current step", "201n 202n", -1, -1, DELETE, "201n 202n c-1 l-1"},
        {"delete the last step", "201n 202p 203o", 2, -1, DELETE, "201n 202p c1 l-1"},
        {"delete behind the last completed step", "201n 202n 203n", 1, 2, DELETE,
         "201n 203n c1 l0"},
        {"delete an empty step", "201n", 3, -1, DELETE, "201n c3 l-1"},
        {"delete with a current step far out", "201n", 100, -1, DELETE, "201n c100 l-1"},
        {"back from step 0 to the last used", "201n 202n 203n", 0, -1, BACK,
         "201n 202n 203n c2 l-1"},
        {"back from step 0 of an empty slot", "", 0, -1, BACK, "c0 l-1"},
        {"back one", "201n 202n 203n", 2, -1, BACK, "201n 202n 203n c1 l-1"},
        {"forward from the last used wraps", "201n 202n 203n", 2, -1, FORWARD,
         "201n 202n 203n c0 l-1"},
        {"forward one", "201n 202n 203n", 0, -1, FORWARD, "201n 202n 203n c1 l-1"},
        {"forward from step 7 wraps", full, 7, -1, FORWARD, full + " c0 l-1"},
        {"no current step goes to 0 backwards too", "201n 202n", -1, -1, BACK, "201n 202n c0 l-1"},
        {"cycle an empty step", "201n", 1, -1, CYCLE, "201n 201n c1 l-1"},
        {"cycle a code outside the list", "239n", 0, -1, CYCLE, "239n c0 l-1"},
        {"cycle with a current step far out", "201n", 100, -1, CYCLE, "201n c100 l-1"},
    };
    for (const Case& c : cases) {
        set(SLOT, c.before, c.current, c.last);
        // Stays 0 for operations that return nothing, which matches the default result of a case.
        int32_t result = 0;
        switch (c.op) {
            case INSERT:
                result = orders_insert_step(SLOT);
                break;
            case DELETE:
                orders_delete_step(SLOT);
                break;
            case FORWARD:
                orders_step_advance(SLOT, 1);
                break;
            case BACK:
                orders_step_advance(SLOT, 0);
                break;
            case CYCLE:
                orders_cycle_code(SLOT, 1);
                break;
            case NAME:
                break;
        }
        EXPECT_EQ(show(SLOT), c.after) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
    // Moved steps carry their points; a deleted object step its object.
    set(SLOT, "201p 202o 203p", 0, -1);
    // The object is attached to step 1. Inserting behind step 0 moves it to step 2, and the point
    // of step 2, with y 2 * 20 = 40, to step 3. The delete removes the new step, which is now
    // current, and both move back.
    WorldObject target{};
    order_slots[SLOT].objects[1] = &target;
    orders_insert_step(SLOT);
    EXPECT_EQ(order_slots[SLOT].objects[2], &target);
    EXPECT_EQ(order_slots[SLOT].points[3].y, 40);
    orders_delete_step(SLOT);
    EXPECT_EQ(order_slots[SLOT].objects[1], &target);
    EXPECT_EQ(order_slots[SLOT].points[2].y, 40);
}

// A step is waiting when it is the one after last_completed. Leaving it sets next_reminder to 0,
// so the time set before no longer holds the reminder back.
TEST_F(Orders, AWaitingStepRemindsAtOnceWhenLeft) {
    set(SLOT, "201n 202n 203n", 1, 0);
    order_slots[SLOT].next_reminder = 500;
    orders_step_advance(SLOT, 1);
    EXPECT_EQ(order_slots[SLOT].next_reminder, 0);
    set(SLOT, "201n 202n 203n", 1, -1);  // not the step the craft works on
    // With last_completed at -1 the craft works on step 0, so leaving step 1 must not touch the
    // time.
    order_slots[SLOT].next_reminder = 500;
    orders_step_advance(SLOT, 1);
    EXPECT_EQ(order_slots[SLOT].next_reminder, 500);
}

// The list of codes depends on the slot. Slots 7 and 8 are neighbours with different lists, and 0
// and 21 are the ends of the table.
TEST_F(Orders, CycleListsOfTheFourGroups) {
    struct Case {
        int32_t slot;
        std::vector<int> codes;
    } cases[] = {
        {0, {201, 202, 203, 204, 210, 207, 209, 205, 208, 211}},
        {7, {201, 202, 213, 215, 214, 212, 217, 219, 218, 216}},
        {8, {201, 202, 229, 224, 225, 228}},
        {21, {201, 202, 229, 224, 225, 228, 223, 230, 231, 222, 227}},
    };
    for (const Case& c : cases) {
        set(c.slot, "201n", 0, -1);
        // Runs once round the list and ends back on 201. For slot 8, six steps forward give 202,
        // 229, 224, 225, 228 and 201.
        for (size_t i = 1; i <= c.codes.size(); ++i) {
            orders_cycle_code(c.slot, 1);
            EXPECT_EQ(order_slots[c.slot].codes[0], c.codes[i % c.codes.size()]) << c.slot;
        }
        // Starts from 201, so the first step back wraps to the end of the list. The loop then
        // walks down to 201 again, and the single step after it repeats the wrap.
        for (size_t i = c.codes.size(); i > 0; --i) {
            orders_cycle_code(c.slot, 0);
            EXPECT_EQ(order_slots[c.slot].codes[0], c.codes[i - 1]) << c.slot;
        }
        orders_cycle_code(c.slot, 0);
        EXPECT_EQ(order_slots[c.slot].codes[0], c.codes.back()) << c.slot;
    }
}

TEST_F(Orders, NamesTargetsAndQueries) {
    // Names are compared letter by letter: 220 and 227 differ in one capital. Codes 199 and 240
    // lie outside the named range and 206 inside it, and all three give an empty string, not null.
    struct Name {
        uint8_t code;
        const char* name;
    } names[] = {{201, "Proceed to Next"},
                 {206, ""},
                 {208, "Supress Enemy Air Defences"},
                 {220, "Search And Rescue"},
                 {227, "Search and Rescue"},
                 {239, "Land"},
                 {240, ""},
                 {199, ""}};
    for (const Name& n : names) {
        set(SLOT, "201n", 0, -1);
        order_slots[SLOT].codes[0] = n.code;
        EXPECT_STREQ(orders_step_name(SLOT), n.name) << int(n.code);
    }
    // The setter stores an index beyond the steps as it is; the functions that use the index have
    // to check it.
    orders_set_current_step(SLOT, 9);
    EXPECT_EQ(orders_current_step(SLOT), 9);
    EXPECT_STREQ(orders_step_name(SLOT), "");

    Region here{};
    WorldObject planet{}, ship{};
    set(SLOT, "201n 202n", 1, -1);
    // Slot 4 has used steps here but no target yet, so the craft is reported as having no slot.
    // The same call gives the slot once the steps have targets.
    EXPECT_EQ(orders_slot_of_craft(SLOT + 1), -1);
    orders_set_position_step(&here, &planet, SLOT, {1, 2, 3});
    EXPECT_EQ(show(SLOT), "201n 202p c1 l-1");
    // The given position is scaled by 15000 on its way into the step: 3 becomes 45000.
    EXPECT_EQ(order_slots[SLOT].points[1].z, 45000);
    EXPECT_EQ(order_slots[SLOT].regions[1], &here);
    EXPECT_EQ(order_slots[SLOT].entry_object, &planet);
    orders_set_current_step(SLOT, 0);
    orders_set_object_step(&here, nullptr, SLOT, &ship);
    EXPECT_EQ(show(SLOT), "201o 202p c0 l-1");
    // The entry object belongs to the slot, not to a step, so setting step 0 with null replaces
    // the planet stored along with step 1.
    EXPECT_EQ(order_slots[SLOT].entry_object, nullptr);
    EXPECT_EQ(orders_slot_of_craft(SLOT + 1), SLOT);
    EXPECT_EQ(orders_step_count(SLOT), 2);
    orders_set_current_step(SLOT, 8);  // names no step: nothing is set
    orders_set_object_step(&here, &planet, SLOT, &ship);
    // Still null, though the call passed the planet: an index without a step stops the entry
    // object from being set as well.
    EXPECT_EQ(order_slots[SLOT].entry_object, nullptr);

    // Slots outside the table do nothing.
    for (int32_t bad : {-1, 22}) {
        EXPECT_EQ(orders_insert_step(bad), -1);
        EXPECT_EQ(orders_current_step(bad), -1);
        EXPECT_EQ(orders_step_count(bad), -1);
        EXPECT_STREQ(orders_step_name(bad), "");
        orders_delete_step(bad);
        orders_cycle_code(bad, 1);
        orders_step_advance(bad, 1);
        orders_set_position_step(&here, &planet, bad, {1, 2, 3});
        orders_clear(bad);
    }
    // Craft index 0 would be slot -1 and 23 would be slot 22, both outside the table.
    EXPECT_EQ(orders_slot_of_craft(0), -1);
    EXPECT_EQ(orders_slot_of_craft(23), -1);
}

// Two slots get the same contents and are cleared by the two different functions, then compared
// byte by byte. A member that one function resets and the other forgets shows up as a difference.
TEST_F(Orders, ClearingACraftsSlotIsTheOneClear) {
    DynObject* craft = dynamic_alloc();
    craft->flags = OBJ_DYNAMIC;
    // Craft index 3 owns slot 2.
    craft->craft_index = 3;
    set(2, "201p 202o 203n", 1, 0);
    order_slots[2].next_reminder = 77;
    set(9, "201p 202o 203n", 1, 0);
    order_slots[9].next_reminder = 77;
    craft_orders_clear(craft);
    orders_clear(9);
    EXPECT_EQ(show(2), "c-1 l-1");
    // The range runs from kinds up to, but not including, entry_object, so it depends on the order
    // of the members in OrderSlot.
    EXPECT_EQ(std::memcmp(&order_slots[2].kinds, &order_slots[9].kinds,
                          offsetof(OrderSlot, entry_object) - offsetof(OrderSlot, kinds)),
              0);
    dynamic_delete(craft);
}

// Forgetting an object turns a step aimed at it into a point step at the object's position, so the
// craft keeps a destination. This has to happen before the object is deleted, while its position
// can still be read.
TEST_F(Orders, ForgettingAndMarkingObjects) {
    DynObject* target = dynamic_alloc();
    target->flags = OBJ_DYNAMIC;
    target->destruction = 40;
    target->position = {1000, 2000, 3000};
    set(0, "203o 204o", 0, -1);
    order_slots[0].objects[0] = target;
    // A second target in the same slot shows that a step aimed at something else is left as it is.
    WorldObject other{};
    order_slots[0].objects[1] = &other;
    set(5, "201n", 0, -1);
    order_slots[5].kinds[3] = STEP_OBJECT;  // past the used steps: not looked at
    order_slots[5].objects[3] = target;
    object_forget(target, 1);
    EXPECT_EQ(show(0), "203p 204o c0 l-1");
    EXPECT_EQ(order_slots[0].points[0].y, 2000);
    EXPECT_EQ(order_slots[0].objects[1], &other);
    EXPECT_EQ(order_slots[5].objects[3], target);
    // object_forget passed this step by, so the test undoes the kind by hand before the target is
    // deleted.
    order_slots[5].kinds[3] = 0;
    dynamic_delete(target);

    SurfaceNode node{};
    node.flags = 0x11;
    WorldObject surface{};
    surface.static_link = &node;
    set(1, "203o 204o", 0, -1);
    // This target has no static_link, so marking must pass over it and still reach the surface
    // object in the next step.
    order_slots[1].objects[0] = &other;
    order_slots[1].objects[1] = &surface;
    orders_mark_instances();
    // Marking adds bit 4 to the node's flags and keeps the others: 0x11 becomes 0x15.
    EXPECT_EQ(node.flags, 0x15);
}

TEST_F(Orders, WaypointSectionRoundTrip) {
    Region regions[3]{};
    region_table = regions;
    region_count = 3;
    for (int i = 0; i < 3; ++i) regions[i].index = static_cast<int16_t>(i);
    WorldObject a{}, b{};
    // Objects are saved as references, not addresses. The table pairs each object with the numbers
    // that stand for it, and reading needs the same table to find the object again.
    save_object_refs = {{&a, 1, 0}, {&b, 7, 2}};
    set(0, "201p 202o 203n", 2, 1);
    order_slots[0].regions[0] = &regions[2];
    order_slots[0].objects[1] = &b;
    order_slots[0].next_reminder = 1234;
    order_slots[0].entry_object = &a;
    set(21, "229o", -1, -1);
    order_slots[21].objects[0] = &a;
    SaveStream out;
    orders_write(out);
    // Each slot: 8 kinds, 8 codes, two indices, a minute and the entry
    // reference (4 bytes empty, 6 naming an object); slot 0's point step adds
    // its point and region, each object step its reference.
    const size_t slot_bytes = 8 + 8 + 2 + 4 + 4;
    // 22 * 26 is 572. The point step adds 14, the two object steps 6 each, and slot 0's entry
    // reference grows from 4 to 6 bytes, which makes 600.
    EXPECT_EQ(out.bytes.size(), 22 * slot_bytes + (12 + 2) + 6 + 6 + 2);
    const std::string before = show(0) + "|" + show(21);
    // Without this the checks after the read would pass on what was still in the slots.
    orders_clear_all();
    SaveStream in{out.bytes, 0};
    orders_read(in);
    // The reader must consume exactly what the writer produced, or the section that follows in a
    // save would be read from the wrong place.
    EXPECT_EQ(in.pos, out.bytes.size());
    EXPECT_EQ(show(0) + "|" + show(21), before);
    EXPECT_EQ(order_slots[0].regions[0], &regions[2]);
    EXPECT_EQ(order_slots[0].objects[1], &b);
    EXPECT_EQ(order_slots[0].points[0].y, 0);
    EXPECT_EQ(order_slots[0].next_reminder, 1234);
    EXPECT_EQ(order_slots[0].entry_object, &a);
    EXPECT_EQ(order_slots[21].objects[0], &a);
    SaveStream again;
    // Writing again and comparing bytes also covers the saved values that are not checked one by
    // one.
    orders_write(again);
    EXPECT_EQ(again.bytes, out.bytes);

    // Indices outside -1..7 read as -1; a step kind of 3 is refused.
    std::vector<uint8_t> odd = out.bytes;
    // Slot 0's current step follows its steps: the point step (kind, point,
    // region, code), the object step (kind, reference, code), six empty ones.
    odd[(1 + 12 + 2 + 1) + (1 + 6 + 1) + 6 * 2] = 9;
    // The changed byte is number 16 + 8 + 12 = 36 from the start of the slot.
    SaveStream odd_in{odd, 0};
    orders_read(odd_in);
    EXPECT_EQ(order_slots[0].current_step, -1);
    std::vector<uint8_t> bad = out.bytes;
    // Byte 0 is the kind of slot 0's first step. Kinds 0 to 2 are in use, so 3 is the first one
    // refused.
    bad[0] = 3;
    SaveStream bad_in{bad, 0};
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            orders_read(bad_in);
        },
        ::testing::ExitedWithCode(1), "^\\.SAV file Format Error\n");
    // The table points at the local regions and the references at local objects. The fixture
    // clears just the order slots, so these have to be reset here.
    save_object_refs.clear();
    region_table = nullptr;
    region_count = 0;
}

}  // namespace
