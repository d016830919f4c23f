// The career of the tactical logistics screen's end-to-end runs: in space,
// the second shuttle destroyed with one replacement shuttle in stock, a ready
// marine on station and two empty weapon mounts; and the clicks that replace
// the shuttle, put the marine aboard it and load a mount.
#pragma once
#include <string>
#include <vector>

#include "player/crew_member.h"
#include "player/player_record.h"
#include "tests/logistics/tactlo_screen_fixture.h"

// Script lines from a start time: a pointer move, or a left click there.
struct TactloScript {
    explicit TactloScript(int from) : start(from) {}
    void move(int t, int x, int y) {
        text += std::to_string(t + start) + " mouse " + std::to_string(x) + " " +
                std::to_string(y) + "\n";
    }
    void click(int t, int x, int y) {
        move(t, x, y);
        text += std::to_string(t + start + 20) + " down left\n" + std::to_string(t + start + 40) +
                " up left\n";
    }
    int start;
    std::string text;
};

// The PLAYER image and every person's duty, flags and destination alike.
inline void expect_same_career(PLAYER* got, PLAYER* want) {
    std::vector<uint8_t> a(PLAYER_IMAGE_SIZE), b(PLAYER_IMAGE_SIZE);
    player_image_write(got, a.data());
    player_image_write(want, b.data());
    size_t first_difference = 0;
    while (first_difference < a.size() && a[first_difference] == b[first_difference])
        ++first_difference;
    EXPECT_EQ(first_difference, a.size()) << "the images differ from byte " << first_difference;
    for (int i = 0; i < ROSTER_PLACES; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(crew_duty(got, i), crew_duty(want, i));
        EXPECT_EQ(crew_flags(got, i), crew_flags(want, i));
        EXPECT_EQ(crew_member(got, i)->destination_id, crew_member(want, i)->destination_id);
    }
}

constexpr int TACTLO_CAREER_SHUTTLE = 1;
constexpr int TACTLO_CAREER_MARINE = 79;  // the third marine: row 2 of the class
constexpr int TACTLO_CAREER_MOUNT = 5;    // the first empty mount
constexpr int TACTLO_CAREER_WEAPON = 257;

inline void prepare_tactlo_career(PLAYER* p) {
    player_set_text(p->docked_place, "");
    p->shuttles[TACTLO_CAREER_SHUTTLE].state = CRAFT_DESTROYED;
    p->stock[225] = 1;
    CrewMember* marine = crew_member(p, TACTLO_CAREER_MARINE);
    marine->flags = CREW_ACTIVE | CREW_READY;
    marine->duty = DUTY_ON_STATION;
    p->weapon_mounts[TACTLO_CAREER_MOUNT] = 9999;
    p->weapon_mounts[TACTLO_CAREER_MOUNT + 3] = 9999;
}

// From `start` (milliseconds) on the tactical computer's first page:
// LOGISTICS, SHUTTLES, shuttle 2, CREW (the notice), REPLACE SHUTTLE, the
// class menu to MARINES and the marine; back twice to the root, STARBASTION,
// WEAPONS and the first stock row. Every bar change has 1.5 s for its wipe.
inline std::string tactlo_career_clicks(int start) {
    using namespace tactlo_spots;
    TactloScript script(start);
    auto move = [&](int t, int x, int y) { script.move(t, x, y); };
    auto click = [&](int t, int x, int y) { script.click(t, x, y); };
    click(0, LOGISTICS_X, MENU_Y);
    move(200, 620, 470);
    click(1500, ROOT[3], BAR_ROW);
    click(3000, CRAFT[TACTLO_CAREER_SHUTTLE], BAR_ROW);
    click(4500, SHUTTLE_CREW, BAR_ROW);
    move(4700, 620, 470);
    click(5500, REPLACE_X, REPLACE_Y);
    move(6000, 620, 470);
    move(7000, 500, 80);  // the class title
    click(8000, 500, class_menu_row(5));
    move(8500, 620, 470);
    click(9500, LIST_X, class_row(TACTLO_CAREER_MARINE - 77));
    move(10000, 620, 470);
    click(11000, SHUTTLE_BACK, BAR_ROW);
    click(12500, GROUP_BACK, BAR_ROW);
    click(14000, ROOT[1], BAR_ROW);
    click(15500, SHIP_WEAPONS, BAR_ROW);
    click(17000, LIST_X, stock_row(0));
    move(17500, 620, 470);
    return script.text;
}

