#pragma once
// Voice lines: one record per line asked for, found in the language's folder or in "en",
// streamed once with the game sounds turned down, and calling back when it is over.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/audio/audio.h"
#include "platform/runtime/instance.h"
#include "platform/runtime/kind.h"
#include "platform/runtime/ref.h"

namespace game {

// Whom a callback reaches: one instance, every instance of a kind, or nobody.
struct CallbackTarget {
  tc::InstRef inst;
  const tc::KindInfo* kind = nullptr;

  CallbackTarget() = default;
  CallbackTarget(std::nullptr_t) {}
  template <class T>
  CallbackTarget(const tc::Ref<T>& r) : inst(r.slot(), r.generation()) {}
  CallbackTarget(const tc::KindInfo& k) : kind(&k) {}
  bool none() const { return inst.is_null() && !kind; }
  // Performs user event `ev` on the target (nothing for none or an absent instance).
  void perform(int ev) const;
};

class obj_fsnd : public tc::Instance {
  TC_KIND(obj_fsnd, tc::Instance)

 public:
  std::string name;         // the line as asked for, with or without an extension
  std::string f_name;       // the file actually opened
  int prior = 0;            // priority of the line
  CallbackTarget cb_obj;    // callback target; none means no callback
  int cb_ev = 0;            // user event performed on cb_obj
  int pd = 0;               // frames between the end of the sound and the callback
  tc::Stream stream;
  tc::PlayingSound sound;
  int is_set = 0;           // 1 while the end detection runs
  int is_playing = 0;       // 1 once the position has been above 0
  int z_cnt = 10;           // start countdown while the position has never been above 0
  double pre_pos = 0;       // the position read in the previous frame
  int kill = 0;             // consecutive frames with an unchanged position

  // Plain records (sndPlay) use the name as the path: no language folder, no fallback, no
  // turning down of the game sounds, and their own gain and pitch.
  bool plain = false;
  double gain = 1, pitch = 1;

  /// User event 0 starts the line.
  void on_user(int n) override;
  /// The end detection.
  void on_step() override;
  /// Alarm 0: the end of the post-delay.
  void on_alarm(int n) override;
  /// Removal by any path repeats the finishing steps; it never calls back.
  void on_cleanup() override;

  // Stops the sound, releases the stream, and lets the game sounds up again when no
  // record's sound still plays.
  void finish();

 private:
  void ended();
  void start_line();
  void start_plain();
};

// Asks for a voice line. Returns the new record, or a null handle when the line was dropped
// (a line of equal or higher priority still plays) or was over at once (sound off, no
// file); the callback has then run already.
tc::Ref<obj_fsnd> snd_lfplay(const std::string& name, int priority = 0,
                             CallbackTarget cb = {}, int cb_ev = 0, int post_delay = 0);

// Plays a file by its path as a plain record (no priority test); the sound test aids use it.
tc::Ref<obj_fsnd> sndPlay(const std::string& path, CallbackTarget cb = {}, int cb_ev = 0,
                          int post_delay = 0, double gain = 1, double pitch = 1);

// Stops the sound of every record; each finishes in its next frame and calls back.
void stop_voice_lines();
// True while any record exists (a line is active).
bool voice_line_active();

// "<code>/<name>" with ".ogg" added unless the name has an extension of its own. A code that
// is not two lower-case letters or "XX" reads as "XX".
std::string voice_path(const std::string& code, const std::string& name);

// Where a relative voice path is read from: the file to open, or nothing when it is absent.
// By default the save folder's language packs, then the included files.
using VoiceFileFinder = std::function<std::optional<std::filesystem::path>(const std::string&)>;
void set_voice_file_finder(VoiceFileFinder finder);
std::optional<std::filesystem::path> find_voice_file(const std::string& relative);

// Hears the path of every voice line as it starts ("de/shorts_g8_p1_v2.ogg"); plain records
// are not voice lines. The program's --log-voice prints them.
using VoiceOpenedListener = std::function<void(const std::string& path)>;
void set_voice_opened_listener(VoiceOpenedListener listener);

}  // namespace game
