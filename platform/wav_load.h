#pragma once
// Reading a WAV file held in memory with SDL's own loader, and converting its
// samples to the audio device's format, without trusting the bytes.
//
// Every format SDL_LoadWAV_RW reads is taken: integer PCM, float, µ-law,
// A-law, MS and IMA ADPCM, WAVE_FORMAT_EXTENSIBLE. On top of SDL's own checks
// this refuses sample rates above 384 kHz and sounds whose converted samples
// would pass kMaxConvertedBytes, so no file makes the game allocate without
// bound. Failures give a plain reason in `error`.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A short sound needs far less; a larger file is refused rather than read.
constexpr size_t kMaxWavFileBytes = size_t{16} << 20;

// Reads the whole of a sound file, only a regular file (platform/regular_file.h)
// and none larger than kMaxWavFileBytes. Failures give a plain reason in
// `error`, such as "cannot open the sound file: it is a directory".
bool readSoundFile(const std::string& name, std::vector<uint8_t>& bytes, std::string& error);

// Three minutes of 44.1 kHz 16-bit stereo; the game's sounds last a second.
constexpr size_t kMaxConvertedBytes = size_t{32} << 20;

// The samples as the file holds them (ADPCM and the like already decoded by
// SDL), interleaved, in the format SDL reports.
struct WavSamples {
  SDL_AudioFormat format = 0;
  int channels = 0;
  int rate = 0;
  std::vector<uint8_t> bytes;
};

bool decodeWav(std::span<const uint8_t> file, WavSamples& wav, std::string& error);

// Converts to the format, channel count and rate of `to` (what an opened device
// plays); `out` then holds whole frames of that format.
bool convertWav(const WavSamples& wav, const SDL_AudioSpec& to, std::vector<uint8_t>& out,
                std::string& error);

// decodeWav, then convertWav.
bool loadWav(std::span<const uint8_t> file, const SDL_AudioSpec& to, std::vector<uint8_t>& out,
             std::string& error);

}  // namespace platform
