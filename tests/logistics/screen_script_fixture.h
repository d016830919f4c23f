// The logistics screens over the interface fixture: the builder's index
// tables and pictures, a new career in space as gamer, and scripted runs of
// the dispatcher with checks at given moments of the virtual clock.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/random.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "player/player_record.h"
#include "tests/computers/interface_fixture.h"
#include "tests/player/idx_fixture.h"
#include "tests/support/golden.h"

class ScreenScriptTest : public InterfaceTest {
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

    // Runs the dispatcher from a screen with the script; at each given
    // millisecond the check runs once.
    void run_from(uint16_t screen, const std::string& script,
                  std::map<uint32_t, std::function<void()>> checks) {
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
        state_current = screen;
        interface_enter(screen);
        plat_poll_hook_remove(hook);
        pending = nullptr;
        EXPECT_TRUE(checks.empty()) << checks.size() << " checks did not run";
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
