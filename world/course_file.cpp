#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <ext/stdio_filebuf.h>
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>

#include "course/course_reader.h"
#include "platform/printable_text.h"
#include "platform/regular_file.h"
#include "platform/sha256.h"
#include "world/golf_world.h"
#include "world/shapes.h"
#include "world/triangle_maker.h"

namespace {

struct FixedCone {
  Tuple base, toPeak, toRim;
};

// Four posts stand in every course, whatever its file holds.
const FixedCone kFixedCones[] = {
    {{20, 0, -10}, {0, 50, 0}, {0, 0, 3}},
    {{50, 0, -10}, {0, 50, 0}, {0, 0, 3}},
    {{25, 0, -2}, {0, 20, 0}, {0, 0, 2}},
    {{45, 0, -2}, {0, 20, 0}, {0, 0, 2}},
};
const Tuple kFixedConeColor(0.1f, 0.1f, 0.1f);

Tuple tupleAt(const float* n) {
  return Tuple(n[0], n[1], n[2]);
}

CVector3 pointAt(const float* n) {
  return CVector3(n[0], n[1], n[2]);
}

constexpr int kParMin = 1, kParMax = 20;

// How many of a record's numbers, from the first, are coordinates.
int coordinateCount(CourseRecordKind kind) {
  switch (kind) {
    case CourseRecordKind::Triangle:
    case CourseRecordKind::InCone:
    case CourseRecordKind::OutCone:
      return 9;
    case CourseRecordKind::Camera:
      return 6;
    case CourseRecordKind::Hole:
    case CourseRecordKind::BallPosition:
      return 3;
    case CourseRecordKind::BallVelocity:  // read and not used
    case CourseRecordKind::Par:
    case CourseRecordKind::Name:
      return 0;
  }
  return 0;
}

// How many triangles a record adds to the course.
size_t trianglesOf(const CourseRecord& r) {
  constexpr size_t kConeTriangles = 36, kHoleTriangles = 108;
  Tuple axis;
  switch (r.kind) {
    case CourseRecordKind::Triangle:
      return 1;
    case CourseRecordKind::InCone:
    case CourseRecordKind::OutCone:
      return coneAxis(tupleAt(r.numbers + 3), tupleAt(r.numbers + 6), axis) ? kConeTriangles : 0;
    case CourseRecordKind::Hole:
      return kHoleTriangles;
    default:
      return 0;
  }
}

bool isPar(float n) {
  return n >= kParMin && n <= kParMax && n == std::floor(n);
}

// Discards what it is given.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

// A course file opened for reading, only when it is a regular file (a FIFO
// or a device would hang the game; see platform/regular_file.h).
class CourseFileStream {
 public:
  explicit CourseFileStream(const std::string& filename) {
    const int fd = platform::openRegularFile(filename.c_str(), problem_);
    if (fd >= 0) take(fd);
  }
  // From a descriptor already open on a regular file, which it closes.
  explicit CourseFileStream(int fd) { take(fd); }
  // Why it could not be opened; empty when it is open.
  const std::string& problem() const { return problem_; }
  std::istream& in() { return in_; }

 private:
  void take(int fd) {
    buffer_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::in);
    in_.rdbuf(buffer_.get());
  }

  std::string problem_;
  std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> buffer_;  // closes the descriptor
  std::istream in_{nullptr};
};

// A stream's bytes passed on a block at a time, each block added to a hash
// on its way to the reader.
class HashingBuffer : public std::streambuf {
 public:
  HashingBuffer(std::streambuf& source, platform::Sha256& hash) : source_(source), hash_(hash) {}
  // Takes the rest of the source into the hash.
  void drain() {
    while (underflow() != traits_type::eof()) setg(eback(), egptr(), egptr());
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::streamsize n =
        source_.sgetn(block_.data(), static_cast<std::streamsize>(block_.size()));
    if (n <= 0) return traits_type::eof();
    hash_.add(block_.data(), static_cast<size_t>(n));
    setg(block_.data(), block_.data(), block_.data() + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::streambuf& source_;
  platform::Sha256& hash_;
  std::vector<char> block_ = std::vector<char>(64 * 1024);
};

std::string shortNumber(float f) {
  std::ostringstream out;
  out << f;
  return out.str();
}

// About how many triangles the records of a course file will add, from the
// first word of each line: a triangle record makes one, a cone 36, a hole
// 108. Reserving them up front keeps a large course from passing, as the list
// grows, through a copy of half of it beside the whole. Never more than the
// file's bytes can hold (a triangle record takes at least 25), whatever it
// holds.
size_t expectedTriangles(std::istream& in) {
  constexpr size_t kConeTriangles = 36, kHoleTriangles = 108, kShortestRecord = 25;
  size_t count = 0, bytes = 0;
  bool lineStart = true;
  char block[64 * 1024];
  while (in) {
    in.read(block, sizeof block);
    const size_t n = static_cast<size_t>(in.gcount());
    bytes += n;
    const char* p = block;
    const char* const end = block + n;
    while (p < end) {
      if (!lineStart) {
        // On to the next line: most of a line is numbers.
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!p) break;
        ++p;
        lineStart = true;
        continue;
      }
      const char c = *p++;
      if (c == '\n' || c == ' ' || c == '\t' || c == '\r') continue;
      lineStart = false;
      count += c == 't' ? 1 : c == 'i' || c == 'o' ? kConeTriangles : c == 'h' ? kHoleTriangles : 0;
    }
  }
  return std::min(count, bytes / kShortestRecord * kConeTriangles);
}

std::string point(const Tuple& t) {
  return "(" + shortNumber(t.x) + ", " + shortNumber(t.y) + ", " + shortNumber(t.z) + ")";
}

}  // namespace

