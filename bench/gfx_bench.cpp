// Frame cost of the GL renderer against a bare GL loop drawing the same quads in one call.
// Mesa's software rasteriser is bound by fill rate, so the renderer is judged by its ratio
// to that baseline: the frame of 300 sprites and 20 text pictures should stay within 1.15.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/gfx/gl_renderer.h"
#include "platform/gfx/text_raster.h"
#include "platform/runtime/log.h"

namespace {

// The baseline's vertex shader has half of each size written into it (288 and 512), so a change
// here must be made there too.
constexpr int kW = 576, kH = 1024;
// BM_TypicalRoom reads the first 60 sprite placements, so kSprites must not drop below that.
constexpr int kSprites = 300, kTexts = 20;

// x and y are the middle of the quad in pixels, y growing downwards. The angle is in degrees, and
// the colour keeps red in its lowest byte, as the baseline's quad unpacks it.
struct Placement {
  float x, y, angle;
  int colour;
};

// The scene shared by the GL benchmarks. texts[i] is drawn at labels[i], so the two lists must
// grow together. A null gl means that no renderer could be made, and each user has to test it
// first.
struct Scene {
  std::unique_ptr<tc::GlRenderer> gl;
  tc::PictureId sprite = tc::kNoPictureId;
  tc::PictureId backdrop = tc::kNoPictureId;
  std::vector<tc::PictureId> texts;
  std::vector<Placement> sprites;
  std::vector<Placement> labels;
};

tc::Image disc(int size) {
  tc::Image img(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Measured from pixel centres, so the disc is symmetric: at size 128, x = 0 gives -63.5 and
      // x = 127 gives 63.5.
      double dx = x - size / 2.0 + 0.5, dy = y - size / 2.0 + 0.5;
      uint8_t* p = img.at(x, y);
      // The cast keeps the low byte, so on a disc wider than 128 the ramp starts again: x = 128
      // gives 256, stored as 0.
      p[0] = static_cast<uint8_t>(x * 2);
      p[1] = static_cast<uint8_t>(y * 2);
      p[2] = 200;
      p[3] = std::hypot(dx, dy) < size / 2.0 ? 255 : 0;
    }
  }
  return img;
}

// Built on the first call and kept until the process ends, so its cost must fall outside the timed
// loops: callers fetch it before they start timing.
Scene& scene() {
  static Scene s = [] {
    Scene sc;
    tc::set_log_to_stderr(false);
    sc.gl = tc::GlRenderer::create(tc::GlOptions{kW, kH, "bench", true});
    if (!sc.gl) return sc;
    sc.gl->set_view(tc::View{0, 0, kW, kH, kW, kH});
    sc.sprite = sc.gl->create_picture(disc(128), 1, 64, 64);
    sc.backdrop = sc.gl->create_picture(disc(kW > kH ? kW : kH));
    // A fixed seed gives the same placements on each run, which keeps results comparable.
    uint32_t seed = 12345;
    // A linear congruential generator that relies on unsigned wrap-around. The low 8 bits are
    // dropped because they repeat with short periods. n must be positive, and the result lies in 0
    // to n - 1.
    auto rnd = [&](int n) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    for (int i = 0; i < kSprites; ++i) {
      // Braces evaluate their items from left to right, so the order of the random draws, and with
      // it the scene, is fixed.
      sc.sprites.push_back({static_cast<float>(rnd(kW)), static_cast<float>(rnd(kH)),
                            static_cast<float>(rnd(360)), rnd(0xFFFFFF)});
    }
    const char* words[] = {"Music", "Sound", "Language", "Other games", "Blue", "Red"};
    for (int i = 0; i < kTexts; ++i) {
      tc::Image t = tc::render_text(words[i % 6], tc::TextStyle{28, true});
      tc::PictureId id = sc.gl->create_picture(t, 1, t.width / 2, t.height / 2);
      sc.texts.push_back(id);
      sc.labels.push_back({static_cast<float>(rnd(kW)), static_cast<float>(rnd(kH)), 0, 0xFFFFFF});
    }
    return sc;
  }();
  return s;
}

