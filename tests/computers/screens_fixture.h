// The interface fixture with the art of the transit, configuration and
// database screens in the test library, the sound module up, and helpers
// for the videos the screens open from the animation directory.
#pragma once
#include <string>

#include "computers/transit.h"
#include "platform/smk_video.h"
#include "tests/computers/interface_fixture.h"
#include "tools/databuild/logistix_writer.h"
#include "tools/databuild/menu_screens_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/smk_writer.h"
#include "tools/databuild/transit_writer.h"

class ScreensTest : public InterfaceTest {
   protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        static const std::vector<databuild::NamedFile> art = [] {
            std::vector<databuild::NamedFile> all = databuild::transit_library_entries();
            for (auto& e : databuild::menu_screens_library_entries(false)) all.push_back(e);
            return all;
        }();
        for (const auto& [name, bytes] : art) entries.push_back({name, bytes});
        // The database's return button is the Logistix's.
        int w = 0, h = 0;
        const std::vector<uint8_t> back = databuild::logistix_picture_pixels("locra4.pcx", &w, &h);
        entries.push_back(
            {"locra4.pcx", databuild::pcx_build_8bit(w, h, back, databuild::interface_palette())});
        entries.push_back({"crystl14.fgf", databuild::fgf_crystl14()});
        entries.push_back({"cognac10.fgf", databuild::fgf_cognac10()});
        add_entries();
        reopen_without("");
        start_sound();
    }
    void TearDown() override {
        transit_module = TransitModule{};
        InterfaceTest::TearDown();
    }
    // Library entries of a fixture's own, before the library is written.
    virtual void add_entries() {}
    // The builder's video of that name into anim/.
    void write_video(const std::string& name) {
        const std::vector<uint8_t> bytes = databuild::transit_video(name);
        ASSERT_FALSE(bytes.empty()) << name << " is not one of the builder's videos";
        dir.write("anim/" + name, bytes);
    }
    // A small video whose frame f is filled with colour f + 1; with
    // new_palette_at, that frame brings a palette where entry 1 is white.
    static std::vector<uint8_t> counting_video(int frames, int new_palette_at = -1) {
        std::vector<databuild::SmkFrame> out;
        for (int f = 0; f < frames; ++f) {
            databuild::SmkFrame fr;
            fr.pixels.assign(32 * 32, uint8_t(f + 1));
            if (f == 0) fr.palette.assign(768, 0);
            if (f == new_palette_at) fr.palette.assign(768, 63);
            out.push_back(fr);
        }
        return databuild::smk_build(32, 32, out, 100);
    }
};

// Counts the starts of an effect: a voice playing its data that was not
// playing at the previous poll.
struct SoundCounter {
    const SoundEffect* effect = nullptr;
    bool playing = false;
    int starts = 0;
    int hook = -1;
    explicit SoundCounter(const SoundEffect* e) : effect(e) {
        hook = plat_poll_hook_add(
            [](void* user) {
                auto* c = static_cast<SoundCounter*>(user);
                const bool now = c->effect->data && cinter_sound_voice(c->effect) >= 0;
                if (now && !c->playing) ++c->starts;
                c->playing = now;
            },
            this);
    }
    ~SoundCounter() { plat_poll_hook_remove(hook); }
};
