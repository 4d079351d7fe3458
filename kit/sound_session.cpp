/*
 * Collects sounds that test true; take_all swaps in an empty queue.
 */
#include "kit/sound_session.h"

#include <utility>

namespace tc {

void SoundSession::record(PlayingSound sound) {
  if (sound) sounds_.push_back(sound);
}

std::deque<PlayingSound> SoundSession::take_all() { return std::exchange(sounds_, {}); }

}  // namespace tc
