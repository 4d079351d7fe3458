/*
 * Translates SDL mouse, touch and keyboard events into calls that queue input on an Input object.
 * The event loop passes each event to handle, which converts positions with the to_room_ callback
 * and keys with key_code. Fingers keep a device number from landing to lifting through the
 * fingers_ and finger_used_ arrays, so a finger's down event has to come before its motion and up
 * events.
 */
#include "platform/input/sdl_input.h"

namespace tc {

int SdlInputBackend::key_code(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE:
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return kKeyBack;
    case SDLK_TAB: return kKeyTab;
    case SDLK_RETURN: return kKeyEnter;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return kKeyShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return kKeyControl;
    case SDLK_LALT:
    case SDLK_RALT: return kKeyAlt;
    case SDLK_SPACE: return kKeySpace;
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    case SDLK_END: return kKeyEnd;
    case SDLK_HOME: return kKeyHome;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_UP: return kKeyUp;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_DELETE: return kKeyDelete;
    default: break;
  }
  // SDL letter codes are lower case while ours are upper case, so SDLK_c becomes 'A' + 2, which is
  // 'C'.
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
  return -1;
}

// A finger already known keeps its slot; a new one takes the lowest free slot. With slots 0 and 1
// held, lifting the first makes 0 the next one given out.
int SdlInputBackend::device_for_finger(SDL_FingerID id, bool allocate) {
  for (int d = 0; d < kTouchDevices; ++d)
    if (finger_used_[d] && fingers_[d] == id) return d;
  if (!allocate) return -1;
  for (int d = 0; d < kTouchDevices; ++d)
    if (!finger_used_[d]) {
      finger_used_[d] = true;
      fingers_[d] = id;
      return d;
    }
  return -1;  // a sixth finger is ignored
}

// True means the event was of an input type, even when nothing was queued for it.
bool SdlInputBackend::handle(const SDL_Event& e, Input& in) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      // Touches arrive twice (as fingers and as a synthetic mouse); keep the fingers.
      if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID)
        return true;
      int px = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
      int py = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
      auto [x, y] = to_room_(px, py);
      if (e.type == SDL_MOUSEMOTION) {
        in.queue_move(0, x, y);
      } else if (e.button.button == SDL_BUTTON_LEFT) {
        // Other mouse buttons are consumed without queuing anything.
        if (e.type == SDL_MOUSEBUTTONDOWN)
          in.queue_press(0, x, y);
        else
          in.queue_release(0, x, y);
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Only a landing finger may claim a slot, so motion or lifting of an ignored finger yields
      // -1 and is dropped.
      int d = device_for_finger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (d < 0) return true;
      // SDL gives finger positions as fractions of the window, but to_room_ wants pixels: 0.5
      // across an 800 wide window is 400.
      SDL_Window* w = SDL_GetWindowFromID(e.tfinger.windowID);
      int ww = 0, wh = 0;
      if (w) SDL_GetWindowSize(w, &ww, &wh);
      auto [x, y] = to_room_(e.tfinger.x * ww, e.tfinger.y * wh);
      if (e.type == SDL_FINGERDOWN) {
        in.queue_press(d, x, y);
      } else if (e.type == SDL_FINGERMOTION) {
        in.queue_move(d, x, y);
      } else {
        in.queue_release(d, x, y);
        // Without this, slots would run out as fingers with new ids landed.
        finger_used_[d] = false;
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends repeated down events; only the first may count as a press.
      if (e.key.repeat) return true;
      int code = key_code(e.key.keysym.sym);
      if (code < 0) return true;
      if (e.type == SDL_KEYDOWN)
        in.queue_key_down(code);
      else
        in.queue_key_up(code);
      return true;
    }
    default: return false;
  }
}

}  // namespace tc
