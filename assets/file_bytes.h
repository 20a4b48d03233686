#pragma once
// Reading an asset file for the decoders, only as far as they ask.
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "assets/byte_reader.h"

// No asset of this game comes near this; a file whose headers ask for more
// is refused before it is read that far.
constexpr size_t kMaxAssetFileBytes = size_t{1} << 30;

enum class FileRead { ok, cannotOpen, cannotRead, tooLarge };

// A file read from its start in pieces, as far as a ByteReader asks. It reads
// no further than asked, so what follows the data the headers describe is
// never read; and it trusts no size from seeking (the file may be a pipe).
class FileSource : public ByteSource {
 public:
  FileSource() = default;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource() override;

  // ok, or cannotOpen with a plain reason such as
  // "cannot open (No such file or directory)". Only a regular file is opened
  // (platform/regular_file.h).
  FileRead open(const char* filename, std::string& reason);
  std::span<const unsigned char> readTo(size_t n) override;

  // ok unless reading stopped short of what was asked for a reason other
  // than the end of the file: cannotRead or tooLarge, with reason().
  FileRead status() const { return status_; }
  const std::string& reason() const { return reason_; }
  // How many bytes have been read from the file.
  size_t bytesRead() const { return bytes_.size(); }

 private:
  std::FILE* file_ = nullptr;
  std::vector<unsigned char> bytes_;
  bool ended_ = false;
  FileRead status_ = FileRead::ok;
  std::string reason_;
};
