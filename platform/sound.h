#pragma once
// Playing a short sound by file name, without blocking the game.
//
// A new sound takes the place of the one still playing. The call never fails
// from the caller's point of view: a missing device or an unreadable file makes
// the game go on silently (the implementation says so once on standard error).
//
// Implementations, chosen at link time:
//   sound_sdl.cpp     the game's, through SDL2's audio subsystem
//   sound_record.cpp  remembers the names asked for (tests, headless tools)
#include <string>

namespace platform {

void playSound(const std::string& wavFileName);

// While one of these lives, playSound does nothing on this thread: the
// wraith's ball rolls without a sound. Both implementations ask soundsMuted.
class SoundsMuted {
 public:
  SoundsMuted();
  ~SoundsMuted();
  SoundsMuted(const SoundsMuted&) = delete;
  SoundsMuted& operator=(const SoundsMuted&) = delete;
};
bool soundsMuted();

}  // namespace platform
