/*
 * Draws quads and triangles through OpenGL 3.3 by gathering vertices in one batch and sending them
 * in a single draw call when something they depend on changes. The renderer's backend_ methods
 * look up textures and surfaces, set the batch's texture, blend, shader or target, and push
 * vertices; flush binds that state and draws. So whatever alters the state or the GL objects a
 * batch uses has to flush first. The frame may be drawn straight into the window, in which case
 * frame_dirty records that its surface is behind and sync_frame copies it over.
 */
#include "platform/gfx/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/gfx/gl_backend.h"
#include "platform/runtime/log.h"

namespace tc {

// ---- GlBackend ----

GlBackend::~GlBackend() {
  // Deleting GL objects needs their context current, so they go before the context, and the
  // context before its window.
  if (context) {
    SDL_GL_MakeCurrent(window, context);
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.tex);
    for (auto& [id, s] : surfaces) {
      glDeleteFramebuffers(1, &s.fbo);
      glDeleteTextures(1, &s.tex);
    }
    for (auto& p : programs) {
      if (p.id) glDeleteProgram(p.id);
    }
    if (white) glDeleteTextures(1, &white);
    if (read_fbo) glDeleteFramebuffers(1, &read_fbo);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    SDL_GL_DeleteContext(context);
  }
  if (window) SDL_DestroyWindow(window);
  // Balances the SDL_InitSubSystem in GlRenderer::create, and so runs even when no window or
  // context came about.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlBackend::init(SDL_Window* w, SDL_GLContext c, std::string& error) {
  // Stored before anything can fail, so that the destructor frees the window and context if init
  // returns false.
  window = w;
  context = c;
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available";
    return false;
  }
  if (!build_program(programs[0], Shader::none, error)) return false;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                        reinterpret_cast<void*>(offsetof(GlVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                        reinterpret_cast<void*>(offsetof(GlVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex),
                        reinterpret_cast<void*>(offsetof(GlVertex, r)));
  const uint8_t px[4] = {255, 255, 255, 255};
  // Bound in place of a texture when batch_tex is 0, so triangles without a picture sample opaque
  // white.
  white = make_texture(1, 1, px);
  glGenFramebuffers(1, &read_fbo);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  batch.reserve(6 * 1024);
  return true;
}

GLuint GlBackend::make_texture(int w, int h, const void* pixels) const {
  GLuint t = 0;
  glGenTextures(1, &t);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, t);
  // The default minifying filter expects mipmaps; with none uploaded, the texture would be
  // incomplete and would not sample as its pixels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, batch_tex);
  return t;
}

GlVertex GlBackend::vertex(float x, float y, float u, float v, Colour c, double alpha) const {
  // Clamped before scaling, as 1.5 would give 383 and wrap to 127 in a byte. An alpha of 0.5 gives
  // 127.5, rounded to 128.
  auto a = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  return {x,
          y,
          u,
          v,
          static_cast<uint8_t>(colour_red(c)),
          static_cast<uint8_t>(colour_green(c)),
          static_cast<uint8_t>(colour_blue(c)),
          a};
}

void GlBackend::apply_blend() {
  // Mask and equation are reset first because an earlier batch may have left them changed:
  // CopyKeepAlpha shuts off alpha writes and Subtract changes the equation.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBlendEquation(GL_FUNC_ADD);
  if (batch_opaque) {
    glDisable(GL_BLEND);
    return;
  }
  switch (blend) {
    case Blend::Normal:
      glEnable(GL_BLEND);
      // Alpha accumulates as coverage, so a frame drawn over opaque stays opaque.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case Blend::Add:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case Blend::Subtract:
      glEnable(GL_BLEND);
      glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
      // Colour becomes target minus source times its alpha, stopping at 0 in an 8-bit target; the
      // target's alpha stays.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case Blend::Multiply:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
      break;
    case Blend::Copy:
      glDisable(GL_BLEND);
      break;
    case Blend::CopyKeepAlpha:
      glDisable(GL_BLEND);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
      break;
  }
}

GlProgram& GlBackend::program(Shader role) {
  GlProgram& p = programs[static_cast<int>(role)];
  if (!p.tried) {
    std::string error;
    if (!build_program(p, role, error))
      debug_log("gfx: shader " + std::to_string(static_cast<int>(role)) + ": " + error);
  }
  return p;
}

