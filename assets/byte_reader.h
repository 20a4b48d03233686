#pragma once
// ByteReader: a read position moving over bytes, with explicit little-endian
// reads. Every read checks the bytes that remain first and fails (returns
// false, leaves the position) rather than reading past them.
//
// The bytes are either all in memory, or come from a ByteSource that reads a
// file only as far as the reads ask: a file with a long tail after what its
// headers describe costs no more than the file without the tail. With a
// source, size() and remaining() count the bytes read so far; after has(n)
// (or any read) has failed, the source has read the whole file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Makes the first `n` bytes available if there are that many, reading no
  // more than needed, and returns every byte read so far. The span stays
  // valid until the next call.
  virtual std::span<const unsigned char> readTo(size_t n) = 0;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  explicit ByteReader(ByteSource& source) : source_(&source), bytes_(source.readTo(0)) {}

  size_t position() const { return pos_; }
  size_t size() const { return bytes_.size(); }
  size_t remaining() const { return bytes_.size() - pos_; }
  bool has(size_t n) {
    if (n <= remaining()) return true;
    if (!source_ || n > SIZE_MAX - pos_) return false;
    bytes_ = source_->readTo(pos_ + n);
    return n <= remaining();
  }
  // The next `n` bytes without moving; only valid after has(n).
  const unsigned char* peek() const { return bytes_.data() + pos_; }

  bool seek(size_t to) {
    if (to > bytes_.size() && source_) bytes_ = source_->readTo(to);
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
  ByteSource* source_ = nullptr;
  std::span<const unsigned char> bytes_;
  size_t pos_ = 0;
};
