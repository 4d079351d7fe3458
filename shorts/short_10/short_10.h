#pragma once
// Short 10: three seed packets on one picture; the chosen packet is planted and what grows
// shows the chosen colour.
#include "shorts/common/picture_choice_family.h"

namespace game {

class obj_short_10_seeds : public ChoicePicture {
  TC_KIND(obj_short_10_seeds, ChoicePicture)

 protected:
  /// What grows wears the chosen colour: in the right plant or in the wrong one.
  void after_decision(int k) override;
};

class obj_short_10_contr : public ChoiceContr {
  TC_KIND(obj_short_10_contr, ChoiceContr)

 public:
  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
};

}  // namespace game
