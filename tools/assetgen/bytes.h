#pragma once
// Little-endian byte output for the asset file writers, and writing a file.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace assetgen {

class ByteWriter {
 public:
  void u8(uint8_t v) { bytes_.push_back(v); }
  void u16(uint16_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
  }
  void u32(uint32_t v) {
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v >> 16));
  }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u32(bits);
  }
  void text(const char* s) {
    while (*s) u8(static_cast<uint8_t>(*s++));
  }
  // A fixed-size field holding `s`, cut to size - 1 characters and NUL-padded.
  void fixedString(const std::string& s, size_t size) {
    for (size_t i = 0; i < size; ++i)
      u8(i + 1 < size && i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
  }
  size_t size() const { return bytes_.size(); }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Writes the bytes to `path`; false, with the reason on standard error, if
// the file cannot be written.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace assetgen
