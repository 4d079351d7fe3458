#pragma once
// Short 3, colour hatching: a bird flies about the sky over three eggs in nests, one of them
// in the target colour. The child drags the bird onto an egg; it lands, sits a while, and the
// egg hatches a chick (the target colour) or a flytrap. The one drop decides the game.
#include <string>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"
#include "platform/runtime/ref.h"
#include "shell/drag.h"

namespace game {

class obj_short_3_contr;
class obj_short_3_nest;

inline constexpr const char* kBirdSkeleton = "shorts/short_3/big_bird.json";
inline constexpr const char* kEggSkeleton = "shorts/short_3/egg.json";
inline constexpr const char* kShort3Backdrop = "shorts/short_3/short_bg.png";

// The short's own sounds, in sound group 0.
inline constexpr const char* snd_short_3_ambience = "snd_short_3_ambience";  // loop
inline constexpr const char* snd_short_3_flying = "snd_short_3_flying";      // loop
inline constexpr const char* snd_short_3_pick_up = "snd_short_3_pick_up";
inline constexpr const char* snd_short_3_landing = "snd_short_3_landing";
inline constexpr const char* snd_short_3_chick = "snd_short_3_chick";
inline constexpr const char* snd_short_3_flytrap = "snd_short_3_flytrap";

inline constexpr int kEggCount = 3;
inline constexpr int kBirdDepth = -3;
inline constexpr int kEggDepth = -2;
// The sky band the bird flies in, from the scene's centre, times g_scale.
inline constexpr double kBandLeft = -187, kBandRight = 188, kBandTop = -242, kBandBottom = -62;
// Every leg of free flight takes this many frames: speed = distance / 375 * 15.
inline constexpr double kLegDivisor = 375, kLegFactor = 15;
inline constexpr double kLegArrived = 5;
// Flights along a line (back to where it was taken, down to an egg), units a frame.
inline constexpr double kLineSpeed = 40;
// Half the side of the square around the bird that finds an egg, in room units.
inline constexpr double kDropHalf = 40;

// Bird stages.
enum : int {
  kBirdStill = 0,
  kBirdFlying = 1,
  kBirdHeld = 2,
  kBirdBack = 3,
  kBirdToEgg = 4,
};

class obj_short_3_bird : public obj_drag {
  TC_KIND(obj_short_3_bird, obj_drag)

 public:
  int stage = kBirdStill;
  double targ_x = 0, targ_y = 0;  // the point it flies towards
  double last_x = 0, last_y = 0;  // where it was taken
  tc::Ref<obj_short_3_nest> egg;  // the egg it was dropped on
  int cnt = 0;                    // "idle_on_egg" loops ended

  void on_create() override;
  void on_step() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_path_end() override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_draw() override;
  // The box around the bird's shown parts: what the finger takes and the scene keeps in.
  tc::HitRect mt_bbox() const override;

  // Alarm 9: the bird wakes with its "start" animation.
  void start();
  // A random point of the band, reached in a fixed number of frames.
  void new_flight_leg();
  const std::string& animation() const;
  void set_animation(const std::string& name, bool loop = true);

 private:
  void fly_line_to(double tx, double ty);
  void verdict();
};

class obj_short_3_nest : public tc::Instance {
  TC_KIND(obj_short_3_nest, tc::Instance)

 public:
  int col = 16777215;  // the egg's colour
  int num = 0;         // 0 to 2 from left to right

  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_draw() override;

  // Loads the egg's own copy of the skeleton and tints its shell.
  void dress(int number, int colour);
  // The box the drop test reads: (-50, -60) to (50, 40) in skeleton units.
  tc::HitRect box() const;
  bool is_target() const;
  const std::string& animation() const;
  void hatch(bool chick);
};

class obj_short_3_contr : public ShortController {
  TC_KIND(obj_short_3_contr, ShortController)

 public:
  int spr_bg = tc::kNoPicture;
  tc::Ref<obj_short_3_bird> bird;
  tc::Ref<obj_short_3_nest> eggs[kEggCount];

  void on_create() override;
  /// kAlarmTaskStart does nothing while the bird is on its way to an egg or sits on one.
  void on_alarm(int n) override;
  void on_draw() override;

  void enable_play_objects() override;
  void start_scene() override;
  void idle_hint() override;

  static std::string intro_line_name();
  static std::string task_line_name();
};

}  // namespace game
