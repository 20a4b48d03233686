/*
 * Fills whichever of descriptors 0 to 2 are closed with /dev/null, so that a file opened later
 * does not land on one, and closes stdout while checking that its output was written.
 */
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

unsigned openClosedStandardStreams() {
  unsigned closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Bit fd marks that descriptor: 0 and 2 closed give 1 | 4 = 5.
    closed |= 1u << fd;
    // The lowest free number is this one: 0 to 2 are taken in turn.
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
  return closed;
}

std::string closeStandardOutput() {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  // Kept now, because fclose below can overwrite errno.
  const int flushError = errno;
  const bool failedBefore = std::ferror(stdout) != 0;
  errno = 0;
  const bool closed = std::fclose(stdout) == 0;
  const int closeError = errno;
  if (!flushed) return std::strerror(flushError ? flushError : EIO);
  if (!closed) return std::strerror(closeError ? closeError : EIO);
  if (failedBefore) return "an earlier write to it failed";
  return "";
}

}  // namespace platform
