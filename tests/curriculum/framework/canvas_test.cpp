// The canvas: the snapshot it cuts and unrolls in window pixels, the bookkeeping of its
// closing and what a restart or an early exit skips.
#include <gtest/gtest.h>

#include "platform/gfx/renderer.h"
#include "tests/curriculum/framework/framework_fixture.h"
#include "tests/curriculum/framework/test_short.h"

namespace game::test {
namespace {

struct WindowCase {
  int w, h;
};

// GoogleTest finds this by argument-dependent lookup, so it has to share the namespace of
// WindowCase; a failing case then prints as 1000x1024 instead of raw bytes.
void PrintTo(const WindowCase& w, std::ostream* os) { *os << w.w << "x" << w.h; }

class CanvasWindows : public ::testing::TestWithParam<WindowCase> {};

// The snapshot is the scene square as shown in the window, whatever the letterbox and the
// pixel density; it hangs from the "scene" bone and shows only above its current height.
TEST_P(CanvasWindows, SnapshotIsTheSceneSquareInWindowPixelsClippedToTheBone) {
  ShellOptions o;
  o.window_w = GetParam().w;
  o.window_h = GetParam().h;
  FrameworkGame g(o);
  g.add_short(kTestShort, obj_test_short_contr::kind_info());
  g.renderer().set_recording(true);
  g.start(rm_short(kTestShort));
  g.step();
  obj_short_canvas* cv = g.canvas();
  ASSERT_NE(cv->spr_game, tc::kNoPicture);
  // The scene square is 640 room units at the current scale. k_w and k_h are room units per window
  // pixel, so dividing by them gives the picture's size in pixels.
  const double side = 640 * global.g_scale;
  EXPECT_NEAR(g.renderer().picture_width(cv->spr_game), side / cv->k_w, 1);
  EXPECT_NEAR(g.renderer().picture_height(cv->spr_game), side / cv->k_h, 1);
  EXPECT_DOUBLE_EQ(cv->dx, (o.window_w - global.display_w) / 2);

  // Half-way through "open" the bone has lowered the snapshot half-way over the square.
  ASSERT_TRUE(g.step_until([&] { return cv->_yy > 280 + side / 2; }, 200));
  g.renderer().clear_calls();
  g.step();
  const float* rect = g.renderer().uniform(tc::Shader::shd_rectCutOutSmooth, "v_rect");
  ASSERT_NE(rect, nullptr);
  const double half_w = g.renderer().picture_width(cv->spr_game) / 2.0;
  // The cut-out reaches two pixels past the snapshot on the left, top and bottom. A room height
  // becomes a window row by taking off view_y, dividing by k_h and adding dy; the bottom is worked
  // out from _yy, so it moves with the bone.
  EXPECT_NEAR(rect[0], cv->dw / 2 - half_w - 2, 1e-3);
  EXPECT_NEAR(rect[1], (cv->_yy_start - global.view_y) / cv->k_h + cv->dy - 2, 1e-3);
  EXPECT_NEAR(rect[3], (cv->_yy + 2 - global.view_y) / cv->k_h + cv->dy + 2, 1e-3);
  bool snapshot_drawn = false, home_drawn = false;
  for (const tc::DrawCall& c : g.renderer().calls()) {
    if (c.picture == cv->spr_game) {
      snapshot_drawn = true;
      EXPECT_EQ(c.shader, tc::Shader::shd_rectCutOutSmooth);
      EXPECT_NEAR((c.corner[2].y), (cv->_yy + 2 - global.view_y) / cv->k_h + cv->dy, 1e-3)
          << "the snapshot's bottom hangs from the bone";
    }
    if (c.picture == named_picture("spr_btnHome") && c.target == tc::kNoSurface) {
      home_drawn = true;
      EXPECT_NEAR((c.corner[0].x + c.corner[1].x) / 2, 70 / cv->k_w + cv->dx, 1e-3);
    }
  }
  EXPECT_TRUE(snapshot_drawn);
  EXPECT_TRUE(home_drawn) << "the back button's picture stands in for the hidden button";
}

// The sizes are close to the 575 by 1024 rooms, the same height but much wider, and twice the room
// size both ways, so side margins and pixel density each get a case.
INSTANTIATE_TEST_SUITE_P(Windows, CanvasWindows,
                         ::testing::Values(WindowCase{576, 1024}, WindowCase{1000, 1024},
                                           WindowCase{1150, 2048}));

class Canvas : public ::testing::Test {
 protected:
  Canvas() {
    g.add_short(kTestShort, obj_test_short_contr::kind_info());
    g.add_short(kOtherTestShort, obj_test_short_contr::kind_info());
    g.add_short(8, obj_test_short_contr::kind_info());
    // With the same game twice in the queue the next room is known. The record is saved too,
    // because a restart reads it back from the file.
    global.shorts_map.mini_games_list_shuff = {kOtherTestShort, kOtherTestShort};
    g.save_record();
    global.short_game_num = kTestShort;
  }
  // Plays the room's game to its end with the controller's own event.
  void finish_game() {
    // A failed ASSERT in here ends only this helper; the calling test goes on.
    ASSERT_TRUE(g.step_until_open());
    g.controller()->event_user(kUserGameOver);
    ASSERT_TRUE(g.step_until([&] { return g.panel()->finish_move == 1; }, 200));
  }
  void press(obj_btn& b) {
    g.tap_on(static_cast<tc::Touchable&>(b));
    g.step(9);
  }
  FrameworkGame g;
};

TEST_F(Canvas, LostCaptureIsTakenAgainAtTheNextPostDraw) {
  g.start(rm_short(kTestShort));
  g.step();
  obj_short_canvas* cv = g.canvas();
  const int first = cv->spr_game;
  g.renderer().lose_surfaces();
  g.step();
  EXPECT_NE(cv->spr_game, first);
  EXPECT_FALSE(g.renderer().picture_exists(first)) << "the old snapshot is freed";
  EXPECT_TRUE(g.renderer().surface_exists(cv->capture));
}

TEST_F(Canvas, RestartClosesTowardsTheSameRoomDroppingTheGamesProgress) {
  const ShortsMap before = global.shorts_map;
  g.start(rm_short(kTestShort));
  finish_game();
  EXPECT_NE(global.shorts_map.colors, before.colors) << "progress moved in memory";
  global.shorts_map.mini_games_list_shuff.push_back(kTestShort);
  press(*g.first<obj_shorts_restart_game_btn>());
  EXPECT_EQ(global.is_game_restart, 1);
  EXPECT_EQ(global.shorts_map.colors, before.colors) << "read back from the file";
  EXPECT_EQ(g.canvas()->act, "game_restart");
  EXPECT_EQ(g.analytics_count("shorts", R"({"tap_retry_button":""})"), 1);

  // The restart returns to the same room number, so a new controller serial is the sign that the
  // room was built again. The null check covers a frame without a controller.
  const uint64_t serial = g.controller()->serial();
  ASSERT_TRUE(g.step_until([&] { return g.controller() && g.controller()->serial() != serial; },
                           300));
  EXPECT_EQ(g.world().current_room(), rm_short(kTestShort));
  std::optional<ShortsMap> saved = g.saved_record();
  EXPECT_EQ(saved->colors, before.colors) << "nothing saved";
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"test_short":"end"}})"), 0);
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"test_short":"enter"}})"), 1)
      << "a replay sends no enter";
  // The replayed game's items take touches from the start.
  EXPECT_EQ(g.controller<obj_test_short_contr>()->items[0]->mt_enable, 1);
}

