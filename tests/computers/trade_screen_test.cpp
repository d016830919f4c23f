// The trade computer's pages run by the dispatcher with a scripted mouse:
// hovering, holding the buy button, the arrows, the category menu, and the
// system page; left through the icon bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_palette.h"
#include "computers/market.h"
#include "core/crc32.h"
#include "core/random.h"
#include "tests/computers/interface_fixture.h"
#include "tests/player/idx_fixture.h"
#include "tests/support/golden.h"

namespace {

// Rows 350..449 and columns 340..629: the description panel.
constexpr int DESC_TOP = 350, DESC_LEFT = 340, DESC_HEIGHT = 100, DESC_WIDTH = 290;
constexpr int BUY_ROW = 2;  // kind 2 of category 0
constexpr int BUY_TOP = 110 + 15 * BUY_ROW;

uint32_t region_sum(int top, int left, int height, int width) {
    const std::vector<uint8_t> r = screen_rect(top, left, height, width);
    return crc32_update(0, r.data(), r.size());
}

class TradeScreen : public InterfaceTest {
   protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        install_sample_idx_tables();
        game_srand(3);
        p = player_construct();
        player_new_game(p, 0);
        gamer = p;
        player_set_text(p->docked_place, "RUZORIHQ");
        p->commanded_craft = 0;
        p->finances = 100000;
        for (int k = 0; k < 360; ++k) p->market_stock[k] = 0;
        p->market_stock[2] = 5;
        screen_entries.restock = [] {};
        const std::vector<uint8_t> logo = databuild::logo_video_file(false);
        dir.write("anim/gclogo.smk", std::string(logo.begin(), logo.end()));
    }
    void TearDown() override {
        gamer = nullptr;
        player_delete(p);
        InterfaceTest::TearDown();
    }
    // Runs screen 9 with the script; each poll calls the watcher with the
    // virtual time since the script began.
    void run(const std::string& script, std::function<void(uint32_t)> watcher) {
        ASSERT_TRUE(plat_script_load_text(script));
        static std::function<void(uint32_t)>* current = nullptr;
        static uint32_t start = 0;
        current = &watcher;
        start = plat_ticks_ms();
        const int hook =
            plat_poll_hook_add([](void*) { (*current)(plat_ticks_ms() - start); }, nullptr);
        interface_enter(SCREEN_TRADE);
        plat_poll_hook_remove(hook);
        current = nullptr;
    }
    PLAYER* p = nullptr;
};

// The icon bar's first icon (flight) of the docked row.
const char* const LEAVE = "mouse 600 20\n+500 mouse 600 70\n+300 down left\n+20 up left\n";

