#pragma once
// A replay: a finished round as plain text, enough to play it again stroke
// for stroke, since the same aim and power give the same path:
//
//   wraithputt replay 1
//   name alice
//   hole 3f2a...e1 /home/alice/round/hole1.txt
//   shot 45 15 rest
//   shot 93 7.5 holed
//
// Each hole's line gives the SHA-256 of its course file and the file's
// absolute path (to the end of the line); each shot its angle, power (9
// significant digits: the same float bits when read back) and outcome.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/shot.h"

struct Replay {
  struct Hole {
    std::string hash, file;
    std::vector<Shot> shots;
    std::vector<Outcome> outcomes;
  };
  std::string name;
  std::vector<Hole> holes;
};

std::string formatReplay(const Replay& replay);
// False when the text is not a replay this game wrote, with `problem` giving
// the line and the reason ("line 3: a shot before any hole").
bool parseReplay(const std::string& text, Replay& replay, std::string& problem);

const char* outcomeName(Outcome outcome);  // "rest", "out", "holed"

// Reads and parses the replay file at `path`; on failure `problem` says why
// ("cannot read it: No such file or directory", "line 3: ..."). A file past
// platform::kKeptFileCap is refused before it is read.
bool readReplayFile(const std::string& path, Replay& replay, std::string& problem);
// The bytes of a regular file (never a FIFO or a device) of at most `cap`
// bytes; false, with the reason when asked for, when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes, std::string* reason = nullptr,
                   size_t cap = SIZE_MAX);
