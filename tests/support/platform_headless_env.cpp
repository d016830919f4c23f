// Every test program runs on the headless backend, whatever the machine has
// (a display, a sound card) and however the program was started.
#include <cstdlib>

namespace {

struct HeadlessForTests {
    HeadlessForTests() { setenv("ORBITANE_VIDEO", "headless", 1); }
} headless_for_tests;

}  // namespace
