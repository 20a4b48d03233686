#include "assets/tga.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "assets/file_bytes.h"
#include "platform/message_box.h"

namespace {

constexpr size_t kHeaderBytes = 12;
constexpr size_t kInfoBytes = 6;
constexpr unsigned char kUncompressedHeader[kHeaderBytes] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr unsigned char kCompressedHeader[kHeaderBytes] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// One run packet stores at most this many pixels.
constexpr uint64_t kMaxRunPixels = 128;

bool fail(Texture* texture, const char* text, const char* caption = "ERROR") {
  platform::showMessageBox(text, caption);
  texture->pixels.clear();
  texture->pixels.shrink_to_fit();
  return false;
}

struct ImageInfo {
  uint32_t bytesPerPixel = 0;
  uint64_t pixelCount = 0;
  uint64_t imageSize = 0;  // 64 bits: 4 x 65535 x 65535 does not fit in 32
};

// The six bytes after the header: size and depth, checked.
bool readImageInfo(Texture* texture, ByteReader& file, ImageInfo& info) {
  unsigned char header[kInfoBytes];
  if (!file.bytes(header, kInfoBytes)) return fail(texture, "Could not read info header");
  texture->width = header[1] * 256u + header[0];
  texture->height = header[3] * 256u + header[2];
  texture->bitsPerPixel = header[4];
  if (texture->width == 0 || texture->height == 0 ||
      (texture->bitsPerPixel != 24 && texture->bitsPerPixel != 32)) {
    return fail(texture, "Invalid texture information");
  }
  info.bytesPerPixel = texture->bitsPerPixel / 8;
  info.pixelCount = uint64_t{texture->width} * texture->height;
  info.imageSize = info.pixelCount * info.bytesPerPixel;
  return true;
}

bool allocate(Texture* texture, uint64_t bytes) {
  try {
    texture->pixels.assign(static_cast<size_t>(bytes), 0);
  } catch (const std::bad_alloc&) {
    return fail(texture, "Could not allocate memory for image");
  } catch (const std::length_error&) {
    return fail(texture, "Could not allocate memory for image");
  }
  return true;
}

}  // namespace

bool LoadUncompressedTGA(Texture* texture, ByteReader& file) {
  ImageInfo info;
  if (!readImageInfo(texture, file, info)) return false;
  texture->format = texture->bitsPerPixel == 24 ? TGA_FORMAT_RGB : TGA_FORMAT_RGBA;
  // A file too short for its pixels is refused before the memory is taken,
  // so a forged header cannot ask for gigabytes.
  if (file.remaining() < info.imageSize) return fail(texture, "Could not read image data");
  if (!allocate(texture, info.imageSize)) return false;
  file.bytes(texture->pixels.data(), texture->pixels.size());
  unsigned char* p = texture->pixels.data();
  for (uint64_t i = 0; i < info.pixelCount; ++i, p += info.bytesPerPixel) std::swap(p[0], p[2]);
  return true;
}

bool LoadCompressedTGA(Texture* texture, ByteReader& file) {
  ImageInfo info;
  if (!readImageInfo(texture, file, info)) return false;
  // The reader for type 2 sets the format; this one does too, so a caller
  // can upload either kind the same way.
  texture->format = texture->bitsPerPixel == 24 ? TGA_FORMAT_RGB : TGA_FORMAT_RGBA;
  const uint32_t bpp = info.bytesPerPixel;
  // The bytes that remain cannot store more pixels than a run packet per
  // (header + one pixel); memory beyond that could never be filled.
  const uint64_t packets = file.remaining() / (1 + bpp) + 1;
  const uint64_t fillable = std::min(info.pixelCount, packets * kMaxRunPixels);
  if (!allocate(texture, fillable * bpp)) return false;

  unsigned char* out = texture->pixels.data();
  uint64_t current = 0;
  auto store = [&](const unsigned char* pixel) {
    if (current >= info.pixelCount || current >= fillable) return false;
    out[0] = pixel[2];
    out[1] = pixel[1];
    out[2] = pixel[0];
    if (bpp == 4) out[3] = pixel[3];
    out += bpp;
    ++current;
    return true;
  };
  unsigned char pixel[4];
  while (current < info.pixelCount) {
    uint8_t h = 0;
    if (!file.u8(h)) return fail(texture, "Could not read RLE header");
    if (h < 128) {
      for (int i = 0; i <= h; ++i) {
        if (!file.bytes(pixel, bpp)) return fail(texture, "Could not read image data");
        if (!store(pixel)) return fail(texture, "Too many pixels read");
      }
    } else {
      if (!file.bytes(pixel, bpp)) return fail(texture, "Could not read from file");
      for (int i = 0; i < h - 127; ++i) {
        if (!store(pixel)) return fail(texture, "Too many pixels read");
      }
    }
  }
  return true;
}

bool decodeTGA(Texture* texture, std::span<const unsigned char> file) {
  ByteReader r(file);
  unsigned char header[kHeaderBytes];
  if (!r.bytes(header, kHeaderBytes)) return fail(texture, "Could not read file header");
  if (std::memcmp(header, kUncompressedHeader, kHeaderBytes) == 0) {
    return LoadUncompressedTGA(texture, r);
  }
  if (std::memcmp(header, kCompressedHeader, kHeaderBytes) == 0) {
    return LoadCompressedTGA(texture, r);
  }
  return fail(texture, "TGA file be type 2 or type 10 ", "Invalid Image");
}

bool LoadTGA(Texture* texture, const char* filename) {
  std::vector<unsigned char> bytes;
  std::string reason;
  switch (readFileBytes(filename, bytes, reason)) {
    case FileRead::ok:
      return decodeTGA(texture, bytes);
    case FileRead::cannotOpen:
      return fail(texture, "Could not open texture file");
    case FileRead::tooLarge:
      return fail(texture, "Could not allocate memory for image");
    case FileRead::cannotRead:
      break;
  }
  return fail(texture, "Could not read file header");
}
