/*
 * Plays sound files through a mixer, either as assets decoded whole into one shared buffer or as
 * streams fed in chunks. A playback of either kind is a voice with its own mixer source, and
 * callers hold only ids and indices, which are looked up on each call. Assets are decoded on first
 * play, or ahead of time by group, possibly on a worker thread whose results are collected later
 * on the calling thread. advance_frame must run once per frame: it collects loads, steps fades,
 * refills streams, renders and then removes voices that have ended.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>
#include <filesystem>
#include <future>
#include <optional>
#include <utility>

#include "platform/audio/decoder.h"
#include "platform/audio/mixer.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/log.h"

namespace tc {
namespace fs = std::filesystem;

namespace {
// A stream keeps this many chunks queued ahead; at 44.1 kHz that is about 0.37 s, enough
// to ride out a slow frame with a real device.
constexpr long kChunkFrames = 4096;
constexpr std::size_t kQueuedChunks = 4;
// Starting a line decodes only this many chunks (about 0.19 s), so that the frame that asks
// for it is not held up; the next frames fill the queue.
constexpr std::size_t kStartChunks = 2;

// One file's result on its way back from the worker. It names the asset by index, since the asset
// table may grow while the worker runs.
struct Decoding {
  int index;
  std::optional<Pcm> pcm;
  std::string error;
};
using GroupLoad = std::future<std::vector<Decoding>>;

// At most five digits, so the std::stoi in add_assets sees no more than 99999 and cannot overflow.
bool is_group_folder(const std::string& s) {
  return !s.empty() && s.size() < 6 &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

// An asset is undecoded while buffer is 0 and broken is false. Once broken is set it stays set,
// and error keeps the reason for later log lines.
struct Audio::Asset {
  std::string name;
  std::string path;
  int group = 0;
  double gain = 1;
  unsigned buffer = 0;
  int rate = 44100;
  bool broken = false;
  std::string error;
};

// One playback. It has either an asset or a stream, and that decides who owns its buffers: an
// asset's buffer is shared and outlives the voice, while the buffers in queued belong to the voice
// and are freed with it.
struct Audio::Voice {
  std::uint32_t id = 0;
  int asset = -1;            // index into assets_, or -1 for a stream playback
  std::uint32_t stream = 0;  // the stream played, or 0
  unsigned source = 0;
  int priority = kDefaultPriority;
  double gain = 1;
  double pitch = 1;
  int rate = 44100;
  // Marks the voices that pause_all itself paused, so that resume_all restarts no others.
  bool paused_by_all = false;
  // Streams only: buffers on the queue with their frame counts, frames already unqueued.
  std::deque<std::pair<unsigned, long>> queued;
  long consumed = 0;
  long handed = 0;  // frames queued since the start, counted when no samples are made
  bool eof = false;
};

struct Audio::StreamState {
  std::uint32_t id = 0;
  std::string path;
  std::unique_ptr<StreamDecoder> decoder;
  // Id of the voice playing this stream, or 0; end_voice clears it, so a stream never points at a
  // voice that is gone.
  std::uint32_t voice = 0;
};

struct Audio::GroupState {
  int group = 0;
  double current = 1;
  double start = 1;
  double target = 1;
  int fade_ms = 0;
  int fade_frames = 0;  // frames stepped since the fade began
  bool fading = false;
  std::vector<GroupLoad> loads;
};

// Falls back step by step from device to loopback to silent, and records the output actually
// reached. The voice limit is raised to at least 1, which take_voice relies on: when the limit is
// reached there is at least one voice to compare.
std::unique_ptr<Audio> Audio::open(AudioOutput wanted, int max_voices) {
  std::unique_ptr<Mixer> mixer;
  AudioOutput got = wanted;
  if (wanted == AudioOutput::device) {
    mixer = open_openal_device();
    if (!mixer) {
      debug_log("audio: no sound device; the game plays without sound");
      got = AudioOutput::loopback;
    }
  }
  if (!mixer && got == AudioOutput::loopback) {
    mixer = open_openal_loopback(wanted == AudioOutput::loopback);
    if (!mixer) {
      debug_log("audio: OpenAL loopback unavailable, playing silent");
      got = AudioOutput::silent;
    }
  }
  if (!mixer) mixer = open_silent_mixer();
  return std::unique_ptr<Audio>(new Audio(std::move(mixer), got, std::max(1, max_voices)));
}

Audio::Audio(std::unique_ptr<Mixer> mixer, AudioOutput output, int max_voices)
    : mixer_(std::move(mixer)), output_(output), max_voices_(max_voices) {}

Audio::~Audio() {
  while (!voices_.empty()) end_voice(voices_.size() - 1);
  // Buffers are freed only after the voices that were attached to them have ended.
  for (Asset& a : assets_)
    if (a.buffer) mixer_->free_buffer(a.buffer);
  groups_.clear();  // waits for any decoding still running
}

// --- Name table ---

int Audio::add_assets(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    debug_log("audio: no sound folder " + folder);
    return 0;
  }
  std::vector<std::pair<std::string, int>> files;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string leaf = e.path().filename().string();
    if (e.is_directory(ec) && is_group_folder(leaf)) {
      for (const auto& f : fs::directory_iterator(e.path(), ec))
        if (f.path().extension() == ".ogg") files.emplace_back(f.path().string(), std::stoi(leaf));
    } else if (e.path().extension() == ".ogg") {
      files.emplace_back(e.path().string(), 0);
    }
  }
  // Directory order is unspecified, so sorting makes the asset indices, and the file that wins a
  // duplicate name, the same on each run.
  std::sort(files.begin(), files.end());
  int added = 0;
  for (const auto& [path, group] : files) {
    // The name is the file name without folder or extension, so equal names in two group folders
    // collide and the first in sorted order is kept.
    const std::string name = fs::path(path).stem().string();
    if (add_asset(name, path, group))
      ++added;
    else
      debug_log("audio: duplicate sound name " + name + " in " + path);
  }
  return added;
}

bool Audio::add_asset(const std::string& name, const std::string& path, int group) {
  if (lookup(name)) return false;
  Asset a;
  a.name = name;
  a.path = path;
  a.group = group;
  assets_.push_back(std::move(a));
  return true;
}

// Stays quiet about a missing name, because add_asset uses it to test for duplicates; find is the
// variant that logs.
SoundAsset Audio::lookup(std::string_view name) const {
  for (std::size_t i = 0; i < assets_.size(); ++i)
    if (assets_[i].name == name) return SoundAsset{static_cast<int>(i)};
  return {};
}

SoundAsset Audio::find(std::string_view name) const {
  SoundAsset a = lookup(name);
  if (!a) debug_log("audio: unknown sound " + std::string(name));
  return a;
}

const std::string& Audio::name(SoundAsset asset) const {
  static const std::string none;
  return asset.index >= 0 && asset.index < asset_count() ? assets_[asset.index].name : none;
}

int Audio::group(SoundAsset asset) const {
  return asset.index >= 0 && asset.index < asset_count() ? assets_[asset.index].group : -1;
}

int Audio::asset_count() const { return static_cast<int>(assets_.size()); }

int Audio::decoded_count() const {
  return static_cast<int>(
      std::count_if(assets_.begin(), assets_.end(), [](const Asset& a) { return a.buffer != 0; }));
}

// --- Sound assets ---

bool Audio::ensure_decoded(Asset& a) {
  // A file that failed once is not tried again, so repeated plays of it do not read the disk each
  // time.
  if (a.buffer || a.broken) return a.buffer != 0;
  std::string error;
  auto pcm = decode_file(a.path, &error);
  if (pcm) {
    a.rate = pcm->rate;
    a.buffer = mixer_->make_buffer(*pcm);
    if (!a.buffer) error = "the mixer refused the samples";
  }
  if (!a.buffer) {
    a.broken = true;
    a.error = error;
  }
  return a.buffer != 0;
}

// When all voices are taken, the one with the lowest priority makes way, and among equals the one
// that started first. With priorities 5, 3, 3 and a limit of 3, a new sound of priority 3 ends the
// first 3, while one of priority 2 is refused. The returned pointer holds only until voices_
// changes again.
Audio::Voice* Audio::take_voice(int priority, const std::string& what) {
  if (static_cast<int>(voices_.size()) >= max_voices_) {
    std::size_t lowest = 0;
    for (std::size_t i = 1; i < voices_.size(); ++i)
      if (voices_[i].priority < voices_[lowest].priority) lowest = i;
    if (voices_[lowest].priority > priority) {
      debug_log("audio: no free voice for " + what);
      return nullptr;
    }
    end_voice(lowest);
  }
  unsigned source = mixer_->make_source();
  if (!source) {
    debug_log("audio: no free voice for " + what);
    return nullptr;
  }
  Voice v;
  v.id = next_voice_id_++;
  v.source = source;
  v.priority = priority;
  voices_.push_back(std::move(v));
  return &voices_.back();
}

PlayingSound Audio::play(SoundAsset asset, bool loop, int priority) {
  if (asset.index < 0 || asset.index >= asset_count()) return {};
  // Picks up a finished background decode first, so that the file is not decoded a second time
  // here.
  collect_async_loads();
  Asset& a = assets_[asset.index];
  if (!ensure_decoded(a)) {
    debug_log("audio: cannot play " + a.name + ": " + a.error);
    return {};
  }
  Voice* v = take_voice(priority, a.name);
  if (!v) return {};
  v->asset = asset.index;
  v->rate = a.rate;
  mixer_->attach(v->source, a.buffer, loop);
  // The gain is set before playback starts, so the first samples are already at the right level.
  apply_gain(*v);
  mixer_->play(v->source);
  played_.push_back(a.name);
  return PlayingSound{v->id};
}

// Each voice gets the next number as its id, so a handle to an ended voice finds nothing instead
// of a newer sound.
Audio::Voice* Audio::voice(PlayingSound sound) {
  for (Voice& v : voices_)
    if (v.id == sound.id) return &v;
  return nullptr;
}

const Audio::Voice* Audio::voice(PlayingSound sound) const {
  for (const Voice& v : voices_)
    if (v.id == sound.id) return &v;
  return nullptr;
}

// Stops and frees the source before freeing the buffers queued on it. An asset's buffer is left
// alone, as other voices may be using it. Erasing shifts the later voices down, so loops that end
// several voices run from the back.
void Audio::end_voice(std::size_t index) {
  Voice& v = voices_[index];
  mixer_->stop(v.source);
  mixer_->free_source(v.source);
  for (const auto& [buffer, frames] : v.queued) mixer_->free_buffer(buffer);
  for (StreamState& s : streams_)
    if (s.voice == v.id) s.voice = 0;
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Audio::stop(SoundAsset asset) {
  for (std::size_t i = voices_.size(); i-- > 0;)
    if (asset.index >= 0 && voices_[i].asset == asset.index) end_voice(i);
}

void Audio::stop(PlayingSound sound) {
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].id == sound.id) return end_voice(i);
}

void Audio::stop_all() {
  while (!voices_.empty()) end_voice(voices_.size() - 1);
}

bool Audio::is_playing(SoundAsset asset) const {
  return asset.index >= 0 && std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
           return v.asset == asset.index;
         });
}

bool Audio::is_playing(PlayingSound sound) const { return voice(sound) != nullptr; }

// Multiplies the voice, asset and group gains: 0.5, 0.8 and 0.5 give 0.2. A stream has no asset
// and therefore no group, so only its own gain counts.
void Audio::apply_gain(Voice& v) {
  double g = v.gain;
  if (v.asset >= 0) g *= assets_[v.asset].gain * group_gain_now(assets_[v.asset].group);
  mixer_->set_gain(v.source, static_cast<float>(g));
}

void Audio::set_gain(SoundAsset asset, double gain) {
  if (asset.index < 0 || asset.index >= asset_count()) return;
  assets_[asset.index].gain = gain;
  for (Voice& v : voices_)
    if (v.asset == asset.index) apply_gain(v);
}

double Audio::gain(SoundAsset asset) const {
  return asset.index >= 0 && asset.index < asset_count() ? assets_[asset.index].gain : 0;
}

void Audio::set_gain(PlayingSound sound, double gain) {
  if (Voice* v = voice(sound)) {
    v->gain = gain;
    apply_gain(*v);
  }
}

// An ended voice reads 0, the same as a muted one; is_playing tells them apart.
double Audio::gain(PlayingSound sound) const {
  const Voice* v = voice(sound);
  return v ? v->gain : 0;
}

void Audio::set_pitch(PlayingSound sound, double pitch) {
  if (Voice* v = voice(sound)) {
    v->pitch = pitch;
    mixer_->set_pitch(v->source, static_cast<float>(pitch));
  }
}

double Audio::pitch(PlayingSound sound) const {
  const Voice* v = voice(sound);
  return v ? v->pitch : 0;
}

double Audio::position(PlayingSound sound) const {
  const Voice* v = voice(sound);
  if (!v || v->rate <= 0) return 0;
  // The mixer's offset covers only what is still queued, so the frames already taken off are
  // added: 8192 consumed plus an offset of 1000 at 44100 Hz is about 0.21 s. For an asset,
  // consumed stays 0.
  return static_cast<double>(v->consumed + mixer_->offset(v->source)) / v->rate;
}

void Audio::pause_all() {
  for (Voice& v : voices_) {
    if (mixer_->state(v.source) != SourceState::playing) continue;
    mixer_->pause(v.source);
    v.paused_by_all = true;
  }
}

void Audio::resume_all() {
  for (Voice& v : voices_) {
    if (!v.paused_by_all) continue;
    v.paused_by_all = false;
    mixer_->play(v.source);
  }
}

// --- Sound groups ---

Audio::GroupState& Audio::group_state(int group) {
  for (GroupState& g : groups_)
    if (g.group == group) return g;
  groups_.emplace_back();
  groups_.back().group = group;
  return groups_.back();
}

// Unlike group_state it adds no entry, so it can be const; a group never touched has gain 1.
double Audio::group_gain_now(int group) const {
  for (const GroupState& g : groups_)
    if (g.group == group) return g.current;
  return 1;
}

// False means only that the group has no assets. A file that fails to decode shows up in its
// asset's broken flag, not in this result.
bool Audio::load_group(int group, bool async) {
  std::vector<std::pair<int, std::string>> todo;
  bool any = false;
  for (std::size_t i = 0; i < assets_.size(); ++i) {
    if (assets_[i].group != group) continue;
    any = true;
    if (!assets_[i].buffer && !assets_[i].broken)
      todo.emplace_back(static_cast<int>(i), assets_[i].path);
  }
  if (!any) {
    debug_log("audio: sound group " + std::to_string(group) + " has no sounds");
    return false;
  }
  if (!async) {
    for (const auto& [index, path] : todo) ensure_decoded(assets_[index]);
    return true;
  }
  // Only file reading and decoding run on the worker; buffers are made on this thread.
  group_state(group).loads.push_back(std::async(std::launch::async, [todo] {
    // The lambda holds its own copy of the indices and paths, so the worker reads no member that
    // this thread may change meanwhile.
    std::vector<Decoding> out;
    for (const auto& [index, path] : todo) {
      Decoding d{index, std::nullopt, {}};
      d.pcm = decode_file(path, &d.error);
      out.push_back(std::move(d));
    }
    return out;
  }));
  return true;
}

void Audio::collect_async_loads() {
  for (GroupState& g : groups_) {
    for (std::size_t i = g.loads.size(); i-- > 0;) {
      // A wait of zero only polls, so a load still running is left for a later call and the frame
      // is not held up.
      if (g.loads[i].wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
      for (Decoding& d : g.loads[i].get()) {
        Asset& a = assets_[d.index];
        if (a.buffer || a.broken) continue;  // a play got there first
        if (d.pcm) {
          a.rate = d.pcm->rate;
          a.buffer = mixer_->make_buffer(*d.pcm);
        }
        if (!a.buffer) {
          a.broken = true;
          a.error = d.pcm ? "the mixer refused the samples" : d.error;
        }
      }
      g.loads.erase(g.loads.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Broken files count as loaded, or a caller waiting for the group would wait for ever. A group
// without assets also counts as loaded.
bool Audio::group_loaded(int group) const {
  return std::all_of(assets_.begin(), assets_.end(), [&](const Asset& a) {
    return a.group != group || a.buffer || a.broken;
  });
}

void Audio::set_group_gain(int group, double target, int fade_ms) {
  GroupState& g = group_state(group);
  g.target = target;
  if (fade_ms <= 0) {
    g.current = target;
    g.fading = false;
  } else {
    // A fade starts from the gain reached so far, so a new target in the middle of a fade causes
    // no jump.
    g.start = g.current;
    g.fade_ms = fade_ms;
    g.fade_frames = 0;
    g.fading = true;
  }
  for (Voice& v : voices_)
    if (v.asset >= 0 && assets_[v.asset].group == group) apply_gain(v);
}

double Audio::group_gain(int group) const { return group_gain_now(group); }

void Audio::stop_group(int group) {
  for (std::size_t i = voices_.size(); i-- > 0;)
    if (voices_[i].asset >= 0 && assets_[voices_[i].asset].group == group) end_voice(i);
}

// --- Streams ---

Stream Audio::open_stream(const std::string& path) {
  std::string error;
  auto decoder = StreamDecoder::open(path, &error);
  if (!decoder) {
    debug_log("audio: cannot open stream " + path + ": " + error);
    return {};
  }
  StreamState s;
  s.id = next_stream_id_++;
  s.path = path;
  s.decoder = std::move(decoder);
  streams_.push_back(std::move(s));
  return Stream{streams_.back().id};
}

// Takes finished buffers off the source, then tops the queue up to the given number of chunks. The
// result tells whether anything is left to play. eof means that no more chunks will be queued, not
// that the sound has ended.
bool Audio::refill(Voice& v, std::size_t chunks) {
  StreamState* s = nullptr;
  for (StreamState& st : streams_)
    if (st.id == v.stream) s = &st;
  if (!s) return false;
  for (unsigned b : mixer_->unqueue_processed(v.source)) {
    while (!v.queued.empty() && v.queued.front().first != b) v.queued.pop_front();
    if (v.queued.empty()) break;
    // Counted before the entry is dropped, so that position() keeps running on when a chunk leaves
    // the queue.
    v.consumed += v.queued.front().second;
    mixer_->free_buffer(b);
    v.queued.pop_front();
  }
  Pcm chunk;
  // A mixer that only keeps time is handed the stream's chunks as lengths: the file's declared
  // length is the frames its decoding gives, and nobody hears them.
  const long declared = mixer_->wants_samples() ? 0 : s->decoder->total_frames();
  while (!v.eof && v.queued.size() < chunks) {
    std::string error;
    long frames = 0;
    if (declared > 0) {
      // A declared length of 10000 frames is handed out as 4096, 4096 and 1808, and the short last
      // chunk sets eof. A length of exactly 8192 needs one more pass, which yields 0 frames and
      // ends there.
      frames = std::min(kChunkFrames, declared - v.handed);
      chunk.channels = s->decoder->channels();
      chunk.rate = s->decoder->rate();
      chunk.length = std::max(frames, 0L);
      v.handed += chunk.length;
    } else {
      frames = s->decoder->read(kChunkFrames, chunk, &error);
    }
    if (frames <= 0) {
      v.eof = true;
      break;
    }
    unsigned b = mixer_->make_buffer(chunk);
    // A refused buffer ends the stream early: what is already queued plays out and the voice is
    // then removed as usual.
    if (!b) {
      v.eof = true;
      break;
    }
    mixer_->queue(v.source, b);
    v.queued.emplace_back(b, frames);
    // The decoder fills a chunk unless the file ends inside it.
    if (frames < kChunkFrames) v.eof = true;
  }
  return !v.queued.empty();
}

PlayingSound Audio::play_stream(Stream stream, int priority) {
  StreamState* s = nullptr;
  for (StreamState& st : streams_)
    if (st.id == stream.id) s = &st;
  if (!stream || !s) return {};
  // A stream has a single decoder and so at most one voice; playing it again restarts it.
  if (s->voice) stop(PlayingSound{s->voice});
  // When only lengths are counted the decoder is not read, and the new voice's handed count starts
  // at 0, so no rewind is needed.
  const bool counted = !mixer_->wants_samples() && s->decoder->total_frames() > 0;
  if (!counted && !s->decoder->rewind()) {
    debug_log("audio: cannot rewind stream " + s->path);
    return {};
  }
  const std::string path = s->path;
  const int rate = s->decoder->rate();
  Voice* v = take_voice(priority, path);
  if (!v) return {};
  v->stream = stream.id;
  v->rate = rate;
  const std::uint32_t id = v->id;
  if (!refill(*v, kStartChunks)) {
    debug_log("audio: no audio in stream " + path);
    stop(PlayingSound{id});
    return {};
  }
  // The stream is tied to the voice only once there is something to play.
  for (StreamState& st : streams_)
    if (st.id == stream.id) st.voice = id;
  apply_gain(*v);
  mixer_->play(v->source);
  played_.push_back(path);
  return PlayingSound{id};
}

double Audio::stream_length(Stream stream) const {
  for (const StreamState& s : streams_)
    if (s.id == stream.id && s.decoder->rate() > 0)
      return static_cast<double>(s.decoder->total_frames()) / s.decoder->rate();
  return 0;
}

void Audio::release_stream(Stream stream) {
  for (std::size_t i = 0; i < streams_.size(); ++i) {
    if (streams_[i].id != stream.id) continue;
    // The voice goes first, since refill could no longer find a decoder for it.
    if (streams_[i].voice) stop(PlayingSound{streams_[i].voice});
    streams_.erase(streams_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

// --- Frame clock ---

void Audio::advance_frame() {
  collect_async_loads();
  for (GroupState& g : groups_) {
    if (!g.fading) continue;
    ++g.fade_frames;
    // Compared in whole numbers so that a fade of 50 ms ends in exactly its third frame.
    if (static_cast<long>(g.fade_frames) * 1000 >= static_cast<long>(g.fade_ms) * kFrameRate) {
      g.current = g.target;
      g.fading = false;
    } else {
      // Stays below 1, because the branch above has already taken the final frame and set the
      // exact target.
      double t = g.fade_frames * 1000.0 / (static_cast<double>(g.fade_ms) * kFrameRate);
      g.current = g.start + (g.target - g.start) * t;
    }
  }
  for (Voice& v : voices_) {
    // Repeated for each voice in every frame, which is how a group fade reaches sounds already
    // playing.
    apply_gain(v);
    if (v.stream) {
      refill(v, kQueuedChunks);
      // A real device may drain the queue during a long frame; carry on where it stopped.
      if (!v.eof && mixer_->state(v.source) == SourceState::stopped) mixer_->play(v.source);
    }
  }
  mixer_->render_frame();
  // Ended voices are removed only after rendering. Paused ones are not in the stopped state and
  // stay, and so does a stream that ran dry before its end, which the next frame refills and
  // restarts.
  for (std::size_t i = voices_.size(); i-- > 0;) {
    const Voice& v = voices_[i];
    if (mixer_->state(v.source) != SourceState::stopped) continue;
    if (v.stream && !v.eof) continue;
    end_voice(i);
  }
}

double Audio::last_frame_peak() const { return mixer_->last_peak(); }

int Audio::voice_count() const { return static_cast<int>(voices_.size()); }

// --- The process-wide audio ---

namespace {
Audio* g_audio = nullptr;
}

Audio& audio() {
  // Until set_audio installs an instance, callers share a silent one made on first use, so audio()
  // can be called at any time.
  if (g_audio) return *g_audio;
  static std::unique_ptr<Audio> fallback = Audio::open(AudioOutput::silent);
  return *fallback;
}

// Takes no ownership: the caller keeps the instance alive while it is installed, and can put the
// returned one back afterwards.
Audio* set_audio(Audio* a) {
  Audio* old = g_audio;
  g_audio = a;
  return old;
}

}  // namespace tc
