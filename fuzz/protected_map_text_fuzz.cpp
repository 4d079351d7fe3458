// The text of a saved map past its seal check (the file sealed by this installation, so the
// seal holds), read by the game's readers of the settings and the progress file; half of
// the runs lose the installation key first, so the key recovery checks the same text.
#include <cmath>

#include "curriculum/shorts_map.h"
#include "fuzz/fuzz_support.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/storage/protected_map.h"
#include "platform/storage/storage.h"
#include "shell/settings.h"

namespace {
const std::filesystem::path& folder() {
  static const std::filesystem::path dir = [] {
    auto d = fuzz::scratch() / "text";
    std::filesystem::create_directories(d);
    tc::set_storage(std::make_unique<tc::Storage>(fuzz::scratch() / "datafiles", d));
    return d;
  }();
  return dir;
}

bool valid_record(const tc::Map& m) {
  game::ReadRecord read = game::from_map(m, [](int n) { return game::short_has_room(n); });
  return read.record && read.repairs.empty();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = folder();
  tc::set_map_check(game::kShortsMapFile, valid_record);
  std::string_view text = fuzz::bytes_of(data, size);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  for (const char* name : {game::kSettingsFile, game::kShortsMapFile})
    if (!tc::write_sealed_text(dir, name, text)) std::abort();
  if (size > 0 && (data[size - 1] & 1)) std::filesystem::remove(dir / "install.key");

  game::reset_globals();
  game::get_setting();
  const auto& g = game::global;
  if (g.run_count < 1 || (g.music != 0 && g.music != 1)) std::abort();
  if (game::safe_lang_code(g.current_mod) != g.current_mod) std::abort();

  tc::ProtectedMaps& maps = tc::storage().maps();
  if (std::optional<tc::Map> m = maps.load(game::kShortsMapFile)) {
    game::ReadRecord read = game::from_map(*m, [](int n) { return game::short_has_room(n); });
    if (read.record) {
      // A record that reads saves as a map that reads back as the same record.
      tc::Map again = game::to_map(*read.record);
      if (!maps.save(game::kShortsMapFile, again)) std::abort();
      auto back = maps.load(game::kShortsMapFile);
      if (!back || game::from_map(*back, game::short_has_room).record != read.record) std::abort();
    }
  }
  return 0;
}
