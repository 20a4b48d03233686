// The -geometry option as the game reads it before GLUT: GLUT took a missing
// size part as whatever its memory held, and a size far past the screen
// crashed the software renderer.
#include "app/window_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

CommandLine readArgs(std::vector<const char*> args) {
  args.insert(args.begin(), "wraithputt");
  return readCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(WindowGeometry, ASizeIsGivenToGlutWrittenOutAndAnythingElseIsRefused) {
  const char* const kNotOne = "-geometry takes WIDTHxHEIGHT, a place +X+Y, or both (800x600+10+10)";
  const struct {
    const char* value;
    const char* glut;     // what GLUT is given; null: refused
    const char* problem;  // how the refusal begins
  } cases[] = {
      {"800x600", "800x600", nullptr},
      {"800X600+10-20", "800x600+10-20", nullptr},
      {"=640x480-0+0", "640x480-0+0", nullptr},
      {"1x1", "1x1", nullptr},
      // A place alone keeps the game's own size.
      {"+10+10", "600x600+10+10", nullptr},
      {"-5-5", "600x600-5-5", nullptr},
      {"0x0", nullptr, "-geometry 0x0: a window must be at least 1 by 1"},
      {"800x0", nullptr, "-geometry 800x0: a window must be at least 1 by 1"},
      {"-1x-1", nullptr, kNotOne},
      {"abc", nullptr, kNotOne},
      {"", nullptr, kNotOne},
      {"=", nullptr, kNotOne},
      {"800", nullptr, kNotOne},
      {"800x", nullptr, kNotOne},
      {"x600", nullptr, kNotOne},
      {"800x600+10", nullptr, kNotOne},
      {"800x600+10+10+", nullptr, kNotOne},
      {"800x600 ", nullptr, kNotOne},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const CommandLine line = readArgs({"-geometry", c.value, "-iconic", "h1.txt"});
    if (c.glut) {
      EXPECT_EQ(line.action, CommandLine::Action::Play);
      EXPECT_EQ(line.glutArgs,
                (std::vector<std::string>{"wraithputt", "-geometry", c.glut, "-iconic"}));
      EXPECT_EQ(line.files, std::vector<std::string>{"h1.txt"});
    } else {
      EXPECT_EQ(line.action, CommandLine::Action::Refuse);
      EXPECT_EQ(line.problem.rfind(c.problem, 0), 0u) << line.problem;
    }
  }
}

// Past the renderer's largest side, or the screen, the window is refused;
// without a -geometry GLUT keeps the game's own size.
TEST(WindowGeometry, AWindowLargerThanTheScreenOrTheRendererIsRefused) {
  const struct {
    const char* value;
    int screenWidth, screenHeight;
    std::string problem;
  } cases[] = {
      {"1280x1024", 1280, 1024, ""},
      {"+10+10", 1280, 1024, ""},
      {"1281x600", 1280, 1024,
       "-geometry: a window of 1281x600 is larger than the screen (1280x1024)"},
      {"600x1025", 1280, 1024,
       "-geometry: a window of 600x1025 is larger than the screen (1280x1024)"},
      {"32767x32767", 40000, 40000,
       "-geometry: a window of 32767x32767 is larger than the renderer draws (16384 on a side)"},
      {"100000x100000", 1280, 1024,
       "-geometry: a window of 100000x100000 is larger than the renderer draws (16384 on a side)"},
      {"99999999999x5", 1280, 1024,
       "-geometry: a window of 99999999x5 is larger than the renderer draws (16384 on a side)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const CommandLine line =
        readArgs({"-display", ":0", "-geometry", "640x480", "-geometry", c.value});
    ASSERT_EQ(line.action, CommandLine::Action::Play);
    const std::optional<WindowGeometry> g = geometryAmong(line.glutArgs);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(windowSizeProblem(*g, c.screenWidth, c.screenHeight), c.problem);
  }
  EXPECT_FALSE(geometryAmong(readArgs({"-display", ":0"}).glutArgs).has_value());
}

}  // namespace
