#include "platform/storage/protected_map.h"

#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <system_error>

#include "platform/runtime/log.h"
#include "platform/storage/files.h"

namespace tc {
namespace fs = std::filesystem;

namespace {
constexpr const char* kKeyFile = "install.key";
constexpr std::string_view kSealTag = "\nhmac-sha256:";
constexpr size_t kMacHex = crypto_auth_hmacsha256_BYTES * 2;
constexpr size_t kTrailer = kSealTag.size() + kMacHex + 1;

using Key = std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES>;
using Mac = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

bool sodium_ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

std::optional<Key> read_key(const fs::path& dir) {
  auto bytes = read_whole_file(dir / kKeyFile);
  if (!bytes) return std::nullopt;
  if (bytes->size() != Key().size()) {
    debug_log("protected map: installation key has the wrong size");
    return std::nullopt;
  }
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

std::string seal(const Key& key, const std::string& name, const std::string& text) {
  Mac mac = compute_mac(key, name, text);
  std::string hex(kMacHex + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), mac.data(), mac.size());
  hex.pop_back();
  std::string out = text;
  out += kSealTag;
  out += hex;
  out += '\n';
  return out;
}

// The JSON text of a sealed file's bytes, or nothing when the seal does not hold.
std::optional<std::string_view> sealed_text(const Key& key, const std::string& name,
                                            const std::string& bytes) {
  if (bytes.size() < kTrailer) return std::nullopt;
  size_t text_len = bytes.size() - kTrailer;
  std::string_view text(bytes.data(), text_len);
  std::string_view trailer(bytes.data() + text_len, kTrailer);
  if (trailer.substr(0, kSealTag.size()) != kSealTag || trailer.back() != '\n') {
    return std::nullopt;
  }
  Mac stored;
  size_t got = 0;
  std::string_view hex = trailer.substr(kSealTag.size(), kMacHex);
  if (sodium_hex2bin(stored.data(), stored.size(), hex.data(), hex.size(), nullptr, &got,
                     nullptr) != 0 ||
      got != stored.size()) {
    return std::nullopt;
  }
  Mac want = compute_mac(key, name, text);
  if (sodium_memcmp(stored.data(), want.data(), want.size()) != 0) return std::nullopt;
  return text;
}

std::optional<Map> unseal(const Key& key, const std::string& name, const std::string& bytes) {
  auto text = sealed_text(key, name, bytes);
  if (!text) return std::nullopt;
  Map map = Map::parse(*text, nullptr, false);
  if (map.is_discarded() || !map.is_object()) return std::nullopt;
  return map;
}

bool all_numbers_finite(const Map& v) {
  if (v.is_number_float()) return std::isfinite(v.get<double>());
  if (v.is_structured()) {
    for (const auto& item : v)
      if (!all_numbers_finite(item)) return false;
  }
  return true;
}

fs::path with_suffix(const fs::path& p, const char* suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}
}  // namespace

ProtectedMaps::ProtectedMaps(fs::path save_dir) : dir_(std::move(save_dir)) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) debug_log("protected map: cannot create the save folder: " + ec.message());
  if (!sodium_ready()) debug_log("protected map: libsodium failed to start");
}

std::optional<Map> ProtectedMaps::load_backup(const std::string& file_name) const {
  if (!is_plain_file_name(file_name) || !sodium_ready()) return std::nullopt;
  auto key = read_key(dir_);
  auto bytes = read_whole_file(dir_ / (file_name + ".bak"));
  if (!key || !bytes) return std::nullopt;
  return unseal(*key, file_name, *bytes);
}

std::optional<Map> ProtectedMaps::load(const std::string& file_name) const {
  if (!is_plain_file_name(file_name)) {
    debug_log("protected map: refused file name \"" + file_name + "\"");
    return std::nullopt;
  }
  if (!sodium_ready()) return std::nullopt;
  auto bytes = read_whole_file(dir_ / file_name);
  auto backup = read_whole_file(dir_ / (file_name + ".bak"));
  if (!bytes && !backup) return std::nullopt;
  auto key = read_key(dir_);
  if (key && bytes) {
    if (auto map = unseal(*key, file_name, *bytes)) return map;
  }
  if (key && backup) {
    if (auto map = unseal(*key, file_name, *backup)) {
      debug_log("protected map: " + file_name + " is missing or fails its seal; using the previous copy");
      return map;
    }
  }
  debug_log("protected map: " + file_name + " has no copy that passes its seal");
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
  if (!all_numbers_finite(map)) {
    debug_log("protected map: " + file_name + " not saved: it holds a number that is not finite");
    return false;
  }
  std::string text;
  try {
    text = map.dump(1, '\t');
  } catch (const nlohmann::json::exception& e) {
    debug_log("protected map: " + file_name + " not saved: " + e.what());
    return false;
  }
  if (!sodium_ready()) return false;
  auto key = read_or_make_key(dir_);
  if (!key) {
    debug_log("protected map: " + file_name + " not saved: no installation key");
    return false;
  }
  fs::path target = dir_ / file_name;
  fs::path backup = with_suffix(target, ".bak");
  const fs::path* keep = nullptr;
  if (auto current = read_whole_file(target)) {
    if (sealed_text(*key, file_name, *current)) {
      keep = &backup;
    } else {
      // A copy that fails its seal may still be someone's progress from another device:
      // set it aside rather than destroy it, and leave the good backup where it is.
      std::error_code ec;
      fs::rename(target, with_suffix(target, ".rejected"), ec);
    }
  }
  return write_atomic(target, seal(*key, file_name, text), keep);
}

}  // namespace tc
