#pragma once
// Short 10: three seed packets on one picture; the chosen packet is planted and what grows
// shows the chosen colour.
#include "shorts/common/one_picture_choice.h"

namespace game {

class obj_short_10_seeds : public OnePicture {
  TC_KIND(obj_short_10_seeds, OnePicture)

 public:
  void on_create() override;
  /// Planting, then "right" or "wrong"; the game ends after that.
  void on_animation_end(int track, const std::string& animation) override;

  const ChoiceLayout& layout() const override;
  void colour_choices(const std::vector<int>& colours) override;
  void react() override;
};

class obj_short_10_contr : public OnePictureContr {
  TC_KIND(obj_short_10_contr, OnePictureContr)

 public:
  OnePictureMember member() const override;
  tc::Ref<OnePicture> create_picture(double px, double py) override;
};

}  // namespace game
