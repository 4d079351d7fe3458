#include "platform/storage/protected_map.h"

#include <sodium.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/storage/files.h"
#include "platform/storage/json_text.h"

namespace tc {
namespace fs = std::filesystem;

namespace {
constexpr const char* kKeyFile = "install.key";
constexpr std::string_view kSealTag = "\nhmac-sha256:";
constexpr size_t kMacHex = crypto_auth_hmacsha256_BYTES * 2;
constexpr size_t kTrailer = kSealTag.size() + kMacHex + 1;
constexpr int kMaxRejected = 999;

using Key = std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES>;
using Mac = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

bool sodium_ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

std::mutex g_checks_mutex;
std::map<std::string, MapCheck>& checks() {
  static std::map<std::string, MapCheck> c;
  return c;
}

MapCheck check_for(const std::string& name) {
  std::lock_guard lock(g_checks_mutex);
  auto it = checks().find(name);
  return it == checks().end() ? MapCheck() : it->second;
}

enum class KeyState { Ok, Missing, Damaged };

std::optional<Key> read_key(const fs::path& dir, KeyState* state = nullptr) {
  std::string why;
  auto bytes = read_whole_file(dir / kKeyFile, Key().size(), &why);
  if (!bytes || bytes->size() != Key().size()) {
    if (state) *state = !bytes && why == "missing" ? KeyState::Missing : KeyState::Damaged;
    return std::nullopt;
  }
  if (state) *state = KeyState::Ok;
  Key key;
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

// Made once per save folder; creation goes through link() so two writers racing to make
// the first key end up sharing one.
std::optional<Key> read_or_make_key(const fs::path& dir) {
  if (auto key = read_key(dir)) return key;
  fs::path key_path = dir / kKeyFile;
  std::error_code ec;
  if (fs::exists(key_path, ec)) {
    fs::path aside = dir / "install.key.bad";
    fs::rename(key_path, aside, ec);
  }
  Key key;
  randombytes_buf(key.data(), key.size());
  fs::path staged = dir / "install.key.new";
  std::string_view raw(reinterpret_cast<const char*>(key.data()), key.size());
  if (!write_atomic(staged, raw)) return std::nullopt;
  if (::link(staged.c_str(), key_path.c_str()) != 0) {
    fs::remove(staged, ec);
    return read_key(dir);
  }
  fs::remove(staged, ec);
  return key;
}

// The file name is part of what is sealed, so one map's file cannot stand in for another's.
Mac compute_mac(const Key& key, const std::string& name, std::string_view text) {
  crypto_auth_hmacsha256_state st;
  crypto_auth_hmacsha256_init(&st, key.data(), key.size());
  crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(name.data()),
                                name.size() + 1);
  crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(text.data()),
                                text.size());
  Mac mac;
  crypto_auth_hmacsha256_final(&st, mac.data());
  sodium_memzero(&st, sizeof st);
  return mac;
}

std::string seal(const Key& key, const std::string& name, std::string_view text) {
  Mac mac = compute_mac(key, name, text);
  std::string hex(kMacHex + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), mac.data(), mac.size());
  hex.pop_back();
  std::string out(text);
  out += kSealTag;
  out += hex;
  out += '\n';
  return out;
}

struct Sealed {
  std::string_view text;
  Mac mac;
};

// The text and stored seal of bytes in the sealed layout, whatever key sealed them.
std::optional<Sealed> split_sealed(std::string_view bytes) {
  if (bytes.size() < kTrailer) return std::nullopt;
  size_t text_len = bytes.size() - kTrailer;
  std::string_view trailer = bytes.substr(text_len);
  if (trailer.substr(0, kSealTag.size()) != kSealTag || trailer.back() != '\n') {
    return std::nullopt;
  }
  Sealed s{bytes.substr(0, text_len), {}};
  size_t got = 0;
  std::string_view hex = trailer.substr(kSealTag.size(), kMacHex);
  if (sodium_hex2bin(s.mac.data(), s.mac.size(), hex.data(), hex.size(), nullptr, &got,
                     nullptr) != 0 ||
      got != s.mac.size()) {
    return std::nullopt;
  }
  return s;
}

// The JSON text of a sealed file's bytes, or nothing when the seal does not hold.
std::optional<std::string_view> sealed_text(const Key& key, const std::string& name,
                                            std::string_view bytes) {
  auto s = split_sealed(bytes);
  if (!s) return std::nullopt;
  Mac want = compute_mac(key, name, s->text);
  if (sodium_memcmp(s->mac.data(), want.data(), want.size()) != 0) return std::nullopt;
  return s->text;
}

