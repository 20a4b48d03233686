#include "platform/wav_load.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/regular_file.h"

namespace platform {
namespace {

constexpr int kMaxRate = 384000;

size_t frameBytes(SDL_AudioFormat format, int channels) {
  return static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<size_t>(channels);
}

uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// SDL's loader allocates what a chunk header claims before it reads the
// chunk, so a few bytes claiming 4 GB would have it allocate 4 GB. A copy
// with the first chunk that runs past the end cut to the bytes that are there
// keeps every allocation within the file's size; the samples that are there
// still play.
std::vector<uint8_t> withChunksCut(std::span<const uint8_t> file) {
  std::vector<uint8_t> b(file.begin(), file.end());
  const size_t n = b.size();
  // SDL also takes a file that starts at the WAVE tag, without RIFF header.
  size_t pos;
  if (n >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
      std::memcmp(b.data() + 8, "WAVE", 4) == 0) {
    pos = 12;
  } else if (n >= 4 && std::memcmp(b.data(), "WAVE", 4) == 0) {
    pos = 4;
  } else {
    return b;
  }
  while (pos <= n && n - pos >= 8) {
    const uint64_t length = u32(b.data() + pos + 4);
    const size_t available = n - pos - 8;
    if (length > available) {
      const uint32_t cut = static_cast<uint32_t>(available);
      for (int i = 0; i < 4; ++i) b[pos + 4 + i] = static_cast<uint8_t>(cut >> (8 * i));
      break;
    }
    const uint64_t next = pos + 8 + length + (length & 1u);  // chunks are padded to even
    if (next >= n) break;
    pos = static_cast<size_t>(next);
  }
  return b;
}

std::string sdlError(const char* what) {
  const char* e = SDL_GetError();
  return std::string(what) + (e != nullptr && *e != '\0' ? std::string(" (") + e + ")" : "");
}

}  // namespace

bool readSoundFile(const std::string& name, std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  std::string why;
  std::FILE* f = openRegularFileStream(name.c_str(), why);
  if (f == nullptr) {
    error = "cannot open the sound file: " + why;
    return false;
  }
  struct stat st;
  if (::fstat(::fileno(f), &st) == 0 && static_cast<uint64_t>(st.st_size) > kMaxWavFileBytes) {
    error = "the sound file is too large (" + std::to_string(st.st_size) + " bytes, more than " +
            std::to_string(kMaxWavFileBytes >> 20) + " MiB)";
    std::fclose(f);
    return false;
  }
  // Read to the end rather than to the size seen: the file may grow or
  // shrink meanwhile, and the cap holds either way.
  uint8_t piece[1 << 16];
  size_t got;
  while ((got = std::fread(piece, 1, sizeof piece, f)) > 0) {
    if (bytes.size() + got > kMaxWavFileBytes) {
      error = "the sound file is too large (more than " + std::to_string(kMaxWavFileBytes >> 20) +
              " MiB)";
      bytes.clear();
      std::fclose(f);
      return false;
    }
    bytes.insert(bytes.end(), piece, piece + got);
  }
  const bool failed = std::ferror(f) != 0;
  const int readErrno = errno;
  std::fclose(f);
  if (failed) {
    error = std::string("cannot read the sound file: ") + std::strerror(readErrno);
    bytes.clear();
    return false;
  }
  return true;
}

bool decodeWav(std::span<const uint8_t> file, WavSamples& wav, std::string& error) {
  if (file.empty()) {
    error = "not a WAV file (it is empty)";
    return false;
  }
  if (file.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    error = "the sound file is too large";
    return false;
  }
  const std::vector<uint8_t> bytes = withChunksCut(file);
  SDL_ClearError();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) {
    error = sdlError("cannot read the sound file");
    return false;
  }
  SDL_AudioSpec wavFormat;
  SDL_zero(wavFormat);
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // SDL closes the stream (freesrc = 1) whether it succeeds or not.
  if (SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length) == nullptr) {
    error = sdlError("not a WAV file SDL can read");
    return false;
  }
  const bool rateOk = wavFormat.freq >= 1 && wavFormat.freq <= kMaxRate;
  const size_t frame = frameBytes(wavFormat.format, wavFormat.channels);
  if (rateOk && frame > 0) {
    wav.format = wavFormat.format;
    wav.channels = wavFormat.channels;
    wav.rate = wavFormat.freq;
    // SDL drops a partial last frame already; this is the belt to its braces.
    wav.bytes.assign(buffer, buffer + (length - length % frame));
  }
  SDL_FreeWAV(buffer);
  if (!rateOk) {
    error = "unsupported sample rate " + std::to_string(wavFormat.freq);
    return false;
  }
  if (frame == 0) {
    error = "unsupported sample format";
    return false;
  }
  return true;
}

bool convertWav(const WavSamples& wav, const SDL_AudioSpec& to, std::vector<uint8_t>& out,
                std::string& error) {
  out.clear();
  const size_t inFrame = frameBytes(wav.format, wav.channels);
  const size_t outFrame = frameBytes(to.format, to.channels);
  if (inFrame == 0 || outFrame == 0 || wav.rate < 1 || to.freq < 1) {
    error = "unsupported sample format";
    return false;
  }
  // What the conversion will give, worked out before it is asked for.
  const uint64_t inFrames = wav.bytes.size() / inFrame;
  const uint64_t outFrames =
      (inFrames * static_cast<uint64_t>(to.freq) + static_cast<uint64_t>(wav.rate) - 1) /
      static_cast<uint64_t>(wav.rate);
  if (outFrames * outFrame > kMaxConvertedBytes) {
    error = "the sound is too long (" + std::to_string(inFrames / static_cast<uint64_t>(wav.rate)) +
            " seconds)";
    return false;
  }
  if (wav.bytes.empty()) return true;
  SDL_ClearError();
  SDL_AudioStream* stream = SDL_NewAudioStream(wav.format, static_cast<Uint8>(wav.channels),
                                               wav.rate, to.format, to.channels, to.freq);
  if (stream == nullptr) {
    error = sdlError("cannot convert the sound");
    return false;
  }
  bool ok = SDL_AudioStreamPut(stream, wav.bytes.data(), static_cast<int>(wav.bytes.size())) == 0 &&
            SDL_AudioStreamFlush(stream) == 0;
  while (ok) {
    const int ready = SDL_AudioStreamAvailable(stream);
    if (ready <= 0) break;
    const size_t old = out.size();
    // The resampler may give a few frames more than the estimate; never
    // without bound.
    if (old + static_cast<size_t>(ready) > kMaxConvertedBytes + 64 * outFrame) {
      ok = false;
      break;
    }
    out.resize(old + static_cast<size_t>(ready));
    const int got = SDL_AudioStreamGet(stream, out.data() + old, ready);
    out.resize(old + static_cast<size_t>(got < 0 ? 0 : got));
    if (got < 0) ok = false;
    if (got <= 0) break;
  }
  SDL_FreeAudioStream(stream);
  if (!ok) {
    out.clear();
    error = sdlError("cannot convert the sound");
    return false;
  }
  out.resize(out.size() - out.size() % outFrame);
  return true;
}

bool loadWav(std::span<const uint8_t> file, const SDL_AudioSpec& to, std::vector<uint8_t>& out,
             std::string& error) {
  WavSamples wav;
  return decodeWav(file, wav, error) && convertWav(wav, to, out, error);
}

}  // namespace platform
