// Every test program has the hooks the game registers with the 2D layer at
// start-up, so the palette's fades and loads and the frame copy do in a test
// what they do in the game, start-up run or not.
#include "shell/gfx2d_hooks.h"

namespace {

struct GameHooksForTests {
    GameHooksForTests() { register_2d_hooks(); }
} game_hooks_for_tests;

}  // namespace
