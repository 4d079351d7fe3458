// The debug room: its grid, the greying and tint tables, the partner colour of game 53, the
// colour switch and its swatches, and the Space key that opens the room.
#include "curriculum/debug_room.h"

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/short_buttons.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "tests/curriculum/menu/menu_fixture.h"

namespace game {
namespace {

using test::MenuGame;
using test::ShellOptions;

std::vector<obj_btn_debug*> grid(MenuGame& g) {
  std::vector<obj_btn_debug*> out;
  g.world().for_each<obj_btn_debug>([&](obj_btn_debug& b) { out.push_back(&b); });
  return out;
}
tc::Ref<obj_debug_shorts_col> colour_switch(MenuGame& g) {
  return g.world().first<obj_debug_shorts_col>();
}
obj_debug_btn_col* swatch_of(MenuGame& g, int colour) {
  obj_debug_btn_col* out = nullptr;
  g.world().for_each<obj_debug_btn_col>([&](obj_debug_btn_col& s) {
    if (s.col == colour) out = &s;
  });
  return out;
}
// A tap, then the nine frames of the press, after which the action has run.
void press_button(MenuGame& g, const tc::Instance& b) {
  const double x = b.x, y = b.y;
  g.tap(0, x, y);
  g.step(9);
}

TEST(DebugRoom, LaysOutFiftyFiveGamesInFiveColumnsAndTheLastFourInASixth) {
  MenuGame g(ShellOptions{.window_w = 720, .window_h = 1024});
  g.go(rm_sdebug);
  const auto buttons = grid(g);
  ASSERT_EQ(buttons.size(), 59u);
  for (int i = 0; i < 59; ++i) {
    SCOPED_TRACE(i);
    const obj_btn_debug& b = *buttons[i];
    EXPECT_EQ(b.rm_num, i);
    // Games 55 to 58 stand beside the grid's last four rows, below the colour swatches.
    EXPECT_DOUBLE_EQ(b.x, i < 55 ? 70 + 80 * (i % 5) : 470);
    EXPECT_DOUBLE_EQ(b.y, i < 55 ? 150 + 80 * (i / 5) : 710 + 80 * (i - 55));
    EXPECT_EQ(b.depth, -10);
    EXPECT_DOUBLE_EQ(b.image_xscale, 0.8);
    // The fixture has rooms for games 0, 8 and 53 only; the others stay in this room.
    EXPECT_EQ(b.rm, (i == 0 || i == 8 || i == 53) ? rm_short(i) : rm_sdebug);
  }
  // However wide the visible area, the switch stands 40 units inside the reference width.
  ASSERT_LT(global.view_x, 0);
  EXPECT_DOUBLE_EQ(colour_switch(g)->x, 535);
  EXPECT_EQ(colour_switch(g)->depth, -2001);
}

TEST(DebugRoom, GreyingFollowsTheTargetColourFrameByFrame) {
  struct Case {
    int colour;
    std::vector<int> greyed;
  };
  const Case cases[] = {
      {kWhite, {1, 2, 10, 14, 17, 20, 29, 36, 38, 51}},
      {kBlack, {1, 2, 3, 9, 14, 20}},
      {kGrey, {9, 51}},
      {kBrown, {3}},
      {kYellow, {19}},
      {kLightBlue, {17, 29, 51}},
      {kLightBlueAlt, {17, 29, 51}},
      {kGreen, {4, 13}},
      {kBlue, {}},
      {kNoColour, {}},
  };
  MenuGame g;
  g.go(rm_sdebug);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    global.short_color = c.colour;
    g.step();
    for (obj_btn_debug* b : grid(g)) {
      const bool greyed = std::find(c.greyed.begin(), c.greyed.end(), b->rm_num) != c.greyed.end();
      EXPECT_EQ(debug_greyed(c.colour, b->rm_num), greyed) << b->rm_num;
      EXPECT_EQ(b->image_alpha, greyed ? 0.5 : 1) << b->rm_num;
      EXPECT_EQ(b->mt_enable, greyed ? 0 : 1) << b->rm_num;
    }
  }
}

TEST(DebugRoom, AGreyedButtonDoesNotReact) {
  MenuGame g;
  global.short_color = kWhite;
  g.go(rm_sdebug);
  g.step();
  // Game 0 is allowed, game 1 is not.
  press_button(g, *grid(g)[1]);
  EXPECT_EQ(g.world().current_room(), rm_sdebug);
  press_button(g, *grid(g)[0]);
  g.step();
  EXPECT_EQ(g.world().current_room(), rm_short(0));
}

TEST(DebugRoom, ButtonsAreTintedByTheirPlaceInTheGame) {
  MenuGame g;
  g.go(rm_sdebug);
  g.step();
  for (obj_btn_debug* b : grid(g)) {
    const int n = b->rm_num;
    const int want =
        n == 37 || n == 52 ? 65535
        : (n == 7 || n == 12 || n == 15 || n == 16 || n == 18 || n == 22 || n == 23 || n == 24 ||
           n == 25 || n == 27 || n == 30 || n == 31 || n == 32 || n == 33 || n == 34 || n == 39 ||
           n == 40 || n == 42 || n == 44 || n == 47 || n == 48 || n == 49 || n >= 55)
            ? 16777215
            : 32768;
    EXPECT_EQ(b->image_blend, want) << n;
  }
}

TEST(DebugRoom, OnlyGame53GetsAPartnerColourTheRestartFlagStaysAndTheGameIsNoted) {
  struct Case {
    int game;
    int colour;
    std::vector<int> partners;
  };
  const Case cases[] = {
      {53, kBlue, {kGreen}},   {53, kBlack, {kWhite}},  {53, kPink, {kRed, kBlue}},
      {0, kBlue, {kNoColour}}, {8, kPink, {kNoColour}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    MenuGame g;
    global.short_color = c.colour;
    global.short_second_color = kRed;
    global.is_game_restart = 1;
    global.short_game_num = 21;
    g.go(rm_sdebug);
    g.step();
    press_button(g, *grid(g)[c.game]);
    g.step();
    EXPECT_EQ(g.world().current_room(), rm_short(c.game));
    EXPECT_EQ(global.short_game_num, c.game) << "a restart takes this game's entry";
    EXPECT_NE(std::find(c.partners.begin(), c.partners.end(), global.short_second_color),
              c.partners.end())
        << global.short_second_color;
    EXPECT_EQ(global.is_game_restart, 1);
  }
}

TEST(DebugRoom, TheColourSwitchForcesAColourWithItsSwatches) {
  MenuGame g;
  global.short_color = kWhite;
  global.short_color_name = "white";
  g.go(rm_sdebug);
  g.step();
  EXPECT_EQ(global.shorts_debug, 0);
  EXPECT_EQ(g.world().count(obj_debug_btn_col::kind_info()), 0);

  press_button(g, *colour_switch(g));
  EXPECT_EQ(global.shorts_debug, 1);
  ASSERT_EQ(g.world().count(obj_debug_btn_col::kind_info()), 12);
  const auto names = all_colour_names();
  int i = 0;
  const double sx = colour_switch(g)->x, sy = colour_switch(g)->y;
  g.world().for_each<obj_debug_btn_col>([&](obj_debug_btn_col& s) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.col, all_colour_values()[i]);
    EXPECT_EQ(s.col_name, names[i]);
    EXPECT_DOUBLE_EQ(s.x, sx - 60 + 60 * (i % 2));
    EXPECT_DOUBLE_EQ(s.y, sy + 80 + 80 * (i / 2));
    EXPECT_EQ(s.choose_col, s.col == kWhite ? 1 : 0);
    ++i;
  });

