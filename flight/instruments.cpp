// Cockpit instruments and screen effects.
#include "flight/instruments.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debuglog.h"
#include "core/random.h"
#include "core/satdiv.h"
#include "flight/cockpit_panel.h"
#include "flight/flight_loop.h"
#include "flight/self_destruct.h"
#include "gfx2d/clip.h"
#include "gfx2d/gauges.h"
#include "gfx2d/poly.h"
#include "gfx2d/primitives.h"
#include "gfx2d/text.h"
#include "player/carried_craft.h"
#include "player/component.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "scene/view.h"
#include "sound/sound.h"
#include "world/dynobject.h"
#include "world/loadout.h"
#include "world/manoeuvre.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"

// Draws cockpit readouts into the back buffer, mostly for the craft in commanded_craft, and draws
// nothing when the craft or record a readout needs is absent. Component lights share one path:
// find the component table, take an integrity, turn it into a palette colour with
// status_light_colour, then paint a mask or small squares. The two screen effects write pixels
// through row_table, and the interference rearranges what is already there, so it has to run after
// the picture it disturbs. Drawing also changes state: interference counts down counters in the
// craft, and the self-destruct readout remembers its last beep, so an extra call in a frame speeds
// up the one and may affect the other's timing.
int32_t self_destruct_last_beep = 0;
InstrumentCallHook instrument_call_hook = nullptr;

CockpitSounds cockpit_sounds_default() {
    return CockpitSounds{sound_play, sound_queue_voice};
}
// The self-destruct readout makes its sounds only through this table, so replacing the entries
// redirects both the beep and the voice.
CockpitSounds cockpit_sounds = cockpit_sounds_default();

