#pragma once
// Short 29, the puddle: a girl in the rain and three umbrellas. The bear asks for a colour,
// the child taps the umbrella in it; the girl opens one of that colour and splashes happily
// in the puddle (right), or the wind turns it inside out and blows it away (wrong).
#include "shorts/common/picture_choice_family.h"

namespace game {

class obj_short_29_puddle : public ChoicePicture {
  TC_KIND(obj_short_29_puddle, ChoicePicture)
};

class obj_short_29_contr : public ChoiceContr {
  TC_KIND(obj_short_29_contr, ChoiceContr)

 public:
  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
};

// The puddle's table, for tests.
const PictureChoiceSpec& short_29_spec();

}  // namespace game
