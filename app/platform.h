#pragma once
// Builds the platform a run stands on (storage, renderer, audio, services) from the
// program's options, and connects it to a world's frame.
#include <memory>

#include "app/options.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"

namespace tc {

class Platform {
 public:
  // Never fails: a missing GL context falls back to drawing nothing, a missing sound
  // device to the frame-clocked loopback, each with one debug line.
  explicit Platform(const Options& o);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Draw phases to the renderer, audio to the frame clock, window events to input,
  // service notices into the world's async queue.
  void attach(World& w);
  // False once the window was closed or the game asked to quit.
  bool running() const;
  Renderer& renderer() { return *renderer_; }
  Audio& audio() { return *audio_; }
  bool has_window() const { return window_; }

 private:
  void pump_window_events();
  Options options_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Audio> audio_;
  bool window_ = false;
  bool closed_ = false;
  struct WindowInput;
  std::unique_ptr<WindowInput> window_input_;
};

}  // namespace tc
