#pragma once
// Turns SDL events into queued input: the mouse is touch device 0, touch fingers take
// devices 0-4 in the order they land; Backspace, Escape and the phone's back button
// are the back key.
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include <SDL2/SDL.h>

#include "platform/input/input.h"

namespace tc {

// Window pixel -> room coordinates (the view's inverse transform).
using PixelToRoom = std::function<std::pair<double, double>(double px, double py)>;

class SdlInputBackend {
 public:
  explicit SdlInputBackend(PixelToRoom to_room) : to_room_(std::move(to_room)) {}
  // Handles an input event; false when the event is not input.
  bool handle(const SDL_Event& e, Input& in);
  // SDL's key code -> our key code, or -1 for keys the game does not use.
  static int key_code(SDL_Keycode k);

 private:
  int device_for_finger(SDL_FingerID id, bool allocate);
  PixelToRoom to_room_;
  std::array<SDL_FingerID, kTouchDevices> fingers_{};
  std::array<bool, kTouchDevices> finger_used_{};
};

}  // namespace tc
