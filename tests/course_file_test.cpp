#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include <sys/resource.h>

#include "course/course_reader.h"
#include "tests/special_files.h"
#include "world/golf_world.h"

namespace {

constexpr size_t kFixed = 144;  // the four posts every course holds

struct Read {
  bool opened;
  // The record messages, and apart from them the notes on the course as a
  // whole that end the reading (no hole, no triangles of its own).
  std::string console, errors, notes;
  size_t triangles;
  Tuple start, startVelocity, hole;
};

class CourseFile : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
    path = (std::filesystem::temp_directory_path() /
            ("course_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt"))
               .string();
  }
  void TearDown() override {
    std::remove(path.c_str());
    GolfWorld::hooks = WorldHooks{};
  }

  Read read(const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    console.str("");
    ::testing::internal::CaptureStderr();
    bool opened = world.readFile(path);
    std::string errors = ::testing::internal::GetCapturedStderr();
    size_t notes = errors.find(path + ": the course has ");
    if (notes == std::string::npos) notes = errors.find(path + ": the ball starts at ");
    return {opened,
            console.str(),
            errors.substr(0, notes),
            notes == std::string::npos ? "" : errors.substr(notes),
            world.triangles.size(),
            world.ballStartPosition,
            world.ballStartVelocity,
            world.holeCenter};
  }
  // "FILE:LINE: " as a diagnostic begins.
  std::string at(int line) const { return path + ":" + std::to_string(line) + ": "; }

  std::ostringstream console;
  std::string path;
  GolfWorld world;
};

const char* kTriangle = "t 0 0 0 0 0 10 10 0 0 0.2 0.6 0.2\n";

TEST_F(CourseFile, EmptyFileHoldsTheFixedPostsAndStartsAtTheOrigin) {
  Read r = read("");
  EXPECT_TRUE(r.opened);
  EXPECT_EQ(r.console, "Loading from config file config.txt\n");
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.notes,
            path + ": the course has no triangle of its own, only the four posts\n" + path +
                ": the course has no hole record: the ball can rest but never drop\n" + path +
                ": the ball starts at (0, 0, 0), outside the course, which spans (17, 0, -13) to "
                "(53, 50, 0)\n");
  EXPECT_EQ(r.triangles, kFixed);
  EXPECT_EQ(r.start, Tuple(0, 0, 0));
  EXPECT_EQ(r.startVelocity, Tuple(0, 0, 0));
  const Triangle& post = world.triangles[0];
  EXPECT_EQ(post.vertices[0], Tuple(20, 50, -10));
  EXPECT_EQ(post.color, Tuple(0.1f, 0.1f, 0.1f));
}

// Without a hole record there is no hole, not one at the origin: a ball shot
// from the origin of an empty course falls through where the hole would be
// and goes out of bounds instead of being holed in 32 steps.
TEST_F(CourseFile, WithoutAHoleRecordThereIsNoHole) {
  EXPECT_TRUE(world.hasHole);  // a world never read keeps the hole at the origin
  read("");
  EXPECT_FALSE(world.hasHole);
  world.reset();
  world.aimAngle = 27;
  EXPECT_EQ(world.aimTowardHole(), 27);  // no hole to turn to
  world.aimPower = 0.5f;
  world.shoot();
  for (int steps = 0; !world.paused && steps < 5000; ++steps) world.timeStep();
  EXPECT_TRUE(world.paused);
  EXPECT_FALSE(world.won);
  EXPECT_TRUE(world.wentOutOfBounds);

  Read r = read("hole 8 0 2 1 1 1\nballp 8 0.25 2\n");
  EXPECT_TRUE(world.hasHole);
  EXPECT_EQ(r.hole, Tuple(8, 0, 2));
  EXPECT_EQ(r.notes, "");
  read(kTriangle);
  EXPECT_FALSE(world.hasHole);
}

TEST_F(CourseFile, TriangleRecordKeepsCornerOrderAndColour) {
  Read r = read(kTriangle);
  ASSERT_EQ(r.triangles, kFixed + 1);
  const Triangle& t = world.triangles.back();
  EXPECT_EQ(t.vertices[0], Tuple(0, 0, 0));
  EXPECT_EQ(t.vertices[1], Tuple(0, 0, 10));
  EXPECT_EQ(t.vertices[2], Tuple(10, 0, 0));
  EXPECT_EQ(t.color, Tuple(0.2f, 0.6f, 0.2f));
  EXPECT_EQ(t.normal(), Tuple(0, 1, 0));
}

