#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/data_files.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

std::string reasonFor(int error) {
  switch (error) {
    case EISDIR:
      return "it is a directory";
    case ELOOP:
      return "it is a symbolic link";
    default:
      return std::strerror(error);
  }
}

std::string lastError() {
  return reasonFor(errno);
}

std::string parentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // The root keeps its slash: "/a" gives "/", where substr(0, 0) would give an empty path.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process's umask, read without setting it: umask(2) would change it
// for every thread of the game for a moment.
mode_t currentUmask() {
  static const mode_t mask = [] {
    mode_t found = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
      char line[256];
      unsigned value = 0;
      while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
          found = static_cast<mode_t>(value & 0777);
          break;
        }
      }
      std::fclose(status);
    }
    return found;
  }();
  return mask;
}

// The mode a new kept file ends with, as a plain open with the umask gives.
mode_t newFileMode() {
  return 0644 & ~currentUmask();
}

std::string randomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<unsigned long long> count{0};
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // Uniqueness comes from O_EXCL; these only make a clash unlikely.
    unsigned long long mix = static_cast<unsigned long long>(std::time(nullptr)) * 2654435761u +
                             count.fetch_add(1) * 40503u + static_cast<unsigned>(::getpid());
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005ull + 1442695040888963407ull;
      b ^= static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string out;
  for (unsigned char b : bytes) out += kLetters[b % (sizeof kLetters - 1)];
  return out;
}

std::string temporaryMark() {
  return ".tmp-" + std::to_string(::getpid()) + "-";
}

// A new file to write, at `base`.tmp-PID-XXXXXX: made with O_EXCL and
// O_NOFOLLOW, so that whatever stands at a name in the folder (a symbolic
// link planted there to a file of someone's choosing) is never opened, let
// alone written through; readable by the owner alone until it is complete.
int createTemporary(const std::string& base, std::string& path, std::string& problem) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = base + temporaryMark() + randomSuffix();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      problem = "cannot create " + path + ": " + lastError();
      return -1;
    }
  }
  problem = "cannot create a file beside " + base + ": every name tried was taken";
  return -1;
}

// Writes `bytes` to the new file `fd` at `path`, flushes it to the disk, gives
// it `mode` and closes it; on failure removes it. Empty, or why not.
std::string writeFlushed(int fd, const std::string& path, const std::string& bytes, mode_t mode) {
  std::string problem;
  size_t done = 0;
  while (done < bytes.size() && problem.empty()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = "cannot write " + path + ": " + lastError();
    } else if (n == 0) {
      problem = "cannot write " + path + ": nothing was written";
    } else {
      done += static_cast<size_t>(n);
    }
  }
  if (problem.empty() && ::fchmod(fd, mode) != 0) {
    problem = "cannot set the mode of " + path + ": " + lastError();
  }
  if (problem.empty() && ::fsync(fd) != 0) {
    problem = "cannot flush " + path + " to the disk: " + lastError();
  }
  if (::close(fd) != 0 && problem.empty()) {
    problem = "cannot write " + path + ": " + lastError();
  }
  if (!problem.empty()) ::unlink(path.c_str());
  return problem;
}

// A rename or a new name is on the disk only once the folder that holds it
// is. Empty, or why not.
std::string syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "cannot open the folder " + folder + " to flush it: " + lastError();
  std::string problem;
  // EINVAL: a file system that keeps no folder to flush.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    problem = "cannot flush the folder " + folder + " to the disk: " + lastError();
  }
  ::close(fd);
  return problem;
}

// The process that wrote the temporary file `name`, whose PID stands at
// `pidAt`, followed by the end or "-..."; 0 when it is not such a name.
pid_t writerOf(const std::string& name, size_t pidAt) {
  unsigned long long pid = 0;
  size_t i = pidAt;
  for (; i < name.size() && i - pidAt < 10 && name[i] >= '0' && name[i] <= '9'; ++i) {
    pid = pid * 10 + static_cast<unsigned>(name[i] - '0');
  }
  if (i == pidAt || (i < name.size() && name[i] != '-') || pid == 0 || pid > 0x3fffffff) return 0;
  return static_cast<pid_t>(pid);
}

// Removes from `folder` the temporary files (those in whose names
// `writerOfName` finds a writer's PID) whose process is gone: a game killed
// while it wrote leaves one, and nothing else would ever remove it.
template <typename Writer>
void removeLeftovers(const std::string& folder, Writer writerOfName) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const pid_t pid = writerOfName(name);
    if (pid <= 0 || pid == self) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or another user's
    const std::string path = folder + "/" + name;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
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

std::string tooLargeReason(unsigned long long size, size_t cap) {
  return "it is too large (" + std::to_string(size) + " bytes, more than " +
         std::to_string(cap >> 20) + " MiB)";
}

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

