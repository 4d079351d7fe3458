/*
 * Reads a text script of timed input and plays it into an Input frame by frame. read_input_script
 * loads the file within a size limit and parse_input_script turns each line into an event, or the
 * whole script into one error message. InputScript then keeps the events sorted by frame, and
 * feed() queues those due, which should happen before that frame's begin_frame().
 */
#include "platform/input/script.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tc {
namespace {
// The whole word must be a finite number: "12x" fails because stod uses 2 of its 3 characters.
// stod throws on words that aren't numbers or are out of range, which also counts as a failure.
bool parse_number(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}
}  // namespace

ScriptParse parse_input_script(const std::string& text) {
  ScriptParse result;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    result.error = "input script line " + std::to_string(number) + ": " + why;
    // Drops the events read so far, so a caller never gets half a script along with an error.
    result.events.clear();
    return result;
  };
  while (std::getline(lines, line)) {
    ++number;
    // Comments are cut after the line is counted, so error messages give the line number an editor
    // shows.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;

    ScriptEvent e;
    double frame = 0;
    // The upper bound keeps the value exact in a double and well inside uint64_t for the cast
    // below. Forms such as "1e3" pass as 1000.
    if (!parse_number(w[0], frame) || frame < 0 || frame != std::floor(frame) || frame > 1e12)
      return fail("the frame must be a whole number >= 0");
    e.frame = static_cast<uint64_t>(frame);
    if (w.size() < 2) return fail("missing action");
    const std::string& action = w[1];
    if (action == "key") {
      if (w.size() != 3) return fail("expected: FRAME key NAME");
      e.kind = ScriptEvent::Key;
      e.key = key_from_name(w[2]);
      if (e.key < 0) return fail("unknown key '" + w[2] + "'");
    } else if (action == "press" || action == "move" || action == "release") {
      if (w.size() != 5) return fail("expected: FRAME " + action + " DEVICE X Y");
      double dev = 0;
      if (!parse_number(w[2], dev) || dev != std::floor(dev) || dev < 0 || dev >= kTouchDevices)
        return fail("device must be 0 to " + std::to_string(kTouchDevices - 1));
      e.device = static_cast<int>(dev);
      if (!parse_number(w[3], e.x) || !parse_number(w[4], e.y))
        return fail("X and Y must be numbers");
      e.kind = action == "press"  ? ScriptEvent::Press
               : action == "move" ? ScriptEvent::Move
                                  : ScriptEvent::Release;
    } else {
      return fail("unknown action '" + action + "'");
    }
    result.events.push_back(e);
  }
  return result;
}

ScriptParse read_input_script(const std::string& path) {
  ScriptParse result;
  auto fail = [&](const std::string& why) {
    result.error = "input script '" + path + "' " + why;
    return result;
  };
  std::error_code ec;
  auto type = std::filesystem::status(path, ec).type();
  if (type == std::filesystem::file_type::directory) return fail("is a folder, not a file");
  // Pipes are read too (a script given as <(...)), up to the same limit as files.
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) return fail("cannot be read");
  std::string text;
  char buf[64 * 1024];
  // The last, shorter block makes read() report failure although it delivered bytes, so gcount()
  // decides whether there is more to add.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, static_cast<size_t>(in.gcount()));
    // Checked per block because a pipe has no size to ask for beforehand; the text never grows
    // more than one buffer past the limit.
    if (text.size() > kMaxScriptBytes)
      return fail("is larger than " + std::to_string(kMaxScriptBytes) + " bytes");
  }
  if (in.bad()) return fail("cannot be read");
  return parse_input_script(text);
}

InputScript::InputScript(std::vector<ScriptEvent> events) : events_(std::move(events)) {
  // feed() searches by frame and needs this order. The sort is stable so that a press and release
  // on the same frame keep their order in the script.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
}

void InputScript::feed(Input& in, uint64_t frame) {
  // Due key releases go first: a key scripted on frames 10 and 11 is released on 11 before it goes
  // down again, giving a fresh edge. The <= also releases keys late if a frame was skipped,
  // whereas scripted events need an exact frame match.
  for (auto it = key_ups_.begin(); it != key_ups_.end();) {
    if (it->first <= frame) {
      in.queue_key_up(it->second);
      it = key_ups_.erase(it);
    } else {
      ++it;
    }
  }
  auto by_frame = [](const ScriptEvent& e, uint64_t f) { return e.frame < f; };
  auto first = std::lower_bound(events_.begin(), events_.end(), frame, by_frame);
  for (auto it = first; it != events_.end() && it->frame == frame; ++it) {
    const ScriptEvent& e = *it;
    switch (e.kind) {
      case ScriptEvent::Press: in.queue_press(e.device, e.x, e.y); break;
      case ScriptEvent::Move: in.queue_move(e.device, e.x, e.y); break;
      case ScriptEvent::Release: in.queue_release(e.device, e.x, e.y); break;
      case ScriptEvent::Key:
        in.queue_key_down(e.key);
        key_ups_.emplace_back(frame + 1, e.key);
        break;
    }
  }
}

uint64_t InputScript::last_frame() const {
  uint64_t last = 0;
  // A key event counts one frame more for its automatic release: a key on frame 30 gives 31. An
  // empty script gives 0.
  for (const ScriptEvent& e : events_) last = std::max(last, e.frame + (e.kind == ScriptEvent::Key));
  return last;
}

}  // namespace tc
