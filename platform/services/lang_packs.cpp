/*
 * Downloads language packs on one worker thread and installs each as a folder that is either
 * complete or absent. A download fetches the manifest into memory, fills a staging folder with
 * files checked by size and SHA-256, writes the manifest there, then renames the folder into
 * place. The worker reports through post, while the caller's side starts, cancels or joins it; the
 * two share the running and cancelled flags. Readiness is read from disk on each question, so it
 * needs no state from an earlier run.
 */
#include <curl/curl.h>
#include <dlfcn.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "platform/runtime/log.h"
#include "platform/services/pack_manifest.h"
#include "platform/services/real_services.h"
#include "platform/storage/files.h"

namespace tc {
namespace fs = std::filesystem;

namespace {
constexpr uint64_t kProgressStep = 32 * 1024;

std::string reply(const char* r) { return nlohmann::json{{"r", r}}.dump(); }

// Gives lowercase hex, which callers compare as exact text with the manifest's digest. A file that
// cannot be opened gives an empty string.
std::string sha256_of_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  crypto_hash_sha256_state st;
  crypto_hash_sha256_init(&st);
  char buf[64 * 1024];
  // The last, short read sets the stream's fail state yet still delivers bytes, so gcount is
  // tested too. A 100 KiB file gives 64 KiB, then a failed read holding 36 KiB that must still be
  // hashed.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    crypto_hash_sha256_update(&st, reinterpret_cast<unsigned char*>(buf),
                              static_cast<unsigned long long>(in.gcount()));
  }
  unsigned char out[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&st, out);
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, out, sizeof out);
  return hex;
}

bool file_matches(const fs::path& path, const PackFile& f) {
  std::error_code ec;
  // The size is compared first, so a file of the wrong length is rejected without being read.
  return fs::is_regular_file(path, ec) && fs::file_size(path, ec) == f.size && !ec &&
         sha256_of_file(path) == f.sha256;
}

// libcurl, with the TLS, Kerberos and directory libraries it brings, took several milliseconds
// of every start-up to load, and only a language pack's download uses it: it is opened then.
struct Curl {
  CURLcode (*global_init)(long) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
};

// Null, after one debug line, where libcurl cannot be opened or started.
const Curl* curl_ready() {
  // The static initialiser runs once even when threads race here, and its result is kept: after a
  // failure, later calls return null without trying again.
  static const Curl* api = []() -> const Curl* {
    if (sodium_init() < 0) debug_log("packs: libsodium failed to start");
    static Curl c;
    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a transfer. The
    // handle stays open on success because the function pointers lead into the library.
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      debug_log(std::string("packs: libcurl cannot be opened: ") + (why ? why : "?"));
      return nullptr;
    }
    bool found = true;
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      // One missing function turns found false for good, so a single test after the lookups covers
      // them all.
      found = found && fn;
    };
    get(c.global_init, "curl_global_init");
    get(c.easy_init, "curl_easy_init");
    get(c.easy_setopt, "curl_easy_setopt");
    get(c.easy_perform, "curl_easy_perform");
    get(c.easy_getinfo, "curl_easy_getinfo");
    get(c.easy_cleanup, "curl_easy_cleanup");
    get(c.easy_strerror, "curl_easy_strerror");
    if (!found) {
      debug_log("packs: libcurl lacks the functions of its version 4");
      return nullptr;
    }
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      debug_log("packs: libcurl failed to start");
      return nullptr;
    }
    return &c;
  }();
  return api;
}

// One transfer into memory or a file, stopped by cancel or by more bytes than allowed.
struct Transfer {
  std::string* memory = nullptr;
  std::FILE* file = nullptr;
  // Most bytes accepted; exactly this many still pass.
  uint64_t limit = 0;
  std::string over_limit_reason;  // what the log says when the limit stopped the transfer
  uint64_t received = 0;
  bool over_limit = false;
  // Must be set before fetch, since the progress callback reads it without a null test.
  std::atomic<bool>* cancelled = nullptr;
  std::function<void(uint64_t)> on_bytes;
  StallLimits limits;
  int write_errno = 0;  // set when writing the received bytes failed
};

