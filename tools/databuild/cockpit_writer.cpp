// The cockpit pictures: steel bodies in DEFAULT.PAL's steel ramp with the
// see-through colour 0 at the view window and at every box, lamp, gauge
// segment, readout, text and instrument the overlay of that seat draws, so
// whatever the overlay draws there shows through the panel.
#include "tools/databuild/cockpit_writer.h"

#include <algorithm>

#include "flight/cockpit_layout.h"
#include "gfx2d/text.h"
#include "tools/databuild/canvas.h"
#include "tools/databuild/overlay_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {

using namespace cockpit_layout;

const char* const cockpit_panel_names[5] = {"intfwdn.caf", "intrearn.caf", "sbturret.caf",
                                            "shfwdn.caf", "atvfwdn.caf"};
const int cockpit_panel_views[5] = {0, 1, 11, 12, 16};

namespace {

constexpr int LIB_PICTURES = 2;
constexpr int W = COCKPIT_WIDTH, H = COCKPIT_HEIGHT;

// DEFAULT.PAL's steel ramp, dark to bright.
constexpr uint8_t STEEL_DARK = 20;
constexpr uint8_t STEEL = 30;
constexpr uint8_t STEEL_LIGHT = 44;
constexpr uint8_t STEEL_EDGE = 56;
constexpr uint8_t GLASS = 18;
constexpr uint8_t LABEL = 60;
constexpr uint8_t PLATE = 17;

// A steel body: a soft vertical gradient with a ridge every 40 rows.
void steel_body(Canvas& c, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
        const uint8_t shade = uint8_t(STEEL - 4 + ((y - y0) * 8) / std::max(1, y1 - y0 + 1));
        c.fill(0, y, W - 1, y, (y - y0) % 40 == 0 ? STEEL_DARK : shade);
    }
}

void open_box(Canvas& c, const FillBox& b) {
    c.fill(b.x0, b.y0, b.x1, b.y1, 0);
}
void open_display(Canvas& c, const DisplayBox& b) {
    c.fill(b.x0, b.y0, b.x1, b.y1, 0);
}
// A text's extent from its anchor and alignment (the 7-row font of 640x480).
void open_text(Canvas& c, const TextPlace& p, int offset = 0) {
    const int y = p.y + offset;
    const int x0 = (p.flags & TEXT_RIGHT) ? p.x - p.width : p.x;
    const int y0 = (p.flags & TEXT_BOTTOM) ? y - 8 : y;
    c.fill(x0 - 1, y0 - 1, x0 + p.width + 1, y0 + 9, 0);
}
void open_gauge(Canvas& c, const Gauge& g) {
    for (int k = 0; k < g[0]; ++k) {
        const int x = g[3 + 2 * k], y = g[4 + 2 * k];
        c.fill(x, y, x + g[1] - 1, y + g[2] - 1, 0);
    }
}
// The lamps' labels, painted to their left before anything is opened, so a
// label that runs into a neighbour never covers what the overlay draws.
template <size_t N>
void label_lamps(Canvas& c, const Lamp (&lamps)[N]) {
    for (const Lamp& l : lamps) {
        const int w = text_extent(l.label, 1);
        c.text(l.label, l.box.x0 - w - 2, l.box.y0, 1, LABEL);
    }
}
void open_lamp(Canvas& c, const Lamp& l) {
    c.frame(l.box.x0 - 1, l.box.y0 - 1, l.box.x1 + 1, l.box.y1 + 1, STEEL_EDGE);
    open_box(c, l.box);
}
void open_readout(Canvas& c, const Readout& r) {
    c.frame(r.box.x0 - 1, r.box.y0 - 1, r.box.x1 + 1, r.box.y1 + 1, STEEL_EDGE);
    open_box(c, r.box);
}

// What the seat's instruments draw around their arguments.
void open_instruments(Canvas& c, const SeatInstruments& I) {
    const int w = W / 2;
    c.fill(I.pointer[1], I.pointer[2], I.pointer[3], I.pointer[4], 0);
    c.fill(I.flight_path[0], I.flight_path[1], I.flight_path[2], I.flight_path[3], 0);
    c.fill(w - I.seeker[2], I.seeker[1] - I.seeker[2], w + I.seeker[2], I.seeker[1] + I.seeker[2], 0);
    c.fill(w - I.heading[2] - 8, I.heading[1] - 2, w + I.heading[2] + 8, I.heading[1] + 22, 0);
    c.fill(I.altitude[0] - 40, I.altitude[1] - I.altitude[2], I.altitude[0] + 40,
           I.altitude[1] + I.altitude[2], 0);
    c.fill(I.speed[0] - 40, I.speed[1] - I.speed[2], I.speed[0] + 40, I.speed[1] + I.speed[2], 0);
    c.fill(I.vtol[0], I.vtol[2], I.vtol[1], I.vtol[3], 0);
    for (int k = 0; k < 3; ++k)
        c.fill(I.weapons[2 * k] - 64, I.weapons[2 * k + 1] - 9, I.weapons[2 * k] + 4,
               I.weapons[2 * k + 1] + 2, 0);
    c.fill(I.jump[0] - 4, I.jump[1] - 4, I.jump[2] + 4, I.jump[3] + 6, 0);
}

