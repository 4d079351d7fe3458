#pragma once
// A small short for the framework's tests: two target-coloured items to tap, a gauge of two,
// and a start form and hint each test may change before the canvas opens.
#include <string>

#include "curriculum/short_controller.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "game/globals.h"
#include "kit/touchable.h"
#include "platform/runtime/world.h"
#include "shell/sprites.h"

namespace game::test {

class obj_test_item : public tc::Touchable {
  TC_KIND(obj_test_item, tc::Touchable)

 public:
  tc::Ref<ShortController> contr;
  int done = 0;

  void on_create() override {
    sprite_index = load_sprite("spr_test_item", "UI/btn/close.png");
    mt_enable = global.is_game_restart == 1 ? 1 : 0;
  }
  void on_mt_press() override {
    if (done) return;
    hide_short_help_hand();
    done = 1;
    ShortController* c = contr.get();
    if (!c) return;
    ++c->cnt;
    c->arm_idle_hint(12);
    if (c->cnt == 2) {
      hide_help();
      c->event_user(kUserGameOver);
    }
  }
};

// Shorts 5 and 6 are free for tests: no colour is ever kept out of them.
inline constexpr int kTestShort = 5;
inline constexpr int kOtherTestShort = 6;

class obj_test_short_contr : public ShortController {
  TC_KIND(obj_test_short_contr, ShortController)

 public:
  int enabled_calls = 0;
  int hints = 0;
  int scene_started = 0;
  tc::Ref<obj_test_item> items[2];

  void on_create() override {
    open_short("test_short", 1, 1);
    // Named so that no recording exists: the lines end at once, whatever the game ships.
    intro_line = "framework_test_p1_" + global.short_color_name;
    task_start = TaskStart::direct;
    task_hint_seconds = 10;
    hint_repeat_seconds = 14;
    gauge_total = 2;
    for (int i = 0; i < 2; ++i) {
      items[i] = tc::create<obj_test_item>(x - 100 + 200 * i, y, -5);
      items[i]->contr = tc::ref_cast<ShortController>(self());
    }
    make_colors_list(2, 1);
    create_hand(-global.g_scale, global.g_scale);
    src_prog_bar(*this);
  }
  void enable_play_objects() override {
    ++enabled_calls;
    for (auto& i : items)
      if (i) i->mt_enable = 1;
  }
  void start_scene() override { ++scene_started; }
  bool decision_complete() const override { return cnt >= 2; }
  void idle_hint() override {
    ++hints;
    for (auto& i : items) {
      if (i && !i->done) {
        call_short_help_hand("framework_test_p2_" + global.short_color_name, i->x, i->y);
        return;
      }
    }
  }
};

}  // namespace game::test
