// The in-flight keys as a person presses them: the test flight, headless,
// with a script of keys a second apart (modifiers held around their key),
// followed through the loop's trace to the answer that leaves the flight.
#include <gtest/gtest.h>

#include "tests/shell/shell_run.h"

namespace {

const char* const keys_script =
    "1000 key A\n"
    "2000 key W\n"
    "3000 key RBRACKET\n"
    "4000 key RBRACKET\n"
    "5000 key LBRACKET\n"
    "6000 key 4\n"
    "7000 key 0\n"
    "8000 key E\n"
    "9000 press LSHIFT\n"
    "+100 key H\n"
    "+100 release LSHIFT\n"
    "10000 press LCTRL\n"
    "10000 press LALT\n"
    "+100 key H\n"
    "+100 release LALT\n"
    "+0 release LCTRL\n"
    "11000 key PAUSE\n"
    "12000 key SPACE\n"
    "13000 key SPACE\n"
    "14000 press LALT\n"
    "+100 key Q\n"
    "+100 release LALT\n"
    "15000 key N\n"
    "16000 press LALT\n"
    "+100 key Q\n"
    "+100 release LALT\n"
    "17000 key Y\n"
    "25000 end\n";

// Fields of a step line.
enum StepField {
    S_THROTTLE = 20,
    S_PROMPT = 33,
    S_FLIGHT_EXIT = 49,
    S_SHIELD_SETTING = 54,
    S_HUD_COLOUR = 55,      // byte 735
    S_BRIDGE_READOUT = 56,  // byte 736
    S_WEAPONS_ARMED = 79,   // byte 1063
    S_JAMMER = 81,          // byte 1065
    S_FIELDS = 106,
};

std::vector<std::vector<long long>> steps_of(const std::string& text) {
    return trace_lines(text, size_t(S_FIELDS));
}

// The values a field takes, in order, each once while it lasts.
std::vector<long long> changes(const std::vector<std::vector<long long>>& steps, int field) {
    std::vector<long long> out;
    for (const auto& s : steps)
        if (out.empty() || out.back() != s[field]) out.push_back(s[field]);
    return out;
}

class KeysRun : public ShellRunTest {
   protected:
    RunResult fly(const std::string& trace) {
        return run("/D2 /OTESTOBJ.3D", keys_script, "ORBITANE_TRACE=" + trace + " OBJTEX=objtex");
    }
};

TEST_F(KeysRun, TheKeysChangeTheShipAndTheLastAnswerLeaves) {
    const RunResult r = fly("trace1.txt");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "-- Game shutting down --"), 1);
    const std::string text = read_text(dir / "trace1.txt");
    const auto steps = steps_of(text);
    ASSERT_GT(steps.size(), 100u);

    EXPECT_EQ(changes(steps, S_WEAPONS_ARMED), (std::vector<long long>{0, 1}));
    // Two quarters up, one down.
    const std::vector<long long> shields = changes(steps, S_SHIELD_SETTING);
    ASSERT_EQ(shields.size(), 4u);
    EXPECT_GT(shields[1], shields[0]);
    EXPECT_EQ(shields[2] - shields[1], shields[1] - shields[0]);
    EXPECT_EQ(shields[3], shields[1]);
    EXPECT_EQ(changes(steps, S_THROTTLE), (std::vector<long long>{0, 300, 0}));
    EXPECT_EQ(changes(steps, S_JAMMER), (std::vector<long long>{0, 1}));
    EXPECT_EQ(changes(steps, S_BRIDGE_READOUT), (std::vector<long long>{3, 4}));
    EXPECT_EQ(changes(steps, S_HUD_COLOUR), (std::vector<long long>{3, 4}));
    // Pause, answered by the first key; then the prompt to go off duty,
    // refused, asked again and answered Y.
    EXPECT_EQ(changes(steps, S_PROMPT), (std::vector<long long>{0, 2, 0, 1, 0, 1, 0}));
    EXPECT_EQ(changes(steps, S_FLIGHT_EXIT), (std::vector<long long>{0, 2}));
    EXPECT_EQ(steps.back()[S_FLIGHT_EXIT], 2);

    // A second run writes the same trace.
    ASSERT_EQ(fly("trace2.txt").code, 0);
    EXPECT_TRUE(text == read_text(dir / "trace2.txt")) << "the traces differ";
}

}  // namespace
