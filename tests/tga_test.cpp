/*
 * Decodes TGA images built in memory and compares pixels, format and the message boxes shown on
 * failure. decode() clears the recorded messages, runs the decoder and keeps a copy of what it
 * recorded, so each result stands apart from earlier ones. Files store blue, green, red and an
 * optional alpha; the texture must hold red, green, blue, alpha. The last tests go through LoadTGA
 * and real files, including a third-party set that may be absent.
 */
#include "assets/tga.h"

#include <gtest/gtest.h>

#include "platform/message_box_record.h"
#include "tests/asset_test_util.h"

namespace {

using fixtures::Bytes;

// The outcome of one decode. The messages are held by value, so they outlive the next clearing of
// the shared record.
struct Loaded {
  bool ok;
  Texture texture;
  std::vector<platform::RecordedMessage> messages;
};

Loaded decode(const Bytes& file) {
  // The record is shared by the process; without this, messages from earlier decodes would be
  // counted too.
  platform::clearRecordedMessages();
  Loaded l;
  // A copy of exactly the file's size, so a read past it is a heap overflow.
  std::vector<unsigned char> exact(file);
  l.ok = decodeTGA(&l.texture, exact);
  l.messages = platform::recordedMessages();
  return l;
}

Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(TgaDecode, Uncompressed24Bit256x128) {
  // 00 00 02, zeros to byte 11, width 00 01, height 80 00, depth 24.
  const Bytes file = fixtures::makeRawTga(256, 128, 24);
  // 12 + 6 header bytes, then 256 * 128 * 3 = 98304 bytes of pixels.
  ASSERT_EQ(file.size(), 18u + 98304u);
  const Loaded l = decode(file);
  ASSERT_TRUE(l.ok);
  EXPECT_TRUE(l.messages.empty());
  EXPECT_EQ(l.texture.width, 256u);
  EXPECT_EQ(l.texture.height, 128u);
  EXPECT_EQ(l.texture.bitsPerPixel, 24u);
  EXPECT_EQ(l.texture.format, 0x1907u);  // GL_RGB
  ASSERT_EQ(l.texture.pixels.size(), 98304u);
  // The pixel at 5 was stored as 21, 22, 23: blue, green, red.
  EXPECT_EQ(l.texture.pixels[15], 23);
  // Pixel 5 starts at byte 5 * 3 = 15. Green stays in the middle; blue and red change places.
  EXPECT_EQ(l.texture.pixels[16], 22);
  EXPECT_EQ(l.texture.pixels[17], 21);
}

TEST(TgaDecode, Uncompressed32BitKeepsAlphaLast) {
  Bytes file = fixtures::tgaHeader(2, 1, 1, 32);
  // Stored 1, 2, 3, 4 must come out as 3, 2, 1, 4: the first three bytes turn round, alpha stays.
  file.insert(file.end(), {1, 2, 3, 4});
  const Loaded l = decode(file);
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.texture.format, 0x1908u);  // GL_RGBA
  EXPECT_EQ(l.texture.pixels, (Bytes{3, 2, 1, 4}));
}

