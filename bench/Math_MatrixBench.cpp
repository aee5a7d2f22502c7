// Matrix4 products, inverses and point transforms against GLM on the same
// random matrices.
//
//   build/release/bin/bench_math --benchmark_filter=Matrix

#include "math/Math_Matrix4.h"

#include "core/Core_Random.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <cstring>
#include <vector>

namespace {

using Math::Matrix4;

// Must stay a power of two, since RunPairs wraps its index with & (Count - 1): 1023 + 1 = 1024,
// and 1024 & 1023 = 0.
constexpr int Count = 1024;

struct Matrices {
    std::vector<Matrix4> ours;
    std::vector<glm::mat4> theirs;

    Matrices() {
        Core::SeedRandom(99);
        for (int i = 0; i < Count; ++i) {
            Matrix4 m;
            // Spreads the elements around zero: a draw of 0 gives -5 and one of 32767 gives 5.
            for (float& e : m.m)
                e = static_cast<float>(Core::Random()) / 3276.7f - 5.0f;
            ours.push_back(m);
            glm::mat4 g;
            // Copying the raw floats gives both libraries identical elements, so neither gets
            // easier input.
            std::memcpy(&g, m.m, sizeof(m.m)); // both column-major
            theirs.push_back(g);
        }
    }
};

const Matrices& GetMatrices() {
    // Built on the first call and shared by later benchmarks; callers fetch it before the timed
    // loop starts.
    static const Matrices matrices;
    return matrices;
}

// Times op on each matrix and its neighbour, the last (1023) pairing with the first (0). Op is a
// template parameter, so the lambda can be inlined.
template <typename T, typename Op>
void RunPairs(benchmark::State& state, const std::vector<T>& inputs, Op op) {
    int i = 0;
    for (auto _ : state) {
        auto result = op(inputs[i], inputs[(i + 1) & (Count - 1)]);
        // Without this the compiler could drop op, as nothing else reads the result.
        benchmark::DoNotOptimize(result);
        i = (i + 1) & (Count - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

void Matrix4_Product_Orvane(benchmark::State& state) {
    RunPairs(state, GetMatrices().ours, [](const Matrix4& a, const Matrix4& b) { return a * b; });
}

void Matrix4_Product_Glm(benchmark::State& state) {
    RunPairs(state, GetMatrices().theirs,
             [](const glm::mat4& a, const glm::mat4& b) { return a * b; });
}

void Matrix4_Inverse_Orvane(benchmark::State& state) {
    RunPairs(state, GetMatrices().ours,
             [](const Matrix4& a, const Matrix4&) { return Math::Inverse(a); });
}

void Matrix4_Invert_Orvane(benchmark::State& state) {
    RunPairs(state, GetMatrices().ours, [](const Matrix4& a, const Matrix4&) {
        // Invert works in place and the inputs are const, so the time includes this copy.
        Matrix4 m = a;
        m.Invert();
        return m;
    });
}

void Matrix4_Inverse_Glm(benchmark::State& state) {
    RunPairs(state, GetMatrices().theirs,
             [](const glm::mat4& a, const glm::mat4&) { return glm::inverse(a); });
}

void Matrix4_TransformPoint_Orvane(benchmark::State& state) {
    RunPairs(state, GetMatrices().ours, [](const Matrix4& a, const Matrix4& b) {
        return a * Math::Vector3D(b.m[0], b.m[1], b.m[2]);
    });
}

void Matrix4_TransformPoint_Glm(benchmark::State& state) {
    RunPairs(state, GetMatrices().theirs, [](const glm::mat4& a, const glm::mat4& b) {
        // Column 0 of b holds the same floats as b.m[0] to b.m[2]; w = 1 makes the translation
        // count.
        return glm::vec3(a * glm::vec4(b[0][0], b[0][1], b[0][2], 1.0f));
    });
}

BENCHMARK(Matrix4_Product_Orvane);
BENCHMARK(Matrix4_Product_Glm);
BENCHMARK(Matrix4_Inverse_Orvane);
BENCHMARK(Matrix4_Invert_Orvane);
BENCHMARK(Matrix4_Inverse_Glm);
BENCHMARK(Matrix4_TransformPoint_Orvane);
BENCHMARK(Matrix4_TransformPoint_Glm);

} // namespace
