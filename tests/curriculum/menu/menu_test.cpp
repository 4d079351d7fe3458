// The menu room: a visit's record, choice and layout, the play button and the first-play
// state, the age-gate detour and the back key.
#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/menu_buttons.h"
#include "curriculum/rainbow.h"
#include "curriculum/sheep.h"
#include "platform/runtime/log.h"
#include "shell/dialog.h"
#include "shell/services.h"
#include "shell/sprites.h"
#include "tests/curriculum/menu/menu_fixture.h"

namespace game {
namespace {

using test::MenuGame;

// Presses the play button and steps until its action has run and the room has changed.
void press_play(MenuGame& g) {
  auto play = g.play();
  ASSERT_TRUE(play);
  g.tap(0, play->x, play->y);
  g.step(10);
}

TEST(Menu, FreshInstallCreatesTheRecordAndLeadsToTheColourIntroduction) {
  MenuGame g;
  g.go(rm_menu);
  ASSERT_TRUE(g.menu());
  EXPECT_EQ(g.menu()->short_num, 8);
  EXPECT_TRUE(global.short_color == kBlue || global.short_color == kRed ||
              global.short_color == kGreen)
      << global.short_color;
  ASSERT_TRUE(g.saved_record());
  EXPECT_EQ(g.play()->rm_short, rm_short(8));
  EXPECT_EQ(global.new_lvl_22, 1);

  press_play(g);
  EXPECT_EQ(g.world().current_room(), rm_short(8));
  EXPECT_EQ(global.next_room, rm_short(8));
}

TEST(Menu, TheFirstMenuStartOfARunReceivesAGreeting) {
  MenuGame g;
  auto services = tc::create<obj_services>(1, 1, -200);
  g.go(rm_menu);
  ASSERT_FALSE(services->menu_hello.empty());
  EXPECT_EQ(g.menu()->hello, services->menu_hello);
  g.go(rm_menu);
  EXPECT_EQ(g.menu()->hello, "");
}

TEST(Menu, AVisitSetsTheGlobalsAndLaysOutTheMenu) {
  // A window of the reference shape, so the corner buttons keep the places they were given.
  MenuGame g(test::ShellOptions{.window_w = 575, .window_h = 1024});
  global.is_game_restart = 1;
  g.pool->mt_freeze = 1;
  menu_global().first_game_counter = 3;
  g.go(rm_menu);

  EXPECT_EQ(menu_global().shorts_game_end, 1);
  EXPECT_EQ(global.is_game_restart, 0);
  EXPECT_EQ(menu_global().first_game_counter, 0);
  EXPECT_EQ(g.pool->mt_freeze, 0);
  EXPECT_EQ(global.shorts_all_colors, all_colour_values());
  ASSERT_TRUE(global.short_41_comet_cnt.has_value());

  auto menu = g.menu();
  EXPECT_EQ(menu->depth, 0);
  EXPECT_EQ(menu->x, -500);
  EXPECT_TRUE(menu->track_back_key);
  EXPECT_EQ(menu->room_numbers, room_numbers());

  struct Placed {
    const tc::KindInfo& kind;
    double x, y;
    int depth;
  };
  const Placed placed[] = {
      {obj_btnParental::kind_info(), 72, 70, -1},
      {obj_btnInfo::kind_info(), 505, 70, -1},
      {obj_menu_rainbow::kind_info(), 575 / 2.0 - 0.5, 1024 / 2.0 + 20, 0},
      {obj_sheep_controller::kind_info(), 0, 0, 1},
      {obj_menu_play::kind_info(), 575 / 2.0 + 2, 1024 / 2.0 + 25, -1},
  };
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.kind.name);
    tc::InstRef i = g.world().first(p.kind);
    ASSERT_TRUE(i);
    EXPECT_DOUBLE_EQ(i->x, p.x);
    EXPECT_DOUBLE_EQ(i->y, p.y);
    EXPECT_EQ(i->depth, p.depth);
  }
}

