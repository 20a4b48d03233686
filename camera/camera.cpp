/*
 * Keeps an eye point and a looked-at point, and turns or shifts them from mouse and keyboard
 * input. Each Update first derives strafe from the current view, then applies the mouse turn, then
 * the keys, so sideways steps use the heading from before that turn. Turning moves only the
 * looked-at point about the eye, while walking and strafing move both alike, which keeps the
 * direction.
 */
#include "camera/camera.h"

#include <cmath>

#include "platform/input.h"

float CCamera::currentRotX = 0;

namespace {
constexpr float kMouseSensitivity = 1000.0f;  // pixels per radian
constexpr float kPitchLimit = 1.0f;           // radians of gathered pitch
constexpr float kStep = 0.1f;                 // world units per call
}  // namespace

CVector3 Cross(CVector3 a, CVector3 b) {
  return CVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Magnitude(CVector3 v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

CVector3 Normalize(CVector3 v) {
  float m = Magnitude(v);
  if (m == 0) return CVector3(0, 0, 0);
  return v / m;
}

CCamera::CCamera() {
  PositionCamera(-1, 10, 0, 20, 0.25f, 25, 0, 1, 0);
  // The frame may apply the movement keys once before the first Update, so
  // strafe starts with the value Update would give it.
  strafe = Normalize(Cross(view - position, upVector));
}

void CCamera::PositionCamera(float px, float py, float pz, float vx, float vy, float vz, float ux,
                             float uy, float uz) {
  position = CVector3(px, py, pz);
  view = CVector3(vx, vy, vz);
  upVector = CVector3(ux, uy, uz);
}

void CCamera::PlaceCamera(CVector3 eye, CVector3 view) {
  PositionCamera(eye.x, eye.y, eye.z, view.x, view.y, view.z, 0, 1, 0);
  strafe = Normalize(Cross(this->view - position, upVector));
}

// Rodrigues' rotation matrix applied to the eye-to-view vector; the axis must have unit length, or
// the distance between the two points changes.
void CCamera::RotateView(float angle, float X, float Y, float Z) {
  CVector3 d = view - position;
  float c = std::cos(angle), s = std::sin(angle), k = 1 - c;
  CVector3 n;
  n.x = (c + k * X * X) * d.x + (k * X * Y - Z * s) * d.y + (k * X * Z + Y * s) * d.z;
  n.y = (k * X * Y + Z * s) * d.x + (c + k * Y * Y) * d.y + (k * Y * Z - X * s) * d.z;
  n.z = (k * X * Z - Y * s) * d.x + (k * Y * Z + X * s) * d.y + (c + k * Z * Z) * d.z;
  view = position + n;
}

void CCamera::SetViewByMouse() {
  int mx = 0, my = 0;
  // A cursor that cannot be found (off the game's screen) has not moved.
  if (!platform::cursorPosition(mx, my)) return;
  if (mx == kCursorHoldX && my == kCursorHoldY) return;
  // Putting the cursor back before the limit checks makes each reading an offset from the hold
  // point, so motion dropped at a limit is not counted again on the next call.
  platform::moveCursor(kCursorHoldX, kCursorHoldY);

  float yaw = static_cast<float>((kCursorHoldX - mx) / static_cast<double>(kMouseSensitivity));
  float pitch = static_cast<float>((kCursorHoldY - my) / static_cast<double>(kMouseSensitivity));
  // With my at 200, pitch is 0.1 and currentRotX falls by 0.1, so looking up runs towards -1.
  currentRotX -= pitch;
  // At the limit the whole motion is dropped, yaw included.
  if (currentRotX > kPitchLimit) {
    currentRotX = kPitchLimit;
    return;
  }
  if (currentRotX < -kPitchLimit) {
    currentRotX = -kPitchLimit;
    return;
  }
  CVector3 axis = Normalize(Cross(view - position, upVector));
  RotateView(pitch, axis.x, axis.y, axis.z);
  RotateView(yaw, 0, 1, 0);
}

void CCamera::MoveCamera(float speed) {
  // Only x and z of the unit direction are used, so the eye keeps its height and a steep view
  // walks slower: looking 60 degrees down, a step of 0.1 becomes 0.05.
  CVector3 d = Normalize(view - position);
  position.x += d.x * speed;
  position.z += d.z * speed;
  view.x += d.x * speed;
  view.z += d.z * speed;
}

void CCamera::StrafeCamera(float speed) {
  position.x += strafe.x * speed;
  position.z += strafe.z * speed;
  view.x += strafe.x * speed;
  view.z += strafe.z * speed;
}

void CCamera::CheckForMovement() {
  if (platform::isKeyDown('W')) MoveCamera(kStep);
  if (platform::isKeyDown('S')) MoveCamera(-kStep);
  if (platform::isKeyDown('A')) StrafeCamera(-kStep);
  if (platform::isKeyDown('D')) StrafeCamera(kStep);
  if (platform::isKeyDown('R')) {
    // Only the eye rises; the looked-at point stays put, so the view also tilts downwards.
    PositionCamera(position.x, position.y + kStep, position.z, view.x, view.y, view.z, upVector.x,
                   upVector.y, upVector.z);
  }
  if (platform::isKeyDown('F')) {
    PositionCamera(position.x, position.y - kStep, position.z, view.x, view.y, view.z, upVector.x,
                   upVector.y, upVector.z);
  }
}

void CCamera::Update() {
  strafe = Normalize(Cross(view - position, upVector));
  SetViewByMouse();
  CheckForMovement();
}
