#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Empty for a regular file.
std::string kindProblem(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "it is a directory";
  const char* kind = S_ISFIFO(mode)   ? "a FIFO"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "something other than a file";
  return std::string("it is ") + kind + ", not a regular file";
}

}  // namespace

int openRegularFile(const char* path, std::string& reason) {
  // Looked at before it is opened, so a device is never opened at all ...
  struct stat before;
  if (::stat(path, &before) != 0) {
    reason = std::strerror(errno);
    return -1;
  }
  reason = kindProblem(before.st_mode);
  if (!reason.empty()) return -1;
  // ... and once more through the descriptor, opened so that it cannot wait,
  // in case something else stood at the path by the time it was opened.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return -1;
  }
  struct stat after;
  if (::fstat(fd, &after) != 0) {
    reason = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  reason = kindProblem(after.st_mode);
  if (!reason.empty()) {
    ::close(fd);
    return -1;
  }
  // Reads of a regular file never wait anyway; the flag goes for tidiness.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::FILE* openRegularFileStream(const char* path, std::string& reason) {
  const int fd = openRegularFile(path, reason);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) {
    reason = std::strerror(errno);
    ::close(fd);
  }
  return f;
}

}  // namespace platform
