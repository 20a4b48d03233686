#pragma once
// MemoryDataFiles: the player's files as a map in memory, for tests that
// must never touch a real home. Paths are plain keys; `failWrites` and
// `failFolders` make every write or folder fail with the reason given, and
// `lockHeld` every update find the lock held by another game.
#include <map>
#include <set>
#include <string>

#include "platform/data_files.h"

namespace platform {

class MemoryDataFiles : public DataFiles {
 public:
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  std::string failWrites;   // non-empty: every update and create fails with it
  std::string failFolders;  // non-empty: makeFolder fails with it
  bool lockHeld = false;
  int writes = 0;

  std::string makeFolder(const std::string& path) override {
    if (!failFolders.empty()) return failFolders;
    folders.insert(path);
    return "";
  }
  FileRead read(const std::string& path, size_t cap = kKeptFileCap) override {
    FileRead r;
    if (auto it = files.find(path); it != files.end()) {
      r.exists = true;
      if (it->second.size() > cap) {
        r.problem = tooLargeReason(it->second.size(), cap);
      } else {
        r.bytes = it->second;
      }
    }
    return r;
  }
  Update update(
      const std::string& path,
      const std::function<std::optional<std::string>(const FileRead& current)>& merge) override {
    Update result;
    if (lockHeld) {
      result.busy = true;
    } else if (!failWrites.empty()) {
      result.problem = "cannot write " + path + ": " + failWrites;
    } else if (auto bytes = merge(read(path))) {
      files[path] = *bytes;
      ++writes;
    }
    return result;
  }
  std::string create(const std::string& folder, const std::string& stem, const std::string& ext,
                     const std::string& bytes, std::string& written) override {
    if (!failWrites.empty()) return "cannot write in " + folder + ": " + failWrites;
    for (int n = 1;; ++n) {
      const std::string name = folder + "/" + stem + (n == 1 ? "" : "-" + std::to_string(n)) + ext;
      if (files.count(name)) continue;
      files[name] = bytes;
      written = name;
      ++writes;
      return "";
    }
  }
  std::string rename(const std::string& from, const std::string& to) override {
    auto it = files.find(from);
    if (it == files.end()) return "No such file or directory";
    files[to] = it->second;
    files.erase(it);
    return "";
  }
};

}  // namespace platform
