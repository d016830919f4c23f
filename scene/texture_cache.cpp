#include "scene/texture_cache.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/mfs.h"
#include "core/switches.h"
#include "gfx2d/palette.h"
#include "gfx2d/texture.h"
#include "platform/byte_order.h"
#include "platform/files.h"

Texture* texture_list = nullptr;

namespace {

constexpr size_t PCX_HEADER_BYTES = sizeof(PcxImage::header);
constexpr size_t PCX_PALETTE_BYTES = 768;
constexpr size_t PCX_VERSION_OFFSET = 1;
constexpr size_t PCX_WINDOW_OFFSET = 4;  // Xmin, Ymin, Xmax, Ymax

// The OBJTEX directory's path of a texture name, or false when the variable
// is not set (that source is then skipped).
bool objtex_path(const char* name, std::string* path) {
    const char* dir = std::getenv("OBJTEX");
    if (!dir) return false;
    *path = std::string(dir) + "\\" + name;
    return true;
}

}  // namespace

int32_t pcx_image_width(const PcxImage& image) {
    return int32_t(le_u16(image.header + PCX_WINDOW_OFFSET + 4)) -
           int32_t(le_u16(image.header + PCX_WINDOW_OFFSET)) + 1;
}

int32_t pcx_image_height(const PcxImage& image) {
    return int32_t(le_u16(image.header + PCX_WINDOW_OFFSET + 6)) -
           int32_t(le_u16(image.header + PCX_WINDOW_OFFSET + 2)) + 1;
}

int32_t pcx_decode(const uint8_t* data, size_t size, PcxImage* image, int32_t want_palette) {
    if (!data || !image || size < PCX_HEADER_BYTES) return 0;
    if (want_palette && size < PCX_HEADER_BYTES + PCX_PALETTE_BYTES) return 0;
    std::memcpy(image->header, data, PCX_HEADER_BYTES);
    image->pixels = nullptr;
    int32_t width = pcx_image_width(*image), height = pcx_image_height(*image);
    if (width <= 0 || height <= 0) return 0;
    // Texel coordinates are 16-bit, so no side beyond that is ever drawn;
    // and a run of the data fills at most 63 pixels for two bytes, so larger
    // extents are a damaged header, not a picture.
    if (width > PCX_TEXTURE_MAX_SIDE || height > PCX_TEXTURE_MAX_SIDE) return 0;
    const size_t data_bytes = size - PCX_HEADER_BYTES;
    if (size_t(width) * size_t(height) > (data_bytes + 1) / 2 * 63) return 0;
    if (want_palette) {
        const uint8_t* source = data + size - PCX_PALETTE_BYTES;
        bool version5 = data[PCX_VERSION_OFFSET] == 5;
        for (size_t i = 0; i < PCX_PALETTE_BYTES; ++i) {
            uint8_t b = source[i];
            palette[i / 3][i % 3] = version5 ? uint8_t(b >> 2) : b;
        }
    }
    size_t count = size_t(width) * size_t(height);
    auto* pixels = static_cast<uint8_t*>(std::calloc(count, 1));
    if (!pixels) alloc_failed("animate", __LINE__);
    // Runs are cut at the last pixel, and the decode stops at the end of
    // the data (the palette, when there is one, is not told apart).
    size_t at = 0;
    for (size_t i = PCX_HEADER_BYTES; i < size && at < count;) {
        uint8_t b = data[i++];
        if (b >= 0xC0) {
            if (i >= size) break;
            size_t run = std::min<size_t>(b & 0x3F, count - at);
            std::memset(pixels + at, data[i++], run);
            at += run;
        } else {
            pixels[at++] = b;
        }
    }
    image->pixels = pixels;
    return 1;
}

int32_t pcx_load_entry(const char* name, PcxImage* image, int32_t want_palette) {
    if (!name) return 0;
    for (LibrarySlot slot : {LIB_SLOT_TEXTURES, LIB_SLOT_FRONTEND}) {
        int32_t lib = lib_ids[slot];
        if (!lib) continue;
        MfsEntry* entry = MfsFindEntry(lib, name);
        if (!entry) continue;
        const auto* data = static_cast<const uint8_t*>(DerefLink(lib, entry));
        if (!data || entry->size < 0) return 0;
        return pcx_decode(data, size_t(entry->size), image, want_palette);
    }
    return 0;
}

int32_t pcx_load_file(const char* path, PcxImage* image, int32_t want_palette) {
    std::vector<uint8_t> bytes;
    if (!path || !plat_file_read_all(path, &bytes)) return 0;
    return pcx_decode(bytes.data(), bytes.size(), image, want_palette);
}

Texture* texture_load(const char* name, int32_t want_palette) {
    if (!name) return nullptr;
    for (Texture* t = texture_list; t; t = t->next)
        if (t->name && strcasecmp(t->name, name) == 0) return t;

    PcxImage image{};
    std::string path;
    if (test_object) {
        // A test run shows one object with its own textures: one missing is
        // a broken test set-up, not something to draw around.
        bool found = objtex_path(name, &path) && pcx_load_file(path.c_str(), &image, want_palette);
        if (!found) {
            // Named before the shutdown, which frees the model that owns name.
            const std::string missing = path.empty() ? name : path;
            game_shutdown();
            std::fprintf(stderr, "Missing texture: %s\n", missing.c_str());
            shutdown_and_exit(1);
        }
    } else if (!pcx_load_entry(name, &image, want_palette) &&
               !pcx_load_file(name, &image, want_palette) &&
               !(objtex_path(name, &path) && pcx_load_file(path.c_str(), &image, want_palette))) {
        return nullptr;
    }

    int32_t width = pcx_image_width(image), height = pcx_image_height(image);
    size_t name_bytes = std::strlen(name) + 1;
    // One block: the record, its row table, the name.
    size_t block = sizeof(Texture) + sizeof(uint8_t*) * size_t(height) + name_bytes;
    auto* base = static_cast<uint8_t*>(std::calloc(block, 1));
    if (!base) alloc_failed("animate", __LINE__);
    auto* texture = reinterpret_cast<Texture*>(base);
    texture->rows = reinterpret_cast<uint8_t**>(base + sizeof(Texture));
    texture->name = reinterpret_cast<char*>(base + sizeof(Texture) + sizeof(uint8_t*) * height);
    std::memcpy(texture->name, name, name_bytes);
    texture->width = width;
    texture->height = height;
    for (int32_t i = 0; i < height; ++i) texture->rows[i] = image.pixels + size_t(i) * width;
    texture->width_log2 = 1;
    while ((int64_t{1} << texture->width_log2) < width) ++texture->width_log2;
    texture->size_mask = uint32_t(int64_t(width) * height - 1);
    texture->flags = TEXTURE_OPAQUE;
    if (std::memchr(image.pixels, 0, size_t(width) * size_t(height))) texture->flags = 0;
    log_printf(0, "%s texture: %s (%d,%d)loaded\n",
               texture->flags & TEXTURE_OPAQUE ? "Opaque" : "Transparent", name, width, height);
    texture->next = texture_list;
    texture_list = texture;
    return texture;
}

void texture_free(Texture* texture) {
    if (!texture) return;
    if (texture->rows && texture->rows[0]) std::free(texture->rows[0]);
    for (Texture** link = &texture_list; *link; link = &(*link)->next)
        if (*link == texture) {
            *link = texture->next;
            break;
        }
    std::free(texture);
}
