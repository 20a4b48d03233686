#include "course/course_reader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

bool isWhiteSpace(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool isDigit(int c) {
  return c >= '0' && c <= '9';
}

// Words and offending text are quoted in messages up to this length.
constexpr size_t kQuoteLimit = 40;
// A number may have any number of digits, but only this many significant
// ones are kept; whether any later digit is non-zero is kept as one more
// digit. That decides the rounding to float exactly as the whole text would
// (a float's halfway points need far fewer digits than this), and a number
// of a million digits costs no more memory than a short one.
constexpr size_t kKeptDigits = 800;
// An exponent this large already puts any digits far outside the floats.
constexpr long long kExponentClamp = 1'000'000'000'000LL;

// Text from the file, in quotes, with every byte that is not printable ASCII
// (control bytes that would reach the terminal, bytes of other encodings)
// shown as \xHH, and the quote and the backslash escaped.
std::string quoted(const std::string& text, bool cut) {
  std::string q = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      q += '\\';
      q += ch;
    } else if (c < 0x20 || c > 0x7e) {
      static const char kHex[] = "0123456789abcdef";
      q += "\\x";
      q += kHex[c >> 4];
      q += kHex[c & 0xf];
    } else {
      q += ch;
    }
  }
  return q + (cut ? "...\"" : "\"");
}

// The largest whole number below which every whole number is a double.
constexpr uint64_t kExactInDouble = uint64_t{1} << 53;

// mantissa x 10^power as the nearest float, when it can be had cheaply and
// exactly: a course of a million triangles has twelve million numbers, and
// from_chars takes a good part of the reading time. Both the mantissa (below
// 2^53) and 10^|power| (up to 10^22) are doubles exactly, so one product or
// quotient gives the nearest double to the decimal value. Rounding that
// double to float gives the nearest float unless it lies exactly halfway
// between two floats (the decimal value may lie to either side of it): that
// case, and the floats' edges (subnormal, past the largest), are left to
// from_chars (false).
bool fastFloat(uint64_t mantissa, long long power, float& out) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (power < -22 || power > 22 || mantissa > kExactInDouble) return false;
  if (mantissa == 0) {
    out = 0;
    return true;
  }
  const double m = static_cast<double>(mantissa);
  const double d = power < 0 ? m / kPowers[-power] : m * kPowers[power];
  if (!(d >= std::numeric_limits<float>::min() && d <= std::numeric_limits<float>::max())) {
    return false;
  }
  // A double's 52 fraction bits over a float's 23: the 29 below are exactly
  // one half of the float's last place at a halfway point.
  constexpr uint64_t kBelowFloat = (uint64_t{1} << 29) - 1, kHalf = uint64_t{1} << 28;
  if ((std::bit_cast<uint64_t>(d) & kBelowFloat) == kHalf) return false;
  out = static_cast<float>(d);
  return true;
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
    case CourseRecordKind::Name:
      return 0;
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
    case CourseRecordKind::Name:
      return "name";
  }
  return "record";
}

CourseReader::CourseReader(std::istream& in, std::string fileName, std::ostream& errors)
    : in_(in), fileName_(std::move(fileName)), errors_(errors) {}

int CourseReader::refillAndPeek(size_t ahead) {
  // Keep what is not taken yet at the front, then fill up behind it.
  buffer_.erase(0, pos_);
  const size_t kept = end_ - pos_;
  buffer_.resize(kBlock);
  pos_ = 0;
  end_ = kept;
  while (end_ <= ahead && in_) {
    in_.read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
    end_ += static_cast<size_t>(in_.gcount());
  }
  if (ahead >= end_) return EOF;
  return static_cast<unsigned char>(buffer_[ahead]);
}

