/*
 * Runs a round from the list of course files to the final scorecard. start() reads a hole into the
 * world and startTurn() hands the ball to the player at order_[turn_]; holed() then stores the
 * result, and next() moves on to the next turn, the next hole or a fresh round. current_, turn_
 * and order_ say where the round stands, and the text methods below read them along with the
 * per-player results. holes_, each player's holes and the pars from ParLook share one index, so
 * their order must stay the same. Records and replays are optional and are passed over while their
 * pointers are null.
 */
#include "play/round.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <numeric>
#include <system_error>

#include "platform/clock.h"
#include "platform/data_files.h"
#include "platform/printable_text.h"
#include "platform/regular_file.h"
#include "platform/writer_thread.h"
#include "play/follow.h"
#include "play/par_standing.h"
#include "play/par_look.h"
#include "play/records.h"
#include "play/replay.h"
#include "world/golf_world.h"

namespace {

// Zero and the negative kParNotRead both come out as a dash, so callers can pass a par without
// checking it first.
std::string parText(int par) {
  return par > 0 ? std::to_string(par) : "-";
}

// The status line's note that the camera no longer follows the ball.
std::string followNote(const GolfWorld& world) {
  return world.follow.on ? "" : "  Follow off";
}

// A negative count marks a hole this player has no score on; zero would still be printed as a
// number.
std::string scoreText(const RoundPlayer::Hole& h) {
  return h.strokes >= 0 ? std::to_string(h.strokes) : "-";
}

std::string strokesText(int strokes) {
  return std::to_string(strokes) + (strokes == 1 ? " stroke" : " strokes");
}

}  // namespace

GolfRound::GolfRound(const std::vector<std::string>& files, std::ostream& errors,
                     const std::vector<std::string>& players, int strokeLimit)
    : strokeLimit_(strokeLimit) {
  // Each file is opened once here, to leave out at once one that cannot be;
  // the first few stay open for the look at their pars (play/par_look.h).
  const size_t held = ParLook::heldOpenShare();
  // Gets one entry for each entry of holes_, in the same order, because par() uses a hole's index
  // directly on the looked-up pars.
  std::vector<ParLook::File> toLookAt;
  for (const std::string& file : files) {
    std::string problem;
    const int fd = platform::openRegularFile(file.c_str(), problem);
    if (fd < 0) {
      errors << platform::printableText(file) << ": cannot open the course file: " << problem
             << "; the hole is skipped" << std::endl;
      continue;
    }
    // The count is taken before the hole is added and leaves out files that failed to open. With a
    // share of 2 and files A, a missing one, B and C, the descriptors of A and B are kept, while C
    // is closed and passed on as -1.
    const bool hold = holes_.size() < held;
    if (!hold) ::close(fd);
    holes_.push_back(Hole{file, kParNotRead, "", false});
    toLookAt.push_back({file, hold ? fd : -1});
  }
  parLook_ = std::make_unique<ParLook>(std::move(toLookAt));
  // There is at least one player even when no names are given, so atBall() and winners() have
  // someone to return.
  players_.resize(std::max<size_t>(players.size(), 1));
  for (size_t p = 0; p < players.size(); ++p) players_[p].name = players[p];
  for (RoundPlayer& p : players_) p.holes.resize(holes_.size());
  order_.resize(players_.size());
  // Fills in 0, 1, 2 and so on, the order in which the players were given. The entries are indexes
  // into players_, which itself is not reordered.
  std::iota(order_.begin(), order_.end(), size_t{0});
}

GolfRound::~GolfRound() = default;

// The par found by start() wins once the hole has been read, and that includes a 0 for a file
// without one. Before that the answer comes from the background look, which can make the caller
// wait.
int GolfRound::par(size_t index) const {
  if (holes_[index].par != kParNotRead) return holes_[index].par;
  return parLook_->pars()[index];
}

void GolfRound::setRecords(Records* records) {
  records_ = records;
}

void GolfRound::setReplays(platform::DataFiles* files, const std::string& folder,
                           std::ostream* errors, platform::WriterThread* writer) {
  replayFiles_ = files;
  replayFolder_ = folder;
  replayErrors_ = errors;
  replayWriter_ = writer;
}

