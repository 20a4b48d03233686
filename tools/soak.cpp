// wraithputt-soak: plays many random shots with the game's own time step and
// watches every step for what must never happen:
//   - a shot that does not end (rest, holed, out, or stopped where it lies at
//     the game's limit of MAX_SHOT_STEPS) within --max-steps steps;
//   - a position, velocity or spin that is not finite;
//   - a ball that starts a step at least a radius in front of a face and ends
//     it behind that face, within its outline (tunnelling);
//   - a shot that goes out of a closed, walled course.
//
//   wraithputt-soak [--seed N] [--shipped N] [--random N] [--railed N]
//                   [--course FILE] [--threads N] [--max-steps N] [--every-triangle]
//   wraithputt-soak [--seed N] --dump K | --dump-railed K
//
// --shipped shots are played on the course FILE (default data/config.txt) in
// chains of 20, each shot from where the one before came to rest; --random
// shots on random courses, 10 to a course; --railed shots on railed greens
// (floors, ramps and blocks edged with kerbs and invisible walls), 10 to a
// course, every other one set down on the floor near or away from a rail.
// Shots have a random angle and a power from 0.5 to 40. Every core plays (or
// --threads of them); the results depend on the seed alone. Standard output
// carries one summary line per course kind, one line per finding, and
// "findings: N" last; the exit status is 1 when anything was found. --dump
// prints random course K of the seed as a course file, to replay a finding
// with wraithputt-sim (--dump-railed the railed one). --every-triangle steps
// without the collision index, testing every triangle in every sub-step: the
// same seed must give the same figures.
#include "tools/soak.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "platform/printable_text.h"
#include "tools/tool_output.h"
#include "world/step_probe.h"

namespace {

constexpr int kShippedChain = 20;
constexpr int kRandomChain = 10;

struct Options {
  uint64_t seed = 1;
  long shipped = 100000;
  long random = 10000;
  long railed = 10000;
  std::string course = "data/config.txt";
  unsigned threads = 0;
  long maxSteps = 20000;
  long dump = -1;
  bool dumpRailed = false;
  bool everyTriangle = false;
};

[[noreturn]] void usage(const std::string& problem) {
  if (!problem.empty()) {
    std::fprintf(stderr, "wraithputt-soak: %s\n", platform::printableText(problem).c_str());
  }
  std::fprintf(problem.empty() ? stdout : stderr,
               "usage: wraithputt-soak [--seed N] [--shipped N] [--random N] [--railed N]\n"
               "                       [--course FILE] [--threads N] [--max-steps N]\n"
               "                       [--every-triangle]\n"
               "       wraithputt-soak [--seed N] --dump K | --dump-railed K\n");
  std::exit(tool_output::end(problem.empty() ? 0 : 2));
}

long wholeNumber(const std::string& option, const char* text, long least) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < least) {
    usage(option + " takes a whole number of at least " + std::to_string(least));
  }
  return n;
}

Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) usage(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      usage("");
    } else if (arg == "--seed") {
      o.seed = static_cast<uint64_t>(wholeNumber(arg, value(), 0));
    } else if (arg == "--shipped") {
      o.shipped = wholeNumber(arg, value(), 0);
    } else if (arg == "--random") {
      o.random = wholeNumber(arg, value(), 0);
    } else if (arg == "--railed") {
      o.railed = wholeNumber(arg, value(), 0);
    } else if (arg == "--course") {
      o.course = value();
    } else if (arg == "--threads") {
      o.threads = static_cast<unsigned>(wholeNumber(arg, value(), 1));
    } else if (arg == "--max-steps") {
      o.maxSteps = wholeNumber(arg, value(), 1);
    } else if (arg == "--every-triangle") {
      o.everyTriangle = true;
    } else if (arg == "--dump" || arg == "--dump-railed") {
      o.dump = wholeNumber(arg, value(), 0);
      o.dumpRailed = arg == "--dump-railed";
    } else {
      usage("unknown argument \"" + arg + "\"");
    }
  }
  return o;
}

