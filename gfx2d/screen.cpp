#include "gfx2d/screen.h"

#include <cstdlib>
#include <cstring>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/mfs.h"
#include "gfx2d/palette.h"
#include "gfx2d/rle.h"
#include "platform/input.h"
#include "platform/video.h"

int32_t hires = 0;
int32_t screen_width = 320;
int32_t screen_height = 200;
int32_t row_stride = 320;
int32_t view_centre_x = 160, view_centre_y = 100;
int32_t view_scale_x = 160, view_scale_y = 100;
int32_t screen_centre_x = 160, screen_centre_y = 100;

uint8_t* screen_block = nullptr;
uint8_t* back_buffer = nullptr;
uint8_t* background_buffer = nullptr;
uint8_t* row_table[SCREEN_MAX_HEIGHT];
uint8_t* background_rows[SCREEN_MAX_HEIGHT];
uint8_t* screen_memory = nullptr;
uint8_t* scratch_bitmap = nullptr;

int32_t graph_mode_on = 0;
Region* palette_region = nullptr;

int32_t overlay_run_count = 0;
OverlayRun* overlay_runs = nullptr;
int32_t span_copy_full = 1;

namespace {

constexpr uint32_t BANK = PLAT_BANK_SIZE;

// The scratch picture seen as the run records it holds while a list is built.
OverlayRun* scratch_runs() {
    scratch_bitmap_alloc();
    return reinterpret_cast<OverlayRun*>(scratch_bitmap);
}

// Builds run lists in the scratch area; records that would not fit are
// dropped, so a picture with more see-through runs than the area holds loses
// its last runs instead of overrunning it.
struct RunBuilder {
    OverlayRun* runs = scratch_runs();
    int32_t count = 0;
    bool full = false;

