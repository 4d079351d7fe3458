// The program as a player or a script meets it, each run a whole process of its own:
//   start-up from exec to the first presented frame, beside the bare SDL2 + GL peer program
//   opening the same window (with DISPLAY set, a real window; otherwise SDL's offscreen
//   driver for both);
//   a 10-minute random-touch replay headless (36,000 frames);
//   idle CPU in a window in a room where nothing moves and in the menu (with DISPLAY only).
// TC_BASELINE_PROGRAM (and TC_BASELINE_DATAFILES) name an older build to measure beside the
// current one in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/headless_run.h"

namespace {

using tc::bench::ProcessRun;
using tc::bench::run_program;
using tc::bench::TempSave;

constexpr uint64_t kTenMinutes = 36000;

struct Program {
  std::string path, datafiles;
};

Program current() { return {TC_PROGRAM, TC_DATAFILES_DIR}; }

// The older build to compare with, when given.
bool baseline(Program& p) {
  const char* path = std::getenv("TC_BASELINE_PROGRAM");
  if (!path || !*path) return false;
  const char* data = std::getenv("TC_BASELINE_DATAFILES");
  p = {path, data && *data ? data : TC_DATAFILES_DIR};
  return true;
}

std::vector<std::string> window_env() {
  if (std::getenv("DISPLAY")) return {};
  return {"SDL_VIDEODRIVER=offscreen"};
}

std::string write_script(const TempSave& dir, uint64_t frames) {
  std::string path = (dir.path() / "random.input").string();
  std::ofstream(path) << tc::bench::random_touch_script(frames, 1);
  return path;
}

void report(benchmark::State& state, const ProcessRun& r, const char* prefix = "") {
  state.counters[std::string(prefix) + "wall_s"] = r.wall_s;
  state.counters[std::string(prefix) + "cpu_s"] = r.cpu_s;
  state.counters[std::string(prefix) + "peak_MB"] = r.peak_mb;
  if (r.exit_code != 0) state.SkipWithError("the program failed");
}

// ---- start-up ----

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Rounds alternate between the programs, so a change in the machine's load falls on all of
// them alike; each figure is the median of its rounds, exec to exit after the first
// presented frame.
void BM_Startup(benchmark::State& state) {
  TempSave save, base_save;
  const Program p = current();
  Program b;
  const bool with_baseline = baseline(b);
  auto args_of = [](const Program& prog, const TempSave& dir) {
    return std::vector<std::string>{prog.path, "--frames", "1", "--save-dir", dir.path().string(),
                                    "--datafiles", prog.datafiles, "--seed", "1"};
  };
  const auto args = args_of(p, save);
  const auto base_args = with_baseline ? args_of(b, base_save) : std::vector<std::string>{};
  // First runs make the save folders, as an installed game's start finds them.
  run_program(args, window_env());
  if (with_baseline) run_program(base_args, window_env());
  std::vector<double> peer, prog, base;
  for (auto _ : state) {
    peer.push_back(run_program({TC_PEER_WINDOW}, window_env()).wall_s * 1000);
    ProcessRun r = run_program(args, window_env());
    if (r.exit_code != 0) state.SkipWithError("the program failed");
    prog.push_back(r.wall_s * 1000);
    if (with_baseline) base.push_back(run_program(base_args, window_env()).wall_s * 1000);
  }
  state.counters["peer_ms"] = median(peer);
  state.counters["program_ms"] = median(prog);
  state.counters["program_per_peer"] = median(prog) / median(peer);
  if (with_baseline) {
    state.counters["baseline_ms"] = median(base);
    state.counters["baseline_per_peer"] = median(base) / median(peer);
  }
}

// ---- the 10-minute replay ----

void ReplayOf(benchmark::State& state, const Program& p) {
  TempSave dir;
  const std::string script = write_script(dir, kTenMinutes);
  for (auto _ : state) {
    TempSave save;
    ProcessRun r = run_program({p.path, "--headless", "--seed", "1", "--frames",
                                std::to_string(kTenMinutes), "--input", script, "--save-dir",
                                save.path().string(), "--datafiles", p.datafiles});
    state.SetIterationTime(r.wall_s);
    report(state, r);
  }
}

void BM_RandomTouchReplay10Min(benchmark::State& state) { ReplayOf(state, current()); }

void BM_RandomTouchReplay10MinBaseline(benchmark::State& state) {
  Program p;
  if (!baseline(p)) {
    state.SkipWithError("TC_BASELINE_PROGRAM not set");
    return;
  }
  ReplayOf(state, p);
}

// ---- idle in a window ----

double cpu_seconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t close = s.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> fields;
  std::string field;
  for (char c : s.substr(close + 2)) {
    if (c == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
  if (fields.size() < 13) return 0;
  return (std::stod(fields[11]) + std::stod(fields[12])) / sysconf(_SC_CLK_TCK);
}

// CPU seconds a second the program spends from 16 s to 22 s after its start, in the room the
// script leads to (a loaded machine may take several seconds to get there).
double idle_cpu(const Program& p, const std::string& script) {
  TempSave save;
  std::vector<std::string> args{p.path, "--frames", "1500", "--save-dir", save.path().string(),
                                "--datafiles", p.datafiles, "--seed", "1"};
  if (!script.empty()) {
    args.push_back("--input");
    args.push_back(script);
  }
  std::vector<std::string> store = args;
  std::vector<char*> argv;
  for (std::string& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
  posix_spawn_file_actions_destroy(&actions);
  std::this_thread::sleep_for(std::chrono::seconds(16));
  const double a = cpu_seconds(pid);
  std::this_thread::sleep_for(std::chrono::seconds(6));
  const double b = cpu_seconds(pid);
  int status = 0;
  waitpid(pid, &status, 0);
  return (b - a) / 6;
}

void IdleOf(benchmark::State& state, bool still_room) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("idle in a window needs DISPLAY (e.g. under xvfb-run)");
    return;
  }
  TempSave dir;
  std::string script;
  if (still_room) {
    // The menu's information button leads to the parents' colour overview, where nothing
    // moves until touched.
    script = (dir.path() / "info.input").string();
    std::ofstream(script) << "450 press 0 505 70\n452 release 0 505 70\n";
  }
  double now = 0, before = -1;
  for (auto _ : state) {
    now = idle_cpu(current(), script);
    Program p;
    if (baseline(p)) before = idle_cpu(p, script);
  }
  state.counters["cpu_s_per_s"] = now;
  if (before >= 0) state.counters["baseline_cpu_s_per_s"] = before;
}

void BM_IdleStillRoom(benchmark::State& state) { IdleOf(state, true); }
void BM_IdleMenu(benchmark::State& state) { IdleOf(state, false); }

}  // namespace

BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_RandomTouchReplay10Min)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RandomTouchReplay10MinBaseline)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_IdleStillRoom)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_IdleMenu)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
