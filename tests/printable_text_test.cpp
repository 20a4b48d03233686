// Text from outside reaches the terminal escaped: control bytes in an
// option's value, a course file's name or a replay's hole path once set the
// terminal's title or cleared its screen.
#include "platform/printable_text.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "play/round.h"
#include "world/golf_world.h"

namespace {

TEST(PrintableText, BytesThatAreNotPrintableAsciiAreShownAsHex) {
  // The last-but-two input holds a NUL, so it is built with an explicit length of 7; from a bare
  // literal the string would end after "a".
  const struct {
    std::string text, shown;
  } cases[] = {
      {"round/hole1.txt", "round/hole1.txt"},
      {"Ann Lee ~!\"#", "Ann Lee ~!\"#"},
      {"\x1b]0;x\a,Bob", "\\x1b]0;x\\x07,Bob"},
      {"\x1b[2J", "\\x1b[2J"},
      {std::string("a\0b\r\n\t\x7f", 7), "a\\x00b\\x0d\\x0a\\x09\\x7f"},
      {"caf\xc3\xa9", "caf\\xc3\\xa9"},
      {"a\\x1b", "a\\\\x1b"},  // a backslash typed is not an escape
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::printableText(c.text), c.shown);
  }
}

// Only the line ends of the messages themselves are below 0x20.
bool printable(const std::string& errors) {
  // Read as unsigned, so a raw UTF-8 byte such as 0xc3 compares as 195 and fails the upper bound.
  for (unsigned char c : errors) {
    if ((c < 0x20 && c != '\n') || c > 0x7e) return false;
  }
  return true;
}

// Gives each test a scratch directory named by process id, so test processes running at once don't
// share files. The hooks are static and point at this fixture's own stream, so they must be reset
// before the fixture is destroyed.
class MessagesNamingOutsideText : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
    dir = std::filesystem::temp_directory_path() / ("printable_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    GolfWorld::hooks = WorldHooks{};
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }

  std::ostringstream console;
  std::filesystem::path dir;
};

TEST_F(MessagesNamingOutsideText, TheRoundAndTheCourseReaderEscapeFileNames) {
  const std::string missing = path("gone\x1b[2J.txt");
  const std::string bad = path("bad\x1b]0;title\a.txt");
  // The x stands where a number is expected, so this file opens but fails to parse on its first
  // line.
  std::ofstream(bad) << "t 1 2 x\n";
  const std::string shownBad = path("bad\\x1b]0;title\\x07.txt");

  std::ostringstream errors;
  GolfRound round({missing, bad}, errors);
  // Exact equality also shows that building the round reports nothing about the second, malformed
  // file.
  EXPECT_EQ(errors.str(), path("gone\\x1b[2J.txt") +
                              ": cannot open the course file: No such file or directory; the hole "
                              "is skipped\n");

  GolfWorld world;
  ::testing::internal::CaptureStderr();
  world.readFile(missing);
  world.readFile(bad, bad);
  const std::string read = ::testing::internal::GetCapturedStderr();
  // Covers both reads, including the missing file's message, whose wording isn't compared here.
  EXPECT_TRUE(printable(read)) << read;
  EXPECT_NE(read.find(shownBad + ":1: expected a number"), std::string::npos) << read;
  // Only the file that could be opened is announced, so the missing one leaves no line on the
  // console.
  EXPECT_EQ(console.str(), "Loading from config file " + shownBad + "\n");
}

// The simulator's replay: a hole path with control bytes in the replay file.
TEST_F(MessagesNamingOutsideText, TheSimulatorEscapesAReplaysHolePaths) {
  const std::string replay = path("replay.txt");
  std::ofstream(replay) << "wraithputt replay 1\nname ann\nhole " << std::string(64, 'a')
                        << " /no/such\x1b]0;x\a.txt\nshot 0 1 rest\n";
  // popen passes on standard output only, so the simulator's standard error is merged into it.
  const std::string command = std::string("'") + WP_SIM + "' --replay '" + replay + "' 2>&1";
  std::FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  // Drains the pipe to its end before pclose, so the simulator is never cut off while writing; the
  // buffer has no terminator, hence the append by count.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(
      out.find("wraithputt-sim: hole 1: cannot read the course file /no/such\\x1b]0;x\\x07.txt"),
      std::string::npos)
      << out;
  EXPECT_TRUE(printable(out)) << out;
}

}  // namespace
