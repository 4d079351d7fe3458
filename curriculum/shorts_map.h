#pragma once
// The progress record kept in "shorts_map.json": what the child has learned of each colour
// and where the child stands in the rotation of games. Held typed in memory; converted
// to and from the stored map, whose keys and value shapes stay those of the file.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/progress_record.h"
#include "platform/runtime/random.h"
#include "platform/storage/protected_map.h"

namespace game {

inline constexpr const char* kShortsMapFile = "shorts_map.json";

// Whether a game number has a room to go to.
using ShortHasRoom = std::function<bool(int)>;

// The record a first start begins with (not saved).
ShortsMap fresh_shorts_map();
// `kRoomNumbers` backwards without 8 and 41: the 38-game rotation of a fresh record.
std::vector<int> fresh_rotation();

tc::Map to_map(const ShortsMap& record);

// Outcome of reading a stored map: the record, or nothing when its colour entries are
// unusable; `repairs` lists what was mended (empty when the map was sound).
struct ReadRecord {
  std::optional<ShortsMap> record;
  std::string repairs;
};
ReadRecord from_map(const tc::Map& map, const ShortHasRoom& has_room);

// Appends the eight newer games to the rotation and to the cycle queue.
void migrate_shorts_map(ShortsMap& record);
// Refills an empty cycle queue from the rotation, keeping the game that closed the last
// cycle out of the next two; the rotation takes the new order. Not saved.
void refill_games_queue(ShortsMap& record, tc::Random& rng);
// After a finished game 8: game 41 follows in the same colour.
void note_short_8_end(ShortsMap& record, int colour);
// After a finished game 41: once every colour has been shown, 41 joins the rotation.
void note_short_41_end(ShortsMap& record);
// Takes the entry of `game` that the choice took last (the one nearest the queue's end) out
// of the cycle queue: the restart of that game. Other entries of the same game stay.
void drop_from_queue(ShortsMap& record, int game);

}  // namespace game
