// The view overlay: the seat's own cockpit, or for the side, rear and
// external views the caption, the heading line and the message line; and
// the blinking MALFUNCTION of an unpowered view screen.
#include "flight/view_overlay.h"

#include <cstdio>
#include <cstring>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "flight/cockpit.h"
#include "flight/cockpit_panel.h"
#include "flight/craft_cockpits.h"
#include "flight/crew_messages.h"
#include "flight/flight_loop.h"
#include "gfx2d/clip.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "scene/view.h"
#include "sound/sound.h"
#include "world/object_names.h"
#include "world/region.h"

namespace {

// Resets the drawing area, then hands the frame to the seat's cockpit or, for views without one,
// composes the caption, heading and message lines itself. An empty caption also suppresses the
// heading line. MALFUNCTION is drawn last so that it lies over whichever overlay was chosen.
constexpr int32_t CAPTION_COLOUR = 15;
constexpr size_t CAPTION_SIZE = 128;

// Appends as much of text as fits, always leaving the buffer terminated.
void append(char* buffer, const char* text) {
    if (!text) return;
    const size_t used = std::strlen(buffer);
    if (used + 1 >= CAPTION_SIZE) return;
    std::snprintf(buffer + used, CAPTION_SIZE - used, "%s", text);
}

void caption_of_view(char* buffer) {
    buffer[0] = 0;
    const char* craft_name = commanded_craft ? object_display_name(commanded_craft) : "";
    const char* suffix = nullptr;
    switch (view_kind) {
        case 2: case 7: case 14: case 18: suffix = ": LEFT VIEW"; break;
        case 3: case 8: case 15: case 19: suffix = ": RIGHT VIEW"; break;
        case 6: case 13: case 17: suffix = ": REAR VIEW"; break;
        // The external view names the object looked at instead of the commanded craft, so it
        // returns before the shared ending.
        case VIEW_EXTERNAL: {
            static const char* const sides[4] = {"LOCKED", "FLOATING", "STATIC", "ALONGSIDE"};
            append(buffer, view_side >= 0 && view_side < 4 ? sides[view_side] : "");
            if (view_object) {
                append(buffer, " VIEW OF ");
                append(buffer, object_display_name(view_object));
            }
            return;
        }
        default: return;
    }
    append(buffer, craft_name);
    append(buffer, suffix);
}

}  // namespace

int32_t heading_degrees(const Matrix34& orientation) {
    const int32_t fx = orientation.m[0][0], fy = orientation.m[1][0], fz = orientation.m[2][0];
    const int16_t e = asin30(clamp_unit(fz));
    int32_t k, sine;
    fix_sincos(k, sine, e, 30);
    // A forward axis straight up or down has no heading.
    if (k == 0) return 0;
    // Rounding in the division can push the sine slightly past one, so it is clamped to what the
    // arcsine accepts.
    const int32_t s = clamp_unit(fix_shl_div(fy, k, 30));
    const int32_t t = fix_shl_div(fx, k, 30);
    int32_t a = uint16_t(asin30(s));
    // The arcsine covers the front half turn alone; a negative x part mirrors the angle into the
    // rear half, so 45 degrees becomes 135.
    if (t < 0) a = 0x8000 - a;
    // Adding 91, half a degree in units of 65536 to the turn, rounds to the nearest degree. The
    // mask wraps the sum, so an angle of 65500 (359.8 degrees) gives 0 and not 360.
    return int32_t(((uint32_t(a + 91) & 0xFFFF) * 360) >> 16);
}

void cockpit_overlay(Region* region, const Matrix34& m, int32_t scene_flag) {
    // Set before any cockpit draws, so that no offset, view rectangle or clip from the previous
    // frame carries over.
    panel_offset_y = 0;
    view_rectangle = {0, screen_width - 1, 0, screen_height - 1};
    clip_reset();
    switch (view_kind) {
        case VIEW_INTERCEPTOR: hud_interceptor_fwd(m); break;
        case VIEW_COPILOT: hud_interceptor_rear(m); break;
        case VIEW_CAMERA_POSITION: hud_turret(m); break;
        case VIEW_SHUTTLE: hud_shuttle(m); break;
        case VIEW_ATV: hud_atv(m); break;
        case VIEW_BRIDGE: bridge_draw(m, region); break;
        default: {
            if (log_file && !crew_view && setup_options[SETUP_SOUNDS] != 0) sound_debug_list();
            char caption[CAPTION_SIZE];
            caption_of_view(caption);
            if (caption[0]) {
                draw_text(caption, 0, 0, 0, 0, CAPTION_COLOUR);
                if (view_object) {
                    char line[CAPTION_SIZE];
                    const Region* r = view_object->region;
                    std::snprintf(line, sizeof line, "HEADING %03d REGION:%s",
                                  int(heading_degrees(view_object->orientation)),
                                  r && r->name ? r->name : "");
                    // Altitude is given just for regions with a surface.
                    if (r && r->surface != 0) {
                        char altitude[48];
                        std::snprintf(altitude, sizeof altitude, " ALTITUDE: %d MSL",
                                      int(view_object->position.z));
                        // The length is measured again because snprintf returns the length it
                        // wanted, which can exceed the buffer when a long region name is cut.
                        const size_t used = std::strlen(line);
                        std::snprintf(line + used, sizeof line - used, "%s", altitude);
                    }
                    draw_text(line, 0, hires ? 9 : 7, 0, 0, CAPTION_COLOUR);
                }
            }
            message_line_draw(0, screen_width - 1, screen_height - (hires ? 15 : 11),
                              screen_height - 1);
            break;
        }
    }
    // Blinks with blink_on while the scene is withheld; on the bridge it stands at half the usual
    // height.
    if (scene_flag == 0 && !blink_on)
        draw_text("MALFUNCTION", view_centre_x,
                  view_kind == VIEW_BRIDGE ? view_centre_y / 2 : view_centre_y, 9, 1, 4);
}
