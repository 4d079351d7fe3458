#pragma once
// Short 6, sewing: three patches under a sock with a hole. A patch carried into the hole is
// taken at once, flies in and shrinks; the sock is mended with a patch of the target colour
// and goes wrong with any other.
#include <string>

#include "platform/runtime/ref.h"
#include "shorts/common/piece_game.h"

namespace game {

inline constexpr const char* kSockSkeleton = "shorts/short_6/7_color_sock.json";

inline constexpr const char* snd_short_6_sock_yes = "snd_short_6_sock_yes";
inline constexpr const char* snd_short_6_sock_no = "snd_short_6_sock_no";

inline constexpr double kPatchShrink = 0.1;    // scale lost a frame inside the hole
inline constexpr double kPatchSmallest = 0.45;  // times g_scale

class obj_short_6_patch : public obj_short_piece {
  TC_KIND(obj_short_6_patch, obj_short_piece)

 public:
  /// After the drag base has moved it: taken by the hole, shrinking inside it.
  void on_step() override;
  void on_draw() override;

 private:
  // The hole's judgement of a shrunk patch.
  void release_handling();
};

class obj_short_6_sock : public tc::Instance {
  TC_KIND(obj_short_6_sock, tc::Instance)

 public:
  int num = 0;  // the patch it was given
  int success = 0;

  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
  /// Clipped to the scene square.
  void on_draw() override;
  void react(int patch_num, bool target);
  const std::string& animation() const;
};

class obj_short_6_contr : public PieceGameContr {
  TC_KIND(obj_short_6_contr, PieceGameContr)

 public:
  int sock_color = 16777215;
  tc::Ref<obj_short_6_sock> sock;

  void on_create() override;
  bool presses_ignored() const override;
};

// The first of the shuffled colours that is neither black nor one of `taken`.
int pick_sock_colour(std::vector<int> shuffled, const std::vector<int>& taken);

}  // namespace game