    bool add(uint32_t source, uint32_t length, uint32_t destination) {
        if (count >= SCRATCH_RUN_CAPACITY) {
            full = true;
            return false;
        }
        runs[count++] = OverlayRun{source, length, destination};
        return true;
    }
};

OverlayRun* copy_runs(const OverlayRun* runs, int32_t count, int line) {
    size_t bytes = sizeof(OverlayRun) * size_t(count > 0 ? count : 1);
    OverlayRun* copy = static_cast<OverlayRun*>(std::malloc(bytes));
    if (!copy) alloc_failed("gl", line);
    if (count > 0) std::memcpy(copy, runs, sizeof(OverlayRun) * size_t(count));
    return copy;
}

// Writes the see-through runs of the first list, split at every 64 KB bank,
// into the scratch area; returns the record count.
int32_t split_at_banks(const OverlayRun* runs, int32_t count) {
    RunBuilder out;
    uint32_t bank = count > 0 ? runs[0].source / BANK : 0;
    out.add(bank, 0, 0);
    for (int32_t i = 0; i < count && !out.full; ++i) {
        uint32_t source = runs[i].source;
        uint32_t length = runs[i].length;
        if (length == 0) continue;  // would become a bank record
        if (source / BANK != bank) {
            bank = source / BANK;
            if (!out.add(bank, 0, 0)) break;
        }
        uint32_t offset = source % BANK;
        while (offset + length > BANK) {
            uint32_t first = BANK - offset;
            if (!out.add(source, first, offset)) break;
            ++bank;
            if (!out.add(bank, 0, 0)) break;
            source += first;
            length -= first;
            offset = 0;
        }
        if (out.full || !out.add(source, length, offset)) break;
    }
    return out.count;
}

// The first list is in the scratch area: copy it out, split it back into the
// scratch area and keep the split list.
void finish_run_list(int32_t count) {
    OverlayRun* first = copy_runs(scratch_runs(), count, 723);
    std::free(overlay_runs);
    overlay_runs = first;
    overlay_run_count = count;

    int32_t split = split_at_banks(overlay_runs, count);
    OverlayRun* final_runs = copy_runs(scratch_runs(), split, 769);
    std::free(overlay_runs);
    overlay_runs = final_runs;
    overlay_run_count = split;
    gl_save_background();
}

// Copies length bytes into linear video memory at offset, through the bank
// window, a bank at a time.
void write_video(uint32_t offset, const uint8_t* source, uint32_t length) {
    while (length > 0) {
        plat_video_bank_select(int(offset / BANK));
        uint8_t* window = plat_video_bank_window();
        uint32_t in_bank = offset % BANK;
        uint32_t n = BANK - in_bank < length ? BANK - in_bank : length;
        std::memcpy(window + in_bank, source, n);
        offset += n;
        source += n;
        length -= n;
    }
}

uint8_t* bank_window(uint8_t* destination_base, uint32_t bank) {
    plat_video_bank_select(int(bank));
    if (destination_base == screen_memory) return plat_video_bank_window();
    return destination_base + size_t(bank) * BANK;
}

// Byte by byte up to 4 bytes; longer copies align the source to 4 bytes
// first, then move whole groups. memcpy does the grouping for us.
void copy_bytes(uint8_t* dst, const uint8_t* src, uint32_t length) {
    if (length <= 4) {
        for (uint32_t i = 0; i < length; ++i) dst[i] = src[i];
        return;
    }
    std::memcpy(dst, src, length);
}

// One 4-byte group to the destination and the kept copy when it changed.
void copy_group_if_changed(uint8_t* dst, uint8_t* src) {
    uint32_t now, before;
    std::memcpy(&now, src, 4);
    uint8_t* kept = src + BACKGROUND_OFFSET;
    std::memcpy(&before, kept, 4);
    if (now != before) {
        std::memcpy(dst, &now, 4);
        std::memcpy(kept, &now, 4);
    }
}

// Groups 4-byte groups at once. Most blocks of a still view are unchanged:
// an OR of differences, in 16-byte vectors with two accumulators so that the
// ORs do not wait on one another, says so at the least cost. A block whose
// groups all changed is copied at once; one where only some did is gone
// through in quarters down to single groups. Either way exactly the groups
// that differ are written.
template <uint32_t Groups>
void copy_block_if_changed(uint8_t* dst, uint8_t* src) {
    static_assert(Groups >= 4 && Groups % 4 == 0);
    uint8_t* kept = src + BACKGROUND_OFFSET;
    typedef uint64_t Wide __attribute__((vector_size(16)));
    Wide diff[4] = {};
#pragma GCC unroll 32
    for (uint32_t i = 0; i < 4 * Groups; i += 16) {
        Wide now, before;
        std::memcpy(&now, src + i, 16);
        std::memcpy(&before, kept + i, 16);
        diff[(i / 16) % 4] |= now ^ before;
    }
    Wide any = (diff[0] | diff[1]) | (diff[2] | diff[3]);
    if ((any[0] | any[1]) == 0) return;
    uint32_t changed = 0;
#pragma GCC unroll 32
    for (uint32_t g = 0; g < Groups; ++g) {
        uint32_t now, before;
        std::memcpy(&now, src + 4 * g, 4);
        std::memcpy(&before, kept + 4 * g, 4);
        changed += now != before;
    }
    if (changed == Groups) {
        std::memcpy(dst, src, 4 * Groups);
        std::memcpy(kept, src, 4 * Groups);
    } else if constexpr (Groups > 4) {
        for (uint32_t q = 0; q < 4 * Groups; q += 16) copy_block_if_changed<4>(dst + q, src + q);
    } else {
        for (uint32_t g = 0; g < Groups; ++g) copy_group_if_changed(dst + 4 * g, src + 4 * g);
    }
}

}  // namespace

void scratch_bitmap_alloc() {
    if (scratch_bitmap) return;
    scratch_bitmap = static_cast<uint8_t*>(std::calloc(1, SCRATCH_BITMAP_SIZE));
    if (!scratch_bitmap) alloc_failed("diruruvi", __LINE__);
}

