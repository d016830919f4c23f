// A scratch directory with the terrain engine's two libraries, the memory
// files and the 3D library back at their start state around each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/mfs.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "pte/mem_files.h"
#include "pte/pte_config.h"
#include "pte/pte_files.h"
#include "pte/pte_log.h"
#include "pte/pte_paths.h"
#include "pte/pte_pof.h"
#include "pte/v3d/geometry.h"
#include "pte/v3d/gfx.h"
#include "pte/v3d/load3d.h"
#include "pte/v3d/object_db.h"
#include "pte/v3d/timer.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/library_writer.h"
#include "tools/databuild/model3d_writer.h"
#include "tools/databuild/pte_writer.h"

inline std::vector<uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

class PteTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        reset_all();
        v3d_start();
        std::snprintf(primary_pte_path, sizeof primary_pte_path, ".\\");
        std::snprintf(alternate_pte_path, sizeof alternate_pte_path, "D:\\");
        std::snprintf(pte_resource_file, sizeof pte_resource_file, "PTEDATA.RES");
    }
    void TearDown() override {
        reset_all();
        if (pte_log) std::fclose(pte_log);
        pte_log = nullptr;
    }
    void reset_all() {
        ptePofClose(nullptr, nullptr);
        pteFreeConfig();
        v3d_databases_reset();
        mem_files_reset();
        mfs_reset();
        timer_reset();
        gfx_reset();
        std::snprintf(v3d_object_dir, sizeof v3d_object_dir, ".\\");
        v3d_view_distance = V3D_DEFAULT_VIEW_DISTANCE;
        v3d_fog_band = 10 * V3D_ONE;
        v3d_angle_scale = V3D_ONE;
    }
    // The two libraries in the current directory: the tools library and the
    // terrain library (PTEDATA.RES).
    void libraries(const std::vector<databuild::LibraryEntry>& tools,
                   const std::vector<databuild::LibraryEntry>& terrain) {
        dir.write("ptetools.res", databuild::library_build(tools, true));
        dir.write("PTEDATA.RES", databuild::library_build(terrain, true));
    }
    // Models in the tools library, a small pte.cfg in the terrain library.
    void models(const std::vector<std::pair<std::string, databuild::Model3dSpec>>& specs) {
        std::vector<databuild::LibraryEntry> tools;
        for (const auto& [name, spec] : specs)
            tools.push_back({name, databuild::model3d_build(spec)});
        libraries(tools, {{"pte.cfg", bytes_of("[end]\r\n")}});
    }
    // The game's ini file as the sample data writes it: home ".", CD drive D.
    void write_ini() {
        dir.write("orbitane.ini", "[ORBITANE]\r\nhome=.\r\ncdrom=D\r\nptefiles=PTEDATA.RES\r\n");
    }
    // The sample surface models in the tools library and the given files in
    // the terrain library, then pteConfigure.
    void configure(const std::string& cfg, std::vector<databuild::LibraryEntry> more = {}) {
        // The libraries are read again: an open one would serve its old entries.
        mem_files_reset();
        mfs_reset();
        write_ini();
        std::vector<databuild::LibraryEntry> tools;
        for (const databuild::SampleModel& m : databuild::sample_models())
            tools.push_back({m.name + ".3D", databuild::model3d_build(m.spec)});
        more.push_back({"pte.cfg", bytes_of(cfg)});
        libraries(tools, more);
        pteConfigure("orbitane.ini");
    }
    // The builder's small planet: its library entries and loose files.
    void sample_planet() {
        for (const char* d : {"pte", "pof", "ste"}) dir.mkdir(d);
        for (const auto& [path, bytes] : databuild::terrain_loose_files()) {
            std::string host = path;
            for (char& c : host)
                if (c == '\\') c = '/';
            dir.write(host, bytes);
        }
        write_ini();
        std::vector<databuild::LibraryEntry> tools;
        for (const databuild::SampleModel& m : databuild::sample_models())
            tools.push_back({m.name + ".3D", databuild::model3d_build(m.spec)});
        libraries(tools, databuild::terrain_library_entries());
        pteConfigure("orbitane.ini");
    }
    // Opens pte.log in the scratch directory for the engine to write into.
    void open_log() { pte_log = std::fopen(dir.host("pte.log").c_str(), "w"); }
    std::string log_text() {
        if (pte_log) std::fflush(pte_log);
        return dir.read("pte.log");
    }
    TempDir dir;
};

// Each line found in the text, each after the one before.
template <size_t N>
void expect_in_order(const std::string& text, const char* const (&lines)[N]) {
    size_t from = 0;
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        size_t found = text.find(line, from);
        ASSERT_NE(found, std::string::npos);
        from = found + 1;
    }
}

// A box model of eight points and six four-point faces.
inline databuild::Model3dSpec box_model(int32_t units, int32_t half) {
    databuild::Model3dSpec s;
    s.units = units;
    for (int i = 0; i < 8; ++i)
        s.points.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
    auto face = [](std::vector<int32_t> p) {
        return databuild::model3d_face(std::move(p), 32, "side");
    };
    s.records = {face({0, 2, 3, 1}), face({4, 5, 7, 6}), face({0, 1, 5, 4}),
                 face({2, 6, 7, 3}), face({0, 4, 6, 2}), face({1, 3, 7, 5})};
    return s;
}
