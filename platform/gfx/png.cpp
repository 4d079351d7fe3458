#include "platform/gfx/png.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tc {
namespace {
// Larger pictures than this are refused before decoding: no art in the game comes near it,
// and a corrupt header must not make us allocate gigabytes.
constexpr uint32_t kMaxSide = 8192;
// A file larger than this is no picture of ours and is not read.
constexpr size_t kMaxFileBytes = 64u << 20;

bool read_file(const std::string& path, std::string& bytes, std::string& error) {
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
  bytes.assign(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) {
    error = "cannot read";
    return false;
  }
  return true;
}

uint32_t big_endian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

bool decode_image_file(const std::string& path, Image& out, std::string& error) {
  std::string bytes;
  if (!read_file(path, bytes, error)) return false;
  return decode_image_memory(bytes.data(), bytes.size(), out, error);
}

namespace {

// The chunks' shape, without decoding: critical chunks whole with sound checksums up to the
// image data's end. A file that passes may still hold damaged compressed data.
bool chunks_look_whole(const std::string& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t at = 8;
  bool image_data = false;
  while (bytes.size() - at >= 12) {
    const bool is_data = std::memcmp(p + at + 4, "IDAT", 4) == 0;
    if (image_data && !is_data) return true;
    const uint32_t length = big_endian(p + at);
    if (length > bytes.size() - at - 12) break;
    // As the decoder does, a damaged ancillary chunk (lower-case first letter) is passed over.
    const bool critical = (p[at + 4] & 0x20) == 0;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), p + at + 4, length + 4);
    if (critical && crc != big_endian(p + at + 8 + length)) return false;
    if (std::memcmp(p + at + 4, "IEND", 4) == 0) break;
    image_data = image_data || is_data;
    at += 12 + length;
  }
  return image_data;
}

}  // namespace

bool read_image_size(const std::string& path, int& width, int& height, std::string& error) {
  std::string bytes;
  if (!read_file(path, bytes, error)) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = image.message[0] ? image.message : "not a picture";
    png_image_free(&image);
    return false;
  }
  png_image_free(&image);
  if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide) {
    error = "size out of range";
    return false;
  }
  if (!chunks_look_whole(bytes)) {
    // Only a damaged file comes here: the decoder has the last word on it, so whatever decodes
    // is taken, as loading it at once would take it.
    Image decoded;
    if (!decode_image_memory(bytes.data(), bytes.size(), decoded, error)) return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

// libpng, which is hardened against hostile files: the decoder used before read memory it
// had never written for some damaged files, so one file could decode differently twice.
bool decode_image_memory(const void* bytes, size_t size, Image& out, std::string& error) {
  if (size > kMaxFileBytes) {
    error = "file too large";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) {
    error = image.message[0] ? image.message : "not a picture";
    png_image_free(&image);
    return false;
  }
  if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    error = "size out of range";
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  Image decoded(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr)) {
    error = image.message[0] ? image.message : "unreadable";
    png_image_free(&image);
    return false;
  }
  out = std::move(decoded);
  return true;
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