// A large course's triangles are made on a second thread in batches; cones
// and holes between them add their own triangles. The list must come out as
// if every record were applied in turn, whatever the batch boundaries, with
// a record skipped and a cut one dropped as on a small course.
TEST_F(CourseFile, ALargeCourseReadsAsItsRecordsInOrder) {
  std::ostringstream text;
  text.precision(9);  // every float as it is
  GolfWorld expected;
  ASSERT_EQ(read("").triangles, kFixed);
  expected.triangles = world.triangles;
  auto triangle = [&](int i) {
    const float x = static_cast<float>(i % 100), z = static_cast<float>(i / 100);
    const Tuple a(x, 0.01f * static_cast<float>(i % 7), z), b(x, 0, z + 1), c(x + 1, 0, z);
    const Tuple colour(0.1f, 0.002f * static_cast<float>(i % 400), 0.3f);
    text << "t " << a.x << " " << a.y << " " << a.z << " " << b.x << " " << b.y << " " << b.z
         << " " << c.x << " " << c.y << " " << c.z << " " << colour.x << " " << colour.y << " "
         << colour.z << "\n";
    Triangle t(a, b, c);
    t.setVisual(colour);
    expected.triangles.push_back(t);
  };
  for (int i = 0; i < 5000; ++i) triangle(i);
  text << "o 5 0 5 0 3 0 1 0 0 0.5 0.5 0.5\n";
  expected.addOutCone(Tuple(5, 0, 5), Tuple(0, 3, 0), Tuple(1, 0, 0), Tuple(0.5f, 0.5f, 0.5f));
  text << "t 1e6 0 0 0 0 1 1 0 0 1 1 1\n";  // too far out: skipped
  for (int i = 5000; i < 13000; ++i) triangle(i);
  text << "h 50 0 50 1 0 0\n";
  expected.addHole(Tuple(50, 0, 50), Tuple(1, 0, 0));
  for (int i = 13000; i < 13100; ++i) triangle(i);
  text << "t 1 2 3";  // cut short: dropped

  const Read r = read(text.str());
  EXPECT_EQ(r.errors, at(5002) + "the number 1e+06 in the triangle record lies beyond 10000 either "
                                  "way, too far out for the ball's physics; the record is skipped\n" +
                          at(13104) + "the triangle record is cut short by the end of the file; it is "
                                      "dropped\n");
  ASSERT_EQ(world.triangles.size(), expected.triangles.size());
  for (size_t i = 0; i < world.triangles.size(); ++i) {
    const Triangle &got = world.triangles[i], &want = expected.triangles[i];
    const bool same =
        std::memcmp(got.vertices, want.vertices, sizeof got.vertices) == 0 &&
        std::memcmp(&got.color, &want.color, sizeof got.color) == 0 &&
        std::memcmp(got.frameVertices, want.frameVertices, sizeof got.frameVertices) == 0 &&
        std::memcmp(got.toEdgeFrame, want.toEdgeFrame, sizeof got.toEdgeFrame) == 0;
    ASSERT_TRUE(same) << "triangle " << i;
  }
}

