#pragma once
// Short 27, a placeholder: an empty scene whose repeat-task button slides in once the
// intro has run; the idle timer keeps running but points at nothing.
#include "curriculum/short_controller.h"

namespace game {

class obj_short_27_contr : public ShortController {
  TC_KIND(obj_short_27_contr, ShortController)

 public:
  void on_create() override;
};

}  // namespace game
