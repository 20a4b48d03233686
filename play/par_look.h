#pragma once
// ParLook: the pars of a round's course files, looked at on a second thread
// while the first hole is read and played. Only the round's par needs them,
// and not before the first hole is holed; on holes of a million triangles a
// look at each takes a third of a second, which the first frame need not
// wait for.
//
// The first few files are looked at through descriptors opened when the
// round starts, so that each par is the file's as it stood then; the rest
// are opened when their turn comes. The descriptors held are a small share
// of the process's limit: a round of a thousand holes under a limit of 64
// must leave the game room for its own files (the next hole, the records).
// When no thread can be started the look is done at once, with the same
// result.
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

class ParLook {
 public:
  struct File {
    std::string path;
    int fd = -1;  // open on the file, or -1 to open it when its turn comes
  };
  // How many descriptors a round may hold open for its look.
  static size_t heldOpenShare();

  // Takes the descriptors in `files`.
  explicit ParLook(std::vector<File> files);
  // Stops after the file at hand and closes every descriptor still held.
  ~ParLook();
  ParLook(const ParLook&) = delete;
  ParLook& operator=(const ParLook&) = delete;

  // The pars of the files, in order (0 for none); waits for the look.
  const std::vector<int>& pars();

 private:
  void look();

  std::vector<File> files_;
  std::vector<int> pars_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
