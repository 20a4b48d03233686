#pragma once
// SHA-256 of a byte string as 64 lower-case hex digits, from OpenSSL's
// libcrypto. A hole is known by the hash of its course file's bytes.
#include <cstddef>
#include <memory>
#include <string>

namespace platform {

std::string sha256Hex(const std::string& bytes);

// The same of a regular file's bytes, read in blocks so that a course of a
// hundred megabytes is never held twice; empty when it cannot be read.
std::string sha256HexOfFile(const std::string& path);

// The hash of bytes given a block at a time: of a course file's bytes as its
// reader takes them, so that the hash is of the very bytes that were played.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void add(const char* bytes, size_t size);
  // The hex digest of everything added; empty when libcrypto failed. Ends
  // the hash: nothing more is added after it.
  std::string hex();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
  bool ok_ = false;
};

}  // namespace platform
