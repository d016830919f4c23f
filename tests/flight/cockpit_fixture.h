// The craft world with the builder's cockpit pictures in the pictures
// library, a clean cockpit state and the call log of the least displays,
// which the instruments report to as well through their test hook.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/mfs.h"
#include "core/random.h"
#include "flight/cockpit.h"
#include "tests/support/cockpit_calls.h"
#include "flight/cockpit_panel.h"
#include "flight/flight_loop.h"
#include "flight/instruments.h"
#include "gfx2d/clip.h"
#include "gfx2d/screen.h"
#include "scene/view.h"
#include "tests/flight/bridge_world.h"
#include "tools/databuild/cockpit_writer.h"
#include "tools/databuild/library_writer.h"
#include "tools/databuild/overlay_writer.h"

class CockpitWorld : public BridgeWorld {
   protected:
    void SetUp() override {
        BridgeWorld::SetUp();
        pictures(true);
        bridge_picture_free();
        bridge_shade = 32;
        panel_view = -1;
        panel_hires_shown = -1;
        crew_view = 0;
        blink_on = 0;
        frame_parity = 0;
        cockpit_calls.clear();
        instrument_call_hook = cockpit_call;
    }
    void TearDown() override {
        instrument_call_hook = nullptr;
        bridge_picture_free();
        bridge_picture_alloc = std::malloc;
        crew_view = 0;
        blink_on = 0;
        BridgeWorld::TearDown();
    }
    // The pictures library, with or without the bridge picture.
    void pictures(bool with_bridge) {
        std::vector<databuild::LibraryEntry> entries;
        if (with_bridge)
            entries.push_back({"SBBRIDGE.CAF", databuild::overlay_build(
                                                   640, 480, databuild::bridge_picture_pixels())});
        for (int k = 0; k < 5; ++k)
            entries.push_back(
                {databuild::cockpit_panel_names[k],
                 databuild::overlay_build(
                     640, 480, databuild::cockpit_panel_pixels(databuild::cockpit_panel_views[k]))});
        files->dir.write(with_bridge ? "ZRNLIB2.RES" : "ZRNLIB2B.RES",
                         databuild::library_build(entries, true));
        lib_ids[LIB_SLOT_PICTURES] = MFS_INIT(0, with_bridge ? "ZRNLIB2.RES" : "ZRNLIB2B.RES");
    }
    // The calls of the log that start with one of the names (all without).
    static std::vector<std::string> calls(std::initializer_list<const char*> names = {}) {
        std::vector<std::string> out;
        for (const std::string& c : cockpit_calls) {
            bool keep = names.size() == 0;
            for (const char* n : names) keep |= c.rfind(n, 0) == 0;
            if (keep) out.push_back(c);
        }
        return out;
    }
    // The colours found in a box of the back buffer.
    static std::set<int> colours_in(int x0, int y0, int x1, int y1) {
        std::set<int> out;
        for (int y = std::max(0, y0); y <= y1 && y < screen_height; ++y)
            for (int x = std::max(0, x0); x <= x1 && x < screen_width; ++x)
                out.insert(row_table[y][x]);
        return out;
    }
    static bool has(const std::set<int>& s, int colour) { return s.count(colour) != 0; }
    // The pixels of a box of the back buffer, row by row.
    static std::vector<uint8_t> box_pixels(int x0, int y0, int x1, int y1) {
        std::vector<uint8_t> out;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) out.push_back(row_table[y][x]);
        return out;
    }
    Matrix34 m{};
};
