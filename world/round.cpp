/*
 * Plays a list of course files as one round of holes, keeping the player's strokes, shots and
 * standings beside them. Calls to start load a hole into the world, holed stores its result once
 * the ball is down, and next moves on from there; the text methods only read what these have
 * stored. One index, current_, picks the matching entries of holes_, player_.holes and
 * replayHoles_, so the three must keep the same length and order. In a replay, replayTick takes
 * the player's place, setting each aim and shooting it through the world.
 */
#include "world/round.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "platform/data_files.h"
#include "platform/sha256.h"
#include "world/golf_world.h"
#include "world/records.h"
#include "world/replay.h"

namespace {

// A par of zero or less means that none is known and shows as a dash; roundPar returns 0 to get
// the same.
std::string parText(int par) {
  return par > 0 ? std::to_string(par) : "-";
}

// The status line's note that the camera no longer follows the ball.
std::string followNote(const GolfWorld& world) {
  return world.followBall ? "" : "  Follow off";
}

// The hash of the course file's bytes; empty when it cannot be read.
std::string fileHash(const std::string& file) {
  std::string bytes;
  // An empty file still gets a hash, so an empty result means only that the reading failed.
  return readWholeFile(file, bytes) ? platform::sha256Hex(bytes) : "";
}

// How long a replayed stroke's aim shows before it is shot.
constexpr int32_t kReplayAimMillis = 900;

}  // namespace

// Only files that pass the check become holes, so the numbers shown to the player count the kept
// ones: with the second of three files skipped, the third is "Hole 2 of 2".
GolfRound::GolfRound(const std::vector<std::string>& files, std::ostream& errors) {
  for (const std::string& file : files) {
    const std::string problem = courseFileProblem(file);
    if (!problem.empty()) {
      errors << file << ": cannot open the course file: " << problem << "; the hole is skipped"
             << std::endl;
      continue;
    }
    holes_.push_back(Hole{file, courseFilePar(file), "", false});
  }
  // Sized after the loop, so that skipped files get no entry and one index serves both lists.
  player_.holes.resize(holes_.size());
}

// The pointer is kept as given and may be null, in which case no bests are looked up and nothing
// is recorded. The records must outlive their use here.
void GolfRound::setRecords(const std::string& name, Records* records) {
  player_.name = name;
  records_ = records;
}

void GolfRound::setReplays(platform::DataFiles* files, const std::string& folder,
                           std::ostream* errors) {
  replayFiles_ = files;
  replayFolder_ = folder;
  replayErrors_ = errors;
}

// Matches the replay's holes to the round's in one pass, by exact file text. Replay holes without
// a counterpart are passed over: a replay of A, B, C on a round of A, C fills entries 0 and 1 with
// A and C. This relies on the round's files standing in the replay in the same order, since an
// unmatched round hole holds up those after it.
void GolfRound::setReplay(const Replay& replay) {
  replaying_ = true;
  replayHoles_.assign(holes_.size(), Replay::Hole{});
  size_t next = 0;
  for (const Replay::Hole& h : replay.holes) {
    if (next < holes_.size() && holes_[next].file == h.file) replayHoles_[next++] = h;
  }
}

// Works in two phases over repeated calls: the first sets and shows the aim, a later one shoots
// it. With the aim shown at 5000 ms, the first call at 5900 ms or after shoots. The world is then
// no longer paused, so nothing more happens until the stroke has ended.
void GolfRound::replayTick(GolfWorld& world, int32_t now) {
  if (!replaying_ || !world.paused || world.won) return;
  const Replay::Hole& h = replayHoles_[current_];
  // The strokes already played are the index of the next shot, so no separate position has to be
  // kept; once the recorded shots run out, the replay stops shooting.
  const size_t stroke = static_cast<size_t>(world.strokes);
  if (stroke >= h.shots.size()) return;
  if (aimShownSince_ < 0) {
    world.aimAngle = h.shots[stroke].angle;
    world.aimPower = h.shots[stroke].power;
    // Where c puts the eye in a round: behind the ball along this aim.
    world.placeBehindBallInOpen(false);
    aimShownSince_ = now;
  } else if (now - aimShownSince_ >= kReplayAimMillis) {
    // Negative means that no aim is showing, so the next stroke gets its own full wait.
    aimShownSince_ = -1;
    world.shoot();
  }
}

