// What a step costs on the shipped course: one whole putt from the start (the
// hole in one, about 840 steps, through every part of the course), steps of a
// ball rolling on the terrace, and the swept-sphere test against
// one triangle, with and without a contact.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "physics/collision_detector.h"
#include "platform/sound_record.h"
#include "tools/shot_grid.h"
#include "world/golf_world.h"

namespace {

const std::string kCourse = std::string(WP_SOURCE_DIR) + "/data/config.txt";

GolfWorld& shippedCourse() {
  static std::ostringstream console;
  static GolfWorld* world = [] {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
    auto* w = new GolfWorld();
    if (!w->readFile(kCourse)) std::abort();
    return w;
  }();
  return *world;
}

void BM_PuttFromTheStart(benchmark::State& state) {
  GolfWorld& w = shippedCourse();
  long steps = 0;
  for (auto _ : state) {
    shot_grid::ShotResult r = shot_grid::playFromStart(w, {345, 26}, 3000);
    steps += r.steps;
    benchmark::DoNotOptimize(r.position);
    platform::clearRecordedSounds();
  }
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PuttFromTheStart)->Unit(benchmark::kMillisecond);

// A ball rolling fast across the open terrace, 100 steps from the same
// start each time (the reset is cheap beside them): the common case that every
// shot spends most of its steps in. Reported per step.
void BM_StepsRollingOnTheTerrace(benchmark::State& state) {
  GolfWorld& w = shippedCourse();
  for (auto _ : state) {
    w.reset();
    w.ball = GolfBall(Tuple(0, BALL_RADIUS, 5), Tuple(8, 0, 3));
    w.unpause();
    for (int i = 0; i < 100; ++i) w.timeStep();
    benchmark::DoNotOptimize(w.ball.position);
    platform::clearRecordedSounds();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_StepsRollingOnTheTerrace);

// The per-triangle test the step makes for every triangle near the sweep.
void BM_AlphaCollide(benchmark::State& state) {
  const bool hits = state.range(0) != 0;
  Triangle t(Tuple(0, 0, 0), Tuple(0, 0, 1), Tuple(1, 0, 0));
  CollisionDetector c;
  // A drop onto the face, or a sweep that passes beside the triangle and
  // so runs every edge and corner test before it reports nothing.
  const Tuple p0 = hits ? Tuple(0.2f, 0.5f, 0.2f) : Tuple(-0.5f, 0.5f, 2.0f);
  const Tuple p1 = hits ? Tuple(0.2f, 0.0f, 0.2f) : Tuple(2.0f, 0.5f, 2.0f);
  for (auto _ : state) {
    float f = c.alphaCollide(t, p0, p1);
    benchmark::DoNotOptimize(f);
  }
}
BENCHMARK(BM_AlphaCollide)->Arg(1)->Arg(0)->ArgName("hit");

}  // namespace

BENCHMARK_MAIN();
