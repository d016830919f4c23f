// The bridge's pop-up menus as a person uses them: the test flight, headless,
// on the bridge picture at 640x480; a click on the shield button opens
// Shield Set, FULL raises the shields; a click on no spot opens the Command
// Menu, Systems and Roster hand over to the crew roster, which the test
// flight hands straight back. Followed through the loop's trace and the
// dumped frames, the same to the byte in two runs.
#include <gtest/gtest.h>

#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

namespace {

// Where the items stand follows from the layout: each menu opens with its
// remembered item (the first, on a fresh start) under the pointer.
const char* const menus_script =
    "1000 key A\n"
    "2000 key F1\n"
    "3000 key F1\n"
    "4000 click 20 150\n"   // the shield button: Shield Set
    "5000 click 58 196\n"   // FULL
    "6000 click 320 200\n"  // no spot: the Command Menu, Systems under the pointer
    "7000 click 320 200\n"  // Systems: its menu opens with TacOPS there
    "8000 click 366 246\n"  // Roster
    "10000 end\n";

// Fields of a step line and of a frame line.
enum StepField {
    S_PAUSED = 48,
    S_STATE = 50,
    S_VIEW_KIND = 51,
    S_CREW_VIEW = 52,
    S_HIRES = 53,
    S_SHIELD_SETTING = 54,
    S_FIELDS = 106,
};
enum FrameField { F_STATE = 3, F_FIELDS = 5 };

struct Line {
    bool frame;
    std::vector<long long> v;
};

std::vector<Line> lines_of(const std::string& text) {
    std::vector<Line> out;
    for (const std::string& line : split_lines(text)) {
        std::istringstream in(line);
        Line l;
        for (long long x; in >> x;) l.v.push_back(x);
        l.frame = l.v.size() == size_t(F_FIELDS);
        EXPECT_TRUE(l.frame || l.v.size() == size_t(S_FIELDS)) << line;
        out.push_back(l);
    }
    return out;
}

// The values a step field takes, in order, each once while it lasts.
std::vector<long long> changes(const std::vector<Line>& lines, int field) {
    std::vector<long long> out;
    for (const Line& l : lines)
        if (!l.frame && (out.empty() || out.back() != l.v[field])) out.push_back(l.v[field]);
    return out;
}

// The refresh at 4.5 s: Shield Set open on the bridge (70 refreshes a second).
constexpr int SHIELD_MENU_REFRESH = 315;
constexpr uint32_t SHIELD_MENU_CHECKSUM = 0x3efe9fe6u;

class MenusRun : public ShellRunTest {
   protected:
    RunResult fly(const std::string& trace, const std::string& frames) {
        return run("/D2 /OTESTOBJ.3D", menus_script,
                   "ORBITANE_TRACE=" + trace + " ORBITANE_DUMP=" + frames +
                       " ORBITANE_DUMP_EVERY=35 OBJTEX=objtex");
    }
};

TEST_F(MenusRun, ShieldsFromTheButtonAndTheRosterFromTheCommandMenu) {
    const RunResult r = fly("trace1.txt", "frames1");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = read_text(dir / "trace1.txt");
    const std::vector<Line> lines = lines_of(text);
    ASSERT_GT(lines.size(), 100u);

    // The bridge at 640x480 after the two F1s, out of the crew view.
    EXPECT_EQ(changes(lines, S_VIEW_KIND).back(), 4);
    EXPECT_EQ(changes(lines, S_CREW_VIEW), (std::vector<long long>{1, 0}));
    EXPECT_EQ(changes(lines, S_HIRES), std::vector<long long>{1});
    // Each menu pauses the flight while it is open.
    EXPECT_EQ(changes(lines, S_PAUSED), (std::vector<long long>{0, 1, 0, 1, 0}));
    // FULL: the setting reaches the capacity, once the menu has closed.
    const std::vector<long long> shields = changes(lines, S_SHIELD_SETTING);
    ASSERT_EQ(shields.size(), 2u);
    EXPECT_GT(shields[1], shields[0]);
    for (const Line& l : lines)
        if (!l.frame && l.v[S_SHIELD_SETTING] == shields[1]) {
            EXPECT_EQ(l.v[S_PAUSED], 0);
            break;
        }
    // Roster: key 219 at the next step hands over to screen 11, and the next
    // frame is back in flight.
    size_t roster = 0;
    while (roster < lines.size() && (lines[roster].frame || lines[roster].v[S_STATE] != 11))
        ++roster;
    ASSERT_LT(roster, lines.size()) << "no step handed over to the roster";
    size_t next_frame = roster + 1;
    while (next_frame < lines.size() && !lines[next_frame].frame) ++next_frame;
    ASSERT_LT(next_frame, lines.size());
    EXPECT_EQ(lines[next_frame].v[F_STATE], 20);
    EXPECT_EQ(changes(lines, S_STATE), (std::vector<long long>{20, 11, 20}));

    const TestPicture shown = dumped_frame("frames1", SHIELD_MENU_REFRESH);
    EXPECT_EQ(test_picture_checksum(shown), SHIELD_MENU_CHECKSUM)
        << "Shield Set on the bridge: checksum " << std::hex << test_picture_checksum(shown);

    // A second run writes the same trace and shows the same pictures.
    ASSERT_EQ(fly("trace2.txt", "frames2").code, 0);
    EXPECT_TRUE(frames_and_trace("frames1", "trace1.txt") ==
                frames_and_trace("frames2", "trace2.txt"))
        << "the two runs differ";
}

}  // namespace
