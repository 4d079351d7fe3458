#pragma once
// Short 45, fishing: a fisher sits on a jetty with a rod, a bucket stands beside him and
// three fish of three colours swim to and fro under a waving water surface. The hook swings
// from the rod tip; a press and release in the scene casts it. It flies, sinks, bounces off
// the bottom and comes back, and the first fish it touches under water is hooked, tugged up
// in one to three pulls, lifted out with a splash and thrown into the bucket. The bucket
// judges the colour: the target colour keeps the score, any other sets it to 0. One fish
// ends the game.
#include <string>
#include <vector>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"
#include "platform/motion/curves.h"
#include "platform/runtime/ref.h"

namespace game {

class obj_short_45_fish;
class obj_short_45_fisher;
class obj_short_45_hook;
class obj_short_45_bucket;

inline constexpr const char* snd_short_45_idle = "snd_short_45_idle";    // ambience loop
inline constexpr const char* snd_short_45_cast = "snd_short_45_cast";    // cast, bottom bounce
inline constexpr const char* snd_short_45_tug = "snd_short_45_tug";      // every tug
inline constexpr const char* snd_short_45_lift = "snd_short_45_lift";    // the lift out
inline constexpr const char* snd_short_45_right_1 = "snd_short_45_right_1";
inline constexpr const char* snd_short_45_right_2 = "snd_short_45_right_2";
inline constexpr const char* snd_short_45_wrong_1 = "snd_short_45_wrong_1";
inline constexpr const char* snd_short_45_wrong_2 = "snd_short_45_wrong_2";

inline constexpr double kShort45Weight = 0.7;
inline constexpr int kShort45FishCount = 3;
inline constexpr int kShort45HintSeconds = 14;     // period of the idle hints
inline constexpr int kShort45TaskHintSeconds = 12;  // first hint, and after an empty cast
inline constexpr int kShort45ControllerDepth = -2;
inline constexpr int kShort45BucketDepth = -1;
inline constexpr int kShort45FisherDepth = -2;
inline constexpr int kShort45HookDrawDepth = -20;

// ---- the water band ----
inline constexpr int kWaveStep = 4;    // spr_step: a column's width
inline constexpr int kWaveLast = 240;  // wave_n: the last column index
inline constexpr double kWaveLeft = -150;        // column 0's x
inline constexpr double kWaveRest = 425;         // rest level below the scene top, times s
inline constexpr double kWaveBandTop = 395;      // the band's flat top edge, times s
inline constexpr double kRipplePhaseStep = 0.014;
inline constexpr double kRippleLife = 3;
inline constexpr double kWaveTimerStep = 0.08;

// ---- the fish ----
inline constexpr double kFishSwimSpeed = 2;
inline constexpr double kFishTurnX = 440;  // times s either side of g_x
inline constexpr double kBasketSpeed = 0.03;
// The fish's hand-set box in its skeleton's units.
inline constexpr double kFishBoxLeft = -20, kFishBoxTop = -60, kFishBoxRight = 120,
                        kFishBoxBottom = 50;

// ---- the pulls ----
inline constexpr double kTugFar = 250;   // beyond this a fish needs two more tugs
inline constexpr double kTugNear = 35;   // within this it goes straight to the final pull
inline constexpr double kLiftX = 250, kLiftY = 480;  // L, room units

// ---- the hook ----
inline constexpr double kHookSwingMax = 120;  // the radius at which the hook takes touches
inline constexpr double kHookSwingStart = 30;
inline constexpr double kHookCastSpeed = 16;
inline constexpr double kHookReturnEnd = 0.24;
inline constexpr double kHookReturnStep = 0.015;
inline constexpr double kHookBottom = 300;  // times s below g_y

// The hook's states.
enum HookState { kHookSwing = 0, kHookCast = 1, kHookUnder = 2, kHookReturn = 3,
                 kHookCarry = 4, kHookRest = 5 };

// The game's easing curves (their values are ours; the game reads them only at positions).
const tc::AnimCurve& short_45_ripple_curve();  // "curve1"
const tc::AnimCurve& short_45_pull_curve();    // 0 horizontal, 1 vertical
const tc::AnimCurve& short_45_flight_curve();  // 0 share of the way, 1 arc height
const tc::AnimCurve& short_45_swing_curve();   // times 40: the swing angle

// One ripple on the water: where it started, how high and how far it has run.
struct Short45Ripple {
  double x = 0, amp = 0, phase = 0;
};

// The surface heights of every column for one frame (the band's begin step), and the
// ripples aged by one frame.
void short_45_wave(std::vector<double>& wave_arr, std::vector<Short45Ripple>& ripples,
                   double timer, double g_x, double s);

// The float where the line through (lx, ly) in direction `line_dir` meets the surface, for
// a rod tip at bx; `fx`, `fy` keep the old place when the search finds no step.
void short_45_float_on_surface(const std::vector<double>& wave_arr, double lx, double ly,
                               double line_dir, double bx, double& fx, double& fy);

// The offset of the next tug from P toward T (B.x, float y + 40) or the lift point, and the
// stage it leads to.
struct Short45Tug {
  double dx = 0, dy = 0;
  int pull_count = 0;
};
// `first` picks the three-way rule of the catch; later tugs skip the far case.
Short45Tug short_45_tug(double px, double py, double tx, double ty, bool first);

class obj_short_45_contr : public ShortController {
  TC_KIND(obj_short_45_contr, ShortController)

