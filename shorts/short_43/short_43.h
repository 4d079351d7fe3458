#pragma once
// Short 43, the service station: three paint cans stand in front of a car waiting for its
// coat. The child taps the can in the target colour; the mechanic sprays the car with it and
// is pleased (right), or shakes his head at the new coat (wrong).
#include "shorts/common/picture_choice_family.h"

namespace game {

class obj_short_43_mechanic : public ChoicePicture {
  TC_KIND(obj_short_43_mechanic, ChoicePicture)
};

class obj_short_43_contr : public ChoiceContr {
  TC_KIND(obj_short_43_contr, ChoiceContr)

 public:
  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
};

// The service station's table, for tests.
const PictureChoiceSpec& short_43_spec();

}  // namespace game
