// A sound file, decoded as the sound assets are (whole, from the file) and as streams are
// (in chunks, with a rewind).
#include "fuzz/fuzz_support.h"
#include "platform/audio/decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path path = fuzz::scratch() / "sound.ogg";
  fuzz::write_file(path, fuzz::bytes_of(data, size));
  std::string error;
  if (auto pcm = tc::decode_file(path.string(), &error)) {
    if (pcm->channels < 1 || pcm->channels > 2 || pcm->samples.size() % pcm->channels != 0)
      std::abort();
  }
  if (auto stream = tc::StreamDecoder::open(path.string(), &error)) {
    tc::Pcm chunk;
    for (int i = 0; i < 64 && stream->read(4096, chunk, &error) > 0; ++i) {
    }
    if (stream->rewind()) stream->read(512, chunk, &error);
  }
  return 0;
}
