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
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    u16(RECORDS);
    u32(10 + RECORDS);
    out.insert(out.end(), {'2', 'B', 'I', 'L'});
    out.insert(out.end(), RECORDS, 0x55);
    for (int i = 0; i < RECORDS; ++i) {
        u32(uint32_t(10 + i));
        char field[12] = {};
        std::string n = record_name(i);
        std::memcpy(field, n.data(), 6);
        std::memcpy(field + 8, "dat", 3);
        out.insert(out.end(), field, field + 12);
        u16(0);
        u16(0);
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