  // Blue: every game reacts again at once.
  press_button(g, *swatch_of(g, kBlue));
  EXPECT_EQ(global.short_color, kBlue);
  EXPECT_EQ(global.short_color_name, "blue");
  EXPECT_EQ(swatch_of(g, kBlue)->choose_col, 1);
  EXPECT_EQ(swatch_of(g, kWhite)->choose_col, 0);
  g.step();
  for (obj_btn_debug* b : grid(g)) EXPECT_EQ(b->mt_enable, 1) << b->rm_num;

  // A later visit finds the switch on and the swatches back, the chosen one marked.
  g.go(rm_short(0));
  g.go(rm_sdebug);
  EXPECT_EQ(g.world().count(obj_debug_btn_col::kind_info()), 12);
  EXPECT_EQ(swatch_of(g, kBlue)->choose_col, 1);

  // Off: the swatches go, the forced colour stays.
  g.step();
  press_button(g, *colour_switch(g));
  EXPECT_EQ(global.shorts_debug, 0);
  EXPECT_EQ(g.world().count(obj_debug_btn_col::kind_info()), 0);
  EXPECT_EQ(global.short_color, kBlue);
}

TEST(DebugRoom, SpaceOpensItFromAnyRoomOnTheDesktopOnly) {
  for (int os : {0, 4}) {
    SCOPED_TRACE(os);
    MenuGame g(ShellOptions{.os_type = os});
    g.go(rm_menu);
    g.go(rm_short(8));
    g.key_down(tc::kKeySpace);
    g.step(2);
    g.key_up(tc::kKeySpace);
    g.step();
    EXPECT_EQ(g.world().current_room(), os == 0 ? rm_sdebug : rm_short(8));
  }
}

