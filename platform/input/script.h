#pragma once
// Scripted input: lets tests and headless runs play the game from a text file, one
// event a line:
//   FRAME press|move|release DEVICE X Y     (room coordinates)
//   FRAME key back|NAME                      (down in FRAME, up in the next frame)
// "#" starts a comment; blank lines are skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace tc {

struct ScriptEvent {
  enum Kind { Press, Move, Release, Key } kind = Press;
  uint64_t frame = 0;
  int device = 0;
  double x = 0, y = 0;
  int key = -1;
};

struct ScriptParse {
  std::vector<ScriptEvent> events;  // in file order
  std::string error;                // empty when the whole script was understood
  bool ok() const { return error.empty(); }
};

ScriptParse parse_input_script(const std::string& text);

// No script the game is tested with comes near this many bytes.
inline constexpr uint64_t kMaxScriptBytes = 16u << 20;
// Reads and parses the script file at `path`; a folder, more than kMaxScriptBytes or a file
// that cannot be read is an error, as bad text is.
ScriptParse read_input_script(const std::string& path);

// A run with no frame limit ends after the script's last event; one hour of play is the
// longest such run, so a stray frame number cannot keep a headless run going for ever.
inline constexpr uint64_t kMaxUnlimitedScriptFrames = 60ull * 60 * 60;

class InputScript {
 public:
  InputScript() = default;
  explicit InputScript(std::vector<ScriptEvent> events);
  // Queues into `in` every event of `frame` (and the key releases due in it).
  void feed(Input& in, uint64_t frame);
  // The last frame that has an event, so a run knows when the script is over.
  uint64_t last_frame() const;

 private:
  std::vector<ScriptEvent> events_;
  std::vector<std::pair<uint64_t, int>> key_ups_;
};

}  // namespace tc
