/*
 * Eases a camera between two poses by the clock, blending eye and looked-at point separately and
 * placing the camera anew on each apply until the time is up.
 */
#include "camera/glide.h"

void CameraGlide::start(const CCamera& camera, CVector3 eye, CVector3 view, int32_t now) {
  fromEye_ = camera.position;
  fromView_ = camera.view;
  toEye_ = eye;
  toView_ = view;
  start_ = now;
  active_ = true;
}

void CameraGlide::apply(CCamera& camera, int32_t now) {
  if (!active_) return;
  const int32_t elapsed = now - start_;
  if (elapsed >= kMillis) {
    active_ = false;
    camera.PlaceCamera(toEye_, toView_);
    return;
  }
  const float t = elapsed <= 0 ? 0.0f : static_cast<float>(elapsed) / kMillis;
  // Smoothstep: no jolt as the move sets off or as it arrives.
  const float s = t * t * (3 - 2 * t);
  // At 125 ms, t is 0.25 and s about 0.156, so less than a sixth of the way is covered.
  auto mix = [s](CVector3 a, CVector3 b) {
    return CVector3(a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s);
  };
  camera.PlaceCamera(mix(fromEye_, toEye_), mix(fromView_, toView_));
}
