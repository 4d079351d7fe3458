#pragma once
// Short 12, a placeholder: an empty scene whose repeat-task button slides in once the canvas
// has opened; the idle timer runs but gives no hint.
#include "curriculum/short_controller.h"

namespace game {

class obj_short_12_contr : public ShortController {
  TC_KIND(obj_short_12_contr, ShortController)

 public:
  void on_create() override;
};

}  // namespace game
