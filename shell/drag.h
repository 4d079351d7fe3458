#pragma once
// The drag base: follows the touch that pressed it, with its grab offset, and stays inside
// the scene square of the shorts. Descendants call these handlers before their own.
#include "kit/touchable.h"

namespace game {

// The scene square the drag base keeps instances in (room units).
struct SceneSquare {
  double left, top, right, bottom;
};
SceneSquare scene_square();

// User event of a dragged object after every move.
inline constexpr int kDragMoved = 15;

class obj_drag : public tc::Touchable {
  TC_KIND(obj_drag, tc::Touchable)

 public:
  static constexpr double kReturnSpeed = 35;  // the glide home, units a frame (not scaled)

  int md = 0;               // 1 while dragged
  double md_x = 0, md_y = 0;  // grab offset: position minus touch point at the press

  void on_mt_press() override;
  void on_mt_global_release() override;
  /// Lets go at once and runs the drop rules as for a lift: a held object taken out of play
  /// must not freeze mid-scene, nor follow the next touch once it is back in play.
  void on_mt_disabled_while_held() override;
  /// Follows the touch, then pushes back into the scene square; kDragMoved after each move.
  void on_step() override;
  /// Alt logs the offset from the scene's centre (desktop layout aid).
  void on_key_press(int key) override;
  /// kDragMoved is the hook after every move; the base's does nothing.
  void on_user(int n) override;

  // Glides in a straight line to (tx, ty) at `speed`; the path-end event comes on arrival.
  void glide_to(double tx, double ty, double speed);
  // Sends an object released on nothing home: further than `snap` from (home_x, home_y) it
  // glides there at kReturnSpeed and this is true; nearer, it is put home at once (or, when
  // `snap_near` is false, stays where it was let go) and this is false.
  bool send_home_or_snap(double home_x, double home_y, double snap, bool snap_near = true);
};

}  // namespace game
