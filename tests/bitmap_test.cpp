/*
 * Checks the bitmap decoder against files built in memory from fixture descriptions, against
 * temporary files on disk and, when present, against third-party samples. A fixture Bmp is edited,
 * turned into file bytes by makeBmp and decoded, and the result is compared with pixels worked out
 * from the same description by expectedPixels. Refused input must give a reason and leave no
 * pixels. The LoadBitmapFile tests add the header it fills in and what it prints on standard
 * error.
 */
#include "assets/bitmap.h"

#include <gtest/gtest.h>

#include "tests/asset_test_util.h"

namespace {

using fixtures::Bmp;
using fixtures::Bytes;

// What the decoder must give for a fixture: RGB, bottom row first, rows
// padded with zeros to 4 bytes.
Bytes expectedPixels(const Bmp& b) {
  // A negative height marks a file stored top row first; its magnitude is the row count.
  const int rows = b.height < 0 ? -b.height : b.height;
  const size_t rowBytes = fixtures::bmpRowBytes(b.width);
  // Starting from zeros fixes the padding, since the loops below write only the three colour bytes
  // of each pixel.
  Bytes out(rowBytes * rows, 0);
  for (int r = 0; r < rows; ++r) {
    // Output row 0 is the bottom one. With height -3 it comes from file row 2, the last stored;
    // with height 3 it comes from file row 0.
    const int fileRow = b.height < 0 ? rows - 1 - r : r;
    for (int x = 0; x < b.width; ++x) {
      // The fixture's channels run blue, green, red, so output channel 0 (red) reads channel 2.
      for (int c = 0; c < 3; ++c) out[r * rowBytes + x * 3 + c] = b.pixel(x, fileRow, 2 - c);
    }
  }
  return out;
}

struct GoodCase {
  const char* what;
  Bmp bmp;
};

// Takes a plain function pointer, so the lambdas passed in must not capture anything. Each edit
// starts from a fresh default Bmp, so cases cannot affect one another.
Bmp with(void (*edit)(Bmp&)) {
  Bmp b;
  edit(b);
  return b;
}

TEST(BitmapDecode, GoodFilesComeOutRgbBottomRowFirst) {
  const GoodCase cases[] = {
      {"2x2 bottom-up, rows padded 6 -> 8", Bmp{}},
      {"4 wide, no padding", with([](Bmp& b) { b.width = 4; b.height = 3; })},
      {"1 wide, 3 bytes of padding per row", with([](Bmp& b) { b.width = 1; b.height = 4; })},
      {"3 wide, 3 bytes padding", with([](Bmp& b) { b.width = 3; b.height = 2; })},
      {"5 wide, 1 byte padding", with([](Bmp& b) { b.width = 5; b.height = 3; })},
      {"top-down 3x3", with([](Bmp& b) { b.width = 3; b.height = -3; })},
      {"top-down 4x2", with([](Bmp& b) { b.width = 4; b.height = -2; })},
      {"biSizeImage 0", with([](Bmp& b) { b.width = 3; b.height = 3; b.sizeImage = 0; })},
      {"biSizeImage too small", with([](Bmp& b) { b.width = 3; b.height = 3; b.sizeImage = 5; })},
      {"biSizeImage larger than the rows",
       with([](Bmp& b) { b.width = 2; b.height = 2; b.sizeImage = 1000; })},
      {"colour table gap before the pixels", with([](Bmp& b) { b.gap = 1024; b.width = 3; })},
      {"124-byte info header", with([](Bmp& b) { b.infoSize = 124; b.width = 3; })},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.what);
    BitmapImage image;
    std::string reason;
    // A refusal ends the whole test here, while the mismatches below are reported and the loop
    // goes on to the next case.
    ASSERT_TRUE(decodeBitmap(fixtures::makeBmp(c.bmp), image, reason)) << reason;
    EXPECT_EQ(image.width, c.bmp.width);
    // The decoded height is positive even for a top-down file, because the rows have already been
    // put in bottom-up order.
    EXPECT_EQ(image.height, c.bmp.height < 0 ? -c.bmp.height : c.bmp.height);
    EXPECT_EQ(image.pixels, expectedPixels(c.bmp));
  }
}

