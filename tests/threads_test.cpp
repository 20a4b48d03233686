// The threads the game starts only to be quicker: the writer's, the course
// reader's and the round's. Each keeps the order and the result of the work,
// and where no thread can be started (a thread limit) the same work is done
// on the caller's thread, with the same result.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/data_files_memory.h"
#include "platform/writer_thread.h"
#include "play/records.h"
#include "play/round.h"
#include "tests/process_limits.h"
#include "world/golf_world.h"

namespace {

namespace fs = std::filesystem;

// Checks that work handed to a thread gives the result of the same work done without one. The
// fixture gives each test a directory for its course files and a string stream for what GolfWorld
// prints. Tests that need the fallback hold a NoNewThreads object for just the scope in which
// threads must fail to start, then compare results. GolfWorld::hooks is static, so it is set
// before each test and cleared after it.
class ThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
    // Process id and test name keep tests running at the same time in separate processes out of
    // each other's files.
    dir = fs::temp_directory_path() /
          ("threads_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    // The hooks point at this fixture's console, which is destroyed soon after this.
    GolfWorld::hooks = WorldHooks{};
  }
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::ostringstream console;
  fs::path dir;
};

TEST_F(ThreadsTest, TheWriterRunsItsJobsInOrderOffTheCallersThreadAndFinishesThemAtItsEnd) {
  std::mutex mutex;
  std::vector<int> done;
  std::atomic<bool> onCaller{false};
  const std::thread::id caller = std::this_thread::get_id();
  auto job = [&](int i) {
    // The number is copied because the job runs after this call has returned; the rest is held by
    // reference and outlives both writers.
    return [&, i] {
      const std::lock_guard<std::mutex> lock(mutex);
      done.push_back(i);
      if (std::this_thread::get_id() == caller) onCaller = true;
    };
  };
  std::vector<int> expected;
  {
    platform::WriterThread writer;
    for (int i = 0; i < 100; ++i) writer.post(job(i)), expected.push_back(i);
    writer.wait();
    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(done, expected);
  }
  {
    // No wait() here: the closing brace alone must finish the jobs, so the list read after it,
    // without the lock, holds 0 to 199.
    platform::WriterThread writer;
    for (int i = 100; i < 200; ++i) writer.post(job(i)), expected.push_back(i);
  }
  EXPECT_EQ(done, expected);
  EXPECT_FALSE(onCaller);
}

// Corners and colours as the course made them.
std::vector<float> cornersAndColours(const GolfWorld& world) {
  std::vector<float> all;
  for (const Triangle& t : world.triangles) {
    for (const Tuple& v : t.vertices) all.insert(all.end(), {v.x, v.y, v.z});
    all.insert(all.end(), {t.color.x, t.color.y, t.color.z});
  }
  return all;
}

TEST_F(ThreadsTest, ACourseReadWithoutAThreadIsTheSame) {
  // Batches of triangles, a cone between them: more than the reader makes
  // on its own thread.
  std::string text = "ballp 1 0.25 1\nhole 5 0 5 1 1 1\n";
  // Triangle 1234 has x 34 and z 12, with corners (34, 0, 12), (34, 0, 12.5) and (34.5, 0, 12) and
  // green 0.4. Differing corners make a lost or misplaced triangle show.
  for (int i = 0; i < 10000; ++i) {
    const std::string x = std::to_string(i % 100), z = std::to_string(i / 100);
    text += "t " + x + " 0 " + z + " " + x + " 0 " + z + ".5 " + x + ".5 0 " + z + " 0.2 0." +
            std::to_string(i % 10) + " 0.2\n";
    if (i == 5000) text += "o 3 0 3 0 1 0 0 0 0.5 1 0 0\n";
  }
  const std::string file = write("course.txt", text);
  GolfWorld threaded;
  ASSERT_TRUE(threaded.readFile(file));
  GolfWorld alone;
  {
    const testutil::NoNewThreads noThreads;
    ASSERT_TRUE(alone.readFile(file));
  }
  ASSERT_EQ(alone.triangles.size(), threaded.triangles.size());
  EXPECT_EQ(cornersAndColours(alone), cornersAndColours(threaded));
}

TEST_F(ThreadsTest, ARoundWithoutAThreadLooksAtItsParsAndLeavesNoDescriptorOpen) {
  std::vector<std::string> files;
  for (int i = 0; i < 10; ++i) {
    // Each file has its own par, 1 in h0.txt to 10 in h9.txt, so a par taken from the wrong file
    // is noticed.
    files.push_back(write("h" + std::to_string(i) + ".txt", "par " + std::to_string(i + 1) + "\n"));
  }
  const size_t before = testutil::openDescriptors();
  {
    const testutil::NoNewThreads noThreads;
    GolfRound round(files, std::cerr);
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(round.par(i), int(i + 1));
  }
  // Counted after the round is destroyed, so its end must have closed whatever it opened.
  EXPECT_EQ(testutil::openDescriptors(), before);
}

TEST_F(ThreadsTest, RecordsWithoutAThreadAreWrittenAtOnce) {
  // Declared before the writer, so the limit already holds when the writer is made.
  const testutil::NoNewThreads noThreads;
  platform::MemoryDataFiles files;
  std::ostringstream errors;
  platform::WriterThread writer;
  Records records(files, "/d", errors, &writer);
  EXPECT_EQ(records.recordHole("ann", std::string(64, 'a'), {{1, 1}}, "d"), Standing::First);
  // Read without wait(): the record must be there once recordHole returns.
  EXPECT_NE(files.files["/d/records.txt"].find("hole ann "), std::string::npos);
  EXPECT_EQ(errors.str(), "");
}

}  // namespace
