/*
 * Stores the player's files on a POSIX file system and finds the folder, user name and time stamps
 * that go with them. Both update() and create() write the whole content to a temporary file and
 * flush it, then give it its final name, by rename() or link(), and last sync the folder. When
 * writing or naming fails, the temporary file is removed and the reason returned; an empty string
 * means success.
 */
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/data_files.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

std::string lastError() {
  return std::strerror(errno);
}

std::string parentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // The root keeps its slash: "/a" gives "/", where substr(0, 0) would give an empty path.
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename is on the disk only once the folder that holds it is.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes `bytes` to a new file at `path` and flushes it to the disk.
std::string writeFlushed(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return lastError();
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than offered: after 4096 of 10000, the next call offers the
    // remaining 5904.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The text is taken before close() and unlink(), which may change errno.
      const std::string problem = n < 0 ? lastError() : "nothing written";
      ::close(fd);
      ::unlink(path.c_str());
      return problem;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const std::string problem = lastError();
    ::unlink(path.c_str());
    return problem;
  }
  return "";
}

// The temporary file stays in the target's folder because neither rename() nor link() can cross
// file systems; the process id keeps two running games from sharing one.
std::string beside(const std::string& path) {
  return path + ".tmp-" + std::to_string(::getpid());
}

std::string timeText(const char* format, bool utc) {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  if (utc) {
    ::gmtime_r(&now, &parts);
  } else {
    ::localtime_r(&now, &parts);
  }
  char buf[64];
  std::strftime(buf, sizeof buf, format, &parts);
  return buf;
}

}  // namespace

std::string dataFolder(const std::function<const char*(const char*)>& getenv) {
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/wraithputt";
  const char* home = getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/wraithputt";
  return "";
}

std::string loginName() {
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && pw->pw_name[0]) {
    return pw->pw_name;
  }
  for (const char* variable : {"USER", "LOGNAME"}) {
    const char* value = std::getenv(variable);
    if (value && value[0]) return value;
  }
  return "";
}

std::string fileStamp() {
  return timeText("%Y%m%d-%H%M%S", false);
}

std::string isoDate() {
  return timeText("%Y-%m-%dT%H:%M:%SZ", true);
}

std::string PosixDataFiles::makeFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return ec.message();
  if (!std::filesystem::is_directory(path, ec)) return "it is not a folder";
  return "";
}

FileRead PosixDataFiles::read(const std::string& path) {
  FileRead r;
  // Never a FIFO or a device: either could hang the game before it starts.
  std::string reason;
  const int fd = openRegularFile(path.c_str(), reason);
  if (fd < 0) {
    // A missing file is known only by the text of its reason, so openRegularFile() must word it as
    // strerror(ENOENT) does, or the file would count as present but unreadable.
    if (reason != std::strerror(ENOENT)) {
      r.exists = true;
      r.problem = reason;
    }
    return r;
  }
  r.exists = true;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // After an error r.bytes keeps what was read so far, so callers must check problem before
    // using it.
    if (n < 0) r.problem = lastError();
    if (n <= 0) break;
    r.bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return r;
}

std::string PosixDataFiles::update(
    const std::string& path,
    const std::function<std::optional<std::string>(const FileRead& current)>& merge) {
  // The lock needs a file of its own: the rename below puts a new file at `path`, and a lock held
  // on the old one would no longer keep others out.
  const std::string lockPath = path + ".lock";
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0) return lastError();
  // Waits for any other game's update of the same file; released by close,
  // also when the process dies.
  while (::flock(lock, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const std::string problem = lastError();
      ::close(lock);
      return problem;
    }
  }
  std::string problem;
  // Reading under the lock means merge sees the last finished update. It must not call update()
  // for the same path, which would wait forever for the lock held here.
  if (const std::optional<std::string> bytes = merge(read(path))) {
    const std::string temporary = beside(path);
    problem = writeFlushed(temporary, *bytes);
    if (problem.empty()) {
      if (::rename(temporary.c_str(), path.c_str()) != 0) {
        problem = lastError();
        ::unlink(temporary.c_str());
      } else {
        syncFolder(parentOf(path));
      }
    }
  }
  ::close(lock);
  return problem;
}

std::string PosixDataFiles::create(const std::string& folder, const std::string& stem,
                                   const std::string& ext, const std::string& bytes,
                                   std::string& written) {
  const std::string temporary = beside(folder + "/." + stem + ext);
  std::string problem = writeFlushed(temporary, bytes);
  if (!problem.empty()) return problem;
  // A hard link gives the flushed file its name only when no file has it:
  // nothing is ever written over.
  problem = "a thousand files of that name already exist";
  // Only EEXIST moves on to the next number; another error ends the search with its own text. The
  // message set above survives only when all thousand names are taken.
  for (int n = 1; n <= 1000; ++n) {
    const std::string name = folder + "/" + stem + (n == 1 ? "" : "-" + std::to_string(n)) + ext;
    if (::link(temporary.c_str(), name.c_str()) == 0) {
      written = name;
      problem.clear();
      break;
    }
    if (errno != EEXIST) {
      problem = lastError();
      break;
    }
  }
  ::unlink(temporary.c_str());
  if (problem.empty()) syncFolder(folder);
  return problem;
}

std::string PosixDataFiles::rename(const std::string& from, const std::string& to) {
  // The leading :: picks the system call instead of this method. Unlike create(), it replaces an
  // existing file at `to`.
  if (::rename(from.c_str(), to.c_str()) != 0) return lastError();
  return "";
}

}  // namespace platform
