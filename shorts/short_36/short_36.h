#pragma once
// Short 36, the bakery: three doughs in three colours on the baker's table. The child taps the
// dough in the target colour; the baker bakes it into a loaf in that colour (right) or shrugs
// it away (wrong).
#include "shorts/common/picture_choice_family.h"

namespace game {

class obj_short_36_dough : public ChoicePicture {
  TC_KIND(obj_short_36_dough, ChoicePicture)
};

class obj_short_36_contr : public ChoiceContr {
  TC_KIND(obj_short_36_contr, ChoiceContr)

 public:
  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
};

// The bakery's table, for tests and for the other bakery objects.
const PictureChoiceSpec& short_36_spec();

}  // namespace game
