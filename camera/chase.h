#pragma once
// The eye that rides with the rolling ball in a round: behind it and above
// it, turning towards where the ball is going, so that the ball stays in the
// middle of the picture however far it runs. It keeps to the rule c keeps
// (camera/views.h): in the open, clear of every drawn triangle and of the
// courtyard's solids, with nothing between it and the ball.
//
// Nothing in it jumps with the ball's motion: the way it looks turns with an
// angular speed that itself changes gradually, so a bounce off a rail swings
// the view round instead of snapping it; the eye's height follows the ball's
// with a short lag, so a hop does not shake the picture. It is worked out
// from the ball's state alone, step by step, without GL, so the same roll
// always gives the same views and the tests can check every step of one.
#include <vector>

#include "camera/views.h"
#include "physics/geometry.h"
#include "physics/triangle.h"

// How far inside the picture the chase keeps the ball: within this share of
// the half-width and half-height from the middle (a third, with a margin).
inline constexpr float kChaseBallShare = 0.3f;

class BallChase {
 public:
  // A stroke sets off (or the chase takes over in mid-roll) with the camera
  // at `from`: the chase starts from there and blends into its own pose.
  void start(const CameraPose& from, const Tuple& ball);
  void stop() { active_ = false; }
  bool active() const { return active_; }

  // `steps` simulation steps have passed since the last call (or the start),
  // and the ball is now at `ball` moving at `velocity`: where the eye is now.
  // The eye rides on `anchor`, the ball itself or, for a ball dropping into
  // the cup, the point above it at the rim's height.
  CameraPose advance(const std::vector<Triangle>& course, const Tuple& ball, const Tuple& anchor,
                     const Tuple& velocity, int steps);

 private:
  bool active_ = false;
  Tuple heading_;      // level and of unit length: the way the eye looks
  float turnRate_ = 0;  // radians a second about +y, heading_'s turning
  float eyeLift_ = 0;   // the eye's height above the ball's lags by this much
  float lastBallY_ = 0;
  Tuple lastBall_;
  float rise_ = 0, reach_ = 0;  // the eye's line from the ball: its angle up, its length
  float lookUp_ = 0;    // how far above the ball the view looks, in radians
  CameraPose from_{};   // the pose the chase started from, and how much of it
  float fromShare_ = 0;  // is still mixed in (1 at the start, 0 after the blend)
  Tuple fromOffset_;     // its eye from the ball
  bool blendsEye_ = false;  // its eye was not on a line the chase starts from
  CameraPose last_{};
};
