/*
 * Rounds colours to bytes as pixels are set, then lays the finished image out as a bitmap file in
 * memory.
 */
#include "tools/assetgen/bmp_writer.h"

#include "tools/assetgen/bytes.h"

namespace assetgen {

namespace {
uint8_t toByte(double v) {
  if (!(v > 0)) return 0;  // also catches NaN
  if (v >= 255) return 255;
  // v is below 255 here, so the sum stays under 255.5 and fits a byte.
  return static_cast<uint8_t>(v + 0.5);
}
}  // namespace

void Image::set(int x, int y, double r, double g, double b) {
  // Nothing checks the index: x and y must lie inside the image.
  size_t i = (static_cast<size_t>(y) * width + x) * 3;
  rgb[i] = toByte(r);
  rgb[i + 1] = toByte(g);
  rgb[i + 2] = toByte(b);
}

std::vector<uint8_t> encodeBmp(const Image& image) {
  // Rounds up to a multiple of 4: a width of 5 gives 15 bytes, padded to 16.
  const uint32_t rowBytes = (3u * image.width + 3u) & ~3u;
  const uint32_t pixelBytes = rowBytes * image.height;
  const uint32_t offset = 14 + 40;
  ByteWriter w;
  w.text("BM");
  w.u32(offset + pixelBytes);  // bfSize
  w.u16(0);
  w.u16(0);
  w.u32(offset);  // bfOffBits
  w.u32(40);      // biSize
  w.i32(image.width);
  w.i32(image.height);  // positive: bottom row first
  w.u16(1);             // planes
  w.u16(24);            // bits per pixel
  w.u32(0);             // BI_RGB, uncompressed
  w.u32(pixelBytes);    // biSizeImage
  w.i32(2835);          // 72 dpi
  w.i32(2835);
  w.u32(0);
  w.u32(0);
  for (int y = image.height - 1; y >= 0; --y) {
    const uint8_t* row = &image.rgb[static_cast<size_t>(y) * image.width * 3];
    for (int x = 0; x < image.width; ++x) {
      w.u8(row[x * 3 + 2]);
      w.u8(row[x * 3 + 1]);
      w.u8(row[x * 3]);
    }
    for (uint32_t pad = 3u * image.width; pad < rowBytes; ++pad) w.u8(0);
  }
  // bytes() returns a reference, so without the move the whole buffer would be copied.
  return std::move(w.bytes());
}

}  // namespace assetgen
