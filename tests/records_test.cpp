// The records file: its text, the bests it keeps, and how it is written.
#include "play/records.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <condition_variable>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/data_files.h"
#include "platform/data_files_memory.h"
#include "platform/sha256.h"
#include "platform/writer_thread.h"
#include "play/replay.h"

namespace {

namespace fs = std::filesystem;

// Each message ends with a newline, so this counts messages; text after the last newline would not
// count.
size_t lineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Hashes are 64 lowercase hex digits, the form sha256Hex gives; the same length in capitals is
// refused further down.
const std::string kHashA(64, 'a'), kHashB(64, 'b'), kHashC(64, 'c');
// The declarators are initialised left to right, so kFolder must stay ahead of kFile, which is
// built from it.
const std::string kFolder = "/data/wraithputt", kFile = kFolder + "/records.txt";

// A folder of the test's own on the disk, removed with everything in it.
struct DiskFolder {
  explicit DiskFolder(const std::string& name)
      : path(fs::temp_directory_path() /
             (name + "_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~DiskFolder() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& e : fs::directory_iterator(path)) all.push_back(e.path().filename());
    std::sort(all.begin(), all.end());
    return all;
  }
  fs::path path;
};

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

mode_t modeOf(const std::string& path) {
  struct stat st{};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

mode_t umaskNow() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// A pid no process has: a child's, once it has gone.
pid_t goneProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(RecordsText, ReadsBackWhatItWritesToTheLastBitAndKeepsUnknownLines) {
  Records::Table t;
  // Floats that a careless text form would change: 0.1 has no exact binary value, the nextafter
  // value is one bit above 3, and -0.0 must keep its sign.
  const std::vector<Shot> shots = {
      {0.1f, 15}, {359.999f, 0.5f}, {std::nextafter(3.0f, 4.0f), 1e-7f}, {-0.0f, 40}};
  t.holes.push_back({"al ice%", kHashA, {4, "2026-12-21T08:33:00Z", shots}});
  t.holes.push_back({"bob", kHashB, {1, "2026-12-21T08:34:00Z", {{45, 7.5f}}}});
  t.rounds.push_back({"al ice%", {kHashA, kHashB}, 5, "2026-12-21T08:35:00Z"});
  // The explicit length of 10 takes in the zero byte and the \x80; without it the string would end
  // after "odd".
  t.unknown = {"# a note", "medal gold 3", std::string("odd\0bytes\x80", 10)};

  const std::string text = Records::format(t);
  // The space becomes %20 and the percent sign %25, so a name stays one word of the line. 0.1f is
  // written with nine significant digits, 0.100000001, which is enough to bring back the same
  // float.
  EXPECT_NE(text.find("\nhole al%20ice%25 " + kHashA + " 4 2026-12-21T08:33:00Z 0.100000001:15 "),
            std::string::npos)
      << text;
  Records::Table back;
  ASSERT_TRUE(Records::parse(text, back));
  ASSERT_EQ(back.holes.size(), 2u);
  EXPECT_EQ(back.holes[0].name, "al ice%");
  ASSERT_EQ(back.holes[0].best.shots.size(), shots.size());
  for (size_t i = 0; i < shots.size(); ++i) {
    // Compares bytes, not values: -0.0f == 0.0f is true, so == would miss a lost sign.
    EXPECT_EQ(std::memcmp(&back.holes[0].best.shots[i], &shots[i], sizeof(Shot)), 0) << i;
  }
  ASSERT_EQ(back.rounds.size(), 1u);
  EXPECT_EQ(back.rounds[0].hashes, t.rounds[0].hashes);
  EXPECT_EQ(back.rounds[0].total, 5);
  EXPECT_EQ(back.unknown, t.unknown);
  // Formatting the parsed table again covers what the checks above leave out, such as bob's hole
  // and the dates.
  EXPECT_EQ(Records::format(back), text);
}

TEST(RecordsText, DamagedRecordLinesAreKeptAsTheyAreAndOnlyAForeignFileIsRefused) {
  // A date and one shot, so a line with stroke count 1 and this tail is sound except for the one
  // fault its case brings in.
  const std::string shot = " 2026-01-01T00:00:00Z 1:2";
  // Among the faults without a note: 1e39 is beyond the largest float, about 3.4e38; %41 escapes
  // an A, which needs no escape; a name of 25 characters is one over the limit; a round has a bad
  // hash in its list, or no hashes.
  const std::vector<std::string> kept = {
      "hole bob " + kHashA + " 2" + shot,  // two strokes, one shot
      "hole bob " + kHashA + " 0 2026-01-01T00:00:00Z",
      "hole bob " + std::string(64, 'A') + " 1" + shot,  // not our hash
      "hole bob " + kHashA + " 1 2026-01-01T00:00:00Z 1:nan",
      "hole bob " + kHashA + " 1 2026-01-01T00:00:00Z 1:1e39",
      "hole b%41b " + kHashA + " 1" + shot,
      "hole " + std::string(25, 'x') + " " + kHashA + " 1" + shot,
      "round bob 3 2026-01-01T00:00:00Z " + kHashA + ",zz",
      "round bob 3 2026-01-01T00:00:00Z",
      "hole",
      "",
  };
  for (const std::string& line : kept) {
    SCOPED_TRACE(line);
    Records::Table t;
    ASSERT_TRUE(Records::parse("wraithputt records 1\n" + line + "\n", t));
    EXPECT_TRUE(t.holes.empty());
    EXPECT_TRUE(t.rounds.empty());
    // The line comes back alone and unchanged, without its newline, and the header is not counted
    // among the unknown lines.
    EXPECT_EQ(t.unknown, std::vector<std::string>{line});
  }
  // The header has to be the first line and carry the number 1: empty text, a blank line, another
  // number and a header on the second line are all refused.
  for (const std::string& text :
       {std::string(""), std::string("\n"), std::string("wraithputt records 2\n"),
        std::string("hole bob\nwraithputt records 1\n")}) {
    Records::Table t;
    EXPECT_FALSE(Records::parse(text, t)) << text;
  }
}

class RecordsTest : public ::testing::Test {
 protected:
  // Each call builds a new Records over the same stored files, so a second call stands for a later
  // game that knows only what was written.
  std::unique_ptr<Records> open() { return std::make_unique<Records>(files, kFolder, errors); }
  platform::MemoryDataFiles files;
  std::ostringstream errors;
};

TEST_F(RecordsTest, ABestStandsUntilAFewerStrokesOneReplacesIt) {
  auto r = open();
  EXPECT_FALSE(r->best("ann", kHashA));
  // Played in this order against one name and hole; best is the stroke count that must stand after
  // each play, so it stays 3 through the worse and the equal one.
  const struct {
    std::vector<Shot> shots;
    Standing standing;
    int best;
  } plays[] = {
      {{{1, 1}, {2, 2}, {3, 3}}, Standing::First, 3},
      {{{4, 4}, {5, 5}, {6, 6}, {7, 7}}, Standing::Worse, 3},
      {{{8, 8}, {9, 9}, {10, 10}}, Standing::EqualsBest, 3},
      {{{11, 11}, {12, 12}}, Standing::NewBest, 2},
  };
  for (const auto& p : plays) {
    EXPECT_EQ(r->recordHole("ann", kHashA, p.shots, "d"), p.standing);
    EXPECT_EQ(r->best("ann", kHashA)->strokes, p.best);
  }
  // The best's own strokes, the earlier of two equals kept.
  EXPECT_EQ(r->best("ann", kHashA)->shots, (std::vector<Shot>{{11, 11}, {12, 12}}));
  // Per name and per hole.
  EXPECT_FALSE(r->best("bob", kHashA));
  EXPECT_FALSE(r->best("ann", kHashB));

  // A round's best belongs to the exact order of its holes: 11 for B, A is a first score although
  // A, B already stands at 7.
  EXPECT_EQ(r->recordRound("ann", {kHashA, kHashB}, 9, "d"), Standing::First);
  EXPECT_EQ(r->recordRound("ann", {kHashA, kHashB}, 7, "d"), Standing::NewBest);
  EXPECT_EQ(r->recordRound("ann", {kHashB, kHashA}, 11, "d"), Standing::First);
  EXPECT_EQ(r->roundBest("ann", {kHashA, kHashB}), 7);
  EXPECT_EQ(r->roundBest("ann", {kHashB, kHashA}), 11);
  EXPECT_EQ(errors.str(), "");

  // What a later game reads.
  auto later = open();
  EXPECT_EQ(later->best("ann", kHashA)->shots, (std::vector<Shot>{{11, 11}, {12, 12}}));
  EXPECT_EQ(later->roundBest("ann", {kHashA, kHashB}), 7);
}

TEST_F(RecordsTest, AnUnreadableFileIsMovedAsideOnceAndAFreshOneStarted) {
  files.files[kFile] = "not records at all\n";
  auto r = open();
  // Checked before the lookup below, because operator[] would add an empty entry for a missing
  // file.
  ASSERT_EQ(files.files.count(kFile), 1u);
  EXPECT_EQ(files.files[kFile], "wraithputt records 1\n");
  std::string aside;
  for (const auto& [path, bytes] : files.files) {
    // rfind from position 0 can match only at the start, so this asks whether the path begins with
    // the prefix.
    if (path.rfind(kFile + ".bad-", 0) == 0) {
      aside = path;
      EXPECT_EQ(bytes, "not records at all\n");
    }
  }
  // The 20 is 5 for ".bad-", 8 for the date, 1 for the dash and 6 for the time. The check also
  // fails if no file was moved, as aside is then empty.
  ASSERT_EQ(aside.size(), kFile.size() + 20) << aside;  // .bad-YYYYMMDD-HHMMSS
  EXPECT_EQ(errors.str(), "wraithputt: cannot read " + kFile +
                              " (it is not a records file of this game); moved it to " + aside +
                              " and started a fresh one\n");
  r->recordHole("ann", kHashA, {{1, 1}}, "d");
  EXPECT_EQ(r->best("ann", kHashA)->strokes, 1);
  EXPECT_EQ(lineCount(errors.str()), 1u);
}

TEST_F(RecordsTest, AFolderThatCannotBeWrittenCostsOneMessageAndTheRecordsStayForThisGame) {
  // Two separate failures, making the folder and writing the file, each on a fresh store with the
  // messages cleared.
  for (const bool folderFails : {true, false}) {
    SCOPED_TRACE(folderFails ? "folder" : "file");
    files = platform::MemoryDataFiles{};
    (folderFails ? files.failFolders : files.failWrites) = "Permission denied";
    errors.str("");
    auto r = open();
    EXPECT_EQ(r->recordHole("ann", kHashA, {{1, 1}, {2, 2}}, "d"), Standing::First);
    EXPECT_EQ(r->recordHole("ann", kHashA, {{3, 3}}, "d"), Standing::NewBest);
    EXPECT_EQ(r->recordRound("ann", {kHashA}, 1, "d"), Standing::First);
    EXPECT_EQ(r->best("ann", kHashA)->strokes, 1);
    EXPECT_EQ(r->roundBest("ann", {kHashA}), 1);
    // Opening and three recordings together give one message, not one for each failed write.
    EXPECT_EQ(lineCount(errors.str()), 1u) << errors.str();
    EXPECT_NE(errors.str().find("Permission denied; records are kept for this game only"),
              std::string::npos)
        << errors.str();
    EXPECT_TRUE(files.files.empty());
  }
}

// Two games, each with its own Records, recording into one real folder at the
// same time: the file's lock makes each merge the other's records.
TEST(RecordsOnDisk, TwoGamesAtOnceLoseNothing) {
  // The process id keeps test runs at the same time out of each other's folder; remove_all clears
  // what an earlier run with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("records_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  platform::PosixDataFiles files;
  // One stream for each game, since two threads must not write to the same ostringstream.
  std::ostringstream errorsA, errorsB;
  Records a(files, dir.string(), errorsA), b(files, dir.string(), errorsB);
  constexpr int kEach = 40;
  // Both players record the same 40 holes, so a merge that dropped the other game's lines would
  // show as a missing name for some hash.
  auto play = [&](Records& r, const std::string& name) {
    for (int i = 0; i < kEach; ++i) {
      r.recordHole(name, platform::sha256Hex(std::to_string(i)), {{float(i), 1}}, "d");
    }
  };
  std::thread ta([&] { play(a, "ann"); });
  std::thread tb([&] { play(b, "bob"); });
  ta.join();
  tb.join();
  EXPECT_EQ(errorsA.str() + errorsB.str(), "");

  std::ostringstream errors;
  // Reads the file anew; a and b could answer from their own memory even if the file had lost
  // records.
  Records later(files, dir.string(), errors);
  for (int i = 0; i < kEach; ++i) {
    const std::string hash = platform::sha256Hex(std::to_string(i));
    EXPECT_TRUE(later.best("ann", hash)) << i;
    EXPECT_TRUE(later.best("bob", hash)) << i;
  }
  // Nothing left beside it but the lock.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  // A directory is listed in no set order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"records.txt", "records.txt.lock"}));

  // A new file never takes the name of one that exists.
  std::string first, second;
  // create returns an empty string on success and puts the path it chose in the last argument; the
  // second call gets "-2" before the extension.
  EXPECT_EQ(files.create(dir.string(), "20261221-083300", ".txt", "one\n", first), "");
  EXPECT_EQ(files.create(dir.string(), "20261221-083300", ".txt", "two\n", second), "");
  EXPECT_EQ(first, (dir / "20261221-083300.txt").string());
  EXPECT_EQ(second, (dir / "20261221-083300-2.txt").string());
  EXPECT_TRUE(files.read(first).bytes == "one\n" && files.read(second).bytes == "two\n");

  // A folder that is a file: one message, play goes on.
  fs::remove_all(dir);
  // The temporary stream closes at the end of the statement, leaving a plain file where the folder
  // should be.
  std::ofstream(dir.string()) << "x";
  std::ostringstream blocked;
  Records none(files, dir.string(), blocked);
  none.recordHole("ann", std::string(64, 'a'), {{1, 1}}, "d");
  EXPECT_EQ(lineCount(blocked.str()), 1u) << blocked.str();
  fs::remove_all(dir);
}

TEST(DataFolder, FollowsTheXdgBaseDirectoryRule) {
  // XDG_DATA_HOME counts only as an absolute path; unset, empty or relative it gives way to
  // .local/share under HOME, and with no usable HOME the result is empty.
  const struct {
    const char *xdg, *home, *folder;
  } cases[] = {
      {"/x/data", "/home/a", "/x/data/wraithputt"},
      {"", "/home/a", "/home/a/.local/share/wraithputt"},
      {nullptr, "/home/a", "/home/a/.local/share/wraithputt"},
      {"relative/data", "/home/a", "/home/a/.local/share/wraithputt"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const auto& c : cases) {
    // A null value stands for an unset variable, as getenv reports it, and operator[] gives null
    // for a name not in the map too.
    std::map<std::string, const char*> env = {{"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}};
    EXPECT_EQ(platform::dataFolder([&](const char* n) { return env[n]; }), c.folder)
        << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(Sha256, KnownDigests) {
  // Empty input still has a digest of its own, so it must not come back as an empty string.
  EXPECT_EQ(platform::sha256Hex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(platform::sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Records made again and again by games that could not read their own
// lines back (or merged by hand) stand once, as their best.
TEST(RecordsText, ARecordThatStandsMoreThanOnceIsReadOnceAsItsBest) {
  const std::string d = " 2026-01-01T00:00:00Z";
  const std::string text = "wraithputt records 1\n"
                           "hole ann " + kHashA + " 3" + d + " 1:1 2:2 3:3\n"
                           "hole ann " + kHashA + " 2" + d + " 4:4 5:5\n"
                           "hole bob " + kHashA + " 4" + d + " 1:1 1:1 1:1 1:1\n"
                           "hole ann " + kHashA + " 2 2027-01-01T00:00:00Z 6:6 7:7\n"
                           "round ann 5" + d + " " + kHashA + "\n"
                           "round ann 4" + d + " " + kHashA + "\n"
                           "# a note\n"
                           "# a note\n";
  Records::Table t;
  size_t repeats = 0;
  ASSERT_TRUE(Records::parse(text, t, &repeats));
  EXPECT_EQ(repeats, 3u);
  // The older of two equal bests stands; lines of no record stay as they are.
  EXPECT_EQ(Records::format(t), "wraithputt records 1\n"
                                "hole ann " + kHashA + " 2" + d + " 4:4 5:5\n"
                                "hole bob " + kHashA + " 4" + d + " 1:1 1:1 1:1 1:1\n"
                                "round ann 4" + d + " " + kHashA + "\n"
                                "# a note\n"
                                "# a note\n");

  // The next write writes each once.
  platform::MemoryDataFiles files;
  std::ostringstream errors;
  files.files[kFile] = text;
  {
    Records r(files, kFolder, errors);
    EXPECT_EQ(r.best("ann", kHashA)->strokes, 2);
    r.recordHole("cy", kHashB, {{1, 1}}, "d");
  }
  EXPECT_EQ(files.files[kFile], "wraithputt records 1\n"
                                "hole ann " + kHashA + " 2" + d + " 4:4 5:5\n"
                                "hole bob " + kHashA + " 4" + d + " 1:1 1:1 1:1 1:1\n"
                                "hole cy " + kHashB + " 1 d 1:1\n"
                                "round ann 4" + d + " " + kHashA + "\n"
                                "# a note\n"
                                "# a note\n");
  EXPECT_EQ(errors.str(), "");
}

// What the file could not read back would be written again at every write
// and never found: such a record is refused when it is made, said once.
TEST_F(RecordsTest, ARecordTheFileCouldNotReadBackIsRefusedWhenItIsMade) {
  const std::vector<Shot> one = {{1, 1}};
  const struct {
    const char* what;
    std::string name, hash;
    std::vector<Shot> shots;
    std::string date;
  } holes[] = {
      {"an empty name", "", kHashA, one, "d"},
      {"a name of 25", std::string(25, 'x'), kHashA, one, "d"},
      {"a tab in the name", "a\tb", kHashA, one, "d"},
      {"a control byte in the name", "a\x1b]0;x", kHashA, one, "d"},
      {"a byte past ASCII in the name", "Zo\xc3\xab", kHashA, one, "d"},
      {"a hash that is not one", "ann", "3f2a", one, "d"},
      {"a hash in capitals", "ann", std::string(64, 'A'), one, "d"},
      {"no stroke", "ann", kHashA, {}, "d"},
      {"an angle that is not a number", "ann", kHashA, {{NAN, 1}}, "d"},
      {"an infinite power", "ann", kHashA, {{1, INFINITY}}, "d"},
      {"a date with a space", "ann", kHashA, one, "2026-01-01 00:00"},
      {"no date", "ann", kHashA, one, ""},
  };
  for (const auto& c : holes) {
    SCOPED_TRACE(c.what);
    files = platform::MemoryDataFiles{};
    errors.str("");
    auto r = open();
    EXPECT_EQ(r->recordHole(c.name, c.hash, c.shots, c.date), Standing::NotKept);
    EXPECT_EQ(r->recordHole(c.name, c.hash, c.shots, c.date), Standing::NotKept);
    EXPECT_FALSE(r->best(c.name, c.hash));
    EXPECT_TRUE(files.files.empty());
    EXPECT_EQ(lineCount(errors.str()), 1u) << errors.str();
    EXPECT_EQ(errors.str().find("wraithputt: a hole's record for the name \""), 0u) << errors.str();
    // The player's other records are kept as ever.
    EXPECT_EQ(r->recordHole("ann", kHashB, one, "d"), Standing::First);
    EXPECT_NE(files.files[kFile].find("hole ann " + kHashB), std::string::npos);
  }
  const struct {
    const char* what;
    std::string name;
    std::vector<std::string> hashes;
    int total;
    std::string date;
  } rounds[] = {
      {"an empty name", "", {kHashA}, 3, "d"},
      {"no hole", "ann", {}, 3, "d"},
      {"a hole that is not a hash", "ann", {kHashA, ""}, 3, "d"},
      {"a total below 0", "ann", {kHashA}, -1, "d"},
      {"no date", "ann", {kHashA}, 3, ""},
  };
  for (const auto& c : rounds) {
    SCOPED_TRACE(c.what);
    files = platform::MemoryDataFiles{};
    errors.str("");
    auto r = open();
    EXPECT_EQ(r->recordRound(c.name, c.hashes, c.total, c.date), Standing::NotKept);
    EXPECT_FALSE(r->roundBest(c.name, c.hashes));
    EXPECT_TRUE(files.files.empty());
    EXPECT_EQ(errors.str().find("wraithputt: a round's record for the name \""), 0u)
        << errors.str();
    EXPECT_EQ(lineCount(errors.str()), 1u) << errors.str();
  }
  // Bytes a terminal would act on are shown, not sent.
  files = platform::MemoryDataFiles{};
  errors.str("");
  open()->recordHole("a\x1b]0;x\a", kHashA, one, "d");
  EXPECT_EQ(errors.str().find("wraithputt: a hole's record for the name \"a\\x1B]0;x\\x07\" is not "
                              "kept: "),
            0u)
      << errors.str();
}

// Another game's hold on the records' lock, as a game stopped in the middle
// of its write keeps it. Given up after a few seconds at the latest, so that
// a game that waits for the lock is not kept waiting for ever.
class OtherGamesLock {
 public:
  explicit OtherGamesLock(const std::string& lockPath)
      : fd_(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
    safety_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait_for(lock, std::chrono::seconds(5), [this] { return release_; });
      ::flock(fd_, LOCK_UN);
    });
  }
  ~OtherGamesLock() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    safety_.join();
    ::close(fd_);
  }

 private:
  int fd_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::thread safety_;
};

// The records are written on the writer thread and the lock is tried, not
// waited for: while another game holds it the player's bests are theirs at
// once, and the file takes them at the next chance, or when the game ends.
TEST(RecordsOnDisk, AGameHoldingTheLockNeverHoldsUpThePlay) {
  const DiskFolder dir("records_lock");
  const std::string path = dir / "records.txt";
  platform::PosixDataFiles files(std::chrono::milliseconds(50));
  platform::WriterThread writer;
  std::ostringstream errors;
  auto records = std::make_unique<Records>(files, dir.path.string(), errors, &writer);
  {
    const OtherGamesLock other(path + ".lock");
    EXPECT_EQ(records->recordHole("ann", kHashA, {{1, 1}, {2, 2}}, "d"), Standing::First);
    EXPECT_EQ(records->best("ann", kHashA)->strokes, 2);
    // A game that waited for the lock would not be back before the lock
    // was given up, and would have written the file by then.
    EXPECT_FALSE(fs::exists(path));
    writer.wait();
    EXPECT_EQ(errors.str(), "wraithputt: another game holds the lock of " + path +
                                "; this game's records are written at the next chance\n");
    EXPECT_EQ(records->recordHole("ann", kHashA, {{3, 3}}, "d"), Standing::NewBest);
    writer.wait();
    EXPECT_FALSE(fs::exists(path));
  }
  // The next chance writes every record made meanwhile.
  EXPECT_EQ(records->recordRound("ann", {kHashA}, 1, "d"), Standing::First);
  writer.wait();
  Records::Table t;
  ASSERT_TRUE(Records::parse(fileText(path), t));
  ASSERT_EQ(t.holes.size(), 1u);
  EXPECT_EQ(t.holes[0].best.strokes, 1);
  EXPECT_EQ(t.rounds.size(), 1u);
  // A record still waiting for the lock when the game ends is written then.
  {
    const OtherGamesLock other(path + ".lock");
    records->recordHole("bob", kHashA, {{4, 4}}, "d");
    writer.wait();
  }
  records.reset();
  ASSERT_TRUE(Records::parse(fileText(path), t));
  EXPECT_EQ(t.holes.size(), 2u);
  EXPECT_EQ(lineCount(errors.str()), 1u) << errors.str();
}

// A records file or a replay past the cap is refused before it is read, with
// the reason; a records file so refused is moved aside like any other the
// game cannot read. (Sparse files: they cost the disk nothing.)
TEST(RecordsOnDisk, KeptFilesPastTheCapAreRefusedUnread) {
  const DiskFolder dir("records_cap");
  const std::string path = dir / "records.txt";
  writeText(path, "wraithputt records 1\nhole ann " + kHashA + " 1 d 1:1\n");
  fs::resize_file(path, platform::kKeptFileCap + 1);
  platform::PosixDataFiles files;
  std::ostringstream errors;
  Records r(files, dir.path.string(), errors);
  EXPECT_FALSE(r.best("ann", kHashA));
  const std::vector<std::string> names = dir.names();
  ASSERT_EQ(names.size(), 3u);
  const std::string aside = dir / names[1];
  EXPECT_EQ(names[1].rfind("records.txt.bad-", 0), 0u);
  EXPECT_EQ(fs::file_size(aside), platform::kKeptFileCap + 1);
  EXPECT_EQ(errors.str(), "wraithputt: cannot read " + path +
                              " (it is too large (16777217 bytes, more than 16 MiB)); moved it to " +
                              aside + " and started a fresh one\n");
  EXPECT_EQ(fileText(path), "wraithputt records 1\n");

  const std::string replayPath = dir / "big-replay.txt";
  writeText(replayPath, "wraithputt replay 1\nname ann\n");
  fs::resize_file(replayPath, std::uintmax_t{1} << 30);
  Replay replay;
  std::string problem;
  EXPECT_FALSE(readReplayFile(replayPath, replay, problem));
  EXPECT_EQ(problem, "cannot read it: it is too large (1073741824 bytes, more than 16 MiB)");
}

// Runs `look` as a player who may read `folder` but not write in it: as
// nobody when the tests run as root (who may write anywhere), else with the
// folder's write permission taken away. What it returns comes back.
std::string withoutWriteRights(const fs::path& folder, const std::function<std::string()>& look) {
  if (::geteuid() != 0) {
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    const std::string seen = look();
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    return seen;
  }
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const std::string seen =
        ::setgid(65534) == 0 && ::setuid(65534) == 0 ? look() : "cannot become nobody";
    for (size_t done = 0; done < seen.size();) {
      const ssize_t n = ::write(channel[1], seen.data() + done, seen.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string seen;
  char buf[4096];
  for (ssize_t n; (n = ::read(channel[0], buf, sizeof buf)) > 0;) seen.append(buf, n);
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  return seen;
}

// Reading never needs the lock: where it cannot be taken (a read-only data
// folder, a lock that is a directory) every best and wraith still shows, and
// the first record costs one message, naming the file that failed.
TEST(RecordsOnDisk, AFolderThatCannotBeWrittenStillShowsEveryBest) {
  const struct {
    const char* what;
    bool readOnly;  // else the lock is a directory
    const char* reason;
  } cases[] = {
      {"a read-only folder", true, "Permission denied"},
      {"a lock that is a directory", false, "it is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DiskFolder dir("records_readonly");
    const std::string path = dir / "records.txt";
    const std::string before = "wraithputt records 1\nhole ann " + kHashA +
                               " 2 2026-01-01T00:00:00Z 1:2 3:4\nround ann 2 "
                               "2026-01-01T00:00:00Z " +
                               kHashA + "\n";
    writeText(path, before);
    if (!c.readOnly) fs::create_directory(path + ".lock");
    auto look = [&] {
      platform::PosixDataFiles files;
      std::ostringstream errors, seen;
      Records r(files, dir.path.string(), errors);
      const auto best = r.best("ann", kHashA);
      seen << "best " << (best ? best->strokes : 0) << " in " << (best ? best->shots.size() : 0)
           << ", round " << r.roundBest("ann", {kHashA}).value_or(0) << "; " << errors.str()
           << "| ";
      seen << (r.recordHole("ann", kHashA, {{5, 6}}, "d") == Standing::NewBest ? "new best " : "")
           << r.best("ann", kHashA)->strokes << "; " << errors.str();
      r.recordHole("bob", kHashA, {{5, 6}}, "d");
      return seen.str() + errors.str();
    };
    const std::string seen = c.readOnly ? withoutWriteRights(dir.path, look) : look();
    const std::string said = "wraithputt: cannot open the lock " + path + ".lock: " + c.reason +
                             "; records are kept for this game only\n";
    EXPECT_EQ(seen, "best 2 in 2, round 2; | new best 1; " + said + said);
    EXPECT_EQ(fileText(path), before);
  }
}

// Temporary files that games killed while writing left beside the records
// (or among the replays) are removed at the next write; those of a game
// still running, and every other file, stay.
TEST(RecordsOnDisk, TemporaryFilesOfGamesThatAreGoneAreRemovedAtTheNextWrite) {
  const DiskFolder dir("records_leftovers");
  const std::string gone = std::to_string(goneProcess());
  fs::create_directory(dir.path / "replays");
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"records.txt.tmp-" + gone, true},  // as the game wrote them before
      {"records.txt.tmp-" + gone + "-k3x9q2", true},
      {"records.txt.tmp-1", false},  // init runs as long as the machine
      {"records.txt.tmp-1-k3x9q2", false},
      {"records.txt.tmp-" + gone + "x", false},  // not a name the game writes
      {"records.txt.bad-20260101-000000", false},
      {"notes.txt.tmp-" + gone, false},
      {"replays/.20260101-000000.txt.tmp-" + gone, true},
      {"replays/.20260101-000000.txt.tmp-" + gone + "-k3x9q2", true},
      {"replays/.20260101-000000.txt.tmp-1-k3x9q2", false},
      {"replays/20260101-000000.txt", false},
  };
  for (const auto& c : cases) writeText(dir / c.name, std::string(1000, 'x'));
  platform::PosixDataFiles files;
  std::ostringstream errors;
  Records r(files, dir.path.string(), errors);
  r.recordHole("ann", kHashA, {{1, 1}}, "d");
  std::string written;
  EXPECT_EQ(files.create(dir / "replays", "20260102-000000", ".txt", "replay\n", written), "");
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_EQ(errors.str(), "");
}

// A write the disk refuses (here past the file size limit, as a full disk
// refuses it) leaves the file as it was and no temporary file beside it, and
// is said once, naming the file that could not be written.
TEST(RecordsOnDisk, AWriteTheDiskRefusesLeavesTheFileAsItWas) {
  const DiskFolder dir("records_refused");
  const std::string path = dir / "records.txt";
  const std::string before = "wraithputt records 1\nhole ann " + kHashA + " 1 d 1:1\n";
  writeText(path, before);
  platform::PosixDataFiles files;
  std::ostringstream errors;
  Records r(files, dir.path.string(), errors);
  std::vector<Shot> many(40, Shot{123.456f, 7.5f});
  {
    const auto saved = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{512, limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_EQ(r.recordHole("bob", kHashA, many, "d"), Standing::First);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, saved);
  }
  EXPECT_EQ(fileText(path), before);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"records.txt", "records.txt.lock"}));
  EXPECT_TRUE(std::regex_match(errors.str(),
                               std::regex("wraithputt: cannot write " + dir.path.string() +
                                          "/records\\.txt\\.tmp-[0-9]+-[a-z0-9]{6}: File too "
                                          "large; records are kept for this game only\n")))
      << errors.str();
  EXPECT_EQ(r.best("bob", kHashA)->strokes, 40);
}

// Symbolic links planted at the names the temporary files once had (the
// records' and a replay's, PID and all) are never written through: the
// files they point at stay as they were. What is written ends with the
// mode a plain write gives it, or, replacing a file, that file's.
TEST(DataFilesOnDisk, LinksPlantedAtTemporaryNamesAreNeverWrittenThrough) {
  const DiskFolder dir("data_files_links");
  const std::string pid = std::to_string(::getpid()), stamp = "20261221-083300";
  const std::string victims[] = {dir / "victim1", dir / "victim2"};
  for (const std::string& v : victims) writeText(v, "precious\n");
  fs::create_symlink(victims[0], dir / ("records.txt.tmp-" + pid));
  fs::create_symlink(victims[1], dir / ("." + stamp + ".txt.tmp-" + pid));
  platform::PosixDataFiles files;
  const std::string path = dir / "records.txt";
  const auto merge = [](const platform::FileRead&) -> std::optional<std::string> {
    return std::string("wraithputt records 1\n");
  };
  const platform::Update update = files.update(path, merge);
  EXPECT_FALSE(update.busy);
  EXPECT_EQ(update.problem, "");
  std::string written;
  EXPECT_EQ(files.create(dir.path.string(), stamp, ".txt", "replay\n", written), "");
  for (const std::string& v : victims) EXPECT_EQ(fileText(v), "precious\n") << v;
  EXPECT_EQ(fileText(path), "wraithputt records 1\n");
  EXPECT_EQ(fileText(written), "replay\n");
  const mode_t plain = 0644 & ~umaskNow();
  EXPECT_EQ(modeOf(path), plain);
  EXPECT_EQ(modeOf(written), plain);
  ::chmod(path.c_str(), 0600);
  EXPECT_EQ(files.update(path, merge).problem, "");
  EXPECT_EQ(modeOf(path), 0600u);
}

}  // namespace
