/*
 * Plays recorded lines and plain sound files, one `obj_fsnd` record per sound, and reports each
 * normal end through a callback. `snd_lfplay` and `sndPlay` fill in a record and raise its user
 * event 0, which finds the file and opens a stream. The step event then watches the stream's
 * position to detect the end, and `finish` stops the sound, releases the stream and lets the
 * game's sounds back up. A file that cannot be found still runs the callback, so a waiting caller
 * is not left hanging.
 */
#include "shell/voice.h"

#include <system_error>
#include <utility>

#include "game/globals.h"
#include "platform/runtime/log.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/services/services.h"
#include "platform/storage/storage.h"
#include "shell/sound.h"

namespace game {

TC_REGISTER_KIND(obj_fsnd);

namespace {

// Lines are heard over the game's own sounds, not instead of them.
constexpr double kDuckedGain = 0.5;
constexpr int kDuckFadeMs = 30;
constexpr int kRestoreFadeMs = 60;
// Frames the position may stand still before the sound is taken to be over.
constexpr int kStallFrames = 10;
constexpr int kVoicePriority = 10;

VoiceFileFinder& finder_slot() {
  static VoiceFileFinder finder;
  return finder;
}

VoiceOpenedListener& opened_slot() {
  static VoiceOpenedListener listener;
  return listener;
}

std::optional<std::filesystem::path> default_find(const std::string& relative) {
  // The first folder names the pack: "en/hello.ogg" is looked for as hello.ogg in pack "en", and
  // then under its full path among the included files.
  auto slash = relative.find('/');
  if (slash != std::string::npos) {
    std::filesystem::path p =
        tc::lang_packs().pack_file(relative.substr(0, slash), relative.substr(slash + 1));
    std::error_code ec;
    if (!p.empty() && std::filesystem::is_regular_file(p, ec)) return p;
  }
  const tc::IncludedFiles& files = tc::storage().files();
  if (!files.exists(relative)) return std::nullopt;
  return files.resolve(relative);
}

bool has_extension(const std::string& name) {
  auto slash = name.rfind('/');
  auto dot = name.rfind('.');
  // The dot must come after the last slash and have something behind it, so "a.b/hello" has no
  // extension.
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
         dot + 1 < name.size();
}

bool any_record_sounding(const obj_fsnd* except) {
  bool sounding = false;
  tc::world().for_each<obj_fsnd>([&](obj_fsnd& r) {
    // The caller is left out because it is still in the world while it finishes.
    if (&r != except && r.sound && tc::audio().is_playing(r.sound)) sounding = true;
  });
  return sounding;
}

// The silent file a desktop developer replaces with the missing recording.
void fill_missing_in_project(const std::string& path) {
  if (global.os_type != 0 || global.project_directory.empty()) return;
  if (!tc::is_safe_relative_path(path)) return;
  auto empty = tc::storage().files().resolve("sfx/empty_snd.ogg");
  auto dest = std::filesystem::path(global.project_directory) / "datafiles" / path;
  std::error_code ec;
  std::filesystem::create_directories(dest.parent_path(), ec);
  if (empty && !ec)
    std::filesystem::copy_file(*empty, dest, std::filesystem::copy_options::skip_existing, ec);
}

}  // namespace

void CallbackTarget::perform(int ev) const {
  if (!tc::has_world()) return;
  // A kind takes precedence and reaches all of its instances; otherwise the single instance is
  // told, and a target with neither does nothing.
  if (kind)
    tc::world().event_user_all(*kind, ev);
  else if (!inst.is_null())
    tc::world().event_user(inst, ev);
}

std::string voice_path(const std::string& code, const std::string& name) {
  std::string folder = tc::is_language_code(code) ? code : "XX";
  return folder + "/" + name + (has_extension(name) ? "" : ".ogg");
}

void set_voice_file_finder(VoiceFileFinder finder) { finder_slot() = std::move(finder); }

void set_voice_opened_listener(VoiceOpenedListener listener) {
  opened_slot() = std::move(listener);
}

std::optional<std::filesystem::path> find_voice_file(const std::string& relative) {
  // Refused before a replacement finder sees it, so finders receive nothing but paths that pass
  // this check.
  if (!tc::is_safe_relative_path(relative)) return std::nullopt;
  if (finder_slot()) return finder_slot()(relative);
  return default_find(relative);
}

tc::Ref<obj_fsnd> snd_lfplay(const std::string& name, int priority, CallbackTarget cb, int cb_ev,
                             int post_delay) {
  bool dropped = false;
  tc::world().for_each<obj_fsnd>([&](obj_fsnd& r) {
    if (dropped) return;
    // Just the sound is stopped; the record stays until its own events end it, so its callback
    // still comes. An equal priority is enough to refuse the new line: 5 against 5 is dropped.
    if (r.prior < priority)
      tc::audio().stop(r.sound);
    else
      dropped = true;
  });
  if (dropped) {
    // Whoever waits for this line (a task start, the repeat-task button, the music coming
    // back up) would wait for ever: a refused line ends as a finished one does. A line
    // refused from inside such a callback ends the chain, so a listener that asks again at
    // every end cannot call itself without bound.
    static bool calling_back = false;
    if (!calling_back) {
      calling_back = true;
      cb.perform(cb_ev);
      calling_back = false;
    }
    return {};
  }

  tc::Ref<obj_fsnd> rec = tc::create<obj_fsnd>(0, 0);
  rec->name = name;
  rec->cb_obj = cb;
  rec->cb_ev = cb_ev;
  rec->pd = post_delay;
  rec->prior = priority;
  // Starts the line during this call, so the fields above must be filled in first. With sound off
  // or no file the record is destroyed in there, and the caller gets an empty reference.
  rec->event_user(0);
  return rec.exists() ? rec : tc::Ref<obj_fsnd>();
}

tc::Ref<obj_fsnd> sndPlay(const std::string& path, CallbackTarget cb, int cb_ev, int post_delay,
                          double gain, double pitch) {
  tc::Ref<obj_fsnd> rec = tc::create<obj_fsnd>(0, 0);
  rec->name = path;
  rec->cb_obj = cb;
  rec->cb_ev = cb_ev;
  rec->pd = post_delay;
  rec->plain = true;
  rec->gain = gain;
  rec->pitch = pitch;
  rec->event_user(0);
  return rec.exists() ? rec : tc::Ref<obj_fsnd>();
}

void stop_voice_lines() {
  tc::world().for_each<obj_fsnd>([](obj_fsnd& r) { tc::audio().stop(r.sound); });
}

bool voice_line_active() {
  return tc::has_world() && tc::world().count(obj_fsnd::kind_info()) > 0;
}

void obj_fsnd::on_user(int n) {
  if (n != 0) return;
  if (plain)
    start_plain();
  else
    start_line();
}

void obj_fsnd::start_line() {
  // With sound off a line counts as finished at once, so the callback runs before `snd_lfplay` has
  // returned.
  if (global.sound == 0) {
    cb_obj.perform(cb_ev);
    tc::destroy(self());
    return;
  }
  std::string path = voice_path(global.current_mod, name);
  std::optional<std::filesystem::path> file = find_voice_file(path);
  if (!file) {
    const std::string wanted = path;
    // The second try is the English recording: with "XX" set, "hello" is looked for as
    // XX/hello.ogg and then en/hello.ogg.
    path = voice_path("en", name);
    file = find_voice_file(path);
    // "XX" has no pack to lack a line; any other language's pack should have had it.
    if (file && wanted != path && wanted.rfind("XX/", 0) != 0)
      tc::debug_log("voice line not in its language, English instead: " + wanted);
  }
  if (!file) {
    tc::debug_log("voice line missing: " + name);
    cb_obj.perform(cb_ev);
    tc::destroy(self());
    return;
  }
  f_name = path;
  // Called after the fallback, so the listener hears the path that is really opened.
  if (opened_slot()) opened_slot()(f_name);
  stream = tc::audio().open_stream(file->string());
  sound = tc::audio().play_stream(stream, kVoicePriority);
  tc::audio().set_gain(sound, global.sound);
  tc::audio().set_group_gain(kGameSoundGroup, kDuckedGain, kDuckFadeMs);
  is_set = 1;
}

void obj_fsnd::start_plain() {
  // The name is used as a full relative path, with no language folder and no English fallback, and
  // the game's sounds are not lowered.
  std::optional<std::filesystem::path> file = find_voice_file(name);
  if (!file) {
    tc::debug_log("sound file missing: " + name);
    fill_missing_in_project(name);
    cb_obj.perform(cb_ev);
    tc::destroy(self());
    return;
  }
  f_name = name;
  stream = tc::audio().open_stream(file->string());
  sound = tc::audio().play_stream(stream, kVoicePriority);
  tc::audio().set_gain(sound, global.sound * gain);
  tc::audio().set_pitch(sound, pitch);
  is_set = 1;
}

void obj_fsnd::on_step() {
  if (is_set != 1) return;
  double p = tc::audio().position(sound);
  // A position that stands still for ten frames in a row counts as the end; any movement restarts
  // the count. This way out skips the post delay.
  if (tc::approx_eq(p, pre_pos)) {
    if (++kill >= kStallFrames) {
      // Copied first, so that nothing is read from the record after it has been destroyed.
      CallbackTarget cb = cb_obj;
      int ev = cb_ev;
      finish();
      tc::destroy(self());
      cb.perform(ev);
      return;
    }
  } else {
    pre_pos = p;
    kill = 0;
  }
  if (p > 0) {
    is_playing = 1;
  } else if (is_playing) {
    // A position back at 0 after playing means the sound has ended. One that has not yet left 0 is
    // given `z_cnt` frames to start.
    ended();
  } else if (--z_cnt < 0) {
    ended();
  }
}

void obj_fsnd::ended() {
  finish();
  if (pd <= 0) {
    CallbackTarget cb = cb_obj;
    int ev = cb_ev;
    tc::destroy(self());
    cb.perform(ev);
    return;
  }
  // Turns the step checks off, so the end is not detected again while the delay runs. The stream
  // is already released and the alarm just delivers the callback.
  is_set = 0;
  alarm[0] = pd;
}

void obj_fsnd::on_alarm(int n) {
  if (n != 0) return;
  CallbackTarget cb = cb_obj;
  int ev = cb_ev;
  tc::destroy(self());
  cb.perform(ev);
}

// Covers a record destroyed in mid-line; after a normal end it runs a second time, which is why
// `finish` must stand being repeated.
void obj_fsnd::on_cleanup() { finish(); }

void obj_fsnd::finish() {
  tc::audio().stop(sound);
  if (stream) {
    tc::audio().release_stream(stream);
    // Emptied so that a second call does not release the same stream again.
    stream = {};
  }
  // If two lines overlap, the first to end leaves the game's sounds at half gain, and the last one
  // brings them back to 1.
  if (!any_record_sounding(this)) tc::audio().set_group_gain(kGameSoundGroup, 1, kRestoreFadeMs);
}

}  // namespace game
