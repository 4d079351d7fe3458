#pragma once
// The sound-session recorder: the sounds started during a stretch of play, in the order
// they started, so they can be stopped together.
#include <deque>

#include "platform/audio/audio.h"

namespace tc {

class SoundSession {
 public:
  void record(PlayingSound sound);
  // Every recorded sound, oldest first; the session is empty afterwards.
  std::deque<PlayingSound> take_all();
  bool empty() const { return sounds_.empty(); }
  std::size_t size() const { return sounds_.size(); }

 private:
  std::deque<PlayingSound> sounds_;
};

}  // namespace tc
