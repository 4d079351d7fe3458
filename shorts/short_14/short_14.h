#pragma once
// Short 14: a monster whose coloured parts wear the target colour, and three foods to feed
// it. Until it is fed it chatters now and then.
#include "shorts/common/picture_choice_family.h"

namespace game {

inline constexpr int kChatterFirstSeconds = 4;
inline constexpr int kChatterSeconds = 8;

class obj_short_14_monster : public ChoicePicture {
  TC_KIND(obj_short_14_monster, ChoicePicture)

 public:
  void on_create() override;
  /// 0: idle chatter, until a choice is made.
  void on_alarm(int n) override;
  /// Chatter returns to idle; the eaten food leaves its plate; the answer ends in idle.
  void on_animation_end(int track, const std::string& animation) override;
};

class obj_short_14_contr : public ChoiceContr {
  TC_KIND(obj_short_14_contr, ChoiceContr)

 public:
  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
};

}  // namespace game
