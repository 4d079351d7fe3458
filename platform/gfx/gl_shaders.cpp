// The programs. Every one shares the vertex stage, which hands the fragment stage the
// drawing-space position, so clips and sweeps work in room units and window pixels alike.
#include "platform/gfx/gl_backend.h"

namespace tc {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_col;
uniform vec4 u_proj;
out vec2 v_uv;
out vec4 v_col;
out vec2 v_space;
void main() {
  v_uv = a_uv;
  v_col = a_col;
  v_space = a_pos;
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
}
)";

const char* kHeader = R"(#version 330 core
in vec2 v_uv;
in vec4 v_col;
in vec2 v_space;
uniform sampler2D u_tex;
out vec4 o_col;
)";

const char* kPlain = R"(
void main() { o_col = texture(u_tex, v_uv) * v_col; }
)";

// Alpha falls to zero over f_border units inside the rectangle's edges.
const char* kRectCut = R"(
uniform vec4 v_rect;
uniform float f_border;
void main() {
  vec4 c = texture(u_tex, v_uv) * v_col;
  float b = max(f_border, 0.0001);
  float dx = min(v_space.x - v_rect.x, v_rect.z - v_space.x);
  float dy = min(v_space.y - v_rect.y, v_rect.w - v_space.y);
  float k = clamp(min(dx, dy) / b, 0.0, 1.0);
  o_col = vec4(c.rgb, c.a * k);
}
)";

// The sweep starts at the left end of the half circle above the centre and runs over the
// top to the right; below the centre the left side counts as the start and the right side
// as the end.
const char* kProgress = R"(
uniform vec3 u_cenTang;
void main() {
  vec4 c = texture(u_tex, v_uv) * v_col;
  vec2 d = u_cenTang.xy - v_space;
  float th = atan(d.y, d.x);
  if (th < -1.5707963) th += 6.2831853;
  th = clamp(th, 0.0, 3.1415927);
  float show = (u_cenTang.z > 0.0 && th <= u_cenTang.z) ? 1.0 : 0.0;
  o_col = vec4(c.rgb, c.a * show);
}
)";

// Nine Gaussian taps spread over blur_lvl texels to each side.
const char* kBlur = R"(
uniform float blur_lvl;
uniform float pixel_size;
void main() {
  vec4 sum = vec4(0.0);
  float wsum = 0.0;
  for (int i = -4; i <= 4; ++i) {
    float w = exp(-float(i * i) / 8.0);
    vec2 off = vec2(float(i) * blur_lvl * pixel_size / 4.0, 0.0);
    sum += texture(u_tex, v_uv + off) * w;
    wsum += w;
  }
  o_col = sum / wsum * v_col;
}
)";

const char* kColf = R"(
void main() {
  vec4 t = texture(u_tex, v_uv);
  o_col = vec4(v_col.rgb, t.a * v_col.a);
}
)";

const char* kDesaturate = R"(
void main() {
  vec4 t = texture(u_tex, v_uv);
  float l = dot(t.rgb, vec3(0.299, 0.587, 0.114));
  o_col = vec4(vec3(l), t.a) * v_col;
}
)";

GLuint compile(GLenum kind, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool link(GlProgram& prog, const char* body, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, kVertex, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, std::string(kHeader) + body, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(p);
    return false;
  }
  prog.id = p;
  prog.proj = glGetUniformLocation(p, "u_proj");
  prog.tex = glGetUniformLocation(p, "u_tex");
  GLint count = 0;
  glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[64] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    prog.uniforms[name] = {glGetUniformLocation(p, name), type};
  }
  glUseProgram(p);
  glUniform1i(prog.tex, 0);
  return true;
}

}  // namespace

bool build_program(GlProgram& out, Shader role, std::string& error) {
  const char* bodies[6] = {kPlain, kRectCut, kProgress, kBlur, kColf, kDesaturate};
  out.tried = true;
  return link(out, bodies[static_cast<int>(role)], error);
}

}  // namespace tc
