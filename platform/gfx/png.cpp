#include "platform/gfx/png.h"

#include <cstring>
#include <fstream>
#include <limits>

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
// A file larger than this is no picture of ours and is not read.
constexpr size_t kMaxFileBytes = 64u << 20;

uint32_t be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The decoder copies an empty data chunk from a null buffer when it comes first, which C
// leaves undefined; such a file is refused before decoding (no encoder writes one). Chunks
// past the end of the file are left to the decoder, which refuses them.
bool has_empty_data_chunk(const unsigned char* p, size_t size) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || std::memcmp(p, kSignature, 8) != 0) return false;
  for (size_t at = 8; at + 8 <= size;) {
    uint32_t length = be32(p + at);
    if (length == 0 && std::memcmp(p + at + 4, "IDAT", 4) == 0) return true;
    if (length > size - at - 8) return false;
    at += 12 + size_t(length);
  }
  return false;
}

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
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open";
    return false;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes) {
    error = size < 0 ? "cannot read" : "file too large";
    return false;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) {
    error = "cannot read";
    return false;
  }
  return decode_image_memory(bytes.data(), bytes.size(), out, error);
}

bool decode_image_memory(const void* bytes, size_t size, Image& out, std::string& error) {
  int w = 0, h = 0, n = 0;
  auto* p = static_cast<const stbi_uc*>(bytes);
  if (size > kMaxFileBytes || size > size_t(std::numeric_limits<int>::max())) {
    error = "file too large";
    return false;
  }
  int len = static_cast<int>(size);
  if (!stbi_info_from_memory(p, len, &w, &h, &n)) {
    error = "not a picture";
    return false;
  }
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
    error = "size out of range";
    return false;
  }
  if (has_empty_data_chunk(p, size)) {
    error = "empty data chunk";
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
