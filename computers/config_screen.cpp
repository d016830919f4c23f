/*
 * Lets the player edit a copy of the settings and writes it back only on ACCEPT. config_screen
 * loads fonts and background, measures the values, fills config_working_copy and then leaves the
 * work to the event loop, where each arrow calls config_option_clicked, which changes one word and
 * redraws all the values. The table config_options links each row to its settings word and texts,
 * and config_value_text is the one place that decides whether a value exists. The drawing
 * functions need the font, the background and the measured widths to be ready before they are
 * called.
 */
#include "computers/config_screen.h"

#include <cstdio>
#include <cstring>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "computers/cinter_sound.h"
#include "computers/transit.h"
#include "core/mfs.h"
#include "core/paths.h"
#include "platform/gkit.h"
#include "shell/handover.h"

namespace {

constexpr int32_t FIRST_ROW = 80, ROW_PITCH = 18;
constexpr int32_t LABEL_END = 300, ARROW_COLUMN = 310, VALUE_COLUMN = 330;
constexpr int32_t LABEL_COLOUR = 250, VALUE_COLOUR = 254;
// Arrows use the option index as their id, so 1 and 2 occur there too; their callback returns 0,
// which keeps them apart from these two results.
constexpr int32_t ID_ACCEPT = 1, ID_CANCEL = 2;

// Filled by config_screen and freed when it ends, so the drawing functions work only while the
// screen is open.
FontHandle value_font{}, button_font{};

// Row 0 is at 80 and the last option, 15, at 80 + 18 * 15 = 350.
int32_t option_row(int32_t i) {
    return FIRST_ROW + ROW_PITCH * i;
}

}  // namespace

#define OFF_ON \
    { "OFF", "ON" }
#define LOW_HIGH \
    { "Low", "Medium", "High" }
#define SHADING                                                                       \
    {                                                                                 \
        "Flat Shaded", "Gouraud Shaded", "Texture Mapped", "Gouraud Shaded Textures", \
            "Perspective Correct Textures"                                            \
    }

// The order here is the order on the screen, and the position of a text is the number stored in
// the settings word. Places without a text are null, which ends the list; the longest has 8 texts
// in 9 places. An entry left out would give a row with a null label, so the count must match
// CONFIG_OPTIONS.
const ConfigOption config_options[CONFIG_OPTIONS] = {
    {SETUP_SOUNDS, "Sounds", OFF_ON},
    {SETUP_ANIMATIONS, "Animations", OFF_ON},
    {SETUP_INTRO, "Intro Sequence", OFF_ON},
    {SETUP_COLLISIONS, "Collisions", OFF_ON},
    {SETUP_FLIGHT_CONTROL,
     "Flight Control",
     {"Keyboard", "Joystick", "Thrustmaster", "CH Flightstick", "CH Flightstick PRO",
      "CH Combat Stick", "CH Fighter Stick", "Other 4-Button Joystick"}},
    {SETUP_FLIGHT_DYNAMICS, "Flight Dynamics", {"Conventional", "Realistic"}},
    {SETUP_ASTEROID_DENSITY, "Asteroid Density", LOW_HIGH},
    {SETUP_SPACE_OBJECT_RENDERING, "Space Object Rendering", SHADING},
    {SETUP_EXTERNAL_PLANET_RENDERING,
     "External Planet Rendering",
     {"Flat Shaded", "Texture Mapped", "Texture Mapped Cloud Cover", "Texture Mapped & Rotating"}},
    {SETUP_STARS_DENSITY, "Background Stars Density", LOW_HIGH},
    {SETUP_SPACE_DEBRIS, "Background Space Debris", OFF_ON},
    {SETUP_CLOUD_COVER, "Cloud Cover", OFF_ON},
    {SETUP_PLANET_OBJECT_RENDERING, "Planetary Object Rendering", SHADING},
    {SETUP_NIGHT_STARS, "Planetary Night Stars", OFF_ON},
    {SETUP_TERRAIN_RENDERING, "Planetary Terrain Rendering", SHADING},
    {SETUP_VISIBILITY, "Planetary Visibility", LOW_HIGH},
};

#undef OFF_ON
#undef LOW_HIGH
#undef SHADING

// Indexed by settings word, ten to a row, not by the order of config_options. The 3 for terrain,
// for example, selects the fourth text, "Gouraud Shaded Textures".
const int16_t config_defaults[SETUP_WORDS] = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 0,  // 8 sounds
    0, 1, 1, 0, 0, 0, 0, 1, 3, 3,  // 11 animations, 12 intro, 17 clouds, 18 and 19 objects
    0, 1, 1, 1, 1, 1, 3, 0, 0, 1,  // 21 to 25 densities and debris, 26 terrain, 29 visibility
    0, 0, 1,                       // 32 collisions
};

int16_t config_working_copy[SETUP_WORDS] = {};
// The width to wipe when a value is redrawn, so a short text leaves nothing of a longer one behind
// it.
int32_t config_value_widths[CONFIG_OPTIONS] = {};

// Null is the end mark that callers rely on: for an OFF and ON option, values 0 and 1 give texts
// and 2 gives null, which stops the width loop and makes a click wrap round.
const char* config_value_text(int32_t option, int32_t value) {
    if (option < 0 || option >= CONFIG_OPTIONS || value < 0 || value >= CONFIG_MAX_VALUES)
        return nullptr;
    // The list ends at its first missing text.
    for (int32_t v = 0; v <= value; ++v) {
        const char* text = config_options[option].values[v];
        if (!text || !text[0]) return nullptr;
    }
    return config_options[option].values[value];
}

