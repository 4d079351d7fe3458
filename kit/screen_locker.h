#pragma once
// The touch blocker that lies under a modal frame: it covers the whole room, swallows every
// press that reaches it and tells its owner, so a tap outside the frame can close it.
#include "kit/touchable.h"

namespace tc {

class ScreenLocker : public Touchable {
  TC_KIND(ScreenLocker, Touchable)

 public:
  InstRef obj;          // owner told of presses; none: presses are only swallowed
  int ev = 0;           // owner's user event run on a press
  int shade = 0x000000;
  double shade_alpha = 0.5;  // how dark the room below looks (times image_alpha)

  void on_mt_press() override;
  void on_draw() override;
  HitRect mt_bbox() const override;
};

}  // namespace tc
