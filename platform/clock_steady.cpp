#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace platform {
namespace {

using std::chrono::steady_clock;

steady_clock::time_point processStart() {
  static const steady_clock::time_point start = steady_clock::now();
  return start;
}

}  // namespace

int32_t clockMillis() {
  using namespace std::chrono;
  return static_cast<int32_t>(
      duration_cast<milliseconds>(steady_clock::now() - processStart()).count());
}

// Sleeping until the very moment the millisecond count turns over, rather
// than for a count of milliseconds from a truncated "now", wakes the caller
// up to a millisecond sooner.
void sleepUntilMillis(int32_t when) {
  std::this_thread::sleep_until(processStart() + std::chrono::milliseconds(when));
}

}  // namespace platform
