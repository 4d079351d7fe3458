#pragma once
// The screenshot transition between rooms: the old frame is captured, the game passes
// through rm_swap into the target, and old and new are drawn over each other for a while.
#include "platform/runtime/instance.h"

namespace game {

class obj_swap_room : public tc::Instance {
  TC_KIND(obj_swap_room, tc::Instance)

 public:
  int type = 0;        // -1 none, 1..4 the effects below, anything else a cross-fade
  int clear = 0;       // 1 frees the run-time pictures on arrival in rm_swap
  double pos = 0;      // progress 0..1
  double anim_sped = 0.1;
  int draw_swap = 0;   // 1 once rm_swap has been passed
  int shot = tc::kNoPicture;  // the old frame

  void on_create() override;
  void on_alarm(int n) override;
  void on_room_start() override;
  /// 0 starts (screenshot), 1 ends (frees it and shows frames as usual again).
  void on_user(int n) override;
  /// Draws old and new frames in window pixels, then advances.
  void on_post_draw() override;
  void on_cleanup() override;
};

// Goes to `room` through rm_swap with effect `type`; `clear` frees run-time pictures.
void room_goto_ext(int room, int type, int clear);
// The rendered frame on opaque white, origin at its centre; -1 when none was rendered.
int screen_to_sprite();
// rm_swap's creation code.
void rm_swap_create();

}  // namespace game
