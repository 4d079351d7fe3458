#pragma once
// Connects the input state to a world's frame: sampled at frame start, key edges
// delivered as key events, and a script (when given) queued just before sampling.
#include "platform/input/input.h"
#include "platform/input/script.h"
#include "platform/runtime/world.h"

namespace tc {

// `script` may be null; it must outlive the world's use of it.
void attach_input(World& w, Input& in, InputScript* script = nullptr);

}  // namespace tc
