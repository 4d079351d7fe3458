#pragma once
// Touch devices 0-4, the back key and desktop keys, sampled once at the start of each
// frame. Backends (SDL events, test scripts) queue raw events; begin_frame() turns
// them into this frame's edges.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tc {

inline constexpr int kTouchDevices = 5;

// Key codes (virtual-key numbering). The back key is one code for Backspace, Escape
// and a phone's back button.
enum Key : int {
  kKeyBack = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyShift = 16,
  kKeyControl = 17,
  kKeyAlt = 18,
  kKeySpace = 32,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyEnd = 35,
  kKeyHome = 36,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyDelete = 46,
  // '0'-'9' and 'A'-'Z' are their ASCII codes.
};

// The key code for a name used in input scripts ("back", "space", "a", "f1"...), or -1.
int key_from_name(const std::string& name);

struct TouchState {
  bool held = false;
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
  double x = 0, y = 0;    // room coordinates (last known once lifted)
};

class Input {
 public:
  // ---- raw events from a backend, in room coordinates ----
  void queue_press(int device, double x, double y);
  void queue_move(int device, double x, double y);
  void queue_release(int device, double x, double y);
  void queue_key_down(int code);
  void queue_key_up(int code);

  // Applies the queued events: this frame's edges, held state and positions.
  void begin_frame();

  const TouchState& device(int d) const;
  bool pressed(int d) const { return device(d).pressed; }
  bool released(int d) const { return device(d).released; }
  bool held(int d) const { return device(d).held; }
  double x(int d) const { return device(d).x; }
  double y(int d) const { return device(d).y; }

  bool key_pressed(int code) const;
  bool key_released(int code) const;
  bool key_held(int code) const;
  const std::vector<int>& keys_pressed() const { return keys_down_; }
  const std::vector<int>& keys_released() const { return keys_up_; }

  // Forgets the primary pointer's state (device 0) until its next press, so a press
  // already taken is not seen again by anyone this frame.
  void clear_primary();
  // Drops everything: queued events, edges and held state.
  void reset();

 private:
  struct RawEvent {
    enum Type { Press, Move, Release, KeyDown, KeyUp } type;
    int device;
    double x, y;
  };
  std::vector<RawEvent> queue_;
  std::array<TouchState, kTouchDevices> touch_{};
  std::vector<int> keys_held_, keys_down_, keys_up_;
};

// The process-wide input state the game reads.
Input& input();

}  // namespace tc
