// Any bytes as a TGA file: decoding must not crash, overrun or allocate past
// what the bytes could fill; every failure shows exactly one message.
#include <cstdlib>

#include "assets/tga.h"
#include "platform/message_box_record.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  platform::clearRecordedMessages();
  Texture texture;
  if (decodeTGA(&texture, {data, size})) {
    const size_t bytesPerPixel = texture.bitsPerPixel / 8;
    if ((texture.bitsPerPixel != 24 && texture.bitsPerPixel != 32) ||
        texture.pixels.size() != size_t{texture.width} * texture.height * bytesPerPixel ||
        !platform::recordedMessages().empty()) {
      std::abort();
    }
  } else if (platform::recordedMessages().size() != 1 || !texture.pixels.empty()) {
    std::abort();
  }
  return 0;
}
