#pragma once
// Short 26, the coloured musician: a penguin stands on a stage with a guitar, and three
// coloured strings lie across the bottom of the scene. The child plucks the string in the
// target colour; the strings slide away and the penguin plays a merry tune (right) or a
// sour jangle (wrong).
#include "shorts/common/picture_choice_family.h"

namespace game {

inline constexpr int kStringsWaitSeconds = 2;  // from the pluck to the musician's ending
inline constexpr double kStringsSlide = 10;    // room units a frame, not scaled
inline constexpr double kStringsSlideDepth = 320;  // times g_scale, below the start
inline constexpr double kPlayingMusicGain = 0.3;

class obj_short_26_artist;

// The strings: the picture of the choice. After the pluck they wait, then slide down out of
// the scene and hand the ending to the musician.
class obj_short_26_guitar : public ChoicePicture {
  TC_KIND(obj_short_26_guitar, ChoicePicture)

 public:
  int sliding = 0;      // 1 from the end of the wait on
  double start_y = 0;   // where the strings stood before sliding
  tc::Ref<obj_short_26_artist> artist;

  /// 0: the wait after the pluck is over.
  void on_alarm(int n) override;
  void on_step() override;
  /// Every animation of the strings goes back to "idle" when it ends.
  void on_animation_end(int track, const std::string& animation) override;

 protected:
  void after_decision(int k) override;
};

// The musician: drawn clipped, takes no touches; plays the ending the strings hand it.
class obj_short_26_artist : public tc::Instance {
  TC_KIND(obj_short_26_artist, tc::Instance)

 public:
  tc::Ref<obj_short_26_guitar> strings;

  void on_create() override;
  void on_draw() override;
  void on_animation_end(int track, const std::string& animation) override;
  // "action1" with the right sound, or "action2" with the wrong sound.
  void play_ending(bool right);
};

class obj_short_26_contr : public ChoiceContr {
  TC_KIND(obj_short_26_contr, ChoiceContr)

 public:
  int spr_bg = tc::kNoPicture;
  tc::Ref<obj_short_26_artist> artist;

  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
  void create_scene() override;
  void start_scene() override;
  void on_draw() override;
};

}  // namespace game
