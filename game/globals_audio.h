#pragma once
// Globals of the audio part of the game; one field per global, named as the game knows it.
#include <memory>

namespace tc {
class SoundSession;
}

namespace game {
struct AudioGlobals {
  // The sounds `snd` started, for `ss_stop`; made by the first sound recorded.
  std::shared_ptr<tc::SoundSession> sound_session;
};
}  // namespace game
