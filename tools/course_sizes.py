#!/usr/bin/env python3
"""Measures the game on generated terrains of a thousand to a million triangles.

    tools/course_sizes.py [BUILD_DIR] [--cpus 2,3] [--rounds N] [--seconds S]
                          [--sizes 1000,10000,100000,1000000] [--single-hole]

For each size, BUILD_DIR/bench/terrain_course writes the benchmarks' terrain
(400 by 400 units, the ball near its west edge, a camera behind it) as a
course file, and tools/frame_rate.py's measurement plays it in a 600 x 600
window as a round of one hole (--single-hole: as the single hole of
config.txt), the sizes taking turns round by round. It prints each round and
then a table of medians: triangles, first frame, aiming frames per second,
the full-power shot's wall time over its steps x 11 ms, peak memory, and
bytes per triangle: how much the peak grows per triangle over the smallest
size. It measures and prints; it asserts nothing.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from types import SimpleNamespace

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import frame_rate  # noqa: E402


def course_triangles(course):
    """The file's triangle records: the terrain alone, without the fixed posts."""
    with open(course, "rb") as f:
        return sum(1 for line in f if line.startswith(b"t "))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--cpus", default="2,3")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=5.0)
    ap.add_argument("--sizes", default="1000,10000,100000,1000000")
    ap.add_argument("--single-hole", action="store_true")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    generator = os.path.join(build, "bench", "terrain_course")
    if not os.path.exists(generator):
        frame_rate.fail("%s is not built (cmake --build %s --target terrain_course)"
                        % (generator, args.build))
    sizes = [int(s) for s in args.sizes.split(",")]
    scratch = tempfile.mkdtemp(prefix="wraithputt-sizes-")
    try:
        shim = frame_rate.build_shim(scratch)
        runs = {}
        for n in sizes:
            folder = os.path.join(scratch, str(n))
            os.makedirs(folder)
            course = os.path.join(folder, "terrain.txt")
            subprocess.run([generator, str(n), course], check=True)
            runs[n] = {
                "opts": SimpleNamespace(size=(600, 600), round=not args.single_hole,
                                        course=course, cpus=args.cpus, seconds=args.seconds),
                "folder": folder,
                "steps": frame_rate.full_power_steps(build, course),
                "triangles": course_triangles(course),
                "results": [],
            }
        for i in range(args.rounds):
            for n in sizes:
                run = runs[n]
                r = frame_rate.game_round(build, run["opts"], shim, run["folder"], True,
                                          run["steps"])
                run["results"].append(r)
                print("round %d, %d triangles: first frame %.3f s  aiming %6.1f fps  "
                      "real time %.2f  peak memory %.1f MB"
                      % (i + 1, run["triangles"], r["first"], r["aiming"], r["realtime"],
                         r["peak"]), flush=True)

        def median(n, key):
            return statistics.median(r[key] for r in runs[n]["results"])

        base = sizes[0]
        print("| Triangles | First frame | Aiming fps | Shot real time | Peak memory | "
              "Bytes per triangle |")
        print("|---|---|---|---|---|---|")
        for n in sizes:
            t = runs[n]["triangles"]
            extra = t - runs[base]["triangles"]
            per = ("%.0f" % ((median(n, "peak") - median(base, "peak")) * 1024 * 1024 / extra)
                   if extra > 0 else "")
            print("| %s | %.2f s | %.1f | %.2f | %.1f MB | %s |"
                  % ("{:,}".format(t), median(n, "first"), median(n, "aiming"),
                     median(n, "realtime"), median(n, "peak"), per))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
