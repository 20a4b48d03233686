#pragma once
// GolfRound: a round of holes, one course file each, played in order. The
// world holds a pointer to the round it plays (none for the single hole of
// config.txt); the round reads each hole into the world, keeps the strokes
// of the holes holed, and writes the texts the frame shows for it.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

class GolfWorld;

class GolfRound {
 public:
  struct Hole {
    std::string file;
    int par = 0;       // 0: the file gives none (shown as "-")
    int strokes = -1;  // strokes of the holing, -1 until it is holed
    bool leftOut = false;  // its file could not be read when its turn came
  };

  // Keeps the files that can be opened, in order, with their pars, and tells
  // `errors` about each one that cannot and is left out.
  GolfRound(const std::vector<std::string>& files, std::ostream& errors);

  size_t count() const { return holes_.size(); }
  size_t current() const { return current_; }
  const Hole& hole(size_t index) const { return holes_[index]; }

  // Reads hole `index` into the world: its course, ball, hole and camera (the
  // file's camera record, else the camera's first position), then starts it.
  // A file that can no longer be read is left out for the next one; false
  // when none from `index` to the last can be read.
  bool start(GolfWorld& world, size_t index);
  // The world has holed the ball: keeps the strokes, and after the last hole
  // writes the scorecard to the world's console.
  void holed(const GolfWorld& world);
  // Return in the holed state: the next hole, or after the last the round
  // again from its first hole. When no later hole can be read the round is
  // over where it stands, with its scorecard; when no hole can be read for a
  // new round, the round just played stays over.
  void next(GolfWorld& world);

  bool onLastHole() const { return current_ + 1 == holes_.size(); }

  // "Hole 3 of 9  Par 3  Stroke 2  Power 15.0", shown while aiming.
  std::string statusLine(const GolfWorld& world) const;
  // The line under the score text once holed, e.g.
  // "Hole 3 of 9, par 3. Total 11 (par 27). Return: next hole": the strokes
  // so far and the par of the whole round.
  std::string holedLine() const;
  // "Hole 1 par 3: 2" per hole ("Hole 2 par 3: left out" for one whose file
  // could not be read), then "Total par 27: 31".
  std::vector<std::string> scorecard() const;

 private:
  // The strokes of the holes up to the current one.
  int strokesSoFar() const;
  // Writes the scorecard to the world's console.
  void printScorecard(const GolfWorld& world) const;
  // The round's par; 0 when a hole has none.
  int roundPar() const;

  std::vector<Hole> holes_;
  size_t current_ = 0;
};
