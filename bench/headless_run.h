#pragma once
// What the benchmarks that run the program's own platform or the program itself share: a
// fresh save folder that is removed afterwards, the options of a headless run saving there,
// a random-touch input script, whole-process runs of a program, and work done in a child
// process of its own (so that its resident memory is its own).
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/options.h"

extern char** environ;

namespace tc::bench {

class TempSave {
 public:
  TempSave() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tc-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempSave() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempSave(const TempSave&) = delete;
  TempSave& operator=(const TempSave&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline Options headless_options(const std::filesystem::path& save) {
  Options o;
  o.headless = true;
  o.save_dir = save.string();
  return o;
}

// This process's resident memory now, in MB.
inline double resident_mb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(256, '\n');
  }
  return 0;
}

// A child playing at random: a finger goes down somewhere every 5 to 60 frames, wanders
// for 2 to 40 frames and lifts. The same seed gives the same script.
inline std::string random_touch_script(uint64_t frames, uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::string out;
  char line[96];
  for (uint64_t f = 30; f + 50 < frames;) {
    int x = pick(0, 575), y = pick(0, 1024);
    std::snprintf(line, sizeof line, "%llu press 0 %d %d\n", static_cast<unsigned long long>(f),
                  x, y);
    out += line;
    const int hold = pick(2, 40);
    for (int k = 1; k < hold; k += 5) {
      x = std::clamp(x + pick(-30, 30), 0, 575);
      y = std::clamp(y + pick(-30, 30), 0, 1024);
      std::snprintf(line, sizeof line, "%llu move 0 %d %d\n",
                    static_cast<unsigned long long>(f + k), x, y);
      out += line;
    }
    std::snprintf(line, sizeof line, "%llu release 0 %d %d\n",
                  static_cast<unsigned long long>(f + hold), x, y);
    out += line;
    f += hold + pick(5, 60);
  }
  return out;
}

struct ProcessRun {
  double wall_s = 0;   // exec to exit
  double cpu_s = 0;    // user and system time of the process and its threads
  double peak_mb = 0;  // highest resident memory
  int exit_code = -1;
};

// Runs a program to its end with extra environment variables ("NAME=value"), its output
// discarded.
inline ProcessRun run_program(const std::vector<std::string>& args,
                              const std::vector<std::string>& extra_env = {}) {
  std::vector<std::string> env_store;
  for (char** e = environ; *e; ++e) env_store.emplace_back(*e);
  for (const std::string& e : extra_env) env_store.push_back(e);
  std::vector<char*> envp, argv;
  for (std::string& e : env_store) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> arg_store = args;
  for (std::string& a : arg_store) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ProcessRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return run;
  }
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  run.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  run.cpu_s = use.ru_utime.tv_sec + use.ru_utime.tv_usec / 1e6 + use.ru_stime.tv_sec +
              use.ru_stime.tv_usec / 1e6;
  run.peak_mb = use.ru_maxrss / 1024.0;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs fn in a forked child of its own and returns the numbers it gave back (empty when
// the child failed). The caller must not have started SDL, GL or audio yet.
inline std::vector<double> in_own_process(const std::function<std::vector<double>()>& fn) {
  int fd[2];
  if (pipe(fd) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    std::vector<double> v = fn();
    const auto* p = reinterpret_cast<const char*>(v.data());
    size_t left = v.size() * sizeof(double);
    while (left > 0) {
      ssize_t n = write(fd[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fd[1]);
  std::vector<double> out;
  double d = 0;
  std::string buf;
  char chunk[4096];
  for (ssize_t n; (n = read(fd[0], chunk, sizeof chunk)) > 0;) buf.append(chunk, n);
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  for (size_t k = 0; k + sizeof d <= buf.size(); k += sizeof d) {
    std::memcpy(&d, buf.data() + k, sizeof d);
    out.push_back(d);
  }
  return out;
}

}  // namespace tc::bench
