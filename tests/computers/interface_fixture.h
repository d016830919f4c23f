// The computers' interface over the framework fixture: the sample data's
// interface art in the test library (standing in for the interface
// library), a small place table, and a PLAYER when a test asks for one.
#pragma once
#include <memory>

#include "computers/cinter_iconbar.h"
#include "computers/cinter_screen.h"
#include "computers/interface.h"
#include "core/record_image.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "shell/handover.h"
#include "tests/computers/cinter_fixture.h"
#include "tools/databuild/crew_writer.h"
#include "tools/databuild/interface_writer.h"
#include "tools/databuild/logistix_writer.h"
#include "tools/databuild/trade_writer.h"

struct TestPlace {
    const char* name;
    const char* system;
    const char* station;
    const char* base;
    const char* region;
};

class InterfaceTest : public CinterTest {
   protected:
    void SetUp() override {
        CinterTest::SetUp();
        for (auto& [name, bytes] : databuild::interface_library_entries())
            entries.push_back({name, bytes});
        for (auto& [name, bytes] : databuild::logistix_library_entries())
            entries.push_back({name, bytes});
        for (auto& [name, bytes] : databuild::crew_library_entries())
            entries.push_back({name, bytes});
        for (auto& [name, bytes] : databuild::trade_library_entries())
            entries.push_back({name, bytes});
        entries.push_back({"cognac10.fgf", databuild::fgf_cognac10()});
        entries.push_back({"crystl14.fgf", databuild::fgf_crystl14()});
        open_library();
        lib_frontend = lib;
        screen_entries = default_screen_entries;
        interface_depth = 0;
        current_planet = current_star = nullptr;
        background_number = 0;
        icon_bar_lock = 0;
        database_active = 0;
        screen_param_text[0] = commlink_param[0] = 0;
        state_current = state_previous = SCREEN_FLIGHT;
        flight_exit = 0;
        navitron_used = 0;
        gamer = nullptr;
    }
    void TearDown() override {
        gamer = nullptr;
        idx_tables_free();
        screen_entries = default_screen_entries;
        lib_frontend = 0;
        CinterTest::TearDown();
    }

    // PLANET.IDX of these places (the rest of the 76 records empty) and
    // STAR.IDX of these star names.
    static void install_places(const std::vector<TestPlace>& places,
                               const std::vector<const char*>& stars) {
        idx_tables_free();
        std::vector<uint8_t> planets(size_t(PLANET_RECORDS) * PLANET_RECORD_SIZE, 0);
        for (size_t i = 0; i < places.size(); ++i) {
            PlanetRecord r{};
            put(r.name, sizeof r.name, places[i].name);
            put(r.system, sizeof r.system, places[i].system);
            put(r.starstation, sizeof r.starstation, places[i].station);
            put(r.starbase, sizeof r.starbase, places[i].base);
            put(r.region_stem, sizeof r.region_stem, places[i].region);
            image_write(planet_record_layout, &r, planets.data() + i * PLANET_RECORD_SIZE);
        }
        idx_table_install(IDX_PLANET, planets.data(), planets.size());
        std::vector<uint8_t> star_bytes(size_t(STAR_RECORDS) * STAR_RECORD_SIZE, 0);
        for (size_t i = 0; i < stars.size(); ++i) {
            StarRecord r{};
            put(r.name, sizeof r.name, stars[i]);
            image_write(star_record_layout, &r, star_bytes.data() + i * STAR_RECORD_SIZE);
        }
        idx_table_install(IDX_STAR, star_bytes.data(), star_bytes.size());
    }
    static void put(char* field, size_t size, const char* text) {
        std::memset(field, 0, size);
        std::memcpy(field, text, std::min(size, std::strlen(text)));
    }
    // The builder-like places: EARTH with the headquarters, a station and a
    // base, and a station and a region code as long as a loaded record
    // holds them (the loader keeps a terminator in every field).
    static void install_sample_places() {
        install_places({{"EARTH", "SOL", "RUZORIHQ", "", "EARTH"},
                        {"MARS", "SOL", "STN 05", "BASE 07", "MARSREG"},
                        {"VEGA", "VEGA", "LONGSTATN", "", "VEGAREGI"}},
                       {"SOL", "VEGA"});
    }
    // The library again without that entry.
    void reopen_without(const std::string& name) {
        std::vector<databuild::LibraryEntry> kept;
        for (auto& e : entries)
            if (e.name != name) kept.push_back(e);
        entries = kept;
        mfs_reset();
        dir.write("TEST.RES", databuild::library_build(entries, true));
        MfsSetLimits(512, 0);
        lib = lib_frontend = MFS_INIT(0, "TEST.RES");
        ASSERT_GT(lib, 0);
    }
    PLAYER* make_player() {
        player = std::make_unique<PLAYER>();
        gamer = player.get();
        return gamer;
    }
    std::unique_ptr<PLAYER> player;
};