namespace {

// Palette indices picked by the low three bits of the craft's hud_colour, so the table must keep
// eight entries. Entry 0 also serves when no craft is commanded.
constexpr int32_t HUD_COLOURS[8] = {0, 96, 99, 10, 84, 88, 91, 15};
constexpr int32_t STATIC_WHITE = 15;
constexpr int32_t ROLL_BAND_COLOUR = 18;
// Height of the solid band between the two halves of a rolled picture. The work picture needs this
// many rows beyond the box height.
constexpr int32_t ROLL_BAND_ROWS = 4;
constexpr int32_t ITEM_PAD = 340;
// Bits tested in an object type's kind_code; the ground and air bits are also matched against the
// craft's target_filter.
constexpr int32_t WEAPON_SPACE = 0x1000, WEAPON_GROUND = 0x0400, WEAPON_AIR = 0x0800;
constexpr uint32_t VOLUME_FULL = 0x7FFF7FFF;

// The rows of the back buffer stay inside the screen.
bool box_on_screen(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Corners are inclusive, so x1 and y1 must be below the screen size, and a box with swapped
    // corners is refused as well.
    return x0 >= 0 && y0 >= 0 && x1 < screen_width && y1 < screen_height && x0 <= x1 && y0 <= y1;
}

// A reading disturbed by a poor reading quality: n odd moves it up by
// n mod a, even down, with a = (100 - q) / 4 + 1.
int32_t disturbance(int32_t quality) {
    // One random number gives both size and sign. With quality 60, a is 11, so n = 23 gives 23 mod
    // 11 = 1 and, being odd, +1; n = 24 gives -2. The divisor must not reach zero, which holds for
    // the callers here because they only ask when quality is below 90.
    const int32_t n = game_rand();
    const int32_t a = (100 - quality) / 4 + 1;
    const int32_t amount = n % a;
    return (n & 1) ? amount : -amount;
}

// The interceptor's damage diagram: component, 320x200 offset, and the
// 2x2 squares of the forward and rear views at 640x480 (count 1 or 2).
struct DamageLight {
    // Index into the interceptor's component table. The table below names 0 to 14 once each and
    // interceptor_damage_lights uses them without a range check, so the craft's table must have at
    // least 15 entries.
    int32_t component;
    int32_t lx, ly;
    // How many pairs of fwd and rear are real. With a count of 1 the second pair is zero-filled
    // and must not be drawn.
    int32_t count;
    // Offsets in pixels from the x and y given to interceptor_damage_lights, as {across, down},
    // for the upper left corner of each square.
    int32_t fwd[2][2];
    int32_t rear[2][2];
    bool lowres;  // light 8 exists only at 640x480
};
constexpr DamageLight DAMAGE_LIGHTS[15] = {
    {0, 3, 9, 1, {{0, 0}}, {{0, 0}}, true},
    {3, 0, 7, 1, {{4, 2}}, {{3, 2}}, true},
    {6, 0, 17, 1, {{0, 13}}, {{0, 15}}, true},
    {9, 0, 13, 1, {{0, 9}}, {{0, 11}}, true},
    {12, -1, 3, 1, {{-6, 6}}, {{-3, 8}}, true},
    {1, -3, 9, 1, {{-4, 2}}, {{-3, 2}}, true},
    {4, 0, 9, 1, {{0, 4}}, {{0, 4}}, true},
    {7, 0, 19, 2, {{5, 23}, {-5, 23}}, {{-4, 26}, {4, 26}}, true},
    {10, -3, 7, 1, {{6, 6}}, {{3, 8}}, true},
    {13, 0, 5, 1, {{-9, 3}}, {{-8, 5}}, true},
    {2, 3, 7, 1, {{0, 26}}, {{0, 30}}, true},
    {5, 1, 3, 2, {{-3, 17}, {3, 17}}, {{-3, 19}, {3, 19}}, true},
    {11, 0, 0, 2, {{-15, -6}, {15, -6}}, {{-12, -7}, {12, -7}}, true},
    {14, 0, 2, 1, {{9, 3}}, {{8, 5}}, true},
    {8, 0, 0, 2, {{-14, 1}, {14, 1}}, {{-13, -1}, {13, -1}}, false},
};

// The component table of the commanded craft when it is of the kind
// (0 interceptor, 1 shuttle, 2 ATV), with its length; null otherwise.
ComponentStatus* craft_components(int32_t kind, int32_t& count) {
    // The kind flag and the index range must both agree before the index is turned into a position
    // in the player's four craft of that kind. The count stays 0 whenever null is returned, so
    // callers can test either.
    const CraftRecord* c = commanded_craft;
    count = 0;
    if (!c || !gamer) return nullptr;
    const int32_t n = c->craft_index;
    if (kind == 0 && c->is_interceptor && n >= CRAFT_IC1 && n < CRAFT_IC1 + 4) {
        count = INTERCEPTOR_COMPONENTS;
        return gamer->interceptors[n - CRAFT_IC1].components;
    }
    if (kind == 1 && c->is_shuttle && n >= CRAFT_SC1 && n < CRAFT_SC1 + 4) {
        count = SHUTTLE_COMPONENTS;
        return gamer->shuttles[n - CRAFT_SC1].components;
    }
    if (kind == 2 && c->is_atv && n >= CRAFT_ATV1 && n < CRAFT_ATV1 + 4) {
        count = ATV_COMPONENTS;
        return gamer->atvs[n - CRAFT_ATV1].components;
    }
    return nullptr;
}

// Positions are given in 320x200 units and shifted up by hires, so one set of coordinates serves
// both resolutions. A null mask draws nothing.
void light_mask(int32_t x, int32_t y, int32_t colour, const uint32_t* mask) {
    if (!mask) return;
    draw_mask32(x << hires, y << hires, colour, mask, hires);
}

void craft_component_light(int32_t kind, int32_t x, int32_t y, const uint32_t* mask,
                           int32_t component) {
    int32_t count = 0;
    ComponentStatus* table = craft_components(kind, count);
    // An out-of-range component is dropped silently, as is a light for a kind of craft that is not
    // the one being commanded.
    if (!table || component < 0 || component >= count) return;
    const ComponentStatus& comp = table[component];
    // Repair takes precedence over integrity, so a component being repaired shows colour 1 however
    // badly damaged it is.
    const int32_t colour =
        comp.status == COMPONENT_UNDER_REPAIR ? 1 : status_light_colour(component_integrity(&comp));
    light_mask(x, y, colour, mask);
}

// A part of a name from its first character on, never past its end.
const char* text_from(const char* text, size_t first) {
    // A text exactly as long as first yields its terminator, which is an empty string; a shorter
    // one must not be indexed at all.
    return std::strlen(text) >= first ? text + first : "";
}

const char* steering_label(int32_t steering) {
    return steering >= 1 && steering <= 8 ? steering_state_name(steering) : "UNKNOWN";
}

}  // namespace

// ---------------------------------------------------------------- colours, texts

int32_t hud_colour_index() {
    // The mask keeps the index within the eight colours whatever the craft holds.
    return commanded_craft ? HUD_COLOURS[commanded_craft->hud_colour & 7] : HUD_COLOURS[0];
}