std::string courseFileProblem(const std::string& filename) {
  std::string problem;
  const int fd = platform::openRegularFile(filename.c_str(), problem);
  if (fd >= 0) ::close(fd);
  return problem;
}

namespace {

int parOf(CourseFileStream& file) {
  // Whatever is wrong with the file is said when the hole itself is read.
  NullBuffer nullBuffer;
  std::ostream nowhere(&nullBuffer);
  CourseReader reader(file.in(), "", nowhere);
  // A round looks at every hole's file at its start: on a course of a
  // million triangles converting their numbers would take most of a second.
  reader.valuesOnlyOf(CourseRecordKind::Par);
  CourseRecord r;
  int par = 0;
  while (reader.next(r)) {
    if (r.kind == CourseRecordKind::Par && isPar(r.numbers[0])) {
      par = static_cast<int>(r.numbers[0]);
    }
  }
  return par;
}

}  // namespace

int courseFilePar(const std::string& filename) {
  CourseFileStream file(filename);
  return file.problem().empty() ? parOf(file) : 0;
}

int courseFilePar(int fd) {
  CourseFileStream file(fd);
  return parOf(file);
}

bool GolfWorld::readFile(const std::string& filename, const std::string& loadingName,
                         CourseFileRead* read) {
  // A name with control bytes is not the terminal's to obey.
  const std::string shown = platform::printableText(filename);
  CourseFileStream file(filename);
  if (!file.problem().empty()) {
    if (read) {
      read->problem = file.problem();
    } else {
      std::cerr << shown << ": cannot open the course file: " << file.problem() << "\n";
    }
    return false;
  }
  clearCourse();
  if (hooks.loadTextures) hooks.loadTextures();
  for (const FixedCone& c : kFixedCones) addOutCone(c.base, c.toPeak, c.toRim, kFixedConeColor);

  console() << "Loading from config file " << platform::printableText(loadingName) << std::endl;
  std::istream& in = file.in();
  const size_t expected = expectedTriangles(in);
  // A course that may pass the limit is refused at the record that does; it
  // is not worth a reservation first.
  try {
    if (expected <= maxTriangles - std::min(triangles.size(), maxTriangles)) {
      triangles.reserve(triangles.size() + expected);
    }
  } catch (const std::exception&) {
    // The list then grows as it is read.
  }
  in.clear();
  in.seekg(0);
  const size_t posts = triangles.size();
  bool readWhole = false;
  if (read && read->hash) {
    // The hash is of the blocks the records are read from, and of the rest
    // of the file past where a fault ended the reading: the very bytes the
    // course is made of, however the file changes meanwhile.
    platform::Sha256 sha256;
    HashingBuffer hashing(*in.rdbuf(), sha256);
    std::istream hashed(&hashing);
    readWhole = readCourseRecords(hashed, filename);
    hashing.drain();
    read->sha256 = sha256.hex();
  } else {
    readWhole = readCourseRecords(in, filename);
  }
  if (!readWhole) {
    // Said with its line; what was made is let go, down to the posts.
    hasHole = false;
    clearCourse();
    for (const FixedCone& c : kFixedCones) addOutCone(c.base, c.toPeak, c.toRim, kFixedConeColor);
    return false;
  }
  // Both are courses that can be played (a practice green, a file still being
  // written), but rarely what the author meant, so each is said once.
  if (triangles.size() == posts) {
    std::cerr << shown << ": the course has no triangle of its own, only the four posts\n";
  }
  if (!hasHole) {
    std::cerr << shown << ": the course has no hole record: the ball can rest but never drop\n";
  }
  // Nothing out there stops the ball, and it is brought back to where it
  // started: the author has most likely mistyped a number.
  const CourseBox box = boxAround(triangles);
  const Tuple& s = ballStartPosition;
  const float r = BALL_RADIUS;
  if (!(s.x >= box.lo.x - r && s.x <= box.hi.x + r && s.y >= box.lo.y - r && s.y <= box.hi.y + r &&
        s.z >= box.lo.z - r && s.z <= box.hi.z + r)) {
    std::cerr << shown << ": the ball starts at " << point(s)
              << ", outside the course, which spans " << point(box.lo) << " to " << point(box.hi)
              << "\n";
  }
  return true;
}

