// The soak's play loop: one shot, every step watched.
#include "platform/sound_record.h"
#include "tools/soak.h"

namespace soak {

ShotResult play(GolfWorld& world, TunnelWatch& watch, const Shot& shot, bool closed,
                long maxSteps) {
  if (world.won) world.reset();
  world.ball = GolfBall(shot.from);
  world.paused = true;
  world.aimAngle = shot.angle;
  world.aimPower = shot.power;
  world.keyboard(' ', 0, 0);
  ShotResult r;
  bool out = false, stopped = false;
  while (!world.paused && r.steps < maxSteps) {
    const Tuple p0 = world.ball.position;
    world.timeStep();
    ++r.steps;
    // Before the out-of-bounds test: the step brings a ball that is not
    // finite back to the shot's origin as out of bounds, which would hide it.
    if (!world.lastStepFinite) {
      r.fault = Fault::NotFinite;
      break;
    }
    stopped = stopped || world.stoppedAtLimit;
    if (world.wentOutOfBounds) {
      out = true;
      if (closed) {
        r.fault = Fault::OutOfClosed;
        break;
      }
      continue;
    }
    r.triangle = watch.crossed(p0, world.ball.position);
    if (r.triangle >= 0) {
      r.fault = Fault::Tunnel;
      break;
    }
  }
  platform::clearRecordedSounds();  // this thread's list only
  r.end = world.ball.position;
  if (r.fault == Fault::None && !world.paused) r.fault = Fault::Timeout;
  r.outcome = r.fault != Fault::None ? Outcome::Fault
              : world.won            ? Outcome::Holed
              : out                  ? Outcome::Out
              : stopped              ? Outcome::Stopped
                                     : Outcome::Rest;
  return r;
}

Shot randomShot(uint64_t seed, uint64_t chain, int n, const Tuple& from) {
  Random r(mix(seed ^ 0xa11) ^ mix(chain * 1000 + n));
  Shot s;
  s.from = from;
  s.angle = r.in(0, 360);
  s.power = r.in(0.5, 40);
  return s;
}

}  // namespace soak
