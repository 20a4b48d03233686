#pragma once
// PlayMode: the game the world is played in. The world holds one hole's
// state, steps it and reads its course; it knows nothing of rounds, players,
// replays or menus. Wherever the game around the hole may do something of its
// own, the world asks its mode, and only there:
//
//   what a key does                      command
//   a stroke rests short of the hole     mustPickUp, then strokeRested
//   the ball is holed or picked up       holed
//   every idle call, before the steps    tick; catchesUp says whether late
//                                        steps are caught up
//   a frame                              frameStarts, overviewFog, overlay,
//                                        clearsSceneryNearEye
//                                        groundMarks
//
// The single hole of config.txt (world/single_hole.h) does what the hole
// itself does and nothing more; a round and a replay (play/) are the others.
// A mode lives at least as long as the world plays in it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "physics/geometry.h"

class GolfWorld;

// What a key or the mouse asks for, once the input has read it. The mode
// decides whether it acts, and how, in the state the world is in.
enum class Command {
  Shoot,       // space
  Restart,     // R
  PrintEye,    // z
  BehindBall,  // c
  Overview,    // v
  Follow,      // a, unless free look has it for stepping left
  Wraith,      // g
  Guide,       // l
  Next,        // Return
  AimLeft,     // the arrow keys, each press and each of a held key's repeats
  AimRight,
  PowerUp,
  PowerDown,
  AimLeftFine,  // the arrow keys with Shift
  AimRightFine,
  PowerUpFine,
  PowerDownFine,
  TurnKeyUp,  // Left or Right let go
};

// The texts a mode shows on the frame's overlay, as lines: the drawing lays
// them out and draws them outlined, the score text too.
struct OverlayTexts {
  struct TableRow {
    std::string name, hole, total;
  };
  std::string statusLine;               // while aiming, near the top
  std::vector<std::string> holedLines;  // once holed, under the score text
  std::vector<TableRow> table;          // once holed, at the top; may be empty
  bool keysLine = false;                // the keys above the power bar
  // While aiming, for a few seconds as a hole starts, under the status line:
  // "Hole 10", its name, who has the honour.
  std::vector<std::string> titleLines;
  // Once holed, the score text's first line instead of the hole's own
  // ("Ann scored"); empty keeps it.
  std::string scoreFirstLine;
};

// What a mode draws on the ground under the scene, in course units: the
// guide's dots along the aim and the last stroke's trail with the mark where
// it was struck. Plain points; the drawing gives them their look.
struct GroundMarks {
  std::vector<Tuple> guide;  // the dots, from the ball outwards; empty: no guide
  size_t bounceDots = 0;     // how many of the last dots lie after the bounce
  std::vector<Tuple> trail;  // the last stroke's path, on the ground
  bool struck = false;       // whether the first point of the trail is marked
  bool thick = false;        // seen from high above: thick and outlined
};

class PlayMode {
 public:
  virtual ~PlayMode() = default;

  // A command, in whatever state the world is in.
  virtual void command(GolfWorld& world, Command command) = 0;

  // A stroke has come to rest short of the hole (or back from out of
  // bounds) and the world is paused: whether the ball is to be picked up.
  virtual bool mustPickUp(const GolfWorld&) const { return false; }
  // After that, when the ball was not picked up: the player aims again.
  virtual void strokeRested(GolfWorld&) {}
  // The ball has dropped, or was picked up (the world's pickedUp says which).
  virtual void holed(const GolfWorld&) {}

  // Every idle call, before the step gate looks at the clock.
  virtual void tick(GolfWorld&, int32_t /*nowMillis*/) {}
  // Whether an idle call that finds itself behind runs the steps it missed.
  virtual bool catchesUp() const { return false; }

  // Before a frame sets the view: a mode may move the eye.
  virtual void frameStarts(GolfWorld&, int32_t /*nowMillis*/) {}
  // The fog density the frame is drawn with instead of the game's, if any.
  virtual std::optional<float> overviewFog(const GolfWorld&) const { return std::nullopt; }
  // The mode's own texts; none keeps the plain score text of the hole.
  virtual std::optional<OverlayTexts> overlay(const GolfWorld&) const { return std::nullopt; }
  // Whether the frame leaves out the scenery models that come within a unit
  // or two of the eye (world/near_eye.h), so that none passes through it.
  virtual bool clearsSceneryNearEye() const { return false; }
  // What the mode draws on the ground this frame; null for nothing. It stays
  // the mode's, valid until the mode is next asked.
  virtual const GroundMarks* groundMarks(const GolfWorld&) { return nullptr; }
};
