#pragma once
// GolfRound: a round of holes, one course file each, played in order by one
// to four players taking turns. It is the world's play mode while it is
// played (world/play_mode.h): the round reads each hole into the world, gives
// the ball to each player in turn, keeps every player's strokes on every
// hole, takes the keys that are the round's own, and gives the frame its
// texts. The world calls it only through that interface.
//
// On a hole each player plays until holed or picked up at the stroke limit;
// Return then gives the ball, back at the hole's start, to the next. On the
// first hole the players play in the order given; on each later hole the
// lowest score on the hole played before goes first, ties keeping their order
// from that hole. With one player every text is the one-player round's.
//
// With records (setRecords), each holing is recorded for the name of the
// player who holed, the hole's best for the player at the ball is put on the
// course as the wraith, and each finished round's strokes are written as a
// replay for each player.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "play/aim_keys.h"
#include "play/replay.h"
#include "play/round_player.h"
#include "play/shot_guide.h"
#include "world/play_mode.h"

class GolfWorld;
class ParLook;
class Records;
namespace platform {
class DataFiles;
class WriterThread;
}

class GolfRound : public PlayMode {
 public:
  // The stroke limit that each hole sets for itself: par + 4, or 8 on a hole
  // without a par.
  static constexpr int kHoleStrokeLimit = -1;
  static constexpr int kLimitOverPar = 4, kLimitWithoutPar = 8;

  static constexpr int kParNotRead = -1;
  struct Hole {
    std::string file;
    // As the hole's reading found it, 0 when the file gives none (shown as
    // "-"); kParNotRead until the hole is read, par() gives the file's then.
    int par = kParNotRead;
    std::string hash;      // SHA-256 of the file as last read; empty before
    bool leftOut = false;  // its file could not be read when its turn came
  };

  // Keeps the files that can be opened, in order, and tells `errors` about
  // each one that cannot and is left out. Their pars are looked at on a
  // second thread, so that the first hole is read meanwhile (play/par_look.h). `players` are the
  // names in the order given (one unnamed player when empty); `strokeLimit` is
  // kHoleStrokeLimit, 0 for none, or the limit of every hole.
  GolfRound(const std::vector<std::string>& files, std::ostream& errors,
            const std::vector<std::string>& players = {}, int strokeLimit = kHoleStrokeLimit);
  // A round still looking at its files' pars stops after the file at hand.
  ~GolfRound() override;
  GolfRound(const GolfRound&) = delete;
  GolfRound& operator=(const GolfRound&) = delete;

  // Where the records go, kept under the players' names. Without it the
  // round keeps no record and writes no replay.
  void setRecords(Records* records);
  // Replays are written to `folder` through `files`, on `writer` (at once
  // without one); a problem goes to `errors`, once.
  void setReplays(platform::DataFiles* files, const std::string& folder, std::ostream* errors,
                  platform::WriterThread* writer = nullptr);

  // The round as the world's play mode. The keys the round takes for itself
  // (the rest are the hole's own, world/single_hole.h):
  //   a       the follow off / on, at any time (not in free look)
  //   R       the hole again, aimed as it starts
  //   c, v    the eye behind the ball in the open; the whole hole from above
  //   g       the wraith off / on
  //   l       the guide off / on, at any time
  //   Return  once holed: the next player, or the next hole (next)
  //   arrows  the aim and the power, fast or fine (play/aim_keys.h)
  void command(GolfWorld& world, Command command) override;
  // The stroke limit (mustPickUp below); the follow after each rest;
  // holed below.
  void strokeRested(GolfWorld& world) override;
  // A round runs the steps it is behind, so the ball keeps real time.
  bool catchesUp() const override { return true; }
  // The glide behind the ball goes on; the overview's fog; the round's texts.
  void frameStarts(GolfWorld& world, int32_t nowMillis) override;
  std::optional<float> overviewFog(const GolfWorld& world) const override;
  std::optional<OverlayTexts> overlay(const GolfWorld& world) const override;
  // The eye rides close past the scenery: none of it may pass through it.
  bool clearsSceneryNearEye() const override { return true; }
  // The guide along the aim and the last stroke's trail (play/shot_guide.h).
  const GroundMarks* groundMarks(const GolfWorld& world) override;

  size_t count() const { return holes_.size(); }
  size_t current() const { return current_; }
  const Hole& hole(size_t index) const { return holes_[index]; }
  // A hole's par: as its reading found it, else as the look at its file
  // found it (waiting for that look); 0 for none.
  int par(size_t index) const;
  size_t playerCount() const { return players_.size(); }
  // A player, as an index into the players given.
  const RoundPlayer& player(size_t index = 0) const { return players_[index]; }
  // The player at the ball.
  size_t atBall() const { return order_[turn_]; }
  // The order the players play the current hole in.
  const std::vector<size_t>& order() const { return order_; }
  bool lastTurn() const { return turn_ + 1 == order_.size(); }

