#pragma once
// Short 54, the hat shop: six hats on a wardrobe's shelves, in two columns of three, and a
// girl whose dress and hair bows show the colour she wants. The child taps the hat in that
// colour; it flies onto her head and stays (right) or slides off again (wrong).
#include "shorts/common/picture_choice_family.h"

namespace game {

class obj_short_54_hats : public ChoicePicture {
  TC_KIND(obj_short_54_hats, ChoicePicture)
};

class obj_short_54_contr : public ChoiceContr {
  TC_KIND(obj_short_54_contr, ChoiceContr)

 public:
  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
};

// The hat shop's table, for tests.
const PictureChoiceSpec& short_54_spec();

}  // namespace game
