#pragma once
// wraithputt-sim --check: the checks a playable hole passes, for course
// authors and for the round's own tests.
//
// Each course file is read as the game reads it (the reader's remarks go to
// standard error with their lines), then the aim grid is played from the start
// and a route of at most par strokes (5 without a par) is searched for; from
// where the route's strokes come to rest the coarse grid is played again, since
// a later stroke may leak where the first cannot. One JSON line per file on
// standard output:
//
//   {"file":F,"reads_cleanly":B,"triangles":N,"hole":B,"par":N|null,"grid":"coarse"|"full",
//    "grid_shots":N,"shots_out":N,"shots_unfinished":N,"holes_in_one":N,
//    "route":{"strokes":N,"shots":[{"angle":A,"power":P},...]}|null,
//    "route_rest_shots":N,"route_rest_out":N,"route_rest_unfinished":N,"seconds":S}
//
// A file passes when it reads cleanly, has a hole, no shot leaves the course
// or rolls past 30 simulated seconds, and a route in par exists; each reason
// it fails is said on standard error, one line each.
#include <string>
#include <vector>

namespace course_check {

struct Options {
  bool fullGrid = false;  // the player's whole 120 x 80 grid, not the coarse 40 x 20
};

// Checks every file in turn; 0 when all pass, 1 otherwise.
int run(const std::vector<std::string>& files, const Options& options);

}  // namespace course_check
