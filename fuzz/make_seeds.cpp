// Writes the small seed inputs of the fuzz targets into DIR/<target>/.
//   fuzz_make_seeds DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/asset_fixtures.h"

namespace fs = std::filesystem;
using fixtures::Bytes;

namespace {

// Creating a directory that already exists is no error, so main may write into one folder many
// times; "wb" empties a file left by an earlier run.
bool write(const fs::path& dir, const std::string& name, const Bytes& bytes) {
  fs::create_directories(dir);
  std::FILE* f = std::fopen((dir / name).c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close comes first in the test so that it runs even after a short write, and its result
  // counts because buffered bytes may reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

// Stops at the first NUL and leaves the terminator out; the overload below takes the string's own
// size, so it would keep a NUL inside.
Bytes text(const char* s) {
  return Bytes(s, s + std::char_traits<char>::length(s));
}
Bytes text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// Low byte first, as RIFF stores numbers: 22050 is 0x5622 and goes out as 22 56. Bits above the
// sixteenth are dropped.
void put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(Bytes& b, unsigned v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A RIFF/WAVE file: a format chunk (with `extra` after its 16 plain bytes)
// and a data chunk.
Bytes wav(unsigned format, unsigned channels, unsigned rate, unsigned bits, unsigned blockAlign,
          const Bytes& extra, const Bytes& data) {
  Bytes fmt;
  put16(fmt, format);
  put16(fmt, channels);
  put32(fmt, rate);
  put32(fmt, rate * blockAlign);
  // Taken from the caller because channels and bits do not always give it: the ADPCM seed below
  // has one channel of 4 bits in blocks of 36 bytes.
  put16(fmt, blockAlign);
  put16(fmt, bits);
  fmt.insert(fmt.end(), extra.begin(), extra.end());
  Bytes b = text("RIFF");
  // Counts all that follows this field: the word WAVE (4), two chunk headers (8 each) and both
  // bodies. For pcm16_mono.wav that is 4 + 8 + 16 + 8 + 64 = 100, in a file of 108 bytes.
  put32(b, static_cast<unsigned>(4 + 8 + fmt.size() + 8 + data.size()));
  for (const char* part : {"WAVE", "fmt "}) {
    const Bytes t = text(part);
    b.insert(b.end(), t.begin(), t.end());
  }
  put32(b, static_cast<unsigned>(fmt.size()));
  b.insert(b.end(), fmt.begin(), fmt.end());
  const Bytes t = text("data");
  b.insert(b.end(), t.begin(), t.end());
  // RIFF pads a chunk of odd length with one byte that the size leaves out. None is written here,
  // so `data` has to be of even length, as it is in each call below.
  put32(b, static_cast<unsigned>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// The same bytes on each run: 11, 48, 85 and so on, wrapping at 256, so the eighth is 270 - 256 =
// 14. As 37 is odd, no value repeats within 256 bytes.
Bytes ramp(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 37 + 11);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds DIR\n");
    return 2;
  }
  const fs::path root = argv[1];
  bool ok = true;

  const fs::path bmp = root / "fuzz_bmp";
  fixtures::Bmp b;
  // `&=` still calls write after an earlier failure, where `ok = ok && write(...)` would skip the
  // remaining seeds.
  ok &= write(bmp, "bottom_up_2x2.bmp", fixtures::makeBmp(b));
  b.width = 3;
  b.height = -2;
  ok &= write(bmp, "top_down_padded_3x2.bmp", fixtures::makeBmp(b));
  // Back to the defaults, so that the size set for the previous seed does not carry over.
  b = {};
  b.width = 1;
  b.height = 1;
  b.gap = 16;
  b.sizeImage = 0;
  ok &= write(bmp, "gap_size_zero_1x1.bmp", fixtures::makeBmp(b));
  b = {};
  b.infoSize = 124;
  ok &= write(bmp, "v5_header_2x2.bmp", fixtures::makeBmp(b));

  const fs::path ms3d = root / "fuzz_ms3d";
  fixtures::Ms3d m = fixtures::oneTriangleModel();
  ok &= write(ms3d, "one_triangle.ms3d", fixtures::makeMs3d(m));
  // Builds on the model already written above, so the order matters; group 0 can name material 0
  // only because the list has been given one entry.
  m.version = 3;
  m.materials.resize(1);
  m.materials[0].texture = "stone.bmp";
  m.groups[0].material = 0;
  m.trailer = {0, 0, 0, 0, 0, 0, 0, 0};
  ok &= write(ms3d, "material_v3.ms3d", fixtures::makeMs3d(m));
  ok &= write(ms3d, "empty.ms3d", fixtures::makeMs3d(fixtures::Ms3d{}));

  const fs::path tga = root / "fuzz_tga";
  ok &= write(tga, "raw24_2x2.tga", fixtures::makeRawTga(2, 2, 24));
  ok &= write(tga, "raw32_2x1.tga", fixtures::makeRawTga(2, 1, 32));
  Bytes rle = fixtures::tgaHeader(10, 3, 2, 24);
  // 0x83 has the high bit set: a run of 3 + 1 = 4 copies of one pixel, which crosses the end of
  // the first row of 3. 0x01 is followed by 1 + 1 = 2 plain pixels, making 6 = 3 x 2.
  rle.insert(rle.end(), {0x83, 10, 20, 30, 0x01, 1, 2, 3, 4, 5, 6});
  ok &= write(tga, "rle24_3x2.tga", rle);
  Bytes rle32 = fixtures::tgaHeader(10, 2, 2, 32);
  // The other order: one plain pixel of 4 bytes, then a run of 2 + 1 = 3, making 4 = 2 x 2.
  rle32.insert(rle32.end(), {0x00, 1, 2, 3, 4, 0x82, 5, 6, 7, 8});
  ok &= write(tga, "rle32_2x2.tga", rle32);

  const fs::path course = root / "fuzz_course";
  ok &= write(course, "all_records.txt",
              text("t 0 0 0 0 0 10 10 0 0 0.2 0.6 0.2 a green floor\n"
                   "i 5 0 5 0 2 0 0 0 1 0.5 0.5 0.5\n"
                   "o 8 0 8 0 3 0 1 0 0 0.1 0.1 0.1\n"
                   "ballv 1 2 3\n"
                   "ballp 1 0.25 1\n"
                   "hole 4 0 4 1 0 0\n"
                   "par 3 remark\n"
                   "camera -2 6 1 4 0 4\n"
                   "name A green to try\n"));
  // The twelve numbers of the `t` record are spread over three lines as 3 + 6 + 3, with both kinds
  // of line end, and the last record has no line end at all.
  ok &= write(course, "odd_spacing.txt",
              text("  t 0 0 0\n0 0 10 10 0 0\r\n0 0 0 remark\r\n\nx y z\nh 1e1 -0 +2.5 1 1 1"));
  // The first camera's two points differ only in y; the second's are the same point.
  ok &= write(course, "bad_par_camera.txt",
              text("par 2.5\npar 21\ncamera 1 5 1 1 0 1\ncamera 0 1 0 0 1 0\nc 0 5 0 1 0"));
  // No hole, records too far out, the ball far above, unknown words with
  // control bytes, more of them than are listed.
  std::string far =
      "t -1e4 0 -1e4 -1e4 0 1e4 1e4 0 -1e4 0.2 0.6 0.2\n"
      "t 0 0 0 0 0 10 5e9 0 0 1 1 1\n"
      "o 1e19 0 0 0 2 0 0 0 3 1 1 1\n"
      "ballp 22 9000 17\n";
  // A hex escape takes in every hex digit after it, so a letter from a to f or a digit placed
  // straight after \x07 would change the byte.
  for (int i = 0; i < 12; ++i) far += "\x1b[2J\x07 \xc3\xa9\n";
  ok &= write(course, "far_no_hole.txt", text(far.c_str()));

  // Blocks that, repeated to 256 KiB, make courses of thousands of triangles:
  // triangles alone, cones and a hole among them, and cones past the limit.
  const fs::path large = root / "fuzz_course_large";
  // The line end closing each block keeps repeated copies apart; without it the last 0.2 and the
  // next t would run together as "0.2t".
  ok &= write(large, "triangle.txt", text("t 0 0 0 0 0 1 1 0 0 0.2 0.6 0.2\n"));
  ok &= write(large, "mixed.txt",
              text("t 0 0 0 0 0 1 1 0 0 0.2 0.6 0.2\nt 1 0 0 1 0 1 2 0 0 1 1 1\n"
                   "t 2 0 0 2 0 1 3 0 0 1 1 1 remark\nt 3 0 0 3 0 1 4 0 0 1 1 1\n"
                   "o 8 0 8 0 3 0 1 0 0 0.1 0.1 0.1\nt 4 0 0 4 0 1 5 0 0 1 1 1\n"
                   "t 5 0 0 5 0 1 6 0 0 1 1 1\nt 6 0 0 6 0 1 7 0 0 1 1 1\n"
                   "t 7 0 0 7 0 1 8 0 0 1 1 1\nh 4 0 4 1 0 0\nballp 1 0.25 1\n"));
  ok &= write(large, "cones.txt", text("o 0 0 0 0 1 0 1 0 0 1 1 1\n"));

  const fs::path records = root / "fuzz_records";
  const std::string hash(64, 'a');
  ok &= write(records, "records.txt",
              text("wraithputt records 1\n"
                   "hole ann%20lee " +
                   hash +
                   " 2 2026-12-21T08:33:00Z 45:15 93.5:7.5\n"
                   "round ann%20lee 9 2026-12-21T08:40:00Z " +
                   hash + "," + hash +
                   "\n"
                   "a line of a later game\n"));
  // The fuzz target gives each input to both parsers, so this seed also goes through
  // Records::parse, and records.txt through parseReplay.
  ok &= write(records, "replay.txt",
              text("wraithputt replay 1\nname ann lee\nhole " + hash +
                   " /home/ann/round/hole 1.txt\nshot 33 13 rest\nshot 129 31.5 holed\n"
                   "hole " +
                   hash + " /r/h2.txt\nshot 270 39 out\n"));

  const fs::path sound = root / "fuzz_wav";
  ok &= write(sound, "pcm16_mono.wav", wav(1, 1, 22050, 16, 2, {}, ramp(64)));
  ok &= write(sound, "pcm8_stereo.wav", wav(1, 2, 11025, 8, 2, {}, ramp(40)));
  ok &= write(sound, "float_mono.wav", wav(3, 1, 48000, 32, 4, {}, Bytes(32, 0)));
  ok &= write(sound, "mulaw_mono.wav", wav(7, 1, 8000, 8, 1, {}, ramp(30)));
  // IMA ADPCM, one block of 36 bytes: 65 samples (block header, then nibbles).
  Bytes ima = {0x00, 0x10, 20, 0};
  const Bytes nibbles = ramp(32);
  ima.insert(ima.end(), nibbles.begin(), nibbles.end());
  // The four extra bytes are two 16-bit numbers: 2, the count of bytes that follow, and 65, the
  // samples in a block. A block of another length needs both 36 and 65 changed: 4 + 32 bytes hold
  // 1 + 2 x 32 samples.
  ok &= write(sound, "ima_adpcm_mono.wav", wav(0x11, 1, 8000, 4, 36, {2, 0, 65, 0}, ima));

  if (!ok) {
    std::fprintf(stderr, "fuzz_make_seeds: cannot write the seeds under %s\n", argv[1]);
    return 1;
  }
  return 0;
}