// Why a value cannot be saved so that it reads back the same; empty when it can. The walk
// stops below the nesting limit, so a value built deeper than a file may hold is refused.
std::string unsavable(const Map& v, int depth = 0) {
  if (v.is_number_float() && !std::isfinite(v.get<double>())) return "a number that is not finite";
  if (!v.is_structured()) return {};
  if (depth >= kMaxJsonDepth) return "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  for (const auto& item : v) {
    std::string why = unsavable(item, depth + 1);
    if (!why.empty()) return why;
  }
  return {};
}

// The map a file's text holds, or nothing (and why).
std::optional<Map> read_map_text(std::string_view text, std::string& why) {
  auto map = parse_ordered_json(text, &why);
  if (!map) return std::nullopt;
  if (!map->is_object()) {
    why = "not a map";
    return std::nullopt;
  }
  return map;
}

// One copy of a map's file: its map, or what is wrong with it, in words for the log.
struct Copy {
  std::optional<Map> map;
  std::string fault;
  bool missing = false;
};

Copy open_copy(const std::optional<Key>& key, const std::string& name, const fs::path& path) {
  Copy c;
  std::string why;
  auto bytes = read_whole_file(path, kMaxMapBytes, &why);
  if (!bytes) {
    c.missing = why == "missing";
    c.fault = c.missing ? "is missing" : "cannot be read (" + why + ")";
    return c;
  }
  if (!split_sealed(*bytes)) {
    c.fault = "fails its seal";
    return c;
  }
  if (!key) {
    c.fault = "cannot be checked without the installation key";
    return c;
  }
  auto text = sealed_text(*key, name, *bytes);
  if (!text) {
    c.fault = "fails its seal";
    return c;
  }
  c.map = read_map_text(*text, why);
  if (!c.map) c.fault = "passes its seal but holds no readable map (" + why + ")";
  return c;
}

fs::path with_suffix(const fs::path& p, const std::string& suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// Moves `target` to the first free NAME.rejected[.N]; an earlier rejected copy is never
// replaced, since it may be the only copy of someone's progress.
bool set_aside(const fs::path& target) {
  for (int n = 1; n <= kMaxRejected; ++n) {
    fs::path to = with_suffix(target, n == 1 ? ".rejected" : ".rejected." + std::to_string(n));
    if (::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
      return true;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A filesystem without the no-replace rename: the check and the move are two steps.
    std::error_code ec;
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) continue;
    fs::rename(target, to, ec);
    return !ec;
  }
  return false;
}

// The files of the folder in the sealed layout, each with the name its seal was made for.
struct SealedFile {
  fs::path path;
  std::string name;
};

std::vector<SealedFile> sealed_files(const fs::path& dir) {
  std::vector<SealedFile> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::error_code type_ec;
    if (!entry.is_regular_file(type_ec)) continue;
    std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.ends_with(".bak")) name.resize(name.size() - 4);
    if (name.find(".rejected") != std::string::npos || name.ends_with(".tmp") ||
        name.rfind(kKeyFile, 0) == 0) {
      continue;
    }
    auto bytes = read_whole_file(entry.path(), kMaxMapBytes);
    if (bytes && split_sealed(*bytes)) out.push_back({entry.path(), name});
  }
  std::sort(out.begin(), out.end(),
            [](const SealedFile& a, const SealedFile& b) { return a.path < b.path; });
  return out;
}

// A lost or damaged key makes every seal unverifiable. Rather than lose a family's progress,
// a new key is made and every file whose content passes its full check is sealed again
// under it; the others stay as they are and fail their seals.
std::optional<Key> recover_lost_key(const fs::path& dir, KeyState state) {
  std::vector<SealedFile> files = sealed_files(dir);
  if (files.empty()) return std::nullopt;
  auto key = read_or_make_key(dir);
  if (!key) return std::nullopt;
  std::vector<std::string> kept;
  size_t refused = 0;
  for (const SealedFile& f : files) {
    auto bytes = read_whole_file(f.path, kMaxMapBytes);
    auto s = bytes ? split_sealed(*bytes) : std::nullopt;
    std::string why;
    auto map = s ? read_map_text(s->text, why) : std::nullopt;
    MapCheck check = check_for(f.name);
    bool valid = map && unsavable(*map).empty() && (!check || check(*map));
    if (valid && write_atomic(f.path, seal(*key, f.name, s->text))) {
      kept.push_back(f.path.filename().string());
    } else {
      ++refused;
    }
  }
  std::string line = std::string("protected map: the installation key was ") +
                     (state == KeyState::Missing ? "missing" : "damaged") + "; a new key was made";
  if (!kept.empty()) {
    line += " and the files whose content is valid were sealed again under it:";
    for (const auto& k : kept) line += " " + k;
  }
  if (refused > 0) line += "; " + std::to_string(refused) + " file(s) failed their check and were left as they are";
  debug_log(line);
  return key;
}

