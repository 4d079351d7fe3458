// Sealed save and load of a map the size of a well-used progress file (about 50 KB).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/runtime/log.h"
#include "platform/storage/protected_map.h"

namespace {

tc::Map big_map() {
  tc::Map m;
  tc::Map colours = tc::Map::array();
  // Entries are added until the array's text reaches 48 * 1024 = 49152 bytes, so their number
  // follows from the length of an entry. Each test of the condition writes the whole array out
  // again, a cost that both benchmarks keep out of their figures by calling this before the timing
  // loop.
  for (int i = 0; colours.dump().size() < 48 * 1024; ++i) {
    colours.push_back({{"color", 16777215 - i}, {"name", "colour_" + std::to_string(i)},
                       {"progress", i * 0.0123}, {"remind", i % 7}, {"not_show", i % 2}});
  }
  m["colors"] = colours;
  m["mini_games_list"] = tc::Map::array({0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14});
  return m;
}

struct Folder {
  std::filesystem::path path;
  Folder() {
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "tc-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

void BM_SealedSave50K(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  // Declared before `maps` and so destroyed after it: the folder is removed once the maps object
  // is gone.
  Folder dir;
  tc::ProtectedMaps maps(dir.path);
  tc::Map m = big_map();
  for (auto _ : state) benchmark::DoNotOptimize(maps.save("shorts_map.json", m));
  // Read while `dir` still exists; this is the size of the file as the last save left it.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir.path / "shorts_map.json"));
}
BENCHMARK(BM_SealedSave50K)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SealedLoad50K(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  Folder dir;
  tc::ProtectedMaps maps(dir.path);
  maps.save("shorts_map.json", big_map());
  maps.save("shorts_map.json", big_map());
  for (auto _ : state) benchmark::DoNotOptimize(maps.load("shorts_map.json"));
}
BENCHMARK(BM_SealedLoad50K)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