// current_, turn_ and the players' results change only after a file has been read, so a false
// return leaves them alone apart from the leftOut marks. next() depends on this when it falls back
// to the round just played.
bool GolfRound::start(GolfWorld& world, size_t index) {
  for (size_t i = index; i < holes_.size(); ++i) {
    // One open: the hash is of the very bytes the reader read, and a file
    // that cannot be opened leaves the world as it stands (the hole just
    // holed stays on the screen). A course the reader refuses says why itself.
    CourseFileRead how;
    // The hash serves as the key for records, so it is asked for only when there are any.
    // Otherwise it stays empty, and holed() takes that as nothing to record.
    how.hash = records_ != nullptr;
    if (!world.readFile(holes_[i].file, holes_[i].file, &how)) {
      if (!how.problem.empty()) {
        std::cerr << platform::printableText(holes_[i].file)
                  << ": cannot open the course file: " << how.problem << "; hole " << i + 1
                  << " is left out\n";
      }
      holes_[i].leftOut = true;
      continue;
    }
    const std::string& hash = how.sha256;
    current_ = i;
    holeStartedAt_ = platform::clockMillis();
    // From here on par() answers from this value and no longer asks the background look for this
    // hole.
    holes_[i].par = world.holePar;
    holes_[i].hash = hash;
    for (RoundPlayer& p : players_) {
      RoundPlayer::Hole& mine = p.holes[i];
      // Clears what an earlier playing of the hole left behind before the stored best is looked up
      // for this player and this file content.
      mine = RoundPlayer::Hole{};
      if (records_ && !hash.empty()) mine.best = records_->best(p.name, hash);
    }
    // Must come before startTurn(), which finds its player through turn_.
    turn_ = 0;
    startTurn(world);
    return true;
  }
  return false;
}

void GolfRound::startTurn(GolfWorld& world) {
  const RoundPlayer::Hole& mine = players_[atBall()].holes[current_];
  // The empty list matters as much as the full one: without it a player with no best would see the
  // wraith of the player before.
  world.wraith.shots = mine.best ? mine.best->shots : std::vector<Shot>{};
  turnStarts();
  // The previous turn has moved the camera. When the course gives no view of its own it goes back
  // to the default before the world is reset and the aim is set up.
  if (!world.startView) world.camera = CCamera();
  world.reset();
  startHoleAim(world);
}

// Stores the result for the player at the ball, so it has to run before next() changes turn_ or
// order_. The part after the early return runs once a round, when the last player finishes the
// last hole.
void GolfRound::holed(const GolfWorld& world) {
  RoundPlayer& player = players_[atBall()];
  RoundPlayer::Hole& mine = player.holes[current_];
  mine.pickedUp = world.pickedUp;
  mine.strokes = world.pickedUp ? pickedUpStrokes(world) : world.strokes;
  mine.shots = world.shots;
  mine.outcomes = world.outcomes;
  const std::string& hash = holes_[current_].hash;
  // A hole set up by hand (no shots kept) or not read through start has
  // nothing to record, and a picked-up ball sets no best.
  if (records_ && !hash.empty() && !mine.pickedUp &&
      static_cast<int>(mine.shots.size()) == mine.strokes && mine.strokes > 0) {
    // The standing compares this holing with the best before it. The best is fetched again
    // afterwards so that the scorecard shows the updated figure.
    mine.standing = records_->recordHole(player.name, hash, mine.shots, platform::isoDate());
    mine.best = records_->best(player.name, hash);
  }
  if (!onLastHole() || !lastTurn()) return;
  // Round records come before the scorecard because it prints roundBest. A player who picked up on
  // a hole, or has no score on one that was left out, gets neither a round record nor a replay.
  for (size_t p = 0; p < players_.size(); ++p) {
    if (!records_ || !everyHoleHoled(p)) continue;
    players_[p].roundStanding =
        records_->recordRound(players_[p].name, hashes(), total(p), platform::isoDate());
    players_[p].roundBest = records_->roundBest(players_[p].name, hashes());
  }
  printScorecard(world);
  for (size_t p = 0; p < players_.size(); ++p) {
    if (everyHoleHoled(p)) writeReplay(p);
  }
}