void config_draw_labels() {
    cinter_font_select(&value_font);
    gk_colour(LABEL_COLOUR);
    char label[48];
    for (int32_t i = 0; i < CONFIG_OPTIONS; ++i) {
        std::snprintf(label, sizeof label, "%s:", config_options[i].label);
        cinter_text_right(option_row(i), LABEL_END, label);
    }
}

void config_draw_values() {
    cinter_font_select(&value_font);
    gk_colour(VALUE_COLOUR);
    // Each redraw registers all the arrows anew, so the old ones go first or they would pile up.
    cinter_hotspot_free_lists(2, 1);
    for (int32_t i = 0; i < CONFIG_OPTIONS; ++i) {
        const int32_t y = option_row(i);
        // Puts the saved background back over the old value, which is why screen_background is
        // kept until the screen closes.
        cinter_bitmap_blit_part(&screen_background, y, VALUE_COLUMN, ROW_PITCH,
                                config_value_widths[i], y, VALUE_COLUMN, 0);
        // A reference, so a value corrected below is corrected in the working copy too and is
        // saved by ACCEPT.
        int16_t& word = config_working_copy[config_options[i].word];
        // A value without a text (above 8, below 0, past the list) is the first.
        if (!config_value_text(i, word)) word = 0;
        gk_colour(VALUE_COLOUR);
        cinter_text_left(y, VALUE_COLUMN, config_value_text(i, word));
        cinter_hotspot_bitmap(&arrow_bitmaps[3][1], y, ARROW_COLUMN, 2, i, config_option_clicked);
    }
}

int32_t config_option_clicked(HotSpot* spot) {
    // Copied before the redraw, which empties the list that holds spot.
    const int32_t i = spot->id;
    if (i < 0 || i >= CONFIG_OPTIONS) return 0;
    int16_t& word = config_working_copy[config_options[i].word];
    // For Low, Medium and High, 1 becomes 2, and 2 becomes 0 because value 3 has no text.
    word = config_value_text(i, word + 1) ? int16_t(word + 1) : int16_t(0);
    cinter_mouse_hide();
    config_draw_values();
    cinter_mouse_show();
    return 0;
}

int32_t config_screen() {
    const int32_t kept_lock = cinter_icon_bar_lock(1);
    cinter_mouse_hide();
    SoundEffect sound{};
    cinter_sound_load(lib_frontend, "trans.wav", &sound);
    cinter_sound_play(&sound);
    gk_clear();
    screen_video_play(file_path(DIR_ANIM, "menutran.smk"), 0, -1, 0);

    cinter_mouse_hide();
    uint8_t palette[768];
    // Catches the picture's palette for the fade; cleared straight afterwards because the array is
    // local.
    screen_palette_capture = palette;
    cinter_show_screen_picture("locbak4.pcx", "config.pcx");
    screen_palette_capture = nullptr;
    cinter_palette_fade(0, 256, 8, palette);
    cinter_cycle_init(&screen_cycle, LABEL_COLOUR, 21, text_cycle_table, 5);
    cinter_hotspot_free_lists(1, 1);

    cinter_font_load("crystl14.fgf", lib_frontend, &value_font);
    cinter_font_load("cognac10.fgf", lib_frontend, &button_font);
    cinter_font_select(&value_font);
    // Must follow the selection of value_font, whose widths it takes, and come before
    // config_draw_values, which uses the result. A widest text of 120 gives a column of 122.
    for (int32_t i = 0; i < CONFIG_OPTIONS; ++i) {
        int32_t widest = 0;
        for (int32_t v = 0; const char* text = config_value_text(i, v); ++v) {
            const int32_t w = gk_text_width(text, int(std::strlen(text)));
            if (w > widest) widest = w;
        }
        config_value_widths[i] = widest + 2;
    }

    // The defaults go into the live settings, not just the copy, so they stay in memory after
    // CANCEL as well, though only ACCEPT writes them. None of them is -1, so the mark disappears
    // with the copy.
    if (setup_options[SETUP_MISSING] == -1)
        std::memcpy(setup_options, config_defaults, sizeof setup_options);
    std::memcpy(config_working_copy, setup_options, sizeof config_working_copy);
    config_draw_labels();
    config_draw_values();
    cinter_mouse_show();
    // These two have no callback; the event loop's result is compared with their ids instead.
    cinter_hotspot_rect(437, 16, 468, 109, 1, ID_ACCEPT, nullptr);
    cinter_hotspot_rect(437, 109, 468, 202, 1, ID_CANCEL, nullptr);

    const int32_t r = cinter_event_loop();
    // Any other result, CANCEL included, leaves setup_options and the file untouched.
    if (r == ID_ACCEPT) {
        std::memcpy(setup_options, config_working_copy, sizeof setup_options);
        setup_write();
    }

    cinter_sound_free(&sound);
    cinter_hotspot_free_lists(1, 1);
    cinter_font_free(&value_font);
    cinter_font_free(&button_font);
    // The font selected last was value_font, which has just been freed, so the selection is reset.
    cinter_font_select(nullptr);
    cinter_state.palette_filter = nullptr;
    state_current = state_previous;
    cinter_bitmap_free(&screen_background);
    cinter_icon_bar_lock(kept_lock);
    if (state_previous == SCREEN_CONFIG) state_previous = SCREEN_FRONT_END;
    return state_previous;
}
