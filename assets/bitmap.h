#pragma once
// Reading Windows bitmap (BMP) files for the courtyard's textures.
//
// Only 24-bit uncompressed bitmaps are read; anything else is refused with a
// plain reason. The pixels come out the way glTexImage2D takes them with its
// default unpack alignment: red, green, blue per pixel, the bottom row first
// (so t = 0 is the bottom of the image), each row padded with zeros to a
// multiple of 4 bytes. Bottom-up files (positive height) and top-down files
// (negative height) both come out the right way up.
//
// No GL here: the upload lives in textures.cpp.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The 40-byte info header that follows the 14-byte file header, field by field.
struct BITMAPINFOHEADER {
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

// Texture sides above this are refused: no texture of ours comes near it, and
// it keeps a forged header from asking for gigabytes.
constexpr int32_t kMaxBitmapSide = 16384;

struct BitmapImage {
  BITMAPINFOHEADER info;  // as the file has it
  int32_t width = 0;      // pixels per row
  int32_t height = 0;     // rows, positive whatever the file's row order
  std::vector<unsigned char> pixels;  // bitmapRowBytes(width) * height bytes
};

// Bytes per row of 24-bit pixels, padded to a multiple of 4.
size_t bitmapRowBytes(int32_t width);

// Decodes a whole bitmap file held in memory. False, with `reason` in plain
// words (e.g. "not a 24-bit bitmap (32 bits per pixel)"), when it is refused.
bool decodeBitmap(std::span<const unsigned char> file, BitmapImage& image, std::string& reason);

// Reads and decodes a file, reporting nothing. Only the headers and the
// pixels they describe are read, whatever follows them.
bool readBitmapFile(const char* filename, BitmapImage& image, std::string& reason);

// The texture loader's entry: reads `filename` and returns a newly allocated
// buffer of the pixels (layout above) that the caller owns, and fills
// *bitmapInfoHeader to describe that buffer: biWidth and biHeight (positive)
// give its size and biSizeImage its length in bytes. On refusal it reports
// "FILE: reason" once on standard error and returns null, leaving the record
// zeroed.
std::unique_ptr<unsigned char[]> LoadBitmapFile(const char* filename,
                                                BITMAPINFOHEADER* bitmapInfoHeader);
