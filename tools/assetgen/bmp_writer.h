#pragma once
// 24-bit uncompressed Windows bitmap output.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

// An RGB image, rows top first, three bytes (red, green, blue) per pixel.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;

  Image(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0) {}
  void set(int x, int y, double r, double g, double b);  // 0..255, clamped and rounded
};

// The file bytes: 14-byte file header, 40-byte info header, then the rows
// bottom first in blue-green-red order, each padded to a multiple of 4 bytes.
std::vector<uint8_t> encodeBmp(const Image& image);

}  // namespace assetgen
