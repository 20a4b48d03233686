#include "world/round.h"

#include <cstdio>
#include <iostream>

#include "world/golf_world.h"

namespace {

std::string parText(int par) {
  return par > 0 ? std::to_string(par) : "-";
}

// The status line's note that the camera no longer follows the ball.
std::string followNote(const GolfWorld& world) {
  return world.followBall ? "" : "  Follow off";
}

}  // namespace

GolfRound::GolfRound(const std::vector<std::string>& files, std::ostream& errors) {
  for (const std::string& file : files) {
    const std::string problem = courseFileProblem(file);
    if (!problem.empty()) {
      errors << file << ": cannot open the course file: " << problem << "; the hole is skipped"
             << std::endl;
      continue;
    }
    holes_.push_back(Hole{file, courseFilePar(file)});
  }
}

bool GolfRound::start(GolfWorld& world, size_t index) {
  for (size_t i = index; i < holes_.size(); ++i) {
    // Looked at before it is read, so that a hole left out leaves the world
    // as it stands: the hole just holed stays on the screen.
    const std::string problem = courseFileProblem(holes_[i].file);
    if (!problem.empty()) {
      std::cerr << holes_[i].file << ": cannot open the course file: " << problem << "; hole "
                << i + 1 << " is left out\n";
    }
    // readFile says on standard error why, for a file it cannot read after all.
    if (!problem.empty() || !world.readFile(holes_[i].file, holes_[i].file)) {
      holes_[i].leftOut = true;
      continue;
    }
    current_ = i;
    holes_[i].par = world.holePar;
    holes_[i].strokes = -1;
    if (!world.startView) world.camera = CCamera();
    world.reset();
    world.startHoleAim();
    return true;
  }
  return false;
}

void GolfRound::holed(const GolfWorld& world) {
  holes_[current_].strokes = world.strokes;
  if (onLastHole()) printScorecard(world);
}

void GolfRound::printScorecard(const GolfWorld& world) const {
  std::ostream& out = world.console();
  for (const std::string& line : scorecard()) out << line << '\n';
  out << std::flush;
}

void GolfRound::next(GolfWorld& world) {
  if (onLastHole()) {
    const std::vector<Hole> played = holes_;
    for (Hole& h : holes_) h = Hole{h.file, h.par};
    if (!start(world, 0)) holes_ = played;
  } else if (!start(world, current_ + 1)) {
    // The holes left could not be read: the round ends on the one just
    // holed, with what was played, rather than starting again unasked.
    current_ = holes_.size() - 1;
    printScorecard(world);
  }
}

int GolfRound::strokesSoFar() const {
  int strokes = 0;
  for (size_t i = 0; i <= current_ && i < holes_.size(); ++i) {
    if (holes_[i].strokes >= 0) strokes += holes_[i].strokes;
  }
  return strokes;
}

int GolfRound::roundPar() const {
  int par = 0;
  for (const Hole& h : holes_) {
    if (h.par <= 0) return 0;
    par += h.par;
  }
  return par;
}

std::string GolfRound::statusLine(const GolfWorld& world) const {
  char power[32];
  std::snprintf(power, sizeof power, "%.1f", static_cast<double>(world.aimPower));
  // The stroke about to be played: 1 on the tee.
  return "Hole " + std::to_string(current_ + 1) + " of " + std::to_string(holes_.size()) +
         "  Par " + parText(holes_[current_].par) + "  Stroke " +
         std::to_string(world.strokes + 1) + "  Power " + power + followNote(world);
}

std::string GolfRound::holedLine() const {
  const int strokes = strokesSoFar();
  if (onLastHole()) {
    return "Round over: " + std::to_string(strokes) + (strokes == 1 ? " stroke" : " strokes") +
           ", par " + parText(roundPar()) + ". Return: play again";
  }
  return "Hole " + std::to_string(current_ + 1) + " of " + std::to_string(holes_.size()) +
         ", par " + parText(holes_[current_].par) + ". Total " + std::to_string(strokes) +
         " (par " + parText(roundPar()) + "). Return: next hole";
}

std::vector<std::string> GolfRound::scorecard() const {
  std::vector<std::string> lines;
  int strokes = 0;
  for (size_t i = 0; i < holes_.size(); ++i) {
    // A hole whose file could no longer be read when its turn came has no score.
    const Hole& h = holes_[i];
    lines.push_back("Hole " + std::to_string(i + 1) + " par " + parText(h.par) + ": " +
                    (h.strokes >= 0 ? std::to_string(h.strokes)
                     : h.leftOut    ? std::string("left out")
                                    : std::string("-")));
    if (h.strokes >= 0) strokes += h.strokes;
  }
  lines.push_back("Total par " + parText(roundPar()) + ": " + std::to_string(strokes));
  return lines;
}
