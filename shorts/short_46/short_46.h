#pragma once
// Short 46, the boy's chair: a tired boy and three little chairs. The bear asks for a colour,
// the child taps the chair in it; a chair of that colour comes to the boy, who sits down
// happily (right) or frowns and pushes it away (wrong).
#include "shorts/common/picture_choice_family.h"

namespace game {

class obj_short_46_chair : public ChoicePicture {
  TC_KIND(obj_short_46_chair, ChoicePicture)
};

class obj_short_46_contr : public ChoiceContr {
  TC_KIND(obj_short_46_contr, ChoiceContr)

 public:
  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
};

// The boy's chair table, for tests.
const PictureChoiceSpec& short_46_spec();

}  // namespace game
