// .fgf bitmap fonts (the layout is described in platform/gkit.h) and the
// three fonts of the computer screens.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct FgfGlyph {
    int advance = 0;
    int width = 0;
    std::vector<std::string> rows;  // top row first, '#' a pixel
};

// Characters first .. first + glyphs.size() - 1.
std::vector<uint8_t> fgf_build(int first, const std::vector<FgfGlyph>& glyphs);

// Our own designs: "small11.fgf" (11 rows), "cognac10.fgf" (10 rows, bold),
// "crystl14.fgf" (14 rows, wide). Characters 32 to 126.
std::vector<uint8_t> fgf_small11();
std::vector<uint8_t> fgf_cognac10();
std::vector<uint8_t> fgf_crystl14();

}  // namespace databuild
