/*
 * Hashes bytes through OpenSSL's EVP interface and returns lower-case hex. Bytes in memory take a
 * single call; a file is opened with openRegularFile and fed to a digest context in blocks of 1
 * MiB. A failure to open, read or hash gives an empty string, which no real digest equals, and the
 * reason is dropped.
 */
#include "platform/sha256.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/regular_file.h"

namespace platform {

namespace {

std::string hex(const unsigned char* digest, unsigned int length) {
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[3];
    // Two digits even for small values: byte 10 gives "0a".
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    out += pair;
  }
  return out;
}

}  // namespace

std::string sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr)) return "";
  return hex(digest, length);
}

std::string sha256HexOfFile(const std::string& path) {
  std::string reason;
  const int fd = openRegularFile(path.c_str(), reason);
  if (fd < 0) return "";
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
  std::vector<unsigned char> block(1 << 20);
  while (ok) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    // Zero is the end of the file and leaves ok true; an error has just cleared it.
    if (n <= 0) break;
    ok = EVP_DigestUpdate(ctx.get(), block.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!ok || !EVP_DigestFinal_ex(ctx.get(), digest, &length)) return "";
  return hex(digest, length);
}

}  // namespace platform
