// wraithputt-inspect over course files made here and over every third-party
// asset file, judged against what the readers are meant to accept.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/asset_test_util.h"

namespace {

namespace fs = std::filesystem;

// The outcome of one run of the program. The defaults are also what a caller gets when the command
// could not be started, so a test must check exited before it trusts status.
struct InspectRun {
  bool exited = false;  // false: ended by a signal
  int status = -1;
  std::string out;
};

// Runs the program through the shell and collects what it prints. Each argument is put in single
// quotes so that spaces and wildcards reach the program unchanged; an argument must therefore not
// contain a single quote itself.
InspectRun inspect(const std::vector<std::string>& args) {
  std::string command = std::string("'") + WP_INSPECT + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  // Only standard output is kept, so the tests that compare out also prove that results are
  // written there and not to standard error.
  command += " 2>/dev/null";
  InspectRun run;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return run;
  char buf[4096];
  // The pipe is read to its end before pclose, because closing it early could end a program that
  // is still writing.
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
  // pclose waits for the child and returns a wait status, not an exit code. WEXITSTATUS has a
  // meaning only when WIFEXITED holds, so status is -1 otherwise.
  const int st = pclose(p);
  run.exited = WIFEXITED(st);
  run.status = run.exited ? WEXITSTATUS(st) : -1;
  return run;
}

// Splits at newlines and drops them. A newline at the very end adds no empty element and an empty
// text gives an empty vector, so the size is the number of lines printed.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(Inspect, CourseFiles) {
  const std::string text =
      "t 0 0 0 0 0 10 10 0 0 0.2 0.6 0.2 floor\n"
      "ballp 1 0.25 2\n"
      "hole 5 0 5 1 0 0\n";
  const std::string course =
      testutil::writeTemp("course.txt", fixtures::Bytes(text.begin(), text.end()));
  const std::string empty = testutil::writeTemp("empty-course.txt", {});
  // The two added lines only lengthen the report with the par and the camera; the triangle count
  // stays at 253.
  const std::string withPar = text + "par 3\ncamera -2 6 2 5 0 5 tee view\n";
  const std::string hole =
      testutil::writeTemp("hole-course.txt", fixtures::Bytes(withPar.begin(), withPar.end()));

  // The empty course stands between two full ones on purpose: its 144 triangles and ball start (0,
  // 0, 0) show that nothing is carried over from the file before it.
  const InspectRun r = inspect({course, empty, hole});
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  // 144 triangles of the fixed cones, one of the file, 108 of the hole; and
  // nothing else on standard output (no "Loading from config file" line).
  EXPECT_EQ(lines(r.out),
            (std::vector<std::string>{
                course + ": course 253 triangles, hole (5, 0, 5), ball start (1, 0.25, 2)",
                empty + ": course 144 triangles, no hole, ball start (0, 0, 0)",
                hole + ": course 253 triangles, hole (5, 0, 5), ball start (1, 0.25, 2), par 3, "
                       "camera (-2, 6, 2) looking at (5, 0, 5)"}));

  // One refused file makes the status 1, but the good file before it still gets its line, and the
  // lines keep the order of the arguments.
  const InspectRun missing = inspect({course, "no-such-course.txt"});
  ASSERT_TRUE(missing.exited);
  EXPECT_EQ(missing.status, 1);
  ASSERT_EQ(lines(missing.out).size(), 2u);
  EXPECT_EQ(lines(missing.out)[1], "no-such-course.txt: refused: cannot open the course file");
}

TEST(Inspect, HelpPrintsTheUsageOnStandardOutput) {
  for (const char* arg : {"--help", "-h"}) {
    const InspectRun r = inspect({arg});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "usage: wraithputt-inspect FILE...\n");
  }
}

