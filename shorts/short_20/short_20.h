#pragma once
// Short 20, tricycle repair: a monkey's tricycle has lost its paint, and three pots of paint
// stand below it. The child taps the pot in the target colour; the tricycle takes the chosen
// colour and the monkey rides off happily (right) or tumbles off it (wrong).
#include "shorts/common/picture_choice_family.h"

namespace game {

// The tricycle's bare metal before it is painted.
inline constexpr int kTricycleBare = 12964054;

class obj_short_20_tricycle : public ChoicePicture {
  TC_KIND(obj_short_20_tricycle, ChoicePicture)
};

class obj_short_20_contr : public ChoiceContr {
  TC_KIND(obj_short_20_contr, ChoiceContr)

 public:
  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
};

}  // namespace game
