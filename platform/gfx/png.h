#pragma once
// PNG files to and from Image.
#include <string>

#include "platform/gfx/types.h"

namespace tc {

// Decodes a PNG into RGBA (libpng); false with a reason on failure.
bool decode_image_file(const std::string& path, Image& out, std::string& error);
bool decode_image_memory(const void* data, size_t size, Image& out, std::string& error);
// A PNG's size, read without decoding its pixels once its header is valid and its critical
// chunks are whole with sound checksums up to the end of its image data; a file that fails
// that (cut or damaged) is decoded to decide. So every file that decodes passes, and a file cut
// or damaged in its chunks fails as it would decoding; false with a reason then.
bool read_image_size(const std::string& path, int& width, int& height, std::string& error);
bool write_png(const std::string& path, const Image& image);

// The built-in 32 x 32 magenta and white checker of 8-pixel squares.
Image fallback_image();

// Joins a relative path from a data file to a root; false for absolute paths and for any
// ".." segment, so data can never reach outside the included files.
bool join_files_path(const std::string& root, std::string_view file, std::string& out);

}  // namespace tc
