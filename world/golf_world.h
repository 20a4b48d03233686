#pragma once
// GolfWorld: the one object that holds the whole game - the ball, the course,
// the scenery, the camera, the player's aim and the flags that say which state
// the game is in.
//
//   state    paused  won   what happens
//   aiming   true    false arrows aim, space shoots, R resets, z prints the eye,
//                          c and v place the camera
//   rolling  false   false one step per due idle call; keys do nothing. Your
//                          ball may already rest (or be holed, won true) while
//                          the wraith still rolls: the world stays rolling
//                          until both rest (settle, time_step.cpp)
//   holed    true    true  R resets; the score text shows; in a round Return
//                          goes on to the next player or the next hole
//
// In a round the ball is picked up when the stroke limit's stroke comes to
// rest outside the hole: the holed state with pickedUp set, the ball where it
// rests and the score text saying so.
//
// The world is the simulation: what it does around the hole (a round, a
// replay) it asks of its play mode (world/play_mode.h), and it includes
// nothing of the round, the drawing or the window. Member functions are split
// by concern: world_state.cpp (lifecycle), time_step.cpp, course_file.cpp,
// shapes.cpp, scenery.cpp, aiming.cpp (the shot and the hole's camera keys);
// the input's handlers live in input/, the frame's drawing in draw/.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/model.h"
#include "camera/camera.h"
#include "camera/chase.h"
#include "camera/glide.h"
#include "course/course_mesh.h"
#include "course/draw_path.h"
#include "physics/collision_detector.h"
#include "physics/geometry.h"
#include "physics/golf_ball.h"
#include "physics/triangle.h"
#include "physics/triangle_index.h"
#include "world/play_mode.h"
#include "world/shot.h"

// Why a course file cannot be read ("it is a directory", "No such file or
// directory", ...); empty when it can be opened.
std::string courseFileProblem(const std::string& filename);
// The par a course file's records give, 0 for none, read as readFile reads it:
// from the file by name, or from a descriptor open on it, which it closes.
int courseFilePar(const std::string& filename);
int courseFilePar(int fd);

// What a round asks of a course file's reading besides the course.
struct CourseFileRead {
  bool hash = false;    // asked: the SHA-256 of the file's bytes as the reader read them
  std::string sha256;   // that hash, once read
  std::string problem;  // why the file could not be opened, said here instead
};

// The box that holds every corner of a course's triangles; for no triangles
// `lo` lies above `hi` on every axis.
struct CourseBox {
  Tuple lo, hi;
};
CourseBox boxAround(const std::vector<Triangle>& triangles);

// The reader refuses a course record with a coordinate (a corner, a cone's
// base or vectors, the hole, the ball's start, the camera) beyond this, either
// way. Floats far out are too coarse for the step: a ball resting on a floor
// with corners at 5e9 falls through it, and courses moved out to 1e5 lose a
// ball now and then, while at 1e4 they play as they do near the origin
// (tools/far_soak.py).
constexpr float COURSE_COORDINATE_LIMIT = 1e4f;

// The most triangles a course may make (its records', the four posts', its
// cones' and its hole's): a course that would pass it is refused, naming the
// record that does. On two cores a course of a million plays at 50 frames a
// second in real time and peaks at 640 MB; two million take 1.2 GB, what a
// machine of 2 GB can still give the game (docs/robustness.md).
constexpr size_t COURSE_TRIANGLE_LIMIT = 2'000'000;

constexpr float PADDLE_SPEED = 0.08f;
constexpr float AIM_POWER_MAX = 40.0f;
constexpr float AIM_POWER_INC = 0.5f;
constexpr float AIM_ANGLE_INC = 3.0f;
// In a round, Shift with the arrow keys turns and sets the power finely.
constexpr float AIM_ANGLE_FINE = 0.5f;
constexpr float AIM_POWER_FINE = 0.1f;
// The power a new game starts with, and in a round every hole.
constexpr float AIM_POWER_START = 15.0f;
// The four posts every course file starts with come first in the triangle
// list; the hole's own triangles follow them.
constexpr size_t FIXED_POST_TRIANGLES = 4 * 36;

