/*
 * Unpacks run-length coded animation frames and draws animated faces with them. For such a face,
 * face_poly_draw has a frame chosen from the clocks, found in the library and unpacked into
 * scratch_bitmap, then fills the polygon from anim_texture; other faces go to poly_draw.
 * anim_texture owns no pixels: its rows point into scratch_bitmap, so a frame lasts only until
 * something else is unpacked there and must be drawn at once.
 */
#include "scene/anim_texture.h"

#include <algorithm>
#include <cstring>

#include "core/mfs.h"
#include "gfx2d/poly.h"
#include "gfx2d/rle.h"
#include "gfx2d/screen.h"
#include "gfx2d/texture.h"
#include "platform/byte_order.h"
#include "scene/anim_entries.h"
#include "scene/draw_grp.h"
#include "scene/model_face.h"
#include "scene/view.h"

namespace {

// Also the tallest frame anim_face_frame accepts, as each picture row needs a pointer.
constexpr int32_t ANIM_ROW_SLOTS = 256;
uint8_t* anim_rows[ANIM_ROW_SLOTS];

constexpr size_t CAF_HEADER_BYTES = 4;  // width, height

}  // namespace

Texture anim_texture = {0, 0, anim_rows, 0, 0, 0, nullptr, nullptr};

uint8_t* anim_unpack_entry(uint8_t* dest, int32_t lib, MfsEntry* entry, int16_t* width,
                           int16_t* height, int32_t transparent, size_t capacity) {
    if (!entry || entry->size < int32_t(CAF_HEADER_BYTES)) return nullptr;
    const auto* data = static_cast<const uint8_t*>(DerefLink(lib, entry));
    if (!data) return nullptr;
    int16_t w = le_s16(data), h = le_s16(data + 2);
    // Stored before the size check, so the caller may get dimensions even when the result is null.
    if (width) *width = w;
    if (height) *height = h;
    uint8_t* target = dest ? dest : scratch_bitmap;
    // Without a destination the scratch buffer's own size is the limit and the caller's capacity
    // is ignored.
    if (!dest) capacity = SCRATCH_BITMAP_SIZE;
    // Negative sizes are refused before the casts to size_t, which would turn them into huge
    // values.
    if (!target || w < 0 || h < 0 || size_t(w) * size_t(h) > capacity) return nullptr;
    uint8_t* target_end = target + size_t(w) * size_t(h);
    const uint8_t* packets = data + CAF_HEADER_BYTES;
    const uint8_t* packets_end = data + entry->size;
    // The transparent flag counts only with a caller's buffer; scratch_bitmap gets the plain
    // decode either way.
    if (transparent && dest)
        rle_decode_transparent(target, target_end, packets, packets_end);
    else
        rle_decode(target, target_end, packets, packets_end);
    return target;
}

const uint8_t* anim_unpack_shaded(uint8_t* dest, uint8_t* end, const uint8_t* packets,
                                  const uint8_t* packets_end, int32_t level) {
    // Level 32 means colours as stored, so the shade table is bypassed.
    if (level == 32) return rle_decode_transparent(dest, end, packets, packets_end);
    const uint8_t* shades = shade_table[std::clamp(level, 0, 63)];
    RlePacket packet;
    while (dest < end && rle_next_packet(packets, packets_end, &packet)) {
        // A packet running past the end is cut: a count of 10 with 4 pixels left writes 4.
        int32_t n = int32_t(std::min<ptrdiff_t>(packet.count, end - dest));
        if (packet.run) {
            // Colour 0 is transparent: the destination keeps its pixels but is still stepped over.
            // The test is on the stored colour, so one that shades to 0 is still written.
            if (packet.colour) std::memset(dest, shades[packet.colour], size_t(n));
        } else {
            for (int32_t i = 0; i < n; ++i)
                if (packet.literal[i]) dest[i] = shades[packet.literal[i]];
        }
        dest += n;
    }
    return packets;
}

const uint8_t* anim_face_frame(int32_t index, int32_t mode, int32_t start, uint32_t frame_clock,
                               int32_t object_clock) {
    if (index < 0 || index >= ANIM_ENTRY_COUNT) return nullptr;
    AnimEntry& entry = anim_entries[index];
    int32_t frame;
    if (mode < 0) {
        // A single-frame animation would make the modulus below zero.
        if (entry.last == entry.first) return nullptr;
        // The modulus is last - first, so frame last never shows, and the
        // result is not offset by first.
        frame = int32_t(frame_clock % uint32_t(entry.last - entry.first));
    } else {
        // Plays once from the start step, with both clocks cut to 16 bits. For laser1, frames 0 to
        // 7, started at 100, clock 103 shows frame 3, while 99 and 108 show nothing.
        int16_t now = int16_t(object_clock), from = int16_t(start);
        if (from > now || from + (entry.last - entry.first) < now) return nullptr;
        frame = int16_t(entry.first + (now - from));
    }
    if (!entry.links || frame < 0 || frame > entry.last) return nullptr;
    MfsEntry*& slot = entry.links[frame];
    // An empty slot, or one whose entry has size 0, is looked up again by name, and the result is
    // kept for next time.
    if (!slot || slot->size == 0) slot = anim_find_frame(entry, frame);
    if (!slot) return nullptr;
    int16_t w = 0, h = 0;
    if (!anim_unpack_entry(nullptr, lib_ids[LIB_SLOT_PICTURES], slot, &w, &h, 0, 0)) return nullptr;
    if (h > ANIM_ROW_SLOTS) return nullptr;
    // Only a change of size needs new rows; a frame of the same size replaces the pixels under the
    // existing pointers.
    if (w != anim_texture.width || h != anim_texture.height) {
        anim_texture.width = w;
        anim_texture.height = h;
        // For a 128 by 128 frame the mask is 16383 and the loop below stops at log2 7.
        anim_texture.size_mask = uint32_t(int32_t(w) * h - 1);
        anim_texture.width_log2 = 1;
        while ((1 << anim_texture.width_log2) < w) ++anim_texture.width_log2;
        for (int32_t i = 0; i < h; ++i) anim_rows[i] = scratch_bitmap + size_t(i) * size_t(w);
    }
    return scratch_bitmap;
}

const uint8_t* anim_frame_texture(const FaceMaterial* material) {
    // An animated face keeps its animation's index in its colour and its
    // play mode and start step where other faces keep their normal.
    if (!material || !material->face) return nullptr;
    const ModelFace& face = *material->face;
    return anim_face_frame(face.colour, face.normal[FACE_ANIM_PLAY_MODE],
                           face.normal[FACE_ANIM_START_STEP], uint32_t(anim_frame_clock),
                           anim_object_clock);
}

void face_poly_draw(ScreenVertex** vertices, int32_t count, int32_t brightness,
                    const FaceMaterial* material, int32_t allow) {
    if (material && (material->flags & MATERIAL_ANIMATED)) {
        // With no frame to show, such as before its start step or after its last frame, the face
        // is left undrawn rather than passed to poly_draw.
        if (anim_frame_texture(material)) poly_fill_sprite(vertices, count, &anim_texture);
        return;
    }
    poly_draw(vertices, count, brightness, material, allow);
}
