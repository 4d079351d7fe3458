#pragma once
// Short 14: a monster whose coloured parts wear the target colour, and three foods to feed
// it. Until it is fed it chatters now and then.
#include "shorts/common/one_picture_choice.h"

namespace game {

inline constexpr int kChatterFirstSeconds = 4;
inline constexpr int kChatterSeconds = 8;

class obj_short_14_monster : public OnePicture {
  TC_KIND(obj_short_14_monster, OnePicture)

 public:
  void on_create() override;
  /// 0: idle chatter, until a choice is made.
  void on_alarm(int n) override;
  /// Eating, then the right or wrong answer; back to idle at the end of that.
  void on_animation_end(int track, const std::string& animation) override;

  const ChoiceLayout& layout() const override;
  void colour_choices(const std::vector<int>& colours) override;
  void react() override;
};

class obj_short_14_contr : public OnePictureContr {
  TC_KIND(obj_short_14_contr, OnePictureContr)

 public:
  OnePictureMember member() const override;
  tc::Ref<OnePicture> create_picture(double px, double py) override;
};

}  // namespace game
