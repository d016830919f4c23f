// The commlink over the interface fixture: the builder's index tables and
// pictures with the commlink's own, a new career as gamer with the home
// directory as its log's place, and scripted runs of screen 17 through the
// dispatcher with checks at given moments of the virtual clock.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "computers/commlink.h"
#include "core/paths.h"
#include "core/random.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "player/component.h"
#include "player/player_log.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "tests/computers/interface_fixture.h"
#include "tests/player/idx_fixture.h"
#include "tools/databuild/commlink_writer.h"

class CommlinkTest : public InterfaceTest {
   protected:
    void SetUp() override {
        for (auto& [name, bytes] : databuild::commlink_library_entries())
            entries.push_back({name, bytes});
        InterfaceTest::SetUp();
        install_sample_idx_tables();
        for (bool station : {false, true}) {
            const std::vector<uint8_t> logo = databuild::logo_video_file(station);
            dir.write(station ? "anim/clogo.smk" : "anim/gclogo.smk",
                      std::string(logo.begin(), logo.end()));
        }
        saved_home = home_dir;
        home_dir = home;
        setup_options[SETUP_PLAYER_SLOT] = 0;
        game_srand(5);
        p = player_construct();
        player_new_game(p, 0);
        player_set_text(p->docked_place, "");
        gamer = p;
        set_integrity(100);
    }
    void TearDown() override {
        gamer = nullptr;
        player_delete(p);
        p = nullptr;
        home_dir = saved_home;
        InterfaceTest::TearDown();
    }

   public:
    void set_integrity(int v) { component_set_integrity(component_of_slot(p, 4), int8_t(v)); }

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
    // The close area of a letter (and the place of the side buttons).
    static std::string close_letter(int t) { return click(t, 100, 450) + "200000 end\n"; }

    // The dispatcher from screen 17 with this argument, come from screen
    // `from`; at each given millisecond of the script its check runs once. The result of
    // the dispatch.
    int32_t run(const char* code, const std::string& script,
                std::map<uint32_t, std::function<void()>> checks = {}, uint16_t from = 20) {
        std::snprintf(screen_param_text, sizeof screen_param_text, "%s", code);
        state_previous = from;
        EXPECT_TRUE(plat_script_load_text(script));
        static std::map<uint32_t, std::function<void()>>* pending = nullptr;
        static uint32_t start = 0;
        pending = &checks;
        start = plat_ticks_ms();
        const int hook = plat_poll_hook_add(
            [](void*) {
                auto it = pending->find(plat_ticks_ms() - start);
                if (it == pending->end()) return;
                auto check = std::move(it->second);
                pending->erase(it);
                check();
            },
            nullptr);
        const int32_t result = interface_enter(SCREEN_COMMLINK);
        plat_poll_hook_remove(hook);
        pending = nullptr;
        EXPECT_TRUE(checks.empty()) << checks.size() << " checks did not run";
        return result;
    }

    // The log's bytes: records each ended by a NUL.
    void write_log(const std::vector<std::string>& records, bool last_nul = true) {
        std::string bytes;
        for (const std::string& r : records) bytes += r + std::string(1, '\0');
        if (!last_nul && !bytes.empty()) bytes.pop_back();
        dir.write("PLAYER0.LOG", bytes);
    }
    std::string log() const { return dir.read("PLAYER0.LOG"); }

    static std::vector<int> ids(int list) {
        std::vector<int> out;
        for (HotSpot* s = *cinter_list_head(list); s; s = s->next) out.push_back(s->id);
        return out;
    }
    static std::vector<uint8_t> screen() {
        const uint8_t* v = plat_video_memory();
        return std::vector<uint8_t>(v, v + 640 * 480);
    }
    // The text is on the screen at (x, y) in colour 250 (lower-left corner):
    // drawing it again changes no pixel.
    static bool shows(const char* text, int x, int y, int colour = 250) {
        return drawn_again([&] {
            gk_colour(colour);
            interface_text(text, x, y);
        });
    }
    // The same with the text's top at row y (the log's lines).
    static bool shows_top(const char* text, int y, int x) {
        return drawn_again([&] {
            gk_colour(250);
            cinter_text_left(y, x, text);
        });
    }
    template <typename F>
    static bool drawn_again(F draw) {
        const std::vector<uint8_t> before = screen();
        draw();
        const std::vector<uint8_t> after = screen();
        if (after == before) return true;
        std::memcpy(plat_video_memory(), before.data(), before.size());
        return false;
    }

    PLAYER* p = nullptr;
    char home[8] = ".";
    char* saved_home = nullptr;
};
