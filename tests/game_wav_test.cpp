// The WAV loading behind the game's sound: SDL's loader and converter through
// our limits. What it takes and what that sounds like at the device's format,
// what it refuses and why, and that no bytes make it crash or allocate
// without bound.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/wav_load.h"
#include "tests/special_files.h"

using platform::loadWav;

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void tag(Bytes& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

struct Fmt {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
};

Bytes fmtChunk(const Fmt& f) {
  Bytes b;
  tag(b, "fmt ");
  put32(b, 16);
  const uint16_t align = f.channels * f.bits / 8;
  put16(b, f.format);
  put16(b, f.channels);
  put32(b, f.rate);
  put32(b, f.rate * align);
  put16(b, align);
  put16(b, f.bits);
  return b;
}

Bytes chunk(const char* t, const Bytes& body, uint32_t claimed) {
  Bytes b;
  tag(b, t);
  put32(b, claimed);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
Bytes chunk(const char* t, const Bytes& body) {
  return chunk(t, body, static_cast<uint32_t>(body.size()));
}

Bytes riff(const std::vector<Bytes>& chunks) {
  Bytes b;
  tag(b, "RIFF");
  put32(b, 0);
  tag(b, "WAVE");
  for (const Bytes& c : chunks) b.insert(b.end(), c.begin(), c.end());
  const uint32_t size = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &size, 4);  // little-endian host
  return b;
}

// `frames` frames of one sample value (given as its bytes), in every channel.
Bytes level(const Bytes& sample, int channels, int frames) {
  Bytes b;
  for (int i = 0; i < frames * channels; ++i) b.insert(b.end(), sample.begin(), sample.end());
  return b;
}

SDL_AudioSpec device() {
  SDL_AudioSpec s;
  SDL_zero(s);
  s.freq = 44100;
  s.format = AUDIO_S16SYS;
  s.channels = 2;
  return s;
}

int16_t sampleAt(const Bytes& out, size_t index) {
  int16_t v;
  std::memcpy(&v, out.data() + 2 * index, 2);
  return v;
}

}  // namespace

// A steady half-scale level in each format SDL reads comes out at the
// device's rate (twice the file's) as the same level in both channels.
TEST(WavLoad, TakesTheFormatsAndConvertsToTheDevice) {
  const struct Case {
    const char* name;
    uint16_t format, bits, channels;
    Bytes sample;
  } cases[] = {
      {"unsigned 8-bit", 1, 8, 1, {0xC0}},
      {"signed 16-bit stereo", 1, 16, 2, {0x00, 0x40}},
      {"signed 32-bit", 1, 32, 1, {0, 0, 0, 0x40}},
      {"float", 3, 32, 2, {0, 0, 0, 0x3F}},
      {"mu-law", 7, 8, 1, {0x8F}},  // 16764 by the G.711 table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fmt f;
    f.format = c.format;
    f.bits = c.bits;
    f.channels = c.channels;
    const Bytes file = riff({chunk("LIST", {1, 2, 3, 4, 5}),
                             {0},
                             fmtChunk(f),
                             chunk("data", level(c.sample, c.channels, 400))});
    Bytes out;
    std::string error;
    ASSERT_TRUE(loadWav(file, device(), out, error)) << error;
    ASSERT_EQ(out.size() % 4, 0u);
    const size_t frames = out.size() / 4;
    EXPECT_NEAR(static_cast<double>(frames), 800.0, 16.0);
    const int16_t left = sampleAt(out, frames), right = sampleAt(out, frames + 1);
    EXPECT_NEAR(std::abs(left), 16384, 16384 * 0.05);
    EXPECT_EQ(left, right);
  }
}

TEST(WavLoad, ExtensibleFormatUsesItsSubFormat) {
  Bytes body;
  put16(body, 0xFFFE);
  put16(body, 2);
  put32(body, 44100);
  put32(body, 44100 * 4);
  put16(body, 4);
  put16(body, 16);
  put16(body, 22);  // extension size
  put16(body, 16);  // valid bits
  put32(body, 3);   // channel mask
  // KSDATAFORMAT_SUBTYPE_PCM
  for (uint8_t v : {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71}) {
    body.push_back(v);
  }
  const Bytes file = riff({chunk("fmt ", body), chunk("data", level({0x00, 0x20}, 2, 100))});
  Bytes out;
  std::string error;
  ASSERT_TRUE(loadWav(file, device(), out, error)) << error;
  ASSERT_EQ(out.size(), 400u);  // same format and rate: passed through
  EXPECT_EQ(sampleAt(out, 100), 0x2000);
}

