// The records file: its text, the bests it keeps, and how it is written.
#include "play/records.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/data_files.h"
#include "platform/data_files_memory.h"
#include "platform/sha256.h"

namespace {

namespace fs = std::filesystem;

size_t lineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

const std::string kHashA(64, 'a'), kHashB(64, 'b'), kHashC(64, 'c');
const std::string kFolder = "/data/wraithputt", kFile = kFolder + "/records.txt";

TEST(RecordsText, ReadsBackWhatItWritesToTheLastBitAndKeepsUnknownLines) {
  Records::Table t;
  const std::vector<Shot> shots = {
      {0.1f, 15}, {359.999f, 0.5f}, {std::nextafter(3.0f, 4.0f), 1e-7f}, {-0.0f, 40}};
  t.holes.push_back({"al ice%", kHashA, {4, "2026-12-21T08:33:00Z", shots}});
  t.holes.push_back({"bob", kHashB, {1, "2026-12-21T08:34:00Z", {{45, 7.5f}}}});
  t.rounds.push_back({"al ice%", {kHashA, kHashB}, 5, "2026-12-21T08:35:00Z"});
  t.unknown = {"# a note", "medal gold 3", std::string("odd\0bytes\x80", 10)};

  const std::string text = Records::format(t);
  EXPECT_NE(text.find("\nhole al%20ice%25 " + kHashA + " 4 2026-12-21T08:33:00Z 0.100000001:15 "),
            std::string::npos)
      << text;
  Records::Table back;
  ASSERT_TRUE(Records::parse(text, back));
  ASSERT_EQ(back.holes.size(), 2u);
  EXPECT_EQ(back.holes[0].name, "al ice%");
  ASSERT_EQ(back.holes[0].best.shots.size(), shots.size());
  for (size_t i = 0; i < shots.size(); ++i) {
    EXPECT_EQ(std::memcmp(&back.holes[0].best.shots[i], &shots[i], sizeof(Shot)), 0) << i;
  }
  ASSERT_EQ(back.rounds.size(), 1u);
  EXPECT_EQ(back.rounds[0].hashes, t.rounds[0].hashes);
  EXPECT_EQ(back.rounds[0].total, 5);
  EXPECT_EQ(back.unknown, t.unknown);
  EXPECT_EQ(Records::format(back), text);
}

TEST(RecordsText, DamagedRecordLinesAreKeptAsTheyAreAndOnlyAForeignFileIsRefused) {
  const std::string shot = " 2026-01-01T00:00:00Z 1:2";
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
    EXPECT_EQ(t.unknown, std::vector<std::string>{line});
  }
  for (const std::string& text :
       {std::string(""), std::string("\n"), std::string("wraithputt records 2\n"),
        std::string("hole bob\nwraithputt records 1\n")}) {
    Records::Table t;
    EXPECT_FALSE(Records::parse(text, t)) << text;
  }
}

class RecordsTest : public ::testing::Test {
 protected:
  std::unique_ptr<Records> open() { return std::make_unique<Records>(files, kFolder, errors); }
  platform::MemoryDataFiles files;
  std::ostringstream errors;
};

TEST_F(RecordsTest, ABestStandsUntilAFewerStrokesOneReplacesIt) {
  auto r = open();
  EXPECT_FALSE(r->best("ann", kHashA));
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
  ASSERT_EQ(files.files.count(kFile), 1u);
  EXPECT_EQ(files.files[kFile], "wraithputt records 1\n");
  std::string aside;
  for (const auto& [path, bytes] : files.files) {
    if (path.rfind(kFile + ".bad-", 0) == 0) {
      aside = path;
      EXPECT_EQ(bytes, "not records at all\n");
    }
  }
  ASSERT_EQ(aside.size(), kFile.size() + 20) << aside;  // .bad-YYYYMMDD-HHMMSS
  EXPECT_EQ(errors.str(), "wraithputt: cannot read " + kFile +
                              " (it is not a records file of this game); moved it to " + aside +
                              " and started a fresh one\n");
  r->recordHole("ann", kHashA, {{1, 1}}, "d");
  EXPECT_EQ(r->best("ann", kHashA)->strokes, 1);
  EXPECT_EQ(lineCount(errors.str()), 1u);
}

TEST_F(RecordsTest, AFolderThatCannotBeWrittenCostsOneMessageAndTheRecordsStayForThisGame) {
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
  const fs::path dir = fs::temp_directory_path() / ("records_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  platform::PosixDataFiles files;
  std::ostringstream errorsA, errorsB;
  Records a(files, dir.string(), errorsA), b(files, dir.string(), errorsB);
  constexpr int kEach = 40;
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
  Records later(files, dir.string(), errors);
  for (int i = 0; i < kEach; ++i) {
    const std::string hash = platform::sha256Hex(std::to_string(i));
    EXPECT_TRUE(later.best("ann", hash)) << i;
    EXPECT_TRUE(later.best("bob", hash)) << i;
  }
  // Nothing left beside it but the lock.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"records.txt", "records.txt.lock"}));

  // A new file never takes the name of one that exists.
  std::string first, second;
  EXPECT_EQ(files.create(dir.string(), "20261221-083300", ".txt", "one\n", first), "");
  EXPECT_EQ(files.create(dir.string(), "20261221-083300", ".txt", "two\n", second), "");
  EXPECT_EQ(first, (dir / "20261221-083300.txt").string());
  EXPECT_EQ(second, (dir / "20261221-083300-2.txt").string());
  EXPECT_TRUE(files.read(first).bytes == "one\n" && files.read(second).bytes == "two\n");

  // A folder that is a file: one message, play goes on.
  fs::remove_all(dir);
  std::ofstream(dir.string()) << "x";
  std::ostringstream blocked;
  Records none(files, dir.string(), blocked);
  none.recordHole("ann", std::string(64, 'a'), {{1, 1}}, "d");
  EXPECT_EQ(lineCount(blocked.str()), 1u) << blocked.str();
  fs::remove_all(dir);
}

TEST(DataFolder, FollowsTheXdgBaseDirectoryRule) {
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
    std::map<std::string, const char*> env = {{"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}};
    EXPECT_EQ(platform::dataFolder([&](const char* n) { return env[n]; }), c.folder)
        << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(platform::sha256Hex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(platform::sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
