#include "assets/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

FileRead readFileBytes(const char* filename, std::vector<unsigned char>& bytes,
                       std::string& reason) {
  bytes.clear();
  std::FILE* f = std::fopen(filename, "rb");
  if (!f) {
    reason = std::string("cannot open (") + std::strerror(errno) + ")";
    return FileRead::cannotOpen;
  }
  // Read in pieces up to the cap rather than trusting a size from seeking:
  // the file may be a pipe, or change under us.
  unsigned char chunk[64 * 1024];
  FileRead result = FileRead::ok;
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, f);
    if (n > 0) {
      if (bytes.size() + n > kMaxAssetFileBytes) {
        reason = "file too large (more than " + std::to_string(kMaxAssetFileBytes >> 20) + " MiB)";
        result = FileRead::tooLarge;
        break;
      }
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (n < sizeof chunk) {
      if (std::ferror(f)) {
        reason = std::string("cannot read (") + std::strerror(errno) + ")";
        result = FileRead::cannotRead;
      }
      break;
    }
  }
  std::fclose(f);
  if (result != FileRead::ok) bytes.clear();
  return result;
}