// libcurl aborts the transfer when this returns anything but the byte count it offered, so
// returning 0 is how a failure stops it.
size_t on_write(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Tested before anything is stored: with a limit of 100 and 90 received, a piece of 20 is
  // refused whole.
  if (t->received + n > t->limit) {
    t->over_limit = true;
    return 0;
  }
  if (t->memory) t->memory->append(data, n);
  if (t->file && std::fwrite(data, 1, n, t->file) != n) {
    // A failed write may leave errno at 0; EIO then keeps the field nonzero, which is how fetch
    // recognises a disk failure.
    t->write_errno = errno != 0 ? errno : EIO;
    return 0;
  }
  t->received += n;
  if (t->on_bytes) t->on_bytes(t->received);
  return n;
}

// libcurl also calls this while no data arrives, so a cancel takes effect on a stalled connection.
// A nonzero result aborts the transfer.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

// What a failed transfer was: the way there, the pack the server gave, or the device.
struct Fetched {
  std::string reason;  // empty when the transfer succeeded
  const char* kind = kPackFailNetwork;
};

// Blocks until the transfer ends. The Transfer must outlive the call, as the callbacks write into
// it.
Fetched fetch(const std::string& url, Transfer& t) {
  const Curl* api = curl_ready();
  CURL* curl = api ? api->easy_init() : nullptr;
  if (!curl) return {"curl failed to start", kPackFailNetwork};
  char error[CURL_ERROR_SIZE] = {};
  api->easy_setopt(curl, CURLOPT_URL, url.c_str());
  api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // The base address may be a file address, but a redirect may not lead to one.
  api->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  api->easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // Without this, the body of an error page such as a 404 would be stored as if it were the
  // requested file.
  api->easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  // Transfers run on a worker thread, where libcurl must not use signals for its timeouts.
  api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
  // A server that trickles, or one file that never ends, fails as a lost connection does
  // rather than keeping the download (and the child before its bar) waiting for ever.
  api->easy_setopt(curl, CURLOPT_TIMEOUT_MS, t.limits.file_ms);
  api->easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, t.limits.low_speed_bytes);
  api->easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, t.limits.low_speed_seconds);
  api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_write);
  api->easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  api->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  api->easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  // Progress callbacks are off by default; without this line on_progress would not run and cancel
  // could not interrupt a transfer.
  api->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  api->easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  CURLcode rc = api->easy_perform(curl);
  long status = 0;
  // The status has to be read before cleanup frees the handle.
  api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  api->easy_cleanup(curl);
  if (rc == CURLE_OK) return {};
  // An exceeded limit and a failed disk write both reach here as the same libcurl write error, so
  // the flags set by on_write tell them apart.
  if (t.over_limit) return {t.over_limit_reason, kPackFailPack};
  if (t.cancelled->load()) return {"cancelled", kPackFailNetwork};
  std::string why = *error ? error : api->easy_strerror(rc);
  if (t.write_errno != 0) return {why, kPackFailDisk};
  // The server answered and refused the file: the pack is not there to be had. A server
  // that fails in itself (5xx) may answer later, as a network may come back.
  if (rc == CURLE_HTTP_RETURNED_ERROR && status >= 400 && status < 500) return {why, kPackFailPack};
  return {why, kPackFailNetwork};
}

void remove_quietly(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
}
}  // namespace

DownloadingLangPacks::DownloadingLangPacks(fs::path save_dir, std::string base,
                                           std::vector<std::string> codes, bool offline,
                                           AsyncSink sink)
    : packs_(std::move(save_dir) / "packs"),
      base_(std::move(base)),
      codes_(std::move(codes)),
      offline_(offline),
      sink_(std::move(sink)) {
  while (!base_.empty() && base_.back() == '/') base_.pop_back();
  bool scheme_ok = base_.rfind("http://", 0) == 0 || base_.rfind("https://", 0) == 0 ||
                   base_.rfind("file://", 0) == 0;
  if (!scheme_ok) {
    debug_log("packs: base address \"" + base_ + "\" is not http, https or file; no downloads");
    // An empty base makes download answer with an error, while packs already on disk remain
    // usable.
    base_.clear();
  }
  codes_.erase(std::remove_if(codes_.begin(), codes_.end(),
                              [](const std::string& c) { return !is_language_code(c) || c == "XX"; }),
               codes_.end());
  std::error_code ec;
  fs::create_directories(packs_, ec);
}

// The worker uses this object's members, so it must be joined before they go.
DownloadingLangPacks::~DownloadingLangPacks() { cancel(); }

