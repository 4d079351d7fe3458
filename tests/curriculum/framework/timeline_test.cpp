// One game of a short from room creation to the next room: canvas, intro, task start, hints,
// the child's taps, game over, the end panel and the next-game button.
#include <gtest/gtest.h>

#include "curriculum/learning.h"
#include "platform/gfx/renderer.h"
#include "tests/curriculum/framework/framework_fixture.h"
#include "tests/curriculum/framework/test_short.h"

namespace game::test {
namespace {

class Timeline : public ::testing::Test {
 protected:
  Timeline() {
    g.add_short(kTestShort, obj_test_short_contr::kind_info());
    g.add_short(kOtherTestShort, obj_test_short_contr::kind_info());
    global.shorts_map.mini_games_list_shuff = {kOtherTestShort};
    g.save_record();
  }
  obj_test_short_contr* contr() { return g.controller<obj_test_short_contr>(); }

  FrameworkGame g;
};

TEST_F(Timeline, CanvasHoldsTheRoomBackThenHandsItToTheController) {
  g.start(rm_short(kTestShort));
  obj_test_short_contr* c = contr();
  ASSERT_NE(c, nullptr);
  EXPECT_DOUBLE_EQ(framework_global().g_x, c->x);
  EXPECT_DOUBLE_EQ(framework_global().g_y, 280 + 320 * global.g_scale);
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"test_short":"enter"}})"), 1);
  obj_short_canvas* cv = g.canvas();
  ASSERT_NE(cv, nullptr);
  EXPECT_EQ(cv->par_id.get(), c);
  EXPECT_EQ(cv->state, 0);
  EXPECT_FALSE(tc::renderer().auto_present());

  // Frozen from creation until "open" ends: a tap on an item is not delivered.
  int frames = 0;
  while (cv->state == 0 && frames < 600) {
    EXPECT_EQ(g.pool()->mt_freeze, 1);
    g.step();
    ++frames;
  }
  ASSERT_EQ(cv->state, 1);
  EXPECT_GE(frames, 60) << "held a second before it opens";
  EXPECT_EQ(g.pool()->mt_freeze, 0);
  EXPECT_TRUE(tc::renderer().auto_present());
  EXPECT_EQ(cv->spr_game, tc::kNoPicture);
  EXPECT_EQ(c->alarm[kAlarmIntro], 1);
  EXPECT_EQ(c->scene_started, 0);

  g.step();
  EXPECT_EQ(c->scene_started, 1);
  EXPECT_EQ(c->is_bar_show, 1);
  ASSERT_NE(g.bear(), nullptr);
  EXPECT_TRUE(g.bear()->visible);
  ASSERT_NE(g.hand(), nullptr);
  EXPECT_EQ(g.hand()->state, 0);
  EXPECT_FALSE(g.hand()->shown());
  EXPECT_EQ(g.hand()->animation(), "action_1");
  EXPECT_EQ(c->items[0]->mt_enable, 0) << "play objects wait for the task start";
}

TEST_F(Timeline, TaskStartsAtTheEndOfTheHandsLoopAfterTheIntroLine) {
  g.start(rm_short(kTestShort));
  ASSERT_TRUE(g.step_until_open());
  obj_test_short_contr* c = contr();
  g.step();  // alarm 9: the intro line (no recording: it ends at once)
  int frames = 0;
  while (c->enabled_calls == 0 && frames < 300) {
    g.step();
    ++frames;
  }
  ASSERT_EQ(c->enabled_calls, 1);
  // The stand-in hand's "action_1" loop is 60 frames from alarm 9's frame; its end arms
  // alarm 8 for the next frame.
  EXPECT_EQ(frames, 60);
  EXPECT_EQ(c->items[0]->mt_enable, 1);
  // Alarm 8 arms the idle hint for ten seconds.
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 10 * 60, 1);
  auto* repeat = g.first<obj_shorts_repeat_task_btn>();
  EXPECT_EQ(repeat->intro_fin, 1);
  EXPECT_TRUE(repeat->visible);
  // The bear finishes leaning in, then leaves on the hand's word.
  ASSERT_TRUE(g.step_until([&] { return g.bear()->state == 1 || g.bear()->state == 3; }, 20));
  ASSERT_TRUE(g.step_until([&] { return !g.bear()->visible; }, 20));

  g.step(c->alarm[kAlarmIdleHint]);
  EXPECT_EQ(c->hints, 1);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);
  EXPECT_TRUE(g.hand()->shown());
  EXPECT_EQ(g.hand()->state, 1);
  EXPECT_DOUBLE_EQ(g.hand()->x, c->items[0]->x);
  EXPECT_TRUE(g.bear()->visible) << "each hint brings the bear back";
}

