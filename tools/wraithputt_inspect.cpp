// wraithputt-inspect: reads each file named on the command line with the
// game's own reader, without a window or GL, and prints one line per file:
//
//   FILE: bmp 127x64, 24 bits per pixel
//   FILE: tga 200x32, 32 bits per pixel
//   FILE: ms3d 124 vertices, 240 triangles, 2 meshes, 0 materials
//   FILE: course 253 triangles, hole (4, 0, 4), ball start (1, 0.25, 1)
//   FILE: refused: REASON
//
// The kind is chosen by the extension (.bmp, .tga, .ms3d); any other file is
// read as a course file. Exit status 0 when every file was read, 1 when any
// was refused, 2 for a usage error. --help (or -h) alone prints the usage.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>

#include "assets/bitmap.h"
#include "assets/ms3d.h"
#include "assets/tga.h"
#include "platform/message_box_record.h"
#include "platform/printable_text.h"
#include "tools/tool_output.h"
#include "world/golf_world.h"

namespace {

bool endsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = s[s.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

std::string number(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
  return buf;
}

std::string point(const Tuple& t) {
  return "(" + number(t.x) + ", " + number(t.y) + ", " + number(t.z) + ")";
}

// Discards the world's console line ("Loading from config file ...").
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

bool inspectBitmap(const char* file, std::string& line) {
  BitmapImage image;
  std::string reason;
  if (!readBitmapFile(file, image, reason)) {
    line = "refused: " + reason;
    return false;
  }
  line = "bmp " + std::to_string(image.width) + "x" + std::to_string(image.height) + ", " +
         std::to_string(image.info.biBitCount) + " bits per pixel" +
         (image.info.biHeight < 0 ? ", stored top row first" : "");
  return true;
}

bool inspectTga(const char* file, std::string& line) {
  platform::clearRecordedMessages();
  Texture texture;
  if (!LoadTGA(&texture, file)) {
    line = "refused:";
    for (const platform::RecordedMessage& m : platform::recordedMessages()) {
      line += " " + m.caption + ": " + m.text;
    }
    return false;
  }
  line = "tga " + std::to_string(texture.width) + "x" + std::to_string(texture.height) + ", " +
         std::to_string(texture.bitsPerPixel) + " bits per pixel";
  return true;
}

bool inspectModel(const char* file, std::string& line) {
  MilkshapeModel model;
  std::string reason;
  if (!model.readModelFile(file, reason)) {
    line = "refused: " + reason;
    return false;
  }
  line = "ms3d " + std::to_string(model.vertices.size()) + " vertices, " +
         std::to_string(model.triangles.size()) + " triangles, " +
         std::to_string(model.meshes.size()) + " meshes, " +
         std::to_string(model.materials.size()) + " materials";
  return true;
}

bool inspectCourse(const char* file, std::string& line) {
  static NullBuffer nullBuffer;
  static std::ostream nowhere(&nullBuffer);
  GolfWorld::hooks = WorldHooks{};
  GolfWorld::hooks.console = &nowhere;
  GolfWorld world;
  if (!world.readFile(file)) {
    // The reader has said why on standard error, with the line.
    line = courseFileProblem(file).empty()
               ? "refused: the course is not read (the reason is on standard error)"
               : "refused: cannot open the course file";
    return false;
  }
  line = "course " + std::to_string(world.triangles.size()) + " triangles, " +
         (world.hasHole ? "hole " + point(world.holeCenter) : std::string("no hole")) +
         ", ball start " + point(world.ballStartPosition);
  // Only files that give them say so, so older courses read as they did.
  if (world.holePar > 0) line += ", par " + std::to_string(world.holePar);
  if (world.startView) {
    const auto& v = *world.startView;
    line += ", camera " + point(Tuple(v.eye.x, v.eye.y, v.eye.z)) + " looking at " +
            point(Tuple(v.view.x, v.view.y, v.view.z));
  }
  return true;
}

int run(int argc, char** argv) {
  const char* kUsage = "usage: wraithputt-inspect FILE...\n";
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  bool allRead = true;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    std::string line;
    bool ok;
    if (endsWith(name, ".bmp")) {
      ok = inspectBitmap(argv[i], line);
    } else if (endsWith(name, ".tga")) {
      ok = inspectTga(argv[i], line);
    } else if (endsWith(name, ".ms3d")) {
      ok = inspectModel(argv[i], line);
    } else {
      ok = inspectCourse(argv[i], line);
    }
    std::printf("%s: %s\n", platform::printableText(argv[i]).c_str(), line.c_str());
    allRead = allRead && ok;
  }
  return allRead ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  tool_output::begin("wraithputt-inspect");
  return tool_output::end(run(argc, argv));
}
