#pragma once
// The mini-game controller: the one object of every short's room. It builds the scene and
// judges it; the framework's canvas, hand, bear, gauge and buttons talk to it through the
// fields, alarms and user events below. A short's controller derives from this kind, sets
// its plan in its creation and overrides the hooks its scene needs.
#include <string>
#include <vector>

#include "curriculum/progress_file.h"
#include "curriculum/short_slots.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/instance.h"
#include "platform/runtime/kind.h"
#include "platform/storage/protected_map.h"

namespace game {

class obj_short_canvas;
class obj_short_hand_help;
class obj_shorts_bear;
class obj_short_choice_btn;

// How the task start (kAlarmTaskStart) starts the task.
enum class TaskStart {
  none,           // the task start does nothing (short 7 and most placeholders)
  task_line,      // plays the task line; the repeat-task button comes when it ends
  direct,         // repeat-task button at once, no task line
  unconditional,  // like direct, regardless of the first press and the restart flag
};

inline constexpr int kControllerDepth = 0;
inline constexpr int kCanvasDepth = -1000;
inline constexpr int kHandDepth = -1000;
inline constexpr int kBearDepth = -1001;
inline constexpr double kSceneTop = 280;
inline constexpr double kSceneHalf = 320;  // times g_scale
inline constexpr int kPromptPriority = 2;

class ShortController : public tc::Instance {
  TC_KIND(ShortController, tc::Instance)

 public:
  // ---- the contract's fields ----
  std::string name;           // analytics name of the short
  double koef = 0.7;          // weight: the full score
  double f_koef = 0.7;        // earned score
  int finish_g = 0;           // 1 once the game is over
  int first_press = 0;        // 1 once the child has acted
  int correct_answ_cnt = 0;   // right answers (short 17's praise rule reads it)
  std::vector<int> colors_list;       // the short's colours; freed at room end
  std::vector<int> forbidden_colors;  // colours the short never uses

  // ---- progress gauge (src_prog_bar sets the start values) ----
  int is_bar_show = 0;     // the gauge slides in while 1
  double dist = 100;       // how far the gauge is lowered, 0..100
  int spr_bar = tc::kNoPicture;
  int spr_fill = tc::kNoPicture;
  int cnt = 0;             // decisions done
  double progr = 0;        // target fraction
  double temp_progr = 0;   // fraction shown now
  double count = 0;        // easing factor towards the target
  int count_step = 0;      // tenths of easing taken since the target changed
  double angl = 0;         // fill angle in degrees, 0..180

  // ---- the short's plan, set in its creation ----
  std::string intro_line;                // voice line of the intro; "" for none
  TaskStart task_start = TaskStart::none;
  std::string task_line;                 // the task line of a task-line start
  int task_hint_seconds = 10;            // first idle hint after the task start
  bool hint_from_intro = false;          // the intro arms the first hint (12 s)
  int hint_repeat_seconds = 14;          // period of the idle hints
  int gauge_total = 0;                   // decisions that fill the gauge; 0: no gauge
  bool gauge_from_intro = true;          // the intro raises the gauge
  bool stop_game_sounds_at_end = true;   // room end stops sound group 0

  // ---- framework companions ----
  tc::Ref<obj_short_canvas> canvas;
  tc::Ref<obj_shorts_bear> bear;
  tc::Ref<obj_short_hand_help> hand;

  // ---- events ----
  /// kAlarmTaskStart, kAlarmIntro, kAlarmIdleHint, kAlarmCloseNow (curriculum/short_slots.h).
  void on_alarm(int n) override;
  /// kUserGameOver, kUserTaskLineEnded.
  void on_user(int n) override;
  /// The gauge, when the short has one; a short draws its scene after calling this.
  void on_draw() override;
  /// Frees the colour lists and, for most shorts, stops the game sounds.
  void on_room_end() override;

