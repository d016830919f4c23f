/*
 * Holds pictures as heap pixel buffers and moves them between resource libraries, memory and the
 * screen through the graphics kit. Creating, loading and allocating captures hand out buffers that
 * cinter_bitmap_free gives back; they overwrite the old pixel pointer without freeing it, so a
 * record in use must be freed first. The clipped block copy is the core on which partial drawing,
 * cropping and recoloured copies rest. Callers count rows from the top while pixels lie bottom row
 * first, so each screen call and block copy converts between the two. Bad sizes and empty pictures
 * are refused quietly; only a missing library name ends the program.
 */
#include "computers/cinter_bitmap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/mfs.h"
#include "platform/gkit.h"

BitmapObject screen_background{};
BitmapObject arrow_bitmaps[4][2]{};

namespace {

constexpr int32_t PCX_HEADER_BYTES = 128;
constexpr int32_t PCX_PALETTE_BYTES = 768;

// height x width as a byte count, or 0 when either is not positive or the
// product does not fit.
int32_t picture_bytes(int32_t height, int32_t width) {
    if (height <= 0 || width <= 0) return 0;
    // The product is taken in 64 bits because it can pass the 32-bit range: 50000 x 50000 is
    // 2,500,000,000, above 2,147,483,647, and gives 0.
    const int64_t n = int64_t(height) * width;
    return n > INT32_MAX ? 0 : int32_t(n);
}

void clear(BitmapObject* p) {
    *p = BitmapObject{};
}

// Saves the kit's drawing position and puts it back when the scope ends, whichever way it is left.
// It needs a named variable, as an unnamed temporary would restore the position at once.
struct CursorKeeper {
    int x = gk_get_x(), y = gk_get_y();
    ~CursorKeeper() { gk_move(x, y); }
};

// A private copy with one colour replaced.
bool recoloured(const BitmapObject* source, int32_t from, int32_t to, BitmapObject* out) {
    // Clearing first means a false result leaves nothing to free, while after true the caller owns
    // the copy.
    clear(out);
    if (!source || !source->pixels) return false;
    cinter_bitmap_create(out, source, 0, 0);
    if (!out->pixels) return false;
    const int32_t n = out->height * out->width;
    for (int32_t i = 0; i < n; ++i)
        if (out->pixels[i] == uint8_t(from)) out->pixels[i] = uint8_t(to);
    return true;
}

}  // namespace

void cinter_bitmap_create(BitmapObject* destination, const BitmapObject* source, int32_t height,
                          int32_t width) {
    if (!destination) return;
    // A source's own size replaces the height and width passed in, and a source without pixels
    // leads to an empty picture. The source must be a different record from the destination, which
    // is cleared before the pixels are copied.
    if (source) {
        height = source->pixels ? source->height : 0;
        width = source->pixels ? source->width : 0;
    }
    clear(destination);
    const int32_t n = picture_bytes(height, width);
    if (n == 0) return;
    uint8_t* pixels = static_cast<uint8_t*>(std::calloc(size_t(n), 1));
    if (!pixels) return;
    if (source) std::memcpy(pixels, source->pixels, size_t(n));
    // key_colour is not taken from the source; it stays 0 from the clearing above.
    destination->height = height;
    destination->width = width;
    destination->pixels = pixels;
}

void cinter_bitmap_free(BitmapObject* picture) {
    if (!picture) return;
    // free accepts null, and the record is emptied afterwards, so freeing an empty or already
    // freed picture does nothing.
    std::free(picture->pixels);
    clear(picture);
}

int32_t cinter_pcx_palette(const uint8_t* image, int32_t length, uint8_t* palette) {
    if (!image || length < PCX_HEADER_BYTES) return 0;
    // Bits per pixel in each plane times the number of planes: 1 x 4 gives 4 for 16 colours, 8 x 1
    // gives 8 for 256. A 24-bit picture, 8 x 3, falls through and returns 24.
    const int32_t bits = int32_t(image[3]) * image[65];
    if (bits == 4) {
        // The file has 8 bits per component and the DAC takes 6, so 255 becomes 63.
        for (int i = 0; i < 48; ++i) palette[i] = image[16 + i] >> 2;
        return 48;
    }
    if (bits == 8) {
        // The palette is the file's last 768 bytes, behind a marker byte.
        if (length < PCX_HEADER_BYTES + 1 + PCX_PALETTE_BYTES) return 0;
        const uint8_t* p = image + length - PCX_PALETTE_BYTES;
        for (int i = 0; i < PCX_PALETTE_BYTES; ++i) palette[i] = p[i] >> 2;
        return PCX_PALETTE_BYTES;
    }
    return bits;
}