void open_message_line(Canvas& c, int rows) {
    c.fill(0, H - rows, W - 1, H - 1, 0);
}
void open_damage_lights(Canvas& c, const int32_t* at) {
    c.fill(at[0] - 40, at[1] - 20, at[0] + 40, at[1] + 45, 0);
}

Canvas interceptor_panel(bool pilot) {
    Canvas c(W, H);
    steel_body(c, 0, H - 1);
    if (pilot)
        label_lamps(c, pilot_lamps);
    else
        label_lamps(c, copilot_lamps);
    if (pilot) {
        c.fill(220, 30, 420, 193, 0);
        open_instruments(c, pilot_hires);
        const InterceptorTexts& T = pilot_texts_hires;
        for (const TextPlace* p : {&T.vtol, &T.readout1, &T.readout2, &T.autopilot, &T.boost,
                                   &T.hat, &T.name, &T.compression, &T.ai})
            open_text(c, *p);
        c.fill(217, 19, 320, 29, 0);  // "VIS" above the window
        open_display(c, pilot_panel_tacscan);
        open_display(c, pilot_panel_cvd);
        open_display(c, pilot_missile_scope);
        for (const Lamp& l : pilot_lamps) open_lamp(c, l);
        open_damage_lights(c, pilot_damage_lights);
        for (const Gauge& g : pilot_gauges) open_gauge(c, g);
        for (const Readout& r : pilot_readouts) open_readout(c, r);
        for (const Readout& r : pilot_condition_readouts) open_readout(c, r);
    } else {
        c.fill(245, 30, 395, 193, 0);
        open_instruments(c, copilot_panel);
        const CopilotTexts& T = copilot_texts_panel;
        for (const TextPlace* p : {&T.vtol, &T.readout1, &T.readout2, &T.autopilot, &T.boost})
            open_text(c, *p);
        c.fill(242, 19, 345, 29, 0);
        open_display(c, copilot_panel_tacscan);
        open_display(c, copilot_filter);
        open_display(c, copilot_panel_nid);
        open_display(c, copilot_panel_cvd);
        open_display(c, copilot_missile_scope);
        for (const Lamp& l : copilot_lamps) open_lamp(c, l);
        open_damage_lights(c, copilot_damage_lights);
        for (const Readout& r : copilot_readouts) open_readout(c, r);
        open_box(c, copilot_blank);
    }
    open_message_line(c, 15);
    return c;
}

Canvas turret_panel() {
    Canvas c(W, H);
    // A thin frame at the screen's edges and a plate around the three lamps.
    c.frame(0, 0, W - 1, H - 1, STEEL_LIGHT);
    c.frame(1, 1, W - 2, H - 2, STEEL_DARK);
    const TurretLayout& L = turret_hires;
    c.fill(L.tracked.x0 - 8, L.tracked.y0 - 5, L.launch.x1 + 8, L.launch.y1 + 5, STEEL);
    c.frame(L.tracked.x0 - 8, L.tracked.y0 - 5, L.launch.x1 + 8, L.launch.y1 + 5, STEEL_EDGE);
    for (const FillBox* b : {&L.tracked, &L.locked, &L.launch}) open_box(c, *b);
    open_message_line(c, 15);
    return c;
}

Canvas shuttle_panel() {
    Canvas c(W, H);
    steel_body(c, 0, H - 1);
    const ShuttleLayout& L = shuttle_hires;
    c.fill(0, 0, W - 1, L.view_bottom, 0);
    for (const TextPlace* p : {&L.vtol_text, &L.readout1, &L.readout2, &L.atv, &L.drone, &L.crew,
                               &L.autopilot, &L.boost, &L.hat, &L.name, &L.ai, &L.compression})
        open_text(c, *p);
    c.fill(L.jump[0] - 4, L.jump[1] - 4, L.jump[2] + 4, L.jump[3] + 6, 0);
    c.fill(L.vtol[0], L.vtol[2], L.vtol[1], L.vtol[3], 0);
    open_display(c, L.panel_displays.tacscan);
    open_display(c, L.panel_displays.cvd);
    // The lamps and gauges stand in the window's top band: a plate behind them.
    c.fill(0, 14, W - 1, 46 + 50, STEEL);
    c.fill(0, 14, W - 1, 14, STEEL_EDGE);
    c.fill(90, 50, 550, 96, 0);  // the window continues between the gauges
    label_lamps(c, shuttle_lamps);
    for (const Lamp& l : shuttle_lamps) open_lamp(c, l);
    for (const Gauge& g : shuttle_gauges) open_gauge(c, g);
    for (const Readout& r : shuttle_readouts) open_readout(c, r);
    c.fill(L.pointer[1], 44, L.pointer[3], L.pointer[4], 0);
    open_message_line(c, 16);
    return c;
}