// Call this before pushing vertices: the flush draws what was queued with the old texture, and new
// vertices then belong to the new one. One texture used both opaquely and with blending also
// splits the batch.
void GlBackend::use_texture(GLuint tex, bool opaque) {
  if (tex != batch_tex || opaque != batch_opaque) {
    flush();
    batch_tex = tex;
    batch_opaque = opaque;
  }
}

void GlBackend::set_target(SurfaceId id, GLuint fbo, int x, int y, int width, int height,
                           bool flip_y, bool clip, double l, double t, double r, double b) {
  flush();
  target = id;
  target_fbo = fbo;
  vp_x = x;
  vp_y = y;
  target_w = std::max(width, 1);
  target_h = std::max(height, 1);
  scissor = clip;
  double w = r - l, h = b - t;
  if (w == 0) w = 1;
  if (h == 0) h = 1;
  // proj holds scale x, scale y, offset x, offset y, mapping l..r and t..b onto -1..1. With l =
  // 100 and r = 300 the x scale is 0.01 and the offset -2, so x = 100 gives -1 and x = 300 gives
  // 1.
  proj[0] = static_cast<float>(2 / w);
  proj[2] = static_cast<float>(-1 - 2 * l / w);
  if (!flip_y) {
    // Window rows run upwards, so t maps to 1 and b to -1; the other branch maps t to -1, which
    // puts the top row first in memory.
    proj[1] = static_cast<float>(-2 / h);
    proj[3] = static_cast<float>(1 + 2 * t / h);
  } else {
    // Surfaces are stored top row first, like uploaded pictures.
    proj[1] = static_cast<float>(2 / h);
    proj[3] = static_cast<float>(-1 - 2 * t / h);
  }
}

void GlBackend::bind_target() {
  glBindFramebuffer(GL_FRAMEBUFFER, target_fbo);
  glViewport(vp_x, vp_y, target_w, target_h);
  if (scissor) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp_x, vp_y, target_w, target_h);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  // Both drawing and clearing pass through here, so either one marks the frame's surface as behind
  // the window.
  if (target == frame && target_fbo == 0) frame_dirty = true;
}

void GlBackend::sync_frame() {
  if (!frame_dirty) return;
  flush();
  // Cleared after the flush, since drawing the batch can set it again through bind_target.
  frame_dirty = false;
  auto it = surfaces.find(frame);
  if (it == surfaces.end()) return;
  const GlSurface& s = it->second;
  // A blit honours the scissor test, and the last target may have left one on, which would cut the
  // copy in the surface's coordinates.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.fbo);
  // Window rows run bottom-up, surfaces top-down: the blit flips.
  glBlitFramebuffer(frame_x, frame_y, frame_x + s.width, frame_y + s.height, 0, s.height, s.width,
                    0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the batch in one call and empties it. Target, program, blend and texture are bound anew
// here, so other methods may change those GL bindings between batches.
void GlBackend::flush() {
  if (batch.empty()) return;
  // Drawing aimed at a surface that is gone goes nowhere.
  if (target != kNoSurface && surfaces.find(target) == surfaces.end()) {
    batch.clear();
    return;
  }
  bind_target();
  const GlProgram& p = program(shader);
  glUseProgram(p.id);
  glUniform4fv(p.proj, 1, proj);
  apply_blend();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batch_tex ? batch_tex : white);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(GlVertex)),
               batch.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
  ++draw_calls;
  batch.clear();
}

// ---- GlRenderer ----

