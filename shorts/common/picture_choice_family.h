#pragma once
// The one-picture choice family: one skeleton picture shows two to six things in different
// colours, exactly one in the target colour; the child's one tap inside a thing's rectangle
// decides the game, the picture paints the chosen colour into itself and plays a right or a
// wrong ending, and the game is over. There is no second try.
//
// How a member uses it:
//   1. Write one `PictureChoiceSpec` (a static const table): the controller's parameters, the
//      picture's skeleton, its choices (slots, rectangle, hint point, list position), neutral
//      and result slots, tap sounds, endings and hold.
//   2. Derive the picture kind from `ChoicePicture` (TC_KIND, TC_REGISTER_KIND) and the
//      controller from `ChoiceContr` (TC_KIND, TC_REGISTER_SHORT); the controller returns the
//      table from spec() and creates the picture in create_picture().
//   3. Override only what the member does differently:
//      - ChoicePicture::after_decision(k): what follows the common decision steps (default:
//        the choice's ending on the picture itself). Members whose ending is played by
//        another object (a musician, a confectioner) start it there and, when it is over,
//        call finish_game().
//      - ChoicePicture::on_animation_event / on_animation_end: skeleton events of the
//        member's own ("paint"); call the base's on_animation_end for the ending stages.
//      - ChoiceContr::create_scene(): extra scene objects and backdrops; on_draw for them.
//      - ChoiceContr::start_scene(): call the base, then start the member's other objects.
//   Choice k always means the k-th entry of `choices`: the press tests rectangles in that
//   order, the idle hint searches it in that order, and `col_k` is its colour field. A
//   member whose colour list runs in another order gives each choice its list_position.
#include <string>
#include <utility>
#include <vector>

#include "curriculum/colour_table.h"
#include "curriculum/short_controller.h"
#include "kit/touchable.h"

namespace game {

class ChoiceContr;

inline constexpr int kMaxPictureChoices = 6;
inline constexpr double kFamilyWeight = 0.7;
inline constexpr int kFamilyMissHintSeconds = 12;
inline constexpr int kFamilyHintRepeatSeconds = 14;
inline constexpr double kPictureTouchHalf = 320;  // times g_scale: the scene square

// How a slot selector names its slots. When several selectors match one slot, an exact name
// wins over a prefix, a longer prefix over a shorter one, and any prefix over "contains".
enum class SlotMatch { exact, prefix, contains };

struct SlotPick {
  std::string name;
  SlotMatch match = SlotMatch::prefix;
};
inline SlotPick exact_slot(std::string n) { return {std::move(n), SlotMatch::exact}; }
inline SlotPick slot_prefix(std::string n) { return {std::move(n), SlotMatch::prefix}; }

// Does the selector take the slot name? (The precedence above is applied by the tinting.)
bool slot_matches(const SlotPick& pick, const std::string& slot);

struct NeutralSlots {
  SlotPick pick;
  int colour;
};

// A choice rectangle: corners as offsets from the rectangle anchor. Offsets are times g_scale
// unless the axis is marked unscaled (room units at every scale). `shift_dx`, `shift_dy` move
// the rectangle from the anchor in scaled units before its unscaled corners are added.
// Edges belong to the rectangle.
struct ChoiceRect {
  double left, right, top, bottom;
  bool x_unscaled = false;
  bool y_unscaled = false;
  double shift_dx = 0;
  double shift_dy = 0;
};

// One stage of an ending: an animation on track 0, played once, and the sound that starts
// with it ("" for none).
struct EndingStage {
  std::string animation;
  std::string sound;
};

struct PictureChoice {
  std::vector<SlotPick> slots;       // painted with the choice's colour at creation
  ChoiceRect rect;
  double hint_dx = 0, hint_dy = 0;   // from the hint anchor, times g_scale
  bool hint_unscaled = false;        // hint_dx, hint_dy in room units at every scale
  int list_position = -1;            // its colour's place in colors_list; -1: k - 1
  std::vector<EndingStage> right;    // this choice's own endings; empty: the member's
  std::vector<EndingStage> wrong;
};

// A rectangle whose corners all scale: x from left to right, y from top to bottom.
inline ChoiceRect scaled_rect(double left, double right, double top, double bottom) {
  ChoiceRect r{};
  r.left = left, r.right = right, r.top = top, r.bottom = bottom;
  return r;
}
// A choice with its slots, its rectangle and its hint point; the rest as the member's.
inline PictureChoice make_choice(std::vector<SlotPick> slots, ChoiceRect rect, double hint_dx,
                                 double hint_dy) {
  PictureChoice c;
  c.slots = std::move(slots);
  c.rect = rect;
  c.hint_dx = hint_dx;
  c.hint_dy = hint_dy;
  return c;
}

// Which frame the picture holds when its final ending animation is over.
enum class EndingHold {
  reached,            // the frame reached on track 0
  reached_minus_one,  // that frame minus one
  last,               // the ended animation's last frame (its frame count minus one)
  none,               // nothing is held; the animation goes on as it was set
};

struct PictureChoiceSpec {
  // ---- controller ----
  std::string name;                 // analytics name
  double koef = kFamilyWeight;      // weight, and the score at the start
  int other_colours = 2;            // create_colors_list: other colours (one target copy)
  std::vector<int> excluded;        // forbidden_colors
  std::string ambience;             // looping sound from creation to the decision; "" none
  std::string intro_line;           // the intro's voice line, before the colour's name
  bool intro_names_colour = true;   // false: intro_line alone
  std::string hint_line;            // the idle hint's line, before the colour's name
  bool hint_is_intro = false;       // the idle hint speaks the intro line instead
  TaskStart start = TaskStart::direct;  // direct: the plain start; task_line: spoken, guarded
  int first_hint_seconds = 12;      // the plain start's first idle hint
  bool hand_mirrored = true;        // hand scale (-g_scale, -g_scale); else as created
  double hand_angle = -38;

