#pragma once
// The hint hand: shows where to tap or what to drag and, while invisible, times the intro so
// that the task starts at the end of a gesture loop after the intro line. Three scripts drive
// it and the bear: `call_short_help_hand`, `hide_short_help_hand` and `hide_help`.
#include <functional>
#include <string>
#include <vector>

#include "curriculum/short_controller.h"
#include "platform/runtime/instance.h"

namespace game {

inline constexpr const char* kHandSkeleton = "shorts/hand_help/hand_help.json";

class obj_short_hand_help : public tc::Instance {
  TC_KIND(obj_short_hand_help, tc::Instance)

 public:
  int state = 0;                      // 0 intro timer, 1 tap hint, 2 drag hint
  tc::Ref<ShortController> creator;   // the controller
  std::string help_snd;               // the line of the current intro or hint
  double x_dest = 0, y_dest = 0;      // goal of a drag hint
  int talk_end = 0;                   // the current line has ended
  int talk_end_bear = 0;              // the bear may leave; the bear reads and clears it
  int move_end = 0;                   // the drag path has reached its goal
  int cnt = 0;                        // frames since the drag path ended
  double spd = 15;                    // path speed

  bool shown() const { return image_alpha > 0; }
  void show() { image_alpha = 1; }
  void hide() { image_alpha = 0; }
  // The animation playing on track 0 ("" without a skeleton).
  const std::string& animation() const;
  void set_animation(const std::string& name);

  void on_create() override;
  /// Ends a drag hint ten frames after its path has ended.
  void on_step() override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_path_end() override;
  /// kHandUserGlide starts the drag path, kHandUserLineEnded: the current line has ended.
  void on_user(int n) override;
  /// The music comes back up: the line the hand turned it down for ends without it.
  void on_cleanup() override;
};

// The intro: the bear comes in (sound on), the invisible hand times `line`.
void call_short_help_hand(const std::string& line, ShortController& controller);
// A tap hint at (x, y).
void call_short_help_hand(const std::string& line, double x, double y);
// A drag hint from (x, y) to (x_dest, y_dest).
void call_short_help_hand(const std::string& line, double x, double y, double x_dest,
                          double y_dest);
// The form chosen by the number of coordinates (2 tap, 4 drag); any other number turns the
// music down and writes "wrong number of arguments".
void call_short_help_hand(const std::string& line, const std::vector<double>& coords);

// The child acted: the hint ends, the first press is noted, the idle hint is cancelled and
// the bear leaves. The line that plays goes on.
void hide_short_help_hand();
// The last decision: every voice line stops, the repeat-task button leaves, the bear and
// the hand are destroyed.
void hide_help();

// What the end of the grab gesture does in short 50's room, where the pillow carries the hand
// instead of a path (the short sets it: the pillow's `help` becomes 1).
void set_hand_grab_end_in_short_50(std::function<void(obj_short_hand_help&)> fn);
std::function<void(obj_short_hand_help&)>& short_50_grab_end();

// The first hand of the room, or null.
obj_short_hand_help* help_hand();

}  // namespace game
