/*
 * Stands in for a graphics backend by storing what it is told instead of drawing it. Target, blend
 * and shader are remembered as they change, and record() stamps them onto each draw call, so a
 * call shows the state it was made under. Images are kept by picture id for read-back, and
 * uniforms are logged in the order they were set.
 */
#include "platform/gfx/null_renderer.h"

#include <algorithm>

namespace tc {

NullRenderer::NullRenderer(int window_width, int window_height)
    : window_w_(window_width), window_h_(window_height) {
  // Called here and not in the base constructor because it ends in the virtual
  // backend_create_picture, which reaches this class only once the base part is built.
  init_common();
}

NullRenderer::~NullRenderer() = default;

const float* NullRenderer::uniform(Shader s, const std::string& name) const {
  // Searches from the newest entry back, so the last value set wins. The pointer leads into
  // uniforms_ and is good until the next uniform is set.
  for (auto it = uniforms_.rbegin(); it != uniforms_.rend(); ++it) {
    if (it->shader == s && it->name == name) return it->v;
  }
  return nullptr;
}

void NullRenderer::record(DrawCall c) {
  // Target and state are tracked even while recording is off, so switching it on midway still
  // stamps the right values.
  if (!recording_) return;
  c.target = target_;
  c.blend = blend_;
  c.shader = shader_;
  calls_.push_back(std::move(c));
}

void NullRenderer::backend_create_picture(PictureId id, const Image& image) { pixels_[id] = image; }

void NullRenderer::backend_free_picture(PictureId id) { pixels_.erase(id); }

Image NullRenderer::backend_read_picture(PictureId id) {
  auto it = pixels_.find(id);
  return it == pixels_.end() ? Image() : it->second;
}

void NullRenderer::backend_picture_from_surface(PictureId id, SurfaceId, int, int, int w, int h) {
  // Surfaces hold no pixels here: the cut keeps its size and reads as transparent.
  pixels_[id] = Image(w, h);
}

void NullRenderer::backend_uniform(Shader s, std::string_view name, const float v[4]) {
  Uniform u{s, std::string(name), {v[0], v[1], v[2], v[3]}};
  uniforms_.push_back(std::move(u));
  // At 257 entries the oldest 128 go, leaving 129, so the log stays bounded in a long run.
  if (uniforms_.size() > 256) uniforms_.erase(uniforms_.begin(), uniforms_.begin() + 128);
}

void NullRenderer::backend_clear(Colour c, double alpha) {
  DrawCall d;
  d.op = "clear";
  d.colour = c;
  d.alpha = alpha;
  record(std::move(d));
}

void NullRenderer::backend_quad(const SpriteQuad& q) {
  DrawCall d;
  d.op = "sprite";
  d.picture = q.picture;
  d.frame = q.frame;
  std::copy(std::begin(q.corner), std::end(q.corner), d.corner);
  d.colour = q.colour;
  d.alpha = q.alpha;
  d.vertices = 4;
  record(std::move(d));
}

void NullRenderer::backend_surface_quad(SurfaceId s, const SpriteQuad& q) {
  DrawCall d;
  d.op = "surface";
  d.surface = s;
  std::copy(std::begin(q.corner), std::end(q.corner), d.corner);
  d.colour = q.colour;
  d.alpha = q.alpha;
  d.vertices = 4;
  record(std::move(d));
}

void NullRenderer::backend_triangles(Primitive, std::span<const Vertex> v, PictureId tex,
                                     int frame, int) {
  DrawCall d;
  d.op = "triangles";
  d.picture = tex;
  d.frame = frame;
  d.vertices = static_cast<int>(v.size());
  // The first vertex stands for the whole batch; an empty one keeps the default white and alpha 1.
  if (!v.empty()) {
    d.colour = v[0].colour;
    d.alpha = v[0].alpha;
  }
  record(std::move(d));
}

}  // namespace tc
