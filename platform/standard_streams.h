#pragma once
// The process's standard descriptors, as it finds them at its start and as it
// leaves standard output at its end.
#include <string>

namespace platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. A program
// started with `>&-` or `2>&-` would otherwise give that number to the first
// file it opens (the X display's socket, a course file), and every line meant
// for the console would be written into it. To be called before anything else
// opens. Returns which were closed: bit n for descriptor n.
unsigned openClosedStandardStreams();
inline constexpr unsigned kStandardOutputBit = 1u << 1;

// Flushes and closes standard output: empty when everything written to it
// got out, else the reason ("No space left on device").
std::string closeStandardOutput();

}  // namespace platform
