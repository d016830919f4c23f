// Golden text for traces and logs: compared with a file under
// tests/<folder>/golden/. On a mismatch the text is written next to the build
// (<name>.actual) for a person to compare; ORBITANE_UPDATE_GOLDEN=1 rewrites
// the golden file instead.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline void expect_golden_text(const std::string& folder, const std::string& name,
                               const std::string& actual) {
    const std::string path =
        std::string(ORBITANE_SOURCE_DIR) + "/tests/" + folder + "/golden/" + name;
    const char* update = std::getenv("ORBITANE_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream expected;
    expected << in.rdbuf();
    if (expected.str() != actual) {
        std::ofstream(name + ".actual", std::ios::binary) << actual;
        ADD_FAILURE() << "text differs from " << path << "; written to " << name << ".actual";
    }
}
