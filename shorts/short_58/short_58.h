#pragma once
// Short 58, the claw machine: four toys stand on the floor of a glass machine, one of them in
// the target colour. The child steers the claw with the two side buttons of the control panel
// below the glass and presses the middle button: the claw goes down, closes and comes back up.
// A caught toy is carried to the prize chute at the machine's left and dropped, and that toy
// decides the game; an empty grab gives another try.
#include <array>
#include <string>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"
#include "platform/audio/audio.h"
#include "platform/runtime/ref.h"

namespace game {

class obj_short_58_toy;
class obj_short_58_hvatalka;
class obj_short_58_mask;

inline constexpr const char* snd_short_58_panel = "snd_short_58_panel";
inline constexpr const char* snd_short_58_grab = "snd_short_58_grab";
inline constexpr const char* snd_short_58_movement_side = "snd_short_58_movement_side";
inline constexpr const char* snd_short_58_drop = "snd_short_58_drop";
inline constexpr const char* snd_short_58_win = "snd_short_58_win";
inline constexpr const char* snd_short_58_loss = "snd_short_58_loss";

inline constexpr int kShort58Toys = 4;
inline constexpr std::array<const char*, 5> kShort58ToyNames{"bear", "croco", "elephant",
                                                             "parrot", "rabbit"};
// The toys' x in creation order, times g_scale from the room's centre.
inline constexpr std::array<double, kShort58Toys> kShort58ToyX{200, 70, -200, -70};
inline constexpr double kShort58ToyY = 90;        // times g_scale below g_y
inline constexpr int kShort58ToyDepth = -100;
inline constexpr int kShort58SceneDepth = -1000;  // the panel and the claw
inline constexpr int kShort58HintSeconds = 12;

// The claw: its speed does not follow the scale; its heights and reach do (times g_scale).
inline constexpr double kShort58MoveSpeed = 10;
inline constexpr double kShort58ClawStart = 230;  // above g_y
inline constexpr double kShort58ClawBottom = 40;  // above g_y
inline constexpr double kShort58Reach = 200;      // sideways limit, and the chute end
inline constexpr double kShort58MaxLean = 5;      // degrees
inline constexpr double kShort58LeanGrow = 0.5;   // degrees a moving frame
inline constexpr double kShort58LeanFall = 1;     // degrees a resting frame
inline constexpr double kShort58CarryTop = 70;    // a caught toy stays this far below the start
inline constexpr double kShort58ThrowScale = 0.75;
inline constexpr double kShort58ThrowShrink = 0.01;
inline constexpr double kShort58RodLift = 225;    // times g_scale above the claw
inline constexpr double kShort58RodScale = 0.54;

// The grab test: a toy is caught when its grab point, above its origin, lies within the
// radius of the claw's grip point, below the claw's origin. The three lengths are the
// narrowest screen's room units carried through g_scale, like the heights they are compared
// with: left unscaled, no toy could be caught from a scale of 1 upward.
inline constexpr double kShort58NarrowScale = 575.0 / 640.0;
inline constexpr double kShort58GrabLift = 30 / kShort58NarrowScale;    // above the toy
inline constexpr double kShort58GripDrop = 70 / kShort58NarrowScale;    // below the claw
inline constexpr double kShort58GrabRadius = 30 / kShort58NarrowScale;

// The toys' fall into the chute, at 6 units a frame: a target toy ends 20 units below g_y,
// past the chute window's bottom edge; any other toy stops on that edge.
inline constexpr double kShort58FallSpeed = 6;
inline constexpr double kShort58WinFallEnd = 20;     // room units below g_y, not scaled
inline constexpr double kShort58LossFallEnd = -50;   // times g_scale below g_y

// Drawing, times g_scale from (g_x, g_y).
struct Short58Rect {
  double left, top, right, bottom;
};
inline constexpr Short58Rect kShort58Glass{-279, -273.5, 276.5, 270};
inline constexpr Short58Rect kShort58ChuteWindow{-280, -250, -175, -50};
inline constexpr double kShort58DeskX = -2.5, kShort58DeskY = -283.5;
inline constexpr double kShort58SignY = -290;

// The control panel: its picture is a unit square of kShort58PanelSide scaled by
// (300 s, 100 s), so that its touch area takes in the three buttons drawn on the backdrop.
inline constexpr double kShort58PanelY = 230;  // times g_scale below g_y
inline constexpr double kShort58PanelSide = 2;
inline constexpr double kShort58PanelW = 300, kShort58PanelH = 100;

// One button of the panel: a circle, times g_scale from (g_x, g_y), where the backdrop
// draws it.
struct Short58Button {
  double x, y, r;
};
inline constexpr Short58Button kShort58Left{-216.5, 234.3, 55.6};
inline constexpr Short58Button kShort58Right{216.5, 234.3, 55.6};
inline constexpr Short58Button kShort58Grab{1.7, 234.3, 66.8};

// The toy's set-up and fall (user events of obj_short_58_toy).
inline constexpr int kShort58ToySetUp = 0;
inline constexpr int kShort58ToyFall = 1;

class obj_short_58_contr : public ShortController {
  TC_KIND(obj_short_58_contr, ShortController)

