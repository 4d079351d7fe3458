#pragma once
// Ogg Vorbis decoding with libvorbisfile. Internal to platform/audio.
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/mixer.h"

namespace tc {

// Incremental decoder over one file. Opening reads only the headers.
class StreamDecoder {
 public:
  // Nullptr when the file is missing, not Ogg Vorbis, or neither mono nor stereo; error
  // then says why in a few words.
  static std::unique_ptr<StreamDecoder> open(const std::string& path, std::string* error);
  ~StreamDecoder();
  StreamDecoder(const StreamDecoder&) = delete;
  StreamDecoder& operator=(const StreamDecoder&) = delete;

  int channels() const { return channels_; }
  int rate() const { return rate_; }
  // Length in frames as the file declares it.
  long total_frames() const { return total_; }
  // Decodes up to max_frames frames into out (replacing its samples). Returns the frames
  // decoded: 0 at the end of the file or at a decoding error (error then set).
  long read(long max_frames, Pcm& out, std::string* error);
  bool rewind();

 private:
  StreamDecoder() = default;
  struct File;
  std::unique_ptr<File> file_;
  int channels_ = 0;
  int rate_ = 0;
  long total_ = 0;
};

// Decodes a whole file; nullopt (and error) on any failure, a file with no audio included.
std::optional<Pcm> decode_file(const std::string& path, std::string* error);

}  // namespace tc
