/*
 * Keeps the time in one variable: setting it may go either way, sleeping only forward and without
 * blocking.
 */
#include "platform/clock_manual.h"

#include "platform/clock.h"

namespace platform {
namespace {
int32_t manualNow = 0;
}

int32_t clockMillis() {
  return manualNow;
}
void setClockMillis(int32_t now) {
  manualNow = now;
}
void sleepUntilMillis(int32_t when) {
  if (when > manualNow) manualNow = when;
}

}  // namespace platform
