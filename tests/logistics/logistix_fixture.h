// The Logistix over the interface fixture: the builder's index tables and
// pictures, a new career as gamer, scripted runs of screen 18 with checks at
// given moments of the virtual clock, and the panels' pictures for direct
// calls.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/random.h"
#include "logistics/logistix.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "player/player_record.h"
#include "tests/computers/interface_fixture.h"
#include "tests/player/idx_fixture.h"
#include "tests/support/golden.h"

class LogistixScreenTest : public InterfaceTest {
   protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        install_sample_idx_tables();
        for (bool station : {false, true}) {
            const std::vector<uint8_t> logo = databuild::logo_video_file(station);
            dir.write(station ? "anim/clogo.smk" : "anim/gclogo.smk",
                      std::string(logo.begin(), logo.end()));
        }
        game_srand(5);
        p = player_construct();
        player_new_game(p, 0);
        p->identity = 1;
        player_set_text(p->docked_place, "");  // in space unless a test docks
        gamer = p;
    }
    void TearDown() override {
        gamer = nullptr;
        player_delete(p);
        p = nullptr;
        InterfaceTest::TearDown();
    }

   public:
    // A left click at (x, y) from time t: "t mouse", down and up.
    static std::string click(int t, int x, int y) {
        return std::to_string(t) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n" +
               std::to_string(t + 20) + " down left\n" + std::to_string(t + 40) + " up left\n";
    }
    static std::string move(int t, int x, int y) {
        return std::to_string(t) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    // Out through the icon bar's first icon (flight) from time t.
    static std::string leave(int t) {
        return move(t, 600, 20) + click(t + 500, 600, 67) + "200000 end\n";
    }

    void run_script(const std::string& script, std::map<uint32_t, std::function<void()>> checks) {
        run(script, std::move(checks));
    }

    // Runs the dispatcher from screen 18 with the script; at each given
    // millisecond the check runs once.
    void run(const std::string& script, std::map<uint32_t, std::function<void()>> checks) {
        ASSERT_TRUE(plat_script_load_text(script));
        static std::map<uint32_t, std::function<void()>>* pending = nullptr;
        pending = &checks;
        const int hook = plat_poll_hook_add(
            [](void*) {
                const uint32_t t = plat_ticks_ms();
                auto it = pending->find(t);
                if (it == pending->end()) return;
                auto check = std::move(it->second);
                pending->erase(it);
                check();
            },
            nullptr);
        interface_enter(SCREEN_LOGISTIX);
        plat_poll_hook_remove(hook);
        pending = nullptr;
        EXPECT_TRUE(checks.empty()) << checks.size() << " checks did not run";
    }

    // The panels' pictures, for drawing without the screen's own entry.
    void load_panel_pictures() {
        char name[24];
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 2; ++j) {
                std::snprintf(name, sizeof name, "lxcbut%d%d.pcx", i, j);
                logistix_load_picture(logistix_button(i, j), name);
            }
        logistix_load_picture(&logistix_pictures[SLOT_BACK_ARROW], "locra4.pcx");
        for (int a = 0; a < 4; ++a)
            for (int s = 0; s < 2; ++s) {
                std::snprintf(name, sizeof name, "ar%d%d.pcx", a, s);
                cinter_bitmap_load_pcx(lib, name, &arrow_bitmaps[a][s], nullptr);
            }
        uint8_t palette[768];
        cinter_bitmap_load_pcx(lib, "locbak0.pcx", &screen_background, palette);
        gk_dac_write(0, 256, palette);
    }
    void free_panel_pictures() {
        for (BitmapObject& b : logistix_pictures) cinter_bitmap_free(&b);
        for (auto& a : arrow_bitmaps)
            for (BitmapObject& b : a) cinter_bitmap_free(&b);
        cinter_bitmap_free(&screen_background);
    }

    // The ids of the spots in a list, newest first.
    static std::vector<int> ids(int list) {
        std::vector<int> out;
        for (HotSpot* s = *cinter_list_head(list); s; s = s->next) out.push_back(s->id);
        return out;
    }
    static std::vector<uint8_t> screen() {
        const uint8_t* v = plat_video_memory();
        return std::vector<uint8_t>(v, v + 640 * 480);
    }

    PLAYER* p = nullptr;
};
