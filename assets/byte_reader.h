#pragma once
// ByteReader: a read position moving over bytes held in memory, with explicit
// little-endian reads. Every read checks the bytes that remain first and
// fails (returns false, leaves the position) rather than reading past them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

class ByteReader {
 public:
  explicit ByteReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  size_t position() const { return pos_; }
  size_t size() const { return bytes_.size(); }
  size_t remaining() const { return bytes_.size() - pos_; }
  bool has(size_t n) const { return n <= remaining(); }
  // The next `n` bytes without moving; only valid after has(n).
  const unsigned char* peek() const { return bytes_.data() + pos_; }

  bool seek(size_t to) {
    if (to > bytes_.size()) return false;
    pos_ = to;
    return true;
  }
  bool skip(size_t n) {
    if (!has(n)) return false;
    pos_ += n;
    return true;
  }
  bool bytes(void* out, size_t n) {
    if (!has(n)) return false;
    if (n) std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  bool u8(uint8_t& v) {
    if (!has(1)) return false;
    v = bytes_[pos_++];
    return true;
  }
  bool i8(int8_t& v) {
    uint8_t u;
    if (!u8(u)) return false;
    v = static_cast<int8_t>(u);
    return true;
  }
  bool u16(uint16_t& v) {
    if (!has(2)) return false;
    v = static_cast<uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
  }
  bool u32(uint32_t& v) {
    if (!has(4)) return false;
    v = static_cast<uint32_t>(bytes_[pos_]) | static_cast<uint32_t>(bytes_[pos_ + 1]) << 8 |
        static_cast<uint32_t>(bytes_[pos_ + 2]) << 16 | static_cast<uint32_t>(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  bool i32(int32_t& v) {
    uint32_t u;
    if (!u32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool f32(float& v) {
    uint32_t u;
    if (!u32(u)) return false;
    std::memcpy(&v, &u, sizeof v);
    return true;
  }

 private:
  std::span<const unsigned char> bytes_;
  size_t pos_ = 0;
};