// A course that would pass the triangle limit is refused at the record that
// takes it past, whatever kind it is, and lets go of what it made: 603,422
// cone records (21.7 million triangles) once ended the game and the inspector
// in an uncaught bad_alloc. The limit here is lowered; the reading is the
// same at the real one. 5,000 triangle records go through the worker thread.
TEST_F(CourseFile, ACourseThatWouldPassTheTriangleLimitIsRefusedAtItsRecord) {
  std::string triangles;
  for (int i = 0; i < 5000; ++i) triangles += kTriangle;
  const size_t limit = kFixed + 5000 + 36 + 108;
  const char* const kCone = "o 5 0 5 0 3 0 1 0 0 0.5 0.5 0.5\n";
  const char* const kHole = "h 50 0 50 1 0 0\n";
  const struct {
    const char* name;
    std::string text;
    int refusedAt;  // 0: read
    const char* kind;
  } cases[] = {
      {"up to the limit", triangles + kCone + kHole, 0, ""},
      {"a triangle past it", triangles + kCone + kHole + kTriangle, 5003, "triangle"},
      {"a cone past it", triangles + kHole + kTriangle + kCone, 5003, "out-cone"},
      {"a hole past it", triangles + kCone + kTriangle + kHole, 5003, "hole"},
      // After the worker's first batch of 4,096, in the second one.
      {"a triangle past it with the worker at work", kHole + triangles + triangles, 5038,
       "triangle"},
      // Only what a record makes counts: a cone without an axis makes none.
      {"an empty cone", triangles + kCone + kHole + "o 0 0 0 0 1 0 0 0 0 1 1 1\n", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.maxTriangles = limit;
    const Read r = read(c.text);
    if (c.refusedAt == 0) {
      EXPECT_TRUE(r.opened);
      EXPECT_LE(r.triangles, limit);
      EXPECT_GE(r.triangles, limit - 36);
      continue;
    }
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.errors + r.notes, at(c.refusedAt) + "the " + c.kind +
                                      " record takes the course past " + std::to_string(limit) +
                                      " triangles, the most the game plays; the course is not "
                                      "read\n");
    EXPECT_EQ(r.triangles, kFixed);
    EXPECT_FALSE(world.hasHole);
  }
  EXPECT_EQ(COURSE_TRIANGLE_LIMIT, 2'000'000u);
}

// The memory running out while the triangles are made (in the worker thread
// or the reader's) ends the reading with a message, and the course holds the
// posts alone: the game plays on, or leaves out the hole.
TEST_F(CourseFile, AnAllocationFailureWhileReadingEndsTheReadingWithAMessage) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocators end the process on a failed allocation";
#else
  std::string text;
  for (int i = 0; i < 400000; ++i) text += kTriangle;  // 144 MB of triangles
  std::ofstream(path, std::ios::binary) << text;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto readIn64MoreMegabytes = [&] {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    rlimit limit;
    limit.rlim_cur = limit.rlim_max = pages * static_cast<size_t>(::getpagesize()) + (64u << 20);
    setrlimit(RLIMIT_AS, &limit);
    const bool read = world.readFile(path);
    std::exit(!read && world.triangles.size() == kFixed ? 0 : 1);
  };
  EXPECT_EXIT(readIn64MoreMegabytes(), testing::ExitedWithCode(0),
              "there is not enough memory for the course's triangles \\([0-9]+ made\\); the course "
              "is not read");
#endif
}

// Files that must read exactly like one triangle record followed by one
// ball-position record at (1, 2, 3), with nothing reported.
TEST_F(CourseFile, LayoutsThatReadAlike) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"plain", std::string(kTriangle) + "bxyzp 1 2 3\n"},
      {"any t word, remark",
       "triangle 0 0 0 0 0 10 10 0 0 0.2 0.6 0.2 grass by the wall\nballposition 1 2 3 start\n"},
      {"numbers over two lines", "t 0 0 0 0 0 10\n10 0 0 0.2 0.6 0.2 rest\nballposition 1 2 3\n"},
      {"leading spaces", std::string("  ") + kTriangle + "   ballposition 1 2 3\n"},
      {"empty lines", std::string("\n") + kTriangle + "\n\nballposition 1 2 3\n\n"},
      {"tabs", std::string("\tt\t0 0 0 0 0 10 10 0 0 0.2 0.6 0.2\n\tballposition\t1 2 3\n")},
      {"CRLF", "t 0 0 0 0 0 10 10 0 0 0.2 0.6 0.2\r\nballposition 1 2 3\r\n"},
      {"no final line feed", std::string(kTriangle) + "ballposition 1 2 3"},
      {"number forms", "t +0 -0 0. .0e0 0 1e1 10.0 0 0 0.2 0.6 0.2\nballposition 1 2E0 3e+0\n"},
      {"ball velocity changes nothing",
       std::string(kTriangle) + "ballvelocity 5 5 5\nballposition 1 2 3\n"},
      {"last position wins", std::string(kTriangle) + "ballposition 9 9 9\nballposition 1 2 3\n"},
      {"long word and remark", "t" + std::string(300, 'x') + " 0 0 0 0 0 10 10 0 0 0.2 0.6 0.2 " +
                                   std::string(400, 'r') + "\nballposition 1 2 3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Read r = read(c.text);
    EXPECT_EQ(r.errors, "");
    ASSERT_EQ(r.triangles, kFixed + 1);
    EXPECT_EQ(world.triangles.back().vertices[1], Tuple(0, 0, 10));
    EXPECT_EQ(world.triangles.back().color, Tuple(0.2f, 0.6f, 0.2f));
    EXPECT_EQ(r.start, Tuple(1, 2, 3));
    EXPECT_EQ(r.startVelocity, Tuple(0, 0, 0));
  }
}

