#pragma once
// Short 38, the cabbage patch: a hungry rabbit and three cabbages in three colours. The
// child taps the cabbage in the target colour; the rabbit munches one of that colour happily
// (right) or frowns and pushes it away (wrong).
#include "shorts/common/picture_choice_family.h"

namespace game {

class obj_short_38_bean : public ChoicePicture {
  TC_KIND(obj_short_38_bean, ChoicePicture)
};

class obj_short_38_contr : public ChoiceContr {
  TC_KIND(obj_short_38_contr, ChoiceContr)

 public:
  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
};

// The cabbage patch's table, for tests.
const PictureChoiceSpec& short_38_spec();

}  // namespace game
