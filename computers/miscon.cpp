/*
 * Lists the installed scenarios, lets a commander without one pick from them, and shows a
 * scenario's description. miscon_screen runs a visit: miscon_open scans the files into
 * scenario_list, then the list or the description is drawn and one event loop runs until something
 * ends it. The drawing functions register hot spots whose callbacks draw the next page inside that
 * same loop, so moving between list, description and QA does not return to miscon_screen.
 * scenario_list and miscon_choosing carry the state between these callbacks. The scan must come
 * first, because the pages take their names and titles from it.
 */
#include "computers/miscon.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "computers/des_reader.h"
#include "computers/frontend_keys.h"
#include "core/debuglog.h"
#include "core/mfs.h"
#include "platform/files.h"
#include "platform/gkit.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "shell/handover.h"

ScenarioList scenario_list{};
int16_t miscon_choosing = 0;

namespace {

constexpr int32_t SELECTED_COLOUR = 254, TEXT_COLOUR = 250;
constexpr int32_t ROW_TOP = 65, ROW_PITCH = 17, LINE_PITCH = 14;
constexpr int32_t QA_LINES = 18;
constexpr int32_t LINKS_ROW = 410;
constexpr int32_t MESSAGE_X = 80, MESSAGE_Y = 110;
constexpr int32_t NO_SCENARIO_WAIT = 5000;
constexpr int32_t TITLE_LENGTH = 79;
const char* const MORE = "<More Scenarios>";

// Colour 254 from (55, 55, 55) down to (45, 45, 45).
const uint8_t cycle_254_miscon[11 * 3] = {55, 55, 55, 54, 54, 54, 53, 53, 53, 52, 52,
                                          52, 51, 51, 51, 50, 50, 50, 49, 49, 49, 48,
                                          48, 48, 47, 47, 47, 46, 46, 46, 45, 45, 45};

// Cleared at the start of a visit, so the palette fades in with the visit's first background and
// later page changes skip the fade.
bool faded_in = false;

bool debug_open() {
    return log_file != nullptr;
}

// The scenario file: the disk file of that name, else (when allowed) the
// library entry, copied at once.
bool load_scenario_file(const std::string& name, bool library_too, std::vector<uint8_t>* out) {
    out->clear();
    if (plat_file_read_all(name.c_str(), out)) return true;
    if (!library_too) return false;
    MfsEntry* entry = MfsFindEntry(lib_frontend, name.c_str());
    if (!entry) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(DerefLink(lib_frontend, entry));
    if (!bytes) return false;
    out->assign(bytes, bytes + entry->size);
    return true;
}

void message(const char* format, const std::string& name) {
    char text[160];
    std::snprintf(text, sizeof text, format, name.c_str());
    interface_text(text, MESSAGE_X, MESSAGE_Y);
}

// The section's lines at (65 + 14 i, 40) until a failing record, the next
// section or the limit.
void draw_section(const std::vector<uint8_t>& file, const char* section, int32_t limit,
                  const std::string& name) {
    DesRecordStream stream(file.data(), file.size());
    DesReader reader{};
    des_reader_attach(&reader, &stream);
    if (!des_find_section(&reader, section)) {
        // The section name goes in first and %%s comes out as %s, so that message can fill in the
        // file name in a second pass: "[QA]" gives "Can't find [QA] in %s".
        char format[64];
        std::snprintf(format, sizeof format, "Can't find %s in %%s", section);
        message(format, name);
        return;
    }
    for (int32_t i = 0; i < limit && !stream.at_end(); ++i) {
        const char* line = des_read_record(&reader);
        // The bracket that opens the next heading ends the section, so a text line beginning with
        // '[' would end it as well.
        if (!line || line[0] == '[') break;
        cinter_text_left(ROW_TOP + LINE_PITCH * i, 40, line);
    }
}

int32_t selected_in_list() {
    ScenarioList& l = scenario_list;
    // Pulls a position left over from an earlier scan back to 0 when it no longer fits the list.
    // With an empty list the 0 names no entry, so callers that use the result test count first.
    if (l.selected < 0 || l.selected >= l.count) l.selected = 0;
    return l.selected;
}

}  // namespace

void miscon_open() {
    cinter_cycle_init(&cycle_254, SELECTED_COLOUR, 11, cycle_254_miscon, 3);
    cinter_cycle_init(&screen_cycle, TEXT_COLOUR, 21, text_cycle_table, 4);
    cinter_mouse_hide();
    cinter_hotspot_free_lists(1, 1);
    miscon_scan_scenarios();
    cinter_mouse_show();
}

