#include "play/records.h"

#include <ostream>

#include "platform/data_files.h"
#include "play/text_fields.h"

namespace {

using text_fields::floatNumber;
using text_fields::floatText;
using text_fields::isHash;
using text_fields::split;
using text_fields::wholeNumber;

constexpr const char* kVersionLine = "wraithputt records 1";
// Far above any hole a person plays; a count past it is not a record of ours.
constexpr long kMaxStrokes = 100000;

std::string encodeName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == ' ') {
      out += "%20";
    } else if (c == '%') {
      out += "%25";
    } else {
      out += c;
    }
  }
  return out;
}

// The name as written, back to itself; nothing for anything encodeName
// cannot have written.
std::optional<std::string> decodeName(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      const std::string code = text.substr(i + 1, 2);
      if (code == "20") {
        out += ' ';
      } else if (code == "25") {
        out += '%';
      } else {
        return std::nullopt;
      }
      i += 2;
    } else if (c <= 0x20 || c > 0x7e) {
      return std::nullopt;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (out.empty() || out.size() > 24) return std::nullopt;
  return out;
}

bool isDate(const std::string& s) {
  if (s.empty() || s.size() > 40) return false;
  for (unsigned char c : s) {
    if (c <= 0x20 || c > 0x7e) return false;
  }
  return true;
}

// "hole NAME HASH STROKES DATE A:P..." with exactly STROKES shots.
std::optional<Records::Table::Hole> parseHole(const std::vector<std::string>& w) {
  if (w.size() < 6) return std::nullopt;
  Records::Table::Hole h;
  const auto name = decodeName(w[1]);
  const auto strokes = wholeNumber(w[3]);
  if (!name || !isHash(w[2]) || !strokes || *strokes < 1 || *strokes > kMaxStrokes ||
      !isDate(w[4]) || static_cast<size_t>(*strokes) != w.size() - 5) {
    return std::nullopt;
  }
  h.name = *name;
  h.hash = w[2];
  h.best.strokes = static_cast<int>(*strokes);
  h.best.date = w[4];
  for (size_t i = 5; i < w.size(); ++i) {
    const std::vector<std::string> ap = split(w[i], ':');
    if (ap.size() != 2) return std::nullopt;
    const auto angle = floatNumber(ap[0]), power = floatNumber(ap[1]);
    if (!angle || !power) return std::nullopt;
    h.best.shots.push_back({*angle, *power});
  }
  return h;
}

// "round NAME TOTAL DATE HASH,HASH,..."
std::optional<Records::Table::Round> parseRound(const std::vector<std::string>& w) {
  if (w.size() != 5) return std::nullopt;
  Records::Table::Round r;
  const auto name = decodeName(w[1]);
  const auto total = wholeNumber(w[2]);
  if (!name || !total || !isDate(w[3])) return std::nullopt;
  r.name = *name;
  r.total = static_cast<int>(*total);
  r.date = w[3];
  r.hashes = split(w[4], ',');
  for (const std::string& h : r.hashes) {
    if (!isHash(h)) return std::nullopt;
  }
  return r;
}

Standing standingOf(std::optional<int> before, int now) {
  if (!before) return Standing::First;
  if (now < *before) return Standing::NewBest;
  return now == *before ? Standing::EqualsBest : Standing::Worse;
}

}  // namespace

bool Records::parse(const std::string& text, Table& table) {
  table = Table{};
  const std::vector<std::string> lines = text_fields::lines(text);
  if (lines.empty() || lines[0] != kVersionLine) return false;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::vector<std::string> words = split(line, ' ');
    if (words[0] == "hole") {
      if (auto h = parseHole(words)) {
        table.holes.push_back(std::move(*h));
        continue;
      }
    } else if (words[0] == "round") {
      if (auto r = parseRound(words)) {
        table.rounds.push_back(std::move(*r));
        continue;
      }
    }
    // A line of a later version, a person's note, or one that is damaged:
    // not ours to judge, so it stays.
    table.unknown.push_back(line);
  }
  return true;
}

std::string Records::format(const Table& table) {
  std::string out = std::string(kVersionLine) + "\n";
  for (const Table::Hole& h : table.holes) {
    out += "hole " + encodeName(h.name) + " " + h.hash + " " + std::to_string(h.best.strokes) +
           " " + h.best.date;
    for (const Shot& s : h.best.shots) out += " " + floatText(s.angle) + ":" + floatText(s.power);
    out += "\n";
  }
  for (const Table::Round& r : table.rounds) {
    out += "round " + encodeName(r.name) + " " + std::to_string(r.total) + " " + r.date + " ";
    for (size_t i = 0; i < r.hashes.size(); ++i) out += (i ? "," : "") + r.hashes[i];
    out += "\n";
  }
  for (const std::string& line : table.unknown) out += line + "\n";
  return out;
}

