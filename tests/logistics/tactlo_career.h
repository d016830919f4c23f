// The career of the tactical logistics screen's end-to-end runs: in space,
// the second shuttle destroyed with one replacement shuttle in stock, a ready
// marine on station and two empty weapon mounts; and the clicks that replace
// the shuttle, put the marine aboard it and load a mount.
#pragma once
#include <string>

#include "player/crew_member.h"
#include "player/player_record.h"
#include "tests/logistics/tactlo_screen_fixture.h"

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
    std::string s;
    auto move = [&](int t, int x, int y) {
        s += std::to_string(t + start) + " mouse " + std::to_string(x) + " " + std::to_string(y) +
             "\n";
    };
    auto click = [&](int t, int x, int y) {
        move(t, x, y);
        s += std::to_string(t + start + 20) + " down left\n" + std::to_string(t + start + 40) +
             " up left\n";
    };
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
    return s;
}