void GolfRound::printScorecard(const GolfWorld& world) const {
  std::ostream& out = world.console();
  for (const std::string& line : scorecard()) out << line << '\n';
  out << std::flush;
}

void GolfRound::next(GolfWorld& world) {
  if (!lastTurn()) {
    ++turn_;
    startTurn(world);
    return;
  }
  if (onLastHole()) {
    // The results must be wiped before start() can fill them again, and only then is it known
    // whether a file can be read. These copies bring the finished round back if none can. current_
    // and turn_ need no copy, since a failed start() does not touch them.
    const std::vector<Hole> played = holes_;
    const std::vector<RoundPlayer> playedBy = players_;
    const std::vector<size_t> playedOrder = order_;
    // Keeps the file and the known par but drops the hash and the leftOut mark, so a file that
    // could not be read last time is tried again.
    for (Hole& h : holes_) h = Hole{h.file, h.par, "", false};
    for (RoundPlayer& p : players_) {
      for (RoundPlayer::Hole& h : p.holes) h = RoundPlayer::Hole{};
      p.roundBest.reset();
      p.roundStanding = Standing::First;
    }
    // Honours from the finished round do not carry over; the new one begins in the order given.
    std::iota(order_.begin(), order_.end(), size_t{0});
    if (!start(world, 0)) {
      holes_ = played;
      players_ = playedBy;
      order_ = playedOrder;
    }
    return;
  }
  // Honours: the order of this hole, sorted by its scores. The sort is stable,
  // so players on the same score keep the order they played it in.
  const std::vector<size_t> played = order_;
  // Has to happen before start(), which moves current_ on and gives the ball to order_[0]. With
  // order 0, 1, 2 and scores 4, 3, 4 the new order is 1, 0, 2.
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
    return players_[a].holes[current_].strokes < players_[b].holes[current_].strokes;
  });
  if (!start(world, current_ + 1)) {
    // The holes left could not be read: the round ends on the one just
    // holed, with what was played, rather than starting again unasked.
    order_ = played;
    // Moving to the last index makes onLastHole() true, so the texts say the round is over and the
    // next Return begins a new one. turn_ is still on the last turn, and the restored order keeps
    // the same player at the ball.
    current_ = holes_.size() - 1;
    printScorecard(world);
  }
}

// One more than the limit, so picking up scores worse than holing on the last permitted stroke:
// with a limit of 7 it counts as 8. The world is not used here, but an override may need it.
int GolfRound::pickedUpStrokes(const GolfWorld&) const {
  return strokeLimit() + 1;
}

int GolfRound::strokeLimit() const {
  // A limit given to the constructor applies as it is, including 0 for none. Otherwise a par 3
  // hole allows 3 + 4 = 7 strokes and one without a par allows 8. The check for an empty round
  // keeps par() from indexing into nothing.
  if (strokeLimit_ != kHoleStrokeLimit) return strokeLimit_;
  const int par = holes_.empty() ? 0 : this->par(current_);
  return par > 0 ? par + kLimitOverPar : kLimitWithoutPar;
}

// The test waits until the world is paused, so the last permitted stroke can still drop: with a
// limit of 7, holing on the seventh sets won and the ball is not picked up.
bool GolfRound::mustPickUp(const GolfWorld& world) const {
  const int limit = strokeLimit();
  return limit > 0 && world.paused && !world.won && world.strokes >= limit;
}

// Negative counts are raised to zero, so a hole without a score does not lower the sum. The second
// loop condition covers a round with no holes, where current_ is 0 but there is nothing to read.
int GolfRound::strokesSoFar(size_t player) const {
  int strokes = 0;
  for (size_t i = 0; i <= current_ && i < holes_.size(); ++i) {
    strokes += std::max(players_[player].holes[i].strokes, 0);
  }
  return strokes;
}

int GolfRound::total(size_t player) const {
  int strokes = 0;
  for (const RoundPlayer::Hole& h : players_[player].holes) strokes += std::max(h.strokes, 0);
  return strokes;
}

