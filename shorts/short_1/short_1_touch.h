#pragma once
// Short 1 runs on touch machinery of its own: a touchable base, a pool that serves only that
// base (and that the canvas does not freeze, so the bath's toys answer while it opens), and
// copies of the four framework buttons built on the base. While the pool exists the shell's
// pool stands down.
#include "kit/touchable.h"
#include "platform/runtime/instance.h"
#include "platform/runtime/kind.h"
#include "shell/touch_pool.h"

namespace game {

// Everything the game's own pool serves: the ducklings, the tap, the soap, the bubbles and
// the button copies. No global listening, no exact-shape hits.
class obj_short_1_mtObj : public tc::Touchable {
  TC_KIND(obj_short_1_mtObj, tc::Touchable)
};

class obj_short_1_mtPool : public tc::Instance {
  TC_KIND(obj_short_1_mtPool, tc::Instance)

 public:
  int enable = 1;  // 0 once the next or restart copy has acted: nothing is delivered any more
  BackKeyRouter back;

  /// Routes this frame's touches and the back key (nothing at all once switched off).
  void on_begin_step() override;
  /// Alarm 0 delivers the pending back key.
  void on_alarm(int n) override;

  // One routing pass for a frame's edges (public so tests can drive a frame).
  void route(const TouchFrame& f);
};

// The room's pool, or null.
obj_short_1_mtPool* short_1_pool();

// The button base's fields and press dip, carried by each copy itself. The copies lock no
// other button: they are not buttons of the base.
class obj_short_1_btn : public obj_short_1_mtObj {
  TC_KIND(obj_short_1_btn, obj_short_1_mtObj)

 public:
  int spr = -4;
  double btn_pos = 0;
  int btn_frozen = 0;
  double btn_start_x_scale = 0, btn_start_y_scale = 0;
  double btn_end_x_scale = 0, btn_end_y_scale = 0;
  double btn_delta_pos = 0.1;
  int btn_auto_align = 1;
  int btn_align_type = 0;
  int btn_sfx = 1;  // kept for its value; the copies always play the second click
  int btn_step = 0;

  /// The second click and the dip (not while one runs).
  void on_mt_press() override;
  /// The dip; its last step runs the action (kBtnAction).
  void on_step() override;
  void on_room_start() override;
  void on_draw() override;
};

class obj_short_1_btn_back : public obj_short_1_btn, public tc::BackKeyListener {
  TC_KIND(obj_short_1_btn_back, obj_short_1_btn)

 public:
  const tc::KindInfo* contr_id = nullptr;

  void on_create() override;
  void on_step() override;
  /// kBtnAction: saves a finished game, stops every sound and goes to the menu.
  void on_user(int n) override;
  void on_back_key() override;
};

class obj_short_1_repeat_task_btn : public obj_short_1_btn {
  TC_KIND(obj_short_1_repeat_task_btn, obj_short_1_btn)

 public:
  const tc::KindInfo* par_id = nullptr;
  int intro_fin = 0;  // 1: slide in
  int game_fin = 0;   // 1: slide out

  void on_create() override;
  void on_step() override;
  void on_mt_press() override;
  /// kBtnAction: the idle hint at once, when one is due.
  void on_user(int n) override;
};

// Next and restart: carried by the end panel, drawn at scale 1, and they leave the panel up
// while the canvas closes.
class obj_short_1_panel_btn : public obj_short_1_btn {
  TC_KIND(obj_short_1_panel_btn, obj_short_1_btn)

 public:
  void on_create() override;
  void on_mt_press() override;

 protected:
  // True for the first copy to act; the pool is switched off, so the other copy's action
  // (a press made before this one acted) does nothing.
  bool take_the_room();
};

class obj_short_1_next_game_btn : public obj_short_1_panel_btn {
  TC_KIND(obj_short_1_next_game_btn, obj_short_1_panel_btn)

 public:
  void on_create() override;
  void on_user(int n) override;
};

class obj_short_1_restart_game_btn : public obj_short_1_panel_btn {
  TC_KIND(obj_short_1_restart_game_btn, obj_short_1_panel_btn)

 public:
  void on_create() override;
  void on_user(int n) override;
};

}  // namespace game
