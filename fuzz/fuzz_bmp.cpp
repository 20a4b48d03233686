// Any bytes as a bitmap file: decoding must not crash, overrun or hang, and a
// decoded image must be exactly the size its header gives.
#include <cstdlib>

#include "assets/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  BitmapImage image;
  std::string reason;
  if (decodeBitmap({data, size}, image, reason)) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != bitmapRowBytes(image.width) * static_cast<size_t>(image.height)) {
      std::abort();
    }
  } else if (reason.empty() || !image.pixels.empty()) {
    std::abort();
  }
  return 0;
}