 public:
  int spr_step = kWaveStep;
  int wave_n = kWaveLast;
  std::vector<double> wave_arr;
  double timer = 0;
  std::vector<Short45Ripple> epic_arr;
  int spr_wave_top = tc::kNoPicture;
  int spr_front_bucket = tc::kNoPicture;
  tc::Ref<obj_short_45_bucket> bucket;
  tc::Ref<obj_short_45_fisher> fisher;
  tc::Ref<obj_short_45_fish> fish[kShort45FishCount];

  void on_create() override;
  void on_begin_step() override;
  /// The band, as a textured strip, clipped 1 s wider than the scene square.
  void on_draw() override;
  void on_alarm(int n) override;
  int room_depth() const override { return kShort45ControllerDepth; }

  void start_scene() override;
  void idle_hint() override;

  obj_short_45_hook* hook() const;
  // The surface height of a column index, clamped to the band.
  double surface_at(int column) const;
  static std::string intro();
  static std::string hint();
};

class obj_short_45_bucket : public tc::Instance {
  TC_KIND(obj_short_45_bucket, tc::Instance)

 public:
  int col_1 = 16777215;  // the landed fish's colour, once judged
  int judged = 0;

  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_draw() override;
  // Tints, plays the ending and stops the ambience for a landed fish.
  void judge(const obj_short_45_fish& f);
};

class obj_short_45_fisher : public tc::Instance {
  TC_KIND(obj_short_45_fisher, tc::Instance)

 public:
  struct Bone {
    double x = 0, y = 0;
  };
  Bone boneU;
  int fish_color = 16777215;
  tc::Ref<obj_short_45_hook> hook;

  void on_create() override;
  /// Reads the rod tip from the current frame's pose.
  void on_begin_step() override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_cleanup() override;
  void read_rod_tip();
  // A tug: "action_0" from its start, with the tug sound.
  void tug();
};

class obj_short_45_fish : public tc::Instance {
  TC_KIND(obj_short_45_fish, tc::Instance)

 public:
  int col = 16777215;
  int fish_num = 0;
  int move = 0;
  int gatcha = 0;
  int pull = 0;
  int pullCount = 0;
  double pull_speed = 0, pull_pos = 0;
  int wave_on = 1;
  int basket = 0;
  double bask_pos = 0;
  double bask_speed = kBasketSpeed;
  int done = 0;
  double dx = 0, dy = 0;        // offset of the current move
  double start_x = 0, start_y = 0;
  int final_started = 0;         // the final pull's first frame is past

  // Skeleton, scale, box and tint; run once fish_num and col are given.
  void set_up();
  void on_step() override;
  /// Clipped to the scene square; the bucket's front over it while it drops in.
  void on_draw() override;

  bool mirrored() const { return image_xscale < 0; }
  // The first pull, from the hook's catch.
  void start_pull();
  void tug_step();
  void final_step();
  void flight_step();
};

class obj_short_45_hook : public tc::Touchable {
  TC_KIND(obj_short_45_hook, tc::Touchable)

 public:
  int state = kHookRest;
  double distan = kHookSwingStart;
  double curve_speed = 0, curv_pos = 0;
  double xstep = 0, ystep = 0;
  int u_w = 0;
  double lx = 0, ly = 0;
  double poplx = 0, poply = 0;
  double dx = 0, dy = 0, start_x = 0, start_y = 0;
  double pout_pos = 0;
  double pout_speed = kHookReturnStep;
  tc::Ref<obj_short_45_fish> fish;
  int draw_hook = 1;
  double arr_alph = 0;
  int lpress = 0;
  tc::Ref<obj_short_45_fisher> fisher;
  int spr_float = tc::kNoPicture, spr_wire_0 = tc::kNoPicture, spr_wire = tc::kNoPicture,
      spr_arrow = tc::kNoPicture;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_mt_global_press() override;
  void on_mt_global_release() override;
  // Heard only as the global presses and releases, never as a press of its own.
  bool mt_hit(double, double) const override { return false; }

  double tip_x() const;
  double tip_y() const;
  void start_return(double to_dx, double to_dy);
  // Moves the hook a quarter step under water; true once a fish is caught.
  bool under_water_substep();
  void place_float();
};

}  // namespace game
