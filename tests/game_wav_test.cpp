// The WAV decoder behind the game's sound: what it takes, and that no bytes
// make it read past its buffer or promise more samples than the file holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/wav_decode.h"

using platform::decodeWav;
using platform::WavSound;

namespace {

void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void tag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

struct Fmt {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  int blockAlign = -1;  // -1: channels x bits / 8
};

std::vector<uint8_t> fmtChunk(const Fmt& f) {
  std::vector<uint8_t> b;
  tag(b, "fmt ");
  put32(b, 16);
  const uint16_t align = f.blockAlign < 0 ? f.channels * f.bits / 8 : f.blockAlign;
  put16(b, f.format);
  put16(b, f.channels);
  put32(b, f.rate);
  put32(b, f.rate * align);
  put16(b, align);
  put16(b, f.bits);
  return b;
}

std::vector<uint8_t> chunk(const char* t, const std::vector<uint8_t>& body, uint32_t claimed) {
  std::vector<uint8_t> b;
  tag(b, t);
  put32(b, claimed);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

std::vector<uint8_t> riff(const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<uint8_t> b;
  tag(b, "RIFF");
  put32(b, 0);
  tag(b, "WAVE");
  for (const auto& c : chunks) b.insert(b.end(), c.begin(), c.end());
  return b;
}

std::vector<uint8_t> samples(size_t n) {
  std::vector<uint8_t> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<uint8_t>(i * 7 + 1);
  return s;
}

}  // namespace

TEST(WavDecode, TakesThePlainFormats) {
  struct Case {
    uint16_t format, bits, channels;
    WavSound::Encoding encoding;
  } cases[] = {
      {1, 8, 1, WavSound::Encoding::UnsignedInt8},
      {1, 16, 2, WavSound::Encoding::SignedInt16},
      {1, 32, 1, WavSound::Encoding::SignedInt32},
      {3, 32, 2, WavSound::Encoding::Float32},
  };
  for (const Case& c : cases) {
    Fmt f;
    f.format = c.format;
    f.bits = c.bits;
    f.channels = c.channels;
    const auto data = samples(64);
    const auto bytes =
        riff({chunk("LIST", samples(5), 5), {0}, fmtChunk(f), chunk("data", data, 64)});
    WavSound s;
    std::string error;
    ASSERT_TRUE(decodeWav(bytes, s, error)) << error;
    EXPECT_EQ(s.encoding, c.encoding);
    EXPECT_EQ(s.channels, c.channels);
    EXPECT_EQ(s.sampleRate, 22050);
    EXPECT_EQ(s.samples, data);
  }
}

TEST(WavDecode, ExtensibleFormatUsesItsSubFormat) {
  std::vector<uint8_t> body;
  put16(body, 0xFFFE);
  put16(body, 2);
  put32(body, 44100);
  put32(body, 44100 * 4);
  put16(body, 4);
  put16(body, 16);
  put16(body, 22);  // extension size
  put16(body, 16);  // valid bits
  put32(body, 3);   // channel mask
  put16(body, 1);   // sub-format: PCM, then the rest of the GUID
  for (int i = 0; i < 14; ++i) body.push_back(0);
  const auto bytes = riff({chunk("fmt ", body, 40), chunk("data", samples(16), 16)});
  WavSound s;
  std::string error;
  ASSERT_TRUE(decodeWav(bytes, s, error)) << error;
  EXPECT_EQ(s.encoding, WavSound::Encoding::SignedInt16);
  EXPECT_EQ(s.channels, 2);
}

// A data chunk that claims more than the file holds is cut to what is there,
// and to whole frames.
TEST(WavDecode, CutsDataToTheBytesThatAreThere) {
  Fmt f;
  f.channels = 2;  // 4-byte frames
  const auto bytes = riff({fmtChunk(f), chunk("data", samples(30), 0x7FFFFFF0)});
  WavSound s;
  std::string error;
  ASSERT_TRUE(decodeWav(bytes, s, error)) << error;
  EXPECT_EQ(s.samples.size(), 28u);
}

TEST(WavDecode, RefusesWithAReason) {
  Fmt stereo;
  stereo.channels = 2;
  Fmt adpcm;
  adpcm.format = 2;
  adpcm.bits = 4;
  Fmt badAlign;
  badAlign.blockAlign = 3;
  Fmt noChannels;
  noChannels.channels = 0;
  Fmt tooManyChannels;
  tooManyChannels.channels = 9;
  Fmt noRate;
  noRate.rate = 0;
  Fmt bits24;
  bits24.bits = 24;
  std::vector<uint8_t> shortFmt = {'f', 'm', 't', ' ', 8, 0, 0, 0, 1, 0, 1, 0, 0x22, 0x56, 0, 0};
  const struct Case {
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {{}, "not a WAV file"},
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a WAV file"},
      {riff({}), "no format chunk"},
      {riff({fmtChunk(stereo)}), "no sample data"},
      {riff({chunk("data", samples(8), 8), fmtChunk(stereo)}), "before the format chunk"},
      {riff({fmtChunk(adpcm), chunk("data", samples(8), 8)}), "unsupported sample format"},
      {riff({fmtChunk(bits24), chunk("data", samples(6), 6)}), "unsupported sample format"},
      {riff({fmtChunk(badAlign), chunk("data", samples(8), 8)}), "inconsistent block size"},
      {riff({fmtChunk(noChannels), chunk("data", samples(8), 8)}), "unsupported channel count"},
      {riff({fmtChunk(tooManyChannels), chunk("data", samples(8), 8)}),
       "unsupported channel count"},
      {riff({fmtChunk(noRate), chunk("data", samples(8), 8)}), "unsupported sample rate"},
      {riff({shortFmt, chunk("data", samples(8), 8)}), "too short"},
      {riff({chunk("fmt ", samples(10), 200)}), "runs past the end"},
  };
  for (const Case& c : cases) {
    WavSound s;
    std::string error;
    EXPECT_FALSE(decodeWav(c.bytes, s, error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << "got \"" << error << "\"";
  }
}

// Every prefix of a good file, and the file with each byte in turn replaced,
// either decodes to whole frames it really holds or is refused: under the
// sanitizers a read past the buffer would show here.
TEST(WavDecode, SurvivesCutAndDamagedFiles) {
  Fmt f;
  f.channels = 2;
  const auto good =
      riff({chunk("junk", samples(3), 3), {0}, fmtChunk(f), chunk("data", samples(40), 40)});
  for (size_t n = 0; n <= good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    WavSound s;
    std::string error;
    if (decodeWav(cut, s, error)) {
      EXPECT_LE(s.samples.size(), n);
      EXPECT_EQ(s.samples.size() % 4, 0u);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  for (size_t i = 0; i < good.size(); ++i) {
    for (uint8_t v : {uint8_t{0}, uint8_t{0xFF}, uint8_t{0x80}}) {
      auto bad = good;
      bad[i] = v;
      WavSound s;
      std::string error;
      if (decodeWav(bad, s, error)) {
        EXPECT_LE(s.samples.size(), bad.size());
        ASSERT_GT(s.channels, 0);
      }
    }
  }
}
