/*
 * Computes SHA-256 through one libcrypto context, started by the constructor, fed by add and
 * finished by hex. ok_ carries the first failure through to the end, so callers need only look at
 * the final string, where empty means no digest. Both free functions run through the class.
 */
#include "platform/sha256.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/regular_file.h"

namespace platform {

namespace {

std::string hex(const unsigned char* digest, unsigned int length) {
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    out += pair;
  }
  return out;
}

}  // namespace

struct Sha256::Context {
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  ok_ = context_->md && EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr);
}

// Defined here because unique_ptr needs the complete Context to delete it.
Sha256::~Sha256() = default;

void Sha256::add(const char* bytes, size_t size) {
  if (ok_ && size > 0) ok_ = EVP_DigestUpdate(context_->md, bytes, size);
}

std::string Sha256::hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const bool ok = ok_ && EVP_DigestFinal_ex(context_->md, digest, &length);
  // Cleared even on success: the context is finished, so a later add is ignored and a second call
  // returns empty.
  ok_ = false;
  return ok ? platform::hex(digest, length) : "";
}

std::string sha256Hex(const std::string& bytes) {
  Sha256 hash;
  hash.add(bytes.data(), bytes.size());
  return hash.hex();
}

std::string sha256HexOfFile(const std::string& path) {
  std::string reason;
  const int fd = openRegularFile(path.c_str(), reason);
  if (fd < 0) return "";
  Sha256 hash;
  std::vector<char> block(1 << 20);
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    hash.add(block.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  const std::string digest = hash.hex();
  // After a read error the digest covers only the bytes before it, so it is dropped.
  return ok ? digest : "";
}

}  // namespace platform
