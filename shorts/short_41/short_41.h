#pragma once
// Short 41, the telescope: the follow-up to a colour's introduction. A tap on the telescope's
// eyepiece zooms into the sky of the target colour, where three things of that colour hide;
// two seconds after the third find the game is over. There is no wrong answer.
#include "curriculum/short_controller.h"
#include "platform/runtime/ref.h"

namespace game {

class obj_short_41_telescope;
class obj_short_41_space;
class obj_short_41_comet;

// Sounds of the game; its tap is the common one (shorts/common/sounds.h).
inline constexpr const char* snd_short_41_zoom = "snd_short_41_zoom";
inline constexpr const char* snd_short_41_globe = "snd_short_41_globe";
inline constexpr const char* snd_short_41_find = "snd_short_41_find";

// Every third start of the game in a run brings the comet.
inline constexpr int kShort41CometEvery = 3;

class obj_short_41_contr : public ShortController {
  TC_KIND(obj_short_41_contr, ShortController)

 public:
  int stage = 0;  // 0 the telescope, 1 the sky (from the eyepiece tap on)
  tc::Ref<obj_short_41_telescope> telescope;
  tc::Ref<obj_short_41_space> space;
  tc::Ref<obj_short_41_comet> comet;  // only on every third start

  void on_create() override;

  void enable_play_objects() override;
  void start_scene() override;
  // Points at the eyepiece, or at the first thing not yet found.
  void idle_hint() override;
};

// The controller of the room, or null.
obj_short_41_contr* short_41_controller();

}  // namespace game
