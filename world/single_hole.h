#pragma once
// The single hole of config.txt: every key does what the hole's own key
// table says, and nothing happens around the hole. While the ball rests
// (aiming, or holed):
//   space      shoot, unless holed          R  start the hole again
//   z          the eye's position           c  the eye behind the ball
//   v          the eye over ball and hole   arrows  the aim and the power
// While it rolls no key does anything. A round (play/round.h) keeps this
// table for the keys it does not take for itself.
#include "world/play_mode.h"

class SingleHole : public PlayMode {
 public:
  void command(GolfWorld& world, Command command) override;
  // The table above, for the modes that keep it.
  static void holeCommand(GolfWorld& world, Command command);
};
