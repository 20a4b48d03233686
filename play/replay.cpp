/*
 * Turns a finished round into text and back, and reads such text from disk. Reading fetches the
 * bytes whole under a size cap, then walks the lines in order, each shot joining the hole opened
 * last. The writer and the parser share the version line and the outcome words, so a change to
 * either touches both. Failures come back as false with a reason in words.
 */
#include "play/replay.h"

#include <sys/stat.h>

#include <cstdio>
#include <optional>

#include "platform/data_files.h"
#include "platform/regular_file.h"
#include "play/text_fields.h"

namespace {

constexpr const char* kVersionLine = "wraithputt replay 1";
// Far above any round a person plays: a file past these is not a replay of ours.
constexpr size_t kMaxHoles = 1000, kMaxShots = 100000;

// Asks outcomeName for each word, so what is read matches what is written. A new outcome must join
// this list too, or replays holding it are refused.
std::optional<Outcome> outcomeNamed(const std::string& name) {
  for (Outcome o : {Outcome::Rest, Outcome::Out, Outcome::Holed}) {
    if (name == outcomeName(o)) return o;
  }
  return std::nullopt;
}

}  // namespace

const char* outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Rest:
      return "rest";
    case Outcome::Out:
      return "out";
    case Outcome::Holed:
      return "holed";
  }
  return "rest";
}

std::string formatReplay(const Replay& replay) {
  std::string out = std::string(kVersionLine) + "\n";
  out += "name " + replay.name + "\n";
  for (const Replay::Hole& h : replay.holes) {
    out += "hole " + h.hash + " " + h.file + "\n";
    for (size_t i = 0; i < h.shots.size(); ++i) {
      // A shot without an outcome is written as rest: 3 shots with 2 outcomes still give three
      // complete lines.
      const Outcome o = i < h.outcomes.size() ? h.outcomes[i] : Outcome::Rest;
      out += "shot " + text_fields::floatText(h.shots[i].angle) + " " +
             text_fields::floatText(h.shots[i].power) + " " + outcomeName(o) + "\n";
    }
  }
  return out;
}

bool parseReplay(const std::string& text, Replay& replay, std::string& problem) {
  // A failure further down leaves the holes read so far in `replay`, so its contents count only
  // when the result is true.
  replay = Replay{};
  const std::vector<std::string> lines = text_fields::lines(text);
  auto fail = [&](size_t index, const std::string& why) {
    problem = "line " + std::to_string(index + 1) + ": " + why;
    return false;
  };
  if (lines.empty() || lines[0] != kVersionLine) {
    return fail(0, "not a replay (it does not begin \"" + std::string(kVersionLine) + "\")");
  }
  bool named = false;
  size_t shots = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("name ", 0) == 0) {
      if (named) return fail(i, "a second name");
      replay.name = line.substr(5);
      named = true;
    } else if (line.rfind("hole ", 0) == 0) {
      const std::string hash = line.substr(5, 64);
      // The prefix takes 5 characters and the hash 64, so the space stands at index 69 and the
      // path starts at 70; 71 is the least length with a path in it. The length is tested before
      // index 69 is read.
      if (!text_fields::isHash(hash) || line.size() < 71 || line[69] != ' ') {
        return fail(i, "a hole needs a SHA-256 hash and a file");
      }
      if (replay.holes.size() == kMaxHoles) return fail(i, "more holes than any round has");
      replay.holes.push_back({hash, line.substr(70), {}, {}});
    } else if (line.rfind("shot ", 0) == 0) {
      if (replay.holes.empty()) return fail(i, "a shot before any hole");
      const std::vector<std::string> w = text_fields::split(line, ' ');
      const auto angle = w.size() == 4 ? text_fields::floatNumber(w[1]) : std::nullopt;
      const auto power = w.size() == 4 ? text_fields::floatNumber(w[2]) : std::nullopt;
      const auto outcome = w.size() == 4 ? outcomeNamed(w[3]) : std::nullopt;
      if (!angle || !power || !outcome) {
        return fail(i, "a shot is an angle, a power and rest, out or holed");
      }
      Replay::Hole& h = replay.holes.back();
      if (!h.outcomes.empty() && h.outcomes.back() == Outcome::Holed) {
        return fail(i, "a shot after the hole was holed");
      }
      // Counted over all the holes together, not for each hole.
      if (++shots > kMaxShots) return fail(i, "more shots than any round has");
      h.shots.push_back({*angle, *power});
      h.outcomes.push_back(*outcome);
    } else {
      return fail(i, "not a name, hole or shot line");
    }
  }
  if (!named) return fail(lines.size() - 1, "the replay names no player");
  if (replay.holes.empty()) return fail(lines.size() - 1, "the replay has no hole");
  return true;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string* reason, size_t cap) {
  std::string why;
  std::FILE* f = platform::openRegularFileStream(path.c_str(), why);
  if (!f) {
    if (reason) *reason = why;
    return false;
  }
  bytes.clear();
  struct stat st;
  bool ok = true;
  // Past the cap, `ok` turns false and the loop reads nothing. If fstat fails, the loop's own
  // check still keeps the cap.
  if (::fstat(::fileno(f), &st) == 0 && static_cast<unsigned long long>(st.st_size) > cap) {
    why = platform::tooLargeReason(static_cast<unsigned long long>(st.st_size), cap);
    ok = false;
  }
  char buf[65536];
  for (size_t n; ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
    if (bytes.size() + n > cap) {
      // It grew past the cap while it was read.
      why = platform::tooLargeReason(bytes.size() + n, cap);
      ok = false;
    } else {
      bytes.append(buf, n);
    }
  }
  // fread gives 0 at the end and on an error alike; ferror tells them apart, and must be asked
  // before the stream is closed.
  if (ok && std::ferror(f)) {
    why = "it cannot be read to its end";
    ok = false;
  }
  std::fclose(f);
  if (!ok) {
    // A partial read is not handed out. When the open itself fails, `bytes` keeps what it held
    // before.
    bytes.clear();
    if (reason) *reason = why;
  }
  return ok;
}

bool readReplayFile(const std::string& path, Replay& replay, std::string& problem) {
  std::string bytes, reason;
  if (!readWholeFile(path, bytes, &reason, platform::kKeptFileCap)) {
    problem = "cannot read it: " + reason;
    return false;
  }
  return parseReplay(bytes, replay, problem);
}
