#pragma once
// The files the game keeps for the player: where they live and how they are
// written so that neither a crash nor a second game running at the same time
// can lose them.
//
// Implementations:
//   PosixDataFiles     the real file system (data_files_posix.cpp)
//   MemoryDataFiles    a map in memory with failures on demand, for tests
//                      (data_files_memory.h)
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// $XDG_DATA_HOME/wraithputt, or $HOME/.local/share/wraithputt when
// XDG_DATA_HOME is unset, empty or not an absolute path (the XDG Base
// Directory rule). Empty when neither variable names a folder.
std::string dataFolder(const std::function<const char*(const char*)>& getenv);
// The user's login name, from the password database, else $USER or $LOGNAME;
// empty when none is known.
std::string loginName();
// The local time as YYYYMMDD-HHMMSS, for file names, and the UTC time as
// 2026-12-21T08:33:00Z, for records.
std::string fileStamp();
std::string isoDate();

// The most of a kept file (the records, a replay) that is read whole: room
// for some 100,000 bests, or a replay of 100,000 strokes, far beyond what the
// people at one machine play. A file past it is refused unread rather than
// held in memory, parsed and written back at every record.
constexpr size_t kKeptFileCap = size_t{16} << 20;
// "it is too large (N bytes, more than 16 MiB)"
std::string tooLargeReason(unsigned long long size, size_t cap);

struct FileRead {
  bool exists = false;
  std::string bytes;
  std::string problem;  // why an existing file cannot be read; empty when read
};

// How an update went. Every problem names the file or folder it is about.
struct Update {
  // Another game held the lock for the whole of the wait: nothing was read
  // or written, and the update may be tried again later.
  bool busy = false;
  std::string problem;  // why it could not be done; empty when done or busy
};

class DataFiles {
 public:
  virtual ~DataFiles() = default;

  // Makes the folder and any parents it lacks. Empty, or why it cannot.
  virtual std::string makeFolder(const std::string& path) = 0;
  // Never needs a lock: a file is only ever replaced whole, by a rename. A
  // file larger than `cap` is not read (its problem says so).
  virtual FileRead read(const std::string& path, size_t cap = kKeptFileCap) = 0;

  // Replaces `path` with what `merge` makes of its present content (read
  // as read() reads it), while holding an exclusive lock (on path + ".lock")
  // that every other update of the same file takes too. The lock is tried,
  // not waited for: while another game holds it the update tries again for
  // a while, then gives up as busy. The new content is written to a new
  // file beside it, flushed to the disk and renamed over `path`, so a reader
  // sees the old file or the new one, never a part. When merge returns
  // nothing, nothing is written. Temporary files left beside `path` by games
  // that are gone are removed.
  virtual Update update(
      const std::string& path,
      const std::function<std::optional<std::string>(const FileRead& current)>& merge) = 0;

  // Writes a new file as safely as update, never over an existing one:
  // `folder/stem.ext`, else `folder/stem-2.ext`, `-3` and so on. Sets
  // `written` to the path used. Empty, or why it could not be done.
  virtual std::string create(const std::string& folder, const std::string& stem,
                             const std::string& ext, const std::string& bytes,
                             std::string& written) = 0;

  // Renames `from` to `to`. Empty, or why it could not be done.
  virtual std::string rename(const std::string& from, const std::string& to) = 0;
};

class PosixDataFiles : public DataFiles {
 public:
  // How long an update tries for a lock another game holds.
  explicit PosixDataFiles(std::chrono::milliseconds lockWait = std::chrono::seconds(1))
      : lockWait_(lockWait) {}

  std::string makeFolder(const std::string& path) override;
  FileRead read(const std::string& path, size_t cap = kKeptFileCap) override;
  Update update(
      const std::string& path,
      const std::function<std::optional<std::string>(const FileRead& current)>& merge) override;
  std::string create(const std::string& folder, const std::string& stem, const std::string& ext,
                     const std::string& bytes, std::string& written) override;
  std::string rename(const std::string& from, const std::string& to) override;

 private:
  std::chrono::milliseconds lockWait_;
};

}  // namespace platform
