#pragma once
// The aim and power keys in a round. The single hole's arrows step by 3
// degrees and 0.5 of power whatever is held (world/single_hole.h); a round
// turns and sets them fast or fine:
//
//   Left, Right         3 degrees a press; held, faster the longer it is
//                       held, so that a half-turn takes about 1.5 s
//   Shift+Left, Right   half a degree
//   Up, Down            the power by 0.5
//   Shift+Up, Down      the power by 0.1
//
// The power stays within AIM_POWER_INC to AIM_POWER_MAX, on tenths; the aim
// within [0, 360), on half degrees. A held key reaches the game as repeated
// presses with no release between them (the game asks the X server to send
// them so, platform/input.h); how far each repeat turns is worked out from
// the time since the key went down and the clock between repeats, so the
// turning keeps its pace whatever the keyboard's repeat rate.
#include <cstdint>

#include "world/play_mode.h"

class GolfWorld;

class AimKeys {
 public:
  // True when `command` is one of these keys' (TurnKeyUp too); it has acted
  // when the world was aiming or holed, as the arrows always have.
  bool command(GolfWorld& world, Command command, int32_t nowMillis);

  // How far a repeat of a held turning key turns, in degrees: `heldMillis`
  // since the key went down and `sinceLastMillis` since the press before.
  static float repeatTurn(int32_t heldMillis, int32_t sinceLastMillis);

  // A press that comes longer than this after the one before is a press of
  // its own, whatever came between: a release lost while the window was
  // away does not leave the key held for ever.
  static constexpr int32_t kRepeatGapMillis = 1000;

 private:
  void turn(GolfWorld& world, float degrees) const;
  void changePower(GolfWorld& world, float by) const;

  int held_ = 0;  // 1 Left, -1 Right: pressed, and not let go since
  int32_t heldSince_ = 0, lastPress_ = 0;
};