TEST_F(CourseFile, EveryRecordKind) {
  Read r = read(
      "incone 0 0 0 0 -2 0 1 0 0 1 0 0 funnel\n"
      "outcone 5 0 5 0 2 0 1 0 0 0 0 1 post\n"
      "hole 10 0 10 0 1 0\n"
      "ballposition 0 0.25 0\n");
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.triangles, kFixed + 36 + 36 + 108);
  EXPECT_EQ(r.hole, Tuple(10, 0, 10));
  EXPECT_EQ(world.triangles[kFixed].vertices[0], Tuple(0, -2, 0));
  EXPECT_EQ(world.triangles[kFixed + 36].color, Tuple(0, 0, 1));
}

TEST_F(CourseFile, UnknownWordsAreSkippedAloneAndReportedOncePerLine) {
  Read r = read(std::string("# a remark line\n") + kTriangle + "xyz 1 2 3\n");
  EXPECT_EQ(r.triangles, kFixed + 1);
  EXPECT_EQ(r.errors,
            at(1) + "unknown record \"#\" skipped\n" + at(3) + "unknown record \"xyz\" skipped\n");
}

// A file of nothing but unknown records must not flood the terminal, nor
// reach it with its control bytes.
TEST_F(CourseFile, UnknownRecordsAreListedAFewAndCountedWithUnprintableBytesEscaped) {
  std::string text = "\x1b[2J\x07 1 2\n\xc3\xa9 \"q\\\n";
  for (int i = 0; i < 30; ++i) text += "zz 1 2 3\n";
  text += kTriangle;
  Read r = read(text);
  EXPECT_EQ(r.triangles, kFixed + 1);
  std::string expected = at(1) + "unknown record \"\\x1b[2J\\x07\" skipped\n" + at(2) +
                         "unknown record \"\\xc3\\xa9\" skipped\n";
  for (int line = 3; line <= 10; ++line) expected += at(line) + "unknown record \"zz\" skipped\n";
  expected += path + ": 22 more unknown records not listed\n";
  EXPECT_EQ(r.errors, expected);
  // Each kind is counted on its own.
  std::string cones;
  for (int i = 0; i < 12; ++i) cones += "incone 0 0 0 0 2 0 0 0 0 1 1 1\nxx\n";
  r = read(cones);
  EXPECT_NE(r.errors.find(path + ": 2 more cones without an axis not listed\n"), std::string::npos);
  EXPECT_NE(r.errors.find(path + ": 2 more unknown records not listed\n"), std::string::npos);
}

