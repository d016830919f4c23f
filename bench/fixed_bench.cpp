// The fixed-point kernel's hot operations: multiply, divide, square roots,
// sine and cosine, and the per-vertex matrix product.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/fixed.h"

namespace {

// A sine table close enough for timing (the game loads its own).
void load_table() {
    // A quarter circle in 512 steps, scaled by 2^31; entry 256 is sin(45 degrees), about
    // 1518500250. Entry 512 would be exactly 2^31, one more than an int32_t holds, so it is set
    // apart to the largest value.
    int32_t t[SINTAB_ENTRIES];
    for (int i = 0; i < 512; ++i)
        t[i] = static_cast<int32_t>(
            std::lround(std::ldexp(std::sin(i * 3.14159265358979 / 1024), 31)));
    t[512] = 0x7FFFFFFF;
    sintab_set(t);
}

// The fixed start value yields the same numbers in every run, of both signs, with the
// multiplication wrapping modulo 2^32. The count of 1024 is a power of two, which lets the callers
// wrap their index with & 1023.
std::vector<int32_t> inputs() {
    std::vector<int32_t> v(1024);
    uint32_t s = 12345;
    for (int32_t& x : v) {
        s = s * 1664525u + 1013904223u;
        x = static_cast<int32_t>(s);
    }
    return v;
}

void BM_fix_mul30(benchmark::State& state) {
    std::vector<int32_t> v = inputs();
    size_t i = 0;
    for (auto _ : state) {
        // Neighbouring entries form the operands, and the mask joins the end to the start: index
        // 1023 is paired with index 0.
        benchmark::DoNotOptimize(fix_mul30(v[i & 1023], v[(i + 1) & 1023]));
        ++i;
    }
}
BENCHMARK(BM_fix_mul30);

void BM_fix_muldiv(benchmark::State& state) {
    std::vector<int32_t> v = inputs();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fix_muldiv(v[i & 1023], v[(i + 1) & 1023], v[(i + 2) & 1023]));
        ++i;
    }
}
BENCHMARK(BM_fix_muldiv);

void BM_isqrt32(benchmark::State& state) {
    std::vector<int32_t> v = inputs();
    size_t i = 0;
    for (auto _ : state) {
        // The cast turns negative inputs into values of 2^31 and above, so the upper half of the
        // range is timed too.
        benchmark::DoNotOptimize(isqrt32(static_cast<uint32_t>(v[i & 1023])));
        ++i;
    }
}
BENCHMARK(BM_isqrt32);

void BM_vec_length(benchmark::State& state) {
    std::vector<int32_t> v = inputs();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vec_length(v[i & 1023], v[(i + 1) & 1023], v[(i + 2) & 1023]));
        ++i;
    }
}
BENCHMARK(BM_vec_length);

void BM_isqrt64_table(benchmark::State& state) {
    std::vector<int32_t> v = inputs();
    size_t i = 0;
    for (auto _ : state) {
        // Going through uint32_t avoids sign extension, and widening before the shift of 0 to 31
        // bits loses nothing: the result stays below 2^63 and covers many magnitudes.
        uint64_t x = static_cast<uint64_t>(static_cast<uint32_t>(v[i & 1023])) << (i & 31);
        benchmark::DoNotOptimize(isqrt64_table(x));
        ++i;
    }
}
BENCHMARK(BM_isqrt64_table);

void BM_fix_sincos(benchmark::State& state) {
    load_table();
    int32_t angle = 0;
    for (auto _ : state) {
        int32_t c, s;
        fix_sincos(c, s, angle, 30);
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(s);
        angle += 0x123;
    }
}
BENCHMARK(BM_fix_sincos);

void BM_fix_asin(benchmark::State& state) {
    load_table();
    std::vector<int32_t> v = inputs();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fix_asin(v[i & 1023]));
        ++i;
    }
}
BENCHMARK(BM_fix_asin);

void BM_mat_mul_vec(benchmark::State& state) {
    load_table();
    // Built once outside the loop, so only the product is timed. The two rotations move the matrix
    // away from the identity with its zeros and ones.
    Matrix34 m;
    matrix_identity(m);
    mat_rotate_x(m, 0x1234);
    mat_rotate_y(m, 0x2345);
    std::vector<int32_t> v = inputs();
    size_t i = 0;
    for (auto _ : state) {
        Vec3 out;
        mat_mul_vec(out, v[i & 1023], v[(i + 1) & 1023], v[(i + 2) & 1023], m);
        benchmark::DoNotOptimize(out);
        ++i;
    }
}
BENCHMARK(BM_mat_mul_vec);

}  // namespace
