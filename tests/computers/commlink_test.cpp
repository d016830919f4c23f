// The commlink on the builder's pictures, driven through the dispatcher by
// input scripts: the log read from files the tests write (pages, wrapping,
// records beyond the reader's limit, the size question), the codes and what
// each final mode leaves, the questions, the statistics page under the log's
// arrows, a destroyed unit, and the page arrows held down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computers/frontend_keys.h"
#include "computers/letters.h"
#include "platform/gkit.h"
#include "tests/computers/commlink_fixture.h"

namespace {

std::vector<std::string> numbered(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("LINE " + std::to_string(i));
    return v;
}

using CommlinkScreen = CommlinkTest;

TEST_F(CommlinkScreen, LogPagesAndArrows) {
    struct Case {
        const char* what;
        std::vector<std::string> records;
        bool missing;
        size_t lines;
        int first;
        std::vector<int> arrows;  // list 2, newest first
    } cases[] = {
        {"24 lines", numbered(24), false, 24, 0, {}},
        {"25 lines", numbered(25), false, 25, 24, {1}},
        {"no file", {}, true, 0, 0, {}},
        {"49 lines", numbered(49), false, 49, 48, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.missing)
            std::remove(dir.host("PLAYER0.LOG").c_str());
        else
            write_log(c.records);
        size_t lines = 99;
        int first = -1;
        std::vector<int> arrows{-1};
        run("", leave(2500), {{2400, [&] {
                                   lines = commlink_lines.size();
                                   first = commlink_first_line;
                                   arrows = ids(2);
                               }}});
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(arrows, c.arrows);
        EXPECT_EQ(state_current, SCREEN_FLIGHT);
        EXPECT_TRUE(commlink_lines.empty());
        EXPECT_EQ(commlink_param[0], 0);
    }
}

// The lines of a log read directly, in the default font.
std::vector<std::string> read_lines(int32_t* bytes = nullptr) {
    commlink_lines.clear();
    const int32_t n = commlink_read_log();
    if (bytes) *bytes = n;
    return commlink_lines;
}

TEST_F(CommlinkScreen, RecordsBecomeLines) {
    // A record without blanks is cut after the character that passes 500.
    const std::string w(200, 'W');
    size_t k = 1;
    while (gk_text_width(w.c_str(), int(k)) <= 500) ++k;
    write_log({w});
    std::vector<std::string> lines = read_lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], w.substr(0, k));
    EXPECT_EQ(lines[1].substr(0, 4), "    ");

    // With blanks: continuation lines start with four blanks exactly, every
    // line fits, and the words come back with one blank at each cut.
    std::string words;
    for (int i = 0; i < 25; ++i) words += "word" + std::to_string(i) + " ";
    words += "end";
    write_log({words});
    lines = read_lines();
    ASSERT_GE(lines.size(), 2u);
    std::string joined = lines[0];
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].substr(0, 4), "    ");
        EXPECT_NE(lines[i][4], ' ');
        EXPECT_LE(gk_text_width(lines[i].c_str() + 4, int(lines[i].size()) - 4), 500);
        joined += " " + lines[i].substr(4);
    }
    EXPECT_LE(gk_text_width(lines[0].c_str(), int(lines[0].size())), 500);
    EXPECT_EQ(joined, words);

    // A last record without its NUL is not taken; the empty record is a line.
    write_log({"A", "", "B"}, false);
    int32_t bytes = 0;
    EXPECT_EQ(read_lines(&bytes), (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(bytes, 3);

    // 300 characters: the first 254 are one record, the other 46 a line of
    // their own; every byte is counted.
    std::string narrow;
    for (int i = 0; i < 300; ++i) narrow += char('a' + i % 3 == 'a' ? 'i' : 'l');
    write_log({narrow});
    lines = read_lines(&bytes);
    std::string all;
    for (const std::string& l : lines) all += l.substr(0, 4) == "    " ? l.substr(4) : l;
    EXPECT_EQ(all, narrow);
    EXPECT_EQ(lines.back(), narrow.substr(254));
    EXPECT_EQ(bytes, 301);

    // A missing log counts 1.
    std::remove(dir.host("PLAYER0.LOG").c_str());
    EXPECT_TRUE(read_lines(&bytes).empty());
    EXPECT_EQ(bytes, 1);

    // 70000 lines open on the last page.
    write_log(numbered(70000));
    EXPECT_EQ(read_lines().size(), 70000u);
    EXPECT_EQ(commlink_first_line, 69984);
    commlink_lines.clear();
}

TEST_F(CommlinkScreen, AnEmptyLineAdvancesSevenRows) {
    for (const auto& [records, row] :
         std::vector<std::pair<std::vector<std::string>, int>>{{{"", "X"}, 87}, {{"A", "X"}, 94}}) {
        write_log(records);
        bool at_row = false, elsewhere = true;
        run("", leave(2500), {{2400, [&, row = row] {
                                   at_row = shows_top("X", row, 45);
                                   elsewhere = shows_top("X", row == 87 ? 94 : 87, 45);
                               }}});
        EXPECT_TRUE(at_row) << row;
        EXPECT_FALSE(elsewhere) << row;
    }
}

TEST_F(CommlinkScreen, SizeQuestion) {
    // 327 records of 100 bytes and one more make 32767 or 32768 bytes.
    for (int last : {66, 67}) {
        std::vector<std::string> records(327, std::string(99, 'x'));
        records.push_back(std::string(size_t(last), 'y'));
        write_log(records);
        const std::string before = log();
        int mode_at_entry = -1, mode_after_no = -1;
        std::vector<int> answers;
        run("", click(2500, 350, 215) + leave(3500),
            {{2400,
              [&] {
                  mode_at_entry = commlink_mode;
                  answers = ids(2);
              }},
             {3300, [&] { mode_after_no = commlink_mode; }}});
        const bool asks = last == 67;
        EXPECT_EQ(mode_at_entry, asks ? COMMLINK_SIZE_WARNING : COMMLINK_LOG) << last;
        if (asks) {
            EXPECT_EQ(answers, (std::vector<int>{0, 1}));
        }
        EXPECT_EQ(mode_after_no, COMMLINK_LOG);
        EXPECT_EQ(log(), before) << "NO keeps the log";
    }
}

TEST_F(CommlinkScreen, YesLeavesOnlyTheNewHeading) {
    // The heading the record's clock gives.
    std::remove(dir.host("PLAYER0.LOG").c_str());
    player_log_start(p);
    const std::string heading = log();
    ASSERT_FALSE(heading.empty());
    struct Case {
        const char* what;
        int last;           // the last record's length: 67 asks about the size
        std::string steps;  // to YES
    } cases[] = {
        {"delete button", 10, click(2500, 170, 450) + click(3500, 400, 195)},
        {"size question", 67, click(2500, 290, 215)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> records(327, std::string(99, 'x'));
        records.push_back(std::string(size_t(c.last), 'y'));
        write_log(records);
        size_t lines = 0;
        int first = -1, mode = -1;
        run("", c.steps + leave(5000), {{4800, [&] {
                                             lines = commlink_lines.size();
                                             first = commlink_first_line;
                                             mode = commlink_mode;
                                         }}});
        EXPECT_EQ(log(), heading);
        EXPECT_EQ(lines, 2u);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(mode, COMMLINK_LOG);
    }
}

TEST_F(CommlinkScreen, CodeCDeletesAndTheIconBarLeaves) {
    write_log(numbered(30));
    std::remove(dir.host("X").c_str());
    run("C", leave(2500));
    EXPECT_FALSE(plat_script_finished()) << "left through the icon bar";
    std::string heading = log();
    std::remove(dir.host("PLAYER0.LOG").c_str());
    player_log_start(p);
    EXPECT_EQ(heading, log());
    EXPECT_EQ(icon_bar_lock, 0);
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
}

TEST_F(CommlinkScreen, StatisticsPageUnderTheLogsArrows) {
    write_log(numbered(49));
    int mode_stats = -1, mode_after = -1, first = -1;
    std::vector<int> arrows;
    run("", click(2500, 100, 450) + click(3500, 33, 88) + leave(4500),
        {{3300, [&] { mode_stats = commlink_mode; }}, {4300, [&] {
                                                           mode_after = commlink_mode;
                                                           first = commlink_first_line;
                                                           arrows = ids(2);
                                                       }}});
    EXPECT_EQ(mode_stats, COMMLINK_STATISTICS);
    EXPECT_EQ(mode_after, COMMLINK_LOG);
    EXPECT_EQ(first, 24);
    EXPECT_EQ(arrows, (std::vector<int>{2, 1}));
}

TEST_F(CommlinkScreen, DestroyedUnit) {
    write_log(numbered(5));
    const std::vector<uint8_t> palette = databuild::interface_palette();
    uint8_t red[768];
    cinter_palette_red_filter(red, palette.data(), 256);
    for (int integrity : {14, 15}) {
        set_integrity(integrity);
        std::vector<uint8_t> dac(768);
        bool message = false;
        std::vector<int> side{-1};
        int spots = -1;
        run("", leave(2500), {{2400, [&] {
                                   gk_dac_read(0, 256, dac.data());
                                   message = shows("The COMMLINK computer is malfunctioning", 50,
                                                   106, 251) &&
                                             shows("and cannot be accessed.", 50, 121, 251);
                                   side = ids(1);
                                   spots = 0;
                                   for (int l = 1; l <= 7; ++l) spots += int(ids(l).size());
                               }}});
        SCOPED_TRACE(integrity);
        const bool destroyed = integrity == 14;
        // The cycling entries (246, 250..254) move on their own.
        bool filtered = true;
        for (int i = 0; i < 256; ++i)
            if (i != 246 && i < 250)
                for (int k = 0; k < 3; ++k) filtered &= dac[3 * i + k] == red[3 * i + k];
        EXPECT_EQ(filtered, destroyed);
        EXPECT_EQ(message, destroyed);
        if (destroyed) {
            EXPECT_EQ(spots, 0);
            EXPECT_EQ(state_current, SCREEN_FLIGHT) << "the icon bar still works";
        } else {
            EXPECT_EQ(side, (std::vector<int>{7, 6, 5}));
        }
    }
}

TEST_F(CommlinkScreen, AHeldArrowPagesAtTheRepeatCadence) {
    write_log(numbered(200));  // the last page starts at 192
    int first = -1;
    run("", "2500 mouse 33 88\n2520 down left\n3520 up left\n" + leave(3800),
        {{3600, [&] { first = commlink_first_line; }}});
    EXPECT_LT(first, 192 - 24) << "it repeats";
    EXPECT_GE(first, 48) << "not on every pass";
}

TEST_F(CommlinkScreen, AnOpenQuestionLeavesTheScreenNumber) {
    // Leaving by the icon bar while a question is open keeps 17; from the
    // statistics page the screen it came from is resumed.
    struct Case {
        const char* what;
        int last;  // the last record's length: 67 asks about the size
        std::string steps;
        int state;
    } cases[] = {
        {"delete question", 10, click(2500, 170, 450), SCREEN_COMMLINK},
        {"size question", 67, "", SCREEN_COMMLINK},
        {"statistics", 10, click(2500, 100, 450), SCREEN_FLIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> records(327, std::string(99, 'x'));
        records.push_back(std::string(size_t(c.last), 'y'));
        write_log(records);
        state_current = SCREEN_FLIGHT;
        run("", c.steps + leave(3500));
        EXPECT_FALSE(plat_script_finished());
        // The dispatch leaves the commlink's number as the one to resume.
        EXPECT_EQ(state_previous, c.state);
    }
}

TEST_F(CommlinkScreen, AnUnknownCodeIsFatal) {
    char code[SCREEN_PARAM_SIZE] = "X";
    EXPECT_EXIT(commlink_parse(code), ::testing::ExitedWithCode(1),
                "FATAL ERROR, FRONTEND: COMMLINK: invalid argument!");
    // A lone R names headquarters; the digits after T are the weeks.
    char r[SCREEN_PARAM_SIZE] = "R";
    EXPECT_EQ(commlink_parse(r), COMMLINK_LETTER_REPLACEMENT);
    EXPECT_STREQ(r, "RRUZORIHQ");
    for (const auto& [t, weeks] : std::vector<std::pair<const char*, int>>{
             {"T", 0}, {"T-5", 0}, {"T12X", 12}, {"T99999999999", 2147483647}}) {
        char text[SCREEN_PARAM_SIZE];
        std::snprintf(text, sizeof text, "%s", t);
        EXPECT_EQ(commlink_parse(text), COMMLINK_TRIAL) << t;
        EXPECT_EQ(commlink_trial_weeks, weeks) << t;
    }
}

}  // namespace
