// Name lookups in a record library: in directory order the hint makes each
// lookup one comparison; out of order every lookup scans.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/reslib.h"

namespace {

constexpr int RECORDS = 2000;

std::string record_name(int i) {
    char name[16];
    snprintf(name, sizeof name, "r%05d.dat", i);
    return name;
}

// A dated library of RECORDS one-byte records, written to a scratch file
// in the current directory.
std::string write_library() {
    std::vector<uint8_t> out(LIBRARY_HEADER_SIZE + RECORDS + size_t(RECORDS) * LIBRARY_DATED_ENTRY);
    LibraryHeader header{RECORDS, LIBRARY_HEADER_SIZE + RECORDS, {'2', 'B', 'I', 'L'}};
    image_write(library_header_layout, &header, out.data());
    std::memset(out.data() + LIBRARY_HEADER_SIZE, 0x55, RECORDS);
    for (int i = 0; i < RECORDS; ++i) {
        LibraryEntryImage e{};
        e.offset = uint32_t(LIBRARY_HEADER_SIZE + i);
        std::memcpy(e.name, record_name(i).data(), 6);
        std::memcpy(e.extension, "dat", 3);
        image_write(library_entry_layout, &e,
                    out.data() + LIBRARY_HEADER_SIZE + RECORDS + size_t(i) * LIBRARY_DATED_ENTRY);
    }
    // The file layer opens only what lies below the current directory.
    std::string path = "orbitane_reslib_bench.res";
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(out.data(), 1, out.size(), f);
    fclose(f);
    return path;
}

void lookups(benchmark::State& state, bool in_order) {
    std::string path = write_library();
    Library lib{};
    Load_Library(&lib, path.c_str());
    std::vector<std::string> names;
    for (int i = 0; i < RECORDS; ++i)
        names.push_back(record_name(in_order ? i : (i * 7919) % RECORDS));
    for (auto _ : state)
        for (const auto& n : names) benchmark::DoNotOptimize(Find_Library_Record(&lib, n.c_str()));
    state.SetItemsProcessed(state.iterations() * RECORDS);
    Close_Library(&lib);
    std::filesystem::remove(path);
}

void BM_LookupInDirectoryOrder(benchmark::State& state) {
    lookups(state, true);
}
void BM_LookupOutOfOrder(benchmark::State& state) {
    lookups(state, false);
}

}  // namespace

BENCHMARK(BM_LookupInDirectoryOrder);
BENCHMARK(BM_LookupOutOfOrder);