// The cores this process may run on.
unsigned usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct Tally {
  long shots = 0, rest = 0, holed = 0, out = 0, stopped = 0, faults = 0, steps = 0, longest = 0;
  void add(const soak::ShotResult& r) {
    ++shots;
    steps += r.steps;
    longest = std::max(longest, r.steps);
    switch (r.outcome) {
      case soak::Outcome::Rest:
        ++rest;
        break;
      case soak::Outcome::Holed:
        ++holed;
        break;
      case soak::Outcome::Out:
        ++out;
        break;
      case soak::Outcome::Stopped:
        ++stopped;
        break;
      case soak::Outcome::Fault:
        ++faults;
        break;
    }
  }
  void add(const Tally& t) {
    shots += t.shots, rest += t.rest, holed += t.holed, out += t.out, stopped += t.stopped;
    faults += t.faults;
    steps += t.steps, longest = std::max(longest, t.longest);
  }
};

std::string finding(const std::string& where, uint64_t chain, int n, const soak::Shot& s,
                    const soak::ShotResult& r) {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "finding: %s on %s, chain %llu shot %d: from (%a, %a, %a) angle %a power %a "
                "(%.9g, %.9g, %.9g; %.9g, %.9g), at step %ld",
                soak::faultName(r.fault), where.c_str(), static_cast<unsigned long long>(chain), n,
                s.from.x, s.from.y, s.from.z, s.angle, s.power, s.from.x, s.from.y, s.from.z,
                s.angle, s.power, r.steps);
  std::string line = buf;
  if (r.triangle >= 0) line += ", triangle " + std::to_string(r.triangle);
  return line;
}

struct Run {
  Tally shipped, random, railed;
  std::vector<std::string> findings;
  std::mutex lock;
};

// Chains of shots on the shipped course, each worker with its own world.
void playShipped(const Options& o, GolfWorld& world, Run& run, std::atomic<long>& nextChain) {
  soak::TunnelWatch watch(world.triangles);
  const long chains = (o.shipped + kShippedChain - 1) / kShippedChain;
  Tally tally;
  std::vector<std::string> found;
  for (long c; (c = nextChain.fetch_add(1)) < chains;) {
    world.reset();
    Tuple from = world.ballStartPosition;
    const int shots =
        static_cast<int>(std::min<long>(kShippedChain, o.shipped - c * kShippedChain));
    for (int n = 0; n < shots; ++n) {
      const soak::Shot s = soak::randomShot(o.seed, static_cast<uint64_t>(c), n, from);
      const soak::ShotResult r = soak::play(world, watch, s, false, o.maxSteps);
      tally.add(r);
      if (r.fault != soak::Fault::None) {
        found.push_back(finding("the shipped course", static_cast<uint64_t>(c), n, s, r));
        break;
      }
      from = r.outcome == soak::Outcome::Holed ? world.ballStartPosition : r.end;
    }
  }
  std::lock_guard<std::mutex> hold(run.lock);
  run.shipped.add(tally);
  run.findings.insert(run.findings.end(), found.begin(), found.end());
}

// Chains of shots on generated courses, a world for each course. Where the
// course has tees, every other shot is set down on one; the rest start where
// the last came to rest, or dropped from above a random point of the floor.
void playGenerated(const Options& o, long total, bool railed, Tally& runTally, Run& run,
                   std::atomic<long>& nextCourse) {
  const long courses = (total + kRandomChain - 1) / kRandomChain;
  Tally tally;
  std::vector<std::string> found;
  for (long c; (c = nextCourse.fetch_add(1)) < courses;) {
    const uint64_t index = static_cast<uint64_t>(c);
    const soak::RandomCourse rc =
        railed ? soak::railedCourse(o.seed, index) : soak::randomCourse(o.seed, index);
    GolfWorld world;
    StepProbe::testEveryTriangle(world, o.everyTriangle);
    std::istringstream in(rc.text);
    world.readCourseRecords(in, rc.name);
    soak::TunnelWatch watch(world.triangles);
    soak::Random drops(soak::mix(o.seed) ^ soak::mix(index + 77));
    auto drop = [&] {
      return Tuple(drops.in(rc.x0 + 1, rc.x1 - 1), rc.top, drops.in(rc.z0 + 1, rc.z1 - 1));
    };
    Tuple from = rc.tees.empty() ? drop() : rc.tees[0];
    const int shots = static_cast<int>(std::min<long>(kRandomChain, total - c * kRandomChain));
    const uint64_t chain = index + (railed ? 2ull << 40 : 1ull << 40);
    for (int n = 0; n < shots; ++n) {
      if (!rc.tees.empty() && n % 2 == 0) from = rc.tees[(n / 2) % rc.tees.size()];
      const soak::Shot s = soak::randomShot(o.seed, chain, n, from);
      const soak::ShotResult r = soak::play(world, watch, s, rc.closed, o.maxSteps);
      tally.add(r);
      if (r.fault != soak::Fault::None) {
        found.push_back(finding(rc.name, index, n, s, r));
        break;
      }
      from = r.outcome == soak::Outcome::Rest ? r.end
             : rc.tees.empty()                ? drop()
                                              : rc.tees[(n + 1) % rc.tees.size()];
    }
  }
  std::lock_guard<std::mutex> hold(run.lock);
  runTally.add(tally);
  run.findings.insert(run.findings.end(), found.begin(), found.end());
}

