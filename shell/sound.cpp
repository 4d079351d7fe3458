/*
 * Plays sounds subject to the two switches and records them in a session, created on first use, so
 * that ss_stop can end them together.
 */
#include "shell/sound.h"

#include "game/globals.h"
#include "kit/sound_session.h"

namespace game {

bool is_music(tc::SoundAsset asset) {
  return asset && tc::audio().name(asset).find("msc") != std::string::npos;
}

tc::PlayingSound snd(tc::SoundAsset asset, int loop, int priority, int record) {
  if (global.sound == 0) return {};
  if (global.music == 0 && is_music(asset)) return {};
  tc::PlayingSound s = tc::audio().play(asset, loop != 0, priority);
  // A sound that failed to start is not recorded.
  if (s && record != 0) {
    if (!global.sound_session) global.sound_session = std::make_shared<tc::SoundSession>();
    global.sound_session->record(s);
  }
  return s;
}

tc::PlayingSound snd(std::string_view name, int loop, int priority, int record) {
  // Silenced sounds are not looked up, so a switched-off game writes no lines for them.
  if (global.sound == 0) return {};
  return snd(tc::audio().find(name), loop, priority, record);
}

void ss_stop() {
  if (!global.sound_session) return;
  // take_all empties the session as it hands the sounds over, so a second call does not stop them
  // again.
  for (tc::PlayingSound s : global.sound_session->take_all()) tc::audio().stop(s);
}

}  // namespace game