void miscon_scan_scenarios() {
    ScenarioList& l = scenario_list;
    l.count = 0;
    std::vector<uint8_t> file;
    char name[32];
    // Numbers may have gaps, so a scenario's position and its number can differ: with files 00, 02
    // and 05 present, position 1 holds number 2. The SCRIPTS file on disk wins over the bare name
    // on disk, which wins over the library entry.
    for (int16_t nn = 0; nn < MISCON_MAX_SCENARIOS; ++nn) {
        std::snprintf(name, sizeof name, "SCRIPTS\\ZARN%02d00.DES", int(nn));
        std::string kept = name;
        if (!plat_file_read_all(name, &file)) {
            std::snprintf(name, sizeof name, "ZARN%02d00.DES", int(nn));
            kept = name;
            if (!load_scenario_file(kept, true, &file)) continue;
        }
        l.file_names[l.count] = kept;
        l.numbers[l.count] = nn;
        if (gamer && nn == gamer->scenario) l.selected = l.count;
        char title[80];
        des_scenario_title(file.data(), file.size(), title);
        char shown[96];
        if (debug_open())
            std::snprintf(shown, sizeof shown, "%02d %s", int(nn), title);
        else
            std::snprintf(shown, sizeof shown, "%s", title);
        l.titles[l.count] = std::string(shown).substr(0, TITLE_LENGTH);
        ++l.count;
    }
    if (l.count == 0) {
        interface_text("ERROR - NO SCENARIOS ARE AVAILABLE", 100, 110);
        interface_wait_key(NO_SCENARIO_WAIT);
    }
    selected_in_list();
    if (l.count < MISCON_ROWS) {
        l.first = 0;
    } else {
        // The page starts at the current scenario but is pulled back to stay full: with 20
        // scenarios and position 12 selected, 12 exceeds 20 - 15, so the first row shows position
        // 5.
        l.first = l.selected;
        if (l.first > l.count - MISCON_ROWS) l.first = int16_t(l.count - MISCON_ROWS);
    }
}

void miscon_show_background(int32_t choosing) {
    uint8_t palette[768];
    screen_palette_capture = palette;
    cinter_show_background(choosing ? "misconon.pcx" : "misconnn.pcx");
    // The capture pointer aims at a local array and must be cleared before this function returns,
    // or a later picture could write its palette into a dead stack frame.
    screen_palette_capture = nullptr;
    if (!faded_in) {
        cinter_palette_fade(0, 256, 32, palette);
        faded_in = true;
    }
}

void miscon_draw_list() {
    ScenarioList& l = scenario_list;
    miscon_show_background(0);
    cinter_icon_bar_lock(1);
    cinter_hotspot_free_lists(2, 1);
    if (l.first > 0) {
        gk_colour(SELECTED_COLOUR);
        cinter_hotspot_text_centre(48, 320, MORE, 2, -1, miscon_page);
    }
    // The last page may be short: with 20 scenarios and first at 15, 15 + 15 is not below 20, so 5
    // rows are drawn. The hot spots carry the position p, while the printed number is p + 1.
    const int32_t n = l.first + MISCON_ROWS < l.count ? MISCON_ROWS : l.count - l.first;
    char number[16];
    for (int32_t i = 0; i < n; ++i) {
        const int32_t p = l.first + i;
        gk_colour(p == l.selected ? SELECTED_COLOUR : TEXT_COLOUR);
        std::snprintf(number, sizeof number, "%d.", int(p + 1));
        const int32_t y = ROW_TOP + ROW_PITCH * i;
        cinter_hotspot_text_right(y, 40, number, 2, p, miscon_choose);
        cinter_hotspot_text_left(y, 45, l.titles[p].c_str(), 2, p, miscon_choose);
    }
    if (l.first + MISCON_ROWS < l.count) {
        gk_colour(SELECTED_COLOUR);
        cinter_hotspot_text_centre(ROW_TOP + ROW_PITCH * n, 320, MORE, 2, 1, miscon_page);
    }
}

int32_t miscon_page(HotSpot* spot) {
    ScenarioList& l = scenario_list;
    cinter_mouse_hide();
    if (spot->id < 0) {
        if (l.first > 0) {
            // The first page need not start at a multiple of 15, so paging back stops at 0: from 5
            // it goes to 0, from 20 to 5.
            l.first = l.first <= MISCON_ROWS ? int16_t(0) : int16_t(l.first - MISCON_ROWS);
            miscon_draw_list();
        }
    } else if (spot->id > 0) {
        if (l.first + MISCON_ROWS < l.count) {
            l.first = int16_t(l.first + MISCON_ROWS);
            miscon_draw_list();
        }
    } else {
        // Id 0 turns no page; the description and QA pages use it to come back to the list.
        miscon_draw_list();
    }
    cinter_mouse_show();
    return 0;
}

