// The tactical logistics screen over the crew computers' fixture: its own
// pictures in the test library, and the screen places the scripts click.
#pragma once
#include <string>

#include "tests/logistics/crew_screen_fixture.h"
#include "tools/databuild/tactlo_writer.h"

class TactloScreenTest : public CrewScreenTest {
   protected:
    void SetUp() override {
        CrewScreenTest::SetUp();
        for (auto& [name, bytes] : databuild::tactlo_library_entries())
            entries.push_back({name, bytes});
        reopen_without("");
    }
};

// Columns of the builder's bars (every bar picture 36 rows from row 23): the
// root's five 56-column parts from 78, the ship's bar (back, weapons, mines,
// probes from 80), a group's bar (back, then four 55-column parts from 126)
// and a shuttle's (back, cargo, crew, drone from 80).
namespace tactlo_spots {
constexpr int BAR_ROW = 40;
constexpr int ROOT[5] = {105, 161, 217, 273, 329};
constexpr int SHIP_BACK = 97, SHIP_WEAPONS = 155, SHIP_MINES = 235, SHIP_PROBES = 315;
constexpr int GROUP_BACK = 107, CRAFT[4] = {153, 208, 263, 318};
constexpr int SHUTTLE_BACK = 97, SHUTTLE_CARGO = 155, SHUTTLE_CREW = 235, SHUTTLE_DRONE = 315;
constexpr int LOGISTICS_X = 130, MENU_Y = 450;  // the tactical computer's LOGISTICS
constexpr int REPLACE_X = 38, REPLACE_Y = 178;  // the replacement button
// Stock row r and class row r of the lists on the right.
inline int stock_row(int r) {
    return 90 + 15 * r + 6;
}
inline int class_row(int r) {
    return 100 + 15 * r + 6;
}
constexpr int LIST_X = 450;
// Item i of the class menu that hangs from the class title at (70, 450).
inline int class_menu_row(int i) {
    return 70 + 25 * i + 12;
}
}  // namespace tactlo_spots