TEST_F(Canvas, RestartDropsOnlyTheQueueEntryTheChoiceTook) {
  g.start(rm_short(kTestShort));
  finish_game();
  // The game stands twice in the rotation; the choice took the entry nearest the end.
  global.shorts_map.mini_games_list_shuff = {kTestShort, kOtherTestShort, kTestShort};
  // The restart works from the record in the file, so this queue has to be there and not just in
  // memory.
  g.save_record();
  press(*g.first<obj_shorts_restart_game_btn>());
  EXPECT_EQ(global.shorts_map.mini_games_list_shuff,
            (std::vector<int>{kTestShort, kOtherTestShort}));
}

// The frames from a closing's start to its room change, measured on a restart.
int closing_frames(FrameworkGame& g, obj_btn& restart) {
  g.tap_on(static_cast<tc::Touchable&>(restart));
  int n = 0;
  const uint64_t serial = g.controller()->serial();
  // The count includes the frame on which the controller goes, so one frame fewer after the same
  // kind of tap is still inside the closing. The limit of 600 stops the loop if the closing
  // doesn't end.
  while (g.controller() && g.controller()->serial() == serial && n < 600) {
    g.step();
    ++n;
  }
  return n;
}

TEST_F(Canvas, BackKeyOnTheClosingsLastFrameLeavesForTheMenuAndKeepsOnlyOneEnd) {
  // Ending game 8 queues 41, so its room is registered even though the back key leads elsewhere.
  g.world().add_room(tc::Room{"rm_short_41", rm_short(41), 575, 1024, [] { setup_view(); }});
  g.start(rm_short(8));
  finish_game();
  // This restart is only for measuring and replays room 8, which is why the game is finished again
  // and the queue set anew before the closing under test.
  const int frames = closing_frames(g, *g.first<obj_shorts_restart_game_btn>());
  ASSERT_LT(frames, 600);
  global.shorts_map.mini_games_list_shuff = {kOtherTestShort};
  g.save_record();
  finish_game();

  g.tap_on(static_cast<tc::Touchable&>(*g.first<obj_shorts_next_game_btn>()));
  // One frame short of the measured length, the closing and the back key both get to act on the
  // same frame. One end event and a single 41 in the saved queue show that the ending was recorded
  // once.
  g.step(frames - 1);
  ASSERT_EQ(g.world().current_room(), rm_short(8));
  ASSERT_EQ(g.canvas()->finish, 1) << "the closing is in its last animation";
  g.key_down(tc::kKeyBack);
  g.step();
  g.key_up(tc::kKeyBack);
  ASSERT_TRUE(g.step_until_room(rm_menu, 5)) << "the back key's way out stands";
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"test_short":"end"}})"), 1);
  std::optional<ShortsMap> saved = g.saved_record();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->mini_games_list_shuff, (std::vector<int>{kOtherTestShort, 41}));
}

