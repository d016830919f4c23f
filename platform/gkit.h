// The graphics kit: the drawing services the game's screens were written
// against (modes, DAC, mouse, drawing, images, PCX pictures, virtual buffers,
// bitmap fonts). It draws straight into the layer's video memory, or into the
// current virtual buffer.
//
// Coordinates: column x, row y from the top left. Rectangle bounds are
// inclusive. Images handed to the kit are stored bottom row first and are
// anchored at their lower-left corner (the graphics cursor); virtual buffers
// and PCX pictures are stored top row first. Colour 0 is transparent only
// where a call says so.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- Modes, screen and DAC --------------------------------------------------
int gk_mode_get();
bool gk_mode_set(int mode);  // also re-initialises the mouse
bool gk_mode_test(int mode);
int gk_max_x();   // right-most column of the current mode
int gk_max_y();   // lowest row of the current mode
void gk_clear();  // the whole screen to colour 0
// DAC entries as 6-bit triples, written unchanged (the DAC keeps the low
// 6 bits of each value).
void gk_dac_write(int first, int count, const uint8_t* rgb);
void gk_dac_read(int first, int count, uint8_t* rgb);
// When on, every DAC write first waits for the vertical retrace.
void gk_retrace_wait(bool on);
// The SVGA chipset detection of the old kit: answers the chip asked for
// (1 .. 34), or 1 (VESA) when asked to detect (0). 0 would mean "unknown".
int gk_svga_init(int chip);
// The start-up report of a program that sets its own mode: the chipset's
// name ("VESA" for chip 1), the video memory in kilobytes and the kit's
// version (1.00).
const char* gk_svga_name(int chip);
int gk_video_memory_kb();
void gk_version(int* major, int* minor);

// ---- Mouse --------------------------------------------------------------------
bool gk_mouse_init();                               // always present here
void gk_mouse_state(int* x, int* y, int* buttons);  // buttons: 1 left, 2 right
void gk_mouse_show(bool visible);
void gk_mouse_move(int x, int y);
void gk_mouse_limits(int x_min, int x_max, int y_min, int y_max);
// A pointer from a 16x16 screen mask (AND) and cursor mask (XOR), one
// 16-bit word a row, bit 15 the left-most column, with its hot spot.
void gk_mouse_pointer(const uint16_t screen_mask[16], const uint16_t cursor_mask[16], int hot_x,
                      int hot_y);
// The 256-colour form: 16x16 bytes each, top row first; the pixel shown is
// (pixel under it AND screen byte) XOR cursor byte, so a pointer can be drawn
// in any palette colour.
void gk_mouse_pointer_bytes(const uint8_t screen_mask[256], const uint8_t cursor_mask[256],
                            int hot_x, int hot_y);

// ---- Cursor, colour, pixels, shapes -------------------------------------------
void gk_move(int x, int y);
int gk_get_x();
int gk_get_y();
void gk_colour(int colour);
int gk_get_colour();
int gk_pixel(int x, int y);  // colour at (x, y) of the active buffer; 0 outside it
void gk_point(int x, int y);
void gk_fill_rect(int x1, int x2, int y1, int y2);
void gk_box(int x1, int x2, int y1, int y2);  // outline, one pixel wide
void gk_line_to(int x, int y);                // from the cursor; the cursor moves there

// ---- Images -------------------------------------------------------------------
// Draws a width x height image, bottom row first, with its lower-left corner
// at the cursor; transparent = colour 0 pixels are not drawn.
void gk_draw_image(const uint8_t* pixels, int width, int height, bool transparent);
// Reads the rectangle whose lower-left corner is the cursor, bottom row first.
void gk_read_image(uint8_t* pixels, int width, int height);
// Turns top-row-first into bottom-row-first and back.
void gk_reverse_rows(uint8_t* pixels, int width, int height);
// Exact copies of a screen block, top row first.
void gk_save_block(uint8_t* buffer, int x1, int x2, int y1, int y2);
void gk_restore_block(const uint8_t* buffer, int x1, int x2, int y1, int y2);

// ---- PCX pictures in memory ----------------------------------------------------
enum {
    GK_PCX_OK = 0,
    GK_PCX_NOT_PCX = 1,
    GK_PCX_UNSUPPORTED = 2,
    GK_PCX_DAMAGED = 3,
    GK_PCX_NO_REGION = 4,     // the region lies outside the active buffer
    GK_PCX_WRITE_FAILED = 5,  // the file could not be written
};
// The picture's extents from its header.
int gk_pcx_extents(const uint8_t* image, size_t length, int* x_min, int* x_max, int* y_min,
                   int* y_max);
// Decodes an 8-bit single-plane or a 16-colour four-plane picture into the
// active buffer with its top-left corner at the cursor. The DAC is not touched.
int gk_pcx_decode(const uint8_t* image, size_t length);
// Writes the region (x1..x2, y1..y2, clipped to the active buffer) as an
// 8-bit single-plane picture with the DAC's 256 colours to the DOS path,
// through a temporary file renamed over the old one. On the screen this is
// what was last shown: the pointer is drawn at refresh, never into it.
int gk_pcx_make(int x1, int x2, int y1, int y2, const char* dos_path);

// ---- Virtual buffers ------------------------------------------------------------
// A buffer over the caller's memory (width x height, top row first). Returns a
// handle (>= 1), or 0 when none is free.
int gk_vb_define(uint8_t* pixels, int width, int height);
void gk_vb_open(int handle);  // drawing goes into the buffer
void gk_vb_close();           // drawing goes to the screen again
void gk_vb_release(int handle);
// Copies the buffer's rectangle (x1..x2, y1..y2) to the screen with its
// lower-left corner at (x, y).
void gk_vb_paste(int handle, int x1, int x2, int y1, int y2, int x, int y);

// ---- Fonts and text ---------------------------------------------------------------
// Justification: horizontal -1 left, 0 centre, 1 right; vertical -1 bottom,
// 0 centre, 1 top. Start: left, bottom.
void gk_justify(int horizontal, int vertical);
void gk_get_justify(int* horizontal, int* vertical);
// Registers a font image; the image must stay alive while registered.
// The .fgf layout (little-endian):
//   0  4  "FGF1"
//   4  1  first character code f
//   5  1  character count n (codes f .. f + n - 1; others draw nothing)
//   6  2  0
//   8  n x 3  advance, bitmap width, bitmap height (rows) of each character
//   then each character's bitmap in order: height rows of (width + 7) / 8
//   bytes, top row first, bit 7 of a byte the left-most column.
// Each character is drawn with its top row at the top of the text line. Returns the lowest free
// slot 1..32, or 0 when the image is refused or no slot is free.
int gk_font_register(const uint8_t* image, size_t length);
void gk_font_release(int slot);
void gk_font_select(int slot);
int gk_font_current();
int gk_text_width(const char* text, int length);   // sum of the advances
int gk_text_height(const char* text, int length);  // tallest character
// Draws at the cursor in the current font, colour and justification.
void gk_text(const char* text, int length);

// Back to the start state (tests).
void gk_reset();
