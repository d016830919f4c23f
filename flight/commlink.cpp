// The talking heads: the bridge officers' faces and lines, the pilots' lines
// on the bridge, and the face of the left cockpit display with its static
// and its two bars.
#include "flight/commlink.h"

#include <algorithm>
#include <cstring>

#include "core/mfs.h"
#include "flight/cockpit_panel.h"
#include "flight/crew_messages.h"
#include "gfx2d/blit.h"
#include "gfx2d/clip.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/craft_table.h"
#include "scene/anim_texture.h"
#include "scene/view.h"
#include "world/object_names.h"

namespace {

// Shows who is speaking, by two routes. On the running capital ship, talking_head_show draws
// officers and pilots at once, the officers from faces that commlink_init decoded; otherwise it
// leaves a request through face_set, which face_draw decodes and uses up when the display is
// drawn. Both routes blit from scratch_bitmap through face_rows, so a face must be placed there
// just before its blit. Until commlink_init has run, the officers' boxes show text without a face.
constexpr int32_t FACE_W = 71, FACE_H = 83;
constexpr int NOISE_WRAP = 96;

// The first frame of each officer's face, decoded once at start-up; a face
// that is missing or of another size leaves its slot zero and is not drawn.
uint8_t officer_faces[9][FACE_W * FACE_H];
bool officer_face_ok[9];
const uint8_t* face_rows[FACE_H];

struct FaceBox {
    int32_t x0, y0, tx, ty, flags;
};
const FaceBox boxes_hi[9] = {{},
                             {544, 9, 543, 9, 4},
                             {48, 57, 97, 112, 2},
                             {448, 27, 447, 27, 4},
                             {96, 48, 144, 103, 2},
                             {144, 39, 191, 94, 2},
                             {592, 0, 591, 0, 4},
                             {0, 66, 49, 121, 2},
                             {496, 18, 495, 18, 4}};
const FaceBox boxes_lo[9] = {{},
                             {272, 6, 271, 6, 4},
                             {24, 13, 49, 44, 2},
                             {224, 18, 223, 18, 4},
                             {48, 7, 72, 38, 2},
                             {72, 1, 95, 32, 2},
                             {296, 0, 295, 0, 4},
                             {0, 19, 25, 50, 2},
                             {248, 12, 247, 12, 4}};

// A single slot, so a second face_set before face_draw replaces the first request.
struct PendingFace {
    MfsEntry* entry;
    int32_t mode, level, ff, lf;
    bool pending;
} face;
int noise_pos = 0;

void build_face_rows() {
    for (int32_t r = 0; r < FACE_H; ++r) face_rows[r] = scratch_bitmap + r * FACE_W;
}

int16_t next_noise() {
    const int16_t v = noise_table[noise_pos];
    if (++noise_pos >= NOISE_WRAP) noise_pos = 0;
    return v;
}

bool aboard_running_ship() {
    return commanded_craft && commanded_craft->is_capital_ship &&
           craft_table[CRAFT_CAPITAL_SHIP].active != 0;
}

}  // namespace

// Negative speakers are negated for the lookup: -3 reads outside_characters[3]. A number outside
// both ranges gives nullptr.
const char* face_file_name(int32_t speaker) {
    if (speaker >= 0 && speaker <= 16) return crew_speakers[speaker].face;
    if (speaker <= -1 && speaker >= -OUTSIDE_CHARACTER_COUNT)
        return outside_characters[-speaker].face;
    return nullptr;
}

void commlink_init() {
    build_face_rows();
    for (int32_t s = 1; s <= 8; ++s) {
        std::memset(officer_faces[s], 0, sizeof officer_faces[s]);
        officer_face_ok[s] = false;
        MfsEntry* entry = MfsFindEntry(lib_frontend, face_file_name(s));
        int16_t w = 0, h = 0;
        if (!entry ||
            !anim_unpack_entry(nullptr, lib_frontend, entry, &w, &h, 0, SCRATCH_BITMAP_SIZE))
            continue;
        // The copy is capped at the slot's 71 * 83 = 5893 bytes, so a larger picture cannot
        // overrun it; its size then leaves the flag false.
        const size_t n = std::min<size_t>(size_t(w) * size_t(h), sizeof officer_faces[s]);
        std::memcpy(officer_faces[s], scratch_bitmap, n);
        officer_face_ok[s] = w == FACE_W && h == FACE_H;
    }
    crew_message_flush();
    face = {};
}

void face_set(MfsEntry* entry, int32_t mode, int32_t level, int32_t ff, int32_t lf) {
    face = {entry, mode, level, ff, lf, true};
}

