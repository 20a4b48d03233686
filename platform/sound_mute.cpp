/*
 * Counts mutes per thread, so with nested SoundsMuted objects sounds return after the last ends.
 */
#include "platform/sound.h"

namespace platform {
namespace {
thread_local int muted = 0;
}

SoundsMuted::SoundsMuted() {
  ++muted;
}
SoundsMuted::~SoundsMuted() {
  --muted;
}
bool soundsMuted() {
  return muted > 0;
}

}  // namespace platform