  // ---- picture ----
  std::string skeleton_file;        // "shorts/short_N/....json"
  std::string cache_name;
  bool retrying_loader = false;     // load_sprite (tries again) rather than loadSprite
  int depth = -1;
  double picture_dx = 0, picture_dy = 0;  // from the scene centre, times g_scale
  bool frozen = true;               // still until the intro
  std::string first_animation = "idle";
  std::vector<std::pair<int, std::string>> extra_tracks;  // more looping tracks from creation
  bool clipped = true;              // drawn clipped to the scene square

  // ---- choices ----
  double rect_anchor_dx = 0, rect_anchor_dy = 0;  // from the scene centre, times g_scale
  double hint_anchor_dx = 0, hint_anchor_dy = 0;
  std::vector<PictureChoice> choices;             // 2 to 6
  std::vector<NeutralSlots> neutral;              // fixed colours at creation
  std::vector<SlotPick> result_slots;             // painted with the choice at the decision
  std::vector<SlotPick> target_slots;             // painted with the target at creation

  // ---- decision and endings ----
  std::vector<std::string> tap_sounds;            // all played at the decision
  std::vector<EndingStage> right;                 // stages of the right ending
  std::vector<EndingStage> wrong;
  EndingHold hold = EndingHold::reached;
};

class ChoicePicture : public tc::Touchable {
  TC_KIND(ChoicePicture, tc::Touchable)

 public:
  // Colour fields of choices 1..6, and the chosen colour.
  int col_1 = kNoColour, col_2 = kNoColour, col_3 = kNoColour;
  int col_4 = kNoColour, col_5 = kNoColour, col_6 = kNoColour;
  int col = kNoColour;
  int num = 0;    // the chosen choice (1..n) once decided
  int done = 0;   // 1 from the decision on (members with a guarded spoken start read it)
  tc::Ref<ChoiceContr> contr;

  /// Every press hides the hint; a hit on a choice decides, anything else is a miss.
  void on_mt_press() override;
  /// Track 0's ending stages follow one another; the last one ends the game.
  void on_animation_end(int track, const std::string& animation) override;
  /// The skeleton, clipped to the scene square unless the member draws it whole.
  void on_draw() override;
  /// -320 .. +320 around the picture's own position, times g_scale.
  tc::HitRect mt_bbox() const override;

  // Loads the skeleton of the table and starts it (the controller calls it with the table).
  void set_up(const PictureChoiceSpec& spec, ChoiceContr& owner);
  // The tinting pass: choice, neutral and target slots, and the colour fields.
  void tint(const std::vector<int>& colors_list);
  const PictureChoiceSpec& spec() const { return *spec_; }
  int choice_count() const { return static_cast<int>(spec_->choices.size()); }

  // ---- geometry, in room units ----
  tc::HitRect choice_rect(int k) const;
  // The first choice (1..n) whose rectangle holds the point, edges included; 0 for none.
  int choice_at(double px, double py) const;
  double hint_x(int k) const;
  double hint_y(int k) const;

  // The colour field of choice k (1..6).
  int& colour_field(int k);
  int colour_field(int k) const;
  bool decided() const { return num != 0; }
  bool right() const;

  // ---- for members ----
  // Paints every slot the selectors take with a colour at full alpha.
  void paint(const std::vector<SlotPick>& picks, int colour);
  // Starts choice k's right or wrong ending, as right() decides.
  void start_ending();
  // The final ending animation is over: holds the frame, then finish_game().
  void hold_frame(const std::string& ended_animation);
  // A wrong choice loses the score; the controller hears the game over. Once only.
  void finish_game();

 protected:
  // What follows the common decision steps; the default starts the ending on the picture.
  virtual void after_decision(int k);

 private:
  void decide(int k);
  const std::vector<EndingStage>& ending() const;
  const PictureChoiceSpec* spec_ = nullptr;
  int stage_ = -1;  // the ending stage playing on track 0; -1 before the decision
  bool over_sent_ = false;
};

class ChoiceContr : public ShortController {
  TC_KIND(ChoiceContr, ShortController)

 public:
  tc::Ref<ChoicePicture> picture;

  void on_create() override;

  virtual const PictureChoiceSpec& spec() const = 0;
  virtual tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) = 0;
  // Backdrops and scene objects beside the picture, made after it.
  virtual void create_scene() {}

  void enable_play_objects() override;
  void start_scene() override;
  bool decision_complete() const override;
  void idle_hint() override;
};

// Plays a sound by name, and stops every playing copy of one.
void family_sound(const std::string& name);
void stop_family_sound(const std::string& name);

}  // namespace game
