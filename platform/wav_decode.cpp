/*
 * Walks the chunks of a WAV file in memory and copies its sample bytes out unconverted. decodeWav
 * keeps the latest format chunk as readFormat parsed it; at the first data chunk encodingOf checks
 * that format, and the walk ends there. The caller's sound is written only on success, and error
 * only on failure.
 */
#include "platform/wav_decode.h"

namespace platform {
namespace {

// Built byte by byte, so neither alignment nor the host's byte order matters: 0x44, 0xAC gives
// 0xAC44, or 44100.
uint16_t u16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool tagIs(const uint8_t* p, const char* tag) {
  return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

constexpr uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;

// The fields as the file states them; nothing may rely on them until encodingOf has accepted them.
struct Format {
  uint16_t tag = 0;
  int channels = 0;
  uint32_t rate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// The caller must have checked that size bytes are really there at p.
bool readFormat(const uint8_t* p, uint32_t size, Format& f, std::string& error) {
  if (size < 16) {
    error = "the format chunk is too short (" + std::to_string(size) + " bytes)";
    return false;
  }
  f.tag = u16(p);
  f.channels = u16(p + 2);
  f.rate = u32(p + 4);
  f.blockAlign = u16(p + 12);
  f.bits = u16(p + 14);
  if (f.tag == kFormatExtensible) {
    // The sub-format GUID's first two bytes carry the real format tag.
    if (size < 40) {
      error = "the extensible format chunk is too short (" + std::to_string(size) + " bytes)";
      return false;
    }
    f.tag = u16(p + 24);
  }
  return true;
}

bool encodingOf(const Format& f, WavSound::Encoding& e, std::string& error) {
  if (f.tag == kFormatPcm && f.bits == 8) {
    e = WavSound::Encoding::UnsignedInt8;
  } else if (f.tag == kFormatPcm && f.bits == 16) {
    e = WavSound::Encoding::SignedInt16;
  } else if (f.tag == kFormatPcm && f.bits == 32) {
    e = WavSound::Encoding::SignedInt32;
  } else if (f.tag == kFormatFloat && f.bits == 32) {
    e = WavSound::Encoding::Float32;
  } else {
    error = "unsupported sample format (format " + std::to_string(f.tag) + ", " +
            std::to_string(f.bits) + " bits per sample)";
    return false;
  }
  if (f.channels < 1 || f.channels > 8) {
    error = "unsupported channel count " + std::to_string(f.channels);
    return false;
  }
  if (f.rate < 1 || f.rate > 384000) {
    error = "unsupported sample rate " + std::to_string(f.rate);
    return false;
  }
  // 16-bit stereo needs 2 * 16 / 8 = 4. Passing this test also means blockAlign is at least 1, so
  // decodeWav can divide by it.
  if (f.blockAlign != f.channels * f.bits / 8) {
    error = "inconsistent block size " + std::to_string(f.blockAlign) + " for " +
            std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
    return false;
  }
  return true;
}

}  // namespace

bool decodeWav(std::span<const uint8_t> bytes, WavSound& sound, std::string& error) {
  const size_t n = bytes.size();
  const uint8_t* b = bytes.data();
  if (n < 12 || !tagIs(b, "RIFF") || !tagIs(b + 8, "WAVE")) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  Format format;
  bool haveFormat = false;
  size_t pos = 12;
  // Each pass consumes at least the 8-byte chunk header, so the walk ends.
  while (n - pos >= 8) {
    const uint8_t* chunk = b + pos;
    const uint32_t size = u32(chunk + 4);
    const size_t bodyStart = pos + 8;
    // The loop test guarantees the 8 header bytes, so this cannot wrap below zero; it is 0 when
    // the header ends the file.
    const size_t available = n - bodyStart;
    if (tagIs(chunk, "fmt ")) {
      if (size > available) {
        error = "the format chunk runs past the end of the file";
        return false;
      }
      if (!readFormat(b + bodyStart, size, format, error)) return false;
      haveFormat = true;
    } else if (tagIs(chunk, "data")) {
      if (!haveFormat) {
        error = "the sample data comes before the format chunk";
        return false;
      }
      WavSound::Encoding encoding;
      if (!encodingOf(format, encoding, error)) return false;
      size_t length = size < available ? size : available;
      // Ten bytes left with 4-byte frames keep 8.
      length -= length % static_cast<size_t>(format.blockAlign);
      sound.encoding = encoding;
      sound.channels = format.channels;
      sound.sampleRate = static_cast<int>(format.rate);
      sound.samples.assign(b + bodyStart, b + bodyStart + length);
      return true;
    }
    // Chunks are padded to an even length.
    const uint64_t next = static_cast<uint64_t>(bodyStart) + size + (size & 1u);
    // The sum is 64 bits wide, so a claimed size near 4 GB cannot wrap back into the file.
    // Stopping here keeps pos at most n, which n - pos in the loop test depends on.
    if (next > n) break;
    pos = static_cast<size_t>(next);
  }
  error = haveFormat ? "no sample data" : "no format chunk";
  return false;
}

}  // namespace platform
