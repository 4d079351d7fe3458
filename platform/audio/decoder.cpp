/*
 * Turns Ogg Vorbis files into interleaved 16-bit samples through libvorbisfile, in chunks or
 * whole. Opening checks the file and records its channels, rate and length, and reads size their
 * buffers from the channel count. Each read goes on from the position the library handle keeps,
 * until a rewind; whole-file decoding loops over the same reads.
 */
#include "platform/audio/decoder.h"

#include <vorbis/vorbisfile.h>

#include <filesystem>

namespace tc {

struct StreamDecoder::File {
  OggVorbis_File vf{};
  // Set only once ov_fopen has succeeded, so the destructor clears only an opened handle, also
  // when open() then rejects the channel count.
  bool open = false;
  ~File() {
    if (open) ov_clear(&vf);
  }
};

namespace {
const char* open_error(int code) {
  switch (code) {
    case OV_ENOTVORBIS: return "not Ogg Vorbis";
    case OV_EBADHEADER: return "bad or truncated Vorbis header";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EREAD: return "read error";
    default: return "cannot decode";
  }
}
}  // namespace

std::unique_ptr<StreamDecoder> StreamDecoder::open(const std::string& path, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = "no such file";
    return nullptr;
  }
  std::unique_ptr<StreamDecoder> d(new StreamDecoder());
  d->file_ = std::make_unique<File>();
  int rc = ov_fopen(path.c_str(), &d->file_->vf);
  if (rc != 0) {
    if (error) *error = open_error(rc);
    return nullptr;
  }
  d->file_->open = true;
  const vorbis_info* info = ov_info(&d->file_->vf, -1);
  if (!info || info->channels < 1 || info->channels > 2) {
    if (error) *error = "neither mono nor stereo";
    return nullptr;
  }
  d->channels_ = info->channels;
  d->rate_ = static_cast<int>(info->rate);
  ogg_int64_t total = ov_pcm_total(&d->file_->vf, -1);
  // ov_pcm_total returns a negative code when it cannot tell the length; that becomes 0.
  d->total_ = total > 0 ? static_cast<long>(total) : 0;
  return d;
}

StreamDecoder::~StreamDecoder() = default;

long StreamDecoder::read(long max_frames, Pcm& out, std::string* error) {
  out.channels = channels_;
  out.rate = rate_;
  out.samples.resize(static_cast<std::size_t>(max_frames) * channels_);
  const long want_bytes = static_cast<long>(out.samples.size() * sizeof(std::int16_t));
  char* dst = reinterpret_cast<char*>(out.samples.data());
  long got = 0;
  // One ov_read may give far fewer bytes than asked, so this repeats until the buffer is full or
  // the data ends.
  while (got < want_bytes) {
    int section = 0;
    long n = ov_read(&file_->vf, dst + got, static_cast<int>(want_bytes - got), 0, 2, 1, &section);
    if (n == OV_HOLE) continue;  // a gap in the data: keep reading past it
    if (n < 0) {
      if (error) *error = "corrupt audio data";
      break;
    }
    if (n == 0) break;
    got += n;
  }
  // A stereo frame takes 2 * 2 = 4 bytes, so 1000 bytes make 250 frames; the resize then drops the
  // unfilled tail.
  long frames = got / static_cast<long>(sizeof(std::int16_t) * channels_);
  out.samples.resize(static_cast<std::size_t>(frames) * channels_);
  return frames;
}

bool StreamDecoder::rewind() { return ov_pcm_seek(&file_->vf, 0) == 0; }

std::optional<Pcm> decode_file(const std::string& path, std::string* error) {
  auto d = StreamDecoder::open(path, error);
  if (!d) return std::nullopt;
  Pcm all;
  all.channels = d->channels();
  all.rate = d->rate();
  // The declared length only sizes the reservation; the loop ends when read() returns 0, so a
  // total of 0 merely costs reallocations.
  all.samples.reserve(static_cast<std::size_t>(d->total_frames()) * d->channels());
  Pcm chunk;
  std::string read_error;
  while (d->read(16384, chunk, &read_error) > 0)
    all.samples.insert(all.samples.end(), chunk.samples.begin(), chunk.samples.end());
  if (all.samples.empty()) {
    if (error) *error = read_error.empty() ? "no audio in file" : read_error;
    return std::nullopt;
  }
  return all;
}

}  // namespace tc