int CourseReader::get() {
  int c = peek();
  if (c == EOF) return EOF;
  ++pos_;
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

void CourseReader::readName(CourseRecord& record) {
  // The word's own white space ends it; the name runs from the next
  // character that is not a space or a tab to the end of the line, without
  // the white space at its end (a CRLF file's CR too). Control bytes would
  // reach the screen as nothing readable: they stand as spaces.
  std::string& name = record.text;
  name.clear();
  while (peek() == ' ' || peek() == '\t') get();
  bool cut = false;
  size_t kept = 0;  // the name up to its last character that is not white space
  for (int c = peek(); c != EOF && c != '\n'; c = peek()) {
    get();
    if (name.size() >= kCourseNameLimit) {
      cut = cut || !isWhiteSpace(c);
      continue;
    }
    name.push_back(c < 0x20 || c == 0x7f ? ' ' : static_cast<char>(c));
    if (!isWhiteSpace(c) && c >= 0x20 && c != 0x7f) kept = name.size();
  }
  if (peek() == '\n') get();
  name.resize(kept);
  if (cut) {
    report(record.line,
           "the name is longer than " + std::to_string(kCourseNameLimit) +
               " characters; the rest is left out",
           "names cut");
  }
}

void CourseReader::report(int line, const std::string& message) {
  errors_ << fileName_ << ":" << line << ": " << message << "\n";
}

void CourseReader::report(int line, const std::string& message, const std::string& kind) {
  for (Repeated& r : repeated_) {
    if (r.kind != kind) continue;
    if (r.said < kReportsPerKind) {
      ++r.said;
      report(line, message);
    } else {
      ++r.unsaid;
    }
    return;
  }
  repeated_.push_back({kind, 1, 0});
  report(line, message);
}

bool CourseReader::finish() {
  if (!finished_) {
    finished_ = true;
    for (const Repeated& r : repeated_) {
      if (r.unsaid > 0) {
        errors_ << fileName_ << ": " << r.unsaid << " more " << r.kind << " not listed\n";
      }
    }
  }
  return false;
}

bool CourseReader::next(CourseRecord& record) {
  while (!stopped_) {
    skipWhiteSpace();
    if (peek() == EOF) return finish();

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
    } else if (word[0] == 'n') {
      kind = CourseRecordKind::Name;
    } else {
      if (lastUnknownLine_ != wordLine) {
        report(wordLine, "unknown record " + quoted(word, cut) + " skipped", "unknown records");
        lastUnknownLine_ = wordLine;
      }
      continue;
    }

    record.kind = kind;
    record.line = wordLine;
    for (int i = 0; i < numberCount(kind); ++i) {
      if (!readNumber(record.numbers[i], kind, wordLine)) {
        stopped_ = true;
        return finish();
      }
    }
    if (kind == CourseRecordKind::Name) {
      readName(record);
    } else {
      if (!record.text.empty()) record.text.clear();
      skipRestOfLine();
    }
    return true;
  }
  return finish();
}

// The common case, read straight from the buffered text: a number of a few
// digits, wholly in the buffer, in the floats' range. from_chars rounds its
// decimal value to the nearest float just as the reading below does from the
// digits it keeps, so the value is the same. Anything else (a number that may
// run on past the buffer, very long, out of range, or no number at all) is
// left to that reading, with nothing taken. A number whose value is not
// wanted is not converted when it cannot be out of range (no exponent, at
// most 38 digits before the point: below 1e38); it then reads as 0.
bool CourseReader::readPlainNumber(float& value, bool wanted) {
  const char* const start = buffer_.data() + pos_;
  const char* const end = buffer_.data() + end_;
  const char* p = start;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* const number = p;
  // The digits' value as a whole number, while it stays exact in a double.
  uint64_t mantissa = 0;
  bool exact = true;
  auto digit = [&](char c) {
    if (!exact) return;
    mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
    exact = mantissa <= kExactInDouble;
  };
  size_t digits = 0;
  for (; p < end && isDigit(*p); ++p, ++digits) digit(*p);
  const size_t wholeDigits = digits;
  if (p < end && *p == '.') {
    for (++p; p < end && isDigit(*p); ++p, ++digits) digit(*p);
  }
  if (digits == 0 || digits > 40) return false;
  bool exponent = false;
  long long power = -static_cast<long long>(digits - wholeDigits);
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    const bool down = q < end && *q == '-';
    if (q < end && (*q == '+' || *q == '-')) ++q;
    if (q < end && isDigit(*q)) {
      exponent = true;
      long long e = 0;
      for (p = q; p < end && isDigit(*p); ++p) e = std::min(e * 10 + (*p - '0'), kExponentClamp);
      power += down ? -e : e;
    }
  }
  if (p == end) return false;
  if (!wanted && !exponent && wholeDigits <= 38) {
    value = 0;
    pos_ += static_cast<size_t>(p - start);
    return true;
  }
  float parsed = 0;
  if (!(exact && fastFloat(mantissa, power, parsed))) {
    const auto [stop, ec] = std::from_chars(number, p, parsed);
    if (ec != std::errc() || stop != p || !std::isfinite(parsed)) return false;
  }
  value = negative ? -parsed : parsed;
  pos_ += static_cast<size_t>(p - start);
  return true;
}

