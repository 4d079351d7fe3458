#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/runtime/frame.h"

namespace tc {
namespace {

// 44100 / 60 is a whole number of samples, and the stand-in recordings are made at this
// rate, so headless playback needs no resampling and positions land exactly on frames.
constexpr int kLoopbackRate = 44100;
constexpr int kLoopbackFrameSamples = kLoopbackRate / kFrameRate;

// OpenAL keeps one current context per process; several Audio objects may live at once
// (a test's own beside the default), so every call first makes its own context current.
ALCcontext* g_current = nullptr;

class OpenAlMixer final : public Mixer {
 public:
  OpenAlMixer(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render)
      : device_(device), context_(context), render_(render) {
    if (render_) frame_.resize(kLoopbackFrameSamples * 2);
  }
  ~OpenAlMixer() override {
    use();
    for (unsigned s : sources_) alDeleteSources(1, &s);
    alcMakeContextCurrent(nullptr);
    g_current = nullptr;
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  unsigned make_buffer(const Pcm& pcm) override {
    use();
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALenum format = pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(b, format, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), pcm.rate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      return 0;
    }
    return b;
  }
  void free_buffer(unsigned buffer) override {
    use();
    ALuint b = buffer;
    alDeleteBuffers(1, &b);
  }
  unsigned make_source() override {
    use();
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Every sound is heard as it was recorded: no distance, no panning.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    sources_.push_back(s);
    return s;
  }
  void free_source(unsigned source) override {
    use();
    ALuint s = source;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
  }
  void attach(unsigned source, unsigned buffer, bool loop) override {
    use();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  void queue(unsigned source, unsigned buffer) override {
    use();
    ALuint b = buffer;
    alSourceQueueBuffers(source, 1, &b);
  }
  std::vector<unsigned> unqueue_processed(unsigned source) override {
    use();
    ALint n = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &n);
    std::vector<unsigned> out;
    for (ALint i = 0; i < n; ++i) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source, 1, &b);
      out.push_back(b);
    }
    return out;
  }
  void set_gain(unsigned source, float gain) override {
    use();
    alSourcef(source, AL_GAIN, gain);
  }
  void set_pitch(unsigned source, float pitch) override {
    use();
    alSourcef(source, AL_PITCH, pitch);
  }
  void play(unsigned source) override {
    use();
    alSourcePlay(source);
  }
  void pause(unsigned source) override {
    use();
    alSourcePause(source);
  }
  void stop(unsigned source) override {
    use();
    alSourceStop(source);
  }
  SourceState state(unsigned source) override {
    use();
    ALint st = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &st);
    switch (st) {
      case AL_PLAYING: return SourceState::playing;
      case AL_PAUSED: return SourceState::paused;
      case AL_STOPPED: return SourceState::stopped;
      default: return SourceState::idle;
    }
  }
  long offset(unsigned source) override {
    use();
    ALint off = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &off);
    return off;
  }
  void render_frame() override {
    if (!render_) return;
    use();
    render_(device_, frame_.data(), kLoopbackFrameSamples);
    float peak = 0;
    for (float v : frame_) peak = std::max(peak, std::fabs(v));
    peak_ = std::min(1.0, static_cast<double>(peak));
  }
  double last_peak() const override { return peak_; }

 private:
  void use() {
    if (g_current != context_) {
      alcMakeContextCurrent(context_);
      g_current = context_;
    }
  }

  ALCdevice* device_;
  ALCcontext* context_;
  LPALCRENDERSAMPLESSOFT render_;
  std::vector<float> frame_;
  std::vector<unsigned> sources_;
  double peak_ = 0;
};

}  // namespace

std::unique_ptr<Mixer> open_openal_device() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  // OpenAL Soft's null backend opens "successfully" and plays into nothing on the wall
  // clock; that is no device for our purposes, and the loopback keeps frame timing.
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  if (name && std::string(name) == "No Output") {
    alcCloseDevice(device);
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlMixer>(device, context, nullptr);
}

namespace {
std::unique_ptr<Mixer> open_loopback_now() {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto open_loopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
      alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  ALCdevice* device = open_loopback ? open_loopback(nullptr) : nullptr;
  if (!device || !render) {
    if (device) alcCloseDevice(device);
    return nullptr;
  }
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,            kLoopbackRate,
                          0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!context) {
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlMixer>(device, context, render);
}
}  // namespace

std::unique_ptr<Mixer> open_openal_loopback(bool first_sound) {
  // OpenAL Soft chooses its backends once, at its first call, by loading and probing every
  // desktop sound server it knows (PipeWire, PulseAudio, JACK, ALSA...), which connects to
  // them. The loopback renders by itself and needs none of them, so when it is the
  // process's first sound only the null backend is asked for, unless the user chose.
  // Changing the environment is safe only while no other thread runs: callers say so.
  const bool choose = first_sound && !std::getenv("ALSOFT_DRIVERS");
  if (choose) setenv("ALSOFT_DRIVERS", "null", 0);
  std::unique_ptr<Mixer> m = open_loopback_now();
  // Programs the game starts later must not inherit the choice.
  if (choose) unsetenv("ALSOFT_DRIVERS");
  return m;
}

}  // namespace tc
