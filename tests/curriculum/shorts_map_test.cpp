/*
 * Tests the record itself, without files: its fresh contents, its stored form, and the functions
 * that change its two game lists. The rotation is the full set of games, and the queue holds those
 * still to be played, taken from the back. An emptied queue is refilled from the rotation in a new
 * order, while the ends of games 8 and 41 add to one list or the other. The last tests damage a
 * stored map and check whether from_map repairs it, naming the repairs, or gives no record.
 */
#include "curriculum/shorts_map.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "game/rooms.h"

namespace game {
namespace {

TEST(FreshRecord, ColoursListsAndCounters) {
  ShortsMap m = fresh_shorts_map();
  for (size_t i = 0; i < m.colors.size(); ++i) {
    EXPECT_EQ(m.colors[i].col, kLearningColours[i].value);
    EXPECT_EQ(m.colors[i].col_name, kLearningColours[i].name);
    EXPECT_EQ(m.colors[i].col_learn_prog, 0);
    EXPECT_EQ(m.colors[i].col_reminder_cnt, 1);
    EXPECT_EQ(m.colors[i].col_not_show, 1);
  }
  // Since the queue is played from the back, a fresh record starts with 21 and closes with 45.
  // Game 58 stands in the list twice, so the 38 entries are not a set.
  const std::vector<int> rotation{45, 53, 13, 2,  58, 9,  4,  51, 1,  0,  54, 26, 10,
                                  56, 19, 30, 38, 49, 20, 6,  32, 58, 43, 36, 33, 50,
                                  46, 22, 28, 17, 29, 35, 3,  14, 5,  57, 11, 21};
  EXPECT_EQ(m.mini_games_list, rotation);
  EXPECT_EQ(m.mini_games_list_shuff, rotation);
  EXPECT_EQ(m.all_colors_see, 0);
  EXPECT_EQ(m.short_41_color_ind, 0);
  EXPECT_EQ(m.short_41_comet_cnt, 0);
}

TEST(FreshRecord, StoredShapeIsFiveValueListsAndSixKeys) {
  tc::Map map = to_map(fresh_shorts_map());
  std::vector<std::string> keys;
  for (auto it = map.begin(); it != map.end(); ++it) keys.push_back(it.key());
  // The order of the keys is checked too, and it is not alphabetical, so the map has to keep them
  // in the order they were added.
  EXPECT_EQ(keys, (std::vector<std::string>{"colors", "mini_games_list", "mini_games_list_shuff",
                                            "all_colors_see", "short_41_comet_cnt",
                                            "short_41_color_ind"}));
  ASSERT_EQ(map["colors"].size(), 12u);
  // An entry is stored as a bare list, so position alone gives the meaning: colour, name,
  // progress, reminder count, not-shown flag.
  EXPECT_EQ(map["colors"][10], tc::Map::parse(R"([16701551, "light_blue", 0.0, 1, 1])"));
  EXPECT_EQ(map["mini_games_list"].size(), 38u);
  EXPECT_EQ(map["mini_games_list_shuff"].back(), 21);

  auto back = from_map(map, short_has_room);
  ASSERT_TRUE(back.record);
  EXPECT_EQ(*back.record, fresh_shorts_map());
  EXPECT_EQ(back.repairs, "");
}

TEST(Migration, AppendsTheEightNewerGamesToBothLists) {
  ShortsMap m = fresh_shorts_map();
  m.mini_games_list_shuff.resize(5);
  migrate_shorts_map(m);
  // These eight are in the fresh rotation already and are appended all the same, with no check for
  // duplicates: 38 + 8 = 46 games in the rotation and 5 + 8 = 13 in the shortened queue.
  const std::vector<int> tail{22, 57, 30, 49, 32, 33, 58, 56};
  ASSERT_EQ(m.mini_games_list.size(), 46u);
  ASSERT_EQ(m.mini_games_list_shuff.size(), 13u);
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), m.mini_games_list.end() - 8));
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), m.mini_games_list_shuff.end() - 8));
}

