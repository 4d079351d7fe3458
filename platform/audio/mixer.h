#pragma once
// The backend beneath Audio: buffers of samples and sources that play them, in the shape
// OpenAL gives them. Internal to platform/audio.
#include <cstdint>
#include <memory>
#include <vector>

namespace tc {

// Interleaved 16-bit samples of one or two channels.
struct Pcm {
  int channels = 1;
  int rate = 44100;
  std::vector<std::int16_t> samples;
  // For a mixer that wants no samples: the frames these stand for, none being given.
  long length = -1;
  long frames() const {
    if (length >= 0) return length;
    return channels > 0 ? static_cast<long>(samples.size()) / channels : 0;
  }
};

enum class SourceState { idle, playing, paused, stopped };

class Mixer {
 public:
  virtual ~Mixer() = default;
  // A buffer holding pcm; 0 when the backend refused it.
  virtual unsigned make_buffer(const Pcm& pcm) = 0;
  virtual void free_buffer(unsigned buffer) = 0;
  // A source; 0 when none is left.
  virtual unsigned make_source() = 0;
  virtual void free_source(unsigned source) = 0;
  // Plays one whole buffer, looped or once.
  virtual void attach(unsigned source, unsigned buffer, bool loop) = 0;
  // Appends a buffer to a streaming source's queue.
  virtual void queue(unsigned source, unsigned buffer) = 0;
  // Takes the buffers the source has finished off its queue, oldest first.
  virtual std::vector<unsigned> unqueue_processed(unsigned source) = 0;
  virtual void set_gain(unsigned source, float gain) = 0;
  virtual void set_pitch(unsigned source, float pitch) = 0;
  virtual void play(unsigned source) = 0;
  virtual void pause(unsigned source) = 0;
  virtual void stop(unsigned source) = 0;
  virtual SourceState state(unsigned source) = 0;
  // Frames played from the start of the attached buffer or of the queue's first buffer.
  virtual long offset(unsigned source) = 0;
  // Headless: renders one frame of samples. With a device, nothing.
  virtual void render_frame() = 0;
  // Loudest sample of the last render_frame(), 0 to 1.
  virtual double last_peak() const { return 0; }
  // False for a mixer that only keeps time: a stream's chunks then carry their length alone.
  virtual bool wants_samples() const { return true; }
};

// OpenAL on the system's default device; nullptr when there is none.
std::unique_ptr<Mixer> open_openal_device();
// OpenAL Soft's loopback device; nullptr when unavailable. As the process's first sound
// (no device tried, no other thread running) it keeps OpenAL Soft from loading any backend.
std::unique_ptr<Mixer> open_openal_loopback(bool first_sound = false);
// A mixer that only counts frames.
std::unique_ptr<Mixer> open_silent_mixer();

}  // namespace tc
