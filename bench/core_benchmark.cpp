#include <benchmark/benchmark.h>

#include "lattice.h"
#include "random_source.h"

namespace {

void BM_RandomDraw(benchmark::State& state) {
  auto random = RandomSource::withFixedSeed(1);
  random.reseedForRun();
  for (auto _ : state) benchmark::DoNotOptimize(random.next());
}
BENCHMARK(BM_RandomDraw);

void BM_UpperRule(benchmark::State& state) {
  Lattice lattice;
  auto random = RandomSource::withFixedSeed(2);
  random.reseedForRun();
  for (int x = 0; x <= 400; ++x)
    for (int y = 0; y <= 400; ++y) lattice[x][y] = fillValue(random.next());
  int x = 1;
  for (auto _ : state) {
    applyUpperRule(lattice, x, 100, 2.0F);
    x = x == 399 ? 1 : x + 1;
  }
  benchmark::DoNotOptimize(lattice[5][100]);
}
BENCHMARK(BM_UpperRule);

void BM_LowerRule(benchmark::State& state) {
  Lattice lattice;
  int x = 1;
  for (auto _ : state) {
    applyLowerRule(lattice, x, 300, 3.7);
    x = x == 399 ? 1 : x + 1;
  }
  benchmark::DoNotOptimize(lattice[5][300]);
}
BENCHMARK(BM_LowerRule);

}  // namespace