namespace {

// The software rasteriser takes its frame's working memory from the heap and gives it back
// every frame; with the heap's top trimmed at once, each frame faulted those pages in afresh
// (half the main thread's time in a full scene). A little slack kept at the top ends that.
void keep_heap_slack() {
#if defined(__GLIBC__)
  static const bool once = mallopt(M_TOP_PAD, 8 << 20) != 0;
  (void)once;
#endif
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(const GlOptions& o) {
  keep_heap_slack();
  // SDL picks its video driver when the subsystem starts, so the hint goes in before that and is
  // skipped if video is already up.
  if (o.headless && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    debug_log(std::string("gfx: no video: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  // The backend owns the video subsystem from here, so failures below undo it.
  auto backend = std::make_unique<GlBackend>();
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(o.width, 1), std::max(o.height, 1),
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!w) {
    debug_log(std::string("gfx: no window: ") + SDL_GetError());
    return nullptr;
  }
  backend->window = w;
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) {
    debug_log(std::string("gfx: no GL 3.3 context: ") + SDL_GetError());
    return nullptr;
  }
  std::string error;
  if (!backend->init(w, c, error)) {
    debug_log("gfx: " + error);
    return nullptr;
  }
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(backend)));
}

GlRenderer::GlRenderer(std::unique_ptr<GlBackend> b) : gl_(std::move(b)) { init_common(); }

GlRenderer::~GlRenderer() = default;

int GlRenderer::window_width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(gl_->window, &w, &h);
  return w;
}

int GlRenderer::window_height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(gl_->window, &w, &h);
  return h;
}

SDL_Window* GlRenderer::window() const { return gl_->window; }

int GlRenderer::last_frame_draw_calls() const { return gl_->last_draw_calls; }

void GlRenderer::finish() {
  draw_pending();
  gl_->flush();
  glFinish();
}

Image GlRenderer::backend_read_window() {
  gl_->flush();
  int w = window_width(), h = window_height();
  if (w < 1 || h < 1) return {};
  Image img(w, h);
  // Framebuffer 0 is the window, whose back buffer is read, so a frame has to be read before it is
  // swapped.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  std::vector<uint8_t> rows(img.rgba.size());
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // glReadPixels gives the bottom row first; with h = 3, image row 0 comes from row 2.
  for (int y = 0; y < h; ++y) {
    std::copy_n(rows.data() + static_cast<size_t>(h - 1 - y) * w * 4, w * 4, img.at(0, y));
  }
  return img;
}

void GlRenderer::backend_create_picture(PictureId id, const Image& image) {
  bool opaque = !image.rgba.empty();
  // The alpha bytes are at 3, 7, 11 and so on; the scan stops at the first below 255. An image
  // without pixels counts as not opaque.
  for (size_t i = 3; opaque && i < image.rgba.size(); i += 4) opaque = image.rgba[i] == 255;
  gl_->textures[id] = {gl_->make_texture(image.width, image.height, image.rgba.data()), image.width,
                       image.height, opaque};
}

void GlRenderer::backend_free_picture(PictureId id) {
  auto it = gl_->textures.find(id);
  if (it == gl_->textures.end()) return;
  // GL can hand out a deleted texture's number again. Setting batch_tex to 0 keeps use_texture
  // from taking a new texture for the one already in the batch.
  if (gl_->batch_tex == it->second.tex) {
    gl_->flush();
    gl_->batch_tex = 0;
  }
  glDeleteTextures(1, &it->second.tex);
  gl_->textures.erase(it);
}

Image GlRenderer::backend_read_picture(PictureId id) {
  auto it = gl_->textures.find(id);
  if (it == gl_->textures.end()) return {};
  gl_->flush();
  const GlTexture& t = it->second;
  Image img(t.width, t.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->read_fbo);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  return img;
}

bool GlRenderer::backend_create_surface(SurfaceId id, int width, int height) {
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  if (width > max_size || height > max_size) return false;
  gl_->flush();
  GlSurface s;
  s.width = width;
  s.height = height;
  s.tex = gl_->make_texture(width, height, nullptr);
  glGenFramebuffers(1, &s.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.tex, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &s.fbo);
    glDeleteTextures(1, &s.tex);
    return false;
  }
  glViewport(0, 0, width, height);
  // The clear obeys scissor and colour mask, so both are opened first; a texture made without
  // pixels has undefined contents until then.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  gl_->surfaces[id] = s;
  return true;
}

void GlRenderer::backend_free_surface(SurfaceId id) {
  auto it = gl_->surfaces.find(id);
  if (it == gl_->surfaces.end()) return;
  // Flushed while the surface is still in the map: afterwards flush would throw away a batch aimed
  // at it, and a batch that samples it would lose its texture.
  gl_->flush();
  if (gl_->batch_tex == it->second.tex) gl_->batch_tex = 0;
  if (gl_->frame == id) {
    gl_->frame = kNoSurface;
    gl_->frame_dirty = false;
  }
  glDeleteFramebuffers(1, &it->second.fbo);
  glDeleteTextures(1, &it->second.tex);
  gl_->surfaces.erase(it);
}