// Keeps the players tied on the lowest total seen so far and starts the list again when a lower
// one turns up. Totals 31, 29, 29 give first 0, then 1, then 1 and 2. The result is never empty
// because there is at least one player, which scorecard() relies on when it takes the first entry.
std::vector<size_t> GolfRound::winners() const {
  std::vector<size_t> best;
  for (size_t p = 0; p < players_.size(); ++p) {
    if (!best.empty() && total(p) > total(best[0])) continue;
    if (!best.empty() && total(p) < total(best[0])) best.clear();
    best.push_back(p);
  }
  return best;
}

std::string GolfRound::winnerNames() const {
  std::string names;
  for (size_t w : winners()) names += (names.empty() ? "" : ", ") + players_[w].name;
  return names;
}

// A single hole without a par makes the whole sum 0, shown as a dash, because a partial sum would
// look like the par of the full round.
int GolfRound::roundPar() const {
  int par = 0;
  for (size_t i = 0; i < holes_.size(); ++i) {
    if (holes_[i].leftOut) continue;
    if (this->par(i) <= 0) return 0;
    par += this->par(i);
  }
  return par;
}

// The shot count must equal the score, so a result without its full list of strokes does not pass.
// A round without holes is refused explicitly, as the loop alone would accept it.
bool GolfRound::everyHoleHoled(size_t player) const {
  for (const RoundPlayer::Hole& h : players_[player].holes) {
    if (h.strokes < 0 || h.pickedUp || h.shots.size() != static_cast<size_t>(h.strokes)) {
      return false;
    }
  }
  return !holes_.empty();
}

// One hash per hole in playing order. recordRound() and roundBest() must be given the same list,
// since it is what identifies the round in the records.
std::vector<std::string> GolfRound::hashes() const {
  std::vector<std::string> all;
  for (const Hole& h : holes_) all.push_back(h.hash);
  return all;
}

std::string GolfRound::statusLine(const GolfWorld& world) const {
  char power[32];
  std::snprintf(power, sizeof power, "%.1f", static_cast<double>(world.aimPower));
  const RoundPlayer& player = players_[atBall()];
  const RoundPlayer::Hole& mine = player.holes[current_];
  const std::string best = mine.best ? "  Best " + std::to_string(mine.best->strokes) : "";
  const std::string wraith =
      world.wraithOn() ? "  Wraith " + std::to_string(world.wraith.shots.size()) : "";
  // The stroke about to be played: 1 on the tee.
  const std::string line = statusPrefix() + "Hole " + std::to_string(current_ + 1) + " of " +
                           std::to_string(holes_.size()) + "  Par " + parText(par(current_)) +
                           best + "  Stroke " + std::to_string(world.strokes + 1) + "  Power " +
                           power + wraith + followNote(world);
  return players_.size() == 1 ? line : player.name + "  " + line;
}

std::vector<std::string> GolfRound::holedLines() const {
  const size_t p = atBall();
  const RoundPlayer::Hole& mine = players_[p].holes[current_];
  const std::string number = std::to_string(current_ + 1) + " of " + std::to_string(holes_.size()) +
                             ", par " + parText(par(current_));
  const int strokes = strokesSoFar(p);
  // Against the par of the holes this player has played so far, not the
  // whole round's: a running total means nothing against the round's par.
  int played = 0, parPlayed = 0;
  // Once one played hole has no par the comparison is dropped by passing 0 instead of parPlayed.
  // Holes without a score are skipped in both the count and the par, so a left-out hole does not
  // make the player look under par.
  bool everyPar = true;
  for (size_t i = 0; i <= current_ && i < holes_.size(); ++i) {
    if (players_[p].holes[i].strokes < 0) continue;
    ++played;
    everyPar = everyPar && par(i) > 0;
    parPlayed += par(i);
  }
  const std::string total = totalAgainstPar(strokes, everyPar ? parPlayed : 0, played) + ". ";
  std::vector<std::string> lines;
  if (players_.size() == 1) {
    // A picked-up ball says so in the score text above.
    if (onLastHole()) {
      const std::string best =
          players_[0].roundBest ? ", best " + std::to_string(*players_[0].roundBest) : "";
      lines = {"Round over: " + strokesText(strokes) + ", par " + parText(roundPar()) + best +
               ". Return: play again"};
    } else {
      lines = {"Hole " + number + ". " + total + "Return: next hole"};
    }
  } else {
    std::string then;
    if (!lastTurn()) {
      // turn_ + 1 is a valid index here because lastTurn() has just been ruled out.
      then = "Return: " + players_[order_[turn_ + 1]].name + " to play";
    } else if (onLastHole()) {
      then = "Round over. Return: play again";
    } else {
      then = "Return: next hole";
    }
    lines = {players_[p].name + ": " + (mine.pickedUp ? "Picked up, " : "") + scoreText(mine) +
                 " on hole " + number,
             total + then};
  }
  const std::string standing = standingLine();
  if (!standing.empty()) lines.push_back(standing);
  return lines;
}