// Starts the first hole from index onwards that can be read, marking those it passes as left out.
// When none can, it returns false with current_ unchanged, and next relies on that.
bool GolfRound::start(GolfWorld& world, size_t index) {
  for (size_t i = index; i < holes_.size(); ++i) {
    // Looked at before it is read, so that a hole left out leaves the world
    // as it stands: the hole just holed stays on the screen.
    const std::string problem = courseFileProblem(holes_[i].file);
    if (!problem.empty()) {
      std::cerr << holes_[i].file << ": cannot open the course file: " << problem << "; hole "
                << i + 1 << " is left out\n";
    }
    // Needed only as the key for the records, so without them the file is not hashed and the hash
    // stays empty, which also keeps holed from recording.
    const std::string hash = records_ && problem.empty() ? fileHash(holes_[i].file) : "";
    // readFile says on standard error why, for a file it cannot read after all.
    if (!problem.empty() || !world.readFile(holes_[i].file, holes_[i].file)) {
      holes_[i].leftOut = true;
      continue;
    }
    current_ = i;
    holes_[i].par = world.holePar;
    holes_[i].hash = hash;
    RoundPlayer::Hole& mine = player_.holes[i];
    // Clears what an earlier pass left here before the best is looked up, so the status line can
    // show the best from the first stroke.
    mine = RoundPlayer::Hole{};
    if (records_ && !hash.empty()) mine.best = records_->best(player_.name, hash);
    // The wraith replays the player's best shots; with an empty list the world's toggleWraith does
    // nothing.
    world.wraith.shots = mine.best ? mine.best->shots : std::vector<Shot>{};
    aimShownSince_ = -1;
    if (!world.startView) world.camera = CCamera();
    world.reset();
    world.startHoleAim();
    return true;
  }
  return false;
}

// Stores the hole's result first, because the totals, the scorecard and the replay are all built
// from player_. The round itself is recorded and its replay written only on the last hole, and
// only if no hole is missing a score or its shots.
void GolfRound::holed(const GolfWorld& world) {
  RoundPlayer::Hole& mine = player_.holes[current_];
  mine.strokes = world.strokes;
  mine.shots = world.shots;
  mine.outcomes = world.outcomes;
  const std::string& hash = holes_[current_].hash;
  // A hole set up by hand (no shots kept) or not read through start has
  // nothing to record.
  if (records_ && !hash.empty() && static_cast<int>(mine.shots.size()) == mine.strokes &&
      mine.strokes > 0) {
    mine.standing = records_->recordHole(player_.name, hash, mine.shots, platform::isoDate());
    // Read back after recording, so that the lines shown next use the best as the records now hold
    // it.
    mine.best = records_->best(player_.name, hash);
  }
  if (!onLastHole()) return;
  if (records_ && everyHoleHoled()) {
    player_.roundStanding =
        records_->recordRound(player_.name, hashes(), strokesSoFar(), platform::isoDate());
    player_.roundBest = records_->roundBest(player_.name, hashes());
  }
  printScorecard(world);
  if (everyHoleHoled()) writeReplay();
}

void GolfRound::printScorecard(const GolfWorld& world) const {
  std::ostream& out = world.console();
  for (const std::string& line : scorecard()) out << line << '\n';
  out << std::flush;
}

void GolfRound::next(GolfWorld& world) {
  if (onLastHole()) {
    // start overwrites entries as it goes, so the finished round is copied first and put back if
    // no hole can be read; its scorecard then stays intact.
    const std::vector<Hole> played = holes_;
    const RoundPlayer playedBy = player_;
    // The par is kept so that the round's total par is known before the holes are read again;
    // dropping the left-out mark gives such a hole another try.
    for (Hole& h : holes_) h = Hole{h.file, h.par, "", false};
    for (RoundPlayer::Hole& h : player_.holes) h = RoundPlayer::Hole{};
    player_.roundBest.reset();
    player_.roundStanding = Standing::First;
    if (!start(world, 0)) {
      holes_ = played;
      player_ = playedBy;
    }
  } else if (!start(world, current_ + 1)) {
    // The holes left could not be read: the round ends on the one just
    // holed, with what was played, rather than starting again unasked.
    current_ = holes_.size() - 1;
    printScorecard(world);
  }
}

// Counts up to and including the current hole. Negative strokes mark a hole without a score and
// add nothing: 3, left out, 4 gives 7 on the third hole.
int GolfRound::strokesSoFar() const {
  int strokes = 0;
  for (size_t i = 0; i <= current_ && i < holes_.size(); ++i) {
    if (player_.holes[i].strokes >= 0) strokes += player_.holes[i].strokes;
  }
  return strokes;
}

// One hole without a par makes the whole sum unknown, since a partial sum would mislead: 3, 4, 5
// gives 12, but 3, 0, 5 gives 0.
int GolfRound::roundPar() const {
  int par = 0;
  for (const Hole& h : holes_) {
    if (h.par <= 0) return 0;
    par += h.par;
  }
  return par;
}

// Also asks for one kept shot per stroke, as a replay could not reproduce the hole otherwise. A
// round without holes does not count as holed.
bool GolfRound::everyHoleHoled() const {
  for (const RoundPlayer::Hole& h : player_.holes) {
    if (h.strokes < 0 || h.shots.size() != static_cast<size_t>(h.strokes)) return false;
  }
  return !holes_.empty();
}

