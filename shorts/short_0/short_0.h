#pragma once
// Short 0, the door: a guard and a queue of five people, each in one colour. For the person
// at the door the child presses yes (let in) or no (turn away); only the target colour may
// pass. Two of the five wear it. The game is over once the fifth person has left the scene.
#include <string>

#include "curriculum/short_controller.h"
#include "platform/runtime/ref.h"

namespace game {

class obj_short_choice_btn;

inline constexpr int kShort0People = 5;
inline constexpr int kShort0Targets = 2;
// One place in the queue, times g_scale.
inline constexpr double kShort0Place = 110;
// The walk up one place, in units a frame (not scaled).
inline constexpr double kShort0WalkStep = 5;

// The short's own sounds, in sound group 0.
inline constexpr const char* snd_short_0_ambient = "snd_short_0_ambient";  // loop
inline constexpr const char* snd_short_0_pass = "snd_short_0_pass";
inline constexpr const char* snd_short_0_leave = "snd_short_0_leave";
inline constexpr const char* snd_short_0_thrown = "snd_short_0_thrown";
inline constexpr const char* snd_short_0_jump = "snd_short_0_jump";

// A person of the queue.
class obj_short_0_item : public tc::Instance {
  TC_KIND(obj_short_0_item, tc::Instance)

 public:
  enum Stage { standing = 0, walking = 3, passing = 4, thrown_out = 5 };

  int num = -1;             // place in the queue, 0 at the door
  int col = 16777215;       // tint
  int correct_answer = 0;   // 1 when the decision about this person was right
  int stage = standing;
  double move_to = 0;       // where the current walk ends

  // Queue place, colour and tint; people 3 and 4 wait off the scene on their "jump".
  void set_up(int place, int colour);
  const std::string& animation() const;
  void set_animation(const std::string& name);

  /// The walk up one place.
  void on_step() override;
  void on_animation_end(int track, const std::string& animation) override;
  /// Clipped: to the door's inside while passing, its outside while thrown out.
  void on_draw() override;
};

// The guard: a skeleton that reacts to each decision.
class obj_short_0_security : public tc::Instance {
  TC_KIND(obj_short_0_security, tc::Instance)

 public:
  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
  void set_animation(const std::string& name);
  const std::string& animation() const;
};

class obj_short_0_contr : public ShortController {
  TC_KIND(obj_short_0_contr, ShortController)

 public:
  int hint = -1;  // the button the last idle hint pointed at: 0 yes, 1 no
  int spr_bg = tc::kNoPicture;
  tc::Ref<obj_short_0_security> guard;
  tc::Ref<obj_short_choice_btn> yes_btn, no_btn;

  void on_create() override;
  /// kUserAnswerYes, kUserAnswerNo; the rest as every controller.
  void on_user(int n) override;
  /// The gauge, then the background over it.
  void on_draw() override;

  void enable_play_objects() override;
  void start_scene() override;
  bool decision_complete() const override { return cnt >= kShort0People; }
  void idle_hint() override;
  int gauge_count() const override { return correct_answ_cnt; }
  void choice_pressed(obj_short_choice_btn& b) override;

  // The person whose place is `place`, or null once gone.
  obj_short_0_item* person(int place) const;
  // The person at the door: the one whose place is `cnt`.
  obj_short_0_item* at_door() const { return person(cnt); }
  // Moves the queue up behind the person who has just left place `n`.
  void advance_queue(int n, const obj_short_0_item* leaving);
  void set_answer_buttons_enabled(int enabled);

 private:
  void decide(bool let_in);
};

}  // namespace game