TEST(Menu, TheChoiceIsNotSavedSoEachVisitChoosesFromTheSameQueue) {
  MenuGame g;
  g.go(rm_menu);
  auto first = g.saved_record();
  ASSERT_TRUE(first);
  // Play past the colour introduction so the queue decides the choice.
  ShortsMap m = *first;
  for (auto& c : m.colors) c.col_not_show = 0;
  m.all_colors_see = 1;
  m.mini_games_list_shuff = {30, 0, 53};
  g.maps().save(kShortsMapFile, to_map(m));

  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE(visit);
    g.go(rm_menu);
    EXPECT_EQ(g.saved_record()->mini_games_list_shuff, (std::vector<int>{30, 0, 53}));
    // In memory the chosen game has left the queue.
    EXPECT_EQ(global.shorts_map.mini_games_list_shuff.size(), 2u);
  }
}

TEST(Menu, AGameWithoutARoomKeepsThePlayButtonInTheMenu) {
  MenuGame g;
  g.go(rm_menu);
  ShortsMap m = *g.saved_record();
  for (auto& c : m.colors) c.col_not_show = 0;
  m.all_colors_see = 1;
  m.mini_games_list_shuff = {30};  // no room for game 30 in this game
  g.maps().save(kShortsMapFile, to_map(m));
  tc::LogCapture cap;
  g.go(rm_menu);
  EXPECT_EQ(g.menu()->short_num, 30);
  EXPECT_EQ(g.play()->rm_short, rm_menu);
  EXPECT_EQ(cap.count("menu: game 30 has no room; the play button stays in the menu"), 1);
}

TEST(Menu, APlayButtonWhosePictureIsMissingStillStartsTheGame) {
  MenuGame g;
  g.go(rm_menu);
  auto play = g.play();
  ASSERT_TRUE(play);
  // What a failed load leaves behind.
  play->sprite_index = fallback_picture();
  const int target = play->rm_short;
  ASSERT_NE(target, rm_menu);
  g.tap(0, play->x - 40, play->y - 40);
  g.step(10);
  EXPECT_EQ(g.world().current_room(), target);
}

TEST(Menu, ThePlayButtonMovesTheFirstPlayStateOnAndWritesItAtOnce) {
  MenuGame g;
  // Presses in this run, then in a later run that reads the state back.
  const int expected[] = {1, -1, -1};
  for (int want : expected) {
    g.go(rm_menu);
    press_play(g);
    EXPECT_EQ(g.metrics->shorts_first_play, want);
    EXPECT_EQ(g.ini_first_play(), want);
  }
}

TEST(Menu, TheAgeGateDetourHappensOnceARunAndFreesNothing) {
  MenuGame g;
  g.add_room("rm_age_input", rm_age_input, [] { setup_view(); });
  g.go(rm_short(0));
  global.show_age_window = 1;
  room_goto_f(rm_menu);
  g.step();
  EXPECT_EQ(g.world().current_room(), rm_menu);
  EXPECT_FALSE(g.menu());
  const int picture = loadSprite("menu/btn_play.png", "spr_test_kept");
  g.step();
  EXPECT_EQ(g.world().current_room(), rm_age_input);
  EXPECT_EQ(global.show_age_window, 2);
  EXPECT_EQ(global.next_room, rm_menu);
  EXPECT_TRUE(picture_exists(picture));

  // The age room's confirmation comes back the same direct way; the menu builds itself.
  g.world().goto_room(rm_menu);
  g.step();
  EXPECT_EQ(g.world().current_room(), rm_menu);
  EXPECT_TRUE(g.menu());

  g.go(rm_short(0));
  g.go(rm_menu);
  EXPECT_TRUE(g.menu());
}

TEST(Menu, WithoutAnAgeRoomTheMenuShowsAndTheAskStands) {
  MenuGame g;
  global.show_age_window = 1;
  tc::LogCapture cap;
  g.go(rm_menu);
  g.step();
  EXPECT_EQ(g.world().current_room(), rm_menu);
  EXPECT_TRUE(g.menu());
  EXPECT_EQ(global.show_age_window, 1);
  EXPECT_EQ(cap.count("menu: the age gate was asked for, but the game has no age room"), 1);
}