std::string DownloadingLangPacks::list_first(const std::string&) {
  next_ = 0;
  return list_next();
}

std::string DownloadingLangPacks::list_next() {
  return next_ < codes_.size() ? codes_[next_++] : std::string();
}

// A pack is ready when its verified manifest stands in its folder and every file it lists
// is there at its size; the manifest is written last, after every file was checked.
bool DownloadingLangPacks::is_ready(const std::string& code) const {
  auto text = read_whole_file(packs_ / code / kManifestFile, kManifestLimit);
  if (!text) return false;
  std::string why;
  auto files = parse_manifest(*text, code, why);
  if (!files) return false;
  for (const auto& f : *files) {
    std::error_code ec;
    auto size = fs::file_size(packs_ / code / f.name, ec);
    if (ec || size != f.size) return false;
  }
  return true;
}

std::string DownloadingLangPacks::ready(const std::string& code) {
  if (!is_language_code(code)) {
    debug_log("packs: refused language code \"" + code + "\"");
    return reply("not_ready");
  }
  return reply(code != "XX" && is_ready(code) ? "ready" : "not_ready");
}

fs::path DownloadingLangPacks::pack_file(const std::string& code, const std::string& file_name) {
  // Both names are checked before they become parts of a path.
  if (!is_language_code(code) || code == "XX" || !is_pack_file_name(file_name) ||
      !is_ready(code)) {
    return {};
  }
  std::error_code ec;
  fs::path path = packs_ / code / file_name;
  return fs::is_regular_file(path, ec) ? path : fs::path();
}

void DownloadingLangPacks::join_finished() {
  // A finished thread stays joinable until joined, and assigning a new thread over a joinable one
  // would end the program.
  if (worker_.joinable() && !running_) worker_.join();
}

std::string DownloadingLangPacks::download(const std::string& code) {
  if (!is_language_code(code) || code == "XX") {
    debug_log("packs: refused download of language code \"" + code + "\"");
    return reply("error");
  }
  join_finished();
  if (running_) {
    debug_log("packs: a download is already running; " + code + " not started");
    return reply("busy");
  }
  if (base_.empty()) return reply("error");
  // An earlier cancel leaves this flag set, so it is cleared before the new worker can read it.
  cancelled_ = false;
  // Set by the caller rather than the worker, so a second request is answered busy even if the
  // thread has not begun to run.
  running_ = true;
  worker_ = std::thread([this, code] {
    run(code);
    running_ = false;
  });
  return reply("start");
}

void DownloadingLangPacks::cancel() {
  {
    // Sharing the mutex with post means that once the flag is set no further notice goes out. The
    // lock is released before the join, because the worker may be waiting for it inside post.
    std::lock_guard lock(post_mutex_);
    cancelled_ = true;
  }
  if (worker_.joinable()) worker_.join();
}

void DownloadingLangPacks::wait() {
  if (worker_.joinable()) worker_.join();
}

// Returns false only after a cancel, which run uses as a signal to stop; a missing sink still
// counts as success. The sink runs under the lock on the worker thread, so it must not call
// cancel.
bool DownloadingLangPacks::post(nlohmann::json notice) {
  std::lock_guard lock(post_mutex_);
  if (cancelled_) return false;
  notice["id"] = kPackNoticeId;
  if (sink_) sink_(std::move(notice));
  return true;
}