TEST_F(CourseFile, AnUnreadableNumberEndsTheReading) {
  const struct {
    const char* name;
    std::string text;
    const char* found;
  } cases[] = {
      {"letters", "t 0 0 0 0 0 10 abc 0 0 0.2 0.6 0.2\n", "\"abc\""},
      {"nan", "t 0 0 0 0 0 10 nan 0 0 0.2 0.6 0.2\n", "\"nan\""},
      {"inf", "t 0 0 0 0 0 10 inf 0 0 0.2 0.6 0.2\n", "\"inf\""},
      {"comma", "t 0 0 0 0 0 10 ,1 0 0 0.2 0.6 0.2\n", "\",1\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Read r = read(std::string(kTriangle) + c.text + kTriangle + "ballposition 1 2 3\n");
    EXPECT_EQ(r.triangles, kFixed + 1);  // the first stands, the cut one and the rest do not
    EXPECT_EQ(r.start, Tuple(0, 0, 0));
    EXPECT_EQ(r.errors, at(2) + "expected a number in the triangle record, found " + c.found +
                            "; reading stops here and the record is dropped\n");
  }
  Read big = read("t 0 0 0 0 0 10 1e39 0 0 0.2 0.6 0.2\n");
  EXPECT_EQ(big.triangles, kFixed);
  EXPECT_NE(big.errors.find(at(1) + "the number \"1e39\" in the triangle record is out of range"),
            std::string::npos);
}

// Each number is rounded once, from its decimal text straight to the nearest
// float, however long the text; what underflows reads as zero, and only what
// overflows the floats ends the reading.
TEST_F(CourseFile, NumbersReadAsTheNearestFloat) {
  const std::string halfway = "1.000000059604644775390625";  // 1 + 2^-24, between two floats
  const std::string zeros(3000, '0');
  const struct {
    const char* name;
    std::string text;
    float want;
  } cases[] = {
      {"tenth", "0.1", 0.1f},
      {"underflow", "1e-400", 0.0f},
      {"negative underflow", "-1e-400", -0.0f},
      {"below half the smallest float", "7e-46", 0.0f},
      {"above half the smallest float", "7.1e-46", std::numeric_limits<float>::denorm_min()},
      {"largest float", "3.4028235e38", std::numeric_limits<float>::max()},
      {"just under the overflow point", "3.40282356e38", std::numeric_limits<float>::max()},
      // Exactly halfway ties to even; the least bit beyond it rounds up, even
      // far along the text (a reading through double would round twice and
      // get 1 for both).
      {"halfway", halfway, 1.0f},
      {"just above halfway", halfway + "00000000000001", 1.00000012f},
      {"above halfway after many digits", halfway + zeros + "1", 1.00000012f},
      {"many leading zeros", "0." + zeros + "15e3001", 1.5f},
      {"many integer digits", "25" + zeros + "e-3001", 2.5f},
      {"long exponent", "1e+" + zeros + "5", 1e5f},
      {"huge negative exponent", "5e-99999999999999999999999", 0.0f},
      {"zero with a huge exponent", "0e99999999999999999999999", 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A colour, which is kept as read and, unlike a coordinate, has no bound.
    Read r = read("t 0 0 0 0 0 10 10 0 0 " + c.text + " 2 3\n" + kTriangle);
    EXPECT_EQ(r.errors, "");
    ASSERT_EQ(r.triangles, kFixed + 2);  // the rest of the file is read
    const Tuple color = world.triangles[kFixed].color;
    EXPECT_EQ(color.x, c.want);
    EXPECT_EQ(std::signbit(color.x), std::signbit(c.want));
    EXPECT_EQ(color.z, 3);
    // A number running to the end of the file is read another way (it might
    // go on past what has been read so far); it reads the same.
    r = read("t 0 0 0 0 0 10 10 0 0 1 2 " + c.text);
    ASSERT_EQ(r.triangles, kFixed + 1);
    EXPECT_EQ(world.triangles[kFixed].color.z, c.want);
    EXPECT_EQ(std::signbit(world.triangles[kFixed].color.z), std::signbit(c.want));
  }
  // The same for numbers of every shape the courses hold, and a few more.
  std::srand(7);
  for (int i = 0; i < 120; ++i) {
    char text[64];
    const double v = (std::rand() - RAND_MAX / 2) * std::pow(10.0, std::rand() % 90 - 50);
    std::snprintf(text, sizeof text, i % 3 == 0 ? "%.9g" : i % 3 == 1 ? "%.17e" : "%+f", v);
    const std::string record = std::string("t 0 0 0 0 0 10 10 0 0 1 2 ") + text;
    const Read atTheEnd = read(record);
    const float endBlue = world.triangles.back().color.z;
    const Read inTheMiddle = read(record + "\n");
    const float middleBlue = world.triangles.back().color.z;
    EXPECT_EQ(atTheEnd.triangles, inTheMiddle.triangles) << text;
    EXPECT_EQ(std::memcmp(&endBlue, &middleBlue, sizeof(float)), 0) << text;
    EXPECT_EQ(atTheEnd.errors, inTheMiddle.errors) << text;
  }
  for (const std::string& big : {std::string("3.40282357e38"), "1" + zeros, std::string("-1e39"),
                                 std::string("1e99999999999999999999999")}) {
    SCOPED_TRACE(big.substr(0, 20));
    Read r = read("ballposition 1 " + big + " 3\n" + kTriangle);
    EXPECT_EQ(r.triangles, kFixed);
    EXPECT_EQ(r.start, Tuple(0, 0, 0));
    const std::string quote = big.size() > 40 ? "\"" + big.substr(0, 40) + "...\"" : "\"" + big + "\"";
    EXPECT_EQ(r.errors, at(1) + "the number " + quote +
                            " in the ball-position record is out of range; reading stops here "
                            "and the record is dropped\n");
  }
}

// The numbers of a few digits that courses are made of take a quicker way to
// the nearest float; it must agree with from_chars bit for bit, at and near
// the points halfway between two floats among them.
TEST_F(CourseFile, ShortNumbersReadAsFromCharsReadsThem) {
  std::vector<std::string> texts = {"16777217",   "16777219",     "33554434", "4194304.25",
                                    "4194304.75", "-16777217e-3", "1.5e-38",  "1.1754944e-38",
                                    "3.4028234e38", "340282346638528859811704183484516925440",
                                    "0.000000000000000000000012345", "123456789012345678",
                                    // Not halfway, but their nearest doubles are.
                                    "1104146067518741e-18", "7339053088799119e-18",
                                    "4071798139193561e-20", "0.04814610444009304",
                                    "0.7670572698116302", "0.01520678261294961"};
  std::mt19937 random(11);
  for (int i = 0; i < 30000; ++i) {
    // Up to 17 digits, the point anywhere among them, an exponent or none.
    std::string digits;
    const int count = 1 + static_cast<int>(random() % 17);
    for (int d = 0; d < count; ++d) digits += static_cast<char>('0' + random() % 10);
    if (random() % 2) digits.insert(random() % (digits.size() + 1), ".");
    if (digits == ".") digits = "0";
    if (random() % 3 == 0) digits += "e" + std::to_string(static_cast<int>(random() % 50) - 30);
    texts.push_back((random() % 2 ? "-" : "") + digits);
  }
  std::string text;
  for (const std::string& t : texts) text += "t 0 0 0 0 0 10 10 0 0 " + t + " 0 0\n";
  const Read r = read(text);
  ASSERT_EQ(r.errors, "");
  ASSERT_EQ(r.triangles, kFixed + texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& t = texts[i];
    float want = 0;
    std::from_chars(t.data(), t.data() + t.size(), want);
    const float got = world.triangles[kFixed + i].color.x;
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << t << " read as " << got;
  }
}

TEST_F(CourseFile, ARecordCutShortByTheEndOfTheFileIsDropped) {
  Read r = read(std::string(kTriangle) + "hole 1 2 3\n");
  EXPECT_EQ(r.triangles, kFixed + 1);
  EXPECT_EQ(r.errors,
            at(2) + "the hole record is cut short by the end of the file; it is dropped\n");
}

TEST_F(CourseFile, ConesWithoutAnAxisAreSkippedWithAMessage) {
  Read r = read("incone 0 0 0 0 2 0 0 0 0 1 1 1 no rim\noutcone 0 0 0 3 0 0 1 0 0 1 1 1 flat\n" +
                std::string(kTriangle));
  EXPECT_EQ(r.triangles, kFixed + 1);
  EXPECT_EQ(r.errors,
            at(1) +
                "the in-cone has no axis to turn its rim about (a zero rim vector, or its peak "
                "along the rim vector); it is skipped\n" +
                at(2) +
                "the out-cone has no axis to turn its rim about (a zero rim vector, or its "
                "peak along the rim vector); it is skipped\n");
}

// The course read before stays as it was: a round's hole that cannot be
// read when its turn comes leaves the hole just holed on the screen.
TEST_F(CourseFile, AMissingFileIsReportedWithTheReasonAndLeavesTheCourseAsItWas) {
  ASSERT_EQ(read(kTriangle).triangles, kFixed + 1);
  std::remove(path.c_str());
  console.str("");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(world.readFile(path));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            path + ": cannot open the course file: No such file or directory\n");
  EXPECT_EQ(console.str(), "");
  EXPECT_EQ(world.triangles.size(), kFixed + 1);
}

// Only a regular file is a course: a directory would read as empty, a FIFO
// would hang the game waiting for a writer, /dev/zero would never end.
TEST_F(CourseFile, OnlyARegularFileIsACourse) {
  const testutil::SpecialFiles special("course_special");
  for (const testutil::SpecialFile& f : special.all()) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(world.readFile(f.path));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              f.path + ": cannot open the course file: " + f.reason + "\n");
    EXPECT_EQ(courseFileProblem(f.path), f.reason);
    EXPECT_EQ(courseFilePar(f.path), 0);
  }
  EXPECT_EQ(console.str(), "");
}

