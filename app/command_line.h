#pragma once
// The game's command line, read before GLUT sees it:
//   wraithputt                  the single hole of config.txt
//   wraithputt FILE...          a round of those course files, in order
//   wraithputt --help           the usage and the keys on standard output
//   --name NAME                 whose records a round keeps (else the login name)
//   --replay FILE               shows a round's replay in the window
// GLUT's own options (-display NAME, -geometry WxH+X+Y, -iconic, -direct,
// -indirect, -gldebug, -sync) are handed on to glutInit; any other word that
// begins with '-' is an unknown option. After "--" every word is a file.
#include <string>
#include <vector>

struct CommandLine {
  enum class Action { Play, Help, Refuse };
  Action action = Action::Play;
  std::vector<std::string> files;     // empty: the single hole
  std::vector<std::string> glutArgs;  // program name first, then GLUT's options
  std::string problem;                // why it is refused
  std::string name;                   // --name; empty: the login name
  std::string replay;                 // --replay FILE; empty: none
};

// A player's name: 1 to 24 printable ASCII characters (spaces too).
inline bool isPlayerName(const std::string& name) {
  if (name.empty() || name.size() > 24) return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

inline constexpr const char* kUsage =
    "usage: wraithputt [--name NAME] [FILE...]\n"
    "       wraithputt --replay FILE\n"
    "  Without FILE, plays the hole in config.txt in the working directory.\n"
    "  With FILEs, plays them in order as a round of holes, one course file each.\n"
    "  --name NAME        keep the round's bests and replays under NAME (1 to 24\n"
    "                     printable characters; without it, the login name)\n"
    "  --replay FILE      show a replay written at the end of a round\n"
    "  --help             show this and the keys\n"
    "  -display NAME, -geometry WxH+X+Y, -iconic, -direct, -indirect, -gldebug, -sync\n"
    "                     are handed on to GLUT\n";

inline constexpr const char* kKeys =
    "keys:\n"
    "  Left, Right        turn the aim\n"
    "  Up, Down           more or less power\n"
    "  space              shoot\n"
    "  R                  start the hole again\n"
    "  Return             once holed in a round: the next hole (after the last: the round again)\n"
    "  g                  the wraith (your best on this hole) on or off\n"
    "  c                  camera behind the ball, looking along the aim\n"
    "  v                  camera above the ball and the hole\n"
    "  a                  in a round: the camera's follow after each stroke off or on\n"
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
    } else if (arg == "--name" || arg == "--replay") {
      if (i + 1 >= argc) {
        c.action = CommandLine::Action::Refuse;
        c.problem = "the option " + arg + " needs a value";
        return c;
      }
      const std::string value = argv[++i];
      if (arg == "--replay") {
        c.replay = value;
      } else if (isPlayerName(value)) {
        c.name = value;
      } else if (c.action != CommandLine::Action::Refuse) {
        c.action = CommandLine::Action::Refuse;
        c.problem = "--name takes 1 to 24 printable characters";
      }
    } else if (arg == "-display" || arg == "-geometry") {
      if (i + 1 >= argc) {
        c.action = CommandLine::Action::Refuse;
        c.problem = "the option " + arg + " needs a value";
        return c;
      }
      c.glutArgs.push_back(arg);
      c.glutArgs.push_back(argv[++i]);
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
