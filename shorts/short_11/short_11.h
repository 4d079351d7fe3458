#pragma once
// Short 11: three keys and a lock whose coloured parts wear the target colour; the chosen
// key tries the lock.
#include "shorts/common/one_picture_choice.h"

namespace game {

class obj_short_11_lock : public OnePicture {
  TC_KIND(obj_short_11_lock, OnePicture)

 public:
  void on_create() override;
  /// The key's try ends the game.
  void on_animation_end(int track, const std::string& animation) override;

  const ChoiceLayout& layout() const override;
  bool guards_with_done() const override { return false; }
  void colour_choices(const std::vector<int>& colours) override;
  void react() override;
};

class obj_short_11_contr : public OnePictureContr {
  TC_KIND(obj_short_11_contr, OnePictureContr)

 public:
  OnePictureMember member() const override;
  tc::Ref<OnePicture> create_picture(double px, double py) override;
};

}  // namespace game
