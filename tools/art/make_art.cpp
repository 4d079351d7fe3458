// Draws the game's stand-in pictures from JSON lists: simple shapes in flat colours, for
// the pictures that no SVG draws yet.
//   make_art [--except PICTURES.txt] OUT_DIR LIST.json...
// PICTURES.txt lists, one a line, the paths that SVGs draw; those entries are left alone.
// Each list is an array of {"path", "w", "h", "shape", "fill", "outline", "frames"}:
// shape is rect, round, circle, ring, star, triangle, heart or arrow; colours are
// "#RRGGBB"; frames > 1 makes a horizontal strip whose frames grow from 60% to 100%.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace fs = std::filesystem;

namespace {

struct Rgb {
  unsigned char r = 255, g = 255, b = 255;
};

Rgb parse_colour(const std::string& s, Rgb fallback) {
  if (s.size() != 7 || s[0] != '#') return fallback;
  unsigned v = std::stoul(s.substr(1), nullptr, 16);
  return Rgb{static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
             static_cast<unsigned char>(v)};
}

// Signed distance-ish coverage test in a unit frame: (u, v) in [-1, 1].
bool inside(const std::string& shape, double u, double v) {
  if (shape == "rect") return std::fabs(u) <= 1 && std::fabs(v) <= 1;
  if (shape == "round") {
    double r = 0.35, du = std::max(0.0, std::fabs(u) - (1 - r)), dv = std::max(0.0, std::fabs(v) - (1 - r));
    return du * du + dv * dv <= r * r;
  }
  if (shape == "circle") return u * u + v * v <= 1;
  if (shape == "ring") {
    double d = u * u + v * v;
    return d <= 1 && d >= 0.45;
  }
  if (shape == "triangle") return v >= -1 && v <= 1 && std::fabs(u) <= (v + 1) / 2;
  if (shape == "arrow") return (std::fabs(v) <= 0.3 && u >= -1 && u <= 0.2) || (u > 0.2 && u <= 1 && std::fabs(v) <= (1 - u) * 1.25);
  if (shape == "heart") {
    double x = u * 1.2, y = -v * 1.2 + 0.3;
    double a = x * x + y * y - 1;
    return a * a * a - x * x * y * y * y <= 0;
  }
  if (shape == "star") {
    double ang = std::atan2(v, u), r = std::hypot(u, v);
    double k = std::cos(5 * ang) * 0.5 + 0.5;  // five points
    return r <= 0.45 + 0.55 * k;
  }
  return std::fabs(u) <= 1 && std::fabs(v) <= 1;
}

bool draw(const nlohmann::json& e, const fs::path& out_dir) {
  std::string path = e.value("path", "");
  int w = e.value("w", 64), h = e.value("h", 64), frames = std::max(1, e.value("frames", 1));
  if (path.empty() || path.find("..") != std::string::npos || path[0] == '/' || w <= 0 ||
      h <= 0 || w > 4096 || h > 4096 || frames > 256) {
    std::fprintf(stderr, "make_art: bad entry %s\n", e.dump().c_str());
    return false;
  }
  std::string shape = e.value("shape", "rect");
  Rgb fill = parse_colour(e.value("fill", "#ffffff"), Rgb{});
  bool has_outline = e.contains("outline");
  Rgb outline = parse_colour(e.value("outline", "#000000"), Rgb{0, 0, 0});
  const int sw = w * frames;
  std::vector<unsigned char> px(static_cast<size_t>(sw) * h * 4, 0);
  for (int f = 0; f < frames; ++f) {
    double grow = frames == 1 ? 1.0 : 0.6 + 0.4 * f / (frames - 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // 2x2 supersampling keeps edges soft.
        int cover = 0, core = 0;
        for (int s = 0; s < 4; ++s) {
          double u = ((x + 0.25 + 0.5 * (s & 1)) / w * 2 - 1) / grow;
          double v = ((y + 0.25 + 0.5 * (s >> 1)) / h * 2 - 1) / grow;
          if (inside(shape, u, v)) ++cover;
          if (inside(shape, u * 1.12, v * 1.12)) ++core;
        }
        if (!cover) continue;
        unsigned char* p = &px[(static_cast<size_t>(y) * sw + f * w + x) * 4];
        Rgb c = (has_outline && core < cover) ? outline : fill;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = static_cast<unsigned char>(255 * cover / 4);
      }
  }
  fs::path target = out_dir / path;
  fs::create_directories(target.parent_path());
  if (!stbi_write_png(target.string().c_str(), sw, h, 4, px.data(), sw * 4)) {
    std::fprintf(stderr, "make_art: cannot write %s\n", target.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::set<std::string> drawn_as_svg;
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "--except") {
    std::ifstream f(argv[2]);
    if (!f) {
      std::fprintf(stderr, "make_art: cannot read %s\n", argv[2]);
      return 1;
    }
    for (std::string line; std::getline(f, line);)
      if (!line.empty()) drawn_as_svg.insert(line);
    first = 3;
  }
  if (argc < first + 2) {
    std::fprintf(stderr, "usage: make_art [--except PICTURES.txt] OUT_DIR LIST.json...\n");
    return 2;
  }
  fs::path out_dir = argv[first];
  bool ok = true;
  for (int i = first + 1; i < argc; ++i) {
    std::ifstream f(argv[i]);
    nlohmann::json list = nlohmann::json::parse(f, nullptr, false);
    if (!list.is_array()) {
      std::fprintf(stderr, "make_art: %s is not a JSON array\n", argv[i]);
      ok = false;
      continue;
    }
    for (const auto& e : list)
      if (!e.is_object() || !drawn_as_svg.count(e.value("path", ""))) ok = draw(e, out_dir) && ok;
  }
  return ok ? 0 : 1;
}
