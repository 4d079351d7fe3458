// "links.json" in the save folder, read for each address the game asks for.
#include "fuzz/fuzz_support.h"
#include "platform/storage/storage.h"
#include "shell/links.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path save = [] {
    auto d = fuzz::scratch() / "save";
    std::filesystem::create_directories(d);
    tc::set_storage(std::make_unique<tc::Storage>(fuzz::scratch() / "datafiles", d));
    return d;
  }();
  fuzz::write_file(save / game::kLinksFile, fuzz::bytes_of(data, size));
  for (const char* key : {"store_ios", "store_android", "privacy", "terms", "web_site"})
    game::link_setting(key, "https://example.org");
  return 0;
}
