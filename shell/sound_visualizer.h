#pragma once
// Desktop aids for listening to sound files. Nothing in the game creates or calls them.
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/runtime/instance.h"

namespace game {

class obj_snd_visualizer : public tc::Instance {
  TC_KIND(obj_snd_visualizer, tc::Instance)

 public:
  struct Entry {
    std::string name;
    int kind = 0;  // 0 "S: ", 1 "L: ", 2 "R: "
    int extra = 0;
  };
  std::vector<Entry> arr_s;

  /// Emptied at every room end.
  void on_room_end() override;
  /// The list down the left edge and the frame rates.
  void on_draw_gui() override;
};

// Adds the sound to every overlay unless `snd` would stay silent under the switches; the
// arguments given decide the entry's kind, as they would decide how `snd` plays it.
void snd_vis(tc::SoundAsset sound, std::optional<int> loop = {}, std::optional<int> prior = {});
// Removes every entry of the sound's name from the overlays.
void snd_vis_del(tc::SoundAsset sound);
// Lists the name and plays "sfx/" + name + ".ogg" as a plain record.
void snd_for_zvuk(const std::string& name);

}  // namespace game
