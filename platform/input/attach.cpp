/*
 * Feeds the script before begin_frame() so its events count in the same frame; the hooks keep
 * references to in.
 */
#include "platform/input/attach.h"

namespace tc {

void attach_input(World& w, Input& in, InputScript* script) {
  w.add_phase_hook(Phase::FrameStart, [&w, &in, script] {
    if (script) script->feed(in, w.frame());
    in.begin_frame();
  });
  w.set_key_source([&in](std::vector<int>& down, std::vector<int>& up) {
    down = in.keys_pressed();
    up = in.keys_released();
  });
}

}  // namespace tc
