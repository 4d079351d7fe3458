#pragma once
// Sound assets, sound groups and streamed OGG files on OpenAL Soft.
//
// Assets come from one folder of Ogg Vorbis files laid out as
//   <folder>/<group>/<name>.ogg
// where <group> is a sound-group number written in decimal ("0", "1", ...); a file directly
// in <folder> belongs to group 0. The asset's name is the file name without ".ogg", so
// "sounds/0/snd_short_50_cup2.ogg" is the asset "snd_short_50_cup2" of group 0. Names are
// unique across groups; a duplicate keeps the first file found (in sorted path order).
//
// Timing follows the frame clock: advance_frame() runs once a frame. Headless (loopback or
// silent output) it renders exactly 1 / kFrameRate seconds of samples, so play positions
// and group fades move with frames, never with the wall clock. With a sound device the
// device plays in real time and advance_frame() refills streams and steps fades.
// The headless mixer runs at 44.1 kHz (735 samples a frame): recordings made at that rate
// play unresampled, so a 2.0 s file ends exactly after 120 frames. Other rates are
// resampled and may end a frame later.
//
// Every failure (unknown name, missing or undecodable file) is one debug line and a none
// result; nothing plays.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tc {

// An entry of the name table; the default value is none.
struct SoundAsset {
  int index = -1;
  explicit operator bool() const { return index >= 0; }
  bool operator==(const SoundAsset&) const = default;
};

// One playback of an asset or a stream; 0 is none. An id is never reused, so a handle of a
// finished playback never aliases a later one.
struct PlayingSound {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const PlayingSound&) const = default;
};

// An opened OGG file; 0 is none.
struct Stream {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Stream&) const = default;
};

enum class AudioOutput {
  device,    // the system's sound device
  loopback,  // OpenAL Soft's loopback device, rendered by advance_frame()
  silent,    // no mixer at all: keeps the loopback's timing without producing samples
};

// The platform's playback priority when a caller gives none.
inline constexpr int kDefaultPriority = 10;

class Mixer;

class Audio {
 public:
  // Opens the wanted output. A device that cannot be opened falls back to loopback, and a
  // loopback that cannot be opened to silent, each with one debug line; never fails.
  static std::unique_ptr<Audio> open(AudioOutput wanted, int max_voices = 64);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The output actually in use.
  AudioOutput output() const { return output_; }

  // --- Name table ---
  // Adds every "<group>/<name>.ogg" under folder; returns how many assets were added.
  int add_assets(const std::string& folder);
  // Adds one asset by hand (tests, tools); false when the name is taken.
  bool add_asset(const std::string& name, const std::string& path, int group);
  // Looks a name up; an unknown name is none and one debug line.
  SoundAsset find(std::string_view name) const;
  // Like find(), silent for an unknown name.
  SoundAsset lookup(std::string_view name) const;
  const std::string& name(SoundAsset asset) const;
  // The asset's group, or -1 for none.
  int group(SoundAsset asset) const;
  int asset_count() const;
  // Assets whose samples are held decoded.
  int decoded_count() const;

  // --- Sound assets ---
  // Plays an asset, looped or once. A full voice table gives way to the new sound when its
  // lowest-priority playback (the oldest among equals) has a priority no higher than the
  // new one's; otherwise nothing plays. None on any failure.
  PlayingSound play(SoundAsset asset, bool loop = false, int priority = kDefaultPriority);
  // Stops every playback of the asset.
  void stop(SoundAsset asset);
  void stop(PlayingSound sound);
  // Stops every asset playback and every stream playback.
  void stop_all();
  // A paused playback still counts as playing.
  bool is_playing(SoundAsset asset) const;
  bool is_playing(PlayingSound sound) const;
  // Gain of the asset: kept across plays and applied at once to its playbacks.
  void set_gain(SoundAsset asset, double gain);
  double gain(SoundAsset asset) const;
  // Gain of one playback, on top of its asset's and group's gains.
  void set_gain(PlayingSound sound, double gain);
  double gain(PlayingSound sound) const;
  void set_pitch(PlayingSound sound, double pitch);
  double pitch(PlayingSound sound) const;
  // Play position in seconds; 0 for a finished, stopped or unknown playback.
  double position(PlayingSound sound) const;
  // Pauses every playback; resume_all() resumes exactly those. Playbacks started in
  // between are not paused.
  void pause_all();
  void resume_all();

  // --- Sound groups ---
  // Decodes every asset of the group, on a worker thread when async; assets that are not
  // decoded yet are decoded on their first play. False when the group has no asset.
  bool load_group(int group, bool async = false);
  // True once every asset of the group is decoded (or known to be undecodable).
  bool group_loaded(int group) const;
  // Moves the group's gain to target over fade_ms milliseconds of frame time (0: at once).
  void set_group_gain(int group, double target, int fade_ms = 0);
  double group_gain(int group) const;
  void stop_group(int group);

  // --- Streams ---
  // Opens an OGG file for streaming; cheap, since it reads only the headers. None and one
  // debug line when the file is missing or not Ogg Vorbis.
  Stream open_stream(const std::string& path);
  // Plays the stream once from its start, belonging to no group. Playing it again restarts
  // it, ending the earlier playback.
  PlayingSound play_stream(Stream stream, int priority = kDefaultPriority);
  // Length of the stream in seconds, or 0.
  double stream_length(Stream stream) const;
  // Stops the stream's playback and frees it; the handle reads as none afterwards.
  void release_stream(Stream stream);

  // --- Frame clock ---
  // Steps fades, refills streams and, headless, renders one frame of samples; then retires
  // playbacks that have ended.
  void advance_frame();
  // What has started playing, in order: asset names and stream paths.
  const std::vector<std::string>& played() const { return played_; }
  void clear_played() { played_.clear(); }
  // Loudest sample of the last rendered frame (loopback only; 0 otherwise), 0 to 1.
  double last_frame_peak() const;
  // Playbacks currently alive (playing or paused).
  int voice_count() const;

 private:
  struct Asset;
  struct Voice;
  struct StreamState;
  struct GroupState;

  Audio(std::unique_ptr<Mixer> mixer, AudioOutput output, int max_voices);
  bool ensure_decoded(Asset& asset);
  void collect_async_loads();
  Voice* voice(PlayingSound sound);
  const Voice* voice(PlayingSound sound) const;
  Voice* take_voice(int priority, const std::string& what);
  void end_voice(std::size_t index);
  void apply_gain(Voice& v);
  double group_gain_now(int group) const;
  GroupState& group_state(int group);
  bool refill(Voice& v, std::size_t chunks);

  std::unique_ptr<Mixer> mixer_;
  AudioOutput output_;
  int max_voices_;
  std::vector<Asset> assets_;
  std::vector<Voice> voices_;
  std::vector<StreamState> streams_;
  std::vector<GroupState> groups_;
  std::vector<std::string> played_;
  std::uint32_t next_voice_id_ = 1;
  std::uint32_t next_stream_id_ = 1;
};

// The process-wide audio that game code plays through. Until one is installed it is a
// silent instance with no assets, so callers never need to test for it.
Audio& audio();
// Installs the audio that audio() returns (not owned); nullptr restores the silent one.
// Returns the previous one.
Audio* set_audio(Audio* a);

}  // namespace tc