// Coordinates beyond the bound break the physics (a ball resting on a floor
// with corners at 5e9 falls through it; at 1e19 its position becomes NaN), so
// a record with one is skipped, with its line; colours and the unused ball
// velocity are not coordinates.
TEST_F(CourseFile, RecordsWithCoordinatesTooFarOutAreSkipped) {
  const struct {
    const char* record;
    const char* number;  // as the message gives it, or null: the record stands
  } cases[] = {
      {"t 0 0 0 0 0 10 5e9 0 0 0.2 0.6 0.2", "5e+09"},
      {"t 0 0 0 0 0 10 10 -10001 0 0.2 0.6 0.2", "-10001"},
      {"t -10000 0 -10000 -10000 0 10000 10000 0 -10000 0.2 0.6 0.2", nullptr},
      {"t 0 0 0 0 0 10 10 0 0 1e5 0.6 0.2", nullptr},
      {"incone 0 0 0 0 2e4 0 0 0 3 1 1 1", "20000"},
      {"outcone 1e19 0 0 0 2 0 0 0 3 1 1 1", "1e+19"},
      {"hole 0 0 -20000 1 1 1", "-20000"},
      {"ballposition 22 1e30 17", "1e+30"},
      {"ballvelocity 1e30 0 0", nullptr},
      {"camera 0 5 0 3e4 0 0", "30000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    const std::string text = kTriangle + std::string(c.record) + "\n" + kTriangle;
    Read r = read(text);
    const Read asIfAbsent = read(std::string(kTriangle) + kTriangle);
    if (c.number == nullptr) {
      EXPECT_EQ(r.errors, "");
      continue;
    }
    const std::string kind = c.record[0] == 't'   ? "triangle"
                             : c.record[0] == 'i' ? "in-cone"
                             : c.record[0] == 'o' ? "out-cone"
                             : c.record[0] == 'h' ? "hole"
                             : c.record[0] == 'b' ? "ball-position"
                                                  : "camera";
    EXPECT_EQ(r.errors, at(2) + "the number " + c.number + " in the " + kind +
                            " record lies beyond 10000 either way, too far out for the ball's "
                            "physics; the record is skipped\n");
    EXPECT_EQ(r.triangles, asIfAbsent.triangles);
    EXPECT_EQ(r.start, asIfAbsent.start);
    EXPECT_EQ(r.hole, asIfAbsent.hole);
  }
}

TEST_F(CourseFile, ReadingAgainReplacesTheCourse) {
  read(std::string(kTriangle) + kTriangle);
  Read r = read(kTriangle);
  EXPECT_EQ(r.triangles, kFixed + 1);
}

TEST_F(CourseFile, ParAndCameraRecords) {
  Read r = read(std::string(kTriangle) +
                "par 3 a short one\n"
                "camera 1 8 2\n  4 0.25 -6 behind the tee\n"
                "ballposition 1 2 3\n");
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.triangles, kFixed + 1);
  EXPECT_EQ(r.start, Tuple(1, 2, 3));
  EXPECT_EQ(world.holePar, 3);
  ASSERT_TRUE(world.startView.has_value());

  // The hole starts, and every reset starts it again, from that view, even
  // after free look has walked the eye away.
  world.camera.PositionCamera(30, 1, 30, 31, 1, 30, 0, 1, 0);
  world.reset();
  const CCamera& cam = world.camera;
  EXPECT_EQ(cam.position.x, 1);
  EXPECT_EQ(cam.position.y, 8);
  EXPECT_EQ(cam.position.z, 2);
  EXPECT_EQ(cam.view.x, 4);
  EXPECT_EQ(cam.view.y, 0.25f);
  EXPECT_EQ(cam.view.z, -6);
  EXPECT_EQ(cam.upVector.y, 1);
  // Free look steps sideways at once: the eye's right hand, looking along
  // (3, -7.75, -8), is (8, 0, 3) / sqrt(73).
  EXPECT_NEAR(cam.strafe.x, 8 / std::sqrt(73.0f), 1e-6);
  EXPECT_NEAR(cam.strafe.y, 0, 1e-6);
  EXPECT_NEAR(cam.strafe.z, 3 / std::sqrt(73.0f), 1e-6);

  // The last of several wins; any word beginning with p or c is such a record.
  read("par 2\nparity 5\nc 0 1 0 1 1 0\ncam 0 9 0 0 0 -1\n");
  EXPECT_EQ(world.holePar, 5);
  EXPECT_EQ(world.startView->eye.y, 9);
  EXPECT_EQ(world.startView->view.z, -1);

  // A file without them has neither, and a reset leaves the camera alone.
  read(kTriangle);
  EXPECT_EQ(world.holePar, 0);
  EXPECT_FALSE(world.startView.has_value());
  world.camera.PositionCamera(30, 1, 30, 31, 1, 30, 0, 1, 0);
  world.reset();
  EXPECT_EQ(world.camera.position.x, 30);
  EXPECT_EQ(world.camera.view.x, 31);
}

