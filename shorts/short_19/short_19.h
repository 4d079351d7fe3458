#pragma once
// Short 19, robot batteries: a tired robot waits for two batteries. Six lie around it, two
// in the target colour and two each of two other colours; the child drags two into the
// robot, which then shows how it feels about them. Each target battery earns half the score.
#include <array>
#include <string>

#include "curriculum/short_controller.h"
#include "shell/drag.h"

namespace game {

class obj_short_19_contr;
class obj_short_19_robot;

inline constexpr int kBatteryCount = 6;
inline constexpr int kRobotPlaces = 2;
inline constexpr double kRobotWeight = 1;
inline constexpr double kBatteryFullAdd = 0.4;   // full size is g_scale plus this
inline constexpr double kBatterySmallAdd = 0.2;  // small size is g_scale plus this
inline constexpr double kBatteryResize = 0.05;   // per step
inline constexpr double kBatterySnap = 10;       // nearer than this it is put back at once
inline constexpr double kBatteryStack = 24;      // between the two places, times g_scale
inline constexpr int kBatteryDepth = -2;
inline constexpr int kBatteryLyingDepth = -3;
inline constexpr int kBatteryHeldDepth = -4;
inline constexpr int kRobotDepth = -1;
inline constexpr int kRobotHintSeconds = 12;
inline constexpr int kRobotNoColour = 16777215;
// The robot's user event that starts its reaction to the two batteries.
inline constexpr int kRobotUserReact = 3;

struct BatteryPlace {
  double x, y;  // from the scene centre, times g_scale
};

inline constexpr std::array<BatteryPlace, kBatteryCount> coords_bat{
    {{-201, 76}, {183, 73}, {-206, 202}, {-235, 140}, {221, 132}, {171, 191}}};

// A rectangle of the scene from its centre, times g_scale; edges count as inside.
struct SceneZone {
  double left, top, right, bottom;
  bool holds(double px, double py) const;
};
inline constexpr SceneZone kShrinkZone{-85, -10, 70, 130};
inline constexpr SceneZone kDropZone{-140, -120, 120, 210};

class obj_short_19_battery : public obj_drag {
  TC_KIND(obj_short_19_battery, obj_drag)

 public:
  int col = kRobotNoColour;
  int done = 0;         // 1 once it is in the robot
  int flying = 0;       // 1 while it glides back to its start
  double start_x = 0, start_y = 0;
  int spr_body = tc::kNoPicture;
  int spr_top = tc::kNoPicture;
  tc::Ref<obj_short_19_contr> contr;

  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  /// After the drag base's move: shrinks over the robot, grows back elsewhere.
  void on_step() override;
  void on_path_end() override;
  /// The tinted body, then the untinted cap over it.
  void on_draw() override;

  bool is_target() const;

 private:
  void go_in(obj_short_19_robot& robot);
};

class obj_short_19_robot : public tc::Instance {
  TC_KIND(obj_short_19_robot, tc::Instance)

 public:
  int bat_cnt = 0;
  int col1 = kRobotNoColour;
  int col2 = kRobotNoColour;

  void on_create() override;
  /// User event 3 starts its reaction to the two batteries.
  void on_user(int n) override;
  void on_animation_end(int track, const std::string& animation) override;
  /// Clipped to the scene square.
  void on_draw() override;
};

class obj_short_19_contr : public ShortController {
  TC_KIND(obj_short_19_contr, ShortController)

 public:
  std::array<tc::Ref<obj_short_19_battery>, kBatteryCount> batteries;
  tc::Ref<obj_short_19_robot> robot;

  void on_create() override;
  void enable_play_objects() override;
  void idle_hint() override;

  // Is a battery being dragged?
  bool battery_held() const;
  static std::string line();  // the hint's line
};

}  // namespace game