void format_distance(char* output, size_t size, const char* prefix, int32_t value) {
    if (!output || size == 0) return;
    // 31 units make one metre and the division truncates. The output is in thousands of metres:
    // 38285 gives 1235 metres and "1.235", while 387500 gives 12500 metres and "12.5". From 10000
    // metres on one decimal is kept, also truncated, which holds the text short.
    const int32_t metres = value / 31;
    if (!prefix) prefix = "";
    if (metres < 10000 && metres > -10000) {
        std::snprintf(output, size, "%s%01ld.%03d", prefix, long(metres / 1000),
                      int(std::abs(metres % 1000)));
    } else {
        std::snprintf(output, size, "%s%ld.%01ld", prefix, long(metres / 1000),
                      long(std::abs(metres % 1000) / 100));
    }
}

// Integrity 90 and up gives 64, 6 to 89 gives 95, and below 6 the light alternates between 79 and
// 64 with blink_on.
int32_t status_light_colour(int32_t integrity) {
    if (integrity >= 90) return 64;
    if (integrity >= 6) return 95;
    return blink_on ? 64 : 79;
}

// ---------------------------------------------------------------- screen effects

void hud_static(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Only the part of the box on the screen can be painted.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, screen_width - 1);
    y1 = std::min(y1, screen_height - 1);
    if (x1 < x0 || y1 < y0) return;
    // The width is taken after clipping, so it is at least 1 here and the remainders by w and rest
    // below never divide by zero.
    const int32_t w = x1 - x0 + 1;
    // Starting at a random word of the 97-word noise table makes the pattern differ from call to
    // call.
    int32_t word = game_rand() % 97;
    int32_t bit = 0;
    // About one call in six fills the whole box with noise; the others touch roughly one row in
    // ten, and only a random stretch of it.
    const bool sparse = game_rand() % 6 != 0;
    for (int32_t y = y0; y <= y1; ++y) {
        int32_t start = 0, length = w;
        if (sparse) {
            if (game_rand() % 10 != 0) continue;
            start = game_rand() % w;
            const int32_t rest = w - start;
            // The remainder is at most rest - 1, so the length runs from 1 to rest and the stretch
            // cannot pass the right edge of the box.
            length = rest - game_rand() % rest;
        }
        uint8_t* row = row_table[y] + x0 + start;
        for (int32_t i = 0; i < length; ++i) {
            // Only set bits are painted; clear bits leave the picture showing through. Sixteen
            // bits of each word are used, and the position carries on from row to row so that
            // neighbouring rows do not repeat the same pattern.
            if ((noise_table[word] >> bit) & 1) row[i] = STATIC_WHITE;
            if (++bit > 15) {
                bit = 0;
                if (++word >= 97) word = 0;
            }
        }
    }
}

