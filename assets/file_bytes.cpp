#include "assets/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/regular_file.h"

namespace {

// Read in pieces no larger than this, so that a header asking for gigabytes
// of a short file takes no more memory than the file has.
constexpr size_t kPieceBytes = size_t{1} << 20;

}  // namespace

FileSource::~FileSource() {
  if (file_) std::fclose(file_);
}

FileRead FileSource::open(const char* filename, std::string& reason) {
  std::string why;
  file_ = platform::openRegularFileStream(filename, why);
  if (!file_) {
    reason = "cannot open (" + why + ")";
    return FileRead::cannotOpen;
  }
  return FileRead::ok;
}

std::span<const unsigned char> FileSource::readTo(size_t n) {
  if (n > kMaxAssetFileBytes) {
    // Refused before anything more is read: no asset of ours is that large,
    // and a forged header must not make us read a gigabyte to find out.
    if (status_ == FileRead::ok) {
      status_ = FileRead::tooLarge;
      reason_ =
          "its headers ask for more than " + std::to_string(kMaxAssetFileBytes >> 20) + " MiB";
    }
    return bytes_;
  }
  while (file_ && bytes_.size() < n && !ended_ && status_ == FileRead::ok) {
    const size_t had = bytes_.size();
    const size_t piece = std::min(n - had, kPieceBytes);
    try {
      bytes_.resize(had + piece);
    } catch (const std::bad_alloc&) {
      bytes_.resize(had);
      status_ = FileRead::tooLarge;
      reason_ = "not enough memory to read the file";
      break;
    }
    const size_t got = std::fread(bytes_.data() + had, 1, piece, file_);
    bytes_.resize(had + got);
    if (got < piece) {
      ended_ = true;
      if (std::ferror(file_)) {
        status_ = FileRead::cannotRead;
        reason_ = std::string("cannot read (") + std::strerror(errno) + ")";
      }
    }
  }
  return bytes_;
}
