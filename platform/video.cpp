// Video: the modes, video memory with its bank window, the DAC, and the
// refresh that shows them 70 times a second. A refresh whose picture is the
// one last presented presents nothing (an idle screen costs nothing); it is
// still counted, and the backend still sees it (frame dumps).
#include "platform/video.h"

#include <algorithm>
#include <cstring>

#include "platform/layer_state.h"

namespace plat_core {

// Turns palette indices in video memory, the DAC and the mouse pointer into 32-bit pictures for
// the backend. Callers change memory and layer state freely; nothing is shown until do_refresh
// runs, either from refresh_if_due on the schedule or at once from plat_video_refresh_now. It
// compares the current state with the copy in shown, and on a difference updates that copy,
// composes the picture and presents it. Code that needs a picture presented again regardless
// clears shown.valid.
alignas(64) uint8_t video_memory[VIDEO_BYTES];
uint16_t text_memory[80 * 25];
Shown shown;

namespace {

constexpr uint64_t REFRESH_HZ = 70;

// Fills 6-bit levels: the 16 standard colours, then 16 greys, with entries 32 to 255 left black.
void default_dac() {
    static const uint8_t ega[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                       {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                       {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                       {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    std::memset(layer.dac, 0, sizeof layer.dac);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) layer.dac[i * 3 + c] = ega[i][c];
    // Spreads the greys over the full range with rounding down: i = 1 gives 4, i = 8 gives 33 and
    // i = 15 gives 63.
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) layer.dac[(16 + i) * 3 + c] = uint8_t(i * 63 / 15);
}

void clear_text() {
    // A space (0x20) with attribute 0x07, light grey on black.
    for (uint16_t& cell : text_memory) cell = 0x0720;
}

// An unknown mode leaves w and h unset, so callers must test the result before using them.
bool mode_size(int mode, int* w, int* h) {
    switch (mode) {
        case PLAT_MODE_TEXT:
            *w = 640, *h = 400;
            return true;
        case PLAT_MODE_640x480x16:
        case PLAT_MODE_640x480:
            *w = 640, *h = 480;
            return true;
        case PLAT_MODE_320x200:
            *w = 320, *h = 200;
            return true;
        default:
            return false;
    }
}

// The bytes of video memory the picture shows (none in text mode).
size_t shown_bytes() {
    return layer.mode == PLAT_MODE_TEXT ? 0 : size_t(layer.width) * layer.height;
}

// The small comparisons come first and the large memory one last. Equal modes also mean equal
// sizes, so shown_bytes fits both sides. In text mode that is 0 bytes, so writing text alone never
// causes a present.
bool same_as_shown() {
    if (!shown.valid || shown.mode != layer.mode) return false;
    if (std::memcmp(shown.dac, layer.dac, sizeof shown.dac) != 0) return false;
    const bool pointer = layer.mouse_visible && layer.mode != PLAT_MODE_TEXT;
    if (shown.pointer_visible != pointer) return false;
    // Pointer details count only while it is drawn; moving a hidden mouse presents nothing.
    if (pointer && (shown.pointer_x != layer.mouse_x || shown.pointer_y != layer.mouse_y ||
                    shown.hot_x != layer.hot_x || shown.hot_y != layer.hot_y ||
                    std::memcmp(shown.screen_mask, layer.screen_mask, 256) != 0 ||
                    std::memcmp(shown.cursor_mask, layer.cursor_mask, 256) != 0))
        return false;
    return std::memcmp(shown.memory, video_memory, shown_bytes()) == 0;
}

void keep_as_shown() {
    shown.valid = true;
    shown.mode = layer.mode;
    std::memcpy(shown.dac, layer.dac, sizeof shown.dac);
    shown.pointer_visible = layer.mouse_visible && layer.mode != PLAT_MODE_TEXT;
    shown.pointer_x = layer.mouse_x;
    shown.pointer_y = layer.mouse_y;
    shown.hot_x = layer.hot_x;
    shown.hot_y = layer.hot_y;
    std::memcpy(shown.screen_mask, layer.screen_mask, 256);
    std::memcpy(shown.cursor_mask, layer.cursor_mask, 256);
    std::memcpy(shown.memory, video_memory, shown_bytes());
}

void do_refresh() {
    ++layer.refreshes;
    if (!same_as_shown()) {
        keep_as_shown();
        // Counted even when the backend has no present function, so the count does not depend on a
        // window.
        ++layer.presents;
        if (layer.backend && layer.backend->present) {
            // Large enough for the biggest mode; smaller pictures are packed at its start, width
            // pixels to a row.
            static uint32_t picture[640 * 480];
            plat_core_compose(picture, true);
            layer.backend->present(picture, layer.width, layer.height);
        }
    }
    if (layer.backend && layer.backend->after_refresh)
        layer.backend->after_refresh(layer.refreshes);
}

}  // namespace

// Multiplying before dividing keeps rounding from adding up: slot 0 is due 14285 us after the
// base, slot 1 at 28571 and slot 69 at exactly 1000000.
uint64_t refresh_due_us() {
    return layer.refresh_base_us + (layer.refresh_slot + 1) * 1000000 / REFRESH_HZ;
}

void restart_refresh_schedule() {
    layer.refresh_base_us = now_us();
    layer.refresh_slot = 0;
}

void refresh_if_due() {
    uint64_t now = now_us();
    if (now < refresh_due_us()) return;
    do_refresh();
    ++layer.refresh_slot;
    // After a long stall show one picture, not a burst of them.
    if (refresh_due_us() <= now) restart_refresh_schedule();
}

void reset_video() {
    layer.mode = PLAT_MODE_TEXT;
    layer.width = 640;
    layer.height = 400;
    layer.bank = 0;
    std::memset(video_memory, 0, sizeof video_memory);
    clear_text();
    default_dac();
    layer.refreshes = 0;
    layer.presents = 0;
    // Forces the first refresh after a reset to present, even if the picture matches the old one.
    shown.valid = false;
}

}  // namespace plat_core

using namespace plat_core;

// For when the presented picture no longer stands: the next refresh presents again though nothing
// in the layer changed.
void plat_core_picture_lost() {
    shown.valid = false;
}

bool plat_video_mode_test(int mode) {
    int w, h;
    return mode_size(mode, &w, &h);
}

bool plat_video_mode_set(int mode) {
    int w, h;
    // Refused before anything is touched, so a bad mode leaves the current screen as it was.
    if (!mode_size(mode, &w, &h)) return false;
    layer.mode = mode;
    layer.width = w;
    layer.height = h;
    layer.bank = 0;
    std::memset(video_memory, 0, sizeof video_memory);
    clear_text();
    default_dac();  // the BIOS loads its palette at every mode set
    // The limits are inclusive, so 320x200 gives 319 and 199. They are set before clamp_mouse so
    // that the pointer is held to the new picture.
    layer.limit_x0 = layer.limit_y0 = 0;
    layer.limit_x1 = w - 1;
    layer.limit_y1 = h - 1;
    clamp_mouse();
    // The backend hears last, when the layer already holds the new mode and size. Before
    // initialisation it is not told at all.
    if (layer.initialised && layer.backend->mode_changed) layer.backend->mode_changed(mode, w, h);
    return true;
}

int plat_video_mode_get() {
    return layer.mode;
}
int plat_video_width() {
    return layer.width;
}
int plat_video_height() {
    return layer.height;
}
uint8_t* plat_video_memory() {
    return video_memory;
}

void plat_video_bank_select(int bank) {
    // A bank out of range is ignored and the current one stays selected.
    if (bank >= 0 && bank < PLAT_VIDEO_BANKS) layer.bank = bank;
}
int plat_video_bank() {
    return layer.bank;
}
// Worked out from the bank at the time of the call; a pointer kept across a bank or mode change
// still addresses the old bank.
uint8_t* plat_video_bank_window() {
    return video_memory + size_t(layer.bank) * PLAT_BANK_SIZE;
}

void plat_dac_write(int first, int count, const uint8_t* rgb) {
    for (int i = 0; i < count; ++i) {
        int entry = first + i;
        // Skipped entries still use up their source triple: with first = -2 and count = 4, triples
        // 2 and 3 go to entries 0 and 1.
        if (entry < 0 || entry > 255) continue;
        for (int c = 0; c < 3; ++c) layer.dac[entry * 3 + c] = rgb[i * 3 + c] & 0x3F;
    }
}

// Entries outside 0 to 255 read as black, so count * 3 bytes are written whatever the range.
void plat_dac_read(int first, int count, uint8_t* rgb) {
    for (int i = 0; i < count; ++i) {
        int entry = first + i;
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = (entry >= 0 && entry <= 255) ? layer.dac[entry * 3 + c] : 0;
    }
}

void plat_video_wait_retrace() {
    if (!ensure_init()) return;
    uint32_t start = layer.refreshes;
    while (layer.refreshes == start) {
        plat_poll();
        // If the poll itself made the refresh, idling would wait on for a later deadline for no
        // reason.
        if (layer.refreshes != start) break;
        layer.backend->idle(next_deadline_us());
    }
}

uint32_t plat_video_refresh_count() {
    return layer.refreshes;
}

void plat_video_refresh_now() {
    do_refresh();
    // The next scheduled refresh then comes a full interval after this one.
    restart_refresh_schedule();
}

uint16_t* plat_text_memory() {
    return text_memory;
}

// Writes width x height pixels as 0x00RRGGBB without gaps between rows; out must have room for
// them. The pointer is drawn into out only, never into video memory.
void plat_core_compose(uint32_t* out, bool with_pointer) {
    const int w = layer.width, h = layer.height;
    uint32_t colour[256];
    for (int i = 0; i < 256; ++i)
        colour[i] = uint32_t(plat_dac_to_8bit(layer.dac[i * 3])) << 16 |
                    uint32_t(plat_dac_to_8bit(layer.dac[i * 3 + 1])) << 8 |
                    plat_dac_to_8bit(layer.dac[i * 3 + 2]);
    if (layer.mode == PLAT_MODE_TEXT) {
        // The text screen is not drawn: black.
        std::fill(out, out + size_t(w) * h, 0u);
        return;
    }
    // The 16-colour mode looks at the low four bits only, so a byte of 0x3A shows colour 0x0A.
    const uint8_t mask = layer.mode == PLAT_MODE_640x480x16 ? 0x0F : 0xFF;
    const size_t n = size_t(w) * h;
    for (size_t i = 0; i < n; ++i) out[i] = colour[video_memory[i] & mask];
    if (!with_pointer || !layer.mouse_visible) return;
    // The hot spot, not the corner, sits at the mouse position, so the 16x16 shape may hang over
    // an edge. At mouse_x 5 with hot_x 8, left is -3 and columns 0 to 2 are skipped.
    const int left = layer.mouse_x - layer.hot_x, top = layer.mouse_y - layer.hot_y;
    for (int r = 0; r < 16; ++r) {
        int y = top + r;
        if (y < 0 || y >= h) continue;
        for (int c = 0; c < 16; ++c) {
            int x = left + c;
            if (x < 0 || x >= w) continue;
            const uint8_t keep = layer.screen_mask[r * 16 + c];
            const uint8_t flip = layer.cursor_mask[r * 16 + c];
            if (keep == 0xFF && flip == 0) continue;
            uint8_t under = video_memory[size_t(y) * w + x] & mask;
            // The masks act on palette indices, not on colours: AND with keep, then XOR with flip.
            // Keep 0xFF and flip 0x0F turn index 0x05 into 0x0A, while keep 0 puts flip there
            // outright. The last mask holds the result within the mode's colours.
            out[size_t(y) * w + x] = colour[uint8_t((under & keep) ^ flip) & mask];
        }
    }
}