TEST(Refill, ClosingGameNeverAmongTheNextTwoAndRotationTakesTheOrder) {
  std::vector<int> seen_positions(38, 0);
  // Fixed seeds keep the result repeatable. If the 36 allowed places are about equally likely, 400
  // runs put game 45 in each some 11 times, enough for both end places to be hit.
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    tc::Random rng(seed);
    ShortsMap m = fresh_shorts_map();
    m.mini_games_list_shuff.clear();
    refill_games_queue(m, rng);
    const auto& q = m.mini_games_list_shuff;
    ASSERT_EQ(q.size(), 38u);
    // The rotation takes the new order because its front entry tells the next refill which game
    // closed the round.
    EXPECT_EQ(m.mini_games_list, q);
    auto sorted = q;
    auto expected = fresh_rotation();
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    // Comparing sorted copies shows that the shuffle neither lost nor doubled a game, including
    // the two 58s.
    EXPECT_EQ(sorted, expected);
    // 45 closed the fresh rotation; it is the only 45.
    auto pos = std::find(q.begin(), q.end(), 45) - q.begin();
    ++seen_positions[static_cast<size_t>(pos)];
  }
  // Places 36 and 37 are the last two of 38, so they are played next. Game 45 there would come
  // round again almost at once.
  EXPECT_EQ(seen_positions[36] + seen_positions[37], 0);
  EXPECT_GT(seen_positions[0], 0);
  EXPECT_GT(seen_positions[35], 0);
}

TEST(Refill, ShortRotationsAndAFullQueue) {
  struct Case {
    std::vector<int> rotation;
    std::vector<int> queue;
    size_t queue_size;
  };
  const Case cases[] = {
      {{}, {}, 0},
      {{21}, {}, 1},
      {{21, 11}, {}, 2},
      {{21, 11, 5}, {}, 3},
      {{21, 11, 5}, {11}, 1},  // not empty: untouched
  };
  for (const auto& c : cases) {
    tc::Random rng(3);
    ShortsMap m = fresh_shorts_map();
    m.mini_games_list = c.rotation;
    m.mini_games_list_shuff = c.queue;
    refill_games_queue(m, rng);
    EXPECT_EQ(m.mini_games_list_shuff.size(), c.queue_size);
    // With 21 and 11 the queue must be 21, 11: game 11 comes next and 21, which closed the last
    // round, follows it. A single game can just repeat, and an empty rotation has no front to look
    // at.
    if (c.queue.empty() && c.rotation.size() < 3 && !c.rotation.empty()) {
      // Too short to keep it out of the next two: it goes first, played last.
      EXPECT_EQ(m.mini_games_list_shuff.front(), 21);
    }
    if (!c.queue.empty()) {
      EXPECT_EQ(m.mini_games_list_shuff, c.queue);
    }
  }
}

TEST(NoteShort8End, QueuesTheFollowUpAndStoresTheColourIndex) {
  struct Case {
    int colour;
    int index;
  };
  std::vector<Case> cases;
  for (int i = 0; i < kColourCount; ++i) {
    cases.push_back({kLearningColours[static_cast<size_t>(i)].value, i});
  }
  // The other light blue shade shares index 10 with the usual one. No colour and an unknown value
  // both give 0.
  cases.push_back({kLightBlueAlt, 10});
  cases.push_back({kNoColour, 0});
  cases.push_back({123456, 0});
  for (const auto& c : cases) {
    ShortsMap m = fresh_shorts_map();
    // Starting from 5 shows that a result of 0 was written and not merely left from the fresh
    // record.
    m.short_41_color_ind = 5;
    note_short_8_end(m, c.colour);
    EXPECT_EQ(m.short_41_color_ind, c.index) << c.colour;
    // At the back of the queue, game 41 is the next to be played. The rotation stays at 38, so
    // this follow-up happens once and does not return with each refill.
    EXPECT_EQ(m.mini_games_list_shuff.back(), 41);
    EXPECT_EQ(m.mini_games_list_shuff.size(), 39u);
    EXPECT_EQ(m.mini_games_list.size(), 38u);
  }
}