int32_t miscon_choose(HotSpot* spot) {
    ScenarioList& l = scenario_list;
    cinter_icon_bar_lock(0);
    l.selected = int16_t(spot->id);
    // Only a commander still choosing takes a scenario: from the QA page of
    // a followed scenario this only shows its description again.
    if (miscon_choosing && gamer && l.selected >= 0 && l.selected < l.count) {
        gamer->scenario = l.numbers[l.selected];
        gamer->mission = 0;
        // Scenario 0 leaves the game mode as it was; another number sets mode 1 in the record and
        // in the setup word together, so that the two agree.
        if (gamer->scenario != 0) {
            gamer->game_mode = 1;
            setup_options[SETUP_GAME_MODE] = 1;
        }
    }
    cinter_mouse_hide();
    miscon_draw_description();
    cinter_mouse_show();
    return 0;
}

void miscon_draw_description() {
    ScenarioList& l = scenario_list;
    miscon_show_background(miscon_choosing);
    if (miscon_choosing) cinter_icon_bar_lock(1);
    cinter_hotspot_free_lists(2, 1);
    // Registered before the checks below can return, so a commander still choosing can leave the
    // page even when the file cannot be read. Its id does not decide the next screen, because
    // miscon_screen replaces the loop's result while choosing.
    if (miscon_choosing) cinter_hotspot_rect(436, 49, 468, 119, 2, state_previous, nullptr);
    gk_colour(TEXT_COLOUR);
    if (l.count == 0) return;
    const std::string& name = l.file_names[selected_in_list()];
    std::vector<uint8_t> file;
    if (!load_scenario_file(name, true, &file)) {
        message("Error opening %s", name);
        return;
    }
    draw_section(file, "[description]", 1 << 30, name);
    if (miscon_choosing) cinter_hotspot_rect(436, 119, 468, 189, 2, 0, miscon_page);
    if (debug_open()) cinter_hotspot_text_left(LINKS_ROW, 100, "[QA]", 2, 0, miscon_qa_clicked);
}

int32_t miscon_qa_clicked(HotSpot*) {
    cinter_mouse_hide();
    miscon_draw_qa();
    cinter_mouse_show();
    return 0;
}

void miscon_draw_qa() {
    ScenarioList& l = scenario_list;
    cinter_hotspot_free_lists(2, 1);
    cinter_panel_open(65, 0, 415, 640);
    gk_colour(TEXT_COLOUR);
    if (l.count > 0) {
        const std::string& name = l.file_names[selected_in_list()];
        std::vector<uint8_t> file;
        // Unlike the description, the QA text comes from disk alone: false rules out the library
        // copy.
        if (load_scenario_file(name, false, &file))
            draw_section(file, "[QA]", QA_LINES, name);
        else
            message("Error opening %s", name);
    }
    // The links also after an error: in choosing mode they are the only way on.
    if (miscon_choosing)
        cinter_hotspot_text_left(LINKS_ROW, 400, "CHANGE SCENARIO", 2, 0, miscon_page);
    if (debug_open())
        cinter_hotspot_text_left(LINKS_ROW, 100, "[MISSION]", 2, l.selected, miscon_choose);
}

int32_t miscon_screen() {
    if (!gamer) {
        state_previous = SCREEN_MISSION_CONTROL;
        return SCREEN_FLIGHT;
    }
    faded_in = false;
    miscon_open();
    int32_t r = 0;
    if (gamer->scenario == MISCON_NO_SCENARIO) {
        miscon_choosing = 1;
        // Nothing to choose: the locked icon bar would keep the commander
        // here for ever; go on as ACCEPT would.
        if (scenario_list.count > 0) {
            miscon_draw_list();
            r = cinter_event_loop();
        }
    } else {
        miscon_choosing = 0;
        miscon_draw_description();
        r = cinter_event_loop();
    }
    cinter_hotspot_free_lists(1, 1);
    cinter_bitmap_free(&screen_background);
    cinter_icon_bar_lock(0);
    state_previous = state_current;
    // Whatever ended the loop, a visit in choosing mode goes on to the roster. miscon_choosing is
    // tested rather than the scenario number, which miscon_choose may already have changed from
    // 999.
    if (miscon_choosing) {
        player_set_text(gamer->docked_place, "RUZORIHQ");
        cinter_set_background_number(cinter_place_kind());
        r = SCREEN_ROSTER;
    }
    return r;
}
