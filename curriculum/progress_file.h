#pragma once
// Reading and writing the progress record. A child's progress is never thrown away while a
// usable copy of it exists: a damaged record is mended where that is plain, else the
// previous good copy is used, and only when neither serves does a fresh record start.
#include <optional>

#include "game/globals_curriculum.h"
#include "curriculum/map_store.h"
#include "curriculum/shorts_map.h"
#include "platform/runtime/random.h"

namespace game {

// The store of the record and which games may stand in its lists.
struct ProgressFile {
  MapStore& store;
  ShortHasRoom has_room;
};

// The stored record, checked and mended; nothing when no copy holds usable colour entries.
std::optional<ShortsMap> load_shorts_map(const ProgressFile& file);

// Saves the record and reads it straight back; what was read becomes the record. A failed
// save or read-back leaves the record in memory as it was. False when it did not reach the
// file intact.
bool save_shorts_map(ShortsMap& record, const ProgressFile& file);
// Replaces the record by the stored one, dropping unsaved changes; an unreadable file
// leaves the record as it is. False then.
bool reload_shorts_map(ShortsMap& record, const ProgressFile& file);

// The settings a record's creation and migration mark ("setting.json").
struct SettingsRef {
  int& new_lvl_22;
  tc::Map& setting;
};
// Marks the settings as having the newer games, so the record is not migrated again.
void save_new_lvl(MapStore& store, SettingsRef settings);

// The record's part of a menu visit: load (or create, or migrate) the record into
// `g.shorts_map`, refill an empty queue, rebuild `shorts_all_colors` and give the comet
// counter its start value once per run.
void open_shorts_map(CurriculumGlobals& g, const ProgressFile& file, SettingsRef settings,
                     tc::Random& rng);

}  // namespace game
