// Writes FOLDER/manifest.json for a language pack: every other file in FOLDER with its size
// and SHA-256, in name order.  Usage: tc_pack_manifest CODE FOLDER
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

// Collects the regular files lying directly in the folder, sorts them, then reads each one whole
// into memory to measure and hash it. The new manifest takes the place of the old one only in the
// last step, so a run that finds no files returns 1 and leaves the old one as it was.
int main(int argc, char** argv) {
  if (argc != 3 || sodium_init() < 0) {
    std::fprintf(stderr, "usage: tc_pack_manifest CODE FOLDER\n");
    return 2;
  }
  std::string code = argv[1];
  fs::path folder = argv[2];
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    // Dot names are skipped too, which keeps a leftover .manifest.json.tmp from being listed as
    // content.
    if (e.is_regular_file() && name != "manifest.json" && name[0] != '.') files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  nlohmann::ordered_json m{{"code", code}, {"version", 1}, {"files", nlohmann::json::array()}};
  for (const auto& p : files) {
    std::ifstream in(p, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    m["files"].push_back(
        {{"name", p.filename().string()}, {"size", bytes.size()}, {"sha256", std::string(hex)}});
  }
  if (m["files"].empty()) {
    std::fprintf(stderr, "tc_pack_manifest: no files in %s\n", folder.c_str());
    return 1;
  }
  fs::path tmp = folder / ".manifest.json.tmp";
  // The unnamed stream is destroyed at the end of this statement, which closes the file before the
  // rename puts it in place.
  std::ofstream(tmp) << m.dump(2) << "\n";
  fs::rename(tmp, folder / "manifest.json");
  return 0;
}
