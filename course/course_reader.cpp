#include "course/course_reader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

bool isWhiteSpace(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool isDigit(int c) {
  return c >= '0' && c <= '9';
}

// Words and offending text are quoted in messages up to this length.
constexpr size_t kQuoteLimit = 40;
// No real number needs more characters than this; a longer one is refused
// rather than gathered without bound.
constexpr size_t kNumberLimit = 256;

std::string quoted(const std::string& text, bool cut) {
  return "\"" + text + (cut ? "...\"" : "\"");
}

}  // namespace

int numberCount(CourseRecordKind kind) {
  switch (kind) {
    case CourseRecordKind::Triangle:
    case CourseRecordKind::InCone:
    case CourseRecordKind::OutCone:
      return 12;
    case CourseRecordKind::Hole:
    case CourseRecordKind::Camera:
      return 6;
    case CourseRecordKind::Par:
      return 1;
    case CourseRecordKind::BallVelocity:
    case CourseRecordKind::BallPosition:
      return 3;
  }
  return 0;
}

const char* kindName(CourseRecordKind kind) {
  switch (kind) {
    case CourseRecordKind::Triangle:
      return "triangle";
    case CourseRecordKind::InCone:
      return "in-cone";
    case CourseRecordKind::OutCone:
      return "out-cone";
    case CourseRecordKind::BallVelocity:
      return "ball-velocity";
    case CourseRecordKind::BallPosition:
      return "ball-position";
    case CourseRecordKind::Hole:
      return "hole";
    case CourseRecordKind::Par:
      return "par";
    case CourseRecordKind::Camera:
      return "camera";
  }
  return "record";
}

CourseReader::CourseReader(std::istream& in, std::string fileName, std::ostream& errors)
    : in_(in), fileName_(std::move(fileName)), errors_(errors) {}

int CourseReader::peek(size_t ahead) {
  while (lookahead_.size() <= ahead) {
    int c = in_.get();
    if (c == std::char_traits<char>::eof()) return EOF;
    lookahead_.push_back(static_cast<char>(c));
  }
  return static_cast<unsigned char>(lookahead_[ahead]);
}

int CourseReader::get() {
  int c = peek();
  if (c == EOF) return EOF;
  lookahead_.erase(0, 1);
  if (c == '\n') ++line_;
  return c;
}

void CourseReader::skipWhiteSpace() {
  while (isWhiteSpace(peek())) get();
}

void CourseReader::skipRestOfLine() {
  for (int c = get(); c != EOF && c != '\n'; c = get()) {
  }
}

void CourseReader::report(int line, const std::string& message) {
  errors_ << fileName_ << ":" << line << ": " << message << "\n";
}

bool CourseReader::next(CourseRecord& record) {
  while (!stopped_) {
    skipWhiteSpace();
    if (peek() == EOF) return false;

    // The word itself may be of any length; only its first five characters
    // decide its kind, and a few more are kept to quote it.
    const int wordLine = line_;
    std::string word;
    bool cut = false;
    while (peek() != EOF && !isWhiteSpace(peek())) {
      char c = static_cast<char>(get());
      if (word.size() < kQuoteLimit) {
        word.push_back(c);
      } else {
        cut = true;
      }
    }

    CourseRecordKind kind;
    if (word[0] == 't') {
      kind = CourseRecordKind::Triangle;
    } else if (word[0] == 'i') {
      kind = CourseRecordKind::InCone;
    } else if (word[0] == 'o') {
      kind = CourseRecordKind::OutCone;
    } else if (word[0] == 'b' && word.size() >= 5 && word[4] == 'v') {
      kind = CourseRecordKind::BallVelocity;
    } else if (word[0] == 'b' && word.size() >= 5 && word[4] == 'p') {
      kind = CourseRecordKind::BallPosition;
    } else if (word[0] == 'h') {
      kind = CourseRecordKind::Hole;
    } else if (word[0] == 'p') {
      kind = CourseRecordKind::Par;
    } else if (word[0] == 'c') {
      kind = CourseRecordKind::Camera;
    } else {
      if (lastUnknownLine_ != wordLine) {
        report(wordLine, "unknown record " + quoted(word, cut) + " skipped");
        lastUnknownLine_ = wordLine;
      }
      continue;
    }

    record.kind = kind;
    record.line = wordLine;
    for (int i = 0; i < numberCount(kind); ++i) {
      if (!readNumber(record.numbers[i], kind, wordLine)) {
        stopped_ = true;
        return false;
      }
    }
    skipRestOfLine();
    return true;
  }
  return false;
}

bool CourseReader::readNumber(float& value, CourseRecordKind kind, int recordLine) {
  skipWhiteSpace();
  const std::string what = std::string("the ") + kindName(kind) + " record";
  if (peek() == EOF) {
    report(recordLine, what + " is cut short by the end of the file; it is dropped");
    return false;
  }

  // Gather the longest prefix that reads as a number:
  //   [+-] digits [. digits] [(e|E) [+-] digits]
  std::string text;
  auto take = [&] { text.push_back(static_cast<char>(get())); };
  if (peek() == '+' || peek() == '-') take();
  size_t digits = 0;
  while (isDigit(peek()) && text.size() <= kNumberLimit) take(), ++digits;
  if (peek() == '.') {
    take();
    while (isDigit(peek()) && text.size() <= kNumberLimit) take(), ++digits;
  }
  if (digits > 0 && (peek() == 'e' || peek() == 'E')) {
    size_t sign = (peek(1) == '+' || peek(1) == '-') ? 1 : 0;
    if (isDigit(peek(1 + sign))) {
      take();
      if (sign) take();
      while (isDigit(peek()) && text.size() <= kNumberLimit) take();
    }
  }

  if (digits == 0) {
    std::string found = text;
    bool cut = false;
    while (peek() != EOF && !isWhiteSpace(peek())) {
      if (found.size() < kQuoteLimit) {
        found.push_back(static_cast<char>(peek()));
      } else {
        cut = true;
        break;
      }
      get();
    }
    report(line_, "expected a number in " + what + ", found " + quoted(found, cut) +
                      "; reading stops here and the record is dropped");
    return false;
  }
  if (text.size() > kNumberLimit) {
    report(line_, "a number in " + what + " is longer than " + std::to_string(kNumberLimit) +
                      " characters; reading stops here and the record is dropped");
    return false;
  }

  // from_chars takes no leading plus; it reads "C" locale numbers whatever
  // the process locale is.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  double parsed = 0;
  auto [end, ec] = std::from_chars(first, text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed) ||
      std::fabs(parsed) > std::numeric_limits<float>::max()) {
    report(line_, "the number " + quoted(text.substr(0, kQuoteLimit), text.size() > kQuoteLimit) +
                      " in " + what +
                      " is out of range; reading stops here and the record is dropped");
    return false;
  }
  value = static_cast<float>(parsed);
  return true;
}
