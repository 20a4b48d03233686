#pragma once
// Paths that are not regular files, for the tests of every reader: a
// directory, a FIFO nobody writes to (opening it the ordinary way waits for a
// writer for ever) and a device that never ends.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testutil {

struct SpecialFile {
  std::string path;
  std::string reason;  // what the readers say of it
};

class SpecialFiles {
 public:
  explicit SpecialFiles(const std::string& name) {
    dir_ = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const std::string fifo = (dir_ / "fifo").string();
    ::mkfifo(fifo.c_str(), 0600);
    files_ = {
        {dir_.string(), "it is a directory"},
        {fifo, "it is a FIFO, not a regular file"},
        {"/dev/zero", "it is a character device, not a regular file"},
    };
  }
  ~SpecialFiles() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  SpecialFiles(const SpecialFiles&) = delete;
  SpecialFiles& operator=(const SpecialFiles&) = delete;

  const std::vector<SpecialFile>& all() const { return files_; }

 private:
  std::filesystem::path dir_;
  std::vector<SpecialFile> files_;
};

}  // namespace testutil
