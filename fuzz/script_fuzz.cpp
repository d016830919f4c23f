// Input scripts of the headless backend.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/headless/script.h"

// Builds the text with an explicit size, so zero bytes inside the input reach the parser instead
// of ending it.
FUZZ_TARGET(script) {
    std::string text(reinterpret_cast<const char*>(data), size);
    fuzz_guard([&] {
        std::vector<ScriptEvent> events;
        std::string error;
        script_parse(text, &events, &error);
    });
    return 0;
}
