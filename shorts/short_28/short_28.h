#pragma once
// Short 28, the sweet maker: a cream machine with two levers, each over a tank of cream in
// its own colour, before a sweet maker and his cake. The child pulls the lever of the target
// colour; the cake gets cream of the chosen colour and the sweet maker cheers (right) or
// frowns (wrong).
#include <string>

#include "shorts/common/picture_choice_family.h"

namespace game {

class obj_short_28_levers;

// The sweet maker and his cake: no touches of its own, drawn clipped behind the machine.
class obj_short_28_confectioner : public tc::Instance {
  TC_KIND(obj_short_28_confectioner, tc::Instance)

 public:
  tc::Ref<obj_short_28_levers> levers;

  void on_create() override;
  /// Clipped to the scene square.
  void on_draw() override;
  /// The sweet maker's ending is over: he holds his pose and the game ends.
  void on_animation_end(int track, const std::string& animation) override;

  // Puts the chosen cream on the cake and plays the ending it deserves.
  void react(int colour, bool right);
};

// The machine's two levers: the picture the child chooses on, drawn whole, still until one
// is pulled.
class obj_short_28_levers : public ChoicePicture {
  TC_KIND(obj_short_28_levers, ChoicePicture)

 public:
  tc::Ref<obj_short_28_confectioner> confectioner;

  /// The pulled lever's animation is over: the sweet maker takes the cream.
  void on_animation_end(int track, const std::string& animation) override;

 protected:
  void after_decision(int k) override;
};

class obj_short_28_contr : public ChoiceContr {
  TC_KIND(obj_short_28_contr, ChoiceContr)

 public:
  tc::Ref<obj_short_28_confectioner> confectioner;

  const PictureChoiceSpec& spec() const override;
  tc::Ref<ChoicePicture> create_picture(double px, double py, int depth) override;
  void create_scene() override;
  void start_scene() override;
};

// The machine's table, for tests.
const PictureChoiceSpec& short_28_spec();

}  // namespace game