// Ends a frame that the caller opened with begin_frame. It runs inside the timed loops, so these
// steps count towards the frame time.
void finish_frame(tc::GlRenderer& gl) {
  gl.begin_gui();
  gl.begin_post_draw();
  gl.present();
  gl.finish();
}

// llvmpipe compiles code for each new drawing state on first use: pay that before timing.
void warm_up(Scene& s) {
  // The library calls a benchmark function several times, and two benchmarks warm up; only the
  // first call in the process does the work.
  static bool done = false;
  if (done) return;
  done = true;
  // These frames mix the stretched backdrop, rotated tinted sprites and texts, the kinds of
  // drawing that the timed loops use.
  for (int i = 0; i < 10; ++i) {
    s.gl->begin_frame();
    s.gl->draw_sprite_stretched(s.backdrop, 0, 0, 0, kW, kH);
    for (const Placement& p : s.sprites) {
      s.gl->draw_sprite(s.sprite, 0, p.x, p.y, 1, 1, p.angle, p.colour, 1);
    }
    for (tc::PictureId t : s.texts) s.gl->draw_sprite(t, 0, 100, 100, 1, 1, 0, 0x4A3DE8, 1);
    finish_frame(*s.gl);
  }
}

void BM_RendererSpritesAndTexts(benchmark::State& state) {
  Scene& s = scene();
  if (!s.gl) return state.SkipWithError("no GL context");
  warm_up(s);
  for (auto _ : state) {
    s.gl->begin_frame();
    for (const Placement& p : s.sprites) {
      s.gl->draw_sprite(s.sprite, 0, p.x, p.y, 1, 1, p.angle, p.colour, 1);
    }
    for (int i = 0; i < kTexts; ++i) {
      const Placement& p = s.labels[i];
      s.gl->draw_sprite(s.texts[i], 0, p.x, p.y, 1, 1, 0, 0x4A3DE8, 1);
    }
    finish_frame(*s.gl);
  }
  // Read after the loop, so it is the count of one frame and not a sum over the iterations.
  state.counters["draw_calls"] = s.gl->last_frame_draw_calls();
}

// The baseline: the same 320 quads, computed once, sent and drawn in one call per frame.
void BM_BareGlLoop(benchmark::State& state) {
  // The scene is needed for more than its placements: the raw GL calls below run in the context
  // that came with its renderer.
  Scene& s = scene();
  if (!s.gl) return state.SkipWithError("no GL context");
  // Pixels become clip coordinates with y turned over: (0, 0) maps to (-1, 1) and (576, 1024) to
  // (1, -1).
  const char* vs_src = R"(#version 330 core
layout(location = 0) in vec2 a_pos; layout(location = 1) in vec2 a_uv; layout(location = 2) in vec4 a_col;
out vec2 v_uv; out vec4 v_col;
void main() { v_uv = a_uv; v_col = a_col;
  gl_Position = vec4(a_pos.x / 288.0 - 1.0, 1.0 - a_pos.y / 512.0, 0.0, 1.0); })";
  // u_tex is not set anywhere, so it keeps its initial value 0, which is why the texture is bound
  // on unit GL_TEXTURE0.
  const char* fs_src = R"(#version 330 core
