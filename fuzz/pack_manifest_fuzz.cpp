// A language pack's manifest: as a server sends it (the download's check) and as it stands in
// the save folder beside the pack's files (the readiness check and the pack's file paths).
#include "fuzz/fuzz_support.h"
#include "platform/services/pack_manifest.h"
#include "platform/services/real_services.h"

namespace {
tc::DownloadingLangPacks& packs() {
  static tc::DownloadingLangPacks p(fuzz::scratch(), "file:///nowhere", {"de"}, true, {});
  return p;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = fuzz::bytes_of(data, size);
  std::string why;
  auto files = tc::parse_manifest(text, "de", why);
  if (!files && why.empty()) std::abort();

  const std::filesystem::path pack = packs().packs_dir() / "de";
  std::error_code ec;
  std::filesystem::remove_all(pack, ec);
  std::filesystem::create_directories(pack);
  fuzz::write_file(pack / tc::kManifestFile, text);
  // Some of the listed files stand there, some at their listed sizes.
  if (files) {
    for (size_t i = 0; i < files->size() && i < 4; ++i) {
      const tc::PackFile& f = (*files)[i];
      fuzz::write_file(pack / f.name, std::string(f.size < 64 ? f.size : i, 'x'));
    }
  }
  const std::string ready = packs().ready("de");
  if (ready != R"({"r":"ready"})" && ready != R"({"r":"not_ready"})") std::abort();
  if (files && !files->empty()) packs().pack_file("de", files->front().name);
  packs().pack_file("de", "manifest.json");
  return 0;
}
