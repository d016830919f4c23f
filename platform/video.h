// Video: a VGA/VESA-like display. The layer owns "video memory", an 8-bit
// frame that the game and the graphics kit write into, and shows it by itself
// through the DAC at every refresh (70 a second), as a monitor shows VGA memory.
#pragma once
#include <cstdint>

// Modes: 3 text, 18 640x480x16 (indices 0-15 of the same 8-bit surface),
// 19 320x200x256, 25 640x480x256.
enum {
    PLAT_MODE_TEXT = 3,
    PLAT_MODE_640x480x16 = 18,
    PLAT_MODE_320x200 = 19,
    PLAT_MODE_640x480 = 25
};
enum { PLAT_BANK_SIZE = 65536, PLAT_VIDEO_BANKS = 5 };

bool plat_video_mode_test(int mode);  // the mode exists
// Clears video memory and loads the BIOS's default colours into the DAC, as a
// BIOS mode set does; the pointer keeps its place inside the new screen.
// False for an unknown mode (nothing changes).
bool plat_video_mode_set(int mode);
int plat_video_mode_get();  // 3 before any graphics mode
int plat_video_width();     // of the current mode (80/25 cells report 640x400)
int plat_video_height();

// Linear video memory, plat_video_width() bytes a row. Always at least
// PLAT_VIDEO_BANKS x 64 KB long, so a full bank window is addressable.
uint8_t* plat_video_memory();
// The 64 KB bank window of the SVGA cards: select a bank, then write through
// the window pointer (video memory + bank x 65536).
void plat_video_bank_select(int bank);
int plat_video_bank();
uint8_t* plat_video_bank_window();

// The DAC: 256 entries of 6-bit red, green, blue. Writes keep the low 6 bits.
void plat_dac_write(int first, int count, const uint8_t* rgb);
void plat_dac_read(int first, int count, uint8_t* rgb);

// Waits (polling) until the next refresh.
void plat_video_wait_retrace();
// Refreshes shown since plat_init.
uint32_t plat_video_refresh_count();
// Forces a refresh now (used before a frame dump; the game never needs it).
void plat_video_refresh_now();

// The text screen of mode 3 (80x25 cells of character + attribute) so that
// text-mode output has somewhere to go; the layer does not draw it.
uint16_t* plat_text_memory();
