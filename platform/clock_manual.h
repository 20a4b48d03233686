#pragma once
// The hand-set clock for tests: clockMillis() returns what was last set.
#include <cstdint>

namespace platform {

void setClockMillis(int32_t now);

}  // namespace platform