bool CourseReader::readNumber(float& value, CourseRecordKind kind, int recordLine) {
  skipWhiteSpace();
  if (readPlainNumber(value, !valuesOnlyOfOne_ || kind == valuesOnlyOf_)) return true;
  // Made only for a message: a large course reads millions of numbers.
  auto what = [kind] { return std::string("the ") + kindName(kind) + " record"; };
  if (peek() == EOF) {
    report(recordLine, what() + " is cut short by the end of the file; it is dropped");
    return false;
  }

  // Read the longest prefix that reads as a number:
  //   [+-] digits [. digits] [(e|E) [+-] digits]
  // as it goes by: its first characters for messages, its significant digits
  // and the power of ten they are scaled by.
  std::string text;  // the first kQuoteLimit + 1 characters, for messages
  auto take = [&] {
    const int c = get();
    if (text.size() <= kQuoteLimit) text.push_back(static_cast<char>(c));
    return c;
  };
  bool negative = false;
  if (peek() == '+' || peek() == '-') negative = take() == '-';
  std::string kept;     // significant digits, the first one non-zero
  bool sticky = false;  // a non-zero digit after the kept ones
  long long scale = 0;  // the value is kept * 10^scale (before the exponent)
  size_t digits = 0;
  while (isDigit(peek())) {
    const char c = static_cast<char>(take());
    ++digits;
    if (kept.empty() && c == '0') continue;
    if (kept.size() < kKeptDigits) {
      kept.push_back(c);
    } else {
      sticky |= c != '0';
      ++scale;
    }
  }
  if (peek() == '.') {
    take();
    while (isDigit(peek())) {
      const char c = static_cast<char>(take());
      ++digits;
      if (kept.empty() && c == '0') {
        --scale;
      } else if (kept.size() < kKeptDigits) {
        kept.push_back(c);
        --scale;
      } else {
        sticky |= c != '0';
      }
    }
  }
  long long exponent = 0;
  if (digits > 0 && (peek() == 'e' || peek() == 'E')) {
    size_t sign = (peek(1) == '+' || peek(1) == '-') ? 1 : 0;
    if (isDigit(peek(1 + sign))) {
      take();
      const bool down = sign && take() == '-';
      while (isDigit(peek())) {
        exponent = std::min(exponent * 10 + (take() - '0'), kExponentClamp);
      }
      if (down) exponent = -exponent;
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
    report(line_, "expected a number in " + what() + ", found " + quoted(found, cut) +
                      "; reading stops here and the record is dropped");
    return false;
  }

  // Zero, or so small that it rounds to zero: both read as zero. Past the
  // floats' range at the top the number cannot be read.
  const float zero = negative ? -0.0f : 0.0f;
  if (kept.empty()) {
    value = zero;
    return true;
  }
  if (sticky) {
    kept.push_back('1');
    --scale;
  }
  const long long power = scale + exponent;
  // The power of ten of the leading digit; the floats lie within 1e-46..1e39.
  const long long leading = power + static_cast<long long>(kept.size()) - 1;
  float parsed = 0;
  bool inRange = leading <= 39;
  if (leading < -47) {
    parsed = 0;
  } else if (inRange) {
    // from_chars rounds the decimal text to the nearest float once, and reads
    // "C" locale numbers whatever the process locale is.
    // kept + "e" + power, on the stack: a large course reads millions.
    char canonical[kKeptDigits + 2 + 24];
    char* exponentAt = std::copy(kept.begin(), kept.end(), canonical);
    *exponentAt++ = 'e';
    char* const canonicalEnd = std::to_chars(exponentAt, std::end(canonical), power).ptr;
    auto [end, ec] = std::from_chars(canonical, canonicalEnd, parsed);
    if (ec == std::errc::result_out_of_range) {
      if (leading < 0) {
        parsed = 0;  // below half the smallest float
      } else {
        inRange = false;
      }
    } else if (ec != std::errc() || end != canonicalEnd) {
      inRange = false;
    }
  }
  if (!inRange || !std::isfinite(parsed)) {
    report(line_, "the number " + quoted(text.substr(0, kQuoteLimit), text.size() > kQuoteLimit) +
                      " in " + what() +
                      " is out of range; reading stops here and the record is dropped");
    return false;
  }
  value = negative ? -parsed : parsed;
  if (value == 0) value = zero;
  return true;
}