  // Reads hole `index` into the world: its course, ball, hole and camera (the
  // file's camera record, else the camera's first position), then starts it
  // for the first player in the order. A file that can no longer be read is
  // left out for the next one; false when none from `index` to the last can
  // be read.
  bool start(GolfWorld& world, size_t index);
  // The world has holed the ball or picked it up: keeps the player's strokes
  // and records a holing, and when the last player has finished the last hole
  // writes the scorecard to the world's console and the round's replays.
  void holed(const GolfWorld& world) override;
  // Return in the holed state: the next player on this hole, else the next
  // hole, or after the last the round again from its first hole. When no
  // later hole can be read the round is over where it stands, with its
  // scorecard; when no hole can be read for a new round, the round just
  // played stays over.
  void next(GolfWorld& world);

  bool onLastHole() const { return current_ + 1 == holes_.size(); }

  // The current hole's stroke limit, 0 for none.
  int strokeLimit() const;
  // The stroke the world has just played has come to rest short of the hole
  // at the stroke limit: the ball is to be picked up.
  bool mustPickUp(const GolfWorld& world) const override;

  // "Hole 3 of 9  Par 3  Best 2  Stroke 2  Power 15.0  Wraith 2", shown while
  // aiming; Best when the hole has one, Wraith while the wraith is on. With
  // several players it begins with the name of the player at the ball.
  std::string statusLine(const GolfWorld& world) const;
  // The lines under the score text once holed. With one player,
  // "Hole 3 of 9, par 3. Total 11, 2 over par after 3 holes. Return: next
  // hole": the strokes so far against the par of the holes played so far
  // (play/par_standing.h); after the last hole the round's best
  // too ("Round over: 31 strokes, par 27, best 29. Return: play again"). With
  // several, the player's score on the hole, then their total and who plays
  // next. Then the standing line, where there is one.
  std::vector<std::string> holedLines() const;
  // While the hole's first player aims, for kTitleMillis from the hole's
  // start or until the first stroke: "Hole 10" (its place in the round), the
  // hole's name, and on each hole after the first, when several play, "Bob
  // has the honour". None for a hole with neither a name nor an honour to
  // tell: the status line numbers it already.
  static constexpr int32_t kTitleMillis = 4000;
  std::vector<std::string> titleLines(const GolfWorld& world) const;
  // The score text's first line when several play: "Ann scored", "Ann
  // picked up"; empty with one player, who keeps "You scored".
  std::string scoreFirstLine(const GolfWorld& world) const;
  // "New best" or "Equals your best" where the player's holing is so against
  // the best before it (every first holing is a new best); empty otherwise,
  // for a picked-up ball, and where no records are kept.
  std::string standingLine() const;
  // The table shown in the holed state of the hole's last player when several
  // play: a heading row, then a row per player (name, score on the hole,
  // total), and once the round is over a row naming the winner.
  using TableRow = OverlayTexts::TableRow;
  std::vector<TableRow> table() const;
  // One player: "Hole 1 par 3: 2 (best 2)" per hole ("Hole 2 par 3: left out"
  // for one whose file could not be read), then "Total par 27: 31 (best
  // 29)", the bests where records are kept. Several: "Hole 1 par 3: Ann
  // 2, Bob 3" per hole, "Total par 27: Ann 29, Bob 31", then "Winner: Ann (29)"
  // (every tied player, by commas).
  std::vector<std::string> scorecard() const;
  // The replay of the round as a player played it: the name, each hole's file
  // and hash, each stroke's aim, power and outcome.
  std::string replayText(size_t player = 0) const;

 protected:
  // A replay's own: what the status line begins with, and a turn starting.
  virtual std::string statusPrefix() const { return ""; }
  virtual void turnStarts() {}
  // What a ball picked up scores: the limit plus one in a round.
  virtual int pickedUpStrokes(const GolfWorld& world) const;

 private:
  // A player's strokes on the holes up to the current one.
  int strokesSoFar(size_t player) const;
  // A player's strokes on every hole.
  int total(size_t player) const;
  // The players with the lowest total, in the order given.
  std::vector<size_t> winners() const;
  std::string winnerNames() const;
  // Writes the scorecard to the world's console.
  void printScorecard(const GolfWorld& world) const;
  // The par of the holes played (a hole left out is not); 0 when one has none.
  int roundPar() const;
  // The player holed every hole with the strokes kept: a round to record.
  bool everyHoleHoled(size_t player) const;
  std::vector<std::string> hashes() const;
  void writeReplay(size_t player);
  // The ball back at the hole's start for the player whose turn it is, with
  // their best as the wraith.
  void startTurn(GolfWorld& world);

  std::vector<Hole> holes_;
  // The pars of the files, in the order of holes_.
  std::unique_ptr<ParLook> parLook_;
  std::vector<RoundPlayer> players_;
  int strokeLimit_;
  size_t current_ = 0;
  std::vector<size_t> order_;
  size_t turn_ = 0;
  int32_t holeStartedAt_ = 0;  // the clock when the current hole was read
  AimKeys aimKeys_;
  Records* records_ = nullptr;
  platform::DataFiles* replayFiles_ = nullptr;
  std::string replayFolder_;
  std::ostream* replayErrors_ = nullptr;
  platform::WriterThread* replayWriter_ = nullptr;
  bool replayProblemSaid_ = false;  // on the writer
  ShotGuide guide_;
};

// The round the launcher plays: round/holeN.txt in the folder `dir`, in the
// order of their numbers, named "round/holeN.txt".
std::vector<std::string> launcherRoundFiles(const std::string& dir);
