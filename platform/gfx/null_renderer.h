#pragma once
// A renderer without a GL context: full picture and surface bookkeeping, no pixels.
// Logic tests (and anything under the sanitizers) use it; it can record draw calls.
#include <string>
#include <vector>

#include "platform/gfx/renderer.h"

namespace tc {

struct DrawCall {
  std::string op;  // "sprite", "surface", "triangles", "clear"
  PictureId picture = kNoPictureId;
  SurfaceId surface = kNoSurface;  // drawn surface for "surface"
  SurfaceId target = kNoSurface;   // where it went; kNoSurface is the window
  int frame = 0;
  Point corner[4];
  Colour colour = kWhite;
  double alpha = 1;
  Blend blend = Blend::Normal;
  Shader shader = Shader::none;
  int vertices = 0;
};

class NullRenderer : public Renderer {
 public:
  explicit NullRenderer(int window_width = 576, int window_height = 1024);
  ~NullRenderer() override;

  void set_window_size(int w, int h) {
    window_w_ = w;
    window_h_ = h;
  }
  int window_width() const override { return window_w_; }
  int window_height() const override { return window_h_; }

  void set_recording(bool on) { recording_ = on; }
  const std::vector<DrawCall>& calls() const { return calls_; }
  void clear_calls() { calls_.clear(); }
  // Uniforms set on each shader, last value wins.
  const float* uniform(Shader s, const std::string& name) const;

 protected:
  void backend_create_picture(PictureId id, const Image& image) override;
  void backend_free_picture(PictureId id) override;
  Image backend_read_picture(PictureId id) override;
  bool backend_create_surface(SurfaceId, int, int) override { return true; }
  // Surfaces here are the base's bookkeeping only; there is nothing of the backend's to free.
  void backend_free_surface(SurfaceId) override {}
  void backend_picture_from_surface(PictureId id, SurfaceId s, int x, int y, int w, int h) override;
  void backend_target(const TargetSpec& target) override { target_ = target.id; }
  void backend_state(Blend b, Shader s) override {
    blend_ = b;
    shader_ = s;
  }
  void backend_uniform(Shader s, std::string_view name, const float v[4]) override;
  void backend_clear(Colour c, double alpha) override;
  void backend_quad(const SpriteQuad& q) override;
  void backend_surface_quad(SurfaceId s, const SpriteQuad& q) override;
  void backend_triangles(Primitive kind, std::span<const Vertex> v, PictureId tex, int frame,
                         int frame_width) override;
  // No window to show the frame in.
  void backend_present() override {}
  Image backend_read_window() override { return Image(window_w_, window_h_); }

 private:
  void record(DrawCall c);
  int window_w_, window_h_;
  bool recording_ = false;
  std::vector<DrawCall> calls_;
  SurfaceId target_ = kNoSurface;
  Blend blend_ = Blend::Normal;
  Shader shader_ = Shader::none;
  // Pixels of pictures made from images, so collision masks and read-backs work headless.
  std::unordered_map<PictureId, Image> pixels_;
  struct Uniform {
    Shader shader;
    std::string name;
    float v[4];
  };
  std::vector<Uniform> uniforms_;
};

}  // namespace tc
