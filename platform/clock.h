#pragma once
// Wall time in milliseconds since the process started.
//
// The step gate compares this against the world's last step stamp. It must be
// elapsed wall time: the C library's clock() counts processor time on Linux,
// which barely moves while the game waits for the display, and would stall it.
//
// Implementations, chosen at link time:
//   clock_steady.cpp  the real clock (std::chrono::steady_clock)
//   clock_manual.cpp  a clock that tests set by hand (clock_manual.h)
#include <cstdint>

namespace platform {

int32_t clockMillis();

// Returns once clockMillis() has reached `when` (at once if it has). The real
// clock sleeps; the hand-set one moves forward to `when`.
void sleepUntilMillis(int32_t when);

}  // namespace platform
