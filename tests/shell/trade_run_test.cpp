// The trade computer in a whole run of the program: a career saved docked
// at the headquarters with the trade computer to resume, three purchases, a
// recruit, the system page, and flight again through the icon bar.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "computers/interface.h"
#include "computers/market.h"
#include "core/paths.h"
#include "core/random.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/location.h"
#include "player/player_files.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "shell/handover.h"
#include "tests/player/idx_fixture.h"
#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

namespace {

constexpr int GOODS_KIND = 6;  // row 6 of the first category
constexpr int ENGINEERS = 351;

class TradeRun : public ShellRunTest {
   protected:
    // A new career docked at RUZORIHQ with one system engineer's place
    // vacant and the market of EARTH drawn, to resume on the trade computer.
    void write_career() {
        save_new_career(5, [](PLAYER* p) {
            player_set_text(p->docked_place, "RUZORIHQ");
            CrewMember* m = crew_member(p, 20);
            if (m->current_location) location_remove_person(m->current_location, m);
            crew_clear_fields(m);
            gamer = p;
            current_planet = planet_record(0);
            ASSERT_STREQ(planet_name(current_planet), "EARTH");
            for (uint32_t seed = 1;; ++seed) {
                game_srand(seed);
                market_restock();
                if (p->market_stock[GOODS_KIND] >= 3 && p->market_stock[ENGINEERS] >= 1) break;
            }
            ASSERT_EQ(player_item_overflow(p, GOODS_KIND, 3), 0);
            state_previous = SCREEN_TRADE;
            gamer = nullptr;
            current_planet = nullptr;
        });
    }
};

// Numbered refreshes (one in 35): the goods page after its reveal and fade,
// after the three purchases (3 held, the FINANCES line 600 lower, weapon bay 1
// lit), after the recruit, and the system page.
constexpr int GOODS_PAGE = 140, BOUGHT = 280, HIRED = 630, SYSTEM_PAGE = 735;
constexpr uint32_t GOODS_PAGE_CHECKSUM = 0xb219237c, BOUGHT_CHECKSUM = 0xb760f8d5,
                   HIRED_CHECKSUM = 0x4a91c6c8, SYSTEM_PAGE_CHECKSUM = 0x5413c86b;

TEST_F(TradeRun, BuyHireSystemPageAndFlyOn) {
    // Row 6's BUY at (205, 425); the category button rests the menu open,
    // PERSONNEL is its item 6; HIRE of the system engineers at (115, 425);
    // the SYSTEM tab; the icon bar's FLIGHT icon.
    const std::string script =
        "3000 click 425 205\n"
        "+400 click 425 205\n"
        "+400 click 425 205\n"
        "+1000 mouse 240 50\n"
        "+800 mouse 240 202\n"
        "+300 click 240 202\n"
        "+2000 click 425 115\n"
        "+1000 click 150 450\n"
        "+2000 mouse 600 20\n"
        "+500 mouse 600 70\n"
        "+300 click 600 70\n"
        "+2000 end\n";
    std::vector<uint32_t> runs[2];
    std::string logs[2];
    for (int run_number = 0; run_number < 2; ++run_number) {
        SCOPED_TRACE(run_number);
        std::filesystem::remove_all(dir / "frames");
        write_career();
        const RunResult r = run("/R /D2", script, "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=35");
        ASSERT_EQ(r.code, 0) << r.err;
        logs[run_number] = read_text(dir / "debug.txt");
        for (int n = 35;; n += 35) {
            char name[32];
            std::snprintf(name, sizeof name, "refresh-%06d.png", n);
            if (!std::filesystem::exists(dir / "frames" / name)) break;
            runs[run_number].push_back(test_picture_checksum(dumped_frame("frames", n)));
        }
    }
    EXPECT_NE(logs[0].find("Initiailising frontend with 9"), std::string::npos) << logs[0];
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(runs[0], runs[1]) << "the frames repeat";
    ASSERT_GT(runs[0].size(), size_t(SYSTEM_PAGE / 35));
    const std::pair<int, uint32_t> goldens[] = {{GOODS_PAGE, GOODS_PAGE_CHECKSUM},
                                                {BOUGHT, BOUGHT_CHECKSUM},
                                                {HIRED, HIRED_CHECKSUM},
                                                {SYSTEM_PAGE, SYSTEM_PAGE_CHECKSUM}};
    for (const auto& [n, checksum] : goldens)
        EXPECT_EQ(runs[0][size_t(n / 35 - 1)], checksum)
            << "checksum " << std::hex << runs[0][size_t(n / 35 - 1)] << " of refresh " << std::dec
            << n;
}

}  // namespace
