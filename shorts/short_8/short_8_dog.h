#pragma once
// Short 8's dog: wears the colour being introduced, plays its entrance when the canvas has
// opened, says its line while it zooms into a close-up, and reacts to the answers.
#include <string>

#include "platform/runtime/instance.h"

namespace game {

inline constexpr const char* kDogSkeleton = "shorts/short_8/9_dog_and_colors.json";
inline constexpr const char* kDogLine = "shorts_g8_p1_v2";

// The short's own sounds, in sound group 0.
inline constexpr const char* snd_short_8_dog = "snd_short_8_dog";              // loop
inline constexpr const char* snd_short_8_dog_enter = "snd_short_8_dog_enter";  // entrance
inline constexpr const char* snd_short_8_bark = "snd_short_8_bark";
inline constexpr const char* snd_short_8_finale = "snd_short_8_finale";
inline constexpr const char* snd_short_8_yes = "snd_short_8_yes";  // "action4"
inline constexpr const char* snd_short_8_no = "snd_short_8_no";    // "action3"

// How far one frame of the close-up moves: scale and height, both times g_scale.
inline constexpr double kZoomStep = 0.06;
inline constexpr double kZoomRise = 17;
inline constexpr double kZoomTop = 3;
// Side of the square the dog is clipped to, times g_scale.
inline constexpr double kDogClipSide = 642;

inline constexpr int kDogAlarmCloseUpEnd = 10;  // the controller's intro: back from the close-up
inline constexpr int kDogUserLineEnded = 3;     // the dog's line's voice callback

class obj_short_8_dog : public tc::Instance {
  TC_KIND(obj_short_8_dog, tc::Instance)

 public:
  int col = 0;          // the colour the dog wears: the target colour at creation
  int scale_state = 0;  // 0 still, 1 zooming into the close-up, -1 zooming back out

  void on_create() override;
  /// kDogAlarmCloseUpEnd: back from the close-up.
  void on_alarm(int n) override;
  /// The close-up's zoom.
  void on_step() override;
  void on_animation_end(int track, const std::string& animation) override;
  /// 0 "action1", 1 "action4", kDogUserLineEnded: the dog's line has ended.
  void on_user(int n) override;
  /// Clipped to a square a little larger than the scene square.
  void on_draw() override;

  // The canvas has opened: the entrance plays, with its sound and the dog's loop.
  void start();
  const std::string& animation() const;
  void set_animation(const std::string& name);
  // The dog's loop starts again (after an answer's reaction).
  static void loop_sound();
  static void stop_loop_sound();

 private:
  void back_to_idle_after_reaction();
};

}  // namespace game