Canvas atv_panel() {
    Canvas c(W, H);
    steel_body(c, 0, H - 1);
    label_lamps(c, atv_lamps);
    const AtvLayout& L = atv_hires;
    c.fill(L.view[0], L.view[2], L.view[1], L.view[3], 0);
    const int w = W / 2;
    c.fill(w - L.heading[1] - 8, L.heading[0] - 2, w + L.heading[1] + 8, L.heading[0] + 22, 0);
    c.fill(L.altitude[0] - 40, L.altitude[1] - L.altitude[2], L.altitude[0] + 40,
           L.altitude[1] + L.altitude[2], 0);
    c.fill(L.speed[0] - 40, L.speed[1] - L.speed[2], L.speed[0] + 40, L.speed[1] + L.speed[2], 0);
    c.fill(L.pointer[1], L.pointer[2], L.pointer[3], L.pointer[4], 0);
    c.fill(w - L.seeker[1], L.seeker[0] - L.seeker[1], w + L.seeker[1], L.seeker[0] + L.seeker[1], 0);
    for (int k = 0; k < 3; ++k)
        c.fill(L.weapons[2 * k] - 64, L.weapons[2 * k + 1] - 9, L.weapons[2 * k] + 4,
               L.weapons[2 * k + 1] + 2, 0);
    for (const TextPlace* p : {&L.readout1, &L.readout2, &L.hat, &L.name, &L.compression, &L.ai})
        open_text(c, *p);
    open_display(c, L.scan);
    open_display(c, L.cvd);
    open_display(c, atv_missile_scope);
    for (const Lamp& l : atv_lamps) open_lamp(c, l);
    for (const Gauge& g : atv_gauges) open_gauge(c, g);
    for (const Readout& r : atv_condition_readouts) open_readout(c, r);
    open_message_line(c, 15);
    return c;
}

}  // namespace

std::vector<uint8_t> bridge_picture_pixels() {
    Canvas c(W, H);
    const BridgeLayout& L = bridge_hires;
    // The frame band above the window and the console below it.
    steel_body(c, 0, L.view_y0 - 1);
    c.fill(0, L.view_y0 - 2, W - 1, L.view_y0 - 1, STEEL_EDGE);
    steel_body(c, L.view_y1 + 1, H - 1);
    c.fill(0, L.view_y1 + 1, W - 1, L.view_y1 + 2, STEEL_EDGE);
    // The three display screens: glass, since the displays tint the picture
    // through their boxes.
    for (const DisplayBox* b : {&L.displays.tacscan, &L.displays.nid, &L.displays.cvd}) {
        c.frame(b->x0 - 2, b->y0 - 2, b->x1 + 2, b->y1 + 2, STEEL_LIGHT);
        c.fill(b->x0, b->y0, b->x1, b->y1, GLASS);
    }
    // The plates of the buttons; the overlay's texts label all of them but
    // the HSD plate below the readout block.
    for (const CockpitSpot& s : bridge_spots_hires) {
        if (s.kind != SPOT_BUTTON) continue;
        // Dark plates, so the overlay's green, amber and grey texts read on them.
        c.fill(s.x0, s.y0, s.x1, s.y1, PLATE);
        c.frame(s.x0 - 1, s.y0 - 1, s.x1 + 1, s.y1 + 1, STEEL_EDGE);
        if (s.action == 27) centred(c, "HSD", (s.x0 + s.x1) / 2, s.y0, 1, LABEL);
    }
    return c.pixels;
}

std::vector<uint8_t> cockpit_panel_pixels(int view_kind) {
    switch (view_kind) {
        case 0: return interceptor_panel(true).pixels;
        case 1: return interceptor_panel(false).pixels;
        case 11: return turret_panel().pixels;
        case 12: return shuttle_panel().pixels;
        case 16: return atv_panel().pixels;
        default: return {};
    }
}

namespace {

void add_cockpit_pictures(SampleData& data) {
    data.add(LIB_PICTURES, "SBBRIDGE.CAF", overlay_build(W, H, bridge_picture_pixels()));
    for (int k = 0; k < 5; ++k)
        data.add(LIB_PICTURES, cockpit_panel_names[k],
                 overlay_build(W, H, cockpit_panel_pixels(cockpit_panel_views[k])));
}

}  // namespace

DATABUILD_CONTRIBUTOR(cockpit_pictures, 46, add_cockpit_pictures);

}  // namespace databuild
