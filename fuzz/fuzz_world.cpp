/*
 * Writes a sample library to disk, opens it through the memory file system and loads the world
 * tables from it, optionally with one entry swapped for the caller's bytes. On top of that it can
 * place a few linked objects and turn them into a save image. The calls share the global region
 * and craft tables, so order matters: open, set up the craft table, build, save, clear, free the
 * pods, close. Clearing needs the pods still there, and building needs the first two regions.
 */
#include "fuzz/fuzz_world.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/fixed.h"
#include "core/mfs.h"
#include "core/names.h"
#include "core/paths.h"
#include "player/craft_table.h"
#include "player/probe_slot.h"
#include "player/save_game.h"
#include "scene/view.h"
#include "tests/player/sample_world.h"
#include "tests/world/world_files.h"
#include "tools/databuild/library_writer.h"
#include "tools/databuild/mission_writer.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/sintab.h"
#include "tools/databuild/world_writer.h"
#include "world/dynobject.h"
#include "world/model_group.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/restart.h"
#include "world/routes.h"
#include "world/transfer.h"

// The entries are built once, on the first call. Each caller gets its own copy and may change it
// without affecting the next input.
std::vector<databuild::LibraryEntry> fuzz_world_entries() {
    static const std::vector<databuild::LibraryEntry> entries = [] {
        std::vector<databuild::LibraryEntry> e = sample_world_with_models();
        databuild::SampleData missions;
        databuild::add_sample_missions(missions);
        for (databuild::LibraryEntry& m : missions.libraries[3]) e.push_back(std::move(m));
        return e;
    }();
    return entries;
}

bool fuzz_world_open(const std::string& replaced, const uint8_t* data, size_t size) {
    sintab_set(databuild::sintab_values().data());
    std::vector<databuild::LibraryEntry> entries = fuzz_world_entries();
    if (!replaced.empty()) {
        bool found = false;
        // A name that matches no entry is appended instead, so a harness can also add a file the
        // sample lacks.
        for (databuild::LibraryEntry& e : entries)
            if (e.name == replaced) {
                e.data.assign(data, data + size);
                found = true;
            }
        if (!found) entries.push_back({replaced, std::vector<uint8_t>(data, data + size)});
    }
    // Closes libraries left from an earlier input before the file is written again.
    mfs_reset();
    mfs_fatal_flag = 0;
    for (const char* d : {"ste", "anim", "pte", "pof", "save", "scripts", "pics"})
        std::filesystem::create_directories(d);
    {
        // Both streams close at the end of this block, so the files are complete before MFS_INIT
        // reads the library.
        std::ofstream ini("orbitane.ini", std::ios::binary | std::ios::trunc);
        ini << "[ORBITANE]\r\nhome=.\r\n";
        const std::vector<uint8_t> library = databuild::library_build(entries, true);
        std::ofstream out("RAVADO4.ZID", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(library.data()), std::streamsize(library.size()));
    }
    MfsSetLimits(128, 0);
    lib_ids[3] = MFS_INIT(0, "RAVADO4.ZID");
    if (!lib_ids[3]) return false;
    class_load("objclass.dat");
    // Loading stops at the first table refused. Two regions are required because the save world
    // uses entries 0 and 1.
    return objects_load() && connect_load() && stations_load() && region_count >= 2;
}

void fuzz_world_close() {
    route_free_all();
    world_tables_free();
    mfs_reset();
    file_shutdown();
}

void fuzz_save_world_build() {
    Region* earth = region_load(&region_table[0], 0);
    Region* nulspace = region_load(&region_table[1], 0);
    CraftRecord* ship = &craft_table[CRAFT_CAPITAL_SHIP];
    dynamic_init(ship, earth, databuild::SAMPLE_CAPITAL_SHIP, nullptr);
    region_add_object(earth, ship, nullptr);
    CraftRecord* ic = &craft_table[CRAFT_IC1];
    dynamic_init(ic, nulspace, databuild::SAMPLE_INTERCEPTOR, nullptr);
    region_add_object(nulspace, ic, nullptr);
    auto make = [](Region* r, int type) {
        DynObject* o = dynamic_alloc();
        dynamic_init(o, r, type, nullptr);
        region_add_object(r, o, nullptr);
        return o;
    };
    DynObject* raider = make(earth, databuild::SAMPLE_RAIDER);
    DynObject* cargo = make(earth, databuild::SAMPLE_CARGO);
    raider->target = ship;
    raider->position = {1000, -2000, 3000};
    // The references run both ways between ship and raider, and across regions from the
    // interceptor to the ship, so the save has to encode links and not just objects.
    ship->selected = raider;
    ship->probes[3].probe = cargo;
    ship->probes[3].state = 2;
    if (ship->pods) ship->pods[2].object = raider;
    ic->selected = ship;
    view_object = raider;
    commanded_craft = ship;
}

// The craft records are global and stay after the world is reset, so their pointers to its objects
// are nulled first.
void fuzz_save_world_clear() {
    view_object = nullptr;
    commanded_craft = nullptr;
    region_left_for_nulspace = nullptr;
    for (CraftRecord& c : craft_table) {
        c.selected = nullptr;
        for (ProbeSlot& p : c.probes) probe_slot_clear(&p);
        for (WorldObject*& d : c.drones) d = nullptr;
        for (int i = 0; i < craft_pod_count(&c); ++i) c.pods[i].object = nullptr;
    }
    world_reset();
    route_free_all();
}

// An empty result means the sample world was refused. The bytes are copied out before the world is
// taken down.
std::vector<uint8_t> fuzz_save_world_image() {
    std::vector<uint8_t> bytes;
    if (!fuzz_world_open()) return bytes;
    craft_table_setup();
    fuzz_save_world_build();
    SaveStream s;
    save_game_build(s);
    bytes = s.bytes;
    fuzz_save_world_clear();
    craft_table_free_pods();
    fuzz_world_close();
    return bytes;
}