TEST(NoteShort41End, JoinsTheRotationOnceEveryColourWasShown) {
  ShortsMap m = fresh_shorts_map();
  for (auto& e : m.colors) e.col_not_show = 0;
  // One colour not yet shown is enough to hold game 41 back. Using the last entry shows that the
  // check reaches the end of the list.
  m.colors[11].col_not_show = 1;
  note_short_41_end(m);
  EXPECT_EQ(m.all_colors_see, 0);
  EXPECT_EQ(m.mini_games_list.size(), 38u);

  m.colors[11].col_not_show = 0;
  note_short_41_end(m);
  EXPECT_EQ(m.all_colors_see, 1);
  ASSERT_EQ(m.mini_games_list.size(), 39u);
  EXPECT_EQ(m.mini_games_list.back(), 41);
  // The current queue does not change; game 41 gets into it when a later refill draws on the
  // rotation.
  EXPECT_EQ(m.mini_games_list_shuff.size(), 38u);

  // all_colors_see is 1 by now, which keeps a second call from adding 41 again.
  note_short_41_end(m);
  EXPECT_EQ(m.mini_games_list.size(), 39u);
}

// Stored maps that fail a check, and what reading them gives.
TEST(ReadStoredRecord, RepairsWhatIsPlainAndRefusesUnusableColours) {
  const tc::Map good = to_map(fresh_shorts_map());
  struct Case {
    const char* what;
    std::function<void(tc::Map&)> damage;
    bool usable;
    std::function<void(const ShortsMap&)> check;
  };
  // Damage to the shape, the numbers' types or a colour's place makes the record unusable. A
  // number out of range is brought back to the nearest limit, so the reader has to bound 1e300
  // before converting it, as it fits no integer type.
  const Case cases[] = {
      {"not a map", [](tc::Map& m) { m = tc::Map::array(); }, false, nullptr},
      {"no colours", [](tc::Map& m) { m.erase("colors"); }, false, nullptr},
      {"eleven colours", [](tc::Map& m) { m["colors"].erase(11); }, false, nullptr},
      {"entry of four", [](tc::Map& m) { m["colors"][3].erase(4); }, false, nullptr},
      {"progress a text", [](tc::Map& m) { m["colors"][0][2] = "x"; }, false, nullptr},
      {"colour out of place", [](tc::Map& m) { m["colors"][0][0] = kRed; }, false, nullptr},
      {"colour fractional", [](tc::Map& m) { m["colors"][0][0] = 13452583.5; }, false, nullptr},
      {"progress above 1", [](tc::Map& m) { m["colors"][2][2] = 1.5; }, true,
       [](const ShortsMap& r) { EXPECT_EQ(r.colors[2].col_learn_prog, 1.0); }},
      {"negative huge reminder", [](tc::Map& m) { m["colors"][2][3] = -1e300; }, true,
       [](const ShortsMap& r) { EXPECT_EQ(r.colors[2].col_reminder_cnt, 0); }},
      {"huge reminder", [](tc::Map& m) { m["colors"][2][3] = 1e300; }, true,
       [](const ShortsMap& r) { EXPECT_GT(r.colors[2].col_reminder_cnt, 1000); }},
      {"wrong name", [](tc::Map& m) { m["colors"][4][1] = 7; }, true,
       [](const ShortsMap& r) { EXPECT_EQ(r.colors[4].col_name, "yellow"); }},
      {"index out of range", [](tc::Map& m) { m["short_41_color_ind"] = 99; }, true,
       [](const ShortsMap& r) { EXPECT_EQ(r.short_41_color_ind, 11); }},
      {"index negative", [](tc::Map& m) { m["short_41_color_ind"] = -4; }, true,
       [](const ShortsMap& r) { EXPECT_EQ(r.short_41_color_ind, 0); }},
      {"index a text", [](tc::Map& m) { m["short_41_color_ind"] = "3"; }, true,
       [](const ShortsMap& r) { EXPECT_EQ(r.short_41_color_ind, 0); }},
      {"games without rooms", [](tc::Map& m) {
         // 55, 99 and -1 have no room, 2.5 is not whole and "x" is no number. The sound entries
         // keep their order.
         m["mini_games_list"] = tc::Map::array({21, 55, 99, -1, 2.5, "x", 11});
         m["mini_games_list_shuff"] = tc::Map::array({55, 11, nullptr});
       }, true, [](const ShortsMap& r) {
         EXPECT_EQ(r.mini_games_list, (std::vector<int>{21, 11}));
         EXPECT_EQ(r.mini_games_list_shuff, (std::vector<int>{11}));
       }},
      {"queue missing", [](tc::Map& m) {
         // A missing list is taken from the other one, here and in the next case. The fresh
         // rotation stands in when neither has any games.
         m["mini_games_list"] = tc::Map::array({21, 11, 5});
         m.erase("mini_games_list_shuff");
       }, true, [](const ShortsMap& r) {
         EXPECT_EQ(r.mini_games_list_shuff, (std::vector<int>{21, 11, 5}));
       }},
      {"rotation missing", [](tc::Map& m) {
         m.erase("mini_games_list");
         m["mini_games_list_shuff"] = tc::Map::array({21, 11});
       }, true, [](const ShortsMap& r) {
         EXPECT_EQ(r.mini_games_list, (std::vector<int>{21, 11}));
       }},
      {"both lists empty", [](tc::Map& m) {
         m["mini_games_list"] = tc::Map::array();
         m["mini_games_list_shuff"] = tc::Map::array();
       }, true, [](const ShortsMap& r) {
         EXPECT_EQ(r.mini_games_list, fresh_rotation());
         EXPECT_EQ(r.mini_games_list_shuff, fresh_rotation());
       }},
      {"flag and counters missing", [](tc::Map& m) {
         m.erase("all_colors_see");
         m.erase("short_41_comet_cnt");
         m.erase("short_41_color_ind");
       }, true, [](const ShortsMap& r) {
         EXPECT_EQ(r.all_colors_see, 0);
         EXPECT_EQ(r.short_41_comet_cnt, 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tc::Map m = good;
    // Set before the damage, so that red has progress of its own to lose. No case below touches
    // entry 1 alone.
    m["colors"][1] = tc::Map::array({kRed, "red", 0.5, 3, 0});
    c.damage(m);
    ReadRecord r = from_map(m, short_has_room);
    ASSERT_EQ(r.record.has_value(), c.usable);
    if (!c.usable) continue;
    EXPECT_NE(r.repairs, "");
    // The progress of an untouched colour survives every repair.
    EXPECT_EQ(r.record->colors[1].col_learn_prog, 0.5);
    EXPECT_EQ(r.record->colors[1].col_reminder_cnt, 3);
    if (c.check) c.check(*r.record);
  }
}

TEST(ReadStoredRecord, OlderLightBlueShadeIsSoundAsItStands) {
  tc::Map m = to_map(fresh_shorts_map());
  // The older shade is accepted in the light blue place and kept as stored, not replaced by the
  // newer value, so it does not count as a repair.
  m["colors"][10][0] = kLightBlueAlt;
  ReadRecord r = from_map(m, short_has_room);
  ASSERT_TRUE(r.record);
  EXPECT_EQ(r.record->colors[10].col, kLightBlueAlt);
  EXPECT_EQ(r.repairs, "");
}

}  // namespace
}  // namespace game
