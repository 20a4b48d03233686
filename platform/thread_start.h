#pragma once
// Starting a thread where a thread is only an optimisation: the triangles of
// a large course are made beside its reading, a round's pars are looked at
// beside its first hole, the player's files are written off the frame. At a
// thread limit std::thread throws std::system_error; the caller then does the
// same work on its own thread, with the same result, and the game goes on.
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

// Starts `work` on `thread`. False, with nothing run, when no thread can be
// started.
template <typename Work>
bool startThread(std::thread& thread, Work&& work) {
  try {
    thread = std::thread(std::forward<Work>(work));
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace platform
