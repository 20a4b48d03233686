#pragma once
// Reading course records from a course file, one at a time.
//
// A course file is a sequence of records. Each starts with a record word that
// names its kind by its first character (and, for the two ball records, its
// fifth), followed by a fixed count of decimal numbers, followed by the rest
// of its line, which is a remark:
//
//   t...  12 numbers  triangle: three corners x y z, then colour r g b
//   i...  12 numbers  in-cone:  base, toPeak, toRim, colour
//   o...  12 numbers  out-cone: base, toPeak, toRim, colour
//   b???v  3 numbers  ball velocity (read and not used)
//   b???p  3 numbers  ball start position
//   h...   6 numbers  hole: centre, then plate colour
//   p...   1 number   par: the hole's par, a whole number from 1 to 20
//   c...   6 numbers  camera: the eye point, then the point looked at, when
//                     the hole starts and after a reset
//   n...   no number  name: the rest of its line is the hole's name
//
// A record word ends at white space and white space before it is skipped, so
// empty lines, indentation, tabs and CRLF endings change nothing. A word of no
// known kind is skipped alone (reported once per line). Numbers are an
// optional sign, digits with an optional decimal point and an optional
// exponent; any white space, line breaks included, may separate them.
//
// Diagnostics go to `errors` as "FILE:LINE: ..." lines, text from the file
// in them with unprintable bytes escaped. Of a kind that can come once per
// line (unknown records, records skipped) only the first few are said, and at
// the end of the reading how many more there were. A number that cannot
// be read, or the end of the file inside a record, ends the reading: the
// records before it stand, the cut one is dropped.
#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

enum class CourseRecordKind {
  Triangle,
  InCone,
  OutCone,
  BallVelocity,
  BallPosition,
  Hole,
  Par,
  Camera,
  Name,
};

struct CourseRecord {
  CourseRecordKind kind;
  int line;           // where its record word stands
  float numbers[12];  // count(kind) of them are set
  std::string text;   // a name record's name; empty for the other kinds
};

// The longest name a name record keeps; the rest of a longer one is cut.
inline constexpr size_t kCourseNameLimit = 60;

// How many numbers a record of this kind holds.
int numberCount(CourseRecordKind kind);
// "triangle", "in-cone", ... for messages.
const char* kindName(CourseRecordKind kind);

class CourseReader {
 public:
  CourseReader(std::istream& in, std::string fileName, std::ostream& errors);

  // The next complete record; false at the end of the file or once reading
  // has stopped at a fault.
  bool next(CourseRecord& record);

  // Reports a problem with the record at `line`, as FILE:LINE: message.
  void report(int line, const std::string& message);
  // The same for a problem that may come on any number of lines: only the
  // first kReportsPerKind of each `kind` ("unknown records", a plural) are
  // said, then at the end "FILE: N more KIND not listed".
  void report(int line, const std::string& message, const std::string& kind);
  static constexpr int kReportsPerKind = 10;

  // From now on only records of `kind` get their numbers' values; the
  // others' numbers are checked as ever (reading still stops where it
  // would) but may read as 0. For a look at one record kind in a large file.
  void valuesOnlyOf(CourseRecordKind kind) {
    valuesOnlyOf_ = kind;
    valuesOnlyOfOne_ = true;
  }

 private:
  // The character `ahead` places on (at most kLookahead), or EOF.
  int peek(size_t ahead = 0) {
    if (pos_ + ahead < end_) return static_cast<unsigned char>(buffer_[pos_ + ahead]);
    return refillAndPeek(ahead);
  }
  int refillAndPeek(size_t ahead);
  int get();
  void skipWhiteSpace();
  bool readNumber(float& value, CourseRecordKind kind, int recordLine);
  bool readPlainNumber(float& value, bool wanted);
  void skipRestOfLine();
  // The rest of the line as a name record's name, for `record`.
  void readName(CourseRecord& record);
  // The end of the reading: says how many messages of each kind were left
  // unsaid (once), and returns false for next() to return.
  bool finish();

  struct Repeated {
    std::string kind;
    long long said, unsaid;
  };

  std::istream& in_;
  std::string fileName_;
  std::ostream& errors_;
  // The stream is read in blocks: a character at a time through the stream
  // took most of the reading time of a large course.
  static constexpr size_t kBlock = 64 * 1024;
  std::string buffer_ = std::string(kBlock, '\0');
  size_t pos_ = 0, end_ = 0;  // the characters not yet taken
  int line_ = 1;
  int lastUnknownLine_ = 0;
  CourseRecordKind valuesOnlyOf_ = CourseRecordKind::Triangle;
  bool valuesOnlyOfOne_ = false;
  bool stopped_ = false;
  bool finished_ = false;
  std::vector<Repeated> repeated_;
};
