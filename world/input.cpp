#include <cmath>
#include <ostream>

#include "camera/views.h"
#include "physics/aim.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "world/golf_world.h"
#include "world/round.h"

namespace {

// GLUT's codes, repeated here so that the world's logic needs no GLUT header.
constexpr int kKeyLeft = 100, kKeyUp = 101, kKeyRight = 102, kKeyDown = 103;
constexpr int kLeftButton = 0, kButtonDown = 0;

constexpr unsigned char kReturn = '\r';

// A stroke the wraith plays up to date in one go stops after this many steps
// (over 16 minutes of play), wherever it is then.
constexpr long kWraithCatchUpSteps = 100000;

// The camera behind the ball: this far back along the aim and this high
// above it, looking at a point this far ahead of it.
constexpr float kBehindBack = 5.0f, kBehindUp = 2.5f, kBehindAhead = 3.0f;
// The overview keeps the ball and the hole inside this share of the view's
// half-width, with this much ground around each, and is never lower than
// kOverviewLowest. It climbs no higher than it must: the fog thickens fast.
constexpr float kOverviewShare = 0.9f, kOverviewMargin = 1.5f, kOverviewLowest = 6.0f;
// Straight down leaves the view no "up"; the eye leans sideways from the
// middle by this share of its height, so the ball shows on the left and the
// hole on the right, clear of the status line above and the power bar below.
constexpr float kOverviewLean = 0.05f;

}  // namespace

void GolfWorld::keyboard(unsigned char key, int, int) {
  // The follow is a choice for the whole round, made at any time. In free
  // look the A key steps to the left and arrives here too; it is left to that.
  if (key == 'a' && round && !mouseLook) {
    followBall = !followBall;
    return;
  }
  if (!paused) return;
  // A replay shoots its own strokes; only the view and Return are the player's.
  if (round && round->replaying() && (key == ' ' || key == 'R')) return;
  switch (key) {
    case ' ':
      if (!won) shoot();
      break;
    case 'R':
      reset();
      if (round) startHoleAim();
      break;
    case 'z': {
      CVector3 eye = camera.Position();
      console() << " at " << eye.x << ", " << eye.y << ", " << eye.z << std::endl;
      break;
    }
    case 'c':
      if (round) {
        placeBehindBallInOpen(false);
      } else {
        viewBehindBall();
      }
      break;
    case 'v':
      if (round) {
        placeOverview();
      } else {
        viewFromAbove();
      }
      break;
    case 'g':
      toggleWraith();
      break;
    case kReturn:
      if (won && round) round->next(*this);
      break;
    default:
      break;
  }
}

void GolfWorld::keyboard2(int key, int, int) {
  if (!paused) return;
  if (round && round->replaying()) return;
  switch (key) {
    case kKeyLeft:
      aimAngle += AIM_ANGLE_INC;
      if (aimAngle >= 360) aimAngle -= 360;
      break;
    case kKeyRight:
      aimAngle -= AIM_ANGLE_INC;
      if (aimAngle < 0) aimAngle += 360;
      break;
    case kKeyUp:
      if (aimPower < AIM_POWER_MAX) aimPower += AIM_POWER_INC;
      break;
    case kKeyDown:
      if (aimPower > AIM_POWER_INC) aimPower -= AIM_POWER_INC;
      break;
    default:
      break;
  }
}

void GolfWorld::mouse(int button, int state, int, int) {
  if (button != kLeftButton || state != kButtonDown) return;
  mouseLook = !mouseLook;
  // Free look takes the view from wherever the camera is, glide or overview.
  if (mouseLook) {
    glide.stop();
    overviewShown = false;
  }
}

void GolfWorld::CheckForMovement() {
  if (mouseLook) camera.CheckForMovement();
}

// Angle 0 shoots along +x, 90 along -z; the vector's length is the power.
Tuple GolfWorld::shotVelocity(const Shot& shot) {
  const Tuple d = aimDirection(shot.angle);
  return Tuple(d.x * shot.power, 0, d.z * shot.power);
}

void GolfWorld::shoot() {
  const Shot shot{aimAngle, aimPower};
  shotOrigin = ball.position;
  ball.hit(shotVelocity(shot));
  ++strokes;
  shots.push_back(shot);
  if (wraithOn() && wraith.played + 1 == static_cast<size_t>(strokes)) shootWraith();
  lastStepClock = platform::clockMillis();
  paddleSwinging = true;
  unpause();
  platform::playSound("whip.wav");
}

void GolfWorld::shootWraith() {
  if (wraith.holed || wraith.played >= wraith.shots.size()) return;
  wraith.shotOrigin = wraith.ball.position;
  wraith.ball.hit(shotVelocity(wraith.shots[wraith.played++]));
  wraith.rolling = true;
  wraith.shotSteps = 0;
}

void GolfWorld::toggleWraith() {
  if (wraith.shots.empty()) return;
  wraith.shown = !wraith.shown;
  if (!wraith.shown) return;
  // Hidden, it sat out the strokes since; it plays them now, unseen, so it
  // stands where its best would have left it.
  while (wraith.played < static_cast<size_t>(strokes) && wraith.played < wraith.shots.size() &&
         !wraith.holed) {
    shootWraith();
    for (long step = 0; wraith.rolling && step < kWraithCatchUpSteps; ++step) stepWraith();
    wraith.rolling = false;
  }
}

void GolfWorld::viewBehindBall() {
  const Tuple d = aimDirection(aimAngle);
  const float dx = d.x, dz = d.z;
  const Tuple p = ball.positionAt(0);
  camera.PlaceCamera(CVector3(p.x - kBehindBack * dx, p.y + kBehindUp, p.z - kBehindBack * dz),
                     CVector3(p.x + kBehindAhead * dx, p.y, p.z + kBehindAhead * dz));
}

void GolfWorld::viewFromAbove() {
  const Tuple p = ball.positionAt(0);
  // Without a hole, straight above the ball, leaning along the aim.
  const Tuple h = hasHole ? holeCenter : p;
  float ux = h.x - p.x, uz = h.z - p.z;
  const float apart = std::sqrt(ux * ux + uz * uz);
  if (apart > 0) {
    ux /= apart;
    uz /= apart;
  } else {
    // Ball on the hole: lean along the aim instead.
    const Tuple d = aimDirection(aimAngle);
    ux = d.x;
    uz = d.z;
  }
  const float reach = apart / 2 + kOverviewMargin;
  const float height = std::fmax(reach / (kHalfViewTan * kOverviewShare), kOverviewLowest);
  const CVector3 middle((p.x + h.x) / 2, (p.y + h.y) / 2, (p.z + h.z) / 2);
  const float top = std::fmax(p.y, h.y) + height;
  // Looking along (uz, 0, -ux) tilted down puts the picture's right hand
  // along the ball-to-hole direction (ux, 0, uz).
  const float lean = kOverviewLean * height;
  camera.PlaceCamera(CVector3(middle.x - lean * uz, top, middle.z + lean * ux), middle);
}
