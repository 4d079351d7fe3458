#pragma once
// Short 30, mole holes: seven moles live in seven holes on a meadow under drifting clouds.
// In waves of two or three, moles of different colours pop up, stay up for a moment and
// hide again. Every other wave holds one mole of the target colour; four hits on such a mole
// end the game. A wrong tap costs nothing and the score is fixed.
#include <array>
#include <string>
#include <vector>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"
#include "shorts/common/meadow.h"

namespace game {

class obj_short_30_contr;

inline constexpr int kMoleCount = 7;
inline constexpr int kMoleHits = 4;          // target hits that end the game
inline constexpr double kMoleWeight = 0.7;
inline constexpr double kMoleReach = 80;     // room units, not scaled: a tap finds a mole
inline constexpr double kMoleZoneSide = 600; // times g_scale
inline constexpr int kMoleHintSeconds = 12;
inline constexpr int kFirstWaveFrames = 60;  // after the task start
inline constexpr int kWaveAfterHitFrames = 30;
inline constexpr int kPopUpDelayMax = 20;    // a chosen mole pops up 1 + 0..20 frames later
inline constexpr double kMoleUpFrames = 11;  // "action_2" frame at which an unhit mole hides
// The mole's skeleton counts its frames at this speed: slow enough that a small child sees
// a mole stand up for about a second.
inline constexpr double kMoleAnimationSpeed = 1.0 / 6;

// Mole user events and alarms.
inline constexpr int kMoleAlarmPopUp = 0;
inline constexpr int kMoleUserHit = 1;
// The controller's own alarm.
inline constexpr int kAlarmNextWave = 0;

struct MoleHole {
  double x, y;  // from the scene centre, times g_scale
  int depth;
};

inline constexpr std::array<MoleHole, kMoleCount> coord_moles{{{-12, -180, -100},
                                                              {200, -170, -100},
                                                              {-190, -120, -100},
                                                              {-170, 30, -101},
                                                              {93, -38, -101},
                                                              {-60, 160, -102},
                                                              {190, 120, -102}}};

class obj_short_30_mole : public tc::Instance {
  TC_KIND(obj_short_30_mole, tc::Instance)

 public:
  int color = 16777215;  // its colour for the current wave
  int cur_color = 0;     // 1 while it is up in the target colour
  int can_hit = 0;       // 1 while it is up and can be hit
  std::vector<std::string> slot_names;  // its skeleton's slot names
  tc::Ref<obj_short_30_contr> contr;

  void on_create() override;
  /// kMoleAlarmPopUp: tinted in its colour, it pops up.
  void on_alarm(int n) override;
  /// kMoleUserHit: the tap zone found this mole.
  void on_user(int n) override;
  void on_animation_end(int track, const std::string& animation) override;
  /// An unhit mole that has stood up long enough hides again.
  void on_end_step() override;
  void on_room_end() override;

  // Playing "idle" and not chosen for a wave yet.
  bool at_rest() const;
};

// The invisible square over the scene that takes every tap and hands it to the first mole
// near enough.
class obj_short_30_mask : public tc::Touchable {
  TC_KIND(obj_short_30_mask, tc::Touchable)

 public:
  std::array<tc::Ref<obj_short_30_mole>, kMoleCount> mole_arr;

  void on_mt_press() override;
  void on_draw() override {}
  tc::HitRect mt_bbox() const override;
  // The first mole, in table order, within reach of the point; null when none is.
  obj_short_30_mole* mole_at(double px, double py) const;
};

class obj_short_30_contr : public ShortController {
  TC_KIND(obj_short_30_contr, ShortController)

 public:
  int mole_active = 0;   // moles raised and not yet back at rest
  int last_cur = 0;      // 1 once a mole of the current wave turned out a target
  int helper_ready = 0;  // 1 while an idle hint waits for the next target mole
  std::vector<int> ind;  // the places drawn for the current wave
  std::array<double, 3> cloud_offsets{0, 0, 0};  // the clouds' drift
  int spr_bg_back = tc::kNoPicture;
  int spr_bg_front = tc::kNoPicture;
  std::array<int, 3> spr_clouds{tc::kNoPicture, tc::kNoPicture, tc::kNoPicture};
  tc::Ref<obj_short_30_mask> mask;

  void on_create() override;
  /// kAlarmNextWave: the next wave; kAlarmIdleHint waits for a target mole.
  void on_alarm(int n) override;
  /// The gauge, the back picture, the clouds, then the front picture.
  void on_draw() override;

  void enable_play_objects() override { alarm[kAlarmNextWave] = kFirstWaveFrames; }
  int gauge_count() const override { return cnt < kMoleHits ? cnt : kMoleHits; }

  void next_wave();
  // A target mole has been hit and its animation is over.
  void target_hit();
  // A mole is back at rest.
  void mole_back();
  static std::string line();  // the intro line, also the hint's
};

}  // namespace game
