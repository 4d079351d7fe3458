#pragma once
// Scripted stand-ins for tests: set what the service answers, read what the game asked.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/services.h"

namespace tc {

class FakeOsServices : public OsServices {
 public:
  std::string language = "en";
  bool network = true;
  int type = kOsAndroid;
  std::vector<std::string> opened;
  std::vector<std::string> toasts;
  bool quit_asked = false;
  bool awake = false;

  std::string device_language() override { return language; }
  bool network_available() override { return network; }
  int os_type() override { return type; }
  bool open_url(const std::string& address) override;
  void quit() override { quit_asked = true; }
  bool quit_requested() override { return quit_asked; }
  void keep_screen_awake(bool on) override { awake = on; }
  void toast(const std::string& text) override { toasts.push_back(text); }
};

class FakeLangPacks : public LangPacks {
 public:
  explicit FakeLangPacks(AsyncSink sink = {}) : sink_(std::move(sink)) {}

  std::vector<std::string> codes;
  // Codes answered {"r":"ready"}; others get `not_ready_reply`.
  std::vector<std::string> ready_codes;
  std::string not_ready_reply = R"({"r":"not_ready"})";
  // Replies to download(), by code; a code not listed gets `download_reply`.
  std::map<std::string, std::string> download_replies;
  std::string download_reply = R"({"r":"start"})";
  std::vector<std::string> ready_asked;
  std::vector<std::string> downloads_asked;
  int cancels = 0;
  std::filesystem::path pack_root;  // pack_file answers pack_root/code/name when it exists

  std::string list_first(const std::string& root) override;
  std::string list_next() override;
  std::string ready(const std::string& code) override;
  std::string download(const std::string& code) override;
  void cancel() override { ++cancels; }
  std::filesystem::path pack_file(const std::string& code, const std::string& file_name) override;

  // Posts the notices a real download would, through the sink.
  void post_progress(double downloaded, double total);
  void post_complete(const std::string& code);
  void post_error(const std::string& code, const std::string& kind = kPackFailNetwork);
  void set_sink(AsyncSink sink) { sink_ = std::move(sink); }

 private:
  AsyncSink sink_;
  size_t next_ = 0;
};

class FakeAnalytics : public Analytics {
 public:
  struct Call {
    std::string name;
    std::optional<std::string> params;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;

  void event(const std::string& name) override { calls.push_back({name, std::nullopt}); }
  void event_params(const std::string& name, const std::string& params_json) override {
    calls.push_back({name, params_json});
  }
  // The calls as JSON-lines text, the same form the real service writes.
  std::string lines() const;
};

class FakeConsent : public Consent {
 public:
  explicit FakeConsent(AsyncSink sink = {}) : sink_(std::move(sink)) {}
  std::string value = "1";
  std::vector<int> ages;
  int begun = 0;

  void begin() override { ++begun; }
  std::string consent_value() override { return value; }
  void set_age(int years) override { ages.push_back(years); }

  // Posts {"id":"consent","type":"cmp","action":action}.
  void announce(const std::string& action);
  void set_sink(AsyncSink sink) { sink_ = std::move(sink); }

 private:
  AsyncSink sink_;
};

// A bundle of fresh fakes; `sink` receives their notices.
struct FakeServices {
  std::shared_ptr<FakeOsServices> os = std::make_shared<FakeOsServices>();
  std::shared_ptr<FakeLangPacks> packs = std::make_shared<FakeLangPacks>();
  std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
  std::shared_ptr<FakeConsent> consent = std::make_shared<FakeConsent>();
  Services bundle() const { return Services{os, packs, analytics, consent, nullptr}; }
};

// Installs fresh fakes as the run's services and returns them.
FakeServices install_fake_services(AsyncSink sink = {});

}  // namespace tc
