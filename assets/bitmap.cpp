/*
 * Turns a 24-bit uncompressed bitmap, from memory or from a file, into rows ready for a texture
 * upload. Both sources are wrapped in a ByteReader and meet in one decoder, which checks the
 * headers step by step and copies pixels only once every check has passed. The file route reads no
 * further than the decoder asks, and the loading entry at the end adds error reporting and a
 * buffer the caller owns.
 */
#include "assets/bitmap.h"

#include <cstdio>
#include <cstring>

#include "assets/byte_reader.h"
#include "assets/file_bytes.h"

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr uint16_t kBitmapMagic = 0x4D42;  // "BM"
constexpr uint32_t kUncompressed = 0;      // BI_RGB

// Reads 40 bytes in file order, so the calls must not be rearranged. The chain stops at the first
// failed read, leaving the later fields as they were.
bool readInfoHeader(ByteReader& r, BITMAPINFOHEADER& h) {
  return r.u32(h.biSize) && r.i32(h.biWidth) && r.i32(h.biHeight) && r.u16(h.biPlanes) &&
         r.u16(h.biBitCount) && r.u32(h.biCompression) && r.u32(h.biSizeImage) &&
         r.i32(h.biXPelsPerMeter) && r.i32(h.biYPelsPerMeter) && r.u32(h.biClrUsed) &&
         r.u32(h.biClrImportant);
}

bool decode(ByteReader& r, BitmapImage& image, std::string& reason);

}  // namespace

size_t bitmapRowBytes(int32_t width) {
  // Adding 3 and clearing the low two bits rounds up to a multiple of 4: width 5 gives 15 bytes,
  // then 18, then 16.
  return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
}

bool decodeBitmap(std::span<const unsigned char> file, BitmapImage& image, std::string& reason) {
  ByteReader r(file);
  return decode(r, image, reason);
}

namespace {

// Reads the headers, then the pixel rows they describe, and nothing after.
bool decode(ByteReader& r, BitmapImage& image, std::string& reason) {
  image = BitmapImage{};
  uint16_t magic = 0;
  if (!r.u16(magic) || magic != kBitmapMagic) {
    reason = "not a bitmap (it does not begin with \"BM\")";
    return false;
  }
  uint32_t offBits = 0;
  // The 2 magic bytes, the 8 skipped here and the 4 of the offset make up the 14-byte file header,
  // so the info header is read from its first byte.
  if (!r.skip(8) || !r.u32(offBits) || !readInfoHeader(r, image.info)) {
    reason = "cut short inside its headers (" + std::to_string(r.size()) + " bytes)";
    return false;
  }
  const BITMAPINFOHEADER& h = image.info;
  // Longer headers pass: their extra bytes are never read, because the pixels are found through
  // offBits.
  if (h.biSize < kInfoHeaderBytes) {
    // An OS/2 style header: the fields we need are not where we read them.
    reason = "unsupported bitmap header of " + std::to_string(h.biSize) +
             " bytes (40 or more are needed)";
    return false;
  }
  if (h.biBitCount != 24) {
    reason = "not a 24-bit bitmap (" + std::to_string(h.biBitCount) + " bits per pixel)";
    return false;
  }
  if (h.biCompression != kUncompressed) {
    reason = "compressed bitmap (compression " + std::to_string(h.biCompression) +
             "); only uncompressed bitmaps are read";
    return false;
  }
  const int64_t width = h.biWidth;
  const bool topDown = h.biHeight < 0;
  // Widened before negating, since the lowest 32-bit height has no positive 32-bit counterpart.
  const int64_t height = topDown ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
  if (width <= 0 || height == 0) {
    reason = "no pixels (width " + std::to_string(h.biWidth) + ", height " +
             std::to_string(h.biHeight) + ")";
    return false;
  }
  // At the limit a row takes 49152 bytes and the image 805306368, which still fits the 32-bit
  // biSizeImage.
  if (width > kMaxBitmapSide || height > kMaxBitmapSide) {
    reason = "image too large (" + std::to_string(width) + " by " + std::to_string(height) +
             " pixels; at most " + std::to_string(kMaxBitmapSide) + " a side)";
    return false;
  }
  // Added in 64 bits, so a huge biSize cannot wrap round to a small sum and pass.
  if (offBits < kFileHeaderBytes + static_cast<uint64_t>(h.biSize)) {
    reason = "pixel data offset " + std::to_string(offBits) + " lies inside the headers";
    return false;
  }
  // biSizeImage is often 0 and may be anything: the rows the image needs are
  // worked out from its width and height, and only those are read.
  const size_t rowBytes = bitmapRowBytes(static_cast<int32_t>(width));
  const size_t pixelBytes = rowBytes * static_cast<size_t>(height);
  // Must come before the allocation and peek() below: it proves that every pixel byte is there.
  if (!r.seek(offBits) || !r.has(pixelBytes)) {
    reason = "pixel data cut short (" + std::to_string(width) + " by " + std::to_string(height) +
             " pixels need " + std::to_string(pixelBytes) + " bytes from offset " +
             std::to_string(offBits) + ", the file has " + std::to_string(r.size()) + ")";
    return false;
  }

  image.width = static_cast<int32_t>(width);
  image.height = static_cast<int32_t>(height);
  image.pixels.assign(pixelBytes, 0);
  const unsigned char* src = r.peek();
  // Row by row, so the padding at the end of each row is left out of the
  // blue/red exchange and comes out as zeros.
  for (int64_t row = 0; row < height; ++row) {
    // The output starts with the bottom row: in a top-down file of 3 rows, output row 0 comes from
    // file row 2.
    const int64_t fileRow = topDown ? height - 1 - row : row;
    const unsigned char* in = src + static_cast<size_t>(fileRow) * rowBytes;
    unsigned char* out = image.pixels.data() + static_cast<size_t>(row) * rowBytes;
    for (int64_t x = 0; x < width; ++x, in += 3, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  }
  return true;
}

}  // namespace

bool readBitmapFile(const char* filename, BitmapImage& image, std::string& reason) {
  image = BitmapImage{};
  FileSource file;
  if (file.open(filename, reason) != FileRead::ok) return false;
  ByteReader r(file);
  if (decode(r, image, reason)) return true;
  // A source that stopped by itself looks like a short file to the decoder, so the source's own
  // reason replaces "cut short".
  if (file.status() != FileRead::ok) reason = file.reason();
  return false;
}

std::unique_ptr<unsigned char[]> LoadBitmapFile(const char* filename,
                                                BITMAPINFOHEADER* bitmapInfoHeader) {
  *bitmapInfoHeader = BITMAPINFOHEADER{};
  BitmapImage image;
  std::string reason;
  if (!readBitmapFile(filename, image, reason)) {
    std::fprintf(stderr, "%s: %s\n", filename, reason.c_str());
    return nullptr;
  }
  auto buffer = std::make_unique<unsigned char[]>(image.pixels.size());
  std::memcpy(buffer.get(), image.pixels.data(), image.pixels.size());
  *bitmapInfoHeader = image.info;
  // A top-down file's height is negative in image.info; the buffer is already bottom row first, so
  // the positive height describes it.
  bitmapInfoHeader->biHeight = image.height;
  bitmapInfoHeader->biSizeImage = static_cast<uint32_t>(image.pixels.size());
  return buffer;
}
