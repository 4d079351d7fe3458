#pragma once
// Shared set-up of the audio tests: an Audio on a chosen headless output with the
// build's test recordings in its name table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/runtime/log.h"

namespace tc::test {

inline std::string recording(const std::string& leaf) {
  return std::string(TC_TEST_AUDIO) + "/" + leaf;
}

inline std::unique_ptr<Audio> make_audio(AudioOutput out, int max_voices = 64) {
  auto a = Audio::open(out, max_voices);
  a->add_assets(recording("sounds"));
  return a;
}

inline void frames(Audio& a, int n) {
  for (int i = 0; i < n; ++i) a.advance_frame();
}

// Frames advanced until the playback ended; limit + 1 when it never did.
inline int frames_until_end(Audio& a, PlayingSound s, int limit = 1000) {
  int n = 0;
  while (a.is_playing(s) && n <= limit) {
    a.advance_frame();
    ++n;
  }
  return n;
}

}  // namespace tc::test