// How far below the course's lowest corner the ball's centre may fall before
// the step brings it back to where the shot was taken.
constexpr float OUT_OF_BOUNDS_DEPTH = 20.0f;
// How far above the course's highest corner, or beside its box, the ball may
// go. Nothing outside the box stops the ball: beside it, the ball only moves
// farther away; above it, it comes back, but a full-power shot (40 units a
// second, against gravity of 10) climbs at most 80 units.
constexpr float OUT_OF_BOUNDS_MARGIN = 100.0f;
// A shot that has not ended after this many steps (120 s of play) ends, so
// that however the ball moves the player gets the keys back: a ball still on
// the course stops where it is (a slow roll down a long gentle slope) and is
// played on from there with no stroke added; one outside it is out of bounds.
constexpr int MAX_SHOT_STEPS = 12000;
// What the console says when a shot stops at that limit.
inline constexpr const char* kStoppedAtLimitLine =
    "The ball stops where it is: the shot has rolled for 120 seconds";
// A step ends after this many sub-steps even if contacts keep coming; an
// ordinary step needs one, a bounce two, a corner a few more.
constexpr int MAX_SUB_STEPS = 100;

// What the world asks of the outside. The game fills these in before the
// first instance(); the headless tools and the tests leave textures and
// scenery out, so they need no display and no asset files.
struct WorldHooks {
  void (*loadTextures)() = nullptr;  // readFile calls it before reading the course
  bool loadScenery = false;          // the constructor loads the fourteen models
  std::ostream* console = nullptr;   // the player's console lines; null: standard output
};

class GolfWorld {
 public:
  // The hole's state, as the game has always held it.
  int32_t lastStepClock = 0;
  GolfBall ball;
  std::vector<Triangle> triangles;
  float simTime = 0;
  CollisionDetector collider;
  // The scenery; all null in a world built without it.
  std::unique_ptr<Model> skull1, skull2, skull3, skull4;
  std::unique_ptr<Model> goblin1, goblin2, goblin3;
  std::unique_ptr<Model> stones1, stones2;
  std::unique_ptr<Model> paddleModel;
  std::unique_ptr<Model> ghost1, ghost2, ghost3, ghost4;
  Tuple ballStartPosition;
  Tuple ballStartVelocity;
  Tuple holeCenter;
  CCamera camera;
  bool paused = true;
  bool mouseLook = false;
  int32_t strokes = 0;
  float aimAngle = 0;
  float aimPower = AIM_POWER_START;
  float paddleSwing = 0;
  bool paddleSwinging = false;
  bool paddleVisible = true;
  bool won = false;

  // What the hole's course file adds and what each shot leaves.
  // Whether the course has a hole at holeCenter. A course file without a hole
  // record has none: the ball can rest anywhere but never drops. A world whose
  // course was never read keeps the hole at the origin.
  bool hasHole = true;
  // The holed state was reached by picking the ball up, not by holing it.
  bool pickedUp = false;
  // The hole's par from its course file's par record; 0 when it has none.
  int holePar = 0;
  // The hole's name from its course file's name record (the last one);
  // empty when it has none. A round shows it as the hole starts.
  std::string holeName;
  // Where the camera stands and looks when the hole starts and after each
  // reset, from the course file's camera record. Without one a reset leaves
  // the camera where it is.
  struct StartView {
    CVector3 eye, view;
  };
  std::optional<StartView> startView;
  // This hole's strokes since the start or the last R, and how each ended.
  std::vector<Shot> shots;
  std::vector<Outcome> outcomes;
  // Where the last shot was taken from (the start after a reset): an
  // out-of-bounds ball is put back here.
  Tuple shotOrigin;
  // Set by a step that brought the ball back from out of bounds; cleared by
  // the next step.
  bool wentOutOfBounds = false;
  // Set by a step that stopped the ball where it was at MAX_SHOT_STEPS;
  // cleared by the next step.
  bool stoppedAtLimit = false;
  // Whether the last step's sub-steps left the ball's position, velocity and
  // spin finite: told before an out-of-bounds ball is brought back, which
  // makes it finite again.
  bool lastStepFinite = true;
  // Where the ball's centre was when the last stroke was struck and after
  // each of its steps; empty before the first stroke and after a reset. A
  // mode may show it as the stroke's trail.
  std::vector<Tuple> strokePath;
  // Steps since the ball last rested (or was reset): the steps of this shot.
  int shotSteps = 0;
  // The sub-step cap (tests lower it to reach the fallback) and how many
  // sub-steps the last step took.
  int maxSubSteps = MAX_SUB_STEPS;
  int lastSubSteps = 0;
  // The triangle limit the course reader holds the course to (tests lower it).
  size_t maxTriangles = COURSE_TRIANGLE_LIMIT;

