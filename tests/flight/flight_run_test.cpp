// The test flight as a person runs it: the capital ship in NULSPACE, headless,
// with a script of keys, followed through the loop's trace.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/shell/shell_run.h"

namespace {

// The script: the autopilot key, the throttle, a camera turn and zoom.
const char* const flight_script =
    "1000 key A\n"
    "2000 press KP_PLUS\n"
    "5000 release KP_PLUS\n"
    "5000 press LEFT\n"
    "7000 release LEFT\n"
    "7000 press PAGEUP\n"
    "8000 release PAGEUP\n"
    "40000 end\n";

// Fields of a step line.
enum StepField {
    S_NUMBER = 0,
    S_MINUTES = 1,
    S_MINUTE_MS = 2,
    S_ELAPSE = 3,
    S_POSITION = 4,
    S_VELOCITY = 7,
    S_ROTATION = 10,
    S_CONTROL_BITS = 19,
    S_THROTTLE = 20,
    S_ACCELERATION = 21,
    S_DEMANDED = 22,
    S_SPEED = 23,
    S_CAMERA_YAW = 27,
    S_CAMERA_DISTANCE = 29,
    S_QUEUES = 34,
    S_FIELDS = 106,
};
// Fields of a frame line.
enum FrameField { F_NUMBER = 0, F_N = 1, F_TICKS = 2, F_STATE = 3, F_CHECKSUM = 4, F_FIELDS = 5 };

struct Trace {
    std::vector<std::vector<long long>> frames, steps;
    std::vector<int> steps_of_frame;  // frame index of each step
};

Trace parse(const std::string& text) {
    Trace t;
    for (const std::string& line : split_lines(text)) {
        std::istringstream in(line);
        std::vector<long long> v;
        for (long long x; in >> x;) v.push_back(x);
        if (v.size() == F_FIELDS) {
            t.frames.push_back(v);
        } else {
            EXPECT_EQ(v.size(), size_t(S_FIELDS)) << line;
            t.steps.push_back(v);
            t.steps_of_frame.push_back(int(t.frames.size()) - 1);
        }
    }
    return t;
}

class FlightRun : public ShellRunTest {
   protected:
    RunResult fly(const std::string& trace, const std::string& dump) {
        return run("/D2 /OTESTOBJ.3D", flight_script,
                   "ORBITANE_TRACE=" + trace + " ORBITANE_DUMP=" + dump +
                       " ORBITANE_DUMP_EVERY=700 OBJTEX=objtex");
    }
};

TEST_F(FlightRun, TestFlightFollowsTheScript) {
    const RunResult r = fly("trace.txt", "frames");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "-- Game shutting down --"), 1);

    const Trace t = parse(read_text(dir / "trace.txt"));
    ASSERT_GT(t.frames.size(), 350u);
    ASSERT_EQ(t.steps.size(), t.frames.size());
    for (size_t i = 0; i < t.frames.size(); ++i) {
        EXPECT_EQ(t.frames[i][F_NUMBER], long(i + 1));
        EXPECT_EQ(t.frames[i][F_N], 1) << "frame " << i + 1;
        EXPECT_EQ(t.frames[i][F_STATE], 20) << "frame " << i + 1;
    }

    // The restart hands the ship to the AI (bits 1 and 2); A takes it back
    // for good.
    EXPECT_EQ(t.steps.front()[S_CONTROL_BITS], 3);
    size_t freed = 0;
    while (freed < t.steps.size() && t.steps[freed][S_CONTROL_BITS] != 0) ++freed;
    ASSERT_LT(freed, 20u) << "A is pressed at 1 s";
    for (size_t i = freed; i < t.steps.size(); ++i) ASSERT_EQ(t.steps[i][S_CONTROL_BITS], 0);

    // The throttle climbs by one a frame while keypad + is held (3 s), and
    // once more on the step whose keys serve the press (code 78); then the
    // demanded speed follows it and the ship picks up speed.
    std::vector<long long> throttle_rises;
    int key_steps = 0;
    for (size_t i = 1; i < t.steps.size(); ++i) {
        const long long d = t.steps[i][S_THROTTLE] - t.steps[i - 1][S_THROTTLE];
        EXPECT_TRUE(d == 0 || d == 1 || d == 2) << "step " << i + 1;
        key_steps += d == 2;
        if (d) throttle_rises.push_back(long(i));
    }
    EXPECT_EQ(key_steps, 1);
    ASSERT_GE(throttle_rises.size(), 29u);
    ASSERT_LE(throttle_rises.size(), 31u);
    for (size_t k = 1; k < throttle_rises.size(); ++k)
        EXPECT_EQ(throttle_rises[k], throttle_rises[k - 1] + 1) << "one rise a frame";
    const std::vector<long long>& last = t.steps.back();
    EXPECT_EQ(last[S_DEMANDED], last[S_THROTTLE] * 1000);
    bool accelerated = false;
    for (const auto& s : t.steps) accelerated |= s[S_ACCELERATION] != 0;
    EXPECT_TRUE(accelerated);
    EXPECT_GT(last[S_SPEED], 0);

    // The ship moves along its nose (the first column of its rotation).
    const std::vector<long long>& first = t.steps.front();
    double d[3], nose[3], dd = 0, nn = 0, dn = 0;
    for (int k = 0; k < 3; ++k) {
        d[k] = double(last[S_POSITION + k] - first[S_POSITION + k]);
        nose[k] = double(last[S_ROTATION + 3 * k]);
        dd += d[k] * d[k];
        nn += nose[k] * nose[k];
        dn += d[k] * nose[k];
    }
    ASSERT_GT(dd, 0.0);
    EXPECT_GT(dn / std::sqrt(dd * nn), 0.999);

    // LEFT turns the camera, PAGEUP draws it back by 20 a millisecond.
    std::vector<size_t> yaw_turns, zooms;
    for (size_t i = 1; i < t.steps.size(); ++i) {
        if (t.steps[i][S_CAMERA_YAW] != t.steps[i - 1][S_CAMERA_YAW]) yaw_turns.push_back(i);
        const long long dz = t.steps[i][S_CAMERA_DISTANCE] - t.steps[i - 1][S_CAMERA_DISTANCE];
        if (dz) {
            EXPECT_EQ(dz, 20 * 100) << "step " << i + 1;
            zooms.push_back(i);
        }
    }
    ASSERT_FALSE(yaw_turns.empty());
    ASSERT_FALSE(zooms.empty());
    EXPECT_GE(yaw_turns.size(), 15u);
    EXPECT_LT(yaw_turns.back(), zooms.front()) << "LEFT is released before PAGEUP goes down";
    EXPECT_GT(yaw_turns.front(), throttle_rises.back());

    // The restart leaves 30000 ms in the minute: the clock moves on step 301.
    ASSERT_GT(t.steps.size(), 301u);
    EXPECT_EQ(t.steps[299][S_MINUTE_MS], 0);
    EXPECT_EQ(t.steps[300][S_MINUTES], t.steps[299][S_MINUTES] + 1);
    EXPECT_EQ(t.steps[300][S_MINUTE_MS], 59900);
    for (size_t i = 0; i < 300; ++i) ASSERT_EQ(t.steps[i][S_MINUTES], t.steps[0][S_MINUTES]);
}

TEST_F(FlightRun, TwoRunsAreAlikeToTheByte) {
    ASSERT_EQ(fly("trace1.txt", "frames1").code, 0);
    ASSERT_EQ(fly("trace2.txt", "frames2").code, 0);
    const std::string a = read_text(dir / "trace1.txt");
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == read_text(dir / "trace2.txt")) << "the traces differ";
    int pictures = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "frames1")) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(read_text(e.path()) == read_text(dir / "frames2" / name)) << name;
        ++pictures;
    }
    EXPECT_GE(pictures, 5);
    // A frame of the flight, pinned: the view from above the ship at 2 s,
    // the test object's textured top among the stars, under the external
    // camera's caption and heading line.
    const Trace t = parse(a);
    ASSERT_GT(t.frames.size(), 20u);
    EXPECT_EQ(t.frames[19][F_CHECKSUM], 0x67f73a88LL) << "frame 20";
}

}  // namespace
