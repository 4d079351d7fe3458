#pragma once
// Short 21, coloured pasta: two bowls of pasta in two colours, steaming on the table, and a
// hungry kitten with a fork. The child taps the pasta in the target colour; the kitten eats
// it up (right) or tastes it and pulls a face (wrong). Each pasta has its own endings.
#include "shorts/common/picture_choice_family.h"

namespace game {

// The bowls and plain noodles before any colour.
inline constexpr int kPastaPlain = 11990271;

class obj_short_21_pasta : public ChoicePicture {
  TC_KIND(obj_short_21_pasta, ChoicePicture)
};

class obj_short_21_contr : public ChoiceContr {
  TC_KIND(obj_short_21_contr, ChoiceContr)

 public:
  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
};

}  // namespace game