FileRead PosixDataFiles::read(const std::string& path, size_t cap) {
  FileRead r;
  // Never a FIFO or a device: either could hang the game before it starts.
  std::string reason;
  const int fd = openRegularFile(path.c_str(), reason);
  if (fd < 0) {
    if (reason != std::strerror(ENOENT)) {
      r.exists = true;
      r.problem = reason;
    }
    return r;
  }
  r.exists = true;
  struct stat st;
  if (::fstat(fd, &st) == 0 && static_cast<unsigned long long>(st.st_size) > cap) {
    r.problem = tooLargeReason(static_cast<unsigned long long>(st.st_size), cap);
    ::close(fd);
    return r;
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) r.problem = lastError();
    if (n <= 0) break;
    if (r.bytes.size() + static_cast<size_t>(n) > cap) {
      // It grew past the cap while it was read.
      r.problem = tooLargeReason(r.bytes.size() + static_cast<size_t>(n), cap);
      break;
    }
    r.bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (!r.problem.empty()) r.bytes.clear();
  return r;
}

Update PosixDataFiles::update(
    const std::string& path,
    const std::function<std::optional<std::string>(const FileRead& current)>& merge) {
  Update result;
  const std::string lockPath = path + ".lock";
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (lock < 0) {
    result.problem = "cannot open the lock " + lockPath + ": " + lastError();
    return result;
  }
  // Tried, never waited for: a game that holds it (stopped in a debugger, on
  // a stalled network disk) must not hold this one's writes for ever. The
  // lock is released by close, also when the process dies.
  const auto deadline = std::chrono::steady_clock::now() + lockWait_;
  // Another game holds it for a few milliseconds as a rule: tried again soon
  // at first, then less often.
  std::chrono::microseconds pause(100);
  while (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      result.problem = "cannot lock " + lockPath + ": " + lastError();
      ::close(lock);
      return result;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      result.busy = true;
      ::close(lock);
      return result;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
  }
  // Only a holder of the lock writes a temporary file of this name, so those
  // of a process that is gone can never be finished.
  const std::string folder = parentOf(path), stem = nameOf(path) + ".tmp-";
  removeLeftovers(folder, [&](const std::string& name) {
    return name.compare(0, stem.size(), stem) == 0 ? writerOf(name, stem.size()) : 0;
  });
  if (const std::optional<std::string> bytes = merge(read(path))) {
    // A file replaced keeps the permissions its owner gave it.
    struct stat old;
    const mode_t mode = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)
                            ? (old.st_mode & 0777)
                            : newFileMode();
    std::string temporary;
    const int fd = createTemporary(path, temporary, result.problem);
    if (fd >= 0) result.problem = writeFlushed(fd, temporary, *bytes, mode);
    if (fd >= 0 && result.problem.empty()) {
      if (::rename(temporary.c_str(), path.c_str()) != 0) {
        result.problem = "cannot rename " + temporary + " to " + path + ": " + lastError();
        ::unlink(temporary.c_str());
      } else {
        result.problem = syncFolder(folder);
      }
    }
  }
  ::close(lock);
  return result;
}

std::string PosixDataFiles::create(const std::string& folder, const std::string& stem,
                                   const std::string& ext, const std::string& bytes,
                                   std::string& written) {
  // The replays' temporary files, ".STAMP.txt.tmp-PID-XXXXXX", of games gone.
  removeLeftovers(folder, [](const std::string& name) -> pid_t {
    const size_t mark = name.rfind(".tmp-");
    return name.size() > 1 && name[0] == '.' && mark != std::string::npos ? writerOf(name, mark + 5)
                                                                          : 0;
  });
  std::string problem, temporary;
  const int fd = createTemporary(folder + "/." + stem + ext, temporary, problem);
  if (fd < 0) return problem;
  problem = writeFlushed(fd, temporary, bytes, newFileMode());
  if (!problem.empty()) return problem;
  // A hard link gives the flushed file its name only when no file has it:
  // nothing is ever written over.
  problem = "cannot name a file " + folder + "/" + stem + ext +
            ": a thousand files of that name already exist";
  for (int n = 1; n <= 1000; ++n) {
    const std::string name = folder + "/" + stem + (n == 1 ? "" : "-" + std::to_string(n)) + ext;
    if (::link(temporary.c_str(), name.c_str()) == 0) {
      written = name;
      problem.clear();
      break;
    }
    if (errno != EEXIST) {
      problem = "cannot name the file " + name + ": " + lastError();
      break;
    }
  }
  ::unlink(temporary.c_str());
  if (problem.empty()) problem = syncFolder(folder);
  return problem;
}

std::string PosixDataFiles::rename(const std::string& from, const std::string& to) {
  // The leading :: picks the system call instead of this method. Unlike create(), it replaces an
  // existing file at `to`.
  if (::rename(from.c_str(), to.c_str()) != 0) return lastError();
  return "";
}

}  // namespace platform
