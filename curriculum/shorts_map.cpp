/*
 * Converts the progress record to its stored map and back, and keeps the rotation and the cycle
 * queue in order as games are played. Reading rejects the whole record when a colour entry is
 * unusable, but mends damaged lists and counters and notes what it mended. The queue is consumed
 * from its end, so a game pushed to the back comes next and the front one closes the cycle; the
 * refill depends on that order. The functions only change the record they are given, so saving is
 * left to the caller.
 */
#include "curriculum/colour_table.h"
#include "curriculum/shorts_map.h"

#include <algorithm>
#include <cmath>

namespace game {

std::vector<int> fresh_rotation() {
  std::vector<int> out;
  for (auto it = kRoomNumbers.rbegin(); it != kRoomNumbers.rend(); ++it) {
    // The follow-up game enters through note_short_8_end and note_short_41_end instead.
    if (*it != kIntroGame && *it != kFollowUpGame) out.push_back(*it);
  }
  return out;
}

ShortsMap fresh_shorts_map() {
  ShortsMap m;
  for (size_t i = 0; i < kLearningColours.size(); ++i) {
    m.colors[i] = ColourEntry{kLearningColours[i].value, std::string(kLearningColours[i].name),
                              0.0, 1, 1};
  }
  m.mini_games_list = fresh_rotation();
  // The queue starts as an unshuffled copy, so the first cycle runs in a fixed order; shuffling
  // begins with the first refill.
  m.mini_games_list_shuff = fresh_rotation();
  return m;
}

tc::Map to_map(const ShortsMap& record) {
  tc::Map colors = tc::Map::array();
  for (const auto& e : record.colors) {
    // The values are stored by position, without keys, and read_entry picks them up by the same
    // indexes, so the order must not change.
    colors.push_back(
        tc::Map::array({e.col, e.col_name, e.col_learn_prog, e.col_reminder_cnt, e.col_not_show}));
  }
  tc::Map m = tc::Map::object();
  m["colors"] = std::move(colors);
  m["mini_games_list"] = record.mini_games_list;
  m["mini_games_list_shuff"] = record.mini_games_list_shuff;
  m["all_colors_see"] = record.all_colors_see;
  m["short_41_comet_cnt"] = record.short_41_comet_cnt;
  m["short_41_color_ind"] = record.short_41_color_ind;
  return m;
}

namespace {

// Counts beyond this are not progress a child could have made; they only guard the cast.
constexpr double kCountLimit = 1e6;

std::optional<double> number(const tc::Map& v) {
  if (!v.is_number()) return std::nullopt;
  return v.get<double>();
}

std::optional<int> whole_number(const tc::Map& v) {
  auto d = number(v);
  // A fraction such as 8.5 is refused, not rounded, and the 1e9 bound keeps the cast within int.
  if (!d || std::floor(*d) != *d || std::fabs(*d) > 1e9) return std::nullopt;
  return static_cast<int>(*d);
}

// Gathers notes on what was mended; the joined text stays empty exactly when nothing was noted,
// which callers take as a sound map.
class Repairs {
 public:
  void note(std::string what) { notes_.push_back(std::move(what)); }
  std::string text() const {
    std::string out;
    for (const auto& n : notes_) {
      if (!out.empty()) out += "; ";
      out += n;
    }
    return out;
  }