TEST(Menu, BackKeyOffersToQuitUnlessAButtonIsMidPress) {
  MenuGame g;
  g.go(rm_menu);
  // A press in progress: the back key is ignored.
  auto play = g.play();
  g.press(0, play->x, play->y);
  g.step();
  ASSERT_EQ(play->btn_frozen, 1);
  g.back();
  EXPECT_FALSE(tc::exists<obj_dlg>());
  g.release(0, play->x, play->y);

  g.go(rm_menu);
  g.back();
  ASSERT_EQ(g.world().count(obj_dlg::kind_info()), 1);
  EXPECT_EQ(g.world().first<obj_dlg>()->name, "exit");
  EXPECT_FALSE(g.fakes.os->quit_asked);
  // The next back key goes to the dialog, which quits; the menu opens no second one.
  g.step(2);
  g.back();
  EXPECT_TRUE(g.fakes.os->quit_asked);
  EXPECT_EQ(g.world().count(obj_dlg::kind_info()), 1);
}

TEST(Menu, TheCornerButtonsGoWhereTheirRoomsAreAndNowhereElse) {
  MenuGame g;
  g.go(rm_menu);
  // Neither the parents' room nor the progress room is in this game: nothing happens.
  for (const char* kind : {"obj_btnParental", "obj_btnInfo"}) {
    SCOPED_TRACE(kind);
    tc::InstRef b = g.world().first(*tc::find_kind(kind));
    ASSERT_TRUE(b);
    g.tap(0, b->x, b->y);
    g.step(10);
    EXPECT_EQ(g.world().current_room(), rm_menu);
  }
  g.add_room("rm_parental", rm_parental, [] { setup_view(); });
  g.add_room("rm_parental_info", rm_parental_info, [] { setup_view(); });
  // A gate that a grown-up always passes at once.
  set_parental_gate_opener([](tc::InstRef who, int ev) { tc::world().event_user(who, ev); });
  const std::pair<const char*, int> to[] = {{"obj_btnParental", rm_parental},
                                            {"obj_btnInfo", rm_parental_info}};
  for (auto [kind, room] : to) {
    SCOPED_TRACE(kind);
    g.go(rm_menu);
    tc::InstRef b = g.world().first(*tc::find_kind(kind));
    g.tap(0, b->x, b->y);
    g.step(10);
    EXPECT_EQ(g.world().current_room(), room);
  }
  set_parental_gate_opener({});
}

TEST(Menu, WithoutAGateTheParentsButtonStaysShut) {
  MenuGame g;
  g.add_room("rm_parental", rm_parental, [] { setup_view(); });
  set_parental_gate_opener({});
  g.go(rm_menu);
  auto b = g.world().first<obj_btnParental>();
  tc::LogCapture log;
  g.tap(0, b->x, b->y);
  g.step(10);
  EXPECT_EQ(g.world().current_room(), rm_menu);
  EXPECT_EQ(log.count("no parental gate"), 1);
}

TEST(Menu, TheParentsButtonAsksTheGateAndGoesOnOnlyAtItsSuccess) {
  MenuGame g;
  g.add_room("rm_parental", rm_parental, [] { setup_view(); });
  std::vector<std::pair<tc::InstRef, int>> asked;
  set_parental_gate_opener([&](tc::InstRef who, int ev) { asked.emplace_back(who, ev); });
  g.go(rm_menu);
  auto b = g.world().first<obj_btnParental>();
  g.tap(0, b->x, b->y);
  g.step(10);
  set_parental_gate_opener({});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first.get(), b.get());
  EXPECT_EQ(asked[0].second, 14);
  EXPECT_EQ(g.world().current_room(), rm_menu);
  // A right answer: the gate sends the success event.
  b->event_user(14);
  g.step();
  EXPECT_EQ(g.world().current_room(), rm_parental);
}

TEST(Menu, TheCornerButtonsKeepBelowTheTopOfATallVisibleArea) {
  MenuGame g(test::ShellOptions{.window_w = 500, .window_h = 1200});
  g.go(rm_menu);
  g.step();
  ASSERT_LT(global.view_y, 0);
  for (const char* kind : {"obj_btnParental", "obj_btnInfo"}) {
    SCOPED_TRACE(kind);
    tc::InstRef b = g.world().first(*tc::find_kind(kind));
    EXPECT_DOUBLE_EQ(b->y, global.view_y + 70);
  }
}

}  // namespace
}  // namespace game