void hud_interference(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t slot,
                      CraftRecord* craft) {
    if (!craft || slot < 0 || slot >= 5) return;
    const int32_t w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w <= 0 || h <= 0) return;
    // References into the craft, so the decrements below persist and each effect fades out over
    // later calls. Five slots exist, one pair of counters per slot.
    uint8_t& roll = craft->interference[0][slot];
    uint8_t& tear = craft->interference[1][slot];
    // The work picture holds the box and the rolled band; a box that does not
    // fit (or leaves the screen) only counts its counters down.
    const bool fits = scratch_bitmap && box_on_screen(x0, y0, x1, y1) &&
                      int64_t(w) * (h + ROLL_BAND_ROWS) <= int64_t(SCRATCH_BITMAP_SIZE);
    // Saved rows are packed w bytes apart, unlike screen rows, which are reached through
    // row_table.
    auto saved = [&](int32_t row) { return scratch_bitmap + size_t(row) * size_t(w); };
    auto box_row = [&](int32_t row) { return row_table[y0 + row] + x0; };

    bool rolled = false;
    if (roll != 0) {
        // The shift is two rows per remaining count, wrapped to the box height, so the picture
        // slides back into place as the counter falls.
        const int32_t s = (2 * roll) % h;
        --roll;
        if (fits) {
            // Builds the rolled picture: the bottom s rows first, then the band, then the rest.
            // With h = 100 and roll = 10, s is 20: rows 80 to 99 land on top, the band fills 20 to
            // 23, and row 0 follows at 24. That makes h + 4 rows, of which the final copy shows
            // the first h, so the last four are cut off. A separate buffer is needed because
            // source and target rows overlap.
            for (int32_t k = 0; k < s; ++k) std::memcpy(saved(k), box_row(h - s + k), size_t(w));
            for (int32_t k = 0; k < ROLL_BAND_ROWS; ++k)
                std::memset(saved(s + k), ROLL_BAND_COLOUR, size_t(w));
            for (int32_t k = 0; k < h - s; ++k)
                std::memcpy(saved(s + ROLL_BAND_ROWS + k), box_row(k), size_t(w));
            rolled = true;
        }
    }

    // In about one call in ten the tear is skipped and its counter kept, which makes the effect
    // flicker and last a little longer.
    if (tear != 0 && game_rand() % 10 != 0) {
        int32_t t = tear;
        --tear;
        // Limits the half height to a sixth of the box, so the strip covers about a third at most.
        // In a box under six rows this gives 0, and the t > 0 test then prevents a division by
        // zero.
        if (6 * t >= h) t = h / 6;
        if (fits && t > 0) {
            if (!rolled)
                for (int32_t k = 0; k < h; ++k) std::memcpy(saved(k), box_row(k), size_t(w));
            // The whole picture is squeezed into the 2t + 1 rows around the middle, and the rows
            // above and below are blacked out.
            const int32_t top = h / 2 - t, bottom = h / 2 + t;
            for (int32_t k = 0; k < top; ++k) std::memset(box_row(k), 0, size_t(w));
            for (int32_t k = bottom + 1; k < h; ++k) std::memset(box_row(k), 0, size_t(w));
            for (int32_t k = 0; k <= 2 * t; ++k) {
                // Picks evenly spaced source rows. With h = 120 and t = 10, strip row 10 takes
                // source row 60, and strip row 20 would take row 120, which the limit below turns
                // into 119.
                int32_t from = int32_t(int64_t(k) * h / (2 * t));
                // Row h lies one below the saved box; only a roll saved it.
                if (!rolled) from = std::min(from, h - 1);
                std::memcpy(box_row(top + k), saved(from), size_t(w));
            }
        }
    }

    if (rolled)
        for (int32_t k = 0; k < h; ++k) std::memcpy(box_row(k), saved(k), size_t(w));
}

// ---------------------------------------------------------------- status lights

void capital_component_light(int32_t x, int32_t y, const uint32_t* mask, const int16_t* list) {
    // The list holds its own length first, then that many component indices. One light stands for
    // the whole group and shows its worst member: integrities 95, 40 and 88 give the colour for
    // 40.
    if (!gamer || !list) return;
    // An empty list, or one with only invalid indices, keeps 100 and so shows as intact.
    int32_t lowest = 100;
    bool repair = false;
    const int32_t n = std::max<int32_t>(list[0], 0);
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t k = list[i];
        if (k < 0 || k >= SHIP_COMPONENT_COUNT) continue;
        const ComponentStatus& comp = gamer->components[k];
        // A single member under repair turns the whole light to the repair colour, whatever the
        // others read.
        if (comp.status == COMPONENT_UNDER_REPAIR) repair = true;
        lowest = std::min<int32_t>(lowest, component_integrity(&comp));
    }
    light_mask(x, y, repair ? 1 : status_light_colour(lowest), mask);
}

void interceptor_component_light(int32_t x, int32_t y, const uint32_t* mask, int32_t component) {
    craft_component_light(0, x, y, mask, component);
}
void shuttle_component_light(int32_t x, int32_t y, const uint32_t* mask, int32_t component) {
    craft_component_light(1, x, y, mask, component);
}
void atv_component_light(int32_t x, int32_t y, const uint32_t* mask, int32_t component) {
    craft_component_light(2, x, y, mask, component);
}

