/*
 * Builds a whole WAV file in memory, the header's sizes worked out from the sample count before
 * the samples follow.
 */
#include "tools/assetgen/wav_writer.h"

#include <cmath>

#include "tools/assetgen/bytes.h"

namespace assetgen {

std::vector<uint8_t> encodeWav(const std::vector<double>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  ByteWriter w;
  w.text("RIFF");
  // The RIFF size omits its own first 8 bytes: 44 - 8 = 36.
  w.u32(36 + dataBytes);
  w.text("WAVE");
  w.text("fmt ");
  w.u32(16);
  w.u16(1);  // PCM
  w.u16(1);  // mono
  w.u32(static_cast<uint32_t>(sampleRate));
  w.u32(static_cast<uint32_t>(sampleRate) * 2);  // byte rate
  w.u16(2);                                      // block align
  w.u16(16);
  w.text("data");
  w.u32(dataBytes);
  for (double s : samples) {
    // Clamped, the product stays within 32767 either way and fits int16_t.
    double c = s < -1 ? -1 : (s > 1 ? 1 : s);
    w.u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0))));
  }
  return std::move(w.bytes());
}

}  // namespace assetgen
