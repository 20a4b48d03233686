#include "play/records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>
#include <unordered_map>

#include "platform/data_files.h"
#include "platform/writer_thread.h"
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

// A name as a message shows it: unprintable bytes as \xHH.
std::string escapedName(const std::string& name) {
  std::string out;
  for (unsigned char c : name.substr(0, 40)) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

Standing standingOf(std::optional<int> before, int now) {
  if (!before) return Standing::First;
  if (now < *before) return Standing::NewBest;
  return now == *before ? Standing::EqualsBest : Standing::Worse;
}

// The key a record is known by: its name and hole, or its name and holes.
std::string keyOf(const Records::Table::Hole& h) {
  return h.name + '\n' + h.hash;
}
std::string keyOf(const Records::Table::Round& r) {
  std::string key = r.name;
  for (const std::string& h : r.hashes) key += '\n' + h;
  return key;
}

// `record` put into `list` (indexed by `at`, by key) where it is better than
// the one there, or missing; whether it changed the list. An equal score
// keeps the older record.
template <typename Record, typename Score>
bool keepBetterOne(std::vector<Record>& list, std::unordered_map<std::string, size_t>& at,
                   const Record& record, Score score) {
  const auto [it, added] = at.try_emplace(keyOf(record), list.size());
  if (added) {
    list.push_back(record);
    return true;
  }
  if (score(record) >= score(list[it->second])) return false;
  list[it->second] = record;
  return true;
}

int holeScore(const Records::Table::Hole& h) {
  return h.best.strokes;
}
int roundScore(const Records::Table::Round& r) {
  return r.total;
}

template <typename Record>
std::unordered_map<std::string, size_t> indexOf(const std::vector<Record>& list) {
  std::unordered_map<std::string, size_t> at;
  for (size_t i = 0; i < list.size(); ++i) at.emplace(keyOf(list[i]), i);
  return at;
}

bool sameShots(const std::vector<Shot>& a, const std::vector<Shot>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Shot)) == 0);
}

}  // namespace

