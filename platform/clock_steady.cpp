#include <chrono>

#include "platform/clock.h"

namespace platform {

int32_t clockMillis() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return static_cast<int32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

}  // namespace platform
