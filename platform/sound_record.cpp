#include "platform/sound.h"
#include "platform/sound_record.h"

namespace platform {
namespace {
std::vector<std::string>& log() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

void playSound(const std::string& wavFileName) { log().push_back(wavFileName); }
const std::vector<std::string>& recordedSounds() { return log(); }
void clearRecordedSounds() { log().clear(); }

}  // namespace platform