TEST(BitmapDecode, BlueGreenRedBecomesRedGreenBlue) {
  Bmp b;
  b.width = 64;  // 192-byte rows: no padding
  b.height = 2;
  // Blue is 10, green 20 and red 30 in the file, so a decoder that forgot the swap would give 10
  // first.
  b.pixel = [](int, int, int c) { return static_cast<unsigned char>(10 * (c + 1)); };
  BitmapImage image;
  std::string reason;
  ASSERT_TRUE(decodeBitmap(fixtures::makeBmp(b), image, reason));
  // Stepping by three over the whole buffer stays on pixel boundaries only because these rows have
  // no padding.
  for (size_t i = 0; i < image.pixels.size(); i += 3) {
    ASSERT_EQ(image.pixels[i], 30);
    ASSERT_EQ(image.pixels[i + 1], 20);
    ASSERT_EQ(image.pixels[i + 2], 10);
  }
}

// A swap run across the whole buffer, as if it had no rows, shifts every
// row after the first padded one; per row it must not.
TEST(BitmapDecode, PaddingIsNotSwappedIntoPixels) {
  // Each row is 3 colour bytes and 1 of padding. Row 0 is stored as 1, 2, 3, 0x77 and row 1 as
  // 101, 102, 103, 0x77. Swapping in threes across the row end would take 0x77, 101, 102 as a
  // pixel; the right result also has zeros where the file had 0x77.
  Bmp b;
  b.width = 1;
  b.height = 2;
  b.padByte = 0x77;
  b.pixel = [](int, int row, int c) { return static_cast<unsigned char>(row * 100 + c + 1); };
  BitmapImage image;
  std::string reason;
  ASSERT_TRUE(decodeBitmap(fixtures::makeBmp(b), image, reason));
  EXPECT_EQ(image.pixels, (Bytes{3, 2, 1, 0, 103, 102, 101, 0}));
}

