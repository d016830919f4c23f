// .3D models of the terrain engine's 3D library, read from the tools
// library through the memory files: the file read line by line, byte by
// byte and in blocks with positions saved and restored, then loaded as a
// model with the files it calls, placed and drawn, and its instances freed.
#include <cstdio>
#include <vector>

#include "core/mfs.h"
#include "fuzz/fuzz_support.h"
#include "pte/mem_files.h"
#include "pte/pte_paths.h"
#include "pte/v3d/geometry.h"
#include "pte/v3d/gfx.h"
#include "pte/v3d/load3d.h"
#include "pte/v3d/object_db.h"
#include "pte/v3d/raster.h"
#include "pte/v3d/scene.h"
#include "pte/v3d/timer.h"
#include "tools/databuild/library_writer.h"
#include "tools/databuild/model3d_writer.h"

namespace {

void reset_engine() {
    v3d_load_reset();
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

}  // namespace

FUZZ_TARGET(v3d) {
    fuzz_setup();
    // The sample models beside the input, so that the files it calls exist.
    static const std::vector<databuild::LibraryEntry> models = [] {
        std::vector<databuild::LibraryEntry> e;
        for (const databuild::SampleModel& m : databuild::sample_models())
            e.push_back({m.name + ".3D", databuild::model3d_build(m.spec)});
        return e;
    }();
    std::vector<databuild::LibraryEntry> tools = models;
    tools.push_back({"FUZZ.3D", std::vector<uint8_t>(data, data + size)});
    fuzz_write_file("ptetools.res", databuild::library_build(tools, true));
    fuzz_write_file("PTEDATA.RES",
                    databuild::library_build({{"pte.cfg", {'[', 'e', 'n', 'd', ']'}}}, true));
    fuzz_guard(
        [] {
            reset_engine();
            v3d_start();
            std::snprintf(primary_pte_path, sizeof primary_pte_path, ".\\");
            std::snprintf(alternate_pte_path, sizeof alternate_pte_path, "D:\\");
            std::snprintf(pte_resource_file, sizeof pte_resource_file, "PTEDATA.RES");
            MemFile* f = MFSfopen("FUZZ.3D", "rb", nullptr);
            char line[80];
            int32_t start = 0;
            MFSfgetpos(f, &start);
            while (MFSfgets(line, sizeof line, f)) {
            }
            MFSfsetpos(f, &start);
            while (MFSfgetc(f) >= 0) {
            }
            MFSfsetpos(f, &start);
            uint8_t block[37];
            while (MFSfread(block, 1, sizeof block, f) == sizeof block) {
            }
            MFSfclose(f);

            V3dObject* m = v3dLoad3D("FUZZ", V3D_KIND_PLACED);
            if (!m) return;
            V3dFrame at{};
            v3dInitializeFrame3D(&at, 0, 0, 0);
            V3dObject* instance = v3dInstanceByName3D("FUZZ", &at);
            if (!instance) return;
            V3dFrame camera{};
            v3dInitializeFrame3D(&camera, 0, V3D_ONE / 2, -2 * V3D_ONE);
            std::vector<uint8_t> buffer(320 * 200, 0);
            V3dRenderTarget target;
            v3d_target_init(&target, buffer.data(), 320, 200, 320);
            v3dDrawScene(&camera, &target);
            v3dKillInstance(instance, 1);
        },
        [] { reset_engine(); });
    return 0;
}
