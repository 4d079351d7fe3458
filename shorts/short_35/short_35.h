#pragma once
// Short 35, the builder's paint: three buckets of paint in front of a little white house.
// The child taps the bucket in the target colour; the builder dips his brush in it and paints
// the house, then cheers (right) or frowns at the colour (wrong).
#include "shorts/common/picture_choice_family.h"

namespace game {

class obj_short_35_builder : public ChoicePicture {
  TC_KIND(obj_short_35_builder, ChoicePicture)

 public:
  /// "paint": the brush touches the house, which takes the chosen colour.
  void on_animation_event(int track, const std::string& event) override;
};

class obj_short_35_contr : public ChoiceContr {
  TC_KIND(obj_short_35_contr, ChoiceContr)

 public:
  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
};

// The builder's table, for tests.
const PictureChoiceSpec& short_35_spec();

}  // namespace game
