#pragma once
// CCamera: the player's first-person eye, handed to gluLookAt once per frame.
// While mouse look is on it turns with the mouse, which is held at one point of
// the game window, and walks, strafes, rises and sinks with six letter keys
// read from the keyboard state (W, S, A, D, R, F).
//
// CVector3 is the camera's own small vector, kept apart from the physics Tuple.

struct CVector3 {
  float x, y, z;
  CVector3() = default;  // components left unset
  CVector3(float X, float Y, float Z) : x(X), y(Y), z(Z) {}
  CVector3 operator+(CVector3 v) const { return CVector3(x + v.x, y + v.y, z + v.z); }
  CVector3 operator-(CVector3 v) const { return CVector3(x - v.x, y - v.y, z - v.z); }
  CVector3 operator/(float num) const { return CVector3(x / num, y / num, z / num); }
};

CVector3 Cross(CVector3 vVector1, CVector3 vVector2);
float Magnitude(CVector3 vNormal);
// vVector / Magnitude(vVector); a zero vector stays zero instead of turning NaN.
CVector3 Normalize(CVector3 vVector);

// The point of the game window, in window pixels, at which mouse look holds
// the cursor.
constexpr int kCursorHoldX = 300;
constexpr int kCursorHoldY = 300;

class CCamera {
 public:
  CVector3 position;
  CVector3 view;  // the point looked at, not a direction
  CVector3 upVector;
  CVector3 strafe;  // unit vector to the eye's right

  // Eye (-1, 10, 0) looking at (20, 0.25, 25), up +y.
  CCamera();

  void PositionCamera(float positionX, float positionY, float positionZ, float viewX, float viewY,
                      float viewZ, float upVectorX, float upVectorY, float upVectorZ);
  // Puts the eye at `eye` looking at `view`, up +y, with the strafe vector
  // to match, so the movement keys act right away.
  void PlaceCamera(CVector3 eye, CVector3 view);
  void SetViewByMouse();
  // Turns the view direction by angle radians about the unit axis (X, Y, Z).
  void RotateView(float angle, float X, float Y, float Z);
  void StrafeCamera(float speed);
  void MoveCamera(float speed);
  void CheckForMovement();
  void Update();
  // gluLookAt from position to view; defined with the drawing code.
  void Look() const;
  CVector3 Position() const { return position; }

  // The pitch gathered from mouse motion, in radians, kept in [-1, 1] and
  // shared by every camera. It is never reset.
  static float currentRotX;
};
