#pragma once
// SHA-256 of a byte string as 64 lower-case hex digits, from OpenSSL's
// libcrypto. A hole is known by the hash of its course file's bytes.
#include <string>

namespace platform {

std::string sha256Hex(const std::string& bytes);

}  // namespace platform
