#pragma once
// Small asset files built in memory, for the reader tests and the fuzz seeds:
// bitmaps, MS3D models and TGA images with every field under the caller's
// control, so a test can make exactly the fault it is about.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<unsigned char>;

inline void put8(Bytes& b, unsigned v) { b.push_back(static_cast<unsigned char>(v)); }
inline void put16(Bytes& b, unsigned v) {
  put8(b, v & 0xFF);
  put8(b, (v >> 8) & 0xFF);
}
inline void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
inline void putF(Bytes& b, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  put32(b, u);
}
inline void putZeros(Bytes& b, size_t n) { b.insert(b.end(), n, 0); }
inline void putText(Bytes& b, const std::string& s, size_t field) {
  for (size_t i = 0; i < field; ++i) put8(b, i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
}

// --- Bitmaps -------------------------------------------------------------

struct Bmp {
  int32_t width = 2;
  int32_t height = 2;  // negative: top row first
  uint16_t bitCount = 24;
  uint32_t compression = 0;
  uint32_t infoSize = 40;
  uint32_t gap = 0;           // bytes between the headers and the pixels
  int64_t sizeImage = -1;     // -1: the true padded size
  int64_t offBits = -1;       // -1: 14 + infoSize + gap
  std::string magic = "BM";
  // Pixel (x, y) as stored, y counting the rows as they lie in the file; the
  // default gives every pixel distinct blue, green, red bytes.
  unsigned char (*pixel)(int x, int row, int channel) = [](int x, int row, int c) {
    return static_cast<unsigned char>(x * 16 + row * 4 + c + 1);
  };
  unsigned char padByte = 0xEE;  // what the file holds in row padding
};

inline size_t bmpRowBytes(int32_t width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }

inline Bytes makeBmp(const Bmp& b) {
  const int32_t rows = b.height < 0 ? -b.height : b.height;
  const size_t row = bmpRowBytes(b.width);
  const size_t pixelBytes = row * rows;
  Bytes f;
  putText(f, b.magic, 2);
  put32(f, static_cast<uint32_t>(14 + b.infoSize + b.gap + pixelBytes));
  put32(f, 0);
  put32(f, static_cast<uint32_t>(b.offBits >= 0 ? b.offBits : 14 + b.infoSize + b.gap));
  put32(f, b.infoSize);
  put32(f, static_cast<uint32_t>(b.width));
  put32(f, static_cast<uint32_t>(b.height));
  put16(f, 1);
  put16(f, b.bitCount);
  put32(f, b.compression);
  put32(f, static_cast<uint32_t>(b.sizeImage >= 0 ? b.sizeImage : pixelBytes));
  put32(f, 2835);
  put32(f, 2835);
  put32(f, 0);
  put32(f, 0);
  if (b.infoSize > 40) putZeros(f, b.infoSize - 40);
  for (uint32_t i = 0; i < b.gap; ++i) put8(f, 0xAB);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < b.width; ++x) {
      for (int c = 0; c < 3; ++c) put8(f, b.pixel(x, y, c));
    }
    for (size_t p = static_cast<size_t>(b.width) * 3; p < row; ++p) put8(f, b.padByte);
  }
  return f;
}

// --- MS3D models -----------------------------------------------------------

struct Ms3dVertex {
  float x = 0, y = 0, z = 0;
  int8_t bone = -1;
};
struct Ms3dTriangle {
  uint16_t v[3] = {0, 0, 0};
  float normal[3][3] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  float s[3] = {0, 1, 0};
  float t[3] = {0, 0, 1};
};
struct Ms3dGroup {
  std::string name = "group";
  std::vector<uint16_t> triangles;
  uint8_t material = 0xFF;  // 0xFF: none
};
struct Ms3dMaterial {
  std::string name = "material";
  float ambient[4] = {0.1f, 0.2f, 0.3f, 1};
  float diffuse[4] = {0.4f, 0.5f, 0.6f, 1};
  float specular[4] = {0.7f, 0.8f, 0.9f, 1};
  float emissive[4] = {0.01f, 0.02f, 0.03f, 1};
  float shininess = 12.5f;
  std::string texture;  // up to 128 bytes; 128 leaves no terminator
  std::string alphaMap;
};
struct Ms3d {
  std::string identifier = "MS3D000000";
  int32_t version = 4;
  std::vector<Ms3dVertex> vertices;
  std::vector<Ms3dTriangle> triangles;
  std::vector<Ms3dGroup> groups;
  std::vector<Ms3dMaterial> materials;
  Bytes trailer;  // joints, animation: whatever follows the materials
};

