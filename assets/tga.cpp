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

// Why a pixel could not be stored: the packets ran past the image, or the
// memory for it could not be had.
const char* storeFailure(uint64_t stored, const ImageInfo& info) {
  return stored >= info.pixelCount ? "Too many pixels read" : "Could not allocate memory for image";
}

}  // namespace

bool LoadUncompressedTGA(Texture* texture, ByteReader& file) {
  ImageInfo info;
  if (!readImageInfo(texture, file, info)) return false;
  texture->format = texture->bitsPerPixel == 24 ? TGA_FORMAT_RGB : TGA_FORMAT_RGBA;
  // A file too short for its pixels is refused before the memory is taken,
  // so a forged header cannot ask for gigabytes.
  if (!file.has(info.imageSize)) return fail(texture, "Could not read image data");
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
  texture->pixels.clear();
  // The pixels are stored as the packets deliver them, in memory that grows
  // with them: a forged size costs no memory the packets do not fill.
  const uint64_t imageBytes = info.imageSize;
  uint64_t current = 0;
  auto store = [&](const unsigned char* pixel) {
    if (current >= info.pixelCount) return false;
    const uint64_t at = current * bpp;
    if (at + bpp > texture->pixels.size()) {
      const uint64_t grown = std::min(imageBytes, std::max<uint64_t>(2 * at, uint64_t{1} << 16));
      try {
        texture->pixels.resize(static_cast<size_t>(grown));
      } catch (const std::bad_alloc&) {
        return false;
      } catch (const std::length_error&) {
        return false;
      }
    }
    unsigned char* out = texture->pixels.data() + at;
    out[0] = pixel[2];
    out[1] = pixel[1];
    out[2] = pixel[0];
    if (bpp == 4) out[3] = pixel[3];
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
        if (!store(pixel)) return fail(texture, storeFailure(current, info));
      }
    } else {
      if (!file.bytes(pixel, bpp)) return fail(texture, "Could not read from file");
      for (int i = 0; i < h - 127; ++i) {
        if (!store(pixel)) return fail(texture, storeFailure(current, info));
      }
    }
  }
  return true;
}

namespace {

bool decode(Texture* texture, ByteReader& r) {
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

}  // namespace

bool decodeTGA(Texture* texture, std::span<const unsigned char> file) {
  ByteReader r(file);
  return decode(texture, r);
}

bool LoadTGA(Texture* texture, const char* filename) {
  FileSource file;
  std::string reason;
  if (file.open(filename, reason) != FileRead::ok) return fail(texture, "Could not open texture file");
  // Only the header and the pixel data it describes are read.
  ByteReader r(file);
  return decode(texture, r);
}
