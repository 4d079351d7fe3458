#pragma once
// Inside the GL renderer: the context, textures, surfaces, shader programs and the batcher.
// Only gl_*.cpp include this.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/types.h"

namespace tc {

struct GlVertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

struct GlProgram {
  GLuint id = 0;
  GLint proj = -1;
  GLint tex = -1;
  struct Uniform {
    GLint location;
    GLenum type;
  };
  std::unordered_map<std::string, Uniform> uniforms;
  bool tried = false;  // built, or failed to build
};

// Builds the program of a role (plain for none); false, with the driver's words, on failure.
bool build_program(GlProgram& out, Shader role, std::string& error);

struct GlTexture {
  GLuint tex = 0;
  int width = 0, height = 0;
  bool opaque = false;  // every pixel's alpha is full
};

struct GlSurface {
  GLuint tex = 0;
  GLuint fbo = 0;
  int width = 0, height = 0;
};

class GlBackend {
 public:
  ~GlBackend();
  bool init(SDL_Window* w, SDL_GLContext c, std::string& error);

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unordered_map<int, GlTexture> textures;
  std::unordered_map<int, GlSurface> surfaces;
  std::array<GlProgram, 6> programs;
  GLuint vao = 0, vbo = 0, white = 0, read_fbo = 0;
  int draw_calls = 0, last_draw_calls = 0;

  // Batch state: a change of any flushes what was queued.
  GLuint batch_tex = 0;
  // An opaque picture drawn plainly at full alpha writes its pixels as they are: with blending
  // off the software rasteriser skips reading the frame, and drops what a tile it covers
  // wholly had queued beneath it.
  bool batch_opaque = false;
  Shader shader = Shader::none;
  Blend blend = Blend::Normal;
  SurfaceId target = kNoSurface;
  float proj[4] = {1, 1, 0, 0};
  // Where the target lies in its framebuffer (the room drawn straight into the window sits
  // in the viewport between the bars, scissored to it).
  GLuint target_fbo = 0;
  int vp_x = 0, vp_y = 0, target_w = 1, target_h = 1;
  bool scissor = false;
  // The rendered frame drawn into the window since its surface was last brought up to date.
  SurfaceId frame = kNoSurface;
  int frame_x = 0, frame_y = 0;
  bool frame_dirty = false;
  std::vector<GlVertex> batch;

  // The program of a role, built on its first use: a start-up compiles only the plain one.
  GlProgram& program(Shader role);
  void flush();
  void use_texture(GLuint tex, bool opaque = false);
  void apply_blend();
  // Points drawing at a framebuffer region; flip_y for targets stored top row first.
  void set_target(SurfaceId id, GLuint fbo, int x, int y, int width, int height, bool flip_y,
                  bool clip, double l, double t, double r, double b);
  void bind_target();
  // Copies the frame drawn into the window into its surface.
  void sync_frame();
  void push(const GlVertex& v) { batch.push_back(v); }
  GlVertex vertex(float x, float y, float u, float v, Colour c, double alpha) const;
  GLuint make_texture(int w, int h, const void* pixels) const;
};

}  // namespace tc
