#pragma once
// Reading Truevision TGA images of 24 or 32 bits per pixel, uncompressed
// (image type 2) or run-length encoded (image type 10), into rows of RGB or
// RGBA bytes. Every failure is shown in a message box (platform/message_box.h)
// and answered with false. No GL object is made: the caller uploads.
//
// Only files whose first 12 header bytes match one of the two accepted forms
// exactly are read (no image ID, no colour map, zero origin); the rows stay in
// file order, whatever the descriptor's origin bits say.
#include <cstdint>
#include <span>
#include <vector>

#include "assets/byte_reader.h"

// The GL pixel formats the loader hands back, by value, so no GL header is needed.
constexpr uint32_t TGA_FORMAT_RGB = 0x1907;   // GL_RGB
constexpr uint32_t TGA_FORMAT_RGBA = 0x1908;  // GL_RGBA

struct Texture {
  std::vector<unsigned char> pixels;  // rows as stored, each pixel R, G, B (, A)
  uint32_t bitsPerPixel = 0;          // 24 or 32
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t textureId = 0;  // for the caller; the loader leaves it alone
  uint32_t format = 0;     // TGA_FORMAT_RGB for 24 bits, TGA_FORMAT_RGBA for 32
};

// Opens and reads `filename` into *texture. On failure the texture holds no
// pixels.
bool LoadTGA(Texture* texture, const char* filename);

// The same for a whole file already in memory.
bool decodeTGA(Texture* texture, std::span<const unsigned char> file);

// The two readers, each given the file positioned just after its 12-byte header.
bool LoadUncompressedTGA(Texture* texture, ByteReader& file);
bool LoadCompressedTGA(Texture* texture, ByteReader& file);
