#pragma once
// The OpenGL 3.3 core backend through SDL2 and libepoxy. On the desktop it draws into a
// resizable window; headless it uses SDL's offscreen video driver (EGL), which Mesa's
// software rasteriser serves on machines without a GPU.
#include <memory>
#include <string>

#include "platform/gfx/renderer.h"

struct SDL_Window;

namespace tc {

struct GlOptions {
  int width = 576;
  int height = 1024;
  std::string title = "twelve-colours";
  bool headless = false;  // the offscreen driver: no window appears
  bool vsync = false;
};

class GlBackend;

class GlRenderer : public Renderer {
 public:
  // Null (and one debug line) when no GL 3.3 context can be had.
  static std::unique_ptr<GlRenderer> create(const GlOptions& options);
  ~GlRenderer() override;

  int window_width() const override;
  int window_height() const override;
  SDL_Window* window() const;
  // Draw calls sent to GL in the last presented frame (the batcher merges sprites).
  int last_frame_draw_calls() const;
  // Waits for GL to finish (benchmarks time whole frames with it).
  void finish();

 protected:
  void backend_create_picture(PictureId id, const Image& image) override;
  void backend_free_picture(PictureId id) override;
  Image backend_read_picture(PictureId id) override;
  bool backend_create_surface(SurfaceId id, int width, int height) override;
  void backend_free_surface(SurfaceId id) override;
  void backend_picture_from_surface(PictureId id, SurfaceId s, int x, int y, int w, int h) override;
  void backend_target(const TargetSpec& target) override;
  void backend_state(Blend b, Shader s) override;
  void backend_uniform(Shader s, std::string_view name, const float v[4]) override;
  void backend_clear(Colour c, double alpha) override;
  void backend_quad(const SpriteQuad& q) override;
  void backend_surface_quad(SurfaceId s, const SpriteQuad& q) override;
  void backend_triangles(Primitive kind, std::span<const Vertex> v, PictureId tex, int frame,
                         int frame_width) override;
  void backend_present() override;
  Image backend_read_window() override;
  bool backend_direct_frame() const override;
  void backend_sync_frame() override;

 private:
  explicit GlRenderer(std::unique_ptr<GlBackend> b);
  std::unique_ptr<GlBackend> gl_;
};

}  // namespace tc