std::vector<std::string> GolfRound::titleLines(const GolfWorld& world) const {
  // Any one of these ends the title: a later player's turn, a stroke played, the ball holed or the
  // time used up. A restart of the hole does not bring it back once the time has passed, as
  // holeStartedAt_ is set only in start().
  if (turn_ != 0 || world.strokes > 0 || world.won ||
      platform::clockMillis() - holeStartedAt_ >= kTitleMillis) {
    return {};
  }
  std::vector<std::string> lines;
  if (!world.holeName.empty()) lines.push_back(world.holeName);
  if (players_.size() > 1 && current_ > 0) {
    lines.push_back(players_[order_[0]].name + " has the honour");
  }
  if (lines.empty()) return lines;
  // Added last and at the front, so that the emptiness check above looks only at the name and the
  // honour.
  lines.insert(lines.begin(), "Hole " + std::to_string(current_ + 1));
  return lines;
}

std::string GolfRound::scoreFirstLine(const GolfWorld& world) const {
  if (players_.size() == 1) return "";
  return players_[atBall()].name + (world.pickedUp ? " picked up" : " scored");
}

std::string GolfRound::standingLine() const {
  const RoundPlayer::Hole& mine = players_[atBall()].holes[current_];
  // best is filled only from the records, so this also covers a round that keeps none. The stroke
  // check matters before holing, when best may already be set but standing does not yet describe a
  // result.
  if (!mine.best || mine.strokes < 0 || mine.pickedUp) return "";
  switch (mine.standing) {
    case Standing::First:
    case Standing::NewBest:
      return "New best";
    case Standing::EqualsBest:
      return "Equals your best";
    case Standing::Worse:
    case Standing::NotKept:
      break;
  }
  return "";
}

std::vector<GolfRound::TableRow> GolfRound::table() const {
  std::vector<TableRow> rows = {{"", "Hole " + std::to_string(current_ + 1), "Total"}};
  for (size_t p = 0; p < players_.size(); ++p) {
    rows.push_back({players_[p].name, scoreText(players_[p].holes[current_]),
                    std::to_string(strokesSoFar(p))});
  }
  // The winner's row puts its whole text in the first cell and leaves the other two empty, keeping
  // three cells in each row.
  if (onLastHole()) rows.push_back({"Winner: " + winnerNames(), "", ""});
  return rows;
}

std::vector<std::string> GolfRound::scorecard() const {
  std::vector<std::string> lines;
  if (players_.size() == 1) {
    const RoundPlayer& player = players_[0];
    for (size_t i = 0; i < holes_.size(); ++i) {
      const RoundPlayer::Hole& h = player.holes[i];
      const std::string best = h.best ? " (best " + std::to_string(h.best->strokes) + ")" : "";
      lines.push_back("Hole " + std::to_string(i + 1) + " par " + parText(par(i)) + ": " +
                      (h.strokes < 0 && holes_[i].leftOut ? "left out" : scoreText(h)) + best);
    }
    const std::string best =
        player.roundBest ? " (best " + std::to_string(*player.roundBest) + ")" : "";
    lines.push_back("Total par " + parText(roundPar()) + ": " + std::to_string(total(0)) + best);
    return lines;
  }
  // "Ann 2, Bob 3"
  auto perPlayer = [&](auto text) {
    std::string s;
    for (size_t p = 0; p < players_.size(); ++p) {
      s += (p > 0 ? ", " : "") + players_[p].name + " " + text(p);
    }
    return s;
  };
  for (size_t i = 0; i < holes_.size(); ++i) {
    // A hole whose file could no longer be read when its turn came has no score.
    lines.push_back("Hole " + std::to_string(i + 1) + " par " + parText(par(i)) + ": " +
                    (holes_[i].leftOut ? std::string("left out") : perPlayer([&](size_t p) {
                      return scoreText(players_[p].holes[i]);
                    })));
  }
  lines.push_back("Total par " + parText(roundPar()) + ": " +
                  perPlayer([&](size_t p) { return std::to_string(total(p)); }));
  // Tied winners share the same total, so the first one's figure stands for them all.
  lines.push_back("Winner: " + winnerNames() + " (" + std::to_string(total(winners()[0])) + ")");
  return lines;
}