void interceptor_damage_lights(int32_t x, int32_t y, int32_t quality) {
    instrument_call("interceptor_damage_lights", {x, y, quality});
    int32_t count = 0;
    ComponentStatus* table = craft_components(0, count);
    if (!table) return;
    const CraftRecord* c = commanded_craft;
    // The copilot view uses the rear offsets; other views use the forward ones.
    const bool rear = view_kind == VIEW_COPILOT;
    for (const DamageLight& light : DAMAGE_LIGHTS) {
        if (!hires && !light.lowres) continue;
        int32_t colour = 64;
        // With quality 0 the components are not read and every light gets 64. Below 90 each light
        // gets its own random error, clamped to 0..100, so the lights waver independently and may
        // briefly show a wrong state.
        if (quality != 0) {
            int32_t reading = component_integrity(&table[light.component]);
            if (quality < 90) reading = std::clamp(reading + disturbance(quality), 0, 100);
            colour = status_light_colour(reading);
        }
        if (!hires) {
            // At low resolution a light is a single pixel written directly to the row, so it needs
            // its own bounds test.
            const int32_t px = x + light.lx, py = y + light.ly;
            if (px >= 0 && py >= 0 && px < screen_width && py < screen_height)
                row_table[py][px] = uint8_t(colour);
            continue;
        }
        const auto& squares = rear ? light.rear : light.fwd;
        for (int32_t i = 0; i < light.count; ++i) {
            const int32_t px = x + squares[i][0], py = y + squares[i][1];
            fill_rect(px, py, px + 1, py + 1, colour, 1);
        }
    }

    // The shield indicator: a level above the capacity reads as full, so the
    // colour stays on the ramp 96..101.
    const int32_t capacity = c->shield_max;
    // Examples for the colour below: capacity 100 and level 70 give 96 + 45 * 5 / 75 = 99, and a
    // full shield gives 101. A capacity of 25 or less is caught first, because it would make the
    // divisor zero or negative.
    const int32_t level = std::min<int32_t>(c->shields, capacity);
    int32_t colour;
    if (c->shields == 0)
        colour = 64;
    else if (level < 25 || capacity <= 25)
        colour = 4;
    else
        colour = 96 + (level - 25) * 5 / (capacity - 25);
    // At high resolution the two bars have fixed screen positions for each view and ignore x and
    // y; at low resolution they flank x.
    if (hires) {
        if (view_kind == VIEW_COPILOT) {
            fill_rect(141, 250, 144, 305, colour, 1);
            fill_rect(183, 250, 186, 305, colour, 1);
        } else {
            fill_rect(286, 396, 289, 452, colour, 1);
            fill_rect(339, 395, 343, 453, colour, 1);
        }
    } else {
        draw_line(x - 11, y, x - 11, y + 26, colour, 1);
        draw_line(x + 11, y, x + 11, y + 26, colour, 1);
        // One pixel inward at each end turns the two vertical lines into facing brackets.
        for (int32_t py : {y, y + 26}) {
            draw_line(x - 10, py, x - 10, py, colour, 1);
            draw_line(x + 10, py, x + 10, py, colour, 1);
        }
    }
}

// ---------------------------------------------------------------- readouts

void crew_status_line(int32_t index, const char* name, int32_t x, int32_t y, int32_t pilot,
                      int32_t quality) {
    if (quality == 0 || !gamer) return;
    // Pilots are numbered from 0 by the caller and moved to their places after PLACE_FIRST_PILOT;
    // other crew use the index as it is.
    const CrewMember* person = crew_member(gamer, pilot ? PLACE_FIRST_PILOT + index : index);
    if (!person) return;
    draw_text(name, x, y, 0, 0, person->log_only ? 8 : 15);

    int32_t health = person->health;
    int32_t duty = person->duty;
    // The poorer the quality, the more often the reading is wrong: at 60, remainders 61 to 99
    // disturb it, about 39 times in 100.
    if (quality < 90 && game_rand() % 100 > quality) {
        const int32_t amount = disturbance(quality);
        health = std::clamp(health + amount, 0, 100);
        // The duty code is shifted by the same amount, so the place shown can be wrong too: 301
        // plus 1 reads as "IC1" instead of "ON-STATION".
        duty += amount;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(health));
    // The number ends at column 52 and the state starts at 53, both in 320x200 units. The
    // thresholds match status_light_colour, but low health does not blink.
    draw_text(text, x + (52 << hires), y, TEXT_RIGHT, 0, health >= 90 ? 2 : health >= 6 ? 95 : 79);

    const int32_t sx = x + (53 << hires);
    // These states replace the duty text. When several flags are set, dead wins over cloning and
    // cloning over suspended.
    if (person->flags & (CREW_DEAD | CREW_CLONING | CREW_SUSPENDED)) {
        const char* word = (person->flags & CREW_DEAD)      ? "DEAD"
                           : (person->flags & CREW_CLONING) ? "CLONING"
                                                            : "SUSPENDED";
        draw_text(word, sx, y, 0, 0, 8);
        return;
    }
    char label[16];
    // Stays in place for duty codes that match no case below, which the last branch then shows in
    // colour 2 instead of 95.
    const char* word = "IN TRANSIT";
    int32_t colour = 95;
    if (duty == 301) {
        word = "ON-STATION";
    } else if (duty >= 302 && duty <= 309) {
        // Eight codes map onto four craft: 302 to 305 give IC1 to IC4, and 306 to 309 give the
        // same four again.
        std::snprintf(label, sizeof label, "IC%d", int((duty - 302) % 4 + 1));
        word = label;
    } else if (duty >= 310 && duty <= 313) {
        word = "ESCAPE POD";
    } else if (duty == 326) {
        word = "TRANSPORTER";
    } else if (duty >= 327 && duty <= 330) {
        std::snprintf(label, sizeof label, "SC%d", int(duty - 326));
        word = label;
    } else if (duty == 332) {
        word = "DEPLOYED";
    } else if (duty == 333) {
        word = "MEDIBAY";
        colour = 9;
    } else if (duty == 334) {
        word = "BRIG";
    } else if (duty == 335) {
        word = "ESCAPED";
    } else if (duty >= 344 && duty <= 347) {
        std::snprintf(label, sizeof label, "ATV%d", int(duty - 343));
        word = label;
    } else if (duty == 32767) {
        word = "QUARTERS";
        colour = 2;
    } else {
        colour = 2;
    }
    draw_text(word, sx, y, 0, 0, colour);
}

