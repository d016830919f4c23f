// Where everything of the cockpits stands: the boxes of the displays, the
// places of the instruments, the lamp boxes, the gauge records, the readout
// boxes, the text places and the hot spots of the bridge and the shuttle.
// One table for the overlays that draw them and for the data builder that
// paints the panel pictures around them, so a panel window never misses the
// lamp drawn through it.
#pragma once
#include <cstdint>

namespace cockpit_layout {

// A display's box: x0, x1, y0, y1 (the displays' own argument order).
struct DisplayBox {
    int32_t x0, x1, y0, y1;
};
// A filled box: (x0, y0)-(x1, y1), inclusive.
struct FillBox {
    int32_t x0, y0, x1, y1;
};
// A text's anchor with its draw_text flags, and the widest extent the
// panel must leave open for it (pixels, in 640x480).
struct TextPlace {
    int32_t x, y, flags, width;
};
// A readout: its black box and the point its "%03d" is drawn at.
struct Readout {
    FillBox box;
    int32_t x, y;
};
// A segment gauge record as draw_bar_gauge reads it: count, segment width
// and height, then ten (x, y) corners.
using Gauge = int32_t[23];

// The screen's width halved stands for "the screen's centre" in the
// instrument tables below.
constexpr int32_t CENTRE = -1;

// ---- The three displays, by resolution and crew view -----------------------------
struct DisplaySet {
    DisplayBox tacscan, nid, cvd;
};

// ---- The bridge ------------------------------------------------------------------
struct BridgeLayout {
    DisplaySet displays;
    DisplaySet displays_crew;  // 640x480 in a crew view
    int32_t heading[3];        // y, half width (x the centre)
    int32_t pointer[5];        // centre_y, x0, y0, x1, y1
    int32_t flight_path[4];
    int32_t speed[3];
    int32_t vtol[4];
    int32_t weapons[6];
    int32_t jump[4];
    int32_t seeker[2];  // y, radius (x the centre)
    TextPlace boost, fatal;
    int32_t column_x, column_y, column_step;
    int32_t list_y, list_step;  // the craft list and the readout block
    int32_t label_x;            // L
    int32_t label_step;         // s
    int32_t region_x;           // the craft list's region name, centred
    int32_t view_y0, view_y1;   // the window's rows (plus the panel offset in 640x480)
    int32_t message_y1;
};

constexpr BridgeLayout bridge_hires = {
    {{220, 419, 326, 477}, {2, 197, 326, 477}, {442, 637, 326, 477}},
    {{220, 419, 344, 477}, {2, 197, 344, 477}, {442, 637, 344, 477}},
    {123, 100, 0},
    {148, 10, 128, 630, 311},
    {241, 140, 402, 317},
    {220, 218, 80},
    {244, 396, 30, 164},
    {240, 307, 356, 307, 276, 307},
    {438, 148, 438, 278},
    {218, 60},
    {240, 258, 6, 24},
    {240, 270, 6, 30},
    430, 307, 13,
    118, 15,
    30, 25,
    46,
    118, 319,
    8,
};

constexpr BridgeLayout bridge_lores = {
    {{110, 209, 136, 198}, {1, 98, 136, 198}, {221, 318, 136, 198}},
    {{110, 209, 136, 198}, {1, 98, 136, 198}, {221, 318, 136, 198}},
    {63, 50, 0},
    {78, 5, 62, 315, 137},
    {116, 73, 204, 137},
    {101, 100, 30},
    {120, 200, 17, 63},
    {115, 134, 176, 134, 132, 134},
    {234, 68, 234, 128},
    {100, 25},
    {114, 115, 6, 24},
    {121, 127, 2, 30},
    230, 134, 6,
    58, 6,
    13, 15,
    20,
    72, 139,
    6,
};

// ---- The seats -------------------------------------------------------------------
// The instruments of a seat in one variant (a zero count: not drawn there).
struct SeatInstruments {
    int32_t pointer[5];      // centre_y, x0, y0, x1, y1
    int32_t flight_path[4];  // x0, y0, x1, y1
    int32_t seeker[3];       // x, y, radius
    int32_t heading[3];      // x, y, half width
    int32_t altitude[3];     // x, y, half height
    int32_t speed[3];
    int32_t vtol[4];     // left, right, top, bottom
    int32_t weapons[6];  // x1, y1, x2, y2, x3, y3
    int32_t jump[4];
};

// The interceptor pilot: the panel and crew variants share the instruments.
constexpr SeatInstruments pilot_hires = {
    {30, 200, 10, 440, 193}, {241, 22, 402, 199}, {CENTRE, 107, 70}, {CENTRE, 10, 100},
    {420, 100, 80},          {220, 100, 80},      {244, 396, 30, 185},
    {240, 193, 376, 209, 296, 209},               {268, 203, 374, 203},
};
constexpr SeatInstruments pilot_lores = {
    {20, 85, 4, 235, 79}, {116, 15, 204, 79}, {CENTRE, 45, 30}, {CENTRE, 5, 50},
    {219, 42, 32},        {101, 42, 30},      {120, 200, 17, 76},
    {115, 79, 188, 85, 145, 85},              {133, 83, 187, 83},
};
// The co-pilot: panel, crew, low.
constexpr SeatInstruments copilot_panel = {
    {30, 225, 10, 415, 193}, {266, 22, 377, 199}, {CENTRE, 107, 60}, {CENTRE, 10, 85},
    {395, 100, 80},          {245, 100, 80},      {270, 370, 55, 160},
    {265, 193, 376, 209, 296, 209},               {268, 203, 374, 203},
};
constexpr SeatInstruments copilot_crew = {
    {30, 200, 10, 440, 193}, {241, 22, 402, 199}, {CENTRE, 107, 70}, {CENTRE, 10, 100},
    {420, 100, 80},          {220, 100, 80},      {249, 391, 30, 185},
    {240, 193, 376, 209, 296, 209},               {268, 203, 374, 203},
};
inline constexpr const SeatInstruments& copilot_lores = pilot_lores;

// The text places of the two interceptor seats, in the order the overlays
// draw them (y without the panel offset).
struct InterceptorTexts {
    TextPlace vtol, readout1, readout2, autopilot, boost, hat, name, compression, ai;
};
constexpr InterceptorTexts pilot_texts_hires = {
    {240, 157, 6, 24}, {394, 180, 2, 60}, {394, 192, 2, 60}, {394, 168, 2, 18}, {240, 145, 6, 24},
    {190, 230, 2, 60}, {190, 238, 2, 60}, {190, 246, 2, 24}, {189, 238, 6, 36},
};
constexpr InterceptorTexts pilot_texts_lores = {
    {115, 61, 6, 24}, {196, 72, 2, 60}, {196, 78, 2, 60}, {196, 66, 2, 18}, {115, 55, 6, 24},
    {82, 90, 2, 60},  {82, 96, 2, 60},  {82, 102, 2, 24}, {81, 96, 6, 36},
};
struct CopilotTexts {
    TextPlace vtol, readout1, readout2, autopilot, boost;
};
constexpr CopilotTexts copilot_texts_panel = {
    {265, 157, 6, 24}, {369, 180, 2, 60}, {369, 192, 2, 60}, {369, 168, 2, 18}, {265, 145, 6, 24}};
constexpr CopilotTexts copilot_texts_crew = {
    {240, 297, 6, 24}, {394, 320, 2, 60}, {394, 332, 2, 60}, {394, 308, 2, 18}, {240, 285, 6, 24}};
constexpr CopilotTexts copilot_texts_lores = {
    {115, 119, 6, 24}, {196, 130, 2, 60}, {196, 136, 2, 60}, {196, 124, 2, 18}, {115, 113, 6, 24}};

// A lamp box of a panel.
struct Lamp {
    FillBox box;
    const char* label;  // painted beside it on the panel picture
};

// The interceptor pilot's panel.
constexpr DisplayBox pilot_panel_tacscan = {95, 239, 323, 424};
constexpr DisplayBox pilot_panel_cvd = {394, 538, 323, 424};
constexpr DisplaySet pilot_crew_displays = {{9, 144, 360, 463}, {9, 144, 360, 463}, {496, 631, 360, 463}};
constexpr DisplaySet pilot_lores_displays = {{5, 72, 140, 187}, {5, 72, 140, 187}, {248, 315, 140, 187}};
constexpr DisplayBox pilot_missile_scope = {292, 340, 330, 376};
enum PilotLamp {
    PILOT_TRACKED, PILOT_LOCKED, PILOT_LAUNCH, PILOT_DAMAGE, PILOT_EMD, PILOT_DOCK,
    PILOT_IFF, PILOT_EMPTY, PILOT_COMPONENT, PILOT_FUEL, PILOT_SYSTEMS, PILOT_LAMPS
};
constexpr Lamp pilot_lamps[PILOT_LAMPS] = {
    {{293, 256, 308, 263}, "TRK"}, {{330, 256, 344, 263}, "LCK"}, {{258, 272, 272, 279}, "LNH"},
    {{294, 272, 309, 279}, "DMG"}, {{330, 272, 345, 279}, "EMD"}, {{365, 272, 379, 279}, "ORB"},
    {{258, 288, 272, 295}, "IFF"}, {{294, 288, 309, 295}, "WPN"}, {{330, 288, 344, 295}, "ENG"},
    {{364, 288, 379, 295}, "FUL"}, {{308, 237, 330, 244}, "SYS"},
};
constexpr int32_t pilot_damage_lights[2] = {314, 411};
constexpr Gauge pilot_gauges[4] = {
    {10, 5, 4, 29, 397, 32, 392, 36, 387, 39, 382, 42, 377, 46, 372, 49, 367, 52, 362, 56, 357, 59, 352},
    {10, 5, 4, 41, 397, 44, 392, 48, 387, 51, 382, 54, 377, 58, 372, 61, 367, 64, 362, 68, 357, 71, 352},
    {10, 5, 4, 593, 397, 589, 392, 586, 387, 583, 382, 579, 377, 576, 372, 572, 367, 569, 362, 566, 357, 562, 352},
    {10, 5, 4, 605, 397, 601, 392, 598, 387, 595, 382, 591, 377, 588, 372, 584, 367, 581, 362, 578, 357, 574, 352},
};
constexpr Readout pilot_readouts[4] = {  // r, g, s, a
    {{4, 417, 26, 425}, 7, 417}, {{31, 417, 53, 425}, 34, 417},
    {{588, 417, 610, 425}, 591, 417}, {{616, 417, 637, 425}, 619, 417},
};
constexpr Readout pilot_condition_readouts[2] = {  // average condition, component 15
    {{265, 339, 282, 345}, 265, 339}, {{353, 339, 370, 345}, 353, 339},
};

// The co-pilot's panel.
constexpr DisplayBox copilot_panel_tacscan = {213, 418, 318, 437};
constexpr DisplayBox copilot_filter = {213, 417, 233, 295};
constexpr DisplayBox copilot_panel_nid = {58, 184, 349, 441};
constexpr DisplayBox copilot_panel_cvd = {444, 570, 350, 442};
constexpr DisplayBox copilot_missile_scope = {446, 496, 248, 298};
constexpr DisplaySet copilot_crew_displays = {{222, 419, 350, 463}, {90, 215, 346, 463}, {426, 551, 346, 463}};
constexpr DisplaySet copilot_lores_displays = {{111, 209, 1, 58}, {17, 79, 129, 187}, {241, 303, 129, 187}};
enum CopilotLamp {
    COPILOT_TRACKED, COPILOT_LOCKED, COPILOT_LAUNCH, COPILOT_DAMAGE, COPILOT_EMD, COPILOT_DOCK,
    COPILOT_IFF, COPILOT_FUEL, COPILOT_LAMPS
};
constexpr Lamp copilot_lamps[COPILOT_LAMPS] = {
    {{446, 337, 471, 344}, "TRK"}, {{498, 336, 517, 343}, "LCK"}, {{545, 336, 564, 343}, "LNH"},
    {{156, 336, 171, 343}, "DMG"}, {{93, 336, 108, 343}, "EMD"},  {{115, 336, 129, 343}, "ORB"},
    {{136, 336, 150, 343}, "IFF"}, {{72, 336, 87, 343}, "FUL"},
};
constexpr int32_t copilot_damage_lights[2] = {163, 263};
constexpr Readout copilot_readouts[4] = {
    {{139, 321, 154, 328}, 139, 321}, {{163, 321, 178, 328}, 163, 321},
    {{455, 324, 470, 331}, 455, 324}, {{477, 324, 490, 331}, 477, 324},
};
constexpr FillBox copilot_blank = {448, 303, 498, 318};

// The turret seat.
struct TurretLayout {
    FillBox tracked, locked, launch;
};
constexpr TurretLayout turret_hires = {{283, 376, 297, 382}, {313, 376, 326, 382}, {344, 376, 357, 382}};
constexpr TurretLayout turret_lores = {{138, 154, 148, 158}, {155, 154, 165, 158}, {172, 154, 182, 158}};
constexpr FillBox turret_lores_bar = {141, 164, 179, 166};

// The shuttle.
struct ShuttleLayout {
    int32_t offset_crew;
    int32_t view_bottom;  // the view rectangle's bottom row before the offset
    int32_t pointer[5];
    int32_t flight_path[4];
    int32_t heading[2];  // y, half width
    int32_t altitude[3];
    int32_t speed[3];
    int32_t vtol[4];
    int32_t jump[4];
    TextPlace vtol_text, readout1, readout2, atv, drone, crew, autopilot, boost;
    TextPlace hat, name, ai, compression;
    DisplaySet crew_displays;  // the NID shares the TACSCAN's box
    DisplaySet panel_displays;
};
constexpr ShuttleLayout shuttle_hires = {
    84, 240,
    {75, 10, 10, 630, 232}, {241, 52, 402, 262}, {55, 100}, {420, 156, 80}, {220, 156, 80},
    {255, 385, 100, 220}, {268, 250, 374, 250},
    {237, 171, 6, 24}, {403, 171, 2, 60}, {403, 183, 2, 60}, {403, 195, 2, 18}, {403, 207, 2, 30},
    {403, 219, 2, 24}, {403, 195, 2, 18}, {237, 149, 6, 24},
    {199, 213, 6, 60}, {199, 225, 6, 36}, {179, 225, 6, 36}, {199, 237, 6, 24},
    {{2, 154, 327, 464}, {2, 154, 327, 464}, {485, 637, 327, 464}},
    {{19, 166, 294, 438}, {19, 166, 294, 438}, {474, 621, 294, 438}},
};
constexpr ShuttleLayout shuttle_lores = {
    42, 94,
    {20, 5, 4, 315, 88}, {116, 15, 204, 104}, {5, 50}, {210, 58, 35}, {110, 58, 35},
    {127, 193, 30, 90}, {133, 100, 187, 100},
    {121, 69, 6, 24}, {196, 70, 2, 60}, {196, 76, 2, 60}, {196, 82, 2, 18}, {196, 88, 2, 30},
    {196, 94, 2, 24}, {196, 84, 2, 18}, {123, 53, 6, 24},
    {92, 82, 6, 60}, {92, 88, 6, 36}, {70, 88, 6, 36}, {92, 94, 6, 24},
    {{1, 77, 136, 188}, {1, 77, 136, 188}, {242, 318, 136, 188}},
    {{29, 103, 105, 161}, {29, 103, 105, 161}, {214, 287, 105, 161}},
};
enum ShuttleLamp {
    SHUTTLE_TRACKED, SHUTTLE_LOCKED, SHUTTLE_LAUNCH, SHUTTLE_IFF, SHUTTLE_TRACTOR, SHUTTLE_SYSTEMS,
    SHUTTLE_LAMPS
};
constexpr Lamp shuttle_lamps[SHUTTLE_LAMPS] = {
    {{174, 36, 199, 43}, "TRK"},  {{211, 36, 230, 43}, "LCK"},  {{246, 36, 265, 43}, "LNH"},
    {{272, 36, 386, 43}, "IFF"},  {{406, 36, 421, 43}, "TRB"},  {{436, 36, 459, 43}, "SYS"},
};
constexpr Gauge shuttle_gauges[4] = {
    {10, 5, 4, 29, 46, 33, 51, 36, 56, 39, 61, 43, 66, 46, 71, 50, 76, 53, 81, 56, 86, 60, 91},
    {10, 5, 4, 42, 46, 46, 51, 49, 56, 52, 61, 56, 66, 59, 71, 63, 76, 66, 81, 69, 86, 73, 91},
    {10, 5, 4, 584, 46, 581, 51, 577, 56, 574, 61, 571, 66, 568, 71, 565, 76, 562, 81, 559, 86, 556, 91},
    {10, 5, 4, 597, 46, 594, 51, 590, 56, 587, 61, 584, 66, 581, 71, 578, 76, 575, 81, 572, 86, 569, 91},
};
constexpr Readout shuttle_readouts[4] = {
    {{6, 21, 27, 28}, 7, 21}, {{33, 21, 54, 28}, 34, 21},
    {{528, 20, 602, 28}, 528, 20}, {{608, 20, 629, 28}, 608, 20},
};

// The all-terrain vehicle.
struct AtvLayout {
    int32_t view[4];  // x0, x1, y0, y1
    int32_t heading[2];
    int32_t altitude[3];
    int32_t speed[3];
    int32_t pointer[5];
    int32_t seeker[2];  // y, radius
    int32_t weapons[6];
    TextPlace readout1, readout2, hat, name, compression, ai;
    DisplayBox scan, cvd;  // the NID shares the TACSCAN's box
};
constexpr AtvLayout atv_hires = {
    {203, 432, 104, 257}, {107, 100}, {411, 176, 73}, {223, 176, 73}, {124, 183, 84, 452, 257},
    {180, 70}, {240, 270, 376, 257, 296, 257},
    {403, 191, 2, 60}, {403, 203, 2, 60}, {199, 234, 6, 60}, {199, 246, 6, 36},
    {199, 258, 6, 24}, {168, 246, 6, 36},
    {20, 167, 43, 187}, {469, 618, 42, 187},
};
constexpr AtvLayout atv_lores = {
    {102, 216, 40, 143}, {48, 50}, {200, 100, 40}, {118, 100, 40}, {50, 92, 60, 226, 131},
    {100, 30}, {131, 152, 188, 158, 145, 158},
    {192, 111, 2, 60}, {192, 117, 2, 60}, {101, 129, 6, 60}, {101, 135, 6, 36},
    {101, 141, 6, 24}, {80, 135, 6, 36},
    {6, 88, 29, 95}, {229, 314, 29, 95},
};
constexpr DisplayBox atv_missile_scope = {301, 350, 285, 334};
enum AtvLamp { ATV_TRACKED, ATV_LOCKED, ATV_LAUNCH, ATV_IFF, ATV_SYSTEMS, ATV_EMPTY, ATV_ENERGY, ATV_LAMPS };
constexpr Lamp atv_lamps[ATV_LAMPS] = {
    {{262, 366, 287, 373}, "TRK"}, {{300, 366, 319, 373}, "LCK"}, {{335, 366, 354, 373}, "LNH"},
    {{374, 366, 388, 373}, "IFF"}, {{316, 383, 341, 390}, "SYS"}, {{287, 383, 302, 390}, "WPN"},
    {{356, 383, 370, 390}, "ENG"},
};
constexpr Gauge atv_gauges[4] = {
    {10, 6, 4, 66, 356, 77, 356, 88, 356, 99, 355, 110, 355, 121, 355, 132, 354, 143, 354, 153, 353, 163, 353},
    {10, 6, 4, 66, 369, 77, 369, 88, 369, 99, 368, 110, 368, 121, 368, 132, 367, 143, 367, 153, 366, 163, 366},
    {10, 6, 4, 468, 353, 479, 353, 490, 353, 501, 354, 512, 354, 523, 354, 534, 355, 545, 355, 555, 356, 565, 356},
    {10, 6, 4, 468, 366, 479, 366, 490, 366, 501, 367, 512, 367, 523, 367, 534, 368, 545, 368, 555, 369, 565, 369},
};
constexpr Readout atv_condition_readouts[2] = {  // average condition, component 13
    {{276, 306, 294, 314}, 277, 307}, {{359, 305, 376, 313}, 360, 306},
};

// ---- The hot spots of the bridge and the shuttle -----------------------------------
enum SpotKind : int32_t { SPOT_BUTTON = 0, SPOT_SCREEN = 1, SPOT_END = 2 };
struct CockpitSpot {
    int32_t kind, action, x0, y0, x1, y1, shift_top, shift_bottom;
};
constexpr CockpitSpot bridge_spots_hires[] = {
    {0, 1, 15, 148, 46, 154, 22, 22},    {0, 2, 16, 163, 46, 169, 22, 22},
    {0, 3, 14, 178, 46, 184, 22, 22},    {0, 4, 14, 223, 28, 229, 22, 22},
    {0, 5, 14, 238, 28, 244, 22, 22},    {0, 6, 15, 253, 28, 259, 22, 22},
    {0, 7, 16, 283, 28, 289, 22, 22},    {0, 8, 32, 283, 60, 289, 22, 22},
    {0, 9, 623, 118, 639, 124, 22, 22},  {0, 10, 623, 133, 639, 139, 22, 22},
    {0, 11, 623, 148, 639, 154, 22, 22}, {0, 12, 623, 163, 639, 169, 22, 22},
    {0, 13, 622, 178, 639, 184, 22, 22}, {0, 14, 622, 193, 639, 199, 22, 22},
    {0, 15, 622, 208, 639, 214, 22, 22}, {0, 16, 622, 223, 639, 229, 22, 22},
    {0, 17, 621, 238, 639, 244, 22, 22}, {0, 18, 621, 253, 639, 259, 22, 22},
    {0, 19, 621, 268, 639, 274, 22, 22}, {0, 20, 621, 283, 639, 289, 22, 22},
    {1, 21, 0, 324, 199, 479, 18, 0},    {1, 22, 220, 324, 419, 479, 18, 0},
    {1, 23, 440, 324, 639, 479, 18, 0},
    // The cloak line's spot: seven rows, as the other readout rows.
    {0, 24, 381, 300, 429, 306, 22, 22},
    {0, 25, 204, 212, 236, 224, 22, 22}, {0, 26, 311, 126, 329, 136, 22, 22},
    {0, 27, 14, 313, 78, 319, 22, 22},   {2, 0, 0, 0, 0, 0, 0, 0},
};
constexpr CockpitSpot bridge_spots_lores[] = {
    {0, 1, 1, 70, 26, 74, 0, 0},      {0, 2, 1, 76, 26, 80, 0, 0},      {0, 3, 1, 82, 26, 86, 0, 0},
    {0, 4, 1, 100, 11, 104, 0, 0},    {0, 5, 1, 106, 11, 110, 0, 0},    {0, 6, 1, 112, 11, 116, 0, 0},
    {0, 7, 1, 124, 11, 128, 0, 0},    {0, 8, 15, 124, 37, 128, 0, 0},   {0, 9, 305, 58, 319, 62, 0, 0},
    {0, 10, 305, 64, 319, 68, 0, 0},  {0, 11, 305, 70, 319, 74, 0, 0},  {0, 12, 305, 76, 319, 80, 0, 0},
    {0, 13, 305, 82, 319, 86, 0, 0},  {0, 14, 305, 88, 319, 92, 0, 0},  {0, 15, 305, 94, 319, 98, 0, 0},
    {0, 16, 305, 100, 319, 104, 0, 0}, {0, 17, 305, 106, 319, 110, 0, 0}, {0, 18, 305, 112, 319, 116, 0, 0},
    {0, 19, 305, 118, 319, 122, 0, 0}, {0, 20, 305, 124, 319, 128, 0, 0},
    {1, 21, 0, 135, 99, 199, 1, 0},   {1, 22, 110, 135, 209, 199, 1, 0}, {1, 23, 220, 135, 319, 199, 1, 0},
    {0, 24, 190, 129, 229, 133, 0, 0}, {0, 25, 89, 96, 113, 104, 0, 0},  {0, 26, 153, 61, 167, 69, 0, 0},
    {0, 27, 1, 78, 41, 82, 0, 0},     {2, 0, 0, 0, 0, 0, 0, 0},
};
constexpr CockpitSpot shuttle_spots_hires[] = {
    {0, 28, 404, 188, 419, 194, 84, 84},
    {0, 30, 404, 200, 427, 206, 84, 84},
    {0, 29, 404, 212, 423, 218, 84, 84},
    {2, 0, 0, 0, 0, 0, 0, 0},
};
constexpr CockpitSpot shuttle_spots_lores[] = {
    {0, 28, 197, 77, 207, 81, 42, 42},
    {0, 30, 197, 83, 216, 87, 42, 42},
    {0, 29, 197, 89, 211, 93, 42, 42},
    {2, 0, 0, 0, 0, 0, 0, 0},
};

}  // namespace cockpit_layout
