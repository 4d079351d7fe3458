/*
 * Drives room_goto_ext through its transition types and checks which rooms are entered, in what
 * order and on which frame. An obj_swap_room carries a transition through rm_swap to the target,
 * holding the display until it ends, when it removes itself and auto_present is true again. Type
 * -1 goes straight to the target without one.
 */
#include <gtest/gtest.h>

#include "game/rooms.h"
#include "shell/sprites.h"
#include "shell/swap_room.h"
#include "tests/shell/touch/touch_util.h"

namespace game::test {
namespace {

TEST(SwapRoom, PassesThroughTheTransitRoomAndKeepsOrFreesPictures) {
  for (int clear : {0, 1}) {
    SCOPED_TRACE(clear);
    TouchGame g;
    g.step();  // a rendered frame to capture
    const int pic = load_sprite("spr_swap_probe", "UI/dlg/internet_bg.png");
    std::vector<int> rooms;
    // Added after the play room has started, so the list holds only rooms entered by the change.
    g.world().add_phase_hook(tc::Phase::RoomStart,
                             [&] { rooms.push_back(g.world().current_room()); });
    room_goto_ext(kOtherRoom, 0, clear);
    EXPECT_EQ(global.room_pre, kPlayRoom);
    EXPECT_EQ(global.next_room, kOtherRoom);
    g.step();
    EXPECT_EQ(g.world().current_room(), rm_swap);
    // With clear set to 1 the picture is already gone in the transit room, before the target
    // starts.
    EXPECT_EQ(picture_exists(pic), clear == 0);
    g.step(2);
    EXPECT_EQ(g.world().current_room(), kOtherRoom);
    EXPECT_EQ(picture_exists(pic), clear == 0);
    EXPECT_EQ(rooms, (std::vector<int>{rm_swap, kOtherRoom}));
    // The cross-fade ends after ten frames and hands the display back.
    EXPECT_FALSE(g.renderer().auto_present());
    g.step(12);
    EXPECT_EQ(g.world().count(obj_swap_room::kind_info()), 0);
    EXPECT_TRUE(g.renderer().auto_present());
  }
}

TEST(SwapRoom, TypeMinusOneChangesAtOnceWithoutTheTransitRoom) {
  TouchGame g;
  g.step();
  const int pictures = g.renderer().picture_count();
  std::vector<int> rooms;
  g.world().add_phase_hook(tc::Phase::RoomStart,
                           [&] { rooms.push_back(g.world().current_room()); });
  room_goto_ext(kOtherRoom, -1, 0);
  EXPECT_EQ(g.world().count(obj_swap_room::kind_info()), 0);
  g.step();
  EXPECT_EQ(rooms, std::vector<int>{kOtherRoom});
  // An unchanged count shows that the direct change leaves no captured picture behind.
  EXPECT_EQ(g.renderer().picture_count(), pictures);
  EXPECT_TRUE(g.renderer().auto_present());
}

TEST(SwapRoom, FadeThroughBlackChangesRoomAtHalfWay) {
  TouchGame g;
  g.step();
  room_goto_ext(kOtherRoom, 4, 0);
  g.step(2);
  // The cross-fade has reached its target by the third frame, but this effect waits in the transit
  // room until black: eight steps of progress give 0.48, nine give 0.54.
  EXPECT_EQ(g.world().current_room(), rm_swap);
  // 0.06 a frame: the first frame at 0.5 or more asks for the change.
  g.step_until([&] { return g.world().current_room() == kOtherRoom; }, 20);
  g.step_until([&] { return g.world().count(obj_swap_room::kind_info()) == 0; }, 20);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST(SwapRoom, EveryEffectReachesTheTargetAndHandsTheDisplayBack) {
  struct Case {
    int type;
    // Rounded up to whole frames: at 0.03 a frame, 33 frames reach only 0.99 and 34 reach 1.02.
    int frames;  // to full progress once past the transit room
  };
  // 1 / speed frames: 0.1, 0.04, 0.02, 0.03 and 0.06 a frame; unknown types cross-fade.
  const Case cases[] = {{0, 10}, {1, 25}, {2, 50}, {3, 34}, {4, 17}, {9, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TouchGame g;
    g.step();
    room_goto_ext(kOtherRoom, c.type, 0);
    g.step(3);
    // Seeing the object here proves that its absence later means a finished transition, not one
    // that never began.
    EXPECT_EQ(g.world().count(obj_swap_room::kind_info()), 1);
    g.step(c.frames + 2);
    EXPECT_EQ(g.world().current_room(), kOtherRoom);
    EXPECT_EQ(g.world().count(obj_swap_room::kind_info()), 0);
    EXPECT_TRUE(g.renderer().auto_present());
  }
}

}  // namespace
}  // namespace game::test