int32_t weapon_mount_ready() {
    const CraftRecord* c = commanded_craft;
    if (!c || !c->weapons_armed || !c->pods) return 0;
    // One pod with a slot below 128 is enough; a craft with weapons not armed or without pods is
    // never ready.
    const int n = craft_pod_count(c);
    for (int i = 0; i < n; ++i)
        if (c->pods[i].slot < 128) return 1;
    return 0;
}

int32_t weapon_usable_here(int32_t weapon_kind) {
    const CraftRecord* c = commanded_craft;
    if (!c || !type_names) return 0;
    // Returns the type slot rather than a plain yes, with 0 meaning not usable; slot 0 itself is
    // therefore rejected.
    const int32_t slot = weapon_slot_of_class(weapon_kind);
    if (slot <= 0 || slot >= object_type_count) return 0;
    const int32_t kind = type_names[slot].kind_code;
    // On a surface the weapon and the target filter must share the ground or air bit: kind 0x0C00
    // with filter 0x0800 passes.
    if (c->region && c->region->surface != 0)
        return (kind & c->target_filter & (WEAPON_GROUND | WEAPON_AIR)) ? slot : 0;
    // Away from a surface the space bit is required and the ground bit forbids use, so 0x1400 is
    // refused although it has the space bit.
    return ((kind & WEAPON_SPACE) && !(kind & WEAPON_GROUND)) ? slot : 0;
}

void weapon_status_readout(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    instrument_call("weapon_status_readout", {x1, y1, x2, y2, x3, y3});
    CraftRecord* c = commanded_craft;
    if (!c) return;
    y1 += panel_offset_y;
    y2 += panel_offset_y;
    y3 += panel_offset_y;
    const int32_t hud = hud_colour_index();
    constexpr int32_t FLAGS = TEXT_RIGHT | TEXT_BOTTOM;
    const bool tactical = c->weapons_armed != 0;
    if (tactical) {
        if (weapon_mount_ready()) {
            const int32_t kind = craft_hardpoint_weapon(c, 0);
            const char* name = weapon_kind_name(kind);
            const bool usable = weapon_usable_here(kind) != 0;
            // An unusable weapon is drawn in colour 4 on frame_parity frames only, so its name
            // blinks.
            if (usable || frame_parity) {
                const int32_t colour = usable ? hud : 4;
                // Zero-filled and one longer than the copy, because strncpy adds no terminator
                // when the name has three or more characters.
                char head[4] = {};
                std::strncpy(head, name, 3);
                // The name is split around its fourth character, which is left out: "ABC DEF" is
                // shown as "DEF" at the second position and "ABC" at the third.
                draw_text(text_from(name, 4), x2, y2, FLAGS, 0, colour);
                draw_text(head, x3, y3, FLAGS, 0, colour);
            }
            static const char* const states[4] = {"SCAN", "TRACK", "LOCK", "JAM"};
            const uint8_t state = c->pods ? c->pods[0].state : 0;
            // State 2 blinks in its own colour, 0, 1 and 3 are steady, and values from 4 on show
            // nothing, which keeps the index inside the table.
            if (state == 2) {
                if (frame_parity) draw_text(states[2], x1, y1, FLAGS, 0, 79);
            } else if (state < 4) {
                draw_text(states[state], x1, y1, FLAGS, 0, hud);
            }
        } else if (craft_weapons_empty(c)) {
            draw_text("NO WEAPONS", x1, y1, FLAGS, 0, hud);
        }
        char power[16];
        // The power is stored in tenths, so 7 is shown as 070%.
        std::snprintf(power, sizeof power, c->is_capital_ship ? "IOD$%03d%%" : "LAS$%03d%%",
                      int(c->gun_power) * 10);
        draw_text(power, x1, y1 - (6 << hires), FLAGS, 0, hud);
        if (c->is_capital_ship && gamer && player_stock(gamer, ITEM_PAD) != 0)
            draw_text("PAD", x1 + (24 << hires), y1 - (6 << hires), FLAGS, 0, hud);
    }
    // The mode stands two text lines above the first position, over the gun power, and is the one
    // text shown when weapons are not armed.
    draw_text(tactical ? "TAC" : "NAV", x1, y1 - (12 << hires), FLAGS, 0, hud);
}