void GlRenderer::backend_picture_from_surface(PictureId id, SurfaceId sid, int x, int y, int w,
                                              int h) {
  if (sid == gl_->frame) gl_->sync_frame();
  gl_->flush();
  const GlSurface& s = gl_->surfaces.at(sid);
  GLuint tex = gl_->make_texture(w, h, nullptr);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
  glBindTexture(GL_TEXTURE_2D, gl_->batch_tex);
  gl_->textures[id] = {tex, w, h};
}

void GlRenderer::backend_target(const TargetSpec& t) {
  int ww = window_width(), wh = window_height();
  auto it = t.id == kNoSurface ? gl_->surfaces.end() : gl_->surfaces.find(t.id);
  // A surface that is gone keeps its id as the target with framebuffer 0; flush and backend_clear
  // then find no surface of that id and draw nothing, instead of drawing on the window. kNoSurface
  // takes the same branch and does mean the window.
  if (it == gl_->surfaces.end()) {
    gl_->set_target(t.id, 0, 0, 0, ww, wh, false, false, t.left, t.top, t.right, t.bottom);
    return;
  }
  const GlSurface& s = it->second;
  if (t.direct) {
    gl_->frame = t.id;
    gl_->frame_x = t.window_x;
    // GL counts window rows from the bottom: in a window 1080 high, a frame 900 high placed 100
    // from the top starts at 80.
    gl_->frame_y = wh - t.window_y - s.height;
    gl_->set_target(t.id, 0, gl_->frame_x, gl_->frame_y, s.width, s.height, false, true, t.left,
                    t.top, t.right, t.bottom);
    return;
  }
  gl_->set_target(t.id, s.fbo, 0, 0, s.width, s.height, true, false, t.left, t.top, t.right,
                  t.bottom);
}

void GlRenderer::backend_state(Blend b, Shader s) {
  if (b == gl_->blend && s == gl_->shader) return;
  gl_->flush();
  gl_->blend = b;
  gl_->shader = s;
}

void GlRenderer::backend_uniform(Shader s, std::string_view name, const float v[4]) {
  GlProgram& p = gl_->program(s);
  auto it = p.uniforms.find(std::string(name));
  if (it == p.uniforms.end()) return;
  // Queued vertices must be drawn with the old value. The flush may select another program, so
  // glUseProgram comes after it.
  gl_->flush();
  glUseProgram(p.id);
  GLint loc = it->second.location;
  switch (it->second.type) {
    case GL_FLOAT:
      glUniform1f(loc, v[0]);
      break;
    case GL_FLOAT_VEC2:
      glUniform2f(loc, v[0], v[1]);
      break;
    case GL_FLOAT_VEC3:
      glUniform3f(loc, v[0], v[1], v[2]);
      break;
    case GL_FLOAT_VEC4:
      glUniform4f(loc, v[0], v[1], v[2], v[3]);
      break;
    default:
      break;
  }
}

void GlRenderer::backend_clear(Colour c, double alpha) {
  gl_->flush();
  if (gl_->target != kNoSurface && gl_->surfaces.find(gl_->target) == gl_->surfaces.end()) {
    return;
  }
  // Needed although the flush came first, since an empty batch binds nothing. For a frame in the
  // window the scissor keeps the clear off the bars.
  gl_->bind_target();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(colour_red(c) / 255.0f, colour_green(c) / 255.0f, colour_blue(c) / 255.0f,
               static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::backend_quad(const SpriteQuad& q) {
  auto it = gl_->textures.find(q.picture);
  if (it == gl_->textures.end()) return;
  const GlTexture& t = it->second;
  gl_->use_texture(t.tex, t.opaque && q.alpha >= 1 && gl_->shader == Shader::none &&
                              gl_->blend == Blend::Normal);
  const double frame_w = q.frame_width > 0 ? q.frame_width : t.width;
  // In a strip 400 wide with frames of 100, frame 2 with src_x 10 and src_w 50 spans 210 / 400 =
  // 0.525 to 260 / 400 = 0.65.
  float u0 = static_cast<float>((q.frame * frame_w + q.src_x) / t.width);
  float u1 = static_cast<float>((q.frame * frame_w + q.src_x + q.src_w) / t.width);
  float v0 = static_cast<float>(q.src_y / t.height);
  float v1 = static_cast<float>((q.src_y + q.src_h) / t.height);
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  GlVertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i] = gl_->vertex(static_cast<float>(q.corner[i].x), static_cast<float>(q.corner[i].y), us[i],
                       vs[i], q.colour, q.alpha);
  }
  for (int i : {0, 1, 2, 0, 2, 3}) gl_->push(v[i]);
}

