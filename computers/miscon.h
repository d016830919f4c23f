// The mission control computer (10): the installed scenarios listed from
// their description files, the choice of one by a commander who has none
// (choosing mode, the icon bar locked until ACCEPT), and the description of
// the current scenario.
#pragma once
#include <cstdint>
#include <string>

struct HotSpot;

constexpr int MISCON_MAX_SCENARIOS = 100;
constexpr int MISCON_ROWS = 15;
constexpr int16_t MISCON_NO_SCENARIO = 999;

struct ScenarioList {
    int16_t count;
    int16_t first;                                 // position shown in the first row
    int16_t selected;                              // position of the current scenario
    std::string file_names[MISCON_MAX_SCENARIOS];  // disk path or library entry name
    std::string titles[MISCON_MAX_SCENARIOS];      // at most 79 characters
    int16_t numbers[MISCON_MAX_SCENARIOS];         // the scenario number of each position
};
extern ScenarioList scenario_list;
// 1 while the commander has no scenario.
extern int16_t miscon_choosing;

// The next screen number.
int32_t miscon_screen();

void miscon_open();
void miscon_scan_scenarios();
void miscon_show_background(int32_t choosing);
void miscon_draw_list();
void miscon_draw_description();
void miscon_draw_qa();
int32_t miscon_page(HotSpot* spot);
int32_t miscon_choose(HotSpot* spot);
int32_t miscon_qa_clicked(HotSpot* spot);
