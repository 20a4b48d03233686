// Any bytes as a WAV file, through SDL's loader and converter and our limits
// on them, to the format the game opens its device with: no crash, overrun or
// allocation past the limit; a loaded sound is whole device frames, and a
// refusal leaves nothing and gives a reason.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/wav_load.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  SDL_AudioSpec device;
  SDL_zero(device);
  device.freq = 44100;
  device.format = AUDIO_S16SYS;
  device.channels = 2;
  std::vector<uint8_t> out;
  std::string error;
  if (platform::loadWav({data, size}, device, out, error)) {
    if (out.size() % 4 != 0 || out.size() > platform::kMaxConvertedBytes + 4096) std::abort();
  } else if (error.empty() || !out.empty()) {
    std::abort();
  }
  return 0;
}
