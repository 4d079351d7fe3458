// The last resort when OpenAL cannot open even its loopback device: sources advance by
// the frame clock exactly as the loopback would play them, but no samples are mixed.
#include <cmath>
#include <map>

#include "platform/audio/mixer.h"
#include "platform/runtime/frame.h"

namespace tc {
namespace {

// Keeps for each source a queue of buffer ids and a position in sample frames, counted from the
// front of the queue. render_frame moves the position on and works out how many front buffers are
// used up; unqueue_processed removes those and shifts the position to match. Of the sound itself
// only the length and rate are kept.
class SilentMixer final : public Mixer {
 public:
  bool wants_samples() const override { return false; }
  unsigned make_buffer(const Pcm& pcm) override {
    unsigned id = next_++;
    buffers_[id] = Buffer{pcm.frames(), pcm.rate};
    return id;
  }
  void free_buffer(unsigned buffer) override { buffers_.erase(buffer); }
  unsigned make_source() override {
    unsigned id = next_++;
    sources_[id] = Source{};
    return id;
  }
  void free_source(unsigned source) override { sources_.erase(source); }
  void attach(unsigned source, unsigned buffer, bool loop) override {
    Source& s = sources_[source];
    s.queue = {buffer};
    s.loop = loop;
  }
  void queue(unsigned source, unsigned buffer) override { sources_[source].queue.push_back(buffer); }
  // Since offset counts from the front of the queue, the frames of the removed buffers come off
  // it. With two buffers of 1000 frames and offset 1200, processed is 1: the first id is returned
  // and offset becomes 200. After halt the offset is already 0, so the subtraction goes below zero
  // and is clamped back.
  std::vector<unsigned> unqueue_processed(unsigned source) override {
    Source& s = sources_[source];
    std::vector<unsigned> out(s.queue.begin(), s.queue.begin() + s.processed);
    s.queue.erase(s.queue.begin(), s.queue.begin() + s.processed);
    for (unsigned b : out) s.offset -= static_cast<double>(frames(b));
    if (s.offset < 0) s.offset = 0;
    s.processed = 0;
    return out;
  }
  // Nothing is heard, so a gain changes nothing; the audio layer keeps the asset's gain itself.
  void set_gain(unsigned, float) override {}
  void set_pitch(unsigned source, float pitch) override { sources_[source].pitch = pitch; }
  // A paused source goes on from where it was; from any other state, playing included, it starts
  // again at the front of the queue.
  void play(unsigned source) override {
    Source& s = sources_[source];
    if (s.state == SourceState::paused) {
      s.state = SourceState::playing;
      return;
    }
    s.state = SourceState::playing;
    s.offset = 0;
    s.processed = 0;
  }
  void pause(unsigned source) override {
    Source& s = sources_[source];
    if (s.state == SourceState::playing) s.state = SourceState::paused;
  }
  void stop(unsigned source) override { halt(sources_[source]); }
  SourceState state(unsigned source) override { return sources_[source].state; }
  long offset(unsigned source) override {
    return static_cast<long>(std::floor(sources_[source].offset));
  }
  void render_frame() override {
    for (auto& [id, s] : sources_) {
      if (s.state != SourceState::playing || s.queue.empty()) continue;
      s.offset += static_cast<double>(rate(s.queue.front())) / kFrameRate * s.pitch;
      long total = 0;
      for (unsigned b : s.queue) total += frames(b);
      // A total of 0 must not reach fmod, which would give NaN; such a looping source falls
      // through and is halted below.
      if (s.loop && total > 0) {
        s.offset = std::fmod(s.offset, static_cast<double>(total));
        continue;
      }
      long start = 0;
      // Counted afresh from the front on each pass. A position exactly on a boundary counts the
      // buffer before it as done: two buffers of 1000 at offset 1000 give processed 1.
      s.processed = 0;
      for (unsigned b : s.queue) {
        if (s.offset < static_cast<double>(start + frames(b))) break;
        start += frames(b);
        ++s.processed;
      }
      if (s.offset >= static_cast<double>(total)) halt(s);
    }
  }

 private:
  struct Buffer {
    long frames = 0;
    int rate = 44100;
  };
  struct Source {
    std::vector<unsigned> queue;
    bool loop = false;
    float pitch = 1;
    double offset = 0;
    int processed = 0;
    SourceState state = SourceState::idle;
  };
  long frames(unsigned b) const {
    auto it = buffers_.find(b);
    return it == buffers_.end() ? 0 : it->second.frames;
  }
  int rate(unsigned b) const {
    auto it = buffers_.find(b);
    return it == buffers_.end() ? 44100 : it->second.rate;
  }
  // Marks the whole queue as processed, so that the next unqueue_processed hands back what is
  // left, whether the source ran out or was stopped.
  void halt(Source& s) {
    s.state = SourceState::stopped;
    s.offset = 0;
    s.processed = static_cast<int>(s.queue.size());
  }

  unsigned next_ = 1;
  std::map<unsigned, Buffer> buffers_;
  std::map<unsigned, Source> sources_;
};

}  // namespace

std::unique_ptr<Mixer> open_silent_mixer() { return std::make_unique<SilentMixer>(); }

}  // namespace tc
