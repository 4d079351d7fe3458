#pragma once
// The sky of short 41: the target colour's space picture with three things hidden in it. A
// press on a thing not yet found reveals it and names it; the third find ends the game.
#include <array>
#include <string>

#include "kit/touchable.h"

namespace game {

class obj_short_41_space : public tc::Touchable {
  TC_KIND(obj_short_41_space, tc::Touchable)

 public:
  // The words the find lines are built from; set by the controller.
  std::string star_name_1, star_name_2, star_name_3;
  // The tap rectangles in room units: left, top, right, bottom; set by the controller.
  std::array<double, 4> bbox_1{}, bbox_2{}, bbox_3{};
  // The bases the things' animations are named from.
  std::string name_1, name_2, name_3;
  int done_1 = 0, done_2 = 0, done_3 = 0;  // 1 once found

  // Thing k (0, 1 or 2)'s fields.
  std::string& star_name(int k);
  std::array<double, 4>& bbox(int k);
  const std::array<double, 4>& bbox(int k) const;
  std::string& name(int k);
  int& done(int k);
  int done(int k) const;

  void on_create() override;
  /// Alarm 0, two seconds after the third find: the game is over.
  void on_alarm(int n) override;
  /// A revealed thing goes on to its found idle.
  void on_step() override;
  /// At the primary pointer: the first thing there not yet found, or a miss.
  void on_mt_press() override;

  // The whole scene square, whatever the picture's size.
  tc::HitRect mt_bbox() const override;
};

}  // namespace game
