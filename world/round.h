#pragma once
// GolfRound: a round of holes, one course file each, played in order. The
// world holds a pointer to the round it plays (none for the single hole of
// config.txt); the round reads each hole into the world, keeps the player's
// strokes of the holes holed, and writes the texts the frame shows for it.
//
// With records (setRecords), each holing is recorded for the player's name,
// the hole's best is put on the course as the wraith, and each finished
// round's strokes are written as a replay.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "world/replay.h"
#include "world/round_player.h"

class GolfWorld;
class Records;
namespace platform {
class DataFiles;
}

class GolfRound {
 public:
  struct Hole {
    std::string file;
    int par = 0;           // 0: the file gives none (shown as "-")
    std::string hash;      // SHA-256 of the file as last read; empty before
    bool leftOut = false;  // its file could not be read when its turn came
  };

  // Keeps the files that can be opened, in order, with their pars, and tells
  // `errors` about each one that cannot and is left out.
  GolfRound(const std::vector<std::string>& files, std::ostream& errors);

  // Who plays, and where the records and replays go. Without it the round
  // keeps no record and writes no replay, as before.
  void setRecords(const std::string& name, Records* records);
  // Replays are written to `folder` through `files`; a problem goes to
  // `errors`, once.
  void setReplays(platform::DataFiles* files, const std::string& folder, std::ostream* errors);

  // Shows `replay` instead of taking the player's shots: each hole's strokes
  // are played as they were, the aim and the camera set as `c` sets them
  // first. The replay's holes are matched to the round's in order by file.
  void setReplay(const Replay& replay);
  bool replaying() const { return replaying_; }
  // Called by the game's idle loop: in a replay, while aiming, sets up the
  // hole's next stroke and shoots it once it has shown for a moment.
  void replayTick(GolfWorld& world, int32_t nowMillis);

  size_t count() const { return holes_.size(); }
  size_t current() const { return current_; }
  const Hole& hole(size_t index) const { return holes_[index]; }
  const RoundPlayer& player() const { return player_; }

  // Reads hole `index` into the world: its course, ball, hole and camera (the
  // file's camera record, else the camera's first position), then starts it.
  // A file that can no longer be read is left out for the next one; false
  // when none from `index` to the last can be read.
  bool start(GolfWorld& world, size_t index);
  // The world has holed the ball: keeps the strokes and records them, and
  // after the last hole writes the scorecard to the world's console and the
  // round's replay.
  void holed(const GolfWorld& world);
  // Return in the holed state: the next hole, or after the last the round
  // again from its first hole. When no later hole can be read the round is
  // over where it stands, with its scorecard; when no hole can be read for a
  // new round, the round just played stays over.
  void next(GolfWorld& world);

  bool onLastHole() const { return current_ + 1 == holes_.size(); }

  // "Hole 3 of 9  Par 3  Best 2  Stroke 2  Power 15.0  Wraith 2", shown while
  // aiming; Best when the hole has one, Wraith while the wraith is on.
  std::string statusLine(const GolfWorld& world) const;
  // The line under the score text once holed, e.g.
  // "Hole 3 of 9, par 3. Total 11 (par 27). Return: next hole": the strokes
  // so far and the par of the whole round; after the last hole the round's
  // best too ("Round over: 31 strokes, par 27, best 29. Return: play again").
  std::string holedLine() const;
  // The line under that one: "New best" or "Equals your best" where the hole
  // is so against the best before it (every first holing is a new best);
  // empty otherwise, and where no records are kept.
  std::string standingLine() const;
  // "Hole 1 par 3: 2 (best 2)" per hole ("Hole 2 par 3: left out" for one
  // whose file could not be read), then "Total par 27: 31 (best 29)"; the
  // bests where records are kept.
  std::vector<std::string> scorecard() const;
  // The replay of the round as played: the name, each hole's file and hash,
  // each stroke's aim, power and outcome.
  std::string replayText() const;

 private:
  // The strokes of the holes up to the current one.
  int strokesSoFar() const;
  // Writes the scorecard to the world's console.
  void printScorecard(const GolfWorld& world) const;
  // The round's par; 0 when a hole has none.
  int roundPar() const;
  bool everyHoleHoled() const;
  std::vector<std::string> hashes() const;
  void writeReplay();

  std::vector<Hole> holes_;
  size_t current_ = 0;
  RoundPlayer player_;
  Records* records_ = nullptr;
  platform::DataFiles* replayFiles_ = nullptr;
  std::string replayFolder_;
  std::ostream* replayErrors_ = nullptr;
  bool replayProblemSaid_ = false;

  bool replaying_ = false;
  std::vector<Replay::Hole> replayHoles_;  // one per hole of the round
  int32_t aimShownSince_ = -1;             // when the next stroke's aim was set; -1: not yet
};
