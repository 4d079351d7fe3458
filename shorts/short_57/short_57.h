#pragma once
// Short 57, coloured notes: a piano with seven coloured keys. Every 1.3 seconds the keys swap
// their colours among themselves; a tap on the key that shows the target colour sinks it and
// the piano sends up notes in that colour, a tap on another key only sinks it and lets it
// spring back. Five right taps end the game; wrong taps cost nothing.
#include <array>
#include <string>
#include <vector>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"

namespace game {

class obj_short_57_contr;

inline constexpr int kPianoKeys = 7;
inline constexpr int kPianoRightTaps = 5;  // right taps that end the game
inline constexpr double kPianoWeight = 1;
inline constexpr int kPianoHintSeconds = 12;
inline constexpr double kFirstRecolourSeconds = 2;
inline constexpr double kRecolourSeconds = 1.3;
inline constexpr int kUntintedKey = 16777215;

// Scene layout, from the scene square's centre, times g_scale.
inline constexpr double kKeyFirstX = -240;
inline constexpr double kKeyStep = 80;
inline constexpr double kKeyY = 160;
inline constexpr double kPianoBaseY = 118.5;
inline constexpr double kPianoClipTop = 50;
inline constexpr double kPianoClipHalfWidth = 320;
inline constexpr double kPianoClipBottom = 320;

// A zone's touch area is a picture of this size (units) scaled by (35 s, 75 s): 70 s wide,
// so neighbouring zones 80 s apart leave a gap, and as tall as the key it covers.
inline constexpr double kZonePictureW = 2, kZonePictureH = 3;
inline constexpr double kZoneScaleX = 35, kZoneScaleY = 75;

inline constexpr int kZoneDepth = -101;
inline constexpr int kPianoDepth = -99;
inline constexpr int kKeyboardDepth = -100;

// The keyboard's recolouring timer.
inline constexpr int kKeyboardAlarmRecolour = 0;

// The note skeletons, by index: the file, its cached name, and the keys that use it.
struct PianoNote {
  const char* file;
  const char* cache;
};
inline constexpr std::array<PianoNote, 5> kPianoNotes{{
    {"shorts/short_57/note4.json", "spr_short_57_note4"},
    {"shorts/short_57/note3.json", "spr_short_57_note3"},
    {"shorts/short_57/note1.json", "spr_short_57_note1"},
    {"shorts/short_57/note5.json", "spr_short_57_note5"},
    {"shorts/short_57/note2.json", "spr_short_57_note2"},
}};
// Key k plays note skeleton kKeyNote[k].
inline constexpr std::array<int, kPianoKeys> kKeyNote{0, 1, 2, 2, 3, 3, 4};
// The keys of the skeleton's colour slots (the slots ending in "3"), in skeleton order.
inline constexpr std::array<int, kPianoKeys> kSlotKeys{0, 1, 2, 6, 5, 4, 3};

// "key_" + i + "_" + phase, phase one of idle, down, press, up.
std::string key_animation(int key, const char* phase);
// The first animation of a note for key k, as the key's press passes it to the piano.
const char* note_first_animation(int key);
// The note sound of key k: each key its own tone.
std::string note_sound(int key);
// The right and wrong press sounds of key k.
std::string key_right_sound(int key);
std::string key_wrong_sound(int key);

// One key's touch zone: takes the taps and holds the key's present colour.
class obj_short_57_note : public tc::Touchable {
  TC_KIND(obj_short_57_note, tc::Touchable)

 public:
  int num = 0;                 // key number, 0 to 6 from the left
  int color = kUntintedKey;    // the key's present colour
  int tapped = 0;              // 1 from an accepted press until the key is back at rest
  int md = 0;                  // 1 while its press is held

  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_mt_disabled_while_held() override { md = 0; }
  void on_draw() override {}
  tc::HitRect mt_bbox() const override;
};

// All seven keys in one skeleton; owns the recolouring timer.
class obj_short_57_piano_btn : public tc::Instance {
  TC_KIND(obj_short_57_piano_btn, tc::Instance)

 public:
  std::vector<std::string> slot_list;  // key i's colour slot at index i ("" when missing)

  void on_create() override;
  /// kKeyboardAlarmRecolour: the keys swap their colours.
  void on_alarm(int n) override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_room_end() override;

  void recolour();
  void tint_key(int key, int colour);
  void play_key(int key, const char* phase);
};

// The piano: its lower case under the keys and the note animations over it.
class obj_short_57_piano : public tc::Instance {
  TC_KIND(obj_short_57_piano, tc::Instance)

 public:
  std::array<int, kPianoNotes.size()> notes{};  // the note skeletons' pictures
  int number = 0;             // the note skeleton in use
  std::string first_anim = "action_1";
  std::string second_anim = "action_2";
  int backward = 0;           // 1 while the first animation runs back
  int spr_base = tc::kNoPicture;

  void on_create() override;
  void on_step() override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_draw() override;

  // Key k was pressed right: its note plays, from `first`.
  void start_note(int key, const std::string& first);
  void show(int index);
};

class obj_short_57_contr : public ShortController {
  TC_KIND(obj_short_57_contr, ShortController)

 public:
  std::vector<tc::Ref<obj_short_57_note>> notes;  // the zones in key order
  tc::Ref<obj_short_57_piano> piano;
  tc::Ref<obj_short_57_piano_btn> keyboard;
  int spr_bg = tc::kNoPicture;

  void on_create() override;
  void on_draw() override;
  void enable_play_objects() override;
  void idle_hint() override;
  bool decision_complete() const override { return cnt >= kPianoRightTaps; }

  // Any key down?
  bool any_tapped() const;
  obj_short_57_note* zone(int key) const;
  static std::string intro();
  static std::string hint();
};

}  // namespace game