void self_destruct_readout() {
    instrument_call("self_destruct_readout");
    CraftRecord* c = commanded_craft;
    if (!c) return;
    if (view_kind != VIEW_INTERCEPTOR && view_kind != VIEW_COPILOT && view_kind != VIEW_BRIDGE)
        return;
    const int32_t ms = self_destruct_ms;
    const int32_t hud = hud_colour_index();
    // With no countdown running the same call serves as the autopilot readout, showing the
    // steering state if the readout bit, the autopilot bit and an open log_file are all present.
    if (ms <= 0) {
        if ((c->bridge_readout & 1) && (c->control_bits & CONTROL_AUTOPILOT) && log_file)
            draw_text(steering_label(c->steering), screen_width - 1, hires ? 193 : 77, TEXT_RIGHT,
                      0, hud);
        return;
    }
    // Time left above the last beep means a new countdown, so the mark is reset. Starting from
    // 11000, the first beep comes once less than 10000 ms remain, and the next when more than
    // another 1000 have passed: after one at 9990, below 8990.
    if (ms > self_destruct_last_beep) self_destruct_last_beep = 11000;
    if (self_destruct_last_beep - ms > 1000) {
        cockpit_sounds.play("BAT2.WAV", nullptr, c, 0);
        cockpit_sounds.queue_voice(ms < 5000 ? "SBV31.WAV" : "SBV15.WAV", 500);
        self_destruct_last_beep = ms;
    }

    const int32_t cx = boresight_column();
    const int32_t cy = boresight_row + (hires ? 5 : 0);
    // Runs from 82 down to 64 within each second as the time falls, then jumps back.
    const int32_t pulse = 64 + (ms % 1000) * 19 / 1000;
    int32_t n, colour;
    if (ms > 10000) {
        // Before the last ten seconds the frames build up, one more per 100 ms: 1 at 10950, 5 at
        // 10500. Above 11000 the count is zero or less and no frame is drawn.
        n = 10 - (ms - 10000) / 100;
        colour = 83;
    } else {
        // From here one frame disappears each second: 10 at 9999 ms, 1 at 500 ms.
        n = ms / 1000 + 1;
        colour = pulse;
    }
    // Each further frame is larger by one low-resolution pixel on every side and one palette step
    // higher.
    for (int32_t i = 0; i < n; ++i, ++colour) {
        const int32_t grow = i << hires;
        draw_rect(cx - 100 - grow, cy - 20 - grow, cx + 100 + grow, cy + 20 + grow, colour, 1);
    }
    fill_circle(cx, cy - 5, 2, pulse);
    fill_circle(cx, cy + 5, 2, pulse);
    char digits[8];
    // Hundredths of a second, held at 1000 until the last ten seconds begin, so there are exactly
    // four digits for the loop below: 9870 ms gives "0987", read as 09:87 with the two dots
    // between.
    std::snprintf(digits, sizeof digits, "%04d", ms > 10000 ? 1000 : int(ms / 10));
    const int32_t at[4] = {cx - 30, cx - 15, cx + 15, cx + 30};
    for (int i = 0; i < 4; ++i) draw_seven_segment(at[i], cy, 10, 18, digits[i] - '0');
}
