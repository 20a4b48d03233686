#pragma once
// GolfBall: a sphere of radius BALL_RADIUS that falls, travels part of a step,
// bounces off a contact normal with friction and spin, and halts.
//
// Units: course units, seconds; spin in radians per second about its own
// direction. It does not find contacts: the world's time step sweeps it
// against the course and calls move and bounce in between.
#include "physics/geometry.h"

constexpr double DT = 0.01;  // length of one simulation step, seconds
extern const Tuple GRAVITY;  // (0, -10, 0)
constexpr float BALL_RADIUS = 0.25f;
constexpr float BOUNCINESS = 0.7f;   // share of the normal velocity kept, reversed
constexpr float STICKINESS = 0.15f;  // share of the contact point's slide removed
constexpr float HARDNESS = 0.95f;    // factor on the spin across the normal
constexpr float STOP_THRESHOLD = 0.5f;
constexpr float BOUNCE_SOUND_THRESHOLD = 2.0f;
constexpr double COLL_PREC = 0.005;  // push-out distance; also the contact grouping window

class GolfBall {
 public:
  Tuple position;
  Tuple velocity;
  Tuple spin;
  float orientation[16];  // column-major rotation of the drawn sphere

  GolfBall();
  explicit GolfBall(const Tuple& position);
  GolfBall(const Tuple& position, const Tuple& velocity);
  GolfBall(const GolfBall&) = default;
  GolfBall& operator=(const GolfBall&) = default;

  void feelGravity();
  // Where the ball will be after alpha x DT seconds at its present velocity.
  const Tuple positionAt(float alpha) const;
  // Turns the orientation by one whole step of spin, whatever alpha is, then
  // moves the ball by alpha x DT x velocity.
  void move(float alpha);
  // Response to touching a surface whose outward normal is `normal` (any
  // length; the zero vector changes nothing). May halt the ball, and plays
  // "quack.wav" on a hard impact.
  void bounce(const Tuple& normal);
  void hit(const Tuple& dir) { velocity += dir; }
  float speed() const { return velocity.length(); }
  // True only after halt(): all three velocity components are exactly zero.
  bool mayBeStopped() const;
  void halt();

  // Draws the sphere; defined with the drawing code.
  void draw() const;
};