// A chunk that claims more than the file holds would have SDL allocate what it
// claims (here 4 GB): it is cut to the bytes that are there, which play (the
// cut frame dropped), with or without the RIFF header SDL also does without.
// Outside AddressSanitizer (which needs its address space) the load runs in a
// child with 1 GB of address space, so an allocation of the claim fails it.
TEST(WavLoad, CutsAChunkThatClaimsMoreThanTheFileHolds) {
  const Bytes samples = level({0x00, 0x20}, 1, 45);
  Fmt f;
  f.rate = 44100;
  for (bool riffHeader : {true, false}) {
    SCOPED_TRACE(riffHeader ? "RIFF" : "bare WAVE");
    Bytes file = riff({fmtChunk(f), chunk("data", samples, 0xFFFFFFF0u)});
    file.pop_back();  // half a frame
    if (!riffHeader) file.erase(file.begin(), file.begin() + 8);
    auto load = [&] {
      Bytes out;
      std::string error;
      const bool ok = loadWav(file, device(), out, error);
      if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
      return ok && out.size() == 44u * 4 && sampleAt(out, 20) == 0x2000;
    };
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(load());
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto loadInOneGigabyte = [&] {
      rlimit limit;
      limit.rlim_cur = limit.rlim_max = rlim_t{1} << 30;
      setrlimit(RLIMIT_AS, &limit);
      std::exit(load() ? 0 : 1);
    };
    EXPECT_EXIT(loadInOneGigabyte(), testing::ExitedWithCode(0), "");
#endif
  }
}

TEST(WavLoad, RefusesWithAReason) {
  Fmt noRate;
  noRate.rate = 0;
  Fmt tooFast;
  tooFast.rate = 500000;
  Fmt oneHertz;  // 200 frames at 1 Hz: 35 MB at the device's rate
  oneHertz.rate = 1;
  const Bytes data = chunk("data", level({0, 0x10}, 1, 200));
  const struct Case {
    Bytes file;
    const char* reason;
  } cases[] = {
      {{}, "not a WAV file"},
      {{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a WAV file"},
      {riff({}), "not a WAV file"},
      {riff({data}), "not a WAV file"},
      {riff({fmtChunk(noRate), data}), "not a WAV file"},
      {riff({fmtChunk(tooFast), data}), "unsupported sample rate 500000"},
      {riff({fmtChunk(oneHertz), data}), "too long"},
  };
  for (const Case& c : cases) {
    Bytes out;
    std::string error;
    EXPECT_FALSE(loadWav(c.file, device(), out, error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << "got \"" << error << "\"";
    EXPECT_TRUE(out.empty());
  }
}

// The sound file itself: only a regular file, and none above the cap. A
// directory used to be "too large (9223372036854775807 bytes)", the size a
// seek to its end reports.
TEST(WavLoad, ReadsOnlyRegularFilesWithinTheCap) {
  const testutil::SpecialFiles special("wav_special");
  Bytes bytes;
  std::string error;
  for (const testutil::SpecialFile& f : special.all()) {
    EXPECT_FALSE(platform::readSoundFile(f.path, bytes, error));
    EXPECT_EQ(error, "cannot open the sound file: " + f.reason);
  }
  EXPECT_FALSE(platform::readSoundFile("no-such-sound.wav", bytes, error));
  EXPECT_EQ(error, "cannot open the sound file: No such file or directory");

  const std::string path = testing::TempDir() + "wav_cap_" + std::to_string(::getpid()) + ".wav";
  const Bytes good = riff({fmtChunk(Fmt{}), chunk("data", level({0, 0x10}, 1, 20))});
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  ASSERT_TRUE(platform::readSoundFile(path, bytes, error)) << error;
  EXPECT_EQ(bytes, good);
  std::filesystem::resize_file(path, platform::kMaxWavFileBytes + 1);
  EXPECT_FALSE(platform::readSoundFile(path, bytes, error));
  EXPECT_EQ(error, "the sound file is too large (16777217 bytes, more than 16 MiB)");
  std::filesystem::remove(path);
}

// Every prefix of a good file, and the file with each byte in turn replaced,
// either loads to whole device frames or is refused with a reason: under the
// sanitizers a read past the buffer would show here.
TEST(WavLoad, SurvivesCutAndDamagedFiles) {
  Fmt f;
  f.channels = 2;
  const Bytes good =
      riff({chunk("junk", {1, 2, 3}), {0}, fmtChunk(f), chunk("data", level({0x34, 0x12}, 2, 10))});
  auto tryLoad = [](const Bytes& file) {
    Bytes out;
    std::string error;
    if (loadWav(file, device(), out, error)) {
      EXPECT_EQ(out.size() % 4, 0u);
      EXPECT_LE(out.size(), platform::kMaxConvertedBytes + 4096);
    } else {
      EXPECT_FALSE(error.empty());
    }
  };
  for (size_t n = 0; n <= good.size(); ++n) tryLoad(Bytes(good.begin(), good.begin() + long(n)));
  for (size_t i = 0; i < good.size(); ++i) {
    for (uint8_t v : {uint8_t{0}, uint8_t{0xFF}, uint8_t{0x80}, uint8_t{0x01}}) {
      Bytes bad = good;
      bad[i] = v;
      tryLoad(bad);
    }
  }
}
