#pragma once
// The sheep behind the menu's rainbow: ten to thirty of them drift and spin in a physics
// world of their own, kept in by a border half a screen beyond the visible area; a tap
// pushes a sheep away from the finger with a bleat.
#include <memory>

#include "kit/touchable.h"
#include "platform/motion/physics.h"

namespace game {

inline constexpr int kSheepMin = 10, kSheepMax = 30;
inline constexpr double kSheepPush = 20;
inline constexpr double kSheepSpin = 100;  // degrees per second
inline constexpr double kSheepTouchMargin = 10;

class obj_sheep_controller : public tc::Instance {
  TC_KIND(obj_sheep_controller, tc::Instance)

 public:
  std::unique_ptr<tc::PhysicsWorld> phys;  // the room's physics world; goes with the room

  /// Builds the border and the sheep.
  void on_create() override;
  void on_cleanup() override;

  // The shape every sheep's body takes, from the sheep picture's size.
  tc::BodyShape sheep_shape() const;
  double hw = 0, hh = 0;  // half the sheep picture's width and height
};

class obj_sheep : public tc::Touchable {
  TC_KIND(obj_sheep, tc::Touchable)

 public:
  // The touch box around the origin, before scale and turn.
  double tb_left = 0, tb_top = 0, tb_right = -1, tb_bottom = -1;

  void on_create() override;
  /// Pushed away from the finger, unless the finger is on the rainbow.
  void on_mt_press() override;
  /// "tap" plays once, then "idle" again.
  void on_animation_end(int track, const std::string& animation) override;
  tc::HitRect mt_bbox() const override;
};

// The run's physics world of the menu, or null outside it.
tc::PhysicsWorld* menu_physics();

}  // namespace game
