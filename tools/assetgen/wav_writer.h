#pragma once
// 16-bit PCM mono WAV output with the canonical 44-byte RIFF header.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;

// `samples` in [-1, 1] (clamped); the result is the whole file.
std::vector<uint8_t> encodeWav(const std::vector<double>& samples, int sampleRate = kSampleRate);

}  // namespace assetgen
