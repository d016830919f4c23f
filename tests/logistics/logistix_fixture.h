// The Logistix over the logistics screens' fixture: scripted runs of screen
// 18, and the panels' pictures for direct calls.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "logistics/logistix.h"
#include "tests/logistics/screen_script_fixture.h"

// Test base that starts scripted runs at the Logistix screen, and can instead fill the shared
// picture arrays for tests that call the drawing code directly. The base set-up runs first because
// the identity is written into the player record it provides. A test that loads the panel pictures
// has to free them itself, as no tear-down here does it.
class LogistixScreenTest : public ScreenScriptTest {
   protected:
    void SetUp() override {
        ScreenScriptTest::SetUp();
        p->identity = 1;
    }

   public:
    void run_script(const std::string& script, std::map<uint32_t, std::function<void()>> checks) {
        run(script, std::move(checks));
    }
    // Runs the dispatcher from screen 18.
    void run(const std::string& script, std::map<uint32_t, std::function<void()>> checks) {
        run_from(SCREEN_LOGISTIX, script, std::move(checks));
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
        // Only the background's palette is kept: the next line sends its 256 entries of three
        // bytes to the DAC, while the arrows pass null for theirs.
        cinter_bitmap_load_pcx(lib, "locbak0.pcx", &screen_background, palette);
        gk_dac_write(0, 256, palette);
    }
    // Goes through the whole arrays, not just the slots the loader filled.
    void free_panel_pictures() {
        for (BitmapObject& b : logistix_pictures) cinter_bitmap_free(&b);
        for (auto& a : arrow_bitmaps)
            for (BitmapObject& b : a) cinter_bitmap_free(&b);
        cinter_bitmap_free(&screen_background);
    }
};
