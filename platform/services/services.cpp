/*
 * Builds the set of real services from a configuration and holds the one set the whole program
 * uses. Until set_services installs a set, the first access puts fakes in place. g_mutex guards
 * installing and looking up the set, not the use of a service afterwards. The debug log file is
 * also set up here and lives as long as its handle.
 */
#include "platform/services/services.h"

#include <cstdio>
#include <mutex>

#include "platform/runtime/log.h"
#include "platform/services/fakes.h"
#include "platform/services/real_services.h"
#include "platform/storage/files.h"

namespace tc {
namespace fs = std::filesystem;

bool is_language_code(const std::string& code) {
  if (code == "XX") return true;
  return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

std::string default_pack_base() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path root = ec ? fs::current_path(ec) : exe.parent_path().parent_path();
  return "file://" + (root / "packs").lexically_normal().string();
}

namespace {
struct DebugLogFile {
  std::FILE* file = nullptr;
  int sink = 0;
  ~DebugLogFile() {
    // The sink goes first; otherwise a line logged in between would be written to a closed file.
    remove_log_sink(sink);
    if (file) std::fclose(file);
  }
};
}  // namespace

std::shared_ptr<void> install_debug_log_file(const fs::path& save_dir) {
  std::error_code ec;
  fs::create_directories(save_dir, ec);
  // The error is ignored, as on a first run there is no log to rename.
  fs::rename(save_dir / "debug.log", save_dir / "debug.previous.log", ec);
  auto log = std::make_shared<DebugLogFile>();
  log->file = open_private_file(save_dir / "debug.log", false);
  if (!log->file) {
    debug_log("debug log: cannot open debug.log in the save folder");
    return nullptr;
  }
  std::FILE* f = log->file;
  // Runs under the log's lock: it must not log itself.
  log->sink = add_log_sink([f](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fflush(f);
  });
  return log;
}

Services make_real_services(const ServicesConfig& config, AsyncSink sink) {
  Services s;
  // Opened before the other services are made, so that their messages, such as the one about
  // os_type below, reach the file.
  if (config.debug_log_file) s.log_file = install_debug_log_file(config.save_dir);
  int os_type = config.os_type;
  if (os_type != kOsDesktop && os_type != kOsIos && os_type != kOsAndroid) {
    debug_log("os: type " + std::to_string(os_type) + " is not 0, 3 or 4; using 4");
    os_type = kOsAndroid;
  }
  auto os = std::make_shared<RealOsServices>(config.offline, os_type);
  os->set_hooks(config.on_keep_awake, config.on_toast);
  s.os = os;
  std::string base = config.pack_base.empty() ? default_pack_base() : config.pack_base;
  s.packs = std::make_shared<DownloadingLangPacks>(config.save_dir, base, config.pack_codes,
                                                   config.offline, sink);
  s.analytics = std::make_shared<FileAnalytics>(config.save_dir);
  s.consent = std::make_shared<ConsentStandIn>(config.age_gate, config.consent, sink);
  return s;
}

namespace {
std::mutex g_mutex;
Services g_services;
bool g_set = false;

Services& current() {
  std::lock_guard lock(g_mutex);
  if (!g_set) {
    g_services = FakeServices().bundle();
    g_set = true;
  }
  return g_services;
}
}  // namespace

Services& services() { return current(); }

void set_services(Services s) {
  Services old;
  {
    std::lock_guard lock(g_mutex);
    old = std::move(g_services);
    g_services = std::move(s);
    g_set = true;
  }
  // `old` goes here, outside the lock: a pack worker it stops may still be posting.
}

// These references do not keep a service alive; do not hold one across a call to set_services.
OsServices& os_services() { return *current().os; }
LangPacks& lang_packs() { return *current().packs; }
Analytics& analytics() { return *current().analytics; }
Consent& consent() { return *current().consent; }

}  // namespace tc