void init_graph_mode() {
    if (hires) {
        screen_width = 640;
        screen_height = 480;
    } else {
        screen_width = 320;
        screen_height = 200;
    }
    row_stride = screen_width;
    view_centre_x = screen_centre_x = screen_width / 2;
    view_centre_y = screen_centre_y = screen_height / 2;
    view_scale_x = view_centre_x;
    view_scale_y = view_centre_y;

    if (!screen_block) {
        screen_block = static_cast<uint8_t*>(std::malloc(SCREEN_BLOCK_SIZE));
        if (!screen_block) alloc_failed("gl", 874);
        uintptr_t start = reinterpret_cast<uintptr_t>(screen_block);
        back_buffer = screen_block + ((4 - start % 4) % 4);
        background_buffer = back_buffer + BACKGROUND_OFFSET;
        std::memset(back_buffer, 0, BACK_BUFFER_SIZE);
        // The slack after the background is never shown; keep it defined.
        std::memset(back_buffer + BACK_BUFFER_SIZE, 0,
                    SCREEN_BLOCK_SIZE - BACK_BUFFER_SIZE - size_t(back_buffer - screen_block));
        shutdown_register(SHUTDOWN_LEAVE_GRAPH_MODE, leave_graph_mode);
    }
    for (int32_t y = 0; y < SCREEN_MAX_HEIGHT; ++y) {
        row_table[y] = back_buffer + size_t(y) * size_t(row_stride);
        background_rows[y] = background_buffer + size_t(y) * size_t(row_stride);
    }
    if (!screen_memory) screen_memory = plat_video_memory();
}

void enter_graph_mode() {
    palette_fade_out();
    palette_region = nullptr;
    // The platform draws the pointer itself: there is no mouse event handler
    // to remove or install, only graph_mode_on to keep.
    plat_video_mode_set(hires ? PLAT_MODE_640x480 : PLAT_MODE_320x200);
    screen_memory = plat_video_memory();
    if (log_level >= 0) {
        uint8_t black[768] = {};
        plat_dac_write(0, 256, black);
    }
    plat_mouse_limits(0, 0, plat_video_width() - 1, plat_video_height() - 1 - 16);
    plat_mouse_show(true);
    graph_mode_on = 1;
}

void leave_graph_mode() {
    palette_fade_out();
    palette_region = nullptr;
    graph_mode_on = 0;
    plat_video_mode_set(PLAT_MODE_TEXT);
}

void gl_load_overlay(const char* name) {
    if (name) {
        int32_t lib = lib_ids[LIB_SLOT_PICTURES];
        MfsEntry* entry = MfsFindEntry(lib, name);
        if (entry) {
            const uint8_t* data = static_cast<const uint8_t*>(DerefLink(lib, entry));
            if (data) {
                gl_load_overlay_data(data, size_t(entry->size > 0 ? entry->size : 0));
                return;
            }
        }
    }
    if (!back_buffer) init_graph_mode();
    RunBuilder list;
    list.add(0, uint32_t(screen_width) * uint32_t(screen_height), 0);
    finish_run_list(list.count);
}

void gl_load_overlay_data(const uint8_t* data, size_t size) {
    if (!back_buffer) init_graph_mode();
    RunBuilder list;
    bool open = false;  // the last record is still growing
    auto see_through = [&](uint32_t p, uint32_t n) {
        if (open) {
            list.runs[list.count - 1].length += n;
        } else if (list.add(p, n, p)) {
            open = true;
        }
    };

    const uint8_t* src = size > 4 ? data + 4 : data + size;
    const uint8_t* end = data + size;
    uint32_t total = uint32_t(screen_width) * uint32_t(screen_height);
    uint32_t p = 0;
    RlePacket packet;
    while (p < total && rle_next_packet(src, end, &packet)) {
        uint32_t n = uint32_t(packet.count);
        if (n > total - p) n = total - p;
        // A packet of no pixels changes nothing; above all it must not add a
        // record of length 0, which the list reads as a bank switch.
        if (n == 0) continue;
        if (packet.run) {
            std::memset(back_buffer + p, packet.colour, n);
            if (packet.colour == 0)
                see_through(p, n);
            else
                open = false;
        } else {
            for (uint32_t i = 0; i < n; ++i) {
                uint8_t c = packet.literal[i];
                back_buffer[p + i] = c;
                if (c == 0)
                    see_through(p + i, 1);
                else
                    open = false;
            }
        }
        p += n;
    }
    finish_run_list(list.count);
}

