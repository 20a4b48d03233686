#pragma once
// A short move of the camera to a new eye point and point looked at, eased at
// both ends so it reads as the eye travelling rather than a cut. The frame
// applies it before setting the view; it ends by itself when its time is up.
#include <cstdint>

#include "camera/camera.h"

class CameraGlide {
 public:
  static constexpr int32_t kMillis = 500;

  // From where `camera` stands now to `eye` looking at `view`, starting at
  // clock time `now` (milliseconds).
  void start(const CCamera& camera, CVector3 eye, CVector3 view, int32_t now);
  void stop() { active_ = false; }
  bool active() const { return active_; }
  CVector3 targetEye() const { return toEye_; }
  CVector3 targetView() const { return toView_; }

  // Places `camera` where the glide is at `now`; at or past its end, at the
  // target, and the glide is over. A clock that went back counts as the start.
  void apply(CCamera& camera, int32_t now);

 private:
  bool active_ = false;
  int32_t start_ = 0;
  CVector3 fromEye_{0, 0, 0}, fromView_{0, 0, 0}, toEye_{0, 0, 0}, toView_{0, 0, 0};
};
