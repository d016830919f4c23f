// The configuration screen (7): sixteen settings of SETUP.CFG as labels and
// values; the arrow before a value steps through that option's values, and
// ACCEPT writes the settings while CANCEL keeps none. The icon bar is locked
// throughout.
#pragma once
#include <cstdint>

#include "player/setup_file.h"

struct HotSpot;

constexpr int CONFIG_OPTIONS = 16;
constexpr int CONFIG_MAX_VALUES = 9;

struct ConfigOption {
    int32_t word;  // of SETUP.CFG
    const char* label;
    const char* values[CONFIG_MAX_VALUES];  // value n shows text n; null ends the list
};

extern const ConfigOption config_options[CONFIG_OPTIONS];
// The settings put into setup_options when SETUP.CFG was missing.
extern const int16_t config_defaults[SETUP_WORDS];
// The settings being edited.
extern int16_t config_working_copy[SETUP_WORDS];
// Each option's value column: its widest value in crystl14.fgf + 2 (set
// when the screen opens).
extern int32_t config_value_widths[CONFIG_OPTIONS];

// Runs the screen; returns the number it was entered from (99 for 7), which
// is left in state_current and state_previous.
int32_t config_screen();
void config_draw_labels();
// Draws the values over the background and registers the arrows in list 2.
void config_draw_values();
// The arrow's callback: the option's next value, after the last the first.
int32_t config_option_clicked(HotSpot* spot);
// The text of value v of an option, or null when it has none.
const char* config_value_text(int32_t option, int32_t value);