void cinter_bitmap_load_pcx(int32_t library, const char* name, BitmapObject* picture,
                            uint8_t* palette) {
    clear(picture);
    MfsEntry* entry = MfsFindEntry(library, name);
    if (!entry) {
        char text[160];
        std::snprintf(text, sizeof text, "Could not find %s", name);
        frontend_fatal(text);
    }
    const uint8_t* image = static_cast<const uint8_t*>(DerefLink(library, entry));
    const int32_t length = entry->size;
    if (!image) return;
    // Runs before decoding, so the palette buffer may be filled even when the picture itself then
    // fails and stays empty.
    if (palette) cinter_pcx_palette(image, length, palette);
    int x_min = 0, x_max = -1, y_min = 0, y_max = -1;
    // The first fault skips the steps after it, and the single exit below frees whatever was
    // allocated and logs the reason. The picture's fields are set only past that exit, so a failed
    // load leaves it empty.
    const char* fault = nullptr;
    int32_t n = 0;
    if (gk_pcx_extents(image, size_t(length), &x_min, &x_max, &y_min, &y_max) != GK_PCX_OK)
        fault = "not a picture the kit reads";
    else if ((n = picture_bytes(y_max - y_min + 1, x_max - x_min + 1)) == 0)
        fault = "bad extents";
    // The extents include both ends: columns 0 to 319 make a width of 320.
    const int32_t width = x_max - x_min + 1, height = y_max - y_min + 1;
    uint8_t* pixels = nullptr;
    if (!fault && !(pixels = static_cast<uint8_t*>(std::calloc(size_t(n), 1)))) fault = "no memory";
    int vb = 0;
    if (!fault && (vb = gk_vb_define(pixels, width, height)) == 0) fault = "no virtual buffer";
    if (!fault) {
        // Made before the virtual buffer opens and destroyed after it is closed and released, so
        // the position is saved and restored with the caller's drawing target in place.
        const CursorKeeper keep;
        gk_vb_open(vb);
        gk_move(0, 0);
        const int result = gk_pcx_decode(image, size_t(length));
        gk_vb_close();
        gk_vb_release(vb);
        if (result != GK_PCX_OK) fault = "damaged picture";
    }
    if (fault) {
        std::free(pixels);
        log_printf(0, "Picture %s not loaded: %s\n", name, fault);
        return;
    }
    // Decoding leaves the top row first; without this step the picture would be drawn upside down.
    gk_reverse_rows(pixels, width, height);
    picture->height = height;
    picture->width = width;
    picture->pixels = pixels;
}

int32_t cinter_bitmap_capture(BitmapObject* picture, int32_t y, int32_t x, int32_t height,
                              int32_t width, int32_t buffer_size) {
    if (!picture) return 0;
    const int32_t n = picture_bytes(height, width);
    if (n == 0) return 0;
    // A non-zero buffer size is the capacity in bytes of the existing pixels. A 640 x 480 capture
    // needs at least 307200.
    if (buffer_size != 0 && (buffer_size < n || !picture->pixels)) return 0;
    uint8_t* pixels = picture->pixels;
    // The new buffer stays in a local until the capture is done, so a failed allocation leaves the
    // picture as it was. With size 0, pixels already held are not freed.
    if (buffer_size == 0 && !(pixels = static_cast<uint8_t*>(std::malloc(size_t(n))))) return 0;
    {
        const CursorKeeper keep;
        gk_move(x, y + height - 1);
        gk_read_image(pixels, width, height);
    }
    picture->pixels = pixels;
    picture->height = height;
    picture->width = width;
    return 1;
}

void cinter_bitmap_blit(const BitmapObject* picture, int32_t y, int32_t x, int32_t transparent) {
    if (!picture || !picture->pixels) return;
    const CursorKeeper keep;
    gk_move(x, y + picture->height - 1);
    gk_draw_image(picture->pixels, picture->width, picture->height, transparent != 0);
}

void cinter_bitmap_blit_part(const BitmapObject* picture, int32_t source_row, int32_t source_column,
                             int32_t rows, int32_t columns, int32_t y, int32_t x,
                             int32_t transparent) {
    if (!picture || !picture->pixels) return;
    // The same limits as in cinter_bitmap_copy, applied early because the captured rectangle must
    // match the block that will be drawn. A negative start moves to 0 without shortening the
    // block: row -5 with 20 rows reads rows 0 to 19.
    if (source_row < 0) source_row = 0;
    if (source_column < 0) source_column = 0;
    if (rows > picture->height - source_row) rows = picture->height - source_row;
    if (columns > picture->width - source_column) columns = picture->width - source_column;
    if (rows <= 0 || columns <= 0) return;
    // Composed in memory and drawn in one opaque image, so the screen never
    // shows half of it.
    BitmapObject under{};
    if (!cinter_bitmap_capture(&under, y, x, rows, columns, 0)) return;
    cinter_bitmap_copy(&under, picture, source_row, source_column, rows, columns, 0, 0,
                       transparent);
    // Drawn opaque because transparency was settled in the copy; colour 0 in the block is now a
    // real screen pixel.
    cinter_bitmap_blit(&under, y, x, 0);
    cinter_bitmap_free(&under);
}

