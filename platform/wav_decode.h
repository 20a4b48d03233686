#pragma once
// Decoding a WAV file held in memory into raw samples, without trusting it.
//
// Accepted: RIFF/WAVE with a "fmt " chunk before the "data" chunk, integer PCM
// of 8, 16 or 32 bits or 32-bit float, 1 to 8 channels, any rate from 1 Hz to
// 384 kHz (WAVE_FORMAT_EXTENSIBLE too, when its sub-format is one of these).
// Unknown chunks are skipped. A data chunk that claims more bytes than the
// file holds is cut to what is there; a partial last frame is dropped.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct WavSound {
  enum class Encoding { UnsignedInt8, SignedInt16, SignedInt32, Float32 };
  Encoding encoding = Encoding::SignedInt16;
  int channels = 0;
  int sampleRate = 0;
  std::vector<uint8_t> samples;  // little-endian, interleaved, whole frames only
};

// False, with a plain reason in `error` (e.g. "not a WAV file (no RIFF
// header)"), when the bytes are not a WAV file this game can play.
bool decodeWav(std::span<const uint8_t> bytes, WavSound& sound, std::string& error);

}  // namespace platform