void officer_face_text(int32_t speaker, const char* text) {
    if (speaker < 1 || speaker > 8) return;
    const FaceBox& b = hires ? boxes_hi[speaker] : boxes_lo[speaker];
    const int32_t w = hires ? 47 : 23, h = hires ? 55 : 31;
    int32_t saved[4];
    // The boxes are screen positions, so the caller's clip is lifted for the drawing and put back
    // before returning.
    clip_save(saved);
    clip_reset();
    fill_rect(b.x0, b.y0, b.x0 + w, b.y0 + h, 0, 1);
    draw_text(text ? text : "", b.tx, b.ty, b.flags, 0, 15);
    if (officer_face_ok[speaker]) {
        build_face_rows();
        std::memcpy(scratch_bitmap, officer_faces[speaker], sizeof officer_faces[speaker]);
        blit_scaled(b.y0, b.y0 + h, b.x0, b.x0 + w, 0, FACE_H - 1, 0, FACE_W - 1, face_rows);
    }
    clip_restore(saved);
}

void pilot_text(int32_t queue, const char* text) {
    if (queue < 9 || queue > 12) return;
    int32_t saved[4];
    clip_save(saved);
    clip_reset();
    // Rows are 15 pixels apart: queue 11 stands at 125 + 2 * 15 = 155, plus the panel's shift.
    draw_text(text ? text : "", 620, 125 + (queue - 9) * 15 + panel_offset_y, 6, 0, 15);
    clip_restore(saved);
}

void talking_head_show(int32_t queue, CrewMessage* m, int32_t level) {
    if (!m) return;
    const bool officer = m->speaker >= 1 && m->speaker <= 8;
    const bool pilot = m->speaker >= 9 && m->speaker <= 16;
    const char* line = m->text && *m->text ? m->text : m->name;
    if (aboard_running_ship()) {
        if (officer) officer_face_text(m->speaker, line);
        if (pilot && hires) pilot_text(queue, line);
        // Officers and pilots end here even when nothing was drawn, as for a pilot in low
        // resolution; other speakers go on to the display.
        if (officer || pilot) return;
    }
    if (!commanded_craft || !commanded_craft->face_flag || m->speaker == 0) return;
    // The entry found is kept in the message, so later calls skip the search; a failed search is
    // repeated.
    if (!m->face) m->face = MfsFindEntry(lib_frontend, face_file_name(m->speaker));
    const bool clean = (officer && commanded_craft->is_capital_ship) || m->phase == 0;
    face_set(m->face, clean ? 0 : 1, level, -1, -1);
}

int32_t face_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t bars, int32_t,
                  int32_t noise) {
    if (!face.pending) return 0;
    // Cleared before any test can fail, so a request whose picture cannot be used is dropped and
    // not tried again.
    face.pending = false;
    if (!face.entry || y1 <= y0) return 0;
    int16_t w = 0, h = 0;
    if (!anim_unpack_entry(nullptr, lib_frontend, face.entry, &w, &h, 0, SCRATCH_BITMAP_SIZE))
        return 0;
    if (w != FACE_W || h != FACE_H) return 0;
    int32_t saved[4];
    clip_save(saved);
    clip_reset();
    fill_rect(x0, y0, x1, y1, 0, 1);
    if (noise && face.mode == 1) {
        for (int32_t i = 0; i < FACE_W * FACE_H; ++i) {
            uint8_t& px = scratch_bitmap[i];
            if (px == 0) continue;
            // The level is a bit mask. With level 3, pixel 40 and draws of 1 and 2, the first draw
            // selects the pixel and the second gives darken_remap[40 ^ 2], entry 42; level 0
            // changes nothing.
            if ((next_noise() & face.level) != 0)
                px = darken_remap[uint8_t(px ^ (next_noise() & face.level))];
        }
    }
    build_face_rows();
    // The face keeps its proportions: a box 83 high gives a width of 71, centred between x0 and
    // x1.
    const int32_t fw = (y1 - y0) * w / h;
    const int32_t left = (x0 + x1) / 2 - fw / 2;
    blit_scaled(y0, y1, left, left + fw, 0, FACE_H - 1, 0, FACE_W - 1, face_rows);
    if (bars && face.ff >= 0 && face.lf >= 0) {
        const int32_t margin = (x1 - x0) - fw;
        const int32_t lx = x0 + margin / 4, rx = x1 - margin / 4;
        draw_text("FF", lx, y1 + 1, 8, 0, 15);
        draw_text("LF", rx, y1 + 1, 8, 0, 15);
        const int32_t height = (y1 - y0) - 8;
        const int32_t half = margin / 8;
        auto bar = [&](int32_t cx, int32_t percent) {
            // The bar is built of lines on every second row. With y1 - y0 = 88 the height is 80,
            // and 50 percent gives top = y1 - 40, which is 20 lines.
            const int32_t top = y1 - height * percent / 100;
            for (int32_t y = y1; y > top; y -= 2) fill_rect(cx - half, y, cx + half, y, 7, 1);
        };
        // FF is drawn inverted: a value of 30 gives a 70 percent bar, while LF is drawn as it is.
        bar(lx, 100 - face.ff);
        bar(rx, face.lf);
    }
    clip_restore(saved);
    return 1;
}