 public:
  int win = -1;  // -1 undecided, 1 won, 0 lost: the sign the machine shows
  std::array<double, kShort58Toys> coord_toys{};
  std::array<std::string, kShort58ToyNames.size()> toys{};
  int spr_bg = tc::kNoPicture;
  int spr_desk = tc::kNoPicture;
  int spr_win = tc::kNoPicture;
  int spr_loss = tc::kNoPicture;
  tc::Ref<obj_short_58_hvatalka> claw;
  tc::Ref<obj_short_58_mask> panel;

  void on_create() override;
  /// The backdrop, unclipped.
  void on_draw() override;
  /// Over every instance: the machine's top and, once decided, its sign.
  void on_draw_end() override;

  void enable_play_objects() override;
  void idle_hint() override;

  // The first toy, in creation order, of the target colour; null when none.
  obj_short_58_toy* target_toy() const;
  // A dropped toy has landed: its colour decides.
  void toy_landed(const obj_short_58_toy& toy);

  static std::string intro();
  static std::string hint();
};

class obj_short_58_toy : public tc::Instance {
  TC_KIND(obj_short_58_toy, tc::Instance)

 public:
  std::string toy_name;
  int color = 16777215;
  int cur_color = 0;  // 1 for the toy of the target colour
  double start_y = 0; // where it stood; a caught toy never hangs lower

  /// kShort58ToySetUp: skeleton, scale, tint, target flag, "idle"; kShort58ToyFall.
  void on_user(int n) override;
  void on_path_end() override;
  void on_animation_end(int track, const std::string& animation) override;
  /// Clipped to the glass, or to the chute window while it falls.
  void on_draw() override;

  // The point the claw takes it by.
  double grab_x() const { return x; }
  double grab_y() const;
};

class obj_short_58_hvatalka : public tc::Instance {
  TC_KIND(obj_short_58_hvatalka, tc::Instance)

 public:
  int move_left = 0, move_right = 0;
  double move_speed = kShort58MoveSpeed;
  int hvatai_start = 0;  // descending
  int hvatai_end = 0;    // lifting, then carrying
  int throw_toy = 0;     // throwing into the chute
  double bottom_max = 0;
  double start_y = 0;
  tc::Ref<obj_short_58_toy> my_toy;
  double def_angl = 0;
  double ang_step = 0;
  int spr_part = tc::kNoPicture;
  tc::PlayingSound side_sound;

  void on_create() override;
  void on_step() override;
  void on_animation_end(int track, const std::string& animation) override;
  /// The rod, then the claw, clipped to the glass.
  void on_draw() override;

  // The point it grips with.
  double grip_x() const { return x; }
  double grip_y() const;
  // Does the toy lie within its reach?
  bool can_grab(const obj_short_58_toy& toy) const;

 private:
  void descend();
  void lift_or_carry();
  void throw_step();
  void move_step(double step, double lean);
  void rest();
};

class obj_short_58_mask : public tc::Touchable {
  TC_KIND(obj_short_58_mask, tc::Touchable)

 public:
  int md = 0;              // a press is held
  int move = 0;            // 1 a side press or a press on no button, 0 the grab
  int move_diraction = 1;  // 0 left, 1 right
  int hold_dev = -1;       // the device of the held press

  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  /// The held press ends when its finger lifts, even after another finger touched the panel.
  void on_step() override;
  void on_draw() override {}
  tc::HitRect mt_bbox() const override;

  // The end of the held press, wherever its finger lifts.
  void release();
};

// Which button of the panel a point lies on: 0 left, 1 right, 2 grab, -1 none.
int short_58_button_at(double px, double py);
// The controller of the room, or null.
obj_short_58_contr* short_58_controller();

}  // namespace game
