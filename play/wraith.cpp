#include "play/wraith.h"

#include "world/golf_world.h"

void toggleWraith(GolfWorld& world) {
  GolfWorld::Wraith& wraith = world.wraith;
  if (wraith.shots.empty()) return;
  wraith.shown = !wraith.shown;
  // Hidden, it sat out the strokes since; it plays them now, unseen.
  if (wraith.shown) world.catchUpWraith();
}
