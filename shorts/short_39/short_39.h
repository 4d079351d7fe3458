#pragma once
// Short 39, a placeholder: the canvas opens on an empty scene and nothing follows; only
// the back button or the back key leaves, saving nothing. It reports nothing either.
#include "curriculum/short_controller.h"

namespace game {

class obj_short_39_contr : public ShortController {
  TC_KIND(obj_short_39_contr, ShortController)

 public:
  void on_create() override;
};

}  // namespace game
