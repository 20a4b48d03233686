#pragma once
// The game's command line, read before GLUT sees it:
//   wraithputt                  the single hole of config.txt
//   wraithputt FILE...          a round of those course files, in order
//   wraithputt --players NAMES  a round for up to four players at one keyboard
//   wraithputt --stroke-limit N the strokes after which a ball is picked up
//   wraithputt --help           the usage and the keys on standard output
//   --name NAME                 whose records a round keeps (else the login name)
//   --replay FILE               shows a round's replay in the window
// The round's options (--players, --stroke-limit) without FILEs play the
// round the launcher would: the round/holeN.txt files of the working directory.
// GLUT's own options (-display NAME, -geometry WxH+X+Y, -iconic, -direct,
// -indirect, -gldebug, -sync) are handed on to glutInit; any other word that
// begins with '-' is an unknown option. After "--" every word is a file.
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "app/window_geometry.h"

struct CommandLine {
  enum class Action { Play, Help, Refuse };
  Action action = Action::Play;
  std::vector<std::string> files;     // empty: the single hole, unless a round option is given
  std::vector<std::string> glutArgs;  // program name first, then GLUT's options
  std::string problem;                // why it is refused
  std::vector<std::string> players;   // --players, in the order given; empty: one player
  int strokeLimit = -1;               // --stroke-limit; -1: each hole's own, 0: none
  // A round option was given: with no FILEs the round is the launcher's.
  bool round = false;
  std::string name;    // --name; empty: the login name
  std::string replay;  // --replay FILE; empty: none
};

inline constexpr size_t kMaxPlayers = 4;
inline constexpr size_t kMaxNameLength = 24;
inline constexpr int kMaxStrokeLimit = 99;

// Why `name` cannot be a player's name; empty when it can. Names are drawn
// with a bitmap font of printable ASCII.
inline std::string playerNameProblem(const std::string& name) {
  if (name.empty()) return "a name is empty";
  if (name.size() > kMaxNameLength) {
    return "the name \"" + name + "\" is longer than " + std::to_string(kMaxNameLength) +
           " characters";
  }
  for (unsigned char c : name) {
    if (c < 0x20 || c > 0x7e)
      return "the name \"" + name + "\" has a character that cannot be shown";
  }
  return "";
}

// A player's name: 1 to 24 printable ASCII characters (spaces too).
inline bool isPlayerName(const std::string& name) {
  return playerNameProblem(name).empty();
}

