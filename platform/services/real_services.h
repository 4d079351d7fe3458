#pragma once
// The real services, for the app and for tests that exercise them against temp folders
// and a loopback server.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/services.h"

namespace tc {

class RealOsServices : public OsServices {
 public:
  // `opener` is the program that shows web pages, given the address as its one argument.
  RealOsServices(bool offline, int os_type, std::string opener = "xdg-open");
  std::string device_language() override;
  bool network_available() override;
  int os_type() override { return os_type_; }
  bool open_url(const std::string& address) override;
  void quit() override { quit_ = true; }
  bool quit_requested() override { return quit_; }
  void keep_screen_awake(bool on) override;
  void toast(const std::string& text) override;

  bool screen_awake() const { return awake_; }
  std::string last_toast() const;
  // The app's hooks that make the screen stay on and draw a toast; optional.
  void set_hooks(std::function<void(bool)> on_keep_awake,
                 std::function<void(const std::string&)> on_toast);

 private:
  bool offline_;
  int os_type_;
  std::string opener_;
  std::atomic<bool> quit_{false};
  std::atomic<bool> awake_{false};
  mutable std::mutex mutex_;
  std::string toast_;
  std::function<void(bool)> on_keep_awake_;
  std::function<void(const std::string&)> on_toast_;
};

// The two-letter code of a locale name such as "de_DE.UTF-8"; "en" for "C", "POSIX" or
// anything that does not start with two lower-case letters.
std::string language_of_locale(const std::string& locale);

class FileAnalytics : public Analytics {
 public:
  explicit FileAnalytics(std::filesystem::path save_dir);
  ~FileAnalytics() override;
  void event(const std::string& name) override;
  void event_params(const std::string& name, const std::string& params_json) override;

 private:
  void append(const std::string& line);
  std::mutex mutex_;
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

// The desktop stand-in for the consent platform, driven by command-line options.
class ConsentStandIn : public Consent {
 public:
  ConsentStandIn(bool age_gate, std::string value, AsyncSink sink);
  void begin() override;
  std::string consent_value() override { return value_; }
  void set_age(int years) override;
  int age() const { return age_; }

 private:
  bool age_gate_;
  std::string value_;
  AsyncSink sink_;
  bool begun_ = false;
  int age_ = -1;
};

// Packs fetched with libcurl from `base` into save_dir/packs; see PACKS.md.
// When a download counts as stalled: one file (or the manifest) that has not arrived within
// `file_ms`, or fewer than `low_speed_bytes` a second for `low_speed_seconds`.
struct StallLimits {
  long file_ms = 60 * 1000;
  long low_speed_bytes = 2048;
  long low_speed_seconds = 30;
};

class DownloadingLangPacks : public LangPacks {
 public:
  DownloadingLangPacks(std::filesystem::path save_dir, std::string base,
                       std::vector<std::string> codes, bool offline, AsyncSink sink);
  ~DownloadingLangPacks() override;

  std::string list_first(const std::string& root) override;
  std::string list_next() override;
  std::string ready(const std::string& code) override;
  std::string download(const std::string& code) override;
  void cancel() override;
  std::filesystem::path pack_file(const std::string& code, const std::string& file_name) override;

  // Blocks until the running download (if any) has ended; for tests and shutdown.
  void wait();
  // For the next downloads (tests shorten them).
  void set_stall_limits(const StallLimits& limits) { limits_ = limits; }
  const std::filesystem::path& packs_dir() const { return packs_; }

 private:
  bool is_ready(const std::string& code) const;
  void run(std::string code);
  bool post(nlohmann::json notice);
  void join_finished();

  std::filesystem::path packs_;
  std::string base_;
  std::vector<std::string> codes_;
  bool offline_;
  AsyncSink sink_;
  StallLimits limits_;
  size_t next_ = 0;

  std::thread worker_;
  std::atomic<bool> running_{false};
  std::atomic<bool> cancelled_{false};
  std::mutex post_mutex_;
};

// Installs a log sink that appends every debug line to save_dir/debug.log (the previous
// run's log is kept as debug.previous.log); the sink goes when the returned handle does.
std::shared_ptr<void> install_debug_log_file(const std::filesystem::path& save_dir);

}  // namespace tc
