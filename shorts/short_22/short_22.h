#pragma once
// Short 22, popping balloons: a bunny holds seven balloons, three in the target colour and
// four in one other colour. A tap pops a balloon; the third target balloon brings the
// bunny's cheer and a dance, and any balloon of the other colour ends the game as lost.
#include <array>
#include <string>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"

namespace game {

class obj_short_22_contr;

inline constexpr int kBalloonCount = 7;
inline constexpr int kTargetBalloons = 3;
inline constexpr double kBalloonWeight = 0.7;
// A pop goes on to its "_2" animation, and the cheer may start, once it is past this frame.
inline constexpr double kPopPastFrame = 33;
// The frame of the failure animation at which the second failure sound comes.
inline constexpr double kWrongSecondSoundFrame = 90;
inline constexpr int kBalloonHintSeconds = 12;
inline constexpr double kZoneHalfWidth = 30;   // room units, not scaled
inline constexpr double kZoneHalfHeight = 40;  // room units, not scaled
inline constexpr int kZoneDepth = -100;
inline constexpr int kTargetZoneDepth = -1000;
inline constexpr int kBalloonPictureDepth = -2;

// One balloon of the picture: the bone its tap zone follows and its animation number.
struct BalloonPlace {
  const char* bone;
  int num;  // n: the animations "balloon_" n "_0/1/2" on track n + 1
};

// Balloon d (1 to 7) is entry d - 1.
inline constexpr std::array<BalloonPlace, kBalloonCount> kBalloons{{{"main168", 3},
                                                                    {"main78", 2},
                                                                    {"main159", 1},
                                                                    {"main172", 5},
                                                                    {"main88", 4},
                                                                    {"main67", 6},
                                                                    {"main162", 0}}};

std::string balloon_animation(int num, int phase);

// The skeleton picture of all seven balloons and the bunny. It takes no touches itself.
class obj_short_21_baloon : public tc::Touchable {
  TC_KIND(obj_short_21_baloon, tc::Touchable)

 public:
  int wrong_sound_done = 0;  // the second failure sound has played

  void on_create() override;
  /// After the skeleton's update: pops that ran past their frame go on, and the cheer.
  void on_end_step() override;
  void on_animation_end(int track, const std::string& animation) override;
  /// Clipped to the scene square; the second failure sound at its frame.
  void on_draw() override;
  tc::HitRect mt_bbox() const override { return {}; }
};

// The invisible tap zone of one balloon, following its bone.
class obj_short_22_baloon_mask : public tc::Touchable {
  TC_KIND(obj_short_22_baloon_mask, tc::Touchable)

 public:
  int num = 0;           // the balloon's animation number
  std::string my_bone;   // the bone it follows
  int cur_color = 0;     // 1 for a balloon of the target colour

  void on_create() override;
  void on_step() override;
  void on_mt_press() override;
  void on_draw() override {}
  tc::HitRect mt_bbox() const override {
    return {x - kZoneHalfWidth, y - kZoneHalfHeight, x + kZoneHalfWidth, y + kZoneHalfHeight};
  }
};

class obj_short_22_contr : public ShortController {
  TC_KIND(obj_short_22_contr, ShortController)

 public:
  int correct_tap = 0;  // target balloons popped
  tc::Ref<obj_short_21_baloon> balloons;

  void on_create() override;
  void enable_play_objects() override;
  void start_scene() override;
  void idle_hint() override;

  static std::string line();  // the hint's line

 private:
  // The tap zone of balloon d (1 to 7) of colour `col`, at its bone.
  void make_zone(int d, int col);
};

// Every tap zone of the room.
void destroy_balloon_zones();

}  // namespace game
