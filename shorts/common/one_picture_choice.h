#pragma once
// The one-picture choice games (shorts 10, 11 and 14): one animated picture fills the scene
// square and holds three choices in three colours, one of them the target colour. The first
// tap inside a choice's rectangle decides; the picture plays its reaction and the game ends
// with the full weight for the right choice and nothing for a wrong one. Each member derives
// its controller and its picture from the two kinds here and fills in its own table row.
#include <array>
#include <string>
#include <vector>

#include "curriculum/colour_table.h"
#include "curriculum/short_controller.h"
#include "kit/touchable.h"

namespace game {

class OnePictureContr;

// A rectangle as offsets from the picture's anchor, in units that g_scale multiplies.
struct ChoiceBox {
  double left, top, right, bottom;
};
struct ChoiceOffset {
  double dx, dy;
};

// Where a member's choices lie on its picture.
struct ChoiceLayout {
  double anchor_dx, anchor_dy;         // the anchor, from the scene centre
  std::array<ChoiceBox, 3> boxes;      // choices 1, 2 and 3, left to right
  std::array<ChoiceOffset, 3> hints;   // hint points 1, 2, 3 from the anchor
  bool first_hint_unscaled = false;    // hint 1's offset is in room units at every scale
};

inline constexpr double kChoiceWeight = 0.7;
inline constexpr int kPictureDepth = -1;
inline constexpr double kPictureHalf = 320;  // the touch area is the scene square
inline constexpr int kMissHintSeconds = 12;

class OnePicture : public tc::Touchable {
  TC_KIND(OnePicture, tc::Touchable)

 public:
  int col_1 = kNoColour, col_2 = kNoColour, col_3 = kNoColour;  // choice colours, left to right
  int col = kNoColour;   // the colour the child chose
  int done = 0;          // 1 once a choice is made (members that guard with it)
  int choice = 0;        // 1, 2 or 3 once chosen
  tc::Ref<OnePictureContr> contr;

  /// The press decides when it falls in a choice's rectangle.
  void on_mt_press() override;
  /// Clipped to the scene square.
  void on_draw() override;
  tc::HitRect mt_bbox() const override;

  // ---- the member's row ----
  virtual const ChoiceLayout& layout() const = 0;
  // Shorts 10 and 14 also keep a second tap out with `done`; short 11 relies on disabling.
  virtual bool guards_with_done() const { return true; }
  // Tints the choices (and whatever else wears a colour) from the controller's list.
  virtual void colour_choices(const std::vector<int>& colours) = 0;
  // The tap sound and the start of the reaction to `choice`.
  virtual void react() = 0;

  // ---- geometry, in room units ----
  double anchor_x() const;
  double anchor_y() const;
  tc::HitRect choice_rect(int i) const;
  // The first choice (1..3) whose rectangle holds the point, edges included; 0 for none.
  int choice_at(double px, double py) const;
  double hint_x(int i) const;
  double hint_y(int i) const;
  int colour_of(int i) const;
  bool right() const { return same_colour(col, contr_target()); }

 protected:
  // Takes the member's skeleton, paused on its first animation, scaled and enabled as the
  // room's start wants it.
  void set_up(const std::string& file, const std::string& cache_name,
              const std::string& first_animation);
  // The reaction's last animation has ended: a wrong choice loses the score, and the game is
  // over either way.
  void reaction_over();
  // Stores the three choice colours.
  void store_colours(const std::vector<int>& colours);

 private:
  static int contr_target();
  bool over_sent_ = false;
};

// What differs between the members' controllers.
struct OnePictureMember {
  const char* name;          // analytics name
  std::vector<int> excluded; // colours never offered
  std::string intro_line;    // the intro's line
  std::string hint_prefix;   // the idle hint's line, before the colour's name
  TaskStart start;           // the task start's form
};

class OnePictureContr : public ShortController {
  TC_KIND(OnePictureContr, ShortController)

 public:
  tc::Ref<OnePicture> picture;

  void on_create() override;

  virtual OnePictureMember member() const = 0;
  virtual tc::Ref<OnePicture> create_picture(double px, double py) = 0;

  void enable_play_objects() override;
  void start_scene() override;
  bool decision_complete() const override;
  void idle_hint() override;
};

}  // namespace game
