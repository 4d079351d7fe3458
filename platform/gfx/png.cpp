#include "platform/gfx/png.h"

#include <cstring>

// Every picture of the game is a PNG; the other decoders would only widen what a damaged or
// planted file could reach.
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tc {
namespace {
// Larger pictures than this are refused before decoding: no art in the game comes near it,
// and a corrupt header must not make us allocate gigabytes.
constexpr int kMaxSide = 8192;

bool take(stbi_uc* data, int w, int h, Image& out, std::string& error) {
  if (!data) {
    const char* why = stbi_failure_reason();
    error = why && *why ? why : "unreadable";
    return false;
  }
  out = Image(w, h);
  std::memcpy(out.rgba.data(), data, out.rgba.size());
  stbi_image_free(data);
  return true;
}
}  // namespace

bool decode_image_file(const std::string& path, Image& out, std::string& error) {
  int w = 0, h = 0, n = 0;
  if (!stbi_info(path.c_str(), &w, &h, &n)) {
    const char* why = stbi_failure_reason();
    error = why ? why : "cannot open";
    return false;
  }
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
    error = "size out of range";
    return false;
  }
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  return take(data, w, h, out, error);
}

bool decode_image_memory(const void* bytes, size_t size, Image& out, std::string& error) {
  int w = 0, h = 0, n = 0;
  auto* p = static_cast<const stbi_uc*>(bytes);
  int len = static_cast<int>(size);
  if (!stbi_info_from_memory(p, len, &w, &h, &n)) {
    error = "not a picture";
    return false;
  }
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
    error = "size out of range";
    return false;
  }
  return take(stbi_load_from_memory(p, len, &w, &h, &n, 4), w, h, out, error);
}

bool write_png(const std::string& path, const Image& image) {
  if (image.empty()) return false;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4) != 0;
}

Image fallback_image() {
  Image img(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
      uint8_t* p = img.at(x, y);
      p[0] = 255;
      p[1] = magenta ? 0 : 255;
      p[2] = 255;
      p[3] = 255;
    }
  }
  return img;
}

bool join_files_path(const std::string& root, std::string_view file, std::string& out) {
  if (file.empty() || file.front() == '/' || file.front() == '\\') return false;
  size_t start = 0;
  while (start <= file.size()) {
    size_t end = file.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = file.size();
    if (file.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  out = root;
  if (!out.empty() && out.back() != '/') out += '/';
  out += file;
  return true;
}

}  // namespace tc