TEST(Inspect, AssetsMadeHere) {
  fixtures::Bmp bmp;
  bmp.width = 3;
  // A negative height in a bitmap means that the rows are stored from the top down. The report
  // gives the height as 5 and mentions the row order separately.
  bmp.height = -5;
  fixtures::Bmp bmp32;
  bmp32.bitCount = 32;
  const std::string a = testutil::writeTemp("a.bmp", fixtures::makeBmp(bmp));
  // The upper-case extension must still reach the bitmap reader, whose own refusal is expected
  // below.
  const std::string b = testutil::writeTemp("b.BMP", fixtures::makeBmp(bmp32));
  const std::string c = testutil::writeTemp("c.tga", fixtures::makeRawTga(4, 2, 32));
  const std::string d = testutil::writeTemp("d.tga", fixtures::tgaHeader(2, 4, 2, 16));
  const std::string e = testutil::writeTemp("e.ms3d", fixtures::makeMs3d(fixtures::oneTriangleModel()));
  const std::string f = testutil::writeTemp("f.ms3d", {'M', 'S', '3', 'D'});

  const InspectRun r = inspect({a, b, c, d, e, f});
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lines(r.out),
            (std::vector<std::string>{
                a + ": bmp 3x5, 24 bits per pixel, stored top row first",
                b + ": refused: not a 24-bit bitmap (32 bits per pixel)",
                c + ": tga 4x2, 32 bits per pixel",
                d + ": refused: ERROR: Invalid texture information",
                e + ": ms3d 3 vertices, 1 triangles, 1 meshes, 0 materials",
                f + ": refused: too short for an MS3D header (4 bytes)",
            }));

  // The three files that loaded above are run again without the refused ones. Status 0 here shows
  // that the 1 above came from the refusals.
  const InspectRun good = inspect({a, c, e});
  EXPECT_TRUE(good.exited);
  EXPECT_EQ(good.status, 0);

  // Status 2 sets a call without files apart from a refused file, which gives 1. Standard output
  // stays empty, unlike with --help.
  const InspectRun none = inspect({});
  EXPECT_TRUE(none.exited);
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
}

// What each third-party file must give: the line after "FILE: " for those
// that load; every other file in the manifests must be refused.
const std::map<std::string, std::string> kLoads = {
    {"bmp/bmpsuite/g/rgb24.bmp", "bmp 127x64, 24 bits per pixel"},
    {"bmp/bmpsuite/g/rgb24pal.bmp", "bmp 127x64, 24 bits per pixel"},
    {"bmp/bmpsuite/q/rgb24largepal.bmp", "bmp 127x64, 24 bits per pixel"},
    {"bmp/bmpsuite/q/rgb24lprof.bmp", "bmp 127x64, 24 bits per pixel"},
    {"bmp/bmpsuite/q/rgb24prof.bmp", "bmp 127x64, 24 bits per pixel"},
    {"bmp/image-rs/Info_R8_G8_B8.bmp", "bmp 6x6, 24 bits per pixel"},
    {"bmp/image-rs/Info_R8_G8_B8_Top_Down.bmp", "bmp 6x6, 24 bits per pixel, stored top row first"},
    {"bmp/image-rs/V4_24_Bit.bmp", "bmp 435x353, 24 bits per pixel"},
    {"bmp/image-rs/V5_24_Bit.bmp", "bmp 435x353, 24 bits per pixel"},
    {"bmp/pillow/hopper.bmp", "bmp 128x128, 24 bits per pixel"},
    {"bmp/pillow/hopper_emboss.bmp", "bmp 128x128, 24 bits per pixel"},
    {"tga/pillow/200x32_rgb_bl_raw.tga", "tga 200x32, 24 bits per pixel"},
    {"tga/pillow/200x32_rgb_bl_rle.tga", "tga 200x32, 24 bits per pixel"},
    {"tga/pillow/200x32_rgba_bl_raw.tga", "tga 200x32, 32 bits per pixel"},
    {"tga/pillow/200x32_rgba_bl_rle.tga", "tga 200x32, 32 bits per pixel"},
    {"tga/image-rs/black_white.tga", "tga 1280x720, 24 bits per pixel"},
    {"tga/image-rs/bottom_left.tga", "tga 75x70, 32 bits per pixel"},
    {"tga/image-rs/bottom_right.tga", "tga 75x70, 32 bits per pixel"},
    {"tga/image-rs/top_left.tga", "tga 75x70, 32 bits per pixel"},
    {"tga/image-rs/top_right.tga", "tga 75x70, 32 bits per pixel"},
    {"ms3d/assimp/Wuson.ms3d", "ms3d 2117 vertices, 3732 triangles, 1 meshes, 0 materials"},
    {"ms3d/assimp/jeep1.ms3d", "ms3d 1190 vertices, 2032 triangles, 7 meshes, 1 materials"},
    {"ms3d/assimp/twospheres.ms3d", "ms3d 124 vertices, 240 triangles, 2 meshes, 0 materials"},
    {"ms3d/assimp/twospheres_withmats.ms3d",
     "ms3d 124 vertices, 240 triangles, 2 meshes, 2 materials"},
};

// Where our readers part from a plain reading of the format notes, on purpose.
const std::map<std::string, std::string> kRefusalReasons = {
    // A header claiming 3000000 x 2000000 pixels with 24 KiB of them.
    {"bmp/bmpsuite/b/reallybig.bmp", "refused: image too large"},
    // Its one group names material 1 of 1: drawing would read past the array.
    {"ms3d/assimp/InvalidMaterialIndex.ms3d",
     "refused: group 0 uses material 1, but there are only 1 materials"},
    {"bmp/bmpsuite/x/ba-bm.bmp", "refused: not a bitmap"},
    {"bmp/bmpsuite/g/pal8os2.bmp", "refused: unsupported bitmap header of 12 bytes"},
    {"bmp/bmpsuite/g/rgb32.bmp", "refused: not a 24-bit bitmap (32 bits per pixel)"},
    {"bmp/bmpsuite/q/rgb24rle24.bmp", "refused: compressed bitmap (compression 4)"},
    {"tga/pillow/rgba16.tga", "refused: ERROR: Invalid texture information"},
    {"tga/pillow/200x32_rgb_tl_raw.tga", "refused: Invalid Image: TGA file be type 2 or type 10 "},
};