void cinter_bitmap_copy(BitmapObject* destination, const BitmapObject* source, int32_t source_row,
                        int32_t source_column, int32_t rows, int32_t columns,
                        int32_t destination_row, int32_t destination_column, int32_t transparent) {
    if (!destination || !source || !destination->pixels || !source->pixels) return;
    if (source_row < 0) source_row = 0;
    if (source_column < 0) source_column = 0;
    if (rows > source->height - source_row) rows = source->height - source_row;
    if (columns > source->width - source_column) columns = source->width - source_column;
    // A block placed above or left of the picture keeps its top rows and
    // left columns.
    if (destination_row < 0) {
        // Only the count shrinks, not the source row: 10 rows placed at -3 become the first 7
        // source rows, drawn from row 0.
        rows += destination_row;
        destination_row = 0;
    }
    if (destination_column < 0) {
        columns += destination_column;
        destination_column = 0;
    }
    if (destination_row >= destination->height || destination_column >= destination->width) return;
    if (rows > destination->height - destination_row) rows = destination->height - destination_row;
    if (columns > destination->width - destination_column)
        columns = destination->width - destination_column;
    if (rows <= 0 || columns <= 0) return;
    // Points at the block's lowest row, counted from the bottom. With height 100, source row 10
    // and 20 rows, that is stored row 70, which is row 29 from the top. Both pointers then move
    // upwards through the picture. The limits above keep the row difference from going negative
    // before it becomes unsigned.
    const uint8_t* from =
        source->pixels + source_column + size_t(source->height - source_row - rows) * source->width;
    uint8_t* to = destination->pixels + destination_column +
                  size_t(destination->height - destination_row - rows) * destination->width;
    for (int32_t r = 0; r < rows; ++r, from += source->width, to += destination->width) {
        if (!transparent) {
            // memcpy needs separate memory, so an opaque copy must not overlap itself within one
            // picture.
            std::memcpy(to, from, size_t(columns));
            continue;
        }
        for (int32_t c = 0; c < columns; ++c)
            if (from[c]) to[c] = from[c];
    }
}

int32_t cinter_bitmap_crop(const BitmapObject* source, BitmapObject* destination, int32_t row,
                           int32_t column, int32_t height, int32_t width) {
    if (!destination) return 0;
    cinter_bitmap_create(destination, nullptr, height, width);
    if (!destination->pixels) return 0;
    // The result keeps the requested size even where the source ends early. Cropping 20 rows from
    // row 90 of a 100-row picture fills the top 10 and leaves the rest colour 0. An empty source
    // gives a blank picture and still returns 1.
    cinter_bitmap_copy(destination, source, row, column, height, width, 0, 0, 0);
    return 1;
}

void cinter_bitmap_recolour_copy(BitmapObject* destination, const BitmapObject* source,
                                 int32_t destination_row, int32_t destination_column,
                                 int32_t from_colour, int32_t to_colour, int32_t transparent) {
    BitmapObject copy;
    if (!recoloured(source, from_colour, to_colour, &copy)) return;
    // Transparency is judged after recolouring, so changing a colour to 0 makes it see-through,
    // and changing 0 to another colour makes the background solid.
    cinter_bitmap_copy(destination, &copy, 0, 0, copy.height, copy.width, destination_row,
                       destination_column, transparent);
    cinter_bitmap_free(&copy);
}

void cinter_bitmap_blit_recoloured(const BitmapObject* picture, int32_t y, int32_t x,
                                   int32_t from_colour, int32_t to_colour, int32_t transparent) {
    BitmapObject copy;
    if (!recoloured(picture, from_colour, to_colour, &copy)) return;
    cinter_bitmap_blit(&copy, y, x, transparent);
    cinter_bitmap_free(&copy);
}

void cinter_move_to(int32_t y, int32_t x) {
    gk_move(x, y);
}
void cinter_mouse_hide() {
    gk_mouse_show(false);
}
void cinter_mouse_show() {
    gk_mouse_show(true);
}