// Splits --players' value at its commas into the players' names; `problem`
// says why it cannot be.
inline std::vector<std::string> readPlayerNames(const std::string& value, std::string& problem) {
  std::vector<std::string> names;
  size_t from = 0;
  for (;;) {
    const size_t comma = value.find(',', from);
    names.push_back(
        value.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (names.size() > kMaxPlayers) {
    problem = "--players takes 1 to " + std::to_string(kMaxPlayers) + " names, not " +
              std::to_string(names.size());
    return {};
  }
  for (size_t i = 0; i < names.size(); ++i) {
    problem = playerNameProblem(names[i]);
    for (size_t j = 0; problem.empty() && j < i; ++j) {
      if (names[j] == names[i]) problem = "the name \"" + names[i] + "\" is given twice";
    }
    if (!problem.empty()) {
      problem = "--players: " + problem;
      return {};
    }
  }
  return names;
}

// --stroke-limit's value: a whole number from 0 to kMaxStrokeLimit, else -1.
inline int readStrokeLimit(const std::string& value) {
  if (value.empty() || value.size() > 2) return -1;
  int n = 0;
  for (unsigned char c : value) {
    if (!std::isdigit(c)) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

inline constexpr const char* kUsage =
    "usage: wraithputt [--name NAME | --players NAMES] [--stroke-limit N] [FILE...]\n"
    "       wraithputt --replay FILE\n"
    "  Without FILE, plays the hole in config.txt in the working directory.\n"
    "  With FILEs, plays them in order as a round of holes, one course file each.\n"
    "  --name NAME        keep the round's bests and replays under NAME (1 to 24\n"
    "                     printable characters; without it, the login name)\n"
    "  --players NAMES    1 to 4 players taking turns, names separated by commas\n"
    "                     (Ann,Bob); each name 1 to 24 printable characters\n"
    "  --stroke-limit N   pick the ball up after N strokes on every hole (1 to 99;\n"
    "                     0: never); without it, after par + 4, or 8 with no par\n"
    "                     With --players or --stroke-limit and no FILE, plays the\n"
    "                     round/holeN.txt files of the working directory in order\n"
    "  --replay FILE      show a replay written at the end of a round\n"
    "  --help             show this and the keys\n"
    "  -display NAME, -geometry WxH+X+Y, -iconic, -direct, -indirect, -gldebug, -sync\n"
    "                     are handed on to GLUT\n";

inline constexpr const char* kKeys =
    "keys:\n"
    "  Left, Right        turn the aim; in a round, held, faster the longer it is held\n"
    "  Shift+Left, Right  in a round: turn the aim by half a degree\n"
    "  Up, Down           more or less power\n"
    "  Shift+Up, Down     in a round: the power by 0.1\n"
    "  space              shoot\n"
    "  R                  start the hole again\n"
    "  Return             once holed or picked up in a round: the next player, or the next\n"
    "                     hole (after the last: the round again)\n"
    "  g                  the wraith (your best on this hole) on or off\n"
    "  c                  camera behind the ball, looking along the aim\n"
    "  v                  camera above the ball and the hole\n"
    "  a                  in a round: the camera's follow after each stroke off or on\n"
    "  l                  in a round: the guide (how far the shot rolls on level\n"
    "                     ground, and its bounce off a wall) off or on\n"
    "  z                  print the camera's position\n"
    "  left mouse button  free look on or off; with it on, the mouse turns the view\n"
    "                     and W, S, A, D, R, F walk, step aside, rise and sink\n";

inline CommandLine readCommandLine(int argc, const char* const* argv) {
  CommandLine c;
  c.glutArgs.push_back(argc > 0 && argv[0] ? argv[0] : "wraithputt");
  bool filesOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (filesOnly || arg.empty() || arg[0] != '-') {
      c.files.push_back(arg);
    } else if (arg == "--") {
      filesOnly = true;
    } else if (arg == "--help" || arg == "-help" || arg == "-h") {
      c.action = CommandLine::Action::Help;
      c.problem.clear();
      return c;
    } else if (arg == "--name" || arg == "--replay" || arg == "--players" ||
               arg == "--stroke-limit") {
      if (i + 1 >= argc) {
        c.action = CommandLine::Action::Refuse;
        c.problem = "the option " + arg + " needs a value";
        return c;
      }
      const std::string value = argv[++i];
      if (arg == "--players" || arg == "--stroke-limit") c.round = true;
      if (c.action == CommandLine::Action::Refuse) continue;
      std::string problem;
      if (arg == "--replay") {
        c.replay = value;
      } else if (arg == "--name") {
        c.name = value;
        if (!isPlayerName(value)) problem = "--name takes 1 to 24 printable characters";
      } else if (arg == "--players") {
        c.players = readPlayerNames(value, problem);
      } else {
        c.strokeLimit = readStrokeLimit(value);
        if (c.strokeLimit < 0) {
          problem = "--stroke-limit takes a whole number from 0 to " +
                    std::to_string(kMaxStrokeLimit) + ", not \"" + value + "\"";
        }
      }
      // Each player of several has a name of their own.
      if (problem.empty() && !c.name.empty() && !c.players.empty()) {
        problem = "--name and --players cannot be given together: --players names every player";
      }
      if (!problem.empty()) {
        c.action = CommandLine::Action::Refuse;
        c.problem = problem;
      }
    } else if (arg == "-display" || arg == "-geometry") {
      if (i + 1 >= argc) {
        c.action = CommandLine::Action::Refuse;
        c.problem = "the option " + arg + " needs a value";
        return c;
      }
      std::string value = argv[++i];
      if (arg == "-geometry") {
        std::string problem;
        const std::optional<WindowGeometry> geometry = readWindowGeometry(value, problem);
        if (!geometry && c.action != CommandLine::Action::Refuse) {
          c.action = CommandLine::Action::Refuse;
          c.problem = problem;
        }
        if (geometry) value = glutGeometry(*geometry);
      }
      c.glutArgs.push_back(arg);
      c.glutArgs.push_back(value);
    } else if (arg == "-iconic" || arg == "-direct" || arg == "-indirect" || arg == "-gldebug" ||
               arg == "-sync") {
      c.glutArgs.push_back(arg);
    } else if (c.action != CommandLine::Action::Refuse) {
      // Keep looking: a later --help still wins.
      c.action = CommandLine::Action::Refuse;
      c.problem = "unknown option " + arg;
    }
  }
  return c;
}
