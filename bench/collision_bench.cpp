// What the collision index buys: a rolling step on terrains of a thousand to
// a million triangles, through the index and testing every triangle; the
// same on the shipped course; reading course files of those sizes and
// building their index; and the simulator's whole aim grid (--solve) in shots
// per second on one core and on every core this process may use.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "bench/terrain.h"
#include "physics/triangle_index.h"
#include "platform/sound_record.h"
#include "tools/shot_grid.h"
#include "world/golf_world.h"
#include "world/step_probe.h"

namespace {

const std::string kCourse = std::string(WP_SOURCE_DIR) + "/data/config.txt";
const long kSizes[] = {1000, 10000, 100000, 1000000};

std::ostringstream& quietConsole() {
  static std::ostringstream console;
  return console;
}

GolfWorld* newWorld() {
  GolfWorld::hooks = WorldHooks{};
  GolfWorld::hooks.console = &quietConsole();
  return new GolfWorld();
}

// The terrain in unit cells as a course file's text, made once a size.
const std::string& terrainText(long triangles) {
  static std::map<long, std::string> texts;
  std::string& text = texts[triangles];
  if (text.empty()) text = terrain::text(triangles, 1, terrain::heightAt);
  return text;
}

GolfWorld& terrainWorld(long triangles) {
  static std::map<long, std::unique_ptr<GolfWorld>> worlds;
  std::unique_ptr<GolfWorld>& w = worlds[triangles];
  if (!w) {
    w.reset(newWorld());
    std::istringstream in(terrainText(triangles));
    w->readCourseRecords(in, "terrain");
  }
  return *w;
}

GolfWorld& shippedCourse() {
  static GolfWorld* world = [] {
    GolfWorld* w = newWorld();
    if (!w->readFile(kCourse)) std::abort();
    return w;
  }();
  return *world;
}

// `steps` steps of a ball rolling from `from` at `velocity`, the same each
// iteration; reported as the time of one step.
void rollingSteps(benchmark::State& state, GolfWorld& w, Tuple from, Tuple velocity, int steps,
                  bool everyTriangle) {
  StepProbe::testEveryTriangle(w, everyTriangle);
  w.reset();
  w.unpause();
  w.timeStep();  // builds the index once the course has changed
  long total = 0;
  for (auto _ : state) {
    w.ball = GolfBall(from, velocity);
    w.unpause();
    for (int i = 0; i < steps && !w.paused; ++i, ++total) w.timeStep();
    benchmark::DoNotOptimize(w.ball.position);
    platform::clearRecordedSounds();
  }
  StepProbe::testEveryTriangle(w, false);
  state.counters["steps"] = static_cast<double>(total) / static_cast<double>(state.iterations());
  state.counters["step"] = benchmark::Counter(
      static_cast<double>(total), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(everyTriangle ? "every triangle" : "indexed");
}

void BM_RollingStepOnTerrain(benchmark::State& state) {
  const long triangles = state.range(0);
  GolfWorld& w = terrainWorld(triangles);
  const float y = terrain::heightAt(0, 0) + BALL_RADIUS;
  // Testing every triangle of the large ones takes long: fewer steps.
  const int steps = state.range(1) != 0 && triangles > 10000 ? 5 : 100;
  rollingSteps(state, w, Tuple(0.3f, y + 0.01f, 0.3f), Tuple(6, 0, 2), steps, state.range(1) != 0);
  state.counters["triangles"] = static_cast<double>(w.triangles.size());
}
BENCHMARK(BM_RollingStepOnTerrain)
    ->ArgNames({"triangles", "every"})
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {0, 1}});

// The shipped course's terrace, as in the course benchmark.
void BM_RollingStepOnTheShippedCourse(benchmark::State& state) {
  rollingSteps(state, shippedCourse(), Tuple(0, BALL_RADIUS, 5), Tuple(8, 0, 3), 100,
               state.range(0) != 0);
  state.counters["triangles"] = static_cast<double>(shippedCourse().triangles.size());
  // Triangles the index could not bound, tested on every sweep.
  state.counters["unbounded"] =
      static_cast<double>(StepProbe::index(shippedCourse()).unboundedCount());
}
BENCHMARK(BM_RollingStepOnTheShippedCourse)->ArgName("every")->Arg(0)->Arg(1);

// Course files of each size, written once into a scratch folder.
std::string courseFile(long triangles) {
  struct Scratch {
    std::filesystem::path path;
    Scratch() {
      std::string name =
          (std::filesystem::temp_directory_path() / "wraithputt-bench-XXXXXX").string();
      if (!mkdtemp(name.data())) std::abort();
      path = name;
    }
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Scratch scratch;
  const std::filesystem::path& dir = scratch.path;
  const std::filesystem::path file = dir / ("terrain-" + std::to_string(triangles) + ".txt");
  if (!std::filesystem::exists(file)) {
    std::ofstream out(file);
    out << terrainText(triangles);
  }
  return file.string();
}

// Courses of a thousand to a million triangles, timed in milliseconds.
void courseSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("triangles")->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
  b->Unit(benchmark::kMillisecond);
}

void BM_ReadCourseFile(benchmark::State& state) {
  const std::string file = courseFile(state.range(0));
  std::unique_ptr<GolfWorld> w(newWorld());
  for (auto _ : state) {
    if (!w->readFile(file)) std::abort();
    benchmark::DoNotOptimize(w->triangles.data());
  }
  state.counters["triangles"] = static_cast<double>(w->triangles.size());
  state.counters["triangle"] = benchmark::Counter(
      static_cast<double>(w->triangles.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(file)) *
                          state.iterations());
}
// Timed by the clock: a large course's triangles are made on a second thread.
BENCHMARK(BM_ReadCourseFile)->Apply(courseSizes)->UseRealTime();

// What the first step after reading adds: the index over the course.
void BM_BuildIndex(benchmark::State& state) {
  const GolfWorld& w = terrainWorld(state.range(0));
  TriangleIndex index;
  for (auto _ : state) {
    index.build(w.triangles);
    benchmark::DoNotOptimize(index.boundedCount());
  }
  state.counters["triangles"] = static_cast<double>(w.triangles.size());
  state.SetItemsProcessed(static_cast<int64_t>(w.triangles.size()) * state.iterations());
}
BENCHMARK(BM_BuildIndex)->Apply(courseSizes);

unsigned usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<unsigned>(CPU_COUNT(&set));
}

// wraithputt-sim --solve: every aim from the start of the shipped course,
// from reading the course to the last shot. Argument 0: every usable core.
void BM_SolveTheShippedCourse(benchmark::State& state) {
  const unsigned threads =
      state.range(0) != 0 ? static_cast<unsigned>(state.range(0)) : usableCores();
  const std::vector<shot_grid::Shot> shots = shot_grid::fullGrid();
  std::vector<shot_grid::ShotResult> results;
  for (auto _ : state) {
    if (!shot_grid::playAll(kCourse, shots, 100000, threads, results)) std::abort();
    benchmark::DoNotOptimize(results.data());
  }
  state.counters["threads"] = threads;
  state.counters["shots/s"] = benchmark::Counter(
      static_cast<double>(shots.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveTheShippedCourse)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