// The career of the cargo, drone and flight-status runs: shuttle 1 aboard
// with some cargo and no drone, drone 2 aboard but carried by nobody with ore
// in two slots, IC-1 unassigned with both seats empty, a free flight engineer.
constexpr int CARGO_CAREER_KIT = 9;    // row 9 of category 0
constexpr int CARGO_CAREER_FOOD = 26;  // on the second page
constexpr int CARGO_CAREER_DRONE = 1;
constexpr int CARGO_CAREER_ORE[2] = {50, 60};
constexpr int CARGO_CAREER_ENGINEER = 37;
constexpr int CARGO_CAREER_PILOT = 0;  // slot 0: roster place 9, the first row

inline void prepare_cargo_career(PLAYER* p) {
    player_set_text(p->docked_place, "");
    ShuttleRecord& s = p->shuttles[0];
    s.carried_drone = NO_CARRIED_CRAFT;
    s.cargo[CARGO_CAREER_KIT] = 3;
    s.cargo[CARGO_CAREER_FOOD] = 4;
    p->shuttles[CARGO_CAREER_DRONE].carried_drone = NO_CARRIED_CRAFT;
    MiningDroneRecord& d = p->drones[CARGO_CAREER_DRONE];
    d.state = 6;
    d.ore_kinds[0] = int16_t(CARGO_CAREER_ORE[0]);
    d.ore_amounts[0] = 6;
    d.ore_kinds[3] = int16_t(CARGO_CAREER_ORE[1]);
    d.ore_amounts[3] = 2;
    p->interceptors[0].mission = 0x7fff;
    for (int place : {9, 10}) crew_member(p, place)->duty = DUTY_ON_STATION;
    CrewMember* e = crew_member(p, CARGO_CAREER_ENGINEER);
    e->flags = CREW_ACTIVE;
    e->duty = DUTY_ON_STATION;
}

// From `start` on the tactical computer's first page: LOGISTICS, SHUTTLES,
// shuttle 1, CARGO; one kit loaded and unloaded, UNLOAD ALL; the drone
// picture's menu to DRONE 2, the DRONE page, STORE ALL; FLIGHT STATUS, the
// assignment stepper, one engineer added and the free pilot's row.
inline std::string cargo_career_clicks(int start) {
    using namespace tactlo_spots;
    TactloScript script(start);
    auto move = [&](int t, int x, int y) { script.move(t, x, y); };
    auto click = [&](int t, int x, int y) { script.click(t, x, y); };
    const int kit_row = 125 + 15 * CARGO_CAREER_KIT + 8;
    click(0, LOGISTICS_X, MENU_Y);
    move(200, 620, 470);
    click(1500, ROOT[3], BAR_ROW);
    click(3000, CRAFT[0], BAR_ROW);
    click(4500, SHUTTLE_CARGO, BAR_ROW);
    move(4700, 620, 470);
    click(5500, 351, kit_row);  // load
    click(6000, 368, kit_row);  // unload
    move(6200, 620, 470);
    click(6500, 227, 399);  // UNLOAD ALL
    move(6700, 620, 470);
    move(7500, 590, 158);  // the drone picture
    click(8300, 590, 140 + 37 * (CARGO_CAREER_DRONE + 1) + 18);
    move(8800, 620, 470);
    click(9500, SHUTTLE_DRONE, BAR_ROW);
    move(9700, 620, 470);
    click(10500, 390, 262);  // STORE ALL
    move(10700, 620, 470);
    click(11500, 85, MENU_Y);  // FLIGHT STATUS
    move(11700, 620, 470);
    click(13000, 253, 86);  // the next assignment
    click(13500, 253, 72);  // one more flight engineer
    move(13700, 620, 470);
    click(14500, 480, 100 + 17 * CARGO_CAREER_PILOT + 7);
    return script.text;
}
