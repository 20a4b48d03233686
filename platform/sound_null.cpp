#include "platform/sound.h"

namespace platform {

// The headless tools make no sound and keep no record of it.
void playSound(const std::string&) {}

}  // namespace platform
