#pragma once
// Scenery arithmetic shared by the drawing code and the tests: where the
// paddle stands and how it is turned, worked out without touching GL.
#include "physics/geometry.h"

// The paddle's placement relative to the ball's centre for one frame.
struct PaddlePlacement {
  Tuple position;     // one ball radius behind the ball, opposite to the shot
  Tuple translation;  // position, lifted by the swing (2 units per unit of phase)
  float yaw;          // degrees about +y: the model's own yaw plus the aim
  float tilt;         // degrees about +x: 90 per unit of swing phase
};

// aimAngle in degrees (0 shoots along +x, 90 along -z); modelYaw is the
// paddle model's yaw; swing the swing phase (0 at rest).
PaddlePlacement paddlePlacement(float aimAngle, float modelYaw, float swing);
