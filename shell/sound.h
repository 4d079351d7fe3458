#pragma once
// Sound effects and music through the two switches, and the stop of a whole sound session.
#include <string_view>

#include "platform/audio/audio.h"

namespace game {

// Sound groups of the asset set-up: group 0 holds the mini-games' own sounds (turned down
// while a voice line speaks, stopped whole when a mini-game room ends); group 1 holds the
// shell's click, jingle and background music and is loaded at start-up.
inline constexpr int kGameSoundGroup = 0;
inline constexpr int kShellSoundGroup = 1;

// Shell assets by name.
inline constexpr const char* snd_music_bg = "snd_music_bg";        // background music, looped
inline constexpr const char* snd_click = "snd_click";              // standard button click
inline constexpr const char* snd_click2 = "snd_click2";            // the second click
inline constexpr const char* snd_jingle = "snd_jingle";            // the splash jingle

// True for music: an asset whose name contains "msc".
bool is_music(tc::SoundAsset asset);

// Plays an asset unless the sound switch is off, or the asset is music and the music switch
// is off. Starts it looped when `loop` is 1, at `priority`, and hands it to the sound
// session unless `record` is 0. Returns the playing sound, or none.
tc::PlayingSound snd(tc::SoundAsset asset, int loop = 0, int priority = 10, int record = 1);
// The same for the asset of that name (an unknown name is one debug line and none).
tc::PlayingSound snd(std::string_view name, int loop = 0, int priority = 10, int record = 1);

// Takes every sound out of the sound session and stops it.
void ss_stop();

}  // namespace game