void DownloadingLangPacks::run(std::string code) {
  // Staging lies beside the live folder, so installing it is a rename within one directory.
  const fs::path staging = packs_ / (".staging-" + code);
  auto fail = [&](const std::string& why, const char* kind = kPackFailPack) {
    remove_quietly(staging);
    // A cancelled download ends without an error notice, whichever step noticed the cancel.
    if (cancelled_) {
      debug_log("packs: download of " + code + " cancelled");
      return;
    }
    debug_log("packs: download of " + code + " failed: " + why);
    post({{"status", "error"}, {"code", code}, {"reason", why}, {"kind", kind}});
  };
  auto fail_fetch = [&](const std::string& what, const Fetched& f) {
    fail(what + f.reason, f.kind);
  };
  if (offline_) return fail("offline", kPackFailNetwork);
  curl_ready();

  std::string manifest_text;
  Transfer mt;
  mt.memory = &manifest_text;
  mt.limit = kManifestLimit;
  mt.over_limit_reason = "larger than " + std::to_string(kManifestLimit) + " bytes";
  mt.cancelled = &cancelled_;
  mt.limits = limits_;
  Fetched got = fetch(base_ + "/" + code + "/" + kManifestFile, mt);
  if (!got.reason.empty()) return fail_fetch("manifest: ", got);
  std::string why;
  auto files = parse_manifest(manifest_text, code, why);
  if (!files) return fail(why);

  remove_quietly(staging);
  std::error_code ec;
  fs::create_directories(staging, ec);
  if (ec) return fail("cannot make the staging folder", kPackFailDisk);

  uint64_t total = 0;
  // Reused files count too. With files of 300 and 700 bytes the total is 1000; if the first is
  // reused, the second reports from 300 upwards.
  for (const auto& f : *files) total += f.size;
  uint64_t done = 0;
  auto progress = [&](uint64_t downloaded) {
    return post({{"status", "download"}, {"total_size", total}, {"downloaded_size", downloaded}});
  };
  if (!progress(0)) return fail("cancelled", kPackFailNetwork);

  const fs::path live = packs_ / code;
  for (const auto& f : *files) {
    fs::path final_path = staging / f.name;
    // A file the installed pack already holds, unchanged, is reused instead of fetched.
    if (file_matches(live / f.name, f)) {
      fs::copy_file(live / f.name, final_path, ec);
      // A failed copy is not fatal: the file is fetched instead, and the later rename replaces
      // whatever the copy left.
      if (!ec) {
        done += f.size;
        if (!progress(done)) return fail("cancelled", kPackFailNetwork);
        continue;
      }
    }
    fs::path part = staging / (f.name + ".part");
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (!out) return fail("cannot write " + f.name, kPackFailDisk);
    Transfer t;
    t.file = out;
    // The exact size is the limit, so an overlong body is stopped early; a short one is caught by
    // the size test after the transfer.
    t.limit = f.size;
    t.over_limit_reason = "more bytes than the manifest lists";
    t.cancelled = &cancelled_;
    t.limits = limits_;
    uint64_t last_posted = 0;
    t.on_bytes = [&](uint64_t got) {
      // A 100 KiB file arriving in 16 KiB pieces reports at 32, 64 and 96 KiB; the notice after
      // the rename covers the rest.
      if (got - last_posted >= kProgressStep) {
        last_posted = got;
        progress(done + got);
      }
    };
    got = fetch(base_ + "/" + code + "/" + f.name, t);
    // fflush hands the buffered bytes to the system and fsync waits for the disk, both before the
    // file takes its final name. The result is kept so that the file is closed on every path.
    bool synced = std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    std::fclose(out);
    if (!got.reason.empty()) return fail_fetch(f.name + ": ", got);
    if (!synced) return fail("cannot write " + f.name, kPackFailDisk);
    if (t.received != f.size) return fail(f.name + ": size differs from the manifest");
    // Hashed from the written file, so this covers what was stored as well as what was sent.
    if (sha256_of_file(part) != f.sha256) return fail(f.name + ": checksum differs");
    fs::rename(part, final_path, ec);
    if (ec) return fail("cannot rename " + f.name, kPackFailDisk);
    done += f.size;
    if (!progress(done)) return fail("cancelled", kPackFailNetwork);
  }
  if (!write_atomic(staging / kManifestFile, manifest_text))
    return fail("cannot write the manifest", kPackFailDisk);
  // Last point where a cancel prevents the installation; after it the swap runs through, and a
  // late cancel only suppresses the complete notice.
  if (cancelled_) return fail("cancelled", kPackFailNetwork);

  // Swap the verified folder in; the old pack goes only once the new one stands.
  const fs::path old = packs_ / (".old-" + code);
  remove_quietly(old);
  // A folder cannot be renamed over one that has files in it, so the installed pack is moved aside
  // first.
  if (fs::exists(live, ec)) fs::rename(live, old, ec);
  if (ec) return fail("cannot replace the installed pack", kPackFailDisk);
  fs::rename(staging, live, ec);
  if (ec) {
    // Puts the previous pack back. On a first installation there is none, and this rename simply
    // fails.
    fs::rename(old, live, ec);
    return fail("cannot install the pack", kPackFailDisk);
  }
  remove_quietly(old);
  debug_log("packs: " + code + " is ready");
  post({{"status", "complete"}, {"code", code}});
}

}  // namespace tc
