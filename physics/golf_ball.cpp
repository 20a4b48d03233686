#include "physics/golf_ball.h"

#include "physics/rotation.h"
#include "platform/sound.h"

const Tuple GRAVITY(0, -10, 0);

namespace {
// DT x alpha is formed in double and rounded to float, as every product with
// DT is, so the figures match a float32 simulation exactly.
float stepFactor(float alpha) {
  return static_cast<float>(static_cast<double>(alpha) * DT);
}
}  // namespace

GolfBall::GolfBall() : GolfBall(Tuple(0, 0, BALL_RADIUS)) {}

GolfBall::GolfBall(const Tuple& position) : GolfBall(position, Tuple(0, 0, 0)) {}

GolfBall::GolfBall(const Tuple& position, const Tuple& velocity)
    : position(position), velocity(velocity), spin(0, 0, 0) {
  rotation::identity(orientation);
}

void GolfBall::feelGravity() {
  velocity += GRAVITY * static_cast<float>(DT);
}

const Tuple GolfBall::positionAt(float alpha) const {
  return position + velocity * stepFactor(alpha);
}

void GolfBall::move(float alpha) {
  // 3.14159 enters as its float value, the rest of the product in double.
  float angle = static_cast<float>(static_cast<double>(spin.length()) * DT * 180.0 /
                                   static_cast<double>(3.14159f));
  float turn[16];
  rotation::rotate(angle, spin.x, spin.y, spin.z, turn);
  rotation::multiply(orientation, turn, orientation);
  position += velocity * stepFactor(alpha);
}

void GolfBall::bounce(const Tuple& normal) {
  float len = normal.length();
  if (len == 0) return;
  Tuple n = normal / len;
  Tuple vn = n * velocity.dot(n);
  Tuple vt = velocity - vn;
  Tuple wn = n * spin.dot(n);
  Tuple wt = spin - wn;
  Tuple slide = BALL_RADIUS * n.cross(wt) + vt;

  velocity = vt - STICKINESS * slide - BOUNCINESS * vn;
  spin = HARDNESS * (wt + STICKINESS * n.cross(slide)) + BOUNCINESS * wn;
  position += n * static_cast<float>(COLL_PREC);

  if (velocity.length() < STOP_THRESHOLD) halt();
  if (vn.length() > BOUNCE_SOUND_THRESHOLD) platform::playSound("quack.wav");
}

bool GolfBall::mayBeStopped() const {
  return velocity.x == 0 && velocity.y == 0 && velocity.z == 0;
}

void GolfBall::halt() {
  velocity = Tuple(0, 0, 0);
  spin = Tuple(0, 0, 0);
  platform::playSound("ooh.wav");
}
