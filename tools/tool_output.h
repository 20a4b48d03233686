#pragma once
// What a tool writes on standard output is its result: a closed standard
// output, a full disk or /dev/full must end it with status 1 and the reason,
// never with 0 and a result cut short or missing.
//
//   int main(...) {
//     tool_output::begin("wraithputt-sim");
//     ...
//     return tool_output::end(status);
//   }
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/standard_streams.h"

namespace tool_output {

namespace detail {
inline const char* tool = "wraithputt";
inline bool closedAtStart = false;
inline std::string lost;  // why a flush before the end failed
}  // namespace detail

// First thing in main: a closed standard descriptor is opened on /dev/null, so
// that no file the tool opens takes its number; a closed standard output is
// remembered as lost output.
inline void begin(const char* tool) {
  detail::tool = tool;
  detail::closedAtStart =
      (platform::openClosedStandardStreams() & platform::kStandardOutputBit) != 0;
  // Into a file or a pipe the output goes out in large blocks, most of it at
  // the end, where a failed write can still say why.
  static char buffer[1 << 20];
  if (!::isatty(1)) std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

// Sends what is written so far on its way (a line a caller waits for); a
// failure is kept, with its reason, for end().
inline void flush() {
  errno = 0;
  if (std::fflush(stdout) != 0 && detail::lost.empty()) {
    detail::lost = std::strerror(errno ? errno : EIO);
  }
}

// The exit status: `status`, or when standard output was closed at the start
// or did not take everything written to it, the reason on standard error and
// 1 (or `status` when it already tells a failure).
inline int end(int status) {
  std::string problem = platform::closeStandardOutput();
  if (!detail::lost.empty()) problem = detail::lost;
  if (!detail::closedAtStart && problem.empty()) return status;
  if (detail::closedAtStart) {
    std::fprintf(stderr, "%s: standard output is closed; the output is lost\n", detail::tool);
  } else {
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", detail::tool, problem.c_str());
  }
  return status != 0 ? status : 1;
}

}  // namespace tool_output
