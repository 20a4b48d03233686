#pragma once
// Where the camera keys put the eye in a round: behind the ball in the open,
// and above the whole hole. Worked out from the course's triangles and the
// courtyard's solids (course/room_solids.h) without GL, so the tests can
// check every hole's views without a window.
#include <cstddef>
#include <vector>

#include "camera/camera.h"
#include "physics/geometry.h"
#include "physics/triangle.h"

// The tangent of half the game's 45 degree view.
inline constexpr float kHalfViewTan = 0.41421356f;

struct CameraPose {
  CVector3 eye, view;
};

// What the eye must stay clear of and see past: the drawn course triangles
// (the black ones are invisible walls that only stop the ball, and an eye
// above a kerb is in the open whatever stands over it) and the courtyard.
class ViewSpace {
 public:
  explicit ViewSpace(const std::vector<Triangle>& course);
  // Only the drawn triangles whose box comes within `radius` of `centre`:
  // enough for an eye and lines of sight that stay that near.
  ViewSpace(const std::vector<Triangle>& course, const Tuple& centre, float radius);

  // The fraction along the segment from a to b at which it first meets a
  // drawn course triangle or a room solid, or leaves the yard; 1 when it
  // meets nothing. A segment that starts outside the yard meets it at 0.
  float firstHit(const Tuple& a, const Tuple& b) const;
  // The distance from p to the nearest drawn course triangle.
  float clearance(const Tuple& p) const;
  // Inside the yard and outside every room solid, by at least `margin`.
  static bool inOpenRoom(const Tuple& p, float margin);

 private:
  std::vector<const Triangle*> drawn_;
};

// The game's projection (45 degrees, square): where q shows in the picture
// seen from `pose`, -1 to 1 across and up, and its depth along the view.
// False when q lies behind the eye.
bool viewCoordinates(const CameraPose& pose, const Tuple& q, float& x, float& y, float& depth);

// The distance at which fog of GL_EXP2 `density` leaves half of a colour.
float fogHalfDistance(float density);

// Both of c's views stand the eye this far back along the aim from the ball
// and this far above it.
inline constexpr float kBehindBallBack = 5.0f, kBehindBallUp = 2.5f;
// The density of the game's fog (exponential), which the hole's overview thins.
inline constexpr float kFogDensity = 0.035f;

// c in the single hole: the eye straight behind the ball along the aim,
// looking at the point this far ahead of the ball.
inline constexpr float kBehindBallAhead = 3.0f;
CameraPose behindBallView(const Tuple& ball, float aimAngle);

// v in the single hole: the eye above the middle of the ball and `hole`,
// looking down on both, high enough that both show with ground around them.
// With the ball on the hole it leans along the aim.
CameraPose ballAndHoleView(const Tuple& ball, const Tuple& hole, float aimAngle);

// c in a round: the eye behind the ball along the aim, a little to the side
// away from the putter's shaft, pulled in along its line from the ball or
// raised until it is in the open and sees the ball whole and the start of the
// aim line; looking along the hole's way with the ball low in the middle.
CameraPose behindBallInOpenView(const std::vector<Triangle>& course, const Tuple& ball,
                                float aimAngle);

// v in a round: the whole hole from above, the tee towards the bottom of the
// picture: the hole's own triangles (from `firstOwn` on), the ball and the
// hole inside the picture, between the status line and the power bar, with
// the eye under the sky and inside the walls. The fog it is drawn with keeps
// most of every colour: never thicker than `gameFogDensity`.
struct Overview {
  CameraPose pose;
  float fogDensity;
};
Overview holeOverview(const std::vector<Triangle>& course, size_t firstOwn, const Tuple& tee,
                      const Tuple& ball, const Tuple& hole, float gameFogDensity);

// The share of the picture the overview keeps what it shows inside.
inline constexpr float kOverviewLeft = -0.88f, kOverviewRight = 0.88f;
inline constexpr float kOverviewBottom = -0.66f, kOverviewTop = 0.78f;