// Together, in playing order, the hashes are what the records know the round by, so a changed
// course file makes it a different round.
std::vector<std::string> GolfRound::hashes() const {
  std::vector<std::string> all;
  for (const Hole& h : holes_) all.push_back(h.hash);
  return all;
}

std::string GolfRound::statusLine(const GolfWorld& world) const {
  char power[32];
  std::snprintf(power, sizeof power, "%.1f", static_cast<double>(world.aimPower));
  const RoundPlayer::Hole& mine = player_.holes[current_];
  const std::string best = mine.best ? "  Best " + std::to_string(mine.best->strokes) : "";
  const std::string wraith =
      world.wraithOn() ? "  Wraith " + std::to_string(world.wraith.shots.size()) : "";
  // The stroke about to be played: 1 on the tee.
  return std::string(replaying_ ? "Replay  " : "") + "Hole " + std::to_string(current_ + 1) +
         " of " + std::to_string(holes_.size()) + "  Par " + parText(holes_[current_].par) + best +
         "  Stroke " + std::to_string(world.strokes + 1) + "  Power " + power + wraith +
         followNote(world);
}

// Relies on holed having stored the current hole's strokes, which the total includes.
std::string GolfRound::holedLine() const {
  const int strokes = strokesSoFar();
  if (onLastHole()) {
    const std::string best =
        player_.roundBest ? ", best " + std::to_string(*player_.roundBest) : "";
    return "Round over: " + std::to_string(strokes) + (strokes == 1 ? " stroke" : " strokes") +
           ", par " + parText(roundPar()) + best + ". Return: play again";
  }
  return "Hole " + std::to_string(current_ + 1) + " of " + std::to_string(holes_.size()) +
         ", par " + parText(holes_[current_].par) + ". Total " + std::to_string(strokes) +
         " (par " + parText(roundPar()) + "). Return: next hole";
}

// The standing means something only beside a best from the records, so without one the line is
// empty, as it is for a worse result.
std::string GolfRound::standingLine() const {
  const RoundPlayer::Hole& mine = player_.holes[current_];
  if (!mine.best || mine.strokes < 0) return "";
  switch (mine.standing) {
    case Standing::First:
    case Standing::NewBest:
      return "New best";
    case Standing::EqualsBest:
      return "Equals your best";
    case Standing::Worse:
      break;
  }
  return "";
}

// Lists the whole round, unlike strokesSoFar, so holes not yet reached appear too, with a dash for
// their score.
std::vector<std::string> GolfRound::scorecard() const {
  std::vector<std::string> lines;
  int strokes = 0;
  for (size_t i = 0; i < holes_.size(); ++i) {
    // A hole whose file could no longer be read when its turn came has no score.
    const RoundPlayer::Hole& h = player_.holes[i];
    const std::string best = h.best ? " (best " + std::to_string(h.best->strokes) + ")" : "";
    lines.push_back("Hole " + std::to_string(i + 1) + " par " + parText(holes_[i].par) + ": " +
                    (h.strokes >= 0      ? std::to_string(h.strokes)
                     : holes_[i].leftOut ? std::string("left out")
                                         : std::string("-")) +
                    best);
    if (h.strokes >= 0) strokes += h.strokes;
  }
  const std::string best =
      player_.roundBest ? " (best " + std::to_string(*player_.roundBest) + ")" : "";
  lines.push_back("Total par " + parText(roundPar()) + ": " + std::to_string(strokes) + best);
  return lines;
}

std::string GolfRound::replayText() const {
  Replay replay;
  replay.name = player_.name;
  for (size_t i = 0; i < holes_.size(); ++i) {
    std::error_code ec;
    // Made absolute so that the replay still finds the course when run from another folder; if
    // that fails, the path is written as given.
    const std::filesystem::path absolute = std::filesystem::absolute(holes_[i].file, ec);
    Replay::Hole h;
    h.file = ec ? holes_[i].file : absolute.lexically_normal().string();
    h.hash = holes_[i].hash;
    h.shots = player_.holes[i].shots;
    h.outcomes = player_.holes[i].outcomes;
    replay.holes.push_back(std::move(h));
  }
  return formatReplay(replay);
}

// An empty problem text means success at each step, so the file is created only once the folder is
// there. A failure is reported at most once for this object, and the round goes on either way.
void GolfRound::writeReplay() {
  if (!replayFiles_ || replayFolder_.empty()) return;
  std::string problem = replayFiles_->makeFolder(replayFolder_);
  std::string written;
  if (problem.empty()) {
    problem =
        replayFiles_->create(replayFolder_, platform::fileStamp(), ".txt", replayText(), written);
  }
  // A data folder that cannot be written costs one message, the records'.
  if (problem.empty() || replayProblemSaid_ || !replayErrors_) return;
  if (records_ && records_->problemSaid()) return;
  replayProblemSaid_ = true;
  *replayErrors_ << "wraithputt: cannot write a replay in " << replayFolder_ << ": " << problem
                 << "; the round plays on without one" << std::endl;
}
