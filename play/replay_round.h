#pragma once
// A replay shown in the window: the round of the replay's holes, each
// hole's strokes played as they were, the aim and the camera set as c sets
// them first, and shot once the aim has shown for a moment. The keys that
// would shoot, aim or start the hole again are not the player's; the view
// keys and Return are. It keeps no record and writes no replay of its own,
// and plays its strokes to the end, whatever the stroke limit.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "play/replay.h"
#include "play/round.h"

class ReplayRound : public GolfRound {
 public:
  // The replay's holes are matched to its files in order.
  ReplayRound(const Replay& replay, std::ostream& errors);

  void command(GolfWorld& world, Command command) override;
  // While aiming: sets up the hole's next stroke, and shoots it once it has
  // shown for a moment.
  void tick(GolfWorld& world, int32_t nowMillis) override;

 protected:
  std::string statusPrefix() const override { return "Replay  "; }
  void turnStarts() override { aimShownSince_ = -1; }

 private:
  std::vector<Replay::Hole> replayHoles_;  // one per hole of the round
  int32_t aimShownSince_ = -1;             // when the next stroke's aim was set; -1: not yet
};

// `replay` started on the world, its first hole read; each hole whose file
// is not the one played (its hash differs) is said on `errors`. Null, and
// said there, when none of its holes can be read.
std::unique_ptr<ReplayRound> startReplay(GolfWorld& world, const Replay& replay,
                                         std::ostream& errors);
