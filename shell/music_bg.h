#pragma once
// The backdrop behind every room and the background music, held by one persistent object.
#include "platform/audio/audio.h"
#include "platform/runtime/instance.h"

namespace game {

// The background music as last started or chosen: an asset, a playing sound of it (what a
// switch button started), or none.
struct MusicRef {
  tc::SoundAsset asset;
  tc::PlayingSound sound;
  bool none() const { return !asset && !sound; }
};

class obj_bg : public tc::Instance {
  TC_KIND(obj_bg, tc::Instance)

 public:
  MusicRef msc;  // none after a switch turned the music off

  // The music a room plays; every room plays the background music.
  tc::SoundAsset get_room_music(int room) const;

  // Stops `msc` (the one playing sound, or every playback of the asset) and sets it to none.
  void msc_stop();
  // Starts the background music looped through `snd` and keeps the playing sound in `msc`.
  void msc_start_looped();
  // Plays `msc`'s asset once through `snd`, leaving `msc` as it is.
  void msc_play_once();

  /// Keeps the start room's centre as its place for the whole run.
  void on_create() override;
  /// Starts the room's music when it is off and reloads the backdrop.
  void on_room_start() override;
  /// Stops `msc` when the next room's music is not playing.
  void on_room_end() override;
  /// The backdrop at depth 2, when it is loaded.
  void on_draw() override;
};

// The run's backdrop-and-music object, or null before the start room made it.
obj_bg* bg();

}  // namespace game
