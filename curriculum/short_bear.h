#pragma once
// The talking bear: leans in from one edge of the visible area while a prompt plays, sends
// out sound waves while fully in, and leans back out when the hand lets it or the child acts.
#include <array>

#include "platform/runtime/instance.h"

namespace game {

inline constexpr const char* kBearSkeleton = "shorts/bear/bear.json";
inline constexpr const char* kSoundWavePicture = "UI/shorts/sound_wave.png";

class obj_shorts_bear : public tc::Instance {
  TC_KIND(obj_shorts_bear, tc::Instance)

 public:
  // -1 hidden, 0 leaning in from the right, 1 leaving to the right, 2 leaning in from the
  // left, 3 leaving to the left.
  int state = -1;
  int talk = 0;        // 1 while it should lean in and talk
  int bear_speak = 0;  // 1 while fully leaned in
  std::array<int, 3> arr{-8, 8, 0};  // wave angle offsets, used in turn
  int cnt = 0;                       // index into arr

  void on_create() override;
  /// The lean, and the hand's permission to leave.
  void on_step() override;
  /// kBearAlarmWave: one sound wave.
  void on_alarm(int n) override;
  /// kBearUserComeIn takes position on its side and starts talking.
  void on_user(int n) override;
};

class obj_shorts_bear_soundwave : public tc::Instance {
  TC_KIND(obj_shorts_bear_soundwave, tc::Instance)

 public:
  double start_im_xsc = 1;  // sign of the starting x scale: the wave's direction
  int steps = 0;            // frames lived

  void on_create() override;
  void on_step() override;
};

// Frames a sound wave lives: its alpha drops 0.05 a frame from 0.7.
inline constexpr int kWaveFrames = 14;

}  // namespace game
