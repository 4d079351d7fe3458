#pragma once
// Short 32, duck shooting: two conveyor rows carry coloured toy ducks across the scene, the
// lower row leftwards, the upper row rightwards. The child pulls the slingshot's pouch, sees
// a dotted flight ending in a crosshair and lets go; the ball lands after a fixed number of
// moves and is tested once against the ducks there. Five duck hits of any colour end the
// game; only the ducks of the target colour score. Misses cost nothing.
#include <memory>
#include <string>
#include <vector>

#include "curriculum/short_controller.h"
#include "platform/motion/particles.h"
#include "platform/runtime/ref.h"
#include "kit/touchable.h"

namespace game {

class obj_short_32_duck;
class obj_short_32_ball;
class obj_short_32_gun;

inline constexpr const char* snd_short_32_duck_conveyor = "snd_short_32_duck_conveyor";
inline constexpr const char* snd_short_32_pulling_tourniquet = "snd_short_32_pulling_tourniquet";
inline constexpr const char* snd_short_32_aiming = "snd_short_32_aiming";
inline constexpr const char* snd_short_32_shot = "snd_short_32_shot";
inline constexpr const char* snd_short_32_right_1 = "snd_short_32_right_1";
inline constexpr const char* snd_short_32_right_2 = "snd_short_32_right_2";
inline constexpr const char* snd_short_32_wrong = "snd_short_32_wrong";

inline constexpr int kShort32Hits = 5;           // duck hits a game has, and the gauge's total
inline constexpr double kShort32Weight = 1;
inline constexpr int kShort32Others = 5;         // other colours a row carries
inline constexpr int kShort32TargetCopies = 2;   // target ducks a row carries per round
inline constexpr int kShort32RowLength = kShort32Others + kShort32TargetCopies;
inline constexpr double kShort32SpawnSeconds = 1.5;
inline constexpr double kShort32FirstSpawnSeconds = 0.4;
inline constexpr int kShort32HintSeconds = 12;
inline constexpr int kShort32DuckDepth = -97;
inline constexpr int kShort32MaskDepth = -98;
inline constexpr int kShort32GunDepth = -100;
inline constexpr int kShort32BallDepth = -101;
inline constexpr double kShort32DuckSpeed = 3;    // units a frame
inline constexpr double kShort32MaskSide = 110;   // times g_scale
inline constexpr double kShort32MaskLift = 60;    // the hit square's centre above the duck
inline constexpr double kShort32UpperRow = 160;   // times g_scale above the lower row
inline constexpr double kShort32RowStart = 100;   // units past the scene's edge

// The controller's alarm that spawns a pair of ducks.
inline constexpr int kShort32AlarmSpawn = 0;
// The duck's set-up user event, run once its fields are given.
inline constexpr int kShort32DuckSetUp = 0;
// The ball's alarm that sends it flying off.
inline constexpr int kShort32AlarmBounce = 0;

class obj_short_32_contr : public ShortController {
  TC_KIND(obj_short_32_contr, ShortController)

 public:
  std::vector<int> colors_list2;  // feeds the upper row (colors_list the lower)
  int col_i = 0;                  // next spawn's entry in both lists
  int start_play = 0;             // 1 once the first spawn has started the conveyor
  int spr_bg = tc::kNoPicture;
  tc::Ref<obj_short_32_gun> gun;

  void on_create() override;
  /// kShort32AlarmSpawn, then the framework's alarms.
  void on_alarm(int n) override;
  /// The gauge, then the backdrop, clipped.
  void on_draw() override;
  void on_room_end() override;

  void enable_play_objects() override;
  void idle_hint() override;

  // Makes the lower and the upper duck of one spawn and moves on along the lists.
  void spawn_ducks();
  static std::string intro();
  static std::string hint();
};

class obj_short_32_mask : public tc::Instance {
  TC_KIND(obj_short_32_mask, tc::Instance)

 public:
  tc::Ref<obj_short_32_duck> par;  // the duck it belongs to

  /// Follows its duck.
  void on_step() override;
  void on_draw() override {}
  // Its square around the duck, at the current g_scale.
  void fit();
};

class obj_short_32_duck : public tc::Instance {
  TC_KIND(obj_short_32_duck, tc::Instance)

 public:
  int col = 16777215;
  int cur_color = 0;  // 1 for a duck of the target colour
  int dir = 0;        // 0 moves left (lower row), 1 moves right (upper row, mirrored)
  double duck_speed = kShort32DuckSpeed;
  tc::Ref<obj_short_32_mask> mask;

  /// kShort32DuckSetUp: mirroring, target flag, hit square, tint, "idle".
  void on_user(int n) override;
  void on_step() override;
  void on_animation_end(int track, const std::string& animation) override;
  /// Clipped so that nothing of it shows below the lower rail.
  void on_draw() override;
  void on_destroy() override;
};

// A picture or skeleton loaded under its cached name; one that failed to load once stays the
// fallback, so a missing file is reported once rather than by every duck or ball.
int short_32_sprite(const std::string& file, const std::string& name);

// The conveyor's spawn rule: where each row's duck starts.
struct Short32Row {
  double x, y;  // room units
  int dir;
};
Short32Row short_32_row(int dir);

// The launch speeds a touch at (tx, ty) gives, for a pouch resting at (rest_x, rest_y).
struct Short32Launch {
  double speed_x, speed_y, grav;
};
Short32Launch short_32_launch(double tx, double ty, double rest_x, double rest_y, double scale);

}  // namespace game
