/*
 * Decodes pictures and builds the textures of mixed ground codes. pteCreateTransitionTexture
 * copies the plain texture into the code's own cache entry, then paints over it the overlays that
 * pteGetOverlayByName finds in a ring of 16 or loads. Each load goes through the one pte_picture,
 * so its pixels must be used before the next load. pteTransitionEdge works on codes alone and
 * supplies the edge bits that the painting later reads.
 */
#include "pte/pte_transition.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/byte_order.h"
#include "pte/mem_files.h"
#include "pte/pte_config.h"
#include "pte/pte_fatal.h"
#include "pte/pte_log.h"
#include "pte/pte_paths.h"
#include "pte/pte_textures.h"

PcxPicture pte_picture = {};
size_t pte_picture_pixels = 0;

namespace {

constexpr int OVERLAY_SLOTS = 16;
constexpr size_t OVERLAY_BYTES = 4096;
constexpr size_t LARGEST_PICTURE = 256 * 256;

struct Overlay {
    char name[11];  // a transition name of 8 and its two-letter suffix
    uint8_t* pixels;
};
Overlay overlays[OVERLAY_SLOTS];
// Slots are reused in turn, so the seventeenth distinct overlay takes the place of the first.
int next_overlay = 0;
uint8_t overlay_work[OVERLAY_BYTES];
size_t picture_allocated = 0;  // the size of the last allocation

struct Edge {
    int32_t shift;
    int32_t clear_mask;
    const char* suffix;
};
constexpr Edge EDGES[4] = {{6, 831, "tn"}, {4, 975, "rn"}, {2, 1011, "bn"}, {0, 1020, "ln"}};

// The first pair whose 16 colours hold p moves it to its ramp.
uint8_t remap(int32_t p, const int32_t* base, const int32_t* mapto) {
    for (int k = 0; k < 4; ++k)
        if (base[k] <= p && p < base[k] + 16) return uint8_t(p - base[k] + mapto[k]);
    return uint8_t(p);
}

}  // namespace

int pteLoadPcx(const char* name, PcxPicture* picture, void*) {
    MemFile* f = MFSfopen(name, "rb", nullptr);
    uint8_t header[128];
    if (MFSfread(header, 1, sizeof header, f) != sizeof header) {
        MFSfclose(f);
        return 0;
    }
    std::memcpy(picture->header, header, sizeof header);
    // The extents are inclusive, so 0 to 63 is 64 pixels wide.
    const int32_t x_min = le_s16(header + 4), y_min = le_s16(header + 6);
    const int32_t x_max = le_s16(header + 8), y_max = le_s16(header + 10);
    if (x_max < x_min || y_max < y_min) {
        MFSfclose(f);
        return 0;
    }
    const size_t count = size_t(x_max - x_min + 1) * size_t(y_max - y_min + 1);
    if (count > LARGEST_PICTURE) {
        MFSfclose(f);
        return 0;
    }
    // The buffer is kept between loads and resized only when the pixel count changes.
    if (!picture->pixels) {
        picture->pixels = static_cast<uint8_t*>(std::malloc(count));
        if (!picture->pixels) pteEngineAbort("PCX: malloc failed");
        picture_allocated = count;
    } else if (count != picture_allocated) {
        auto* grown = static_cast<uint8_t*>(std::realloc(picture->pixels, count));
        if (!grown) pteEngineAbort("PCX: realloc failed");
        picture->pixels = grown;
        picture_allocated = count;
    }
    // The data is read as it stands (a CR LF pair is two pixels), and what
    // the file does not hold stays 0.
    std::memset(picture->pixels, 0, count);
    size_t at = 0;
    uint8_t byte = 0;
    while (at < count && MFSfread(&byte, 1, 1, f) == 1) {
        // Two set top bits mark a run: the low six bits are its length and the next byte its
        // colour, so 0xC5 0x07 is five pixels of 7. Colours from 0xC0 up can therefore only be
        // written as runs.
        if ((byte & 0xC0) == 0xC0) {
            size_t run = byte & 0x3F;
            uint8_t value = 0;
            if (MFSfread(&value, 1, 1, f) != 1) break;
            // A run past the end is cut to fit: with 4090 of 4096 pixels done, a run of 10 writes
            // 6.
            if (run > count - at) run = count - at;
            std::memset(picture->pixels + at, value, run);
            at += run;
        } else {
            picture->pixels[at++] = byte;
        }
    }
    MFSfclose(f);
    if (picture == &pte_picture) pte_picture_pixels = count;
    return header[1] == 5 ? 1 : 0;
}

int32_t pteTextureBase(int32_t code) {
    return ((code >> 8) & 3) * 341;
}