  // What a round keeps on the hole beside the ball.
  // The wraith: a second ball that plays a best's strokes on the same course,
  // stroke N when the player shoots stroke N, stepped in the same steps and
  // never touching the player's ball. It has no strokes when the hole has no
  // best; `shown` is the g key's choice, and a hidden wraith is not played.
  struct Wraith {
    std::vector<Shot> shots;
    bool shown = true;
    GolfBall ball;
    Tuple shotOrigin;
    size_t played = 0;  // strokes of the best shot so far
    bool rolling = false;
    int shotSteps = 0;   // steps of its stroke now rolling
    bool holed = false;  // once in, it stays in the hole
  };
  Wraith wraith;
  bool wraithOn() const { return !wraith.shots.empty() && wraith.shown; }
  // Set from the step at which your ball rests or drops until the wraith
  // rests too; the world is still rolling meanwhile.
  bool waitingForWraith = false;
  // The camera that plays along: after each stroke rests the aim turns to the
  // hole and the eye glides behind the ball, while `on` (the a key) says so;
  // in a round the chase rides with the rolling ball, up to the step it has
  // seen.
  struct Follow {
    bool on = true;
    CameraGlide glide;
    BallChase chase;
    int chasedSteps = 0;
  };
  Follow follow;
  // While the whole hole is shown from above: the frame draws it in this
  // thinner fog and marks the ball and the hole. Any other placing of the
  // camera ends it.
  struct Overview {
    bool shown = false;
    float fogDensity = 0;
  };
  Overview overview;

  // The game the hole is played in; the single hole of config.txt unless a
  // mode is set. The mode is not owned, and must outlive its time here.
  PlayMode& playMode() const;
  void setMode(PlayMode* mode) { mode_ = mode; }

  static WorldHooks hooks;

  static GolfWorld* instance();
  GolfWorld();
  ~GolfWorld();
  GolfWorld(const GolfWorld&) = delete;
  GolfWorld& operator=(const GolfWorld&) = delete;

  // Lifecycle and state (world_state.cpp).
  void reset();
  void setBallStart(const Tuple& position, const Tuple& velocity);
  Tuple getBallPos() const { return ball.positionAt(0); }
  void pause();
  // Puts your ball in play.
  void unpause() {
    paused = false;
    waitingForWraith = false;
  }
  void win();
  // The round's stroke limit is reached: the holed state without the hole.
  void pickUp();
  // Pauses the world once neither your ball nor the wraith rolls: the one
  // place that decides when rolling ends and aiming (or holed) begins.
  void settle();

  // One step of DT (time_step.cpp).
  void timeStep();
  // Builds the collision index when the course has changed since it was
  // last built; the first step after a change does it otherwise. Built in
  // advance, a large course's index does not hold up the shot's first step.
  void prepareCollisionIndex();
  bool ballInHole() const { return inHole(ball); }
  bool inHole(const GolfBall& b) const;

  // The course file (course_file.cpp), opened once. Reports a file that
  // cannot be opened (on standard error, or in `read`) or is refused (more
  // than maxTriangles, or more than the memory holds) and returns false; a
  // file that cannot be opened leaves the world as it was, a refused one
  // leaves only the fixed cones. Also says there a course without a hole or
  // without triangles of its own. The loading line names `loadingName`:
  // config.txt for the single hole, the hole's own file in a round.
  bool readFile(const std::string& filename, const std::string& loadingName = "config.txt",
                CourseFileRead* read = nullptr);
  // Reads the records of an open course file onto the course as it stands and
  // sets the ball's start and whether there is a hole; `filename` names the
  // file in messages. False, said with the line, when the course would pass
  // maxTriangles or its triangles cannot be allocated: the course is then as
  // it stood before.
  bool readCourseRecords(std::istream& in, const std::string& filename);

  // Shape builders (shapes.cpp).
  void addTriangle(Triangle t);
  void addInCone(const Tuple& base, const Tuple& toPeak, const Tuple& toRim, const Tuple& color);
  void addOutCone(const Tuple& base, const Tuple& toPeak, const Tuple& toRim, const Tuple& color);
  void addHole(const Tuple& center, const Tuple& color);

