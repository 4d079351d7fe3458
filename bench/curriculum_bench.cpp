// The cost of leaving a finished game: the choice of the next game plus a save of the
// progress record (written, read back, checked).
#include <stdlib.h>

#include <filesystem>
#include <map>

#include <benchmark/benchmark.h>

#include "curriculum/choose_color_game.h"
#include "curriculum/learning.h"
#include "game/rooms.h"
#include "platform/runtime/log.h"

namespace {

using namespace game;

// Keeps the maps in memory, so a run over it measures the choice and the save without any disk
// work.
class HeapStore : public MapStore {
 public:
  // A name not saved yet gives an empty map, not nullopt, because operator[] inserts one.
  std::optional<tc::Map> load(const std::string& name) override { return files_[name]; }
  std::optional<tc::Map> load_backup(const std::string&) override { return std::nullopt; }
  bool save(const std::string& name, const tc::Map& map) override {
    files_[name] = map;
    return true;
  }

 private:
  std::map<std::string, tc::Map> files_;
};

// A child some way into the curriculum: half the colours shown, mixed progress.
CurriculumGlobals played_globals() {
  CurriculumGlobals g;
  g.shorts_map = fresh_shorts_map();
  for (size_t i = 0; i < 6; ++i) {
    // Progress rises with the index, from 0 for the first colour to 0.6 with five reminders for
    // the sixth; the remaining colours stay as fresh.
    auto& e = g.shorts_map.colors[i];
    e.col_not_show = 0;
    e.col_learn_prog = 0.12 * static_cast<double>(i);
    e.col_reminder_cnt = static_cast<int>(i);
  }
  g.cnt_after_rm_short_8 = 1;
  return g;
}

// The fixed seed gives both benchmarks the same random sequence, so they differ only in the store.
void run(benchmark::State& state, MapStore& store) {
  ProgressFile file{store, short_has_room};
  tc::Random rng(1);
  const CurriculumGlobals start = played_globals();
  CurriculumGlobals g = start;
  for (auto _ : state) {
    // Goes back to the starting state when fewer than four games are left in the shuffled list, so
    // the loop can run for any number of iterations.
    if (g.shorts_map.mini_games_list_shuff.size() < 4) g = start;
    // Until a game has been chosen the number is negative, and short 21 stands in as the one just
    // finished.
    upd_learning_progress(g, rm_short(g.short_game_num < 0 ? 21 : g.short_game_num), 1, 1);
    save_shorts_map(g.shorts_map, file);
    benchmark::DoNotOptimize(choose_color_game(g, rm_short(21), file, rng));
  }
}

void BM_ChooseAndSave_InMemory(benchmark::State& state) {
  HeapStore store;
  run(state, store);
}

void BM_ChooseAndSave_SealedFile(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "tc-bench-XXXXXX").string();
  std::filesystem::path dir = ::mkdtemp(pattern.data());
  {
    // The inner scope destroys the maps and the store before their folder is removed.
    tc::ProtectedMaps maps(dir);
    ProtectedMapStore store(maps);
    run(state, store);
  }
  std::error_code ec;
  // With an error code passed in, a failed clean-up is ignored instead of throwing.
  std::filesystem::remove_all(dir, ec);
}

}  // namespace

// Each repetition calls the function anew and so begins with an empty store.
BENCHMARK(BM_ChooseAndSave_InMemory)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(BM_ChooseAndSave_SealedFile)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK_MAIN();