in vec2 v_uv; in vec4 v_col; uniform sampler2D u_tex; out vec4 o;
void main() { o = texture(u_tex, v_uv) * v_col; })";
  auto compile = [](GLenum kind, const char* src) {
    GLuint sh = glCreateShader(kind);
    glShaderSource(sh, 1, &src, nullptr);
    glCompileShader(sh);
    return sh;
  };
  GLuint prog = glCreateProgram();
  GLuint vs = compile(GL_VERTEX_SHADER, vs_src), fs = compile(GL_FRAGMENT_SHADER, fs_src);
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glLinkProgram(prog);
  // Four floats and four bytes make 20 bytes without padding. The attribute offsets 0, 8 and 16
  // below depend on this layout.
  struct V {
    float x, y, u, v;
    uint8_t r, g, b, a;
  };
  std::vector<V> verts;
  auto quad = [&](const Placement& p, float w, float h) {
    // A positive angle turns the quad counter-clockwise on screen. At 90 degrees c is 0 and sn is
    // 1, so the corner (-64, -64) lands at (-64, +64): top left goes to bottom left.
    float rad = p.angle * 3.14159265f / 180, c = std::cos(rad), sn = std::sin(rad);
    const float lx[4] = {-w / 2, w / 2, w / 2, -w / 2}, ly[4] = {-h / 2, -h / 2, h / 2, h / 2};
    const float us[4] = {0, 1, 1, 0}, vv[4] = {0, 0, 1, 1};
    V q[4];
    for (int i = 0; i < 4; ++i) {
      // Red comes from the low byte: 0x4A3DE8 would give r = 232, g = 61, b = 74.
      q[i] = {p.x + lx[i] * c + ly[i] * sn,
              p.y - lx[i] * sn + ly[i] * c,
              us[i],
              vv[i],
              static_cast<uint8_t>(p.colour & 255),
              static_cast<uint8_t>((p.colour >> 8) & 255),
              static_cast<uint8_t>((p.colour >> 16) & 255),
              255};
    }
    // Two triangles sharing the diagonal 0-2, so 320 quads make 1920 vertices.
    for (int i : {0, 1, 2, 0, 2, 3}) verts.push_back(q[i]);
  };
  for (const Placement& p : s.sprites) quad(p, 128, 128);
  for (int i = 0; i < kTexts; ++i) {
    // Labels take the real size of their text pictures to cover the same area, but they are
    // textured with the disc: a single texture is what allows a single draw call.
    quad(s.labels[i], static_cast<float>(s.gl->picture_width(s.texts[i])),
         static_cast<float>(s.gl->picture_height(s.texts[i])));
  }
  tc::Image img = disc(128);
  GLuint tex, vao, vbo;
  glGenTextures(1, &tex);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  // The buffer must be bound before the glVertexAttribPointer calls, since each records the buffer
  // bound at that moment in the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(8));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the bytes from 0..255 to 0..1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(16));
  SDL_Window* win = s.gl->window();
  for (auto _ : state) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kW, kH);
    glDisable(GL_BLEND);
    // glClear obeys the colour mask, so the mask is opened before clearing.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(prog);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The vertices do not change, yet all 1920 * 20 = 38400 bytes are sent each frame, so that the
    // upload is part of the baseline's cost.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    SDL_GL_SwapWindow(win);
    // Waits until the drawing is done; otherwise the time could cover little more than queuing the
    // commands.
    glFinish();
  }
  // The context outlives this function, which runs again for each repetition, so its objects are
  // released here.
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteTextures(1, &tex);
  glDeleteShader(vs);
  glDeleteShader(fs);
  glDeleteProgram(prog);
}

// A typical room: a full-screen backdrop and 60 sprites.
void BM_TypicalRoom(benchmark::State& state) {
  Scene& s = scene();
  if (!s.gl) return state.SkipWithError("no GL context");
  warm_up(s);
  for (auto _ : state) {
    s.gl->begin_frame();
    s.gl->draw_sprite_stretched(s.backdrop, 0, 0, 0, kW, kH);
    for (int i = 0; i < 60; ++i) {
      const Placement& p = s.sprites[i];
      s.gl->draw_sprite(s.sprite, 0, p.x, p.y, 1, 1, p.angle, p.colour, 1);
    }
    finish_frame(*s.gl);
  }
}

// The labels of one language rebuilt: about thirty short texts, some wrapped.
void BM_RenderThirtyLabels(benchmark::State& state) {
  const char* words[] = {"Повторить",
                         "Играть на английском",
                         "Скачать другой язык",
                         "Нет подключения к интернету",
                         "Музыка",
                         "Звук",
                         "Язык",
                         "Синий",
                         "Красный",
                         "Зелёный"};
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i) {
      // Ten words used three times over, with a width of 200 that makes the longer ones wrap.
      tc::Image img = tc::render_text(words[i % 10], tc::TextStyle{28, true}, 200);
      benchmark::DoNotOptimize(img.rgba.data());
    }
  }
}

// Real time is used because llvmpipe rasterises on worker threads, whose work the main thread's
// CPU time would miss.
BENCHMARK(BM_BareGlLoop)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RendererSpritesAndTexts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderThirtyLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypicalRoom)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