TEST_F(TradeScreen, HoverHoldArrowsAndMenuOnTheGoodsPage) {
    const std::string script = std::string(
                                   "0 mouse 300 300\n"
                                   "4000 mouse 420 145\n"  // over BUY of row 2, no button
                                   "5000 mouse 600 300\n"  // over nothing
                                   "6000 mouse 420 145\n"
                                   "6100 down left\n"  // held: one unit a repeat
                                   "11000 up left\n"
                                   "11100 mouse 600 300\n"
                                   "12000 mouse 38 129\n"  // the down arrow, held
                                   "12100 down left\n"
                                   "15000 up left\n"
                                   "15100 mouse 300 300\n"
                                   "16000 mouse 240 50\n"   // rests on the category button
                                   "16800 mouse 240 102\n"  // item 2 of the menu
                                   "17200 down left\n"
                                   "17220 up left\n"
                                   "19000 ") +
                               LEAVE + "100000 end\n";
    std::map<uint32_t, std::vector<uint8_t>> shots;
    std::vector<uint32_t> buys, scrolls;
    int16_t market_during_hover = -1;
    int16_t last_market = 5;
    uint32_t last_row0 = 0;
    run(script, [&](uint32_t t) {
        auto shot = [&](uint32_t at, int top, int left, int h, int w) {
            if (t == at) shots[at] = screen_rect(top, left, h, w);
        };
        shot(3900, DESC_TOP, DESC_LEFT, DESC_HEIGHT, DESC_WIDTH);
        shot(3901, BUY_TOP, 412, 13, 40);
        shot(3902, 105, 30, 16, 16);
        shot(3903, 121, 30, 16, 16);
        shot(4500, DESC_TOP, DESC_LEFT, DESC_HEIGHT, DESC_WIDTH);
        if (t == 4500) market_during_hover = gamer->market_stock[2];
        shot(5500, DESC_TOP, DESC_LEFT, DESC_HEIGHT, DESC_WIDTH);
        shot(10000, DESC_TOP, DESC_LEFT, DESC_HEIGHT, DESC_WIDTH);
        shot(11500, BUY_TOP, 412, 13, 40);
        shot(15500, 105, 30, 16, 16);
        shot(15501, 121, 30, 16, 16);
        shot(18500, 40, 230, 24, 180);
        shot(18501, 105, 30, 16, 16);
        shot(18502, 121, 30, 16, 16);
        if (gamer->market_stock[2] != last_market) {
            last_market = gamer->market_stock[2];
            buys.push_back(t);
        }
        if (t > 3900 && t < 16000) {
            const uint32_t row0 = region_sum(110, 55, 15, 306);
            if (t > 12000 && row0 != last_row0) scrolls.push_back(t);
            last_row0 = row0;
        }
    });
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
    EXPECT_EQ(state_previous, SCREEN_TRADE);

    // Hovering shows the description and trades nothing; leaving clears it.
    EXPECT_EQ(market_during_hover, 5);
    EXPECT_NE(shots[4500], shots[3900]);
    EXPECT_GOLDEN(golden_from_rows(shots[4500].data(), DESC_WIDTH, DESC_HEIGHT, DESC_WIDTH,
                                   databuild::interface_palette().data()),
                  "trade_description", 0xe0475c0au);
    EXPECT_EQ(shots[5500], shots[3900]);
    // Held: five units, one a repeat, then the refusal in the status line;
    // the description stays.
    ASSERT_EQ(buys.size(), 5u);
    EXPECT_EQ(gamer->stock[2], 5);
    for (size_t i = 1; i < buys.size(); ++i) EXPECT_GT(buys[i], buys[i - 1] + 30) << i;
    // The status line (row 435) lies in the description's area, so the
    // description's lines above it are compared, and the line is found in it.
    const size_t above = size_t(435 - DESC_TOP) * DESC_WIDTH;
    EXPECT_TRUE(
        std::equal(shots[10000].begin(), shots[10000].begin() + above, shots[4500].begin()));
    int grey = 0;
    for (size_t i = above; i < shots[10000].size(); ++i) grey += shots[10000][i] == 254;
    EXPECT_GT(grey, 20) << "Insufficient inventory for purchase";
    // The button keeps its lit picture after the last unit.
    EXPECT_EQ(shots[11500], shots[3901]);

    // The held arrow scrolls twice (0, 15, 30), at the pace the buys had.
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_NEAR(double(scrolls[1] - scrolls[0]), double(buys[1] - buys[0]), 60.0);
    EXPECT_NE(shots[15500], shots[3902]) << "up active";
    EXPECT_NE(shots[15501], shots[3903]) << "down inactive";

    // The menu's item 2 drew repair minerals: its highlighted button, and
    // both arrows inactive on one page.
    BitmapObject lit{};
    cinter_bitmap_load_pcx(lib_frontend, "lxbut31.pcx", &lit, nullptr);
    const std::vector<uint8_t> want = picture_rows(lit);
    ASSERT_EQ(shots[18500].size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i] == 0) continue;  // the page shows through
        ASSERT_EQ(shots[18500][i], want[i]) << i;
    }
    cinter_bitmap_free(&lit);
    EXPECT_EQ(shots[18501], shots[3902]);
    EXPECT_EQ(shots[18502], shots[15501]);
}

// The SYSTEM tab at a place with a starstation (EARTH, RUZORIHQ) and at one
// with neither a station nor a base (LUNA): its last four lines are absent.
TEST_F(TradeScreen, SystemPage) {
    struct Case {
        const char* docked;
        uint32_t golden;
        bool levels;
    } cases[] = {{"RUZORIHQ", 0xd2b608cfu, true}, {"LUNA", 0x357e3d13u, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docked);
        player_set_text(p->docked_place, c.docked);
        std::vector<uint8_t> page;
        run(std::string("0 mouse 300 300\n3000 mouse 150 450\n3100 down left\n3120 up left\n"
                        "3200 mouse 300 20\n6000 ") +
                LEAVE + "100000 end\n",
            [&](uint32_t t) {
                if (t == 5500) page = screen_rect(80, 20, 280, 600);
            });
        ASSERT_EQ(page.size(), size_t(280 * 600));
        EXPECT_GOLDEN(
            golden_from_rows(page.data(), 600, 280, 600, databuild::interface_palette().data()),
            std::string("trade_system_") + c.docked, c.golden);
        // Rows of the left column's lines 10..13 (from row 90 + 7 x 20).
        int text = 0;
        for (int y = 230 - 80; y < 310 - 80; ++y)
            for (int x = 30 - 20; x < 320 - 20; ++x) text += page[size_t(y) * 600 + x] == 250;
        EXPECT_EQ(text > 0, c.levels);
    }
}

}  // namespace