// One triangle over three vertices, in one group without a material.
inline Ms3d oneTriangleModel() {
  Ms3d m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  m.triangles.resize(1);
  m.triangles[0].v[0] = 0;
  m.triangles[0].v[1] = 1;
  m.triangles[0].v[2] = 2;
  m.groups.push_back({"all", {0}, 0xFF});
  return m;
}

inline Bytes makeMs3d(const Ms3d& m) {
  Bytes f;
  putText(f, m.identifier, 10);
  put32(f, static_cast<uint32_t>(m.version));
  put16(f, static_cast<unsigned>(m.vertices.size()));
  for (const Ms3dVertex& v : m.vertices) {
    put8(f, 0);
    putF(f, v.x);
    putF(f, v.y);
    putF(f, v.z);
    put8(f, static_cast<uint8_t>(v.bone));
    put8(f, 1);
  }
  put16(f, static_cast<unsigned>(m.triangles.size()));
  for (const Ms3dTriangle& t : m.triangles) {
    put16(f, 0);
    for (uint16_t v : t.v) put16(f, v);
    for (const auto& n : t.normal) {
      for (float c : n) putF(f, c);
    }
    for (float s : t.s) putF(f, s);
    for (float tc : t.t) putF(f, tc);
    put8(f, 1);
    put8(f, 0);
  }
  put16(f, static_cast<unsigned>(m.groups.size()));
  for (const Ms3dGroup& g : m.groups) {
    put8(f, 0);
    putText(f, g.name, 32);
    put16(f, static_cast<unsigned>(g.triangles.size()));
    for (uint16_t t : g.triangles) put16(f, t);
    put8(f, g.material);
  }
  put16(f, static_cast<unsigned>(m.materials.size()));
  for (const Ms3dMaterial& mat : m.materials) {
    putText(f, mat.name, 32);
    for (float c : mat.ambient) putF(f, c);
    for (float c : mat.diffuse) putF(f, c);
    for (float c : mat.specular) putF(f, c);
    for (float c : mat.emissive) putF(f, c);
    putF(f, mat.shininess);
    putF(f, 0);  // transparency
    put8(f, 0);  // mode
    putText(f, mat.texture, 128);
    putText(f, mat.alphaMap, 128);
  }
  f.insert(f.end(), m.trailer.begin(), m.trailer.end());
  return f;
}

// --- TGA images ------------------------------------------------------------

// The 18-byte header of a type 2 (raw) or 10 (run-length) true-colour image.
inline Bytes tgaHeader(unsigned type, unsigned width, unsigned height, unsigned depth,
                       unsigned descriptor = 0) {
  Bytes f = {0, 0, static_cast<unsigned char>(type), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  put16(f, width);
  put16(f, height);
  put8(f, depth);
  put8(f, descriptor);
  return f;
}

// A raw image whose pixel i holds the bytes i*4+1, i*4+2, ... as stored.
inline Bytes makeRawTga(unsigned width, unsigned height, unsigned depth) {
  Bytes f = tgaHeader(2, width, height, depth);
  const unsigned bpp = depth / 8;
  for (unsigned i = 0; i < width * height; ++i) {
    for (unsigned c = 0; c < bpp; ++c) put8(f, (i * 4 + c + 1) & 0xFF);
  }
  return f;
}

}  // namespace fixtures