 private:
  std::vector<std::string> notes_;
};

// False when the entry cannot be trusted as the child's progress for colour `i`.
bool read_entry(const tc::Map& v, size_t i, ColourEntry& out, Repairs& repairs) {
  const std::string where = "colour entry " + std::to_string(i);
  if (!v.is_array() || v.size() < 5) return false;
  auto col = whole_number(v[0]);
  // Entries are tied to their index: a valid colour in the wrong place fails too, since progress
  // would otherwise count for another colour.
  if (!col || colour_index(*col) != static_cast<int>(i)) return false;
  auto prog = number(v[2]);
  auto reminder = number(v[3]);
  auto not_show = number(v[4]);
  if (!prog || !reminder || !not_show) return false;

  out.col = *col;
  out.col_name = std::string(kLearningColours[i].name);
  // A wrong name does not cost the entry, because the table's name for this index replaces it.
  if (!v[1].is_string() || v[1].get<std::string>() != out.col_name) {
    repairs.note(where + ": name restored");
  }
  out.col_learn_prog = std::clamp(*prog, 0.0, 1.0);
  if (out.col_learn_prog != *prog) repairs.note(where + ": progress clamped");
  double r = std::clamp(std::floor(*reminder), 0.0, kCountLimit);
  if (r != *reminder) repairs.note(where + ": reminder count clamped");
  out.col_reminder_cnt = static_cast<int>(r);
  // Any value other than 0 becomes 1, so 0.5 is stored as 1 and noted.
  out.col_not_show = *not_show == 0 ? 0 : 1;
  if (out.col_not_show != *not_show) repairs.note(where + ": not-shown flag set to 1");
  if (v.size() > 5) repairs.note(where + ": extra values dropped");
  return true;
}

// The games of a stored list that have a room; nothing when the key is missing.
std::optional<std::vector<int>> read_games(const tc::Map& map, const char* key,
                                           const ShortHasRoom& has_room, Repairs& repairs) {
  auto it = map.find(key);
  // A missing list gives nullopt, while a list that is present but has no usable games gives an
  // empty vector; from_map treats the two differently for the queue.
  if (it == map.end() || !it->is_array()) {
    repairs.note(std::string(key) + " missing");
    return std::nullopt;
  }
  std::vector<int> out;
  size_t dropped = 0;
  for (const auto& v : *it) {
    auto n = whole_number(v);
    if (n && has_room(*n)) {
      out.push_back(*n);
    } else {
      ++dropped;
    }
  }
  if (dropped > 0) {
    repairs.note(std::string(key) + ": " + std::to_string(dropped) + " entries without a room dropped");
  }
  return out;
}

// The number under `key`; false (and a note) when there is none.
bool number_at(const tc::Map& map, const char* key, double& out, Repairs& repairs) {
  auto it = map.find(key);
  if (it == map.end() || !it->is_number()) {
    repairs.note(std::string(key) + " missing");
    return false;
  }
  out = it->get<double>();
  return true;
}

int read_flag(const tc::Map& map, const char* key, Repairs& repairs) {
  double n = 0;
  if (!number_at(map, key, n, repairs)) return 0;
  if (n != 0 && n != 1) repairs.note(std::string(key) + " set to 1");
  return n != 0 ? 1 : 0;
}

int read_count(const tc::Map& map, const char* key, double lo, double hi, Repairs& repairs) {
  double n = 0;
  if (!number_at(map, key, n, repairs)) return 0;
  double v = std::clamp(std::floor(n), lo, hi);
  if (v != n) repairs.note(std::string(key) + " clamped");
  return static_cast<int>(v);
}

}  // namespace

ReadRecord from_map(const tc::Map& map, const ShortHasRoom& has_room) {
  ReadRecord out;
  Repairs repairs;
  if (!map.is_object()) return out;
  auto colors = map.find("colors");
  if (colors == map.end() || !colors->is_array() || colors->size() != kColourCount) return out;

  ShortsMap m;
  for (size_t i = 0; i < m.colors.size(); ++i) {
    // One bad entry ends the read with neither a record nor repair notes, as the text is copied
    // out only on success.
    if (!read_entry((*colors)[i], i, m.colors[i], repairs)) return out;
  }

  auto rotation = read_games(map, "mini_games_list", has_room, repairs);
  auto queue = read_games(map, "mini_games_list_shuff", has_room, repairs);
  // An empty rotation could never refill the queue, so it counts as missing.
  if (rotation && rotation->empty()) rotation.reset();
  if (!rotation && (!queue || queue->empty())) {
    repairs.note("rotation rebuilt afresh");
    m.mini_games_list = fresh_rotation();
    m.mini_games_list_shuff = fresh_rotation();
  } else if (!rotation) {
    repairs.note("rotation rebuilt from the queue");
    m.mini_games_list = *queue;
    m.mini_games_list_shuff = *queue;
  } else {
    m.mini_games_list = *rotation;
    // A stored queue that is empty is kept, since it only means the cycle is over; a missing one
    // restarts from the rotation.
    m.mini_games_list_shuff = queue ? *queue : *rotation;
  }

  m.all_colors_see = read_flag(map, "all_colors_see", repairs);
  // Clamped to 0..11 so that it remains a valid index into the colour table.
  m.short_41_color_ind = read_count(map, "short_41_color_ind", 0, kColourCount - 1, repairs);
  m.short_41_comet_cnt = read_count(map, "short_41_comet_cnt", 0, kCountLimit, repairs);
  out.record = std::move(m);
  out.repairs = repairs.text();
  return out;
}

// There is no check for games already listed, so a second call on the same record would add each
// of them again.
void migrate_shorts_map(ShortsMap& record) {
  for (int game : kNewerGames) {
    record.mini_games_list.push_back(game);
    record.mini_games_list_shuff.push_back(game);
  }
}

void refill_games_queue(ShortsMap& record, tc::Random& rng) {
  auto& queue = record.mini_games_list_shuff;
  if (!queue.empty() || record.mini_games_list.empty()) return;
  queue = record.mini_games_list;
  // The front game was played last in the finished cycle, provided the rotation still has the
  // order of that cycle.
  const int closing = queue.front();
  queue.erase(queue.begin());
  rng.shuffle(queue);
  // At least two games stand behind the closing one; a rotation under three games has no
  // room for that and puts it first (played last).
  const auto n = static_cast<int64_t>(record.mini_games_list.size());
  // With 38 games the highest position is 35, which leaves indexes 36 and 37 to be played before
  // the closing game.
  const auto pos = rng.int_range(0, std::max<int64_t>(0, n - 3));
  queue.insert(queue.begin() + pos, closing);
  // Storing the new order lets the next refill find its closing game at the front.
  record.mini_games_list = queue;
}

void note_short_8_end(ShortsMap& record, int colour) {
  record.mini_games_list_shuff.push_back(kFollowUpGame);
  // A colour missing from the table falls back to index 0.
  record.short_41_color_ind = std::max(0, colour_index(colour));
}

void note_short_41_end(ShortsMap& record) {
  // The flag makes the follow-up game join the rotation only once; the current queue is untouched,
  // so it takes effect at the next refill.
  if (record.all_colors_see != 0) return;
  for (const auto& e : record.colors) {
    if (e.col_not_show == 1) return;
  }
  record.all_colors_see = 1;
  record.mini_games_list.push_back(kFollowUpGame);
}

void drop_from_queue(ShortsMap& record, int game) {
  auto& queue = record.mini_games_list_shuff;
  auto it = std::find(queue.rbegin(), queue.rend(), game);
  // A reverse iterator's base is one element further on, hence the step before converting: for 41,
  // 5, 41, 7 and game 41 this erases index 2 and leaves 41, 5, 7.
  if (it != queue.rend()) queue.erase(std::next(it).base());
}

}  // namespace game