TEST(BitmapDecode, RefusedFilesSayWhy) {
  struct Bad {
    const char* what;
    Bytes file;
    const char* reason;
  };
  auto file = [](void (*edit)(Bmp&)) { return fixtures::makeBmp(with(edit)); };
  // 4 pixels make 12-byte rows with no padding, so the byte removed belongs to a pixel.
  Bytes truncated = fixtures::makeBmp(with([](Bmp& b) { b.width = 4; b.height = 4; }));
  truncated.resize(truncated.size() - 1);
  Bytes headersOnly = fixtures::makeBmp(Bmp{});
  // 40 bytes keep the "BM" mark but end within the info header, which starts at byte 14 and is
  // itself 40 bytes long.
  headersOnly.resize(40);
  const Bad cases[] = {
      {"empty file", {}, "not a bitmap (it does not begin with \"BM\")"},
      {"OS/2 array", file([](Bmp& b) { b.magic = "BA"; }), "does not begin with \"BM\""},
      {"32 bits", file([](Bmp& b) { b.bitCount = 32; }), "not a 24-bit bitmap (32 bits per pixel)"},
      {"8 bits", file([](Bmp& b) { b.bitCount = 8; }), "not a 24-bit bitmap (8 bits per pixel)"},
      {"compressed", file([](Bmp& b) { b.compression = 3; }), "compressed bitmap (compression 3)"},
      {"12-byte header", file([](Bmp& b) { b.infoSize = 12; }), "header of 12 bytes"},
      {"cut inside the headers", headersOnly, "cut short inside its headers"},
      {"width 0", file([](Bmp& b) { b.width = 0; }), "no pixels"},
      {"height 0", file([](Bmp& b) { b.height = 0; }), "no pixels"},
      {"negative width", file([](Bmp& b) { b.width = -2; }), "no pixels"},
      {"too wide", file([](Bmp& b) { b.width = 16385; b.height = 1; }), "image too large"},
      {"too tall", file([](Bmp& b) { b.width = 1; b.height = -16385; }), "image too large"},
      {"one byte short", truncated, "pixel data cut short"},
      {"pixels past the end", file([](Bmp& b) { b.offBits = 1 << 30; }), "pixel data cut short"},
      {"pixels inside the headers", file([](Bmp& b) { b.offBits = 20; }), "inside the headers"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    BitmapImage image;
    std::string reason;
    EXPECT_FALSE(decodeBitmap(c.file, image, reason));
    // The table holds only a fragment of each message, so the wording around it may change without
    // breaking the test.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_TRUE(image.pixels.empty());
  }
}

TEST(LoadBitmapFile, ReturnsTheBufferAndDescribesIt) {
  Bmp b;
  b.width = 3;
  b.height = -2;
  const std::string path = testutil::writeTemp("topdown.bmp", fixtures::makeBmp(b));
  BITMAPINFOHEADER info;
  testing::internal::CaptureStderr();
  // The returned buffer carries no length of its own; biSizeImage is what tells the caller how far
  // it may read.
  std::unique_ptr<unsigned char[]> pixels = LoadBitmapFile(path.c_str(), &info);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(pixels);
  EXPECT_EQ(info.biWidth, 3);
  EXPECT_EQ(info.biHeight, 2);  // the buffer is bottom row first whatever the file was
  EXPECT_EQ(info.biBitCount, 24);
  const Bytes expected = expectedPixels(b);
  // Must stop the test on a mismatch, since the next line reads biSizeImage bytes from the buffer.
  ASSERT_EQ(info.biSizeImage, expected.size());
  EXPECT_EQ(Bytes(pixels.get(), pixels.get() + info.biSizeImage), expected);
}

TEST(LoadBitmapFile, RefusalIsReportedOnceOnStandardError) {
  const std::string path =
      testutil::writeTemp("brick.bmp", fixtures::makeBmp(with([](Bmp& b) { b.bitCount = 32; })));
  BITMAPINFOHEADER info;
  // A non-zero value beforehand shows that the refusal itself clears the header.
  info.biWidth = 99;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadBitmapFile(path.c_str(), &info));
  // Comparing the entire captured text, not a fragment, is what proves the message appears once
  // and nothing else is printed.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            path + ": not a 24-bit bitmap (32 bits per pixel)\n");
  EXPECT_EQ(info.biWidth, 0);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadBitmapFile("no-such-texture.bmp", &info));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "no-such-texture.bmp: cannot open (No such file or directory)\n");
}

// Files by others: the same pixels behind different headers, colour tables
// and profiles must decode to the same buffer.
TEST(BitmapThirdParty, SamePixelsBehindDifferentHeaders) {
  const std::string dir = testutil::thirdParty("bmp");
  if (dir.empty()) GTEST_SKIP() << "no third-party test data beside this checkout";
  // Uses EXPECT because gtest's ASSERT macros return void and cannot stand in a lambda that
  // returns an image. After a refusal it still returns the image, but the test has already failed
  // by then.
  auto decode = [&](const char* name) {
    BitmapImage image;
    std::string reason;
    EXPECT_TRUE(readBitmapFile((dir + "/" + name).c_str(), image, reason)) << name << ": " << reason;
    return image;
  };
  // At 127 pixels a row has 381 colour bytes and 3 of padding, so these comparisons cover padded
  // rows too.
  const BitmapImage ref = decode("bmpsuite/g/rgb24.bmp");
  EXPECT_EQ(ref.width, 127);
  EXPECT_EQ(ref.height, 64);
  for (const char* twin : {"bmpsuite/g/rgb24pal.bmp", "bmpsuite/q/rgb24largepal.bmp",
                           "bmpsuite/q/rgb24prof.bmp", "bmpsuite/q/rgb24lprof.bmp"}) {
    EXPECT_EQ(decode(twin).pixels, ref.pixels) << twin;
  }
  EXPECT_EQ(decode("image-rs/V4_24_Bit.bmp").pixels, decode("image-rs/V5_24_Bit.bmp").pixels);
  // The top-down twin comes out the same way up as its bottom-up original.
  EXPECT_EQ(decode("image-rs/Info_R8_G8_B8_Top_Down.bmp").pixels,
            decode("image-rs/Info_R8_G8_B8.bmp").pixels);
}

}  // namespace