// A name record's name is the rest of its line, whatever it holds; the
// numbers and records around it read as ever.
TEST_F(CourseFile, NameRecords) {
  const std::string longName(70, 'x');
  const struct {
    const char* what;
    std::string text;
    std::string name, errors;
  } cases[] = {
      {"words", "name A field of posts\n", "A field of posts", ""},
      {"any n word, tabs, CRLF", "nom\t  The volcano \t\r\n", "The volcano", ""},
      {"numbers and record words in it", "name 3 holes in t 0 0 0 and par 9\n",
       "3 holes in t 0 0 0 and par 9", ""},
      {"the last one counts", "name First\nname Second\n", "Second", ""},
      {"at the end of the file", "name No line end", "No line end", ""},
      {"control bytes stand as spaces", "name Two\x07words\x1b\n", "Two words", ""},
      {"bytes of other encodings kept", "name Caf\xc3\xa9\n", "Caf\xc3\xa9", ""},
      {"no name", "name\n", "", "the name record gives no name; it is skipped"},
      {"only spaces", "name   \t \n", "", "the name record gives no name; it is skipped"},
      {"too long", "name " + longName + "\n", longName.substr(0, kCourseNameLimit),
       "the name is longer than 60 characters; the rest is left out"},
      {"long with spaces after", "name " + longName.substr(0, 60) + "      \n",
       longName.substr(0, 60), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Read r = read("par 3\n" + c.text + "\n" + kTriangle + "ballposition 1 2 3\n");
    EXPECT_EQ(world.holeName, c.name);
    EXPECT_EQ(r.errors, c.errors.empty() ? "" : at(2) + c.errors + "\n");
    EXPECT_EQ(world.holePar, 3);
    EXPECT_EQ(r.triangles, kFixed + 1);
    EXPECT_EQ(r.start, Tuple(1, 2, 3));
  }
  // A file without one has no name, whatever the one read before had.
  read(kTriangle);
  EXPECT_EQ(world.holeName, "");
}

TEST_F(CourseFile, BadParAndCameraRecordsAreSkippedWithAMessage) {
  const char* const kStraightDown =
      "the camera looks straight up or down, or its view point is too near or too far; the "
      "camera record is skipped";
  const struct {
    const char* record;
    std::string message;
  } cases[] = {
      {"par 0", "the par must be a whole number from 1 to 20, not 0; the par record is skipped"},
      {"par 21", "the par must be a whole number from 1 to 20, not 21; the par record is skipped"},
      {"par 2.5",
       "the par must be a whole number from 1 to 20, not 2.5; the par record is skipped"},
      {"par -3", "the par must be a whole number from 1 to 20, not -3; the par record is skipped"},
      {"camera 5 10 5 5 0 5", kStraightDown},
      {"camera 5 1 5 5 1 5", kStraightDown},
      {"camera 0 0 0 1e-30 0 0", kStraightDown},
      {"camera -3e38 0 0 3e38 0 0",
       "the number -3e+38 in the camera record lies beyond 10000 either way, too far out for the "
       "ball's physics; the record is skipped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    // A good record before the bad one stands; the records after it are read.
    Read r = read(std::string("par 4\ncamera 0 5 0 1 0 0\n") + c.record + " remark\n" + kTriangle);
    EXPECT_EQ(r.errors, at(3) + c.message + "\n");
    EXPECT_EQ(r.triangles, kFixed + 1);
    EXPECT_EQ(world.holePar, 4);
    ASSERT_TRUE(world.startView.has_value());
    EXPECT_EQ(world.startView->eye.y, 5);
  }
  Read cut = read("par 3\ncamera 1 2 3 4 5\n");
  EXPECT_EQ(cut.errors,
            at(2) + "the camera record is cut short by the end of the file; it is dropped\n");
  EXPECT_EQ(world.holePar, 3);
  EXPECT_FALSE(world.startView.has_value());
}

}  // namespace
