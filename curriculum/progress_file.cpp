#include "curriculum/progress_file.h"

#include <string>

#include "platform/runtime/log.h"

namespace game {

namespace {

constexpr const char* kSettingsFile = "setting.json";

struct Loaded {
  std::optional<ShortsMap> record;
  std::string note;  // what the caller reports in its one debug line; empty when all was well
};

Loaded load_record(const ProgressFile& file) {
  auto primary = file.store.load(kShortsMapFile);
  // A missing file is a first start; a file that fails its seal was reported by the store.
  if (!primary) return {};
  ReadRecord read = from_map(*primary, file.has_room);
  if (read.record) {
    return {std::move(read.record), read.repairs.empty() ? "" : "repaired: " + read.repairs};
  }
  if (auto backup = file.store.load_backup(kShortsMapFile)) {
    ReadRecord old = from_map(*backup, file.has_room);
    if (old.record) {
      std::string note = "colour entries unusable; the previous copy is used";
      if (!old.repairs.empty()) note += " (repaired: " + old.repairs + ")";
      return {std::move(old.record), note};
    }
  }
  return {std::nullopt, "no copy has usable colour entries"};
}

void log_note(const std::string& note) {
  if (!note.empty()) tc::debug_log(std::string(kShortsMapFile) + ": " + note);
}

}  // namespace

std::optional<ShortsMap> load_shorts_map(const ProgressFile& file) {
  Loaded loaded = load_record(file);
  log_note(loaded.note);
  return std::move(loaded.record);
}

bool save_shorts_map(ShortsMap& record, const ProgressFile& file) {
  const tc::Map written = to_map(record);
  // A record its own reader would refuse (no usable colour entries) would replace the
  // child's progress, and at the next save its backup too.
  if (!from_map(written, file.has_room).record) {
    log_note("a record without usable colour entries is not saved");
    return false;
  }
  if (!file.store.save(kShortsMapFile, written)) return false;
  auto back = file.store.load(kShortsMapFile);
  // A read-back that differs is the previous copy standing in for a write that did not
  // hold; taking it would lose what was just saved.
  if (!back || *back != written) {
    log_note("the saved record did not read back; the record in memory is kept");
    return false;
  }
  ReadRecord read = from_map(*back, file.has_room);
  if (!read.record) {
    log_note("the saved record did not read back; the record in memory is kept");
    return false;
  }
  record = std::move(*read.record);
  return true;
}

bool reload_shorts_map(ShortsMap& record, const ProgressFile& file) {
  Loaded loaded = load_record(file);
  if (!loaded.record) {
    log_note((loaded.note.empty() ? std::string("cannot be read") : loaded.note) +
             "; the record in memory is kept");
    return false;
  }
  log_note(loaded.note);
  record = std::move(*loaded.record);
  return true;
}

void save_new_lvl(MapStore& store, SettingsRef settings) {
  settings.new_lvl_22 = 1;
  if (auto fresh = store.load(kSettingsFile)) settings.setting = std::move(*fresh);
  if (!settings.setting.is_object()) settings.setting = tc::Map::object();
  settings.setting["new_lvl_22"] = 1;
  store.save(kSettingsFile, settings.setting);
}

void open_shorts_map(CurriculumGlobals& g, const ProgressFile& file, SettingsRef settings,
                     tc::Random& rng) {
  g.shorts_all_colors = all_colour_values();
  Loaded loaded = load_record(file);
  if (!loaded.record) {
    log_note(loaded.note.empty() ? "" : loaded.note + "; a fresh record starts");
    g.shorts_map = fresh_shorts_map();
    save_new_lvl(file.store, settings);
    save_shorts_map(g.shorts_map, file);
  } else {
    log_note(loaded.note);
    g.shorts_map = std::move(*loaded.record);
    if (settings.new_lvl_22 == 0) {
      migrate_shorts_map(g.shorts_map);
      save_shorts_map(g.shorts_map, file);
      save_new_lvl(file.store, settings);
    }
  }
  if (g.shorts_map.mini_games_list_shuff.empty()) {
    refill_games_queue(g.shorts_map, rng);
    save_shorts_map(g.shorts_map, file);
  }
  if (!g.short_41_comet_cnt) g.short_41_comet_cnt = g.shorts_map.short_41_comet_cnt;
}

}  // namespace game
