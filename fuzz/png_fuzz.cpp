// A picture file, decoded by the picture loader as the renderer loads an included picture
// (from its path), and from memory as the text pictures are; and its size as headless loading
// reads it.
#include "fuzz/fuzz_support.h"
#include "platform/gfx/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path path = fuzz::scratch() / "picture.png";
  fuzz::write_file(path, fuzz::bytes_of(data, size));
  tc::Image from_file, from_memory;
  std::string error;
  bool file_ok = tc::decode_image_file(path.string(), from_file, error);
  bool memory_ok = tc::decode_image_memory(data, size, from_memory, error);
  if (file_ok != memory_ok) std::abort();
  if (file_ok && (from_file.width < 1 || from_file.height < 1 ||
                  from_file.rgba.size() != size_t(from_file.width) * from_file.height * 4))
    std::abort();
  // The header check that headless loading relies on passes every file that decodes, with its
  // size.
  int width = 0, height = 0;
  const bool sized = tc::read_image_size(path.string(), width, height, error);
  if (file_ok && (!sized || width != from_file.width || height != from_file.height)) std::abort();
  return 0;
}
