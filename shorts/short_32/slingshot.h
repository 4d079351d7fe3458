#pragma once
// The slingshot of short 32 and its balls. The pouch follows the finger within a box below
// the fork; when it is let go it snaps up to the fork, launches its ball and sinks back.
// A ball flies a fixed number of moves, shrinking into the scene, and is tested once.
#include <memory>
#include <string>
#include <vector>

#include "kit/touchable.h"
#include "platform/audio/audio.h"
#include "platform/motion/particles.h"
#include "platform/runtime/ref.h"
#include "shell/draw_utils.h"
#include "shorts/short_32/short_32.h"

namespace game {

inline constexpr double kShort32GunLift = 200;       // times g_scale below the scene centre
inline constexpr double kShort32PouchRest = 20;      // below the gun's origin
inline constexpr double kShort32PouchLow = 100;      // lowest pull below the gun's origin
inline constexpr double kShort32PouchSide = 110;     // either side of the gun
inline constexpr double kShort32PouchTop = -40;      // where the snap-back stops
inline constexpr double kShort32BallInPouch = -10;   // the ball above the pouch
inline constexpr double kShort32BandWidth = 5;
inline constexpr int kShort32BandColour = 8421504;
inline constexpr int kShort32PreviewPoints = 11;
inline constexpr int kShort32StepStop = 11;

class obj_short_32_ball : public tc::Instance {
  TC_KIND(obj_short_32_ball, tc::Instance)

 public:
  int thr = 0;          // 1 while in flight
  double speed_x = 0, speed_y = 0, grav = 0;
  double start_speed_x = 0;
  int step = 0;         // moves made
  int step_stop = kShort32StepStop;
  int destr = 0;        // 1 while fading out after a target hit
  int part_count = 5;   // puffs to emit at the next chance
  int bounced = 0;      // 1 once it flies off; it is never tested again
  tc::Ref<obj_short_32_gun> gun;

  void on_create() override;
  void on_step() override;
  /// kShort32AlarmBounce: flies off sideways.
  void on_alarm(int n) override;
  /// The ball and its shadow, clipped, then every puff of the slingshot.
  void on_draw() override;

  // The landing: tested once against the hit squares.
  void hit_test();
  // Emits `count` puffs of the slingshot's smoke where the ball is.
  void puff(int count);

  int spr_shadow = tc::kNoPicture;

 private:
  int first_draw_ = 0;  // 1 once drawn: its first drawing puffs
  int flown = 0;        // frames since it flew off
};

class obj_short_32_gun : public tc::Touchable {
  TC_KIND(obj_short_32_gun, tc::Touchable)

 public:
  int spr_gun = tc::kNoPicture;
  int spr_palka = tc::kNoPicture;
  int spr_ball_handl = tc::kNoPicture;
  int spr_pricel = tc::kNoPicture;
  int ball_cnt = kShort32Hits;  // duck hits left
  Pt drag_pos;              // the pouch
  Pt handl_start;           // the pouch's rest point
  Pt atach_point[2];        // where the bands are tied
  double shoot_speed = 40;
  double shoot_speedx = 80;
  int md = 0, drag_end = 0, load_ball = 0;
  tc::Ref<obj_short_32_ball> ball;
  double ms_x = 0, ms_y = 0;  // the press point
  double md_x = 0, md_y = 0;  // pouch minus press point
  double speed_x = 0, speed_y = 0, grav = 0;
  std::vector<Pt> dots;   // the preview, empty when none shows
  std::unique_ptr<tc::ParticleSystem> part_sys;
  tc::ParticleType part_type;
  tc::Ref<obj_short_32_contr> contr;

  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_step() override;
  /// The slingshot, the rails and the preview, clipped; the bands over them.
  void on_draw() override;
  /// The pouch over everything, clipped.
  void on_draw_end() override;
  void on_cleanup() override;

  // The launch values of a touch at (tx, ty).
  void compute_speeds(double tx, double ty);
  // The preview for the touch at (tx, ty).
  void compute_dots(double tx, double ty);
  // Where the snap-back would leave the ball: the preview's start.
  Pt snap_start() const;
  // One duck hit used up; the game is over at the last. True when it was counted.
  bool use_hit();
  // The holding finger let go at (tx, ty).
  void release_at(double tx, double ty);

 private:
  int hold_dev_ = -1;  // the finger that holds the pouch
  double last_tx_ = 0, last_ty_ = 0;
  tc::PlayingSound stretch_, aim_;
};

}  // namespace game
