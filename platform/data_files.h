#pragma once
// The files the game keeps for the player: where they live and how they are
// written so that neither a crash nor a second game running at the same time
// can lose them.
//
// Implementations:
//   PosixDataFiles     the real file system (data_files_posix.cpp)
//   MemoryDataFiles    a map in memory with failures on demand, for tests
//                      (data_files_memory.h)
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

struct FileRead {
  bool exists = false;
  std::string bytes;
  std::string problem;  // why an existing file cannot be read; empty when read
};

class DataFiles {
 public:
  virtual ~DataFiles() = default;

  // Makes the folder and any parents it lacks. Empty, or why it cannot.
  virtual std::string makeFolder(const std::string& path) = 0;
  virtual FileRead read(const std::string& path) = 0;

  // Replaces `path` with what `merge` makes of its present content, while
  // holding an exclusive lock (on path + ".lock") that every other update of
  // the same file waits for. The new content is written to a file beside it,
  // flushed to the disk and renamed over `path`, so a reader sees the old
  // file or the new one, never a part. When merge returns nothing, nothing is
  // written. Empty, or why it could not be done.
  virtual std::string update(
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
  std::string makeFolder(const std::string& path) override;
  FileRead read(const std::string& path) override;
  std::string update(
      const std::string& path,
      const std::function<std::optional<std::string>(const FileRead& current)>& merge) override;
  std::string create(const std::string& folder, const std::string& stem, const std::string& ext,
                     const std::string& bytes, std::string& written) override;
  std::string rename(const std::string& from, const std::string& to) override;
};

}  // namespace platform
