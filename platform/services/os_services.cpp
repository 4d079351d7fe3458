/*
 * Answers questions about the device (its language, whether it has a network), opens web pages in
 * an outside program, and passes toast and screen-awake requests to the app's hooks. Failures come
 * back as false or "en" rather than as exceptions of its own. The last toast and both hooks share
 * mutex_; a hook is copied under the lock and called after it is released.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <thread>

#include "platform/runtime/log.h"
#include "platform/services/real_services.h"

extern char** environ;

namespace tc {

std::string language_of_locale(const std::string& locale) {
  if (locale.size() < 2) return "en";
  bool letters = std::islower(static_cast<unsigned char>(locale[0])) &&
                 std::islower(static_cast<unsigned char>(locale[1]));
  // The third character must end the language part: "de_DE.UTF-8" gives "de", while "eng" gives
  // "en" because of its 'g'.
  bool ends = locale.size() == 2 || std::string("_.@-").find(locale[2]) != std::string::npos;
  return letters && ends ? locale.substr(0, 2) : "en";
}

RealOsServices::RealOsServices(bool offline, int os_type, std::string opener)
    : offline_(offline), os_type_(os_type), opener_(std::move(opener)) {}

std::string RealOsServices::device_language() {
  // The first variable that is not empty decides, even when its value only maps to "en"; later
  // ones are then not read.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return language_of_locale(v);
  }
  return "en";
}

// Online means some interface other than loopback is up with a routable address.
bool RealOsServices::network_available() {
  if (offline_) return false;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool online = false;
  for (ifaddrs* a = list; a && !online; a = a->ifa_next) {
    // Some interfaces carry no address, so the null test has to come before the family is read
    // below.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) ||
        !(a->ifa_flags & IFF_RUNNING)) {
      continue;
    }
    if (a->ifa_addr->sa_family == AF_INET) online = true;
    if (a->ifa_addr->sa_family == AF_INET6) {
      auto* in6 = reinterpret_cast<sockaddr_in6*>(a->ifa_addr);
      // This cannot undo an earlier true, since the loop stops once online is set.
      online = !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr);
    }
  }
  ::freeifaddrs(list);
  return online;
}

bool RealOsServices::open_url(const std::string& address) {
  auto starts = [&](const char* scheme) {
    std::string lower;
    for (char c : address.substr(0, std::string(scheme).size()))
      lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == scheme && address.size() > lower.size();
  };
  bool control = false;
  // The cast keeps UTF-8 bytes from counting as negative, and so as control characters, where char
  // is signed.
  for (char c : address) control |= static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  if (!(starts("http://") || starts("https://")) || control) {
    debug_log("os: refused to open \"" + address + "\": only http and https pages open");
    return false;
  }
  // The address is one argument of its own; no shell sees it.
  std::string prog = opener_;
  std::string arg = address;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) {
    debug_log("os: could not start " + opener_ + " for a page");
    return false;
  }
  // Waiting on a detached thread reaps the child without blocking the caller. True therefore means
  // the opener started, not that a page appeared.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

void RealOsServices::set_hooks(std::function<void(bool)> on_keep_awake,
                               std::function<void(const std::string&)> on_toast) {
  std::lock_guard lock(mutex_);
  on_keep_awake_ = std::move(on_keep_awake);
  on_toast_ = std::move(on_toast);
}

void RealOsServices::keep_screen_awake(bool on) {
  awake_ = on;
  std::function<void(bool)> hook;
  {
    // Calling the hook outside the lock lets it call toast() or set_hooks() without deadlocking.
    std::lock_guard lock(mutex_);
    hook = on_keep_awake_;
  }
  if (hook) hook(on);
}

void RealOsServices::toast(const std::string& text) {
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard lock(mutex_);
    toast_ = text;
    hook = on_toast_;
  }
  debug_log("toast: " + text);
  if (hook) hook(text);
}

std::string RealOsServices::last_toast() const {
  std::lock_guard lock(mutex_);
  return toast_;
}

}  // namespace tc