  // ---- creation steps, in the order a short calls them ----
  // Name, "enter" report (not for placeholders, not on a restart), weight and score, the
  // scene square, the canvas and (not for placeholders) the bear.
  void open_short(const std::string& short_name, double weight, double score,
                  bool placeholder = false);
  // The whole creation of a placeholder of the newer shorts: an empty scene that plays no
  // sound of its own (so leaving it stops none) and the hand. With the repeat-task button,
  // the task starts directly and idle hints come after 10 s, then every 14 s; without it,
  // nothing answers the task start.
  void open_placeholder(const std::string& short_name, bool repeat_task_button);
  // The hint hand at the controller's position, mirrored and turned as the short's
  // gestures need.
  void create_hand(double xscale, double yscale, double angle = 0);
  // `create_colors_list` for this room, excluding `forbidden_colors`.
  void make_colors_list(int other_count, int target_count);

  // ---- hooks a short overrides ----
  // Makes the play objects take touches (mt_enable 1).
  virtual void enable_play_objects() {}
  // Starts the paused scene animations (the intro).
  virtual void start_scene() {}
  // True once the short's decisions are all made (no more idle hints; a task-line start on
  // a restart does nothing).
  virtual bool decision_complete() const { return false; }
  // A task-line start with the decision complete still starts, without its line.
  virtual bool task_line_skipped_when_complete() const { return false; }
  // Points the hand at the target (the idle hint, after re-arming).
  virtual void idle_hint() {}
  // Before the progress update of game over (disable play objects, mark the task done).
  virtual void before_game_over() {}
  // The partner colour the progress update also moves (short 53).
  virtual int learning_partner() const;
  // The count the gauge shows.
  virtual int gauge_count() const { return cnt; }
  // Answer buttons ask the controller: may the press go on, and what it sounds like.
  virtual bool choice_press_allowed(const obj_short_choice_btn&) const { return true; }
  virtual void choice_pressed(obj_short_choice_btn&) {}
  // The depth the room set-up gives the controller once it is made (short 45 stands at -2).
  virtual int room_depth() const { return kControllerDepth; }
  // The hint hand's line (the intro's or a hint's) has ended; short 8's dog stops talking.
  virtual void hand_line_ended() {}

  // ---- shared actions ----
  // The repeat-task button slides in, visible and enabled.
  void bring_in_repeat_task();
  // Sets the hand's `talk_end_bear`: the bear may leave.
  void let_bear_leave();
  void arm_idle_hint(int seconds) { alarm[kAlarmIdleHint] = tc::seconds_to_frames(seconds); }
  // The backdrop centred on the scene square, untinted, at g_scale (half that for a picture
  // made at double size), clipped to the square when asked. Nothing once it is freed.
  void draw_backdrop(int picture, bool double_size = false, bool clipped = false) const;

 protected:
  void task_start_line();
  void task_start_direct();
  void task_start_unconditional();
};

// Gives the instance the skeleton file loaded under `name`. A file that fails to load leaves
// the fallback picture with a stand-in skeleton, so the timeline's animation ends still come.
void take_skeleton(tc::Instance& inst, const std::string& file, const std::string& name);
// Starts an animation on track 0 of the instance's skeleton (nothing without one).
void play_animation(tc::Instance& inst, const std::string& animation, bool loop = true);
// The animation on track 0, or "" without a skeleton.
const std::string& animation_of(const tc::Instance& inst);

// The controller of the current room (the first one), or null.
ShortController* current_controller();
// The single controller of a kind, as the back and repeat-task buttons find it.
ShortController* controller_of_kind(const tc::KindInfo* kind);

// The progress record as the framework keeps it: the protected save folder, with every game
// that has a room allowed in its lists. Made for each use, so it follows the current storage.
class ShortsProgressFile {
 public:
  ShortsProgressFile();
  const ProgressFile& file() const { return file_; }

 private:
  ProtectedMapStore store_;
  ProgressFile file_;
};

}  // namespace game
