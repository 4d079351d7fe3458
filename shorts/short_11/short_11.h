#pragma once
// Short 11: three keys and a lock whose coloured parts wear the target colour; the chosen
// key tries the lock.
#include "shorts/common/picture_choice_family.h"

namespace game {

class obj_short_11_lock : public ChoicePicture {
  TC_KIND(obj_short_11_lock, ChoicePicture)
};

class obj_short_11_contr : public ChoiceContr {
  TC_KIND(obj_short_11_contr, ChoiceContr)

 public:
  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
};

}  // namespace game
