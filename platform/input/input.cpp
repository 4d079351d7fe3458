/*
 * Collects raw touch and key events in a queue and turns them into per-frame state. The queue_
 * methods may run at any point between frames; nothing they add is visible until begin_frame()
 * replays the queue in arrival order. After that, the pressed and released edges last until the
 * next begin_frame(), while held state and positions carry over.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace tc {
namespace {
// The idle state returned for a device number out of range, so readers need no check of their own.
const TouchState kNoTouch{};

bool contains(const std::vector<int>& v, int k) { return std::find(v.begin(), v.end(), k) != v.end(); }
}  // namespace

Input& input() {
  static Input i;
  return i;
}

int key_from_name(const std::string& raw) {
  std::string name;
  for (char c : raw) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::map<std::string, int> names = {
      {"back", kKeyBack},       {"backspace", kKeyBack}, {"escape", kKeyBack},
      {"tab", kKeyTab},         {"enter", kKeyEnter},    {"shift", kKeyShift},
      {"control", kKeyControl}, {"ctrl", kKeyControl},   {"alt", kKeyAlt},
      {"space", kKeySpace},     {"pageup", kKeyPageUp},  {"pagedown", kKeyPageDown},
      {"end", kKeyEnd},         {"home", kKeyHome},      {"left", kKeyLeft},
      {"up", kKeyUp},           {"right", kKeyRight},    {"down", kKeyDown},
      {"delete", kKeyDelete},
  };
  if (auto it = names.find(name); it != names.end()) return it->second;
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  // Function keys: "f5" gives n = 5 and code 116, while "f13" falls through to -1. A bare "f" was
  // already taken as a letter above.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
      n = n * 10 + (name[i] - '0');
    }
    if (n >= 1 && n <= 12) return 111 + n;  // F1 is 112
  }
  return -1;
}

void Input::queue_press(int d, double x, double y) {
  if (d >= 0 && d < kTouchDevices) queue_.push_back({RawEvent::Press, d, x, y});
}
void Input::queue_move(int d, double x, double y) {
  if (d >= 0 && d < kTouchDevices) queue_.push_back({RawEvent::Move, d, x, y});
}
void Input::queue_release(int d, double x, double y) {
  if (d >= 0 && d < kTouchDevices) queue_.push_back({RawEvent::Release, d, x, y});
}
void Input::queue_key_down(int code) { queue_.push_back({RawEvent::KeyDown, code, 0, 0}); }
void Input::queue_key_up(int code) { queue_.push_back({RawEvent::KeyUp, code, 0, 0}); }

void Input::begin_frame() {
  // Edges last one frame, so they are cleared before the queue is replayed.
  for (TouchState& t : touch_) t.pressed = t.released = false;
  keys_down_.clear();
  keys_up_.clear();
  for (const RawEvent& e : queue_) {
    switch (e.type) {
      case RawEvent::Press: {
        TouchState& t = touch_[e.device];
        // A second press without a release moves the touch but makes no new edge. A press and
        // release in the same frame leave both edges set and held false, so a quick tap is not
        // lost.
        if (!t.held) t.pressed = true;
        t.held = true;
        t.x = e.x;
        t.y = e.y;
        break;
      }
      case RawEvent::Move:
        touch_[e.device].x = e.x;
        touch_[e.device].y = e.y;
        break;
      case RawEvent::Release: {
        TouchState& t = touch_[e.device];
        if (t.held) t.released = true;
        t.held = false;
        t.x = e.x;
        t.y = e.y;
        break;
      }
      case RawEvent::KeyDown:
        // Key events carry their code in the device field. Repeats of a key already held are
        // ignored, so auto-repeat gives one edge.
        if (!contains(keys_held_, e.device)) {
          keys_held_.push_back(e.device);
          keys_down_.push_back(e.device);
        }
        break;
      case RawEvent::KeyUp:
        if (contains(keys_held_, e.device)) {
          std::erase(keys_held_, e.device);
          keys_up_.push_back(e.device);
        }
        break;
    }
  }
  queue_.clear();
}

const TouchState& Input::device(int d) const {
  if (d < 0 || d >= kTouchDevices) return kNoTouch;
  return touch_[d];
}

bool Input::key_pressed(int code) const { return contains(keys_down_, code); }
bool Input::key_released(int code) const { return contains(keys_up_, code); }
bool Input::key_held(int code) const { return contains(keys_held_, code); }

// Position and queued events stay. With held now false, the finger's later release makes no
// released edge either.
void Input::clear_primary() {
  TouchState& t = touch_[0];
  t.pressed = t.released = t.held = false;
}

void Input::reset() {
  queue_.clear();
  touch_ = {};
  keys_held_.clear();
  keys_down_.clear();
  keys_up_.clear();
}

}  // namespace tc