  // Player input (input/input.cpp): each key and button becomes a command
  // for the play mode; free look is the world's own. `shift` is whether
  // Shift was held with the special key (GLUT tells only its callbacks).
  void keyboard(unsigned char key, int x, int y);
  void keyboard2(int key, int x, int y, bool shift = false);
  void keyboard2Up(int key, int x, int y);
  void mouse(int button, int state, int x, int y);
  void CheckForMovement();

  // What the hole's own keys do (aiming.cpp), for the play modes to call.
  // The space bar's shot: aim direction times power; the wraith, when on,
  // shoots its stroke of the same number.
  void shoot();
  static Tuple shotVelocity(const Shot& shot);
  // The arrow keys: the aim by AIM_ANGLE_INC, kept in [0, 360), and the power
  // by AIM_POWER_INC, kept within AIM_POWER_INC to AIM_POWER_MAX.
  void turnAimLeft();
  void turnAimRight();
  void raisePower();
  void lowerPower();
  // The aim a round starts each stroke with: at the hole where the ball's
  // straight path there is clear, else the clear direction nearest to it
  // (world/clear_aim.h), to the keys' fine step; the aim as it is when there
  // is no hole or the ball is on it.
  float aimTowardHole() const;
  // z: the eye's position on the console.
  void printEye();
  // c: the eye behind the ball, looking along the aim (camera/views.h).
  void viewBehindBall();
  // v: the eye above the middle of the ball and the hole, looking down on both.
  void viewBallAndHole();
  // The wraith, shown again, plays at once and unseen the strokes it sat out
  // while hidden, so that it stands where its best would have left it.
  void catchUpWraith();

  // Scenery (scenery.cpp; its drawing in draw/scenery_draw.cpp).
  void loadModels();
  void updateModels();
  void drawScenery(DrawPath path);

  // Drawing (draw/frame.cpp, draw/room.cpp): reads the world.
  void displayWorld(DrawPath path);
  void drawPowerBar();
  void drawRoom();
  void drawStairs();

  // Where the player's console lines go.
  std::ostream& console() const;

 private:
  friend struct StepProbe;  // tests and benchmarks (world/step_probe.h)

  // A triangle whose sweep test in the current sub-step gave a fraction below 1.
  // Its normal is taken at once: the triangle's slot is written again by the
  // next ball's test.
  struct Contact {
    uint32_t triangle;
    float fraction;
    Tuple normal;
  };
  struct LoggedContact {
    int subStep;
    uint32_t triangle;
    float fraction;
    Tuple normal;
  };

  // The course's collision index and the box of its corners. Rebuilt by the
  // next step after the course changes through addTriangle or readFile (which
  // set triangleIndexStale), or when its size changes any other way.
  TriangleIndex triangleIndex;
  size_t indexedTriangles = 0;
  bool triangleIndexStale = true;
  CourseBox courseBox;
  // What the frame draws the course from; built by the first frame after the
  // course changes (the headless programs never build it).
  CourseMesh courseMesh;
  // Kept between steps to save allocations: the triangles a sub-step's sweep
  // may touch, and the contacts it found among them.
  std::vector<uint32_t> candidates;
  std::vector<Contact> contacts;
  // Tests every triangle in every sub-step, as though there were no index;
  // the equivalence test and the benchmarks compare both ways.
  bool testEveryTriangle = false;
  // When set, every sub-step appends its contacts here, in triangle order.
  std::vector<LoggedContact>* contactLog = nullptr;
  PlayMode* mode_ = nullptr;

  // readCourseRecords, which lets an allocation failure through.
  bool readRecords(std::istream& in, const std::string& filename);
  // Empties the course, its memory too: the hole after one of a million
  // triangles may be small.
  void clearCourse();
  // The course's triangles have changed: the index and the drawing arrays
  // are to be made again.
  void courseChanged();
  // Below the course's lowest corner by more than OUT_OF_BOUNDS_DEPTH, or
  // not finite: a ball that would fall for ever.
  bool leftCourse(const GolfBall& b) const;
  // One step's sweep of `b` through the course in sub-steps, bouncing at each
  // contact; returns the sub-steps taken. `log` says whether contactLog sees it.
  int sweepBall(GolfBall& b, bool log);
  void stepWraith();
  void shootWraith();
};