std::string GolfRound::replayText(size_t player) const {
  Replay replay;
  replay.name = players_[player].name;
  for (size_t i = 0; i < holes_.size(); ++i) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(holes_[i].file, ec);
    Replay::Hole h;
    // An absolute path lets the replay name the course independently of the working directory. If
    // it cannot be worked out, the path is kept as it was given.
    h.file = ec ? holes_[i].file : absolute.lexically_normal().string();
    h.hash = holes_[i].hash;
    h.shots = players_[player].holes[i].shots;
    h.outcomes = players_[player].holes[i].outcomes;
    replay.holes.push_back(std::move(h));
  }
  return formatReplay(replay);
}

void GolfRound::writeReplay(size_t player) {
  if (!replayFiles_ || replayFolder_.empty()) return;
  // Written on the writer thread, after the records: the round's last frame
  // waits for neither.
  auto write = [this, stamp = platform::fileStamp(), text = replayText(player)] {
    // Runs on the writer thread when there is one. The stamp and the text were made beforehand and
    // are held by value, so next() may clear the players' results meanwhile. The folder, the files
    // and the records are reached through the round itself, which must therefore outlive a posted
    // job.
    std::string problem = replayFiles_->makeFolder(replayFolder_);
    std::string written;
    if (problem.empty()) {
      problem = replayFiles_->create(replayFolder_, stamp, ".txt", text, written);
    }
    // A data folder that cannot be written costs one message, the records'.
    if (problem.empty() || replayProblemSaid_ || !replayErrors_) return;
    // Works because the records are written first: by now they have already reported a failure of
    // their own.
    if (records_ && records_->problemSaid()) return;
    replayProblemSaid_ = true;
    *replayErrors_ << "wraithputt: cannot write a replay in " << replayFolder_ << ": " << problem
                   << "; the round plays on without one" << std::endl;
  };
  if (replayWriter_) {
    replayWriter_->post(std::move(write));
  } else {
    write();
  }
}

std::vector<std::string> launcherRoundFiles(const std::string& dir) {
  namespace fs = std::filesystem;
  // The number is kept beside the name so that sorting goes by value: hole2.txt comes before
  // hole10.txt, which plain text order would reverse.
  std::vector<std::pair<unsigned long, std::string>> found;
  std::error_code error;
  // Errors go into the error code rather than being thrown. A missing folder gives an empty list,
  // and a failure partway through ends the loop with the names found so far.
  for (fs::directory_iterator it(fs::path(dir) / "round", error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    // hole, a number, .txt: as the launcher's pattern takes them.
    const size_t digits = name.size() > 8 ? name.size() - 8 : 0;
    // The 8 characters taken off are "hole" and ".txt", so hole12.txt has 10 - 8 = 2 digits.
    // Shorter names count as 0 and are rejected before the comparisons index into them. At most 9
    // digits keeps the value within unsigned long, so the conversion below cannot overflow.
    if (digits == 0 || digits > 9 || name.compare(0, 4, "hole") != 0 ||
        name.compare(name.size() - 4, 4, ".txt") != 0 ||
        !std::all_of(name.begin() + 4, name.end() - 4,
                     [](unsigned char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    found.emplace_back(std::stoul(name.substr(4, digits)), "round/" + name);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> files;
  for (auto& f : found) files.push_back(std::move(f.second));
  return files;
}
