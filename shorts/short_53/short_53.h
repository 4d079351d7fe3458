#pragma once
// Short 53, two-colour balls: a boy waits for a ball, and three balls lie beside him, each
// painted in two colours. The sentence names the target colour together with its partner;
// the right ball has the target as its main colour and the partner as its second one. One
// ball dragged onto the boy decides the game: he dresses in its colours and is glad or sad.
// The game moves the partner colour's progress as well as the target's.
#include <array>
#include <string>

#include "curriculum/short_controller.h"
#include "shell/drag.h"

namespace game {

class obj_short_53_contr;
class obj_short_53_boy;

inline constexpr int kBallCount = 3;
inline constexpr double kBallsWeight = 1.3;
inline constexpr int kBallNoColour = 16777215;
inline constexpr int kBoyDepth = -1;
inline constexpr int kBallDepth = -3;
inline constexpr int kBallHeldDepth = -4;
inline constexpr double kBallSnap = 10;         // nearer than this to its place: a tap
inline constexpr double kMarkerFade = 0.2;      // the place marker's fall a held frame
inline constexpr int kBallHintSeconds = 12;     // after a ball is back on its place
// The ball picture's nominal size, for a touch box when the picture is missing.
inline constexpr double kBallPictureW = 86, kBallPictureH = 80;
// The touch box, in picture pixels from the ball picture's top-left corner.
inline constexpr double kBallBoxLeft = -15, kBallBoxTop = -10;
inline constexpr double kBallBoxRight = 100, kBallBoxBottom = 90;

// The sentence set for a target and its partner colour. Only pink, purple and brown have
// two partners and look at which one came; any other target has one set.
int sentence_set(int target, int partner);

struct BallPlace {
  double x, y;  // from the scene centre, times g_scale
};
inline constexpr std::array<BallPlace, kBallCount> coord_ball{{{210, 145}, {90, 70}, {210, 40}}};

// The boy's rectangle, from the scene centre, times g_scale: a ball whose centre lies in it
// (edges included) is given to him.
struct BoyZone {
  double left, top, right, bottom;
  bool holds(double px, double py) const;
};
inline constexpr BoyZone kBoyZone{-270, -60, -60, 270};
// Where the drag hint takes the hand: inside the boy's rectangle.
inline constexpr double kHintDestX = -105, kHintDestY = 105;

class obj_short_53_ball : public obj_drag {
  TC_KIND(obj_short_53_ball, obj_drag)

 public:
  int col_0 = kBallNoColour;  // main colour: the ball picture; the boy's slot7_1, slot7_2
  int col_1 = kBallNoColour;  // second colour: the overlay; the boy's slot8_1, slot8_2
  int spr_b_t = tc::kNoPicture;  // the overlay: right or wrong ball's pattern
  double t_alpha = 1;         // the place marker's opacity
  int done = 0;               // 1 once any ball has been given to the boy
  int flying = 0;             // 1 while it glides back to its place
  double start_x = 0, start_y = 0;
  int spr_b = tc::kNoPicture;  // the ball picture
  int spr_t = tc::kNoPicture;  // the place marker
  tc::Ref<obj_short_53_contr> contr;

  void on_create() override;
  void on_mt_press() override;
  /// The release of the touch that holds it, wherever it lifts.
  void on_mt_global_release() override;
  /// After the drag base's move: the place marker fades while the ball is held.
  void on_step() override;
  void on_path_end() override;
  /// The place marker at the start point, then the ball and its overlay in their colours.
  void on_draw() override;
  /// A box a little larger than the ball, so small fingers catch it.
  tc::HitRect mt_bbox() const override;

  bool is_right() const;

 private:
  void give_to_boy(obj_short_53_boy& boy);
  void back_on_place();
};

class obj_short_53_boy : public tc::Instance {
  TC_KIND(obj_short_53_boy, tc::Instance)

 public:
  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
  /// Clipped to the scene square.
  void on_draw() override;

  // Wears the given ball's colours and plays his joy or his sadness.
  void take_ball(const obj_short_53_ball& ball);
};

class obj_short_53_contr : public ShortController {
  TC_KIND(obj_short_53_contr, ShortController)

 public:
  int num = 1;                  // the sentence set
  int partner = kBallNoColour;  // the partner colour this game teaches with the target
  std::array<tc::Ref<obj_short_53_ball>, kBallCount> balls;
  tc::Ref<obj_short_53_boy> boy;

  void on_create() override;
  void start_scene() override;
  void enable_play_objects() override;
  void idle_hint() override;
  // The partner as the progress record spells it: a record may hold light blue in either
  // shade, and the progress update finds the partner's entry by its value.
  int learning_partner() const override;

  bool ball_held() const;
  // The ball of the target with the partner as its second colour.
  obj_short_53_ball* right_ball() const;
  std::string line(int phase) const;  // "shorts_g53_p" + num + "_" + phase
};

}  // namespace game
