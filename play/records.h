#pragma once
// Records: each player's best on each hole and on each round, kept in a plain
// text file that a person can read and diff:
//
//   wraithputt records 1
//   hole alice 3f2a...e1 2 2026-12-21T08:33:00Z 45:15 93:7.5
//   round alice 31 2026-12-21T08:40:00Z 3f2a...e1,9bc1...07,...
//
// A hole is known by the SHA-256 of its course file, so an edited hole starts
// afresh and a renamed one keeps its record; a round by the ordered list of
// its holes' hashes. A hole's line carries the best's strokes as angle:power,
// each float written with 9 significant digits so it reads back to the same
// bits. Spaces and '%' in a name are written %20 and %25. Lines this game
// does not know are kept as they are.
//
// Every record is merged into the file at once, under the file's lock, so two
// games running at the same time keep each other's records. A file that cannot
// be read is moved aside (records.txt.bad-YYYYMMDD-HHMMSS) and a fresh one is
// started; a folder that cannot be written costs one message, and the records
// are then kept in memory for this game only.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "world/shot.h"

namespace platform {
class DataFiles;
}

struct HoleBest {
  int strokes = 0;
  std::string date;
  std::vector<Shot> shots;  // strokes of them
};

// How a score stands against the best before it.
enum class Standing { First, NewBest, EqualsBest, Worse };

class Records {
 public:
  // Records kept in memory only, for this game.
  Records() = default;
  // Records kept in `folder`/records.txt through `files`; problems go to
  // `errors`. Reads the file at once.
  Records(platform::DataFiles& files, std::string folder, std::ostream& errors);

  std::optional<HoleBest> best(const std::string& name, const std::string& holeHash) const;
  std::optional<int> roundBest(const std::string& name,
                               const std::vector<std::string>& holeHashes) const;

  // A hole holed in shots.size() strokes; a new best replaces the old, an
  // equal one keeps the older.
  Standing recordHole(const std::string& name, const std::string& holeHash,
                      const std::vector<Shot>& shots, const std::string& date);
  Standing recordRound(const std::string& name, const std::vector<std::string>& holeHashes,
                       int total, const std::string& date);

  std::string filePath() const;
  // Whether a problem with the folder or the file has been said: the
  // replays' writer then says nothing more of the same folder.
  bool problemSaid() const { return said_; }

  // The file's text, and reading it back; exposed for the tests and the fuzzer.
  struct Table {
    struct Hole {
      std::string name, hash;
      HoleBest best;
    };
    struct Round {
      std::string name;
      std::vector<std::string> hashes;
      int total = 0;
      std::string date;
    };
    std::vector<Hole> holes;
    std::vector<Round> rounds;
    std::vector<std::string> unknown;  // lines kept as they are, in order
  };
  // False when the text is not a records file of this version.
  static bool parse(const std::string& text, Table& table);
  static std::string format(const Table& table);

 private:
  // Reads the file (moving an unreadable one aside), applies `change` to the
  // freshest table and writes it back, all under the file's lock.
  template <typename Change>
  void merge(Change change);
  void moveAsideIfUnreadable();
  void sayOnce(const std::string& problem);

  platform::DataFiles* files_ = nullptr;
  std::string folder_;
  std::ostream* errors_ = nullptr;
  bool said_ = false;
  Table table_;
};