TEST_F(Timeline, TapsDecideTheGameAndTheNextButtonLeadsToTheChosenShort) {
  g.start(rm_short(kTestShort));
  ASSERT_TRUE(g.step_until_open());
  obj_test_short_contr* c = contr();
  ASSERT_TRUE(g.step_until([&] { return c->enabled_calls == 1; }, 300));

  g.tap_on(*c->items[0]);
  EXPECT_EQ(c->first_press, 1);
  EXPECT_EQ(c->cnt, 1);
  const double before = global.shorts_map.colors[0].col_learn_prog;
  g.tap_on(*c->items[1]);
  EXPECT_EQ(g.hand(), nullptr);
  EXPECT_EQ(g.bear(), nullptr);
  EXPECT_EQ(g.first<obj_shorts_repeat_task_btn>()->game_fin, 1);
  EXPECT_EQ(c->finish_g, 1);
  EXPECT_EQ(c->is_bar_show, 0);
  EXPECT_DOUBLE_EQ(global.shorts_map.colors[0].col_learn_prog,
                   learned_progress(before, 1, 1));

  obj_shorts_panel_btns* p = g.panel();
  auto* next = g.first<obj_shorts_next_game_btn>();
  // A press while the panel rises does nothing at all.
  g.step(3);
  g.tap_on(*next);
  EXPECT_EQ(p->next_game, 0);
  ASSERT_TRUE(g.step_until([&] { return p->finish_move == 1; }, 120));
  EXPECT_EQ(g.analytics_count("shorts", R"({"bar_open":""})"), 1);
  EXPECT_TRUE(next->visible);
  EXPECT_EQ(next->mt_enable, 1);
  EXPECT_DOUBLE_EQ(next->y, p->y + 80 * global.g_scale);
  g.step(30);
  EXPECT_EQ(g.analytics_count("shorts", R"({"bar_open":""})"), 1) << "sent once";

  g.tap_on(*next);
  EXPECT_EQ(p->next_game, 1);
  g.step(9);
  EXPECT_EQ(g.canvas()->state, 2);
  EXPECT_EQ(g.pool()->mt_freeze, 1);
  EXPECT_EQ(g.analytics_count("shorts", R"({"tap_next_button":""})"), 1);
  ASSERT_TRUE(g.step_until_room(rm_short(kOtherTestShort), 300));

  std::optional<ShortsMap> saved = g.saved_record();
  ASSERT_TRUE(saved);
  EXPECT_DOUBLE_EQ(saved->colors[0].col_learn_prog, learned_progress(before, 1, 1));
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"test_short":"end"}})"), 1);
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_progress":{"test_short":"1"}})"), 1);
  EXPECT_EQ(g.analytics_count("shorts", R"({"color_progress":{"blue":"1"}})"), 1);
  EXPECT_EQ(global.is_game_restart, 0);
  EXPECT_EQ(g.pool()->mt_freeze, 1) << "frozen until the next room's canvas has opened";
}

// Short 45's controller stands above its scene; the room set-up asks it for its depth.
class obj_short_45_contr : public obj_test_short_contr {
  TC_KIND(obj_short_45_contr, obj_test_short_contr)

 public:
  int room_depth() const override { return -2; }
};

TEST(RoomSetUp, ControllerAndButtonsStandWhereAndHowDeepTheRoomNeedsThem) {
  for (bool deep : {false, true}) {
    FrameworkGame g;
    const tc::KindInfo& kind =
        deep ? obj_short_45_contr::kind_info() : obj_test_short_contr::kind_info();
    g.add_short(kTestShort, kind);
    g.start(rm_short(kTestShort));
    ShortController* c = g.controller();
    ASSERT_TRUE(c->is_a(kind));
    EXPECT_DOUBLE_EQ(c->x, 575 / 2.0);
    EXPECT_DOUBLE_EQ(c->y, 1024 / 2.0 + 70);
    EXPECT_EQ(c->depth, deep ? -2 : 0);
    auto* back = g.first<obj_short_btn_back>();
    auto* repeat = g.first<obj_shorts_repeat_task_btn>();
    EXPECT_EQ(back->contr_id, &kind);
    EXPECT_EQ(repeat->par_id, &kind);
    EXPECT_EQ(back->depth, -1);
    EXPECT_EQ(g.panel()->depth, -1001);
    EXPECT_EQ(g.first<obj_shorts_next_game_btn>()->depth, -1002);
    EXPECT_DOUBLE_EQ(g.first<obj_shorts_next_game_btn>()->x, 575 / 2.0 + 80 * global.g_scale);
    EXPECT_DOUBLE_EQ(g.first<obj_shorts_restart_game_btn>()->x,
                     575 / 2.0 - 80 * global.g_scale);
    EXPECT_EQ(g.canvas()->depth, -1000);
    EXPECT_EQ(g.bear()->depth, -1001);
    EXPECT_FALSE(g.bear()->visible);
    EXPECT_EQ(g.hand()->creator.get(), c);
    EXPECT_DOUBLE_EQ(g.hand()->x, c->x);
    // Out of view to the right until the task starts; the back button in its corner.
    EXPECT_GT(repeat->x, global.view_x_end);
    EXPECT_DOUBLE_EQ(back->y, global.view_y + 70);
  }
}

