#include "play/par_look.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/thread_start.h"
#include "world/golf_world.h"

size_t ParLook::heldOpenShare() {
  // A sixteenth of the limit, up to 64: 64 of the usual 1,024, 4 of 64.
  constexpr size_t kMost = 64, kShare = 16;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMost;
  return std::min<size_t>(kMost, static_cast<size_t>(limit.rlim_cur) / kShare);
}

ParLook::ParLook(std::vector<File> files) : files_(std::move(files)) {
  pars_.assign(files_.size(), 0);
  if (!platform::startThread(thread_, [this] { look(); })) look();
}

ParLook::~ParLook() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  for (File& f : files_) {
    if (f.fd >= 0) ::close(f.fd);
  }
}

const std::vector<int>& ParLook::pars() {
  if (thread_.joinable()) thread_.join();
  return pars_;
}

void ParLook::look() {
  for (size_t i = 0; i < files_.size() && !stop_; ++i) {
    File& f = files_[i];
    try {
      if (f.fd >= 0) {
        pars_[i] = courseFilePar(std::exchange(f.fd, -1));  // which closes it
      } else {
        pars_[i] = courseFilePar(f.path);
      }
    } catch (const std::exception&) {
      // Out of memory on a look: the hole's own reading says what is wrong.
      pars_[i] = 0;
    }
  }
}