// Gives b with the edge field left open by keep_mask set to the kind of a, or 0xFFFF when nothing
// is to change. Only the higher kind of the two takes an edge, so a border is painted on one side.
// For a = 341, b = 1023 and mask 831, the result is 831 | 64 = 895.
int32_t pteTransitionEdge(int32_t a, int32_t b, int32_t keep_mask) {
    if (a >= 1024 || b >= 1024) return 0xFFFF;
    if (pteTextureClass(b) <= pteTextureClass(a)) return 0xFFFF;
    return (b & keep_mask) | (pteTextureBase(a) & ~keep_mask & 1023);
}

// A cached overlay is matched by name alone; base and mapto count only when it is loaded. The
// buffer returned belongs to the cache and is overwritten when its slot comes round again, so
// callers use it at once.
uint8_t* pteGetOverlayByName(const char* name, const int32_t* base, const int32_t* mapto) {
    for (const Overlay& o : overlays)
        if (o.pixels && std::strcmp(o.name, name) == 0) return o.pixels;
    char path[256];
    pte_terrain_path(path, primary_pte_path, name, ".pcx");
    if (!pteLoadPcx(path, &pte_picture, nullptr)) return nullptr;
    // A picture smaller than an overlay leaves zeros (transparent).
    const size_t n = pte_picture_pixels < OVERLAY_BYTES ? pte_picture_pixels : OVERLAY_BYTES;
    std::memset(overlay_work, 0, sizeof overlay_work);
    for (size_t i = 0; i < n; ++i) overlay_work[i] = remap(pte_picture.pixels[i], base, mapto);
    Overlay& o = overlays[next_overlay];
    if (!o.pixels) {
        o.pixels = static_cast<uint8_t*>(std::malloc(OVERLAY_BYTES));
        if (!o.pixels) pteFatalError("pteGetOverlayByName: out of memory");
    }
    std::memcpy(o.pixels, overlay_work, OVERLAY_BYTES);
    pte_copy_text(o.name, sizeof o.name, name);
    next_overlay = (next_overlay + 1) % OVERLAY_SLOTS;
    return o.pixels;
}

uint8_t* pteCreateTransitionTexture(int32_t code) {
    if (code > 1023 || code < 0) pteFatalError("pteCreateTransitionTexture(): invalid TextureId");
    const int32_t base = pteTextureBase(code);
    // Fetching the plain texture first also fills its cache entry, and a null here leaves the
    // entry of the code untouched.
    const uint8_t* under = pteGetTerrainTexture(base);
    if (!under) return nullptr;
    PteTextureEntry& entry = texture_cache[code];
    if (!pteAllocTexture(&entry, pteGetTextureRecord(base)))
        pteFatalError("Out off memory while allocating texture buffer");
    // Both buffers hold at least 4096 bytes whatever the record's size, so this copy stays inside
    // them.
    std::memcpy(entry.pixels, under, PTE_TEXTURE_MIN_BYTES);
    // Later edges paint over earlier ones where overlays meet: top, right, bottom, then left.
    for (const Edge& e : EDGES) {
        const int32_t kind = (code >> e.shift) & 3;
        // An edge of the cell's own kind needs no overlay. Code 831 has base 1023, and only its
        // top field, 0 against 3, differs.
        if (kind == ((base >> e.shift) & 3)) continue;
        const TerrainTextureRecord* r = pteGetTextureRecord(kind * 341);
        if (!r || !r->transition[0]) continue;
        char name[16];
        std::snprintf(name, sizeof name, "%s%s", r->transition, e.suffix);
        const uint8_t* overlay = pteGetOverlayByName(name, r->base, r->mapto);
        if (!overlay) {
            std::printf("Overlay not found: %s\n", name);
            std::fflush(stdout);
            pte_log_printf("Overlay not found: %s\n", name);
            // A missing overlay is reported and its edge left plain; the texture is still returned
            // and stays cached that way.
            continue;
        }
        for (size_t i = 0; i < OVERLAY_BYTES; ++i)
            if (overlay[i]) entry.pixels[i] = overlay[i];
    }
    return entry.pixels;
}

// Pointers and sizes are cleared along with the memory, so the next load allocates anew and no
// stale name can match.
void pte_transition_reset() {
    for (Overlay& o : overlays) {
        std::free(o.pixels);
        o.pixels = nullptr;
        o.name[0] = 0;
    }
    next_overlay = 0;
    std::free(pte_picture.pixels);
    pte_picture.pixels = nullptr;
    pte_picture_pixels = 0;
    picture_allocated = 0;
}

const char* pte_overlay_name(int i) {
    return i >= 0 && i < OVERLAY_SLOTS ? overlays[i].name : "";
}
