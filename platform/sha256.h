#pragma once
// SHA-256 of a byte string as 64 lower-case hex digits, from OpenSSL's
// libcrypto. A hole is known by the hash of its course file's bytes.
#include <string>

namespace platform {

std::string sha256Hex(const std::string& bytes);

// The same of a regular file's bytes, read in blocks so that a course of a
// hundred megabytes is never held twice; empty when it cannot be read.
std::string sha256HexOfFile(const std::string& path);

}  // namespace platform
