// The crew's faces: a 71 x 83 run-length picture (.CAF) in the front-end
// library for the ship, each bridge officer and each pilot. Every face is an
// oval in a colour of its own on a transparent ground, with two eyes and a
// mouth, so a test can tell whose face was drawn.
#include <cstdint>
#include <vector>

#include "tools/databuild/overlay_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {
namespace {

constexpr int LIB_FRONTEND = 1;
constexpr int FACE_W = 71, FACE_H = 83;

const char* const face_names[] = {
    "ALTER.CAF",  "CE.CAF",   "FLO.CAF",   "CMO.CAF",      "NO.CAF",       "CO.CAF",
    "MO.CAF",     "RE.CAF",   "TO.CAF",    "SCORPION.CAF", "NIGHTWNG.CAF", "HELLRAIS.CAF",
    "ROAMER.CAF", "LACE.CAF", "ROGUE.CAF", "SHADOW.CAF",   "STARFIRE.CAF",
};

std::vector<uint8_t> face_pixels(int speaker) {
    std::vector<uint8_t> p(size_t(FACE_W) * FACE_H, 0);
    const uint8_t skin = uint8_t(96 + speaker * 4);
    for (int y = 0; y < FACE_H; ++y)
        for (int x = 0; x < FACE_W; ++x) {
            const int dx = x - FACE_W / 2, dy = y - FACE_H / 2;
            if (dx * dx * 41 * 41 + dy * dy * 35 * 35 > 35 * 35 * 41 * 41) continue;
            uint8_t c = skin;
            if ((dy == -10 || dy == -11) && (dx == -12 || dx == -11 || dx == 11 || dx == 12))
                c = 15;
            if (dy == 18 && dx >= -10 && dx <= 10) c = 4;
            p[size_t(y) * FACE_W + x] = c;
        }
    return p;
}

void add_faces(SampleData& data) {
    for (int s = 0; s < int(sizeof face_names / sizeof face_names[0]); ++s)
        data.add(LIB_FRONTEND, face_names[s], overlay_build(FACE_W, FACE_H, face_pixels(s)));
}

}  // namespace

DATABUILD_CONTRIBUTOR(crew_faces, 46, add_faces);

}  // namespace databuild
