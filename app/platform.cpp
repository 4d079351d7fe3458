#include "app/platform.h"

#include <SDL2/SDL.h>
#include <malloc.h>

#include <future>

#include "platform/gfx/gl_renderer.h"
#include "platform/gfx/null_renderer.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/runtime/log.h"
#include "platform/services/services.h"
#include "shell/world_setup.h"
#include "platform/storage/storage.h"

namespace tc {

struct Platform::WindowInput {
  SdlInputBackend backend;
};

namespace {
// Pictures come and go with rooms, each a few megabytes of pixels. Left to itself the C
// allocator raises its mmap threshold after the first such free, serves later pictures from
// the heap and keeps what they free, and gives each of the driver's threads an arena of its
// own: resident memory then creeps up over a long play. A fixed threshold hands big
// blocks back to the system when freed; two arenas serve a program with one game thread.
void tune_allocator() {
  static bool done = false;
  if (done) return;
  done = true;
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_ARENA_MAX, 2);
}
}  // namespace

Platform::Platform(const Options& o) : options_(o) {
  tune_allocator();
  std::filesystem::path root = IncludedFiles::find_root(o.datafiles);
  std::filesystem::path save =
      o.save_dir.empty() ? default_save_dir() : std::filesystem::path(o.save_dir);
  set_storage(std::make_unique<Storage>(root, save));

  // With a window the sound device is looked for while the window and its GL context are
  // made, so start-up pays for the slower only. Headless nobody hears a sample: sounds keep
  // the clock a device would give them (their ends and callbacks fall on the same frames)
  // and nothing is mixed.
  std::future<std::unique_ptr<Audio>> audio;
  if (o.headless) {
    std::promise<std::unique_ptr<Audio>> now;
    now.set_value(Audio::open(AudioOutput::silent));
    audio = now.get_future();
  } else {
    audio = std::async(std::launch::async, [] { return Audio::open(AudioOutput::device); });
  }

  GlOptions gl;
  gl.width = o.window_w;
  gl.height = o.window_h;
  gl.headless = o.headless;
  gl.vsync = !o.headless;
  if (auto r = GlRenderer::create(gl)) {
    window_ = !o.headless;
    renderer_ = std::move(r);
  } else {
    debug_log("no GL context: running without drawing");
    renderer_ = std::make_unique<NullRenderer>(o.window_w, o.window_h);
  }
  renderer_->set_files_root(root.string());
  // Headless, nobody looks at the frames: only pixels that are read (a copy of the frame,
  // the screenshot drawn from the last frame's record at the end) are drawn. A window
  // draws a frame only when it differs from the one it shows.
  renderer_->set_frame_policy(o.headless ? FramePolicy::on_demand : FramePolicy::on_change);
  set_renderer(renderer_.get());

  audio_ = audio.get();
  audio_->add_assets((root / "sounds").string());
  set_audio(audio_.get());

  if (window_) {
    Renderer* r = renderer_.get();
    window_input_ = std::make_unique<WindowInput>(WindowInput{SdlInputBackend([r](double px, double py) {
      Point p = r->view_transform().window_to_room(px, py);
      return std::pair{p.x, p.y};
    })});
  }
}

Platform::~Platform() {
  if (!options_.screenshot.empty() && !renderer_->write_screenshot(options_.screenshot))
    debug_log("could not write the screenshot " + options_.screenshot);
  set_services(Services{});
  set_audio(nullptr);
  set_renderer(nullptr);
  set_storage(nullptr);
}

void Platform::attach(World& w) {
  ServicesConfig cfg;
  cfg.save_dir = storage().save_dir();
  cfg.offline = options_.offline;
  cfg.os_type = options_.os_type;
  cfg.age_gate = options_.age_gate;
  cfg.consent = options_.consent;
  cfg.pack_base = options_.pack_base;
  cfg.on_keep_awake = [](bool on) {
    if (on)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  };
  set_services(make_real_services(cfg, [&w](nlohmann::json n) { w.post_async(std::move(n)); }));

  // Window events first: they feed the input that the next hook samples.
  if (window_) w.add_phase_hook(Phase::FrameStart, [this] { pump_window_events(); });
  game::attach_drawing(w, *renderer_);
  // The old room's pictures and sounds are gone: return the pages they leave behind.
  w.add_phase_hook(Phase::RoomStart, [] { malloc_trim(0); });
  w.add_phase_hook(Phase::FrameEnd, [this] { audio_->advance_frame(); });
}

void Platform::pump_window_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closed_ = true;
    // The window's picture may be gone or of another size: the next frame is drawn anew.
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                      e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                      e.window.event == SDL_WINDOWEVENT_RESTORED ||
                                      e.window.event == SDL_WINDOWEVENT_SHOWN))
      renderer_->redraw();
    window_input_->backend.handle(e, input());
  }
}

bool Platform::running() const { return !closed_ && !os_services().quit_requested(); }

}  // namespace tc
