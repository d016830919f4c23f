// Golden frames: an 8-bit picture together with the palette it is shown
// through, compared by checksum. On a mismatch the pictures are written as
// PNG files into <build>/golden/ so a person can look at them.
//
//   GoldenFrame f = golden_from_back_buffer();       // or golden_from_video()
//   EXPECT_GOLDEN(f, "overlay_hires", 0x1234abcdu);  // pinned checksum
//   EXPECT_FRAMES_EQUAL(actual, expected, "present"); // against a reference
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct GoldenFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width x height, top row first
    std::vector<uint8_t> dac;     // 768 bytes of 6-bit red, green, blue
};

// CRC-32 of the pixels, then of the 768 palette bytes.
uint32_t golden_checksum(const GoldenFrame& frame);

// A frame from rows of any stride, with the given 768-byte palette (null:
// all black).
GoldenFrame golden_from_rows(const uint8_t* pixels, int width, int height, int stride,
                             const uint8_t* dac);
// The back buffer (screen_width x screen_height) with the game palette.
GoldenFrame golden_from_back_buffer();
// Video memory of the current mode with the DAC as the display has it.
GoldenFrame golden_from_video();

// Where failure pictures go: <build>/golden/<name>.png.
std::string golden_output_path(const std::string& name);
// Writes the frame as an RGB PNG; false when it cannot.
bool golden_write_png(const GoldenFrame& frame, const std::string& host_path);

// Assertion helpers (use the macros below).
::testing::AssertionResult golden_matches(const GoldenFrame& frame, const std::string& name,
                                          uint32_t expected);
::testing::AssertionResult golden_frames_equal(const GoldenFrame& actual,
                                               const GoldenFrame& expected,
                                               const std::string& name);

// Checksum against a pinned value; on a mismatch writes <name>.actual.png and
// reports the checksum found.
#define EXPECT_GOLDEN(frame, name, checksum) \
    EXPECT_TRUE(golden_matches((frame), (name), (checksum)))
// Two frames alike in size, pixels and palette; on a mismatch writes
// <name>.actual.png and <name>.expected.png and reports the first difference.
#define EXPECT_FRAMES_EQUAL(actual, expected, name) \
    EXPECT_TRUE(golden_frames_equal((actual), (expected), (name)))
