/*
 * make_pack() writes each file under the pack's code with spit(), hashes the same bytes with
 * sha256_hex() and writes manifest.json last, while noise() supplies repeatable contents.
 */
#pragma once
// Writes a pack repository the way the build's generator lays it out, for download tests.
#include <sodium.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/platform/storage/temp_dir.h"

namespace tc::test {

inline std::string sha256_hex(const std::string& bytes) {
  // sodium_init() returns 1 when already initialised, so only a negative result is a failure; the
  // hash is then an empty string.
  if (sodium_init() < 0) return {};
  unsigned char out[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(out, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // Two digits for each of the 32 bytes plus the closing NUL, 65 in all.
  char hex[sizeof out * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, out, sizeof out);
  return hex;
}

using PackFiles = std::vector<std::pair<std::string, std::string>>;

inline nlohmann::json make_pack(const std::filesystem::path& repo, const std::string& code,
                                const PackFiles& files) {
  nlohmann::json m{{"code", code}, {"version", 1}, {"files", nlohmann::json::array()}};
  for (const auto& [name, bytes] : files) {
    spit(repo / code / name, bytes);
    m["files"].push_back({{"name", name}, {"size", bytes.size()}, {"sha256", sha256_hex(bytes)}});
  }
  spit(repo / code / "manifest.json", m.dump(2));
  return m;
}

inline std::string noise(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    // Unsigned arithmetic wraps, so a seed gives the same bytes on each run.
    seed = seed * 1103515245u + 12345u;
    s[i] = static_cast<char>(seed >> 16);
  }
  return s;
}

}  // namespace tc::test