// Copies of the framework's buttons that a short brings to its room (short 1 does), known to
// the room set-up by the kinds the short registers.
class obj_test_btn_copy : public obj_btn {
  TC_KIND(obj_test_btn_copy, obj_btn)
};
class obj_test_back_copy : public obj_test_btn_copy {
  TC_KIND(obj_test_back_copy, obj_test_btn_copy)
};
class obj_test_next_copy : public obj_test_btn_copy {
  TC_KIND(obj_test_next_copy, obj_test_btn_copy)
};
class obj_test_restart_copy : public obj_test_btn_copy {
  TC_KIND(obj_test_restart_copy, obj_test_btn_copy)
};
class obj_test_repeat_copy : public obj_test_btn_copy {
  TC_KIND(obj_test_repeat_copy, obj_test_btn_copy)
};

TEST(RoomSetUp, AShortsRegisteredButtonCopiesStandInForTheFrameworksOwn) {
  FrameworkGame g;
  set_button_copies(kTestShort,
                    {&obj_test_back_copy::kind_info(), &obj_test_next_copy::kind_info(),
                     &obj_test_restart_copy::kind_info(), &obj_test_repeat_copy::kind_info()});
  struct Unregister {
    ~Unregister() { set_button_copies(kTestShort, {}); }
  } unregister;
  g.add_short(kTestShort, obj_test_short_contr::kind_info());
  g.add_short(kOtherTestShort, obj_test_short_contr::kind_info());
  g.start(rm_short(kTestShort));
  EXPECT_EQ(g.first<obj_short_btn_back>(), nullptr);
  EXPECT_EQ(g.first<obj_shorts_repeat_task_btn>(), nullptr);
  EXPECT_EQ(g.world().count(obj_shorts_panel_button::kind_info()), 0);
  struct Place {
    obj_btn* b;
    double x, y;
    int depth;
  };
  const double s = global.g_scale;
  for (const Place& p : {Place{g.first<obj_test_back_copy>(), 70, 70, -1},
                         Place{g.first<obj_test_next_copy>(), 575 / 2.0 + 80 * s, 0, -1002},
                         Place{g.first<obj_test_restart_copy>(), 575 / 2.0 - 80 * s, 0, -1002},
                         Place{g.first<obj_test_repeat_copy>(), 575 + 100, 70, -1}}) {
    ASSERT_NE(p.b, nullptr);
    EXPECT_EQ(p.b->depth, p.depth) << p.b->kind().name;
    // Within the half unit the button base's own alignment to the visible area moves it.
    EXPECT_NEAR(p.b->x, p.x, 0.5) << p.b->kind().name;
  }
  // The framework moves the copies as its own: the task start and the end panel.
  g.controller()->bring_in_repeat_task();
  EXPECT_EQ(g.first<obj_test_repeat_copy>()->mt_enable, 1);
  g.panel()->game_finish = 1;
  g.step();
  EXPECT_TRUE(g.first<obj_test_next_copy>()->visible);
  EXPECT_EQ(g.first<obj_test_restart_copy>()->mt_enable, 1);

  // Another short's room keeps the framework's buttons.
  g.world().goto_room(rm_short(kOtherTestShort));
  g.step();
  EXPECT_EQ(g.world().count(obj_test_btn_copy::kind_info()), 0);
  EXPECT_NE(g.first<obj_short_btn_back>(), nullptr);
  EXPECT_NE(g.first<obj_shorts_repeat_task_btn>(), nullptr);
}

}  // namespace
}  // namespace game::test