bool Records::parse(const std::string& text, Table& table, size_t* repeats) {
  table = Table{};
  if (repeats) *repeats = 0;
  const std::vector<std::string> lines = text_fields::lines(text);
  if (lines.empty() || lines[0] != kVersionLine) return false;
  std::unordered_map<std::string, size_t> holeAt, roundAt;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::vector<std::string> words = split(line, ' ');
    if (words[0] == "hole") {
      if (auto h = parseHole(words)) {
        const size_t before = table.holes.size();
        keepBetterOne(table.holes, holeAt, *h, holeScore);
        if (repeats && table.holes.size() == before) ++*repeats;
        continue;
      }
    } else if (words[0] == "round") {
      if (auto r = parseRound(words)) {
        const size_t before = table.rounds.size();
        keepBetterOne(table.rounds, roundAt, *r, roundScore);
        if (repeats && table.rounds.size() == before) ++*repeats;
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

bool Records::keepBetter(Table& table, const Table& mine) {
  bool changed = false;
  if (!mine.holes.empty()) {
    auto at = indexOf(table.holes);
    for (const Table::Hole& h : mine.holes) changed |= keepBetterOne(table.holes, at, h, holeScore);
  }
  if (!mine.rounds.empty()) {
    auto at = indexOf(table.rounds);
    for (const Table::Round& r : mine.rounds) {
      changed |= keepBetterOne(table.rounds, at, r, roundScore);
    }
  }
  return changed;
}

Records::Records(platform::DataFiles& files, std::string folder, std::ostream& errors,
                 platform::WriterThread* writer)
    : files_(&files), folder_(std::move(folder)), errors_(&errors), writer_(writer) {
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
  // Read without the lock, so that a folder this game cannot write (a
  // read-only disk, another user's) still shows the bests and the wraiths.
  const platform::FileRead current = files_->read(filePath());
  if (current.exists && current.problem.empty() && parse(current.bytes, table_)) return;
  table_ = Table{};
  // An unreadable file is moved aside now rather than at the first record,
  // under the lock, in case another game has just replaced it.
  if (current.exists) onWriter([this] { write(Table{}, 0); });
}

Records::~Records() {
  if (files_) {
    onWriter([this, mine = mine_, made = made_] {
      if (unwritten_) write(mine, made);
      if (unwritten_ && errors_) {
        *errors_ << "wraithputt: another game still holds the lock of " << filePath()
                 << "; this game's new records could not be written to it" << std::endl;
      }
    });
  }
  if (writer_) writer_->wait();
}

std::string Records::filePath() const {
  return folder_ + "/records.txt";
}

void Records::sayOnce(const std::string& problem) {
  if (said_ || !errors_) return;
  said_ = true;
  *errors_ << "wraithputt: " << problem << "; records are kept for this game only" << std::endl;
}

void Records::refuse(const std::string& why) {
  // Said in its turn with the writer's messages, once: a caller that makes
  // such records makes them again.
  onWriter([this, why] {
    if (refusalSaid_ || !errors_) return;
    refusalSaid_ = true;
    *errors_ << "wraithputt: " << why << std::endl;
  });
}

void Records::onWriter(std::function<void()> job) {
  if (writer_) {
    writer_->post(std::move(job));
  } else {
    job();
  }
}

std::optional<std::string> Records::merged(const platform::FileRead& current, const Table& mine,
                                           Table& table, std::string& moveProblem) {
  const std::string path = filePath();
  bool rewrite = false;
  size_t repeats = 0;
  if (!current.exists) {
    rewrite = true;
  } else if (!current.problem.empty() || !parse(current.bytes, table, &repeats)) {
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
      *errors_ << "wraithputt: cannot read " << path << " (" << why << "); moved it to " << aside
               << " and started a fresh one" << std::endl;
    }
    table = Table{};
    rewrite = true;
  }
  // This game's records that the file lacks (another game's write, or a file
  // moved aside since) go back in; a record that stood twice is written once.
  if (keepBetter(table, mine) || repeats > 0) rewrite = true;
  if (!rewrite) return std::nullopt;
  return format(table);
}

void Records::write(const Table& mine, size_t made) {
  if (!writing_) return;
  std::string moveProblem;
  std::optional<Table> fresh;
  platform::Update update;
  try {
    update = files_->update(filePath(), [&](const platform::FileRead& current) {
      fresh.emplace();
      return merged(current, mine, *fresh, moveProblem);
    });
  } catch (const std::bad_alloc&) {
    update.problem = "not enough memory to write " + filePath();
  }
  if (update.busy) {
    unwritten_ = true;
    if (!lockSaid_ && errors_) {
      lockSaid_ = true;
      *errors_ << "wraithputt: another game holds the lock of " << filePath()
               << "; this game's records are written at the next chance" << std::endl;
    }
    return;
  }
  if (!moveProblem.empty() || !update.problem.empty()) {
    sayOnce(!moveProblem.empty() ? moveProblem : update.problem);
    // This game's records stay in memory; the file is not tried again.
    writing_ = false;
    unwritten_ = false;
    return;
  }
  unwritten_ = false;
  if (fresh) {
    const std::lock_guard<std::mutex> lock(writtenMutex_);
    written_ = std::move(fresh);
    writtenMade_ = made;
  }
}

void Records::takeWritten() {
  std::optional<Table> written;
  size_t madeBefore = 0;
  {
    const std::lock_guard<std::mutex> lock(writtenMutex_);
    written.swap(written_);
    madeBefore = writtenMade_;
  }
  if (!written) return;
  // Other games' records as the file had them, and this game's: those made
  // since that write go in again.
  table_ = std::move(*written);
  if (madeBefore != made_) keepBetter(table_, mine_);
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

template <typename Record, typename Same, typename Score>
Standing Records::record(const Record& record, std::vector<Record>& (*listOf)(Table&), Same same,
                         Score score) {
  takeWritten();
  // Each record stands once in the table, as parse and keepBetter keep it.
  std::vector<Record>& list = listOf(table_);
  Standing standing = Standing::First;
  auto it = std::find_if(list.begin(), list.end(), same);
  if (it == list.end()) {
    list.push_back(record);
  } else {
    standing = standingOf(score(*it), score(record));
    if (standing == Standing::NewBest) *it = record;
  }
  Table one;
  listOf(one).push_back(record);
  keepBetter(mine_, one);
  ++made_;
  if (files_) {
    posted_ = made_;
    onWriter([this, mine = mine_, made = made_] {
      // A write posted after this one writes all this one would (a round's
      // end makes several records at once): one write for them all.
      if (made < posted_) return;
      write(mine, made);
    });
  }
  return standing;
}

Standing Records::recordHole(const std::string& name, const std::string& hash,
                             const std::vector<Shot>& shots, const std::string& date) {
  const Table::Hole record{name, hash, HoleBest{static_cast<int>(shots.size()), date, shots}};
  // What the file would not read back would be written again at every
  // write, and never found.
  Table one, back;
  one.holes.push_back(record);
  if (!parse(format(one), back) || back.holes.size() != 1 || back.holes[0].name != name ||
      back.holes[0].hash != hash || back.holes[0].best.date != date ||
      !sameShots(back.holes[0].best.shots, shots)) {
    refuse("a hole's record for the name \"" + escapedName(name) +
           "\" is not kept: a name is 1 to 24 printable characters, a hole a SHA-256 hash, a "
           "best at least one stroke of finite numbers and its date a word");
    return Standing::NotKept;
  }
  return this->record(
      record, +[](Table& t) -> std::vector<Table::Hole>& { return t.holes; },
      [&](const Table::Hole& h) { return h.name == name && h.hash == hash; }, holeScore);
}

Standing Records::recordRound(const std::string& name, const std::vector<std::string>& hashes,
                              int total, const std::string& date) {
  const Table::Round record{name, hashes, total, date};
  Table one, back;
  one.rounds.push_back(record);
  if (!parse(format(one), back) || back.rounds.size() != 1 || back.rounds[0].name != name ||
      back.rounds[0].hashes != hashes || back.rounds[0].total != total ||
      back.rounds[0].date != date) {
    refuse("a round's record for the name \"" + escapedName(name) +
           "\" is not kept: a name is 1 to 24 printable characters, a round one or more SHA-256 "
           "hashes, its total from 0 and its date a word");
    return Standing::NotKept;
  }
  return this->record(
      record, +[](Table& t) -> std::vector<Table::Round>& { return t.rounds; },
      [&](const Table::Round& r) { return r.name == name && r.hashes == hashes; }, roundScore);
}
