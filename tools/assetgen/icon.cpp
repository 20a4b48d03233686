// The desktop icon, RGBA at each size a desktop asks for: a rounded
// night-blue tile with a few stars, a green with its hole and red flag, a
// white ball and a pale ghost watching it. The picture is drawn on a
// 128-unit square and every pixel averages a grid of sub-samples of the
// shapes laid over each other, fine enough that a 16-pixel icon is the whole
// picture made small rather than a few lucky samples of it.
//
// The PNG is written with stored (uncompressed) deflate blocks: 256 KB for
// the largest icon needs no compressor, and the file is still a PNG every
// reader takes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/assetgen/bytes.h"

namespace assetgen {
namespace {

// The picture's own square; every shape below is placed on it.
constexpr double kSize = 128;

struct Rgba {
  double r, g, b, a;
};

// `top` over `under`, non-premultiplied.
Rgba over(const Rgba& top, const Rgba& under) {
  const double a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](double t, double u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

bool inEllipse(double x, double y, double cx, double cy, double rx, double ry) {
  const double dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1;
}

bool inRoundedSquare(double x, double y, double margin, double radius) {
  const double lo = margin + radius, hi = kSize - margin - radius;
  const double dx = std::max({lo - x, 0.0, x - hi}), dy = std::max({lo - y, 0.0, y - hi});
  return x >= margin && x <= kSize - margin && y >= margin && y <= kSize - margin &&
         dx * dx + dy * dy <= radius * radius;
}

// Which side of the line a->b the point lies on.
double side(double x, double y, double ax, double ay, double bx, double by) {
  return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
}

// The colour at one sub-sample, y downwards.
Rgba sample(double x, double y) {
  Rgba c{0, 0, 0, 0};
  if (!inRoundedSquare(x, y, 4, 22)) return c;
  // The sky: deep violet at the top to near-black at the bottom.
  const double t = y / kSize;
  c = {0.16 - 0.12 * t, 0.12 - 0.09 * t, 0.30 - 0.22 * t, 1};
  const double stars[][2] = {{100, 18}, {112, 34}, {70, 16}, {20, 22}, {92, 30}, {60, 32}};
  for (const auto& s : stars) {
    if (inEllipse(x, y, s[0], s[1], 1.3, 1.3)) c = {0.95, 0.95, 0.85, 1};
  }
  // The green, lighter towards its far edge.
  if (inEllipse(x, y, 64, 102, 58, 22)) {
    const double g = (y - 80) / 44;
    c = {0.10, 0.46 - 0.2 * g, 0.16, 1};
  }
  if (inEllipse(x, y, 84, 98, 9, 3.5)) c = {0.02, 0.02, 0.02, 1};
  // The flag on its pole.
  if (x >= 82.5 && x <= 85 && y >= 36 && y <= 98) c = {0.85, 0.85, 0.82, 1};
  if (side(x, y, 85, 36, 110, 46) >= 0 && side(x, y, 110, 46, 85, 56) >= 0 && x >= 85) {
    c = {0.86, 0.10, 0.08, 1};
  }
  // The ball, lit from the upper left.
  if (inEllipse(x, y, 44, 106, 7.5, 7.5)) {
    const double d = std::hypot(x - 41.5, y - 103.5) / 11;
    const double v = 1.0 - 0.45 * d * d;
    c = {v, v, v * 0.98, 1};
  }
  // The ghost: a soft glow, then a round head on a body with a wavy hem.
  const double gd = std::hypot((x - 40) / 1.1, y - 56);
  if (gd < 34) c = over({0.55, 0.85, 0.95, 0.28 * (1 - gd / 34) * (1 - gd / 34)}, c);
  const double hem = 80 + 3.5 * std::sin((x - 22) * 0.55);
  const bool body =
      (inEllipse(x, y, 40, 48, 17, 17)) || (x >= 23 && x <= 57 && y >= 48 && y <= hem);
  if (body) {
    Rgba ghost{0.86, 0.95, 0.98, 0.9};
    if (inEllipse(x, y, 33.5, 46, 3.2, 4.6) || inEllipse(x, y, 46.5, 46, 3.2, 4.6) ||
        inEllipse(x, y, 40, 60, 3.0, 4.2)) {
      ghost = {0.05, 0.06, 0.12, 1};
    }
    c = over(ghost, c);
  }
  return c;
}

uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void putBigEndian32(std::vector<uint8_t>& b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  putBigEndian32(png, static_cast<uint32_t>(data.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  putBigEndian32(png, crc32(png.data() + start, png.size() - start));
}

// A zlib stream of stored deflate blocks.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(raw.size() - at, 65535);
    z.push_back(at + n == raw.size() ? 1 : 0);  // the last block has BFINAL set
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  putBigEndian32(z, (b << 16) | a);
  return z;
}

}  // namespace

std::vector<uint8_t> makeIconPng(int size) {
  if (size < 1 || size > 1024) return {};
  // At least four sub-samples a unit of the picture, and 4 x 4 a pixel.
  const int sub = std::max(4, static_cast<int>(std::ceil(4 * kSize / size)));
  const double scale = kSize / size;
  std::vector<uint8_t> raw;  // each row: filter type 0, then RGBA
  raw.reserve(static_cast<size_t>(size) * (size * 4 + 1));
  for (int y = 0; y < size; ++y) {
    raw.push_back(0);
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < sub; ++sy) {
        for (int sx = 0; sx < sub; ++sx) {
          const Rgba c = sample((x + (sx + 0.5) / sub) * scale, (y + (sy + 0.5) / sub) * scale);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      auto byte = [](double v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
      };
      // Averaged premultiplied, stored straight.
      raw.push_back(a > 0 ? byte(r / a) : 0);
      raw.push_back(a > 0 ? byte(g / a) : 0);
      raw.push_back(a > 0 ? byte(b / a) : 0);
      raw.push_back(byte(a / (sub * sub)));
    }
  }
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  putBigEndian32(header, static_cast<uint32_t>(size));
  putBigEndian32(header, static_cast<uint32_t>(size));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", zlibStored(raw));
  putChunk(png, "IEND", {});
  return png;
}

}  // namespace assetgen
