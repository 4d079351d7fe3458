// The extra-games room and its file: the file's creation, the room's layout, and cartridges
// dragged into the console and back.
#include "curriculum/extra_games.h"

#include <gtest/gtest.h>

#include <climits>

#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "platform/motion/path.h"
#include "platform/runtime/real.h"
#include "tests/curriculum/menu/menu_fixture.h"

namespace game {
namespace {

using test::MenuGame;

// Drives the extra-games room through a headless game, by simulated touches and frame steps, and
// checks the stored file, the layout and the dragging. A test enters through the menu, so that the
// game list exists before the room is built, then collects the cartridges and steps until flights
// and fades are over. The collected pointers are plain and keep nothing alive, so they must be
// used only while that room stands. Index i is taken to be "game(i+1)", which the layout test
// confirms.
std::vector<obj_extra_cartridg*> cartridges(MenuGame& g) {
  std::vector<obj_extra_cartridg*> out;
  g.world().for_each<obj_extra_cartridg>([&](obj_extra_cartridg& c) { out.push_back(&c); });
  return out;
}

// A menu visit that writes the file, as the controller's user event 2 does, then the room.
void enter_extra(MenuGame& g) {
  // The order matters: event 2 is sent to the menu object, so the menu room must be current, and
  // it has to run before the extra room looks for its list.
  g.go(rm_menu);
  g.menu()->event_user(2);
  g.go(rm_extra);
  g.step();
}

// Drags from (x, y) to (tx, ty) over a few frames and lets go.
void drag(MenuGame& g, double x, double y, double tx, double ty) {
  // The press gets a step of its own, so the cartridge is taken before the finger starts to move.
  g.press(0, x, y);
  g.step();
  for (int i = 1; i <= 4; ++i) {
    // Moves in quarters of the way: from x = 100 to 200 the finger is seen at 125, 150, 175 and
    // 200.
    g.move(0, x + (tx - x) * i / 4, y + (ty - y) * i / 4);
    g.step();
  }
  g.release(0, tx, ty);
  g.step();
}

TEST(ExtraGames, TheFileIsCreatedWithNineGamesAtZero) {
  MenuGame g;
  g.go(rm_menu);
  g.menu()->event_user(2);
  auto stored = g.maps().load(kExtraGamesFile);
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["extra_names"],
            tc::Map::parse(R"(["game1","game2","game3","game4","game5","game6","game7",
                               "game8","game9"])"));
  EXPECT_EQ((*stored)["cur_extra"], "game1");
  for (int i = 1; i <= 9; ++i) EXPECT_EQ((*stored)["game" + std::to_string(i)], 0) << i;
  // The copy in memory must match the file, since the room takes its names from memory.
  EXPECT_EQ(menu_global().extra_map, *stored);
}

TEST(ExtraGames, AStoredCountOutOfRangeIsClampedBeforeItIsCountedOn) {
  MenuGame g;
  g.go(rm_menu);
  g.menu()->event_user(2);
  const struct {
    const char* stored;
    // Clamping comes first, then the count: -1e300 becomes 0 and ends at 1, while INT_MAX has no
    // room for one more and stays put instead of overflowing.
    int after;
  } cases[] = {{"2147483647", INT_MAX}, {"1e300", INT_MAX}, {"-1e300", 1}, {"3", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Loaded afresh for each case, because the call below rewrites the stored count.
    tc::Map m = *g.maps().load(kExtraGamesFile);
    m["game2"] = tc::Map::parse(c.stored);
    ASSERT_TRUE(g.maps().save(kExtraGamesFile, m));
    extra_progress_change("game2");
    EXPECT_EQ((*g.maps().load(kExtraGamesFile))["game2"], c.after);
  }
}

TEST(ExtraGames, TheRoomLaysOutNineCartridgesOverTheConsole) {
  MenuGame g(test::ShellOptions{.window_w = 575, .window_h = 1024});
  enter_extra(g);
  const double s = global.g_scale;
  auto control = g.world().first<obj_extra_control>();
  ASSERT_TRUE(control);
  EXPECT_DOUBLE_EQ(control->x, 575 / 2.0);
  EXPECT_DOUBLE_EQ(control->y, 1024 / 2.0 + 70);
  const double gx = framework_global().g_x, gy = framework_global().g_y;
  EXPECT_DOUBLE_EQ(gx, control->x);
  EXPECT_DOUBLE_EQ(gy, 280 + 320 * s);

  const auto carts = cartridges(g);
  ASSERT_EQ(carts.size(), 9u);
  // The scale applies twice to the width and once to the gap. At a scale of 1 the step is 90: the
  // top row runs from gx - 180 to gx + 180, the lower from gx - 150 to gx + 120.
  const double step = (70 * s + 20) * s;  // the stand-in cartridge is 70 wide
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const obj_extra_cartridg& c = *carts[i];
    EXPECT_EQ(c.name, "game" + std::to_string(i + 1));
    EXPECT_EQ(c.open, 1);
    EXPECT_EQ(c.depth, -10);
    const bool top = i < 5;
    EXPECT_NEAR(c.x, (top ? gx - 180 * s : gx - 150 * s) + step * (top ? i : i - 5), 1e-9);
    EXPECT_DOUBLE_EQ(c.y, top ? gy - 370 * s : gy - 280 * s);
  }
  auto console = g.world().first<obj_extra_dendi>();
  EXPECT_DOUBLE_EQ(console->x, gx);
  EXPECT_DOUBLE_EQ(console->y, gy + 330 * s);
  auto play = g.world().first<obj_extra_play_btn>();
  EXPECT_DOUBLE_EQ(play->y, gy - 100 * s);
  EXPECT_EQ(play->depth, -5);
  // Unseen and deaf to touches until a cartridge is in the console.
  EXPECT_EQ(play->image_alpha, 0);
  EXPECT_EQ(play->mt_enable, 0);
}

TEST(ExtraGames, AfterASecondTheHandShowsTheFirstCartridgeIntoTheConsole) {
  MenuGame g;
  enter_extra(g);
  obj_short_hand_help* hand = help_hand();
  ASSERT_TRUE(hand);
  EXPECT_EQ(hand->depth, -1000);
  EXPECT_FALSE(hand->shown());
  // 61 steps is the upper limit; the check above only proves that the hand is hidden on entry.
  ASSERT_TRUE(g.step_until([&] { return hand->shown(); }, 61));
  obj_extra_cartridg* first = cartridges(g)[0];
  auto console = g.world().first<obj_extra_dendi>();
  EXPECT_EQ(hand->state, 2);
  EXPECT_DOUBLE_EQ(hand->x, first->x);
  EXPECT_DOUBLE_EQ(hand->y, first->y);
  EXPECT_DOUBLE_EQ(hand->x_dest, console->x);
  EXPECT_DOUBLE_EQ(hand->y_dest, console->y - 20);

  // Taking a cartridge ends the hint.
  g.press(0, first->x, first->y);
  g.step();
  EXPECT_EQ(g.world().first<obj_extra_control>()->first_press, 1);
  EXPECT_EQ(hand->animation(), "action_2_2");
  g.release(0, first->x, first->y);
  g.step();
}

TEST(ExtraGames, EnteredWithoutTheFileTheRoomStillHasItsNineGames) {
  MenuGame g;
  // Capturing starts before the room change, since the message is logged while the room is being
  // built.
  tc::LogCapture cap;
  g.go(rm_extra);
  const auto carts = cartridges(g);
  ASSERT_EQ(carts.size(), 9u);
  EXPECT_EQ(carts[8]->name, "game9");
  EXPECT_EQ(cap.count("extra games: no game list in memory; the nine default names are used"), 1);
  // The default names serve this visit only; entering the room doesn't write the file.
  EXPECT_FALSE(g.maps().load(kExtraGamesFile));
}

TEST(ExtraGames, ACartridgeInTheConsoleFadesThePlayButtonIn) {
  MenuGame g;
  enter_extra(g);
  obj_extra_cartridg* c = cartridges(g)[2];
  auto console = g.world().first<obj_extra_dendi>();
  auto play = g.world().first<obj_extra_play_btn>();
  drag(g, c->x, c->y, console->x, console->y);
  EXPECT_EQ(c->in_dendi, 1);
  EXPECT_EQ(console->my_cartridg.get(), c);
  EXPECT_EQ(play->vis, 1);
  g.step(60);
  EXPECT_EQ(c->one_is_pressed, 0);
  EXPECT_DOUBLE_EQ(c->x, console->x);
  EXPECT_DOUBLE_EQ(c->y, console->y - 30 * global.g_scale);
  // Full opacity after ten steps of 0.1, and only then does it take touches.
  EXPECT_EQ(play->image_alpha, 1);
  EXPECT_EQ(play->mt_enable, 1);

  // Taken out again: the play button fades away and the console is free.
  const double cx = c->x, cy = c->y;
  drag(g, cx, cy, cx, cy - 300);
  EXPECT_EQ(c->in_dendi, 0);
  EXPECT_FALSE(console->my_cartridg);
  EXPECT_EQ(play->vis, 0);
  // Touches are cut off at once, while the picture still needs further steps to fade out.
  EXPECT_EQ(play->mt_enable, 0);
  g.step(60);
  EXPECT_EQ(play->image_alpha, 0);
  EXPECT_DOUBLE_EQ(c->x, c->xstart);
  EXPECT_DOUBLE_EQ(c->y, c->ystart);
}

TEST(ExtraGames, OneCartridgeAtATimeAndOnlyOneInTheConsole) {
  MenuGame g;
  enter_extra(g);
  auto carts = cartridges(g);
  auto console = g.world().first<obj_extra_dendi>();
  // Let go far from home: while it flies back, no other cartridge can be taken.
  drag(g, carts[0]->x, carts[0]->y, 60, global.view_y_end - 60);
  // The cartridge counts as pressed until it lands, not just until release. Without this check the
  // next press might come after the flight and prove nothing.
  ASSERT_EQ(carts[0]->one_is_pressed, 1);
  g.press(0, carts[1]->x, carts[1]->y);
  g.step();
  EXPECT_EQ(carts[1]->md, 0);
  g.release(0, carts[1]->x, carts[1]->y);
  g.step(60);
  EXPECT_EQ(carts[0]->one_is_pressed, 0);
  drag(g, carts[0]->x, carts[0]->y, console->x, console->y);
  g.step(60);
  // The console is taken: a second cartridge let go over it flies home.
  drag(g, carts[1]->x, carts[1]->y, console->x, console->y);
  g.step(60);
  EXPECT_EQ(carts[1]->in_dendi, 0);
  // The first cartridge keeps its place; a late arrival doesn't push it out.
  EXPECT_EQ(console->my_cartridg.get(), carts[0]);
  EXPECT_DOUBLE_EQ(carts[1]->x, carts[1]->xstart);
  EXPECT_DOUBLE_EQ(carts[1]->y, carts[1]->ystart);
  // Let go where it lay: it still flies (a unit's way), so it can be taken again.
  drag(g, carts[1]->x, carts[1]->y, carts[1]->x, carts[1]->y);
  g.step(10);
  EXPECT_EQ(carts[1]->one_is_pressed, 0);
}

TEST(ExtraGames, AHeldCartridgeStaysInsideTheVisibleArea) {
  MenuGame g;
  enter_extra(g);
  obj_extra_cartridg* c = cartridges(g)[8];
  g.press(0, c->x, c->y);
  g.step();
  g.move(0, c->x, global.view_y - 200);
  g.step();
  // The limit applies to the edge of the picture's hit area, not to the cartridge's origin, so the
  // finger can go 200 units past the view while the top edge stops at it.
  EXPECT_TRUE(tc::approx_eq(tc::picture_hit_rect(c->sprite_index, *c).top, global.view_y));
  g.move(0, global.view_x_end + 200, c->y + 300);
  g.step();
  EXPECT_TRUE(tc::approx_eq(tc::picture_hit_rect(c->sprite_index, *c).right, global.view_x_end));
  g.release(0, c->x, c->y);
  g.step();
}

}  // namespace
}  // namespace game
