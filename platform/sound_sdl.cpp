// Sound through SDL2's audio subsystem. One device is opened on the first
// sound; each file is read, decoded by SDL's WAV loader and converted to the
// device's format once (wav_load.h), and kept by name. Playing clears what is
// still queued and queues the new sound, so a new sound takes the place of the
// old one at once, and the call never waits for the playback.
//
// SDL_AUDIODRIVER and the driver's own settings (SDL_DISKAUDIOFILE for the
// disk driver) are honoured as SDL reads them.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "platform/wav_load.h"

namespace platform {
namespace {

SDL_AudioSpec deviceSpec;
SDL_AudioDeviceID device = 0;
bool deviceTried = false;

// The converted samples by file name; an empty optional marks a file already
// reported as unusable.
std::map<std::string, std::optional<std::vector<uint8_t>>>& cache() {
  static std::map<std::string, std::optional<std::vector<uint8_t>>> sounds;
  return sounds;
}

void closeDevice() {
  if (device != 0) SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool openDevice() {
  if (deviceTried) return device != 0;
  deviceTried = true;
  // The game's own window system owns the signals; SDL is here for audio only.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "sound: no audio (%s); the game goes on without sound\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  // No changes allowed: SDL converts to whatever the hardware takes, and the
  // game converts every file to this one format.
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &deviceSpec, 0);
  if (device == 0) {
    std::fprintf(stderr, "sound: no audio device (%s); the game goes on without sound\n",
                 SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  std::atexit(closeDevice);
  SDL_PauseAudioDevice(device, 0);
  return true;
}

std::optional<std::vector<uint8_t>> load(const std::string& name) {
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> samples;
  std::string error;
  if (!readSoundFile(name, bytes, error) || !loadWav(bytes, deviceSpec, samples, error)) {
    std::fprintf(stderr, "%s: %s; it is not played\n", name.c_str(), error.c_str());
    return std::nullopt;
  }
  return samples;
}

}  // namespace

void playSound(const std::string& wavFileName) {
  if (soundsMuted()) return;
  if (!openDevice()) return;
  auto it = cache().find(wavFileName);
  if (it == cache().end()) it = cache().emplace(wavFileName, load(wavFileName)).first;
  if (!it->second) return;
  const std::vector<uint8_t>& samples = *it->second;
  SDL_ClearQueuedAudio(device);
  if (!samples.empty()) SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size()));
}

}  // namespace platform
