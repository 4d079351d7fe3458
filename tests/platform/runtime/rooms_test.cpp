// Room changes: the order of room end, removal, creation code and room start;
// persistence; re-entering the current room.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/log.h"
#include "tests/support/game_fixture.h"

namespace {
using namespace tc;

std::vector<std::string> g_log;

class Item : public Instance {
  TC_KIND(Item, Instance)
 public:
  std::string tag;
  void on_room_start() override { g_log.push_back(tag + ":start"); }
  void on_room_end() override { g_log.push_back(tag + ":end"); }
  void on_destroy() override { g_log.push_back(tag + ":destroy"); }
  void on_cleanup() override { g_log.push_back(tag + ":cleanup"); }
};

// The tag is set after creation, so handlers that run during create would see it empty; Item
// therefore logs no create event.
Ref<Item> make(const std::string& tag, bool persistent = false) {
  auto r = create<Item>(0, 0);
  r->tag = tag;
  r->persistent = persistent;
  return r;
}

class RuntimeRooms : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    // Logs before creating its item, which shows when the creation code runs. The second room
    // creates nothing, so whatever is left there was carried over.
    game.add_room("rm_one", 1, [] {
      g_log.push_back("code1");
      make("local1");
    });
    game.add_room("rm_two", 2, [] { g_log.push_back("code2"); });
  }
  test::TestGame game;
};

TEST_F(RuntimeRooms, ChangeIsDeferredAndRunsEndRemovalCodeThenStart) {
  game.start(1);
  // Made after local1, so it comes second when the room-end events go out.
  auto p = make("keep", true);
  g_log.clear();
  game.world().goto_room(2);
  EXPECT_EQ(game.world().current_room(), 1);  // not before the frame ends
  game.step();
  EXPECT_EQ(game.world().current_room(), 2);
  // The local item gets a cleanup but no destroy event when the room removes it. The persistent
  // one hears both the end of the old room and the start of the new one, without a cleanup.
  std::vector<std::string> want = {"local1:end", "keep:end", "local1:cleanup", "code2",
                                   "keep:start"};
  EXPECT_EQ(g_log, want);
  EXPECT_TRUE(p.exists());
  EXPECT_EQ(count<Item>(), 1);
}

TEST_F(RuntimeRooms, ReenteringTheCurrentRoomRebuildsIt) {
  game.start(1);
  // Refers to the item of the first visit. The count is 1 before and after, so this handle is what
  // proves the item was replaced rather than kept.
  auto first = game.world().first<Item>();
  g_log.clear();
  game.world().goto_room(1);
  game.step();
  EXPECT_FALSE(first.exists());
  EXPECT_EQ(count<Item>(), 1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"local1:end", "local1:cleanup", "code1",
                                             "local1:start"}));
}

TEST_F(RuntimeRooms, RoomsAreFoundByNameAndUnknownTargetsAreRefused) {
  EXPECT_EQ(game.world().room_by_name("rm_two"), 2);
  EXPECT_EQ(game.world().room_by_name("rm_none"), kNoRoom);
  game.start(2);
  LogCapture cap;
  // An unknown number leaves the current room in place and is logged once.
  game.world().goto_room(77);
  game.step();
  EXPECT_EQ(game.world().current_room(), 2);
  EXPECT_EQ(cap.count("unknown room"), 1);
  // The name is new but number 2 is taken, and the number alone is enough for a refusal.
  EXPECT_THROW(game.add_room("rm_dup", 2), std::invalid_argument);
}

}  // namespace
