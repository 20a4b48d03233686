#include "platform/sound_record.h"

#include "platform/sound.h"

namespace platform {
namespace {
// One list per thread: the shot solver and the course tests play shots on
// several threads at once, and a shared list would be written concurrently.
std::vector<std::string>& log() {
  thread_local std::vector<std::string> names;
  return names;
}
}  // namespace

void playSound(const std::string& wavFileName) {
  if (soundsMuted()) return;
  log().push_back(wavFileName);
}
const std::vector<std::string>& recordedSounds() {
  return log();
}
void clearRecordedSounds() {
  log().clear();
}

}  // namespace platform
