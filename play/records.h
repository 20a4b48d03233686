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
// Reading the file never needs its lock: it is only ever replaced whole. A
// file that cannot be read (or one past platform::kKeptFileCap) is moved
// aside (records.txt.bad-YYYYMMDD-HHMMSS) and a fresh one is started. The
// bests are answered from memory at once; each record is merged into the
// file on the writer thread, under the file's lock, so that no frame waits
// for the disk and two games running at the same time keep each other's
// records. While another game holds the lock the records wait for the next
// write (said once); a folder that cannot be written costs one message, and
// the records are then kept in memory for this game only.
#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "world/shot.h"

namespace platform {
class DataFiles;
struct FileRead;
class WriterThread;
}  // namespace platform

struct HoleBest {
  int strokes = 0;
  std::string date;
  std::vector<Shot> shots;  // strokes of them
};

// How a score stands against the best before it; NotKept for a record
// refused because the file could not read it back (an empty name, ...).
enum class Standing { First, NewBest, EqualsBest, Worse, NotKept };

class Records {
 public:
  // Records kept in memory only, for this game.
  Records() = default;
  // Records kept in `folder`/records.txt through `files`; problems go to
  // `errors`. Reads the file at once. Writes on `writer`, or at once on the
  // calling thread without one.
  Records(platform::DataFiles& files, std::string folder, std::ostream& errors,
          platform::WriterThread* writer = nullptr);
  // Writes what is still unwritten (the lock was busy) and waits for the
  // writes.
  ~Records();
  Records(const Records&) = delete;
  Records& operator=(const Records&) = delete;

  std::optional<HoleBest> best(const std::string& name, const std::string& holeHash) const;
  std::optional<int> roundBest(const std::string& name,
                               const std::vector<std::string>& holeHashes) const;

  // A hole holed in shots.size() strokes; a new best replaces the old, an
  // equal one keeps the older. A record the file could not read back is
  // refused, said once: NotKept.
  Standing recordHole(const std::string& name, const std::string& holeHash,
                      const std::vector<Shot>& shots, const std::string& date);
  Standing recordRound(const std::string& name, const std::vector<std::string>& holeHashes,
                       int total, const std::string& date);

  std::string filePath() const;
  // Whether a problem with the folder or the file has been said: the
  // replays' writer then says nothing more of the same folder. Asked on the
  // writer thread, as the replays are written there.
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
  // False when the text is not a records file of this version. A record
  // that stands more than once (for the same name and hole, or round) is
  // read once, as its best; `repeats`, when given, counts the others.
  static bool parse(const std::string& text, Table& table, size_t* repeats = nullptr);
  static std::string format(const Table& table);

 private:
  // The records of `mine` put into `table` where they are better or missing;
  // whether that changed it.
  static bool keepBetter(Table& table, const Table& mine);
  // Posts `job` to the writer, or runs it here without one.
  void onWriter(std::function<void()> job);
  // On the writer: merges `mine`, the game's records up to its `made`th,
  // into the freshest file under its lock (moving an unreadable file aside)
  // and writes it.
  void write(const Table& mine, size_t made);
  // What the file `current` becomes with `mine` in it, read into `table`;
  // nothing when it need not change, or when it cannot be read nor moved
  // aside (`moveProblem` then says why).
  std::optional<std::string> merged(const platform::FileRead& current, const Table& mine,
                                    Table& table, std::string& moveProblem);
  // A record for the table's list `listOf` gives, found there by `same`.
  template <typename Record, typename Same, typename Score>
  Standing record(const Record& record, std::vector<Record>& (*listOf)(Table&), Same same,
                  Score score);
  // Takes the table the writer last read and wrote, with this game's records.
  void takeWritten();
  void sayOnce(const std::string& problem);
  // Says once why a record is refused.
  void refuse(const std::string& why);

  platform::DataFiles* files_ = nullptr;
  std::string folder_;
  std::ostream* errors_ = nullptr;
  platform::WriterThread* writer_ = nullptr;
  // The game's side: every record known, and those this game made (made_
  // records so far).
  Table table_, mine_;
  size_t made_ = 0;
  std::atomic<size_t> posted_{0};  // the made_ of the last write posted
  // The writer's side, touched by its jobs alone.
  bool said_ = false, lockSaid_ = false, refusalSaid_ = false, unwritten_ = false;
  bool writing_ = true;
  // The file as the writer last wrote it, for the game to take.
  std::mutex writtenMutex_;
  std::optional<Table> written_;
  size_t writtenMade_ = 0;  // how many of this game's records it holds
};