TEST(DebugRoom, SpaceBeforeTheMenusFirstVisitDoesNothingAndTheProgressFileStays) {
  MenuGame g(ShellOptions{.os_type = 0});
  // A child's progress from an earlier run.
  ShortsMap played = fresh_shorts_map();
  played.colors[3].col_learn_prog = 0.5;
  ASSERT_TRUE(g.maps().save(kShortsMapFile, to_map(played)));
  ASSERT_TRUE(g.maps().save(kShortsMapFile, to_map(played)));
  g.go(rm_short(8));
  tc::LogCapture log;
  g.key_down(tc::kKeySpace);
  g.step(2);
  g.key_up(tc::kKeySpace);
  g.step();
  EXPECT_EQ(g.world().current_room(), rm_short(8));
  EXPECT_EQ(log.count("debug room"), 1);
  // Even a game that saves what it holds before the menu has read the record writes nothing.
  GameProgressFile progress;
  ShortsMap unread;
  EXPECT_FALSE(save_shorts_map(unread, progress.file()));
  EXPECT_EQ(g.saved_record(), played);
  auto backup = g.maps().load_backup(kShortsMapFile);
  ASSERT_TRUE(backup);
  EXPECT_EQ(*backup, to_map(played));
}

TEST(DebugRoom, SpaceInAFrozenFrameStillLeavesTheWayBackToTheMenu) {
  MenuGame g(ShellOptions{.os_type = 0, .window_w = 575});
  g.go(rm_menu);
  g.go(rm_short(8));
  // A canvas transition has frozen the touch pool.
  g.pool->mt_freeze = 1;
  g.key_down(tc::kKeySpace);
  g.step(2);
  g.key_up(tc::kKeySpace);
  g.step();
  ASSERT_EQ(g.world().current_room(), rm_sdebug);
  EXPECT_EQ(g.pool->mt_freeze, 1);
  auto back = g.world().first<obj_short_btn_back>();
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(back->x, 70);
  EXPECT_EQ(back->depth, -10);
  EXPECT_EQ(back->contr_id, nullptr);
  // The frozen pool hands the back key to every handler at once; the menu clears the freeze.
  g.back();
  EXPECT_EQ(g.world().current_room(), rm_menu);
  EXPECT_EQ(g.pool->mt_freeze, 0);
}

}  // namespace
}  // namespace game
