#pragma once
// A replay shown in the window: the round of the replay's holes, each
// hole's strokes played as they were, the aim and the camera set as c sets
// them first, and shot once the aim has shown for a moment. The keys that
// would shoot, aim or start the hole again are not the player's; the view
// keys and Return are. It keeps no record and writes no replay of its own,
// and plays its strokes to the end, whatever the stroke limit. A hole whose
// strokes run out short of the hole (its course has changed since) ends as a
// ball picked up after them, with a line that says so, and Return goes on.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "play/replay.h"
#include "play/round.h"

class ReplayRound : public GolfRound {
 public:
  // The replay's holes are matched to its files in order.
  ReplayRound(const Replay& replay, std::ostream& errors);

  void command(GolfWorld& world, Command command) override;
  // The round's texts, and on a hole whose strokes ran out a line saying so.
  std::optional<OverlayTexts> overlay(const GolfWorld& world) const override;
  // While aiming: sets up the hole's next stroke, and shoots it once it has
  // shown for a moment.
  void tick(GolfWorld& world, int32_t nowMillis) override;

 protected:
  std::string statusPrefix() const override { return "Replay  "; }
  void turnStarts() override {
    aimShownSince_ = -1;
    strokesRanOut_ = false;
  }
  // The strokes played: a replay has no stroke limit.
  int pickedUpStrokes(const GolfWorld& world) const override;

 private:
  std::vector<Replay::Hole> replayHoles_;  // one per hole of the round
  int32_t aimShownSince_ = -1;             // when the next stroke's aim was set; -1: not yet
  bool strokesRanOut_ = false;             // this hole ended with its strokes played, unholed
};

// `replay` started on the world, its first hole read; each hole whose file
// is not the one played (its hash differs) is said on `errors`. Null, and
// said there, when none of its holes can be read.
std::unique_ptr<ReplayRound> startReplay(GolfWorld& world, const Replay& replay,
                                         std::ostream& errors);