TEST(TgaDecode, RunLengthPackets) {
  struct Case {
    const char* what;
    unsigned width, height, depth;
    Bytes data;
    Bytes pixels;
  };
  // The top bit of a packet's first byte marks a run, and the low seven bits hold the pixel count
  // less one. 0x83 is 3 + 1 = 4 copies of one pixel; 0x02 is 3 pixels written out. A run may cross
  // the end of a row, as the last case does.
  const Case cases[] = {
      {"run 0x83: four copies", 4, 1, 24, {0x83, 10, 20, 30},
       {30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10}},
      {"raw 0x02: three pixels", 3, 1, 24, {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {3, 2, 1, 6, 5, 4, 9, 8, 7}},
      {"32-bit, raw then run", 2, 2, 32, {0x00, 1, 2, 3, 4, 0x82, 5, 6, 7, 8},
       {3, 2, 1, 4, 7, 6, 5, 8, 7, 6, 5, 8, 7, 6, 5, 8}},
      {"a run across rows, ending at the last pixel", 2, 2, 24, {0x83, 9, 8, 7},
       {7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Loaded l = decode(cat(fixtures::tgaHeader(10, c.width, c.height, c.depth), c.data));
    ASSERT_TRUE(l.ok);
    EXPECT_TRUE(l.messages.empty());
    EXPECT_EQ(l.texture.pixels, c.pixels);
    EXPECT_EQ(l.texture.bitsPerPixel, c.depth);
    // The run-length reader sets the format as the uncompressed one does.
    EXPECT_EQ(l.texture.format, c.depth == 24 ? 0x1907u : 0x1908u);
  }
}

TEST(TgaDecode, RawAndRunLengthOfOneImageAgree) {
  const Bytes raw = fixtures::makeRawTga(3, 2, 32);
  Bytes rle = fixtures::tgaHeader(10, 3, 2, 32);
  rle.push_back(0x05);  // all six pixels in one raw packet
  // Skips the raw file's 18 header bytes, so both files carry the same pixel bytes.
  rle.insert(rle.end(), raw.begin() + 18, raw.end());
  const Loaded a = decode(raw), b = decode(rle);
  ASSERT_TRUE(a.ok);
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(a.texture.pixels, b.texture.pixels);
}

TEST(TgaDecode, EveryFailureShowsItsMessage) {
  struct Bad {
    const char* what;
    Bytes file;
    const char* text;
    const char* caption;
  };
  const Bytes raw24 = fixtures::makeRawTga(2, 2, 24);
  auto header = [](unsigned type, unsigned w, unsigned h, unsigned d) {
    return fixtures::tgaHeader(type, w, h, d);
  };
  // Changes one byte of a file that is otherwise good, so the failure can have no other cause.
  auto patched = [&](size_t at, unsigned char v) {
    Bytes b = raw24;
    b[at] = v;
    return b;
  };
  // The header is read in two parts, 12 bytes and then 6, each with its own message; hence the
  // cuts at 11, 12 and 17 bytes. The 65535 x 65535 images claim 17179344900 bytes of pixels, more
  // than 32 bits can count, with almost no data behind them. In the run-length one, 0xFF gives 128
  // pixels and the next packet is then missing. 0x82 asks for three copies where two pixels fit.
  const Bad cases[] = {
      {"empty file", {}, "Could not read file header", "ERROR"},
      {"11 bytes", Bytes(raw24.begin(), raw24.begin() + 11), "Could not read file header", "ERROR"},
      {"image ID field", patched(0, 1), "TGA file be type 2 or type 10 ", "Invalid Image"},
      {"colour map", patched(1, 1), "TGA file be type 2 or type 10 ", "Invalid Image"},
      {"greyscale type 3", patched(2, 3), "TGA file be type 2 or type 10 ", "Invalid Image"},
      {"non-zero x origin", patched(8, 1), "TGA file be type 2 or type 10 ", "Invalid Image"},
      {"non-zero y origin", patched(11, 1), "TGA file be type 2 or type 10 ", "Invalid Image"},
      {"header only", Bytes(raw24.begin(), raw24.begin() + 12), "Could not read info header",
       "ERROR"},
      {"five info bytes", Bytes(raw24.begin(), raw24.begin() + 17), "Could not read info header",
       "ERROR"},
      {"width 0", header(2, 0, 2, 24), "Invalid texture information", "ERROR"},
      {"height 0", header(10, 2, 0, 24), "Invalid texture information", "ERROR"},
      {"16 bits", cat(header(2, 1, 1, 16), {1, 2}), "Invalid texture information", "ERROR"},
      {"8 bits, run-length", header(10, 1, 1, 8), "Invalid texture information", "ERROR"},
      {"raw, one byte short", Bytes(raw24.begin(), raw24.end() - 1), "Could not read image data",
       "ERROR"},
      {"raw 65535x65535x32 in 20 bytes", cat(header(2, 65535, 65535, 32), {1, 2}),
       "Could not read image data", "ERROR"},
      {"run-length, no packet", header(10, 2, 1, 24), "Could not read RLE header", "ERROR"},
      {"run-length, a packet short", cat(header(10, 2, 1, 24), {0x80, 1, 2, 3}),
       "Could not read RLE header", "ERROR"},
      {"run-length, raw pixel cut", cat(header(10, 2, 1, 24), {0x01, 1, 2, 3, 4, 5}),
       "Could not read image data", "ERROR"},
      {"run-length, run pixel cut", cat(header(10, 2, 1, 24), {0x81, 1, 2}),
       "Could not read from file", "ERROR"},
      {"run-length, run past the end", cat(header(10, 2, 1, 24), {0x82, 1, 2, 3}),
       "Too many pixels read", "ERROR"},
      {"run-length, raw packet past the end",
       cat(header(10, 1, 1, 24), {0x01, 1, 2, 3, 4, 5, 6}), "Too many pixels read", "ERROR"},
      {"run-length 65535x65535x32, a few bytes", cat(header(10, 65535, 65535, 32), {0xFF, 1, 2, 3, 4}),
       "Could not read RLE header", "ERROR"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    const Loaded l = decode(c.file);
    EXPECT_FALSE(l.ok);
    // Exactly one: a failure must be told, and not told again further up.
    ASSERT_EQ(l.messages.size(), 1u);
    EXPECT_EQ(l.messages[0].text, c.text);
    EXPECT_EQ(l.messages[0].caption, c.caption);
    // A failed decode must leave no partly filled pixels behind.
    EXPECT_TRUE(l.texture.pixels.empty());
  }
}

TEST(LoadTGA, ReadsAFileAndNamesAMissingOne) {
  const std::string path = testutil::writeTemp("tiny.tga", fixtures::makeRawTga(2, 1, 24));
  platform::clearRecordedMessages();
  Texture t;
  ASSERT_TRUE(LoadTGA(&t, path.c_str()));
  // The stored bytes are 1, 2, 3 and 5, 6, 7; each pixel comes out reversed.
  EXPECT_EQ(t.pixels, (Bytes{3, 2, 1, 7, 6, 5}));
  EXPECT_TRUE(platform::recordedMessages().empty());

  Texture missing;
  EXPECT_FALSE(LoadTGA(&missing, "no-such-image.tga"));
  // The record was empty just before, so this one message belongs to the missing file.
  ASSERT_EQ(platform::recordedMessages().size(), 1u);
  EXPECT_EQ(platform::recordedMessages()[0].text, "Could not open texture file");
  EXPECT_EQ(platform::recordedMessages()[0].caption, "ERROR");
}

// Files by others: raw and run-length twins, and images that differ only in
// their origin bits, which the reader does not apply.
TEST(TgaThirdParty, TwinsDecodeAlike) {
  const std::string dir = testutil::thirdParty("tga");
  if (dir.empty()) GTEST_SKIP() << "no third-party test data beside this checkout";
  auto load = [&](const std::string& name) {
    Texture t;
    // ASSERT cannot be used in a function that returns a value, so a failed load is noted here and
    // the texture is returned as it is.
    EXPECT_TRUE(LoadTGA(&t, (dir + "/" + name).c_str())) << name;
    return t;
  };
  for (const char* kind : {"rgb", "rgba"}) {
    const Texture raw = load(std::string("pillow/200x32_") + kind + "_bl_raw.tga");
    const Texture rle = load(std::string("pillow/200x32_") + kind + "_bl_rle.tga");
    EXPECT_EQ(raw.width, 200u);
    EXPECT_EQ(raw.height, 32u);
    // Without this, two images that both came out empty would compare as equal below.
    EXPECT_FALSE(raw.pixels.empty());
    EXPECT_EQ(raw.pixels, rle.pixels) << kind;
    EXPECT_EQ(raw.format, rle.format);
  }
  const Texture ref = load("image-rs/bottom_left.tga");
  // 75 by 70 pixels of 4 bytes. The size check also keeps the comparisons below from passing on
  // empty images.
  EXPECT_EQ(ref.pixels.size(), 75u * 70u * 4u);
  for (const char* twin : {"image-rs/bottom_right.tga", "image-rs/top_left.tga",
                           "image-rs/top_right.tga"}) {
    EXPECT_EQ(load(twin).pixels, ref.pixels) << twin;
  }
}

}  // namespace