Records::Records(platform::DataFiles& files, std::string folder, std::ostream& errors)
    : files_(&files), folder_(std::move(folder)), errors_(&errors) {
  if (folder_.empty()) {
    sayOnce("no folder for records (neither XDG_DATA_HOME nor HOME is set)");
    files_ = nullptr;
    return;
  }
  const std::string problem = files_->makeFolder(folder_);
  if (!problem.empty()) {
    sayOnce("cannot make the records folder " + folder_ + ": " + problem);
    files_ = nullptr;
    return;
  }
  // Nothing changes; an unreadable file is moved aside now rather than at
  // the first record.
  merge([](Table&) { return false; });
}

std::string Records::filePath() const {
  return folder_ + "/records.txt";
}

void Records::sayOnce(const std::string& problem) {
  if (said_ || !errors_) return;
  said_ = true;
  *errors_ << "wraithputt: " << problem << "; records are kept for this game only" << std::endl;
}

template <typename Change>
void Records::merge(Change change) {
  if (!files_) {
    change(table_);
    return;
  }
  const std::string path = filePath();
  std::string moveProblem;
  bool applied = false;
  const std::string problem =
      files_->update(path, [&](const platform::FileRead& current) -> std::optional<std::string> {
        Table fresh;
        bool rewrite = false;
        if (!current.exists) {
          rewrite = true;
        } else if (!current.problem.empty() || !parse(current.bytes, fresh)) {
          // Never written over: a person may still want what it holds.
          const std::string aside = path + ".bad-" + platform::fileStamp();
          const std::string why =
              current.problem.empty() ? "it is not a records file of this game" : current.problem;
          const std::string failed = files_->rename(path, aside);
          if (!failed.empty()) {
            moveProblem = "cannot read " + path + " (" + why + ") nor move it aside: " + failed;
            return std::nullopt;
          }
          if (errors_) {
            *errors_ << "wraithputt: cannot read " << path << " (" << why << "); moved it to "
                     << aside << " and started a fresh one" << std::endl;
          }
          fresh = Table{};
          rewrite = true;
        }
        // The records of this game that the file lacks (another game's write, or
        // a file moved aside since) go back in with this change.
        for (const Table::Hole& mine : table_.holes) {
          bool found = false;
          for (Table::Hole& theirs : fresh.holes) {
            if (theirs.name == mine.name && theirs.hash == mine.hash) {
              found = true;
              if (mine.best.strokes < theirs.best.strokes) {
                theirs.best = mine.best;
                rewrite = true;
              }
            }
          }
          if (!found) {
            fresh.holes.push_back(mine);
            rewrite = true;
          }
        }
        for (const Table::Round& mine : table_.rounds) {
          bool found = false;
          for (Table::Round& theirs : fresh.rounds) {
            if (theirs.name == mine.name && theirs.hashes == mine.hashes) {
              found = true;
              if (mine.total < theirs.total) {
                theirs = mine;
                rewrite = true;
              }
            }
          }
          if (!found) {
            fresh.rounds.push_back(mine);
            rewrite = true;
          }
        }
        if (change(fresh)) rewrite = true;
        table_ = fresh;
        applied = true;
        if (!rewrite) return std::nullopt;
        return format(fresh);
      });
  if (moveProblem.empty() && problem.empty()) return;
  sayOnce(!moveProblem.empty() ? moveProblem : "cannot write " + path + ": " + problem);
  // This game's records stay in memory; the file is not tried again.
  files_ = nullptr;
  if (!applied) change(table_);
}

std::optional<HoleBest> Records::best(const std::string& name, const std::string& hash) const {
  for (const Table::Hole& h : table_.holes) {
    if (h.name == name && h.hash == hash) return h.best;
  }
  return std::nullopt;
}

std::optional<int> Records::roundBest(const std::string& name,
                                      const std::vector<std::string>& hashes) const {
  for (const Table::Round& r : table_.rounds) {
    if (r.name == name && r.hashes == hashes) return r.total;
  }
  return std::nullopt;
}

Standing Records::recordHole(const std::string& name, const std::string& hash,
                             const std::vector<Shot>& shots, const std::string& date) {
  const int strokes = static_cast<int>(shots.size());
  Standing standing = Standing::First;
  merge([&](Table& t) {
    for (Table::Hole& h : t.holes) {
      if (h.name != name || h.hash != hash) continue;
      standing = standingOf(h.best.strokes, strokes);
      if (standing != Standing::NewBest) return false;
      h.best = HoleBest{strokes, date, shots};
      return true;
    }
    standing = Standing::First;
    t.holes.push_back({name, hash, HoleBest{strokes, date, shots}});
    return true;
  });
  return standing;
}

Standing Records::recordRound(const std::string& name, const std::vector<std::string>& hashes,
                              int total, const std::string& date) {
  Standing standing = Standing::First;
  merge([&](Table& t) {
    for (Table::Round& r : t.rounds) {
      if (r.name != name || r.hashes != hashes) continue;
      standing = standingOf(r.total, total);
      if (standing != Standing::NewBest) return false;
      r.total = total;
      r.date = date;
      return true;
    }
    standing = Standing::First;
    t.rounds.push_back({name, hashes, total, date});
    return true;
  });
  return standing;
}