// file -> spec_note, for each folder's MANIFEST.tsv.
std::map<std::string, std::string> manifest(const std::string& root, const std::string& folder) {
  // If the manifest cannot be opened, every getline fails and the map comes back empty. The check
  // on the number of notes in EveryThirdPartyFile is what catches that.
  std::map<std::string, std::string> rows;
  std::ifstream in(root + "/" + folder + "/MANIFEST.tsv");
  std::string line;
  std::getline(in, line);  // the column names
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // The file name is the first column and the note is the last, so the columns between them may
    // change freely. In a row without a tab both searches find nothing, and the whole line serves
    // as name and as note.
    const std::string file = line.substr(0, line.find('\t'));
    rows[folder + "/" + file] = line.substr(line.rfind('\t') + 1);
  }
  return rows;
}

TEST(Inspect, EveryThirdPartyFile) {
  const std::string root = testutil::thirdParty("");
  if (root.empty()) GTEST_SKIP() << "no third-party test data beside this checkout";

  std::map<std::string, std::string> notes;
  // The keys begin with the folder name, so rows of different folders cannot clash; merge would
  // keep the first of two equal keys.
  for (const char* folder : {"bmp", "tga", "ms3d"}) notes.merge(manifest(root, folder));
  ASSERT_GT(notes.size(), 150u);

  std::set<std::string> files;
  for (const char* folder : {"bmp", "tga", "ms3d"}) {
    for (const auto& e : fs::recursive_directory_iterator(fs::path(root) / folder)) {
      if (e.is_regular_file() && e.path().filename() != "MANIFEST.tsv") {
        // Paths are made relative to the root so that they have the same form as the manifest
        // keys, such as bmp/pillow/hopper.bmp.
        files.insert(fs::relative(e.path(), root).string());
      }
    }
  }
  // This finds rows without a file. The loop below finds files without a row, so together they
  // hold the folders and manifests in step.
  for (const auto& [file, note] : notes) EXPECT_TRUE(files.count(file)) << "listed, missing: " << file;
  for (const auto& [file, expected] : kLoads) EXPECT_TRUE(files.count(file)) << file;

  int loaded = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(notes.count(file)) << "not in its manifest";
    const std::string path = root + "/" + file;
    // Each file gets a run of its own, so the exit status speaks for that file alone and a crash
    // is pinned to it.
    const InspectRun r = inspect({path});
    ASSERT_TRUE(r.exited) << "ended by a signal";
    const std::vector<std::string> out = lines(r.out);
    ASSERT_EQ(out.size(), 1u) << r.out;
    // rfind with position 0 can match only at the start, so a result of 0 means that the line
    // begins with the path. The checks on said below use the same idiom.
    ASSERT_EQ(out[0].rfind(path + ": ", 0), 0u) << out[0];
    const std::string said = out[0].substr(path.size() + 2);
    const auto good = kLoads.find(file);
    if (good != kLoads.end()) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(said, good->second);
      ++loaded;
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(said.rfind("refused: ", 0), 0u) << said;
      const auto why = kRefusalReasons.find(file);
      if (why != kRefusalReasons.end()) {
        // A prefix is enough, so the table may leave out the end of a long message.
        EXPECT_EQ(said.rfind(why->second, 0), 0u) << said;
      }
      // The TGA notes name the message the reader must show.
      const std::string& note = notes[file];
      // They read "<source>: refuse: <message> (...)".
      const std::string refuse = ": refuse: ";
      const size_t at = note.find(refuse);
      // A space follows the colon at position at, so the first space lies after at only when the
      // source name before the colon is a single word. Other notes are not in the quoted form and
      // are skipped.
      if (at != std::string::npos && note.find(' ') > at) {
        std::string message = note.substr(at + refuse.size());
        // A note like "reader: refuse: bad size (16)" leaves "bad size". Without a bracket find
        // gives npos and the whole message is kept.
        message = message.substr(0, message.find(" ("));
        EXPECT_NE(said.find(message), std::string::npos) << note;
      }
    }
  }
  // Files are visited once each, so equal counts mean that every entry of kLoads was met and took
  // the loading branch.
  EXPECT_EQ(loaded, static_cast<int>(kLoads.size()));
}

}  // namespace
