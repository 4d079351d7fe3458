// The bytes of a saved map's file, seal line and all, as the game reads them at start-up:
// almost every input fails its seal, so this covers the seal check and the fall-back to the
// previous copy. The folder's key is fixed so that the seed files pass their seals.
#include "fuzz/fuzz_support.h"
#include "platform/storage/protected_map.h"

namespace {
constexpr char kKey[] = "fuzz-key-0123456789abcdef-fuzzz";  // 31 bytes and its NUL: 32
static_assert(sizeof kKey == 32);

const std::filesystem::path& folder() {
  static const std::filesystem::path dir = [] {
    auto d = fuzz::scratch() / "sealed";
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = folder();
  std::string_view bytes = fuzz::bytes_of(data, size);
  fuzz::write_file(dir / "install.key", std::string_view(kKey, sizeof kKey));
  // The first byte chooses whether the bytes stand as the file or as its previous copy.
  bool as_backup = size > 0 && (data[0] & 1);
  std::error_code ec;
  std::filesystem::remove(dir / "setting.json", ec);
  std::filesystem::remove(dir / "setting.json.bak", ec);
  fuzz::write_file(dir / (as_backup ? "setting.json.bak" : "setting.json"), bytes);

  tc::ProtectedMaps maps(dir);
  std::optional<tc::Map> m = maps.load("setting.json");
  if (m) {
    // What was read saves and reads back as it was.
    if (!maps.save("setting.json", *m)) std::abort();
    if (maps.load("setting.json") != m) std::abort();
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().filename().string().find(".rejected") != std::string::npos)
      std::filesystem::remove(entry.path(), ec);
  }
  return 0;
}
