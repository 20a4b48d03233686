// Asset files are read only as far as their headers ask: what follows costs
// neither time nor memory, and a header asking for more than any asset of
// ours is refused before the file is read that far.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "assets/bitmap.h"
#include "assets/file_bytes.h"
#include "assets/ms3d.h"
#include "assets/tga.h"
#include "platform/message_box_record.h"
#include "tests/asset_test_util.h"
#include "tests/special_files.h"

namespace {

using fixtures::Bytes;

// More than the readers would ever hold; as a sparse tail it takes no disk.
constexpr uintmax_t kLongTail = (uintmax_t{3} << 30) + 123;

std::string tempFile(const std::string& name, const Bytes& bytes, uintmax_t tail = 0) {
  const std::string path = testutil::writeTemp(std::to_string(::getpid()) + "_" + name, bytes);
  if (tail) std::filesystem::resize_file(path, bytes.size() + tail);
  return path;
}

// The most memory this process has held at once, in MiB.
long peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

TEST(FileSource, ReadsNoFurtherThanAsked) {
  Bytes bytes(5000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  const std::string path = tempFile("source.bin", bytes, kLongTail);
  FileSource file;
  std::string reason;
  ASSERT_EQ(file.open(path.c_str(), reason), FileRead::ok);
  ByteReader r(file);
  EXPECT_EQ(file.bytesRead(), 0u);
  ASSERT_TRUE(r.skip(4000));
  uint32_t v = 0;
  ASSERT_TRUE(r.u32(v));
  EXPECT_EQ(v, bytes[4000] | bytes[4001] << 8 | bytes[4002] << 16 | uint32_t{bytes[4003]} << 24);
  EXPECT_EQ(file.bytesRead(), 4004u);
  EXPECT_EQ(file.status(), FileRead::ok);
  // A request beyond what any asset may hold reads nothing more.
  EXPECT_FALSE(r.has(kMaxAssetFileBytes));
  EXPECT_EQ(file.bytesRead(), 4004u);
  EXPECT_EQ(file.status(), FileRead::tooLarge);
  EXPECT_EQ(file.reason(), "its headers ask for more than 1024 MiB");

  // Without a tail, a request past the end reads to the end and fails.
  const std::string shortPath = tempFile("short.bin", bytes);
  FileSource shortFile;
  ASSERT_EQ(shortFile.open(shortPath.c_str(), reason), FileRead::ok);
  ByteReader s(shortFile);
  EXPECT_FALSE(s.has(6000));
  EXPECT_EQ(s.size(), 5000u);
  EXPECT_TRUE(s.has(5000));
  EXPECT_EQ(shortFile.status(), FileRead::ok);
}

// Only regular files are read: a FIFO or a device would hang the game before
// its first frame. The readers say why, as for a missing file.
TEST(AssetFiles, OnlyRegularFilesAreRead) {
  const testutil::SpecialFiles special("asset_special");
  for (const testutil::SpecialFile& f : special.all()) {
    SCOPED_TRACE(f.path);
    FileSource file;
    std::string reason;
    EXPECT_EQ(file.open(f.path.c_str(), reason), FileRead::cannotOpen);
    EXPECT_EQ(reason, "cannot open (" + f.reason + ")");
    BitmapImage image;
    EXPECT_FALSE(readBitmapFile(f.path.c_str(), image, reason));
    EXPECT_EQ(reason, "cannot open (" + f.reason + ")");
  }
}

// Each reader loads a valid file followed by a tail of three gigabytes just
// as it loads the file alone (a whole-file read would be refused or run out
// of memory).
TEST(AssetFiles, ALongTailChangesNothing) {
  const struct {
    const char* name;
    Bytes file;
    std::function<std::string(const std::string&)> load;  // what was read, or why not
  } cases[] = {
      {"image.bmp", fixtures::makeBmp(fixtures::Bmp{}),
       [](const std::string& path) {
         BitmapImage image;
         std::string reason;
         if (!readBitmapFile(path.c_str(), image, reason)) return reason;
         return std::to_string(image.width) + "x" + std::to_string(image.height) + " " +
                std::string(image.pixels.begin(), image.pixels.end());
       }},
      {"raw.tga", fixtures::makeRawTga(3, 2, 32),
       [](const std::string& path) {
         Texture t;
         platform::clearRecordedMessages();
         if (!LoadTGA(&t, path.c_str())) return platform::recordedMessages().at(0).text;
         return std::string(t.pixels.begin(), t.pixels.end());
       }},
      {"runs.tga",
       [] {
         Bytes f = fixtures::tgaHeader(10, 5, 1, 24);
         for (unsigned char b : {0x83, 1, 2, 3, 0x00, 4, 5, 6}) f.push_back(b);
         return f;
       }(),
       [](const std::string& path) {
         Texture t;
         platform::clearRecordedMessages();
         if (!LoadTGA(&t, path.c_str())) return platform::recordedMessages().at(0).text;
         return std::string(t.pixels.begin(), t.pixels.end());
       }},
      {"model.ms3d", fixtures::makeMs3d(fixtures::oneTriangleModel()),
       [](const std::string& path) {
         MilkshapeModel m;
         std::string reason;
         if (!m.readModelFile(path.c_str(), reason)) return reason;
         return std::to_string(m.vertices.size()) + " vertices, " +
                std::to_string(m.triangles.size()) + " triangles, " +
                std::to_string(m.meshes.size()) + " meshes";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string alone = c.load(tempFile(c.name, c.file));
    const std::string path = tempFile(std::string("tail_") + c.name, c.file, kLongTail);
    EXPECT_EQ(c.load(path), alone);
    EXPECT_GT(alone.size(), 12u);  // loaded, not refused
    std::filesystem::remove(path);
  }
}

// A header that asks for more than any asset of ours, over a file that has
// it (sparsely), is refused without reading it.
TEST(AssetFiles, AHeaderAskingForGigabytesIsRefusedUnread) {
  Bytes huge = fixtures::tgaHeader(2, 65535, 65535, 32);
  const std::string path = tempFile("huge.tga", huge, kLongTail);
  Texture t;
  platform::clearRecordedMessages();
  EXPECT_FALSE(LoadTGA(&t, path.c_str()));
  EXPECT_TRUE(t.pixels.empty());
  ASSERT_EQ(platform::recordedMessages().size(), 1u);
  EXPECT_EQ(platform::recordedMessages()[0].text, "Could not read image data");
  std::filesystem::remove(path);
  // None of the tails above was read into memory.
  EXPECT_LT(peakMiB(), 512);
}

}  // namespace
