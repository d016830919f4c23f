// Reading PNG pictures back in tests (frame dumps of the headless layer).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TestPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// False when the file is missing or not a PNG.
bool test_png_read(const std::string& path, TestPicture* picture);
// FNV-1a over the shown colours, row by row: a frame's pinned checksum.
uint32_t test_picture_checksum(const TestPicture& picture);