void gl_save_background() {
    if (!back_buffer) return;
    for (int32_t y = 0; y < screen_height; ++y)
        std::memcpy(background_rows[y], row_table[y], size_t(screen_width));
}

namespace {
void (*before_present_hook)() = nullptr;
void (*after_present_hook)() = nullptr;
}  // namespace

void present_hooks_register(void (*before)(), void (*after)()) {
    before_present_hook = before;
    after_present_hook = after;
}

void present_frame() {
    if (!back_buffer) return;
    if (before_present_hook) before_present_hook();
    if (hires) {
        for (int32_t y = 0; y < screen_height; ++y)
            write_video(uint32_t(y) * uint32_t(screen_width), row_table[y], uint32_t(screen_width));
    } else {
        std::memcpy(screen_memory, back_buffer, 64000);
    }
    if (after_present_hook) after_present_hook();
}

void clear_back_buffer(int32_t colour) {
    if (!back_buffer) return;
    for (int32_t y = 0; y < screen_height; ++y)
        std::memset(row_table[y], colour & 0xFF, size_t(screen_width));
}

void copy_span_list(int32_t count, const OverlayRun* runs, uint8_t* destination_base,
                    const uint8_t* source_base) {
    uint8_t* window = destination_base;
    for (int32_t i = 0; i < count; ++i) {
        const OverlayRun& r = runs[i];
        if (r.length == 0)
            window = bank_window(destination_base, r.source);
        else
            copy_bytes(window + r.destination, source_base + r.source, r.length);
    }
}

void copy_span_list_changed(int32_t count, const OverlayRun* runs, uint8_t* destination_base,
                            uint8_t* source_base) {
    uint8_t* window = destination_base;
    for (int32_t i = 0; i < count; ++i) {
        const OverlayRun& r = runs[i];
        if (r.length == 0) {
            window = bank_window(destination_base, r.source);
            continue;
        }
        uint8_t* dst = window + r.destination;
        uint8_t* src = source_base + r.source;
        uint32_t length = r.length;
        if (length <= 4) {
            copy_bytes(dst, src, length);
            continue;
        }
        uint32_t head = uint32_t((4 - reinterpret_cast<uintptr_t>(src) % 4) % 4);
        copy_bytes(dst, src, head);
        uint32_t i_byte = head;
        // The groups of a run that did not change at all are passed over by
        // one library compare, the fastest the host has; the rest in wide
        // blocks first, then narrower ones.
        uint32_t groups_end = head + (length - head) / 4 * 4;
        if (std::memcmp(src + head, src + head + BACKGROUND_OFFSET, groups_end - head) == 0)
            i_byte = groups_end;
        for (; i_byte + 128 <= length; i_byte += 128)
            copy_block_if_changed<32>(dst + i_byte, src + i_byte);
        for (; i_byte + 64 <= length; i_byte += 64)
            copy_block_if_changed<16>(dst + i_byte, src + i_byte);
        for (; i_byte + 16 <= length; i_byte += 16)
            copy_block_if_changed<4>(dst + i_byte, src + i_byte);
        for (; i_byte + 4 <= length; i_byte += 4) copy_group_if_changed(dst + i_byte, src + i_byte);
        copy_bytes(dst + i_byte, src + i_byte, length - i_byte);
    }
}

void gl_free() {
    std::free(overlay_runs);
    overlay_runs = nullptr;
    overlay_run_count = 0;
    std::free(scratch_bitmap);
    scratch_bitmap = nullptr;
    std::free(screen_block);
    screen_block = back_buffer = background_buffer = nullptr;
    for (int32_t y = 0; y < SCREEN_MAX_HEIGHT; ++y) row_table[y] = background_rows[y] = nullptr;
}
