#pragma once
// The small pieces the records and replay files are written with and read
// back by: words split on one character, floats that read back to the same
// bits, whole numbers and SHA-256 hashes checked before they are believed.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace text_fields {

inline std::vector<std::string> split(const std::string& s, char by) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(by, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// 9 significant digits give back every float's bits.
inline std::string floatText(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
  return buf;
}

// The whole word as one finite float, or nothing.
inline std::optional<float> floatNumber(const std::string& s) {
  if (s.empty() || s.size() > 40 || std::isspace(static_cast<unsigned char>(s[0]))) {
    return std::nullopt;
  }
  const char* begin = s.c_str();
  char* end = nullptr;
  const float f = std::strtof(begin, &end);
  if (end != begin + s.size() || !std::isfinite(f)) return std::nullopt;
  return f;
}

// Up to nine decimal digits, nothing else.
inline std::optional<long> wholeNumber(const std::string& s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::strtol(s.c_str(), nullptr, 10);
}

// 64 lower-case hex digits.
inline bool isHash(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The lines of a text; the newline that ends the last one adds none.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all = split(text, '\n');
  if (!all.empty() && all.back().empty()) all.pop_back();
  return all;
}

}  // namespace text_fields