// The key to check seals with. A key that went missing or was damaged while sealed files
// stand beside it is recovered from here (see recover_lost_key).
std::optional<Key> current_key(const fs::path& dir) {
  KeyState state = KeyState::Ok;
  if (auto key = read_key(dir, &state)) return key;
  return recover_lost_key(dir, state);
}
}  // namespace

void set_map_check(const std::string& file_name, MapCheck check) {
  std::lock_guard lock(g_checks_mutex);
  checks()[file_name] = std::move(check);
}

ProtectedMaps::ProtectedMaps(fs::path save_dir) : dir_(std::move(save_dir)) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) debug_log("protected map: cannot create the save folder: " + ec.message());
  if (!sodium_ready()) debug_log("protected map: libsodium failed to start");
}

std::optional<Map> ProtectedMaps::load_backup(const std::string& file_name) const {
  if (!is_plain_file_name(file_name) || !sodium_ready()) return std::nullopt;
  return open_copy(current_key(dir_), file_name, dir_ / (file_name + ".bak")).map;
}

std::optional<Map> ProtectedMaps::load(const std::string& file_name) const {
  if (!is_plain_file_name(file_name)) {
    debug_log("protected map: refused file name \"" + file_name + "\"");
    return std::nullopt;
  }
  if (!sodium_ready()) return std::nullopt;
  std::optional<Key> key = current_key(dir_);
  Copy primary = open_copy(key, file_name, dir_ / file_name);
  if (primary.map) return std::move(primary.map);
  Copy backup = open_copy(key, file_name, dir_ / (file_name + ".bak"));
  if (primary.missing && backup.missing) return std::nullopt;
  if (backup.map) {
    debug_log("protected map: " + file_name + " " + primary.fault + "; using the previous copy");
    return std::move(backup.map);
  }
  debug_log("protected map: " + file_name + " has no usable copy: it " + primary.fault +
            ", and its previous copy " + backup.fault);
  return std::nullopt;
}

bool ProtectedMaps::save(const std::string& file_name, const Map& map) {
  if (!is_plain_file_name(file_name)) {
    debug_log("protected map: refused file name \"" + file_name + "\"");
    return false;
  }
  if (!map.is_object()) {
    debug_log("protected map: " + file_name + " not saved: the value is not a map");
    return false;
  }
  if (std::string why = unsavable(map); !why.empty()) {
    debug_log("protected map: " + file_name + " not saved: it holds " + why);
    return false;
  }
  std::string text;
  try {
    text = map.dump(1, '\t');
  } catch (const nlohmann::json::exception& e) {
    debug_log("protected map: " + file_name + " not saved: " + e.what());
    return false;
  }
  if (text.size() + kTrailer > kMaxMapBytes) {
    debug_log("protected map: " + file_name + " not saved: larger than " +
              std::to_string(kMaxMapBytes) + " bytes");
    return false;
  }
  if (!sodium_ready()) return false;
  std::optional<Key> key = current_key(dir_);
  if (!key) key = read_or_make_key(dir_);
  if (!key) {
    debug_log("protected map: " + file_name + " not saved: no installation key");
    return false;
  }
  fs::path target = dir_ / file_name;
  fs::path backup = with_suffix(target, ".bak");
  const fs::path* keep = nullptr;
  std::error_code ec;
  if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) {
    auto current = read_whole_file(target, kMaxMapBytes);
    auto text = current ? sealed_text(*key, file_name, *current) : std::nullopt;
    std::string why;
    if (text && read_map_text(*text, why)) {
      keep = &backup;
    } else if (!set_aside(target)) {
      // A copy that fails its seal may still be someone's progress from another device:
      // it is set aside rather than destroyed, and the good backup stays where it is.
      debug_log("protected map: " + file_name + " not saved: the damaged copy could not be set aside");
      return false;
    }
  }
  return write_atomic(target, seal(*key, file_name, text), keep);
}

bool write_sealed_text(const fs::path& save_dir, const std::string& file_name,
                       std::string_view text) {
  if (!is_plain_file_name(file_name) || !sodium_ready()) return false;
  auto key = read_or_make_key(save_dir);
  return key && write_atomic(save_dir / file_name, seal(*key, file_name, text));
}

std::optional<double> number_at(const Map& map, std::string_view key) {
  if (!map.is_object()) return std::nullopt;
  auto it = map.find(key);
  if (it == map.end() || !it->is_number()) return std::nullopt;
  double v = it->get<double>();
  return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

int clamped_int_at(const Map& map, std::string_view key, int lo, int hi, int fallback) {
  auto v = number_at(map, key);
  if (!v) return fallback;
  return static_cast<int>(std::clamp(std::trunc(*v), static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace tc