void summary(const char* what, const Tally& t, double seconds) {
  std::printf(
      "%s: %ld shots (%ld rest, %ld holed, %ld out, %ld stopped, %ld faults), %ld steps, longest "
      "shot %ld steps, %.1f s\n",
      what, t.shots, t.rest, t.holed, t.out, t.stopped, t.faults, t.steps, t.longest, seconds);
}

int soakMain(int argc, char** argv) {
  const Options o = parseOptions(argc, argv);
  if (o.dump >= 0) {
    const uint64_t k = static_cast<uint64_t>(o.dump);
    const soak::RandomCourse rc =
        o.dumpRailed ? soak::railedCourse(o.seed, k) : soak::randomCourse(o.seed, k);
    std::printf("# %s, seed %llu\n%s", rc.name.c_str(), static_cast<unsigned long long>(o.seed),
                rc.text.c_str());
    return 0;
  }
  const unsigned threads = o.threads ? o.threads : usableCores();

  static NullBuffer nullBuffer;
  static std::ostream nullConsole(&nullBuffer);
  GolfWorld::hooks = WorldHooks{};
  GolfWorld::hooks.console = &nullConsole;

  Run run;
  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  if (o.shipped > 0) {
    // The worlds are read here, one after another, so the reader speaks once.
    std::vector<std::unique_ptr<GolfWorld>> worlds;
    std::streambuf* errors = std::cerr.rdbuf();
    for (unsigned i = 0; i < threads; ++i) {
      worlds.push_back(std::make_unique<GolfWorld>());
      StepProbe::testEveryTriangle(*worlds.back(), o.everyTriangle);
      if (!worlds.back()->readFile(o.course)) return 2;
      std::cerr.rdbuf(&nullBuffer);
    }
    std::cerr.rdbuf(errors);
    std::atomic<long> next{0};
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i) {
      pool.emplace_back([&, i] { playShipped(o, *worlds[i], run, next); });
    }
    for (std::thread& t : pool) t.join();
  }
  auto t1 = Clock::now();
  auto generated = [&](long total, bool railed, Tally& tally) {
    if (total <= 0) return;
    std::atomic<long> next{0};
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i) {
      pool.emplace_back([&] { playGenerated(o, total, railed, tally, run, next); });
    }
    for (std::thread& t : pool) t.join();
  };
  generated(o.random, false, run.random);
  auto t2 = Clock::now();
  generated(o.railed, true, run.railed);
  auto t3 = Clock::now();

  std::sort(run.findings.begin(), run.findings.end());
  summary("shipped course", run.shipped, std::chrono::duration<double>(t1 - t0).count());
  summary("random courses", run.random, std::chrono::duration<double>(t2 - t1).count());
  summary("railed courses", run.railed, std::chrono::duration<double>(t3 - t2).count());
  for (const std::string& f : run.findings) std::printf("%s\n", f.c_str());
  std::printf("findings: %zu (seed %llu, %u threads)\n", run.findings.size(),
              static_cast<unsigned long long>(o.seed), threads);
  return run.findings.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  tool_output::begin("wraithputt-soak");
  return tool_output::end(soakMain(argc, argv));
}