void GlRenderer::backend_surface_quad(SurfaceId s, const SpriteQuad& q) {
  auto it = gl_->surfaces.find(s);
  if (it == gl_->surfaces.end()) return;
  if (s == gl_->target) return;  // a surface cannot sample itself
  if (s == gl_->frame) gl_->sync_frame();
  gl_->use_texture(it->second.tex);
  // The whole surface is shown; q's source rectangle and frame are not used.
  const float us[4] = {0, 1, 1, 0};
  const float vs[4] = {0, 0, 1, 1};
  GlVertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i] = gl_->vertex(static_cast<float>(q.corner[i].x), static_cast<float>(q.corner[i].y), us[i],
                       vs[i], q.colour, q.alpha);
  }
  for (int i : {0, 1, 2, 0, 2, 3}) gl_->push(v[i]);
}

void GlRenderer::backend_triangles(Primitive kind, std::span<const Vertex> v, PictureId tex,
                                   int frame, int frame_width) {
  GLuint t = 0;
  double u_scale = 1, u_off = 0;
  bool opaque = gl_->shader == Shader::none && gl_->blend == Blend::Normal;
  if (tex != kNoPictureId) {
    auto it = gl_->textures.find(tex);
    if (it == gl_->textures.end()) return;
    t = it->second.tex;
    opaque = opaque && it->second.opaque;
    const double fw = frame_width > 0 ? frame_width : it->second.width;
    // A vertex's u runs across one frame: with frames of 100 in a strip 400 wide, frame 2 has
    // scale 0.25 and offset 0.5, so u = 1 lands at 0.75.
    u_scale = fw / it->second.width;
    u_off = frame * fw / it->second.width;
  }
  // One vertex below full alpha turns blending on for the whole call.
  for (size_t i = 0; opaque && i < v.size(); ++i) opaque = v[i].alpha >= 1;
  gl_->use_texture(t, opaque);
  auto put = [&](const Vertex& a) {
    gl_->push(
        gl_->vertex(a.x, a.y, static_cast<float>(u_off + a.u * u_scale), a.v, a.colour, a.alpha));
  };
  if (kind == Primitive::TriangleList) {
    for (const Vertex& a : v) put(a);
    return;
  }
  // Odd triangles swap their first two corners so the winding stays the same: i = 2 gives 0, 1, 2
  // and i = 3 gives 2, 1, 3. Fewer than three vertices draw nothing.
  for (size_t i = 2; i < v.size(); ++i) {
    put(v[i - 2 + (i % 2)]);
    put(v[i - 1 - (i % 2)]);
    put(v[i]);
  }
}

bool GlRenderer::backend_direct_frame() const { return true; }

void GlRenderer::backend_sync_frame() { gl_->sync_frame(); }

void GlRenderer::backend_present() {
  // The window's back buffer is undefined after the swap: only a kept frame survives it.
  gl_->flush();
  // Comes after the flush, since drawing the last batch is what may mark the frame dirty.
  if (keep_frame()) gl_->sync_frame();
  // What the window held is lost in the swap, so a later sync_frame must not copy from it.
  gl_->frame_dirty = false;
  // Swapping an offscreen surface does not flush: without this the driver would queue
  // every frame's work until memory ran out.
  glFlush();
  SDL_GL_SwapWindow(gl_->window);
  gl_->last_draw_calls = gl_->draw_calls;
  gl_->draw_calls = 0;
}

}  // namespace tc
