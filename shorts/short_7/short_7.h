#pragma once
// Short 7, a placeholder: the canvas opens on an empty scene, nothing can be played and only
// the back button leaves. It sends no "enter" report and has no bear.
#include "curriculum/short_controller.h"

namespace game {

class obj_short_7_contr : public ShortController {
  TC_KIND(obj_short_7_contr, ShortController)

 public:
  void on_create() override;
};

}  // namespace game
