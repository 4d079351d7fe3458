// A picture file, decoded by the picture loader as the renderer loads an included picture
// (from its path), and from memory as the text pictures are.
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
  return 0;
}