bool GolfWorld::readCourseRecords(std::istream& in, const std::string& filename) {
  const size_t before = triangles.size();
  try {
    return readRecords(in, filename);
  } catch (const std::bad_alloc&) {
    // The maker has stopped its worker on the way out: the list is ours.
    std::cerr << platform::printableText(filename)
              << ": there is not enough memory for the course's triangles ("
              << triangles.size() - std::min(before, triangles.size())
              << " made); the course is not read\n";
    triangles.erase(
        triangles.begin() + static_cast<std::ptrdiff_t>(std::min(before, triangles.size())),
        triangles.end());
    triangles.shrink_to_fit();
    return false;
  }
}

bool GolfWorld::readRecords(std::istream& in, const std::string& filename) {
  Tuple startPosition(0, 0, 0);
  const Tuple startVelocity(0, 0, 0);
  holePar = 0;
  holeName.clear();
  startView.reset();
  hasHole = false;
  CourseReader reader(in, platform::printableText(filename), std::cerr);
  TriangleMaker maker(triangles);
  const size_t before = triangles.size();
  // The triangles the course will hold once the records read so far are made.
  size_t made = before;
  CourseRecord r;
  while (reader.next(r)) {
    const float* n = r.numbers;
    const float* far = std::find_if(n, n + coordinateCount(r.kind),
                                    [](float v) { return std::fabs(v) > COURSE_COORDINATE_LIMIT; });
    if (far != n + coordinateCount(r.kind)) {
      reader.report(r.line,
                    "the number " + shortNumber(*far) + " in the " + kindName(r.kind) +
                        " record lies beyond " + shortNumber(COURSE_COORDINATE_LIMIT) +
                        " either way, too far out for the ball's physics; the record is skipped",
                    "records too far out");
      continue;
    }
    const size_t adds = trianglesOf(r);
    if (adds > maxTriangles - std::min(made, maxTriangles)) {
      reader.report(r.line, "the " + std::string(kindName(r.kind)) +
                                " record takes the course past " + std::to_string(maxTriangles) +
                                " triangles, the most the game plays; the course is not read");
      maker.done();
      triangles.erase(triangles.begin() + static_cast<std::ptrdiff_t>(before), triangles.end());
      return false;
    }
    made += adds;
    // Cones and holes add triangles of their own, after those before them.
    if (r.kind == CourseRecordKind::InCone || r.kind == CourseRecordKind::OutCone ||
        r.kind == CourseRecordKind::Hole) {
      maker.done();
    }
    switch (r.kind) {
      case CourseRecordKind::Triangle:
        maker.add(n);
        break;
      case CourseRecordKind::InCone:
      case CourseRecordKind::OutCone: {
        Tuple axis;
        if (!coneAxis(tupleAt(n + 3), tupleAt(n + 6), axis)) {
          reader.report(r.line,
                        std::string("the ") + kindName(r.kind) +
                            " has no axis to turn its rim about (a zero rim vector, or "
                            "its peak along the rim vector); it is skipped",
                        "cones without an axis");
          break;
        }
        if (r.kind == CourseRecordKind::InCone) {
          addInCone(tupleAt(n), tupleAt(n + 3), tupleAt(n + 6), tupleAt(n + 9));
        } else {
          addOutCone(tupleAt(n), tupleAt(n + 3), tupleAt(n + 6), tupleAt(n + 9));
        }
        break;
      }
      case CourseRecordKind::BallVelocity:
        // Read for the format's sake; the ball always starts at rest.
        break;
      case CourseRecordKind::BallPosition:
        startPosition = tupleAt(n);
        break;
      case CourseRecordKind::Hole:
        addHole(tupleAt(n), tupleAt(n + 3));
        break;
      case CourseRecordKind::Par:
        if (!isPar(n[0])) {
          reader.report(r.line,
                        "the par must be a whole number from " + std::to_string(kParMin) + " to " +
                            std::to_string(kParMax) + ", not " + shortNumber(n[0]) +
                            "; the par record is skipped",
                        "par records skipped");
          break;
        }
        holePar = static_cast<int>(n[0]);
        break;
      case CourseRecordKind::Camera: {
        // Looking straight up or down (or at the eye itself, or across more
        // than a float can hold) leaves the eye no right hand, which the view
        // and free look are built on.
        CCamera probe;
        probe.PlaceCamera(pointAt(n), pointAt(n + 3));
        const CVector3 right = probe.strafe;
        if (!std::isfinite(right.x) || !std::isfinite(right.z) || (right.x == 0 && right.z == 0)) {
          reader.report(r.line,
                        "the camera looks straight up or down, or its view point is too near or "
                        "too far; the camera record is skipped",
                        "camera records skipped");
          break;
        }
        startView = StartView{pointAt(n), pointAt(n + 3)};
        break;
      }
      case CourseRecordKind::Name:
        if (r.text.empty()) {
          reader.report(r.line, "the name record gives no name; it is skipped",
                        "name records skipped");
          break;
        }
        holeName = r.text;
        break;
    }
  }
  maker.done();
  if (triangles.size() != before) courseChanged();
  setBallStart(startPosition, startVelocity);
  return true;
}