TEST_F(Canvas, OnceTheCanvasClosesTheOtherPanelButtonAndTheRestartsBackDoNothing) {
  g.start(rm_short(kTestShort));
  finish_game();
  global.shorts_map.mini_games_list_shuff = {kOtherTestShort};
  g.save_record();
  press(*g.first<obj_shorts_next_game_btn>());
  ASSERT_EQ(g.canvas()->state, 2);
  // The event goes straight to the button, past the touch handling, so the refusal has to come
  // from the action itself.
  g.first<obj_shorts_restart_game_btn>()->event_user(kBtnAction);
  EXPECT_EQ(g.canvas()->act, "game_end");
  EXPECT_EQ(global.is_game_restart, 0);
  ASSERT_TRUE(g.step_until_room(rm_short(kOtherTestShort), 300));

  // A restart's closing: the game's progress is already dropped, so back saves nothing.
  finish_game();
  press(*g.first<obj_shorts_restart_game_btn>());
  const std::optional<ShortsMap> before = g.saved_record();
  g.first<obj_short_btn_back>()->event_user(kBtnAction);
  EXPECT_EQ(g.world().pending_room(), tc::kNoRoom);
  EXPECT_EQ(g.saved_record(), before);
}

TEST_F(Canvas, EndOfShort8QueuesShort41InTheIntroducedColour) {
  // With the second light blue value in use, the stored index still has to be the one light blue
  // has in the table.
  global.short_color = kLightBlueAlt;
  global.short_color_name = "light_blue";
  g.start(rm_short(8));
  // In short 8's room the canvas starts the dog rather than the intro.
  int dog_starts = 0;
  set_canvas_opened_in_short_8([&] { ++dog_starts; });
  ASSERT_TRUE(g.step_until_open());
  g.step();
  EXPECT_EQ(dog_starts, 1);
  EXPECT_EQ(g.controller<obj_test_short_contr>()->scene_started, 0);
  // The hook refers to a local counter, so it is emptied before the test returns.
  set_canvas_opened_in_short_8({});
  g.controller()->event_user(kUserGameOver);
  ASSERT_TRUE(g.step_until([&] { return g.panel()->finish_move == 1; }, 200));
  g.world().add_room(tc::Room{"rm_short_41", rm_short(41), 575, 1024, [] { setup_view(); }});
  press(*g.first<obj_shorts_next_game_btn>());
  ASSERT_TRUE(g.step_until_room(rm_short(41), 300));
  std::optional<ShortsMap> saved = g.saved_record();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->short_41_color_ind, kLightBlueIndex);
  EXPECT_EQ(saved->mini_games_list_shuff.back(), 41) << "saved before the choice took it";
  EXPECT_EQ(global.short_game_num, 41);
}

TEST_F(Canvas, QueueIsRefilledOnlyWhenEmptyAtTheEnd) {
  for (bool empty : {false, true}) {
    global.shorts_map.mini_games_list_shuff =
        empty ? std::vector<int>{} : std::vector<int>{kOtherTestShort};
    // Three equal entries give the same next room however they are shuffled.
    global.shorts_map.mini_games_list = {kOtherTestShort, kOtherTestShort, kOtherTestShort};
    g.save_record();
    // The second pass finds the world already running, so it changes room instead of starting
    // again.
    if (empty)
      g.world().goto_room(rm_short(kTestShort));
    else
      g.start(rm_short(kTestShort));
    g.step();
    finish_game();
    press(*g.first<obj_shorts_next_game_btn>());
    ASSERT_TRUE(g.step_until_room(rm_short(kOtherTestShort), 300));
    std::optional<ShortsMap> saved = g.saved_record();
    // The save comes before the next choice takes its entry: a refill is stored with 3 and a queue
    // of one with 1, where a later save would show 2 and 0.
    EXPECT_EQ(saved->mini_games_list_shuff.size(), empty ? 3u : 1u) << "empty=" << empty;
  }
}

TEST_F(Canvas, BackKeyDuringTheOpeningLeavesAndRestoresTheDisplay) {
  g.start(rm_short(kTestShort));
  g.step(10);
  ASSERT_EQ(g.pool()->mt_freeze, 1);
  g.key_down(tc::kKeyBack);
  g.step();
  g.key_up(tc::kKeyBack);
  ASSERT_TRUE(g.step_until_room(rm_menu, 5));
  // Leaving before the canvas has opened must switch automatic presenting back on, or the menu's
  // frames would not be shown by themselves.
  EXPECT_TRUE(tc::renderer().auto_present());
  EXPECT_TRUE(g.saved_record()->colors == global.shorts_map.colors);
}

}  // namespace
}  // namespace game::test
