#!/usr/bin/env python3
"""Plays the soak's shots on courses far from the origin, to find where the
physics stops holding and so where the course reader's coordinate bound lies.

    tools/far_soak.py BUILD_DIR BOUND [--courses N] [--shots N]

For a bound B it plays, with wraithputt-soak --course (chains of shots from
the ball's start, every step checked):
  - a level floor of two triangles with its corners at +-B, the ball set down
    a radius above it near the origin and near a far corner (0.9 B out);
  - the soak's first N railed greens and N random courses, each as generated
    and moved out so that it lies about 0.9 B from the origin on x and z.
A closed course that loses a ball, or any fault the soak finds, is printed.
"""
import argparse
import os
import re
import subprocess
import sys


def soak(build, *args):
    return subprocess.run([os.path.join(build, "tools", "wraithputt-soak"), *args],
                          capture_output=True, text=True, check=False)


def moved(text, dx, dz):
    """The course text with every point moved by (dx, 0, dz)."""
    out = []
    for line in text.splitlines():
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        kind = words[0][0]
        n = [float(w) for w in words[1:]]
        if kind == "t":
            for i in (0, 3, 6):
                n[i] += dx
                n[i + 2] += dz
        elif kind in "io" or kind == "h" or words[0].startswith("ballp"):
            n[0] += dx
            n[2] += dz
        out.append(words[0] + " " + " ".join(repr(v) for v in n))
    return "\n".join(out) + "\n"


def play(build, name, text, shots):
    path = os.path.join("/tmp", "far_soak_%d_%s.txt" % (os.getpid(), name))
    with open(path, "w") as f:
        f.write(text)
    r = soak(build, "--course", path, "--shipped", str(shots), "--random", "0",
             "--railed", "0", "--threads", "2")
    os.remove(path)
    m = re.search(r"shipped course: (\d+) shots \((\d+) rest, (\d+) holed, (\d+) out, "
                  r"(?:\d+ stopped, )?(\d+) faults\)", r.stdout)
    if not m:
        return None, r.stdout + r.stderr
    return tuple(int(g) for g in m.groups()), r.stdout


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("bound", type=float)
    p.add_argument("--courses", type=int, default=50)
    p.add_argument("--shots", type=int, default=20)
    a = p.parse_args()
    b = a.bound
    far = 0.9 * b
    totals = {}
    bad = 0

    def count(group, name, text, closed):
        nonlocal bad
        result, out = play(a.build, name, text, a.shots)
        t = totals.setdefault(group, [0, 0, 0, 0, 0])
        if result is None:
            print("%s: the soak did not run: %s" % (name, out.strip()))
            bad += 1
            return
        for i, v in enumerate(result):
            t[i] += v
        if result[4] or (closed and result[3]):
            print("%s: %d out, %d faults" % (name, result[3], result[4]))
            bad += 1

    for where, (x, z) in (("near the origin", (0.5, 0.5)), ("far out", (far, far))):
        floor = ("t %r 0 %r %r 0 %r %r 0 %r 0.2 0.6 0.2\n" % (-b, -b, -b, b, b, -b) +
                 "t %r 0 %r %r 0 %r %r 0 %r 0.2 0.6 0.2\n" % (b, b, b, -b, -b, b) +
                 "ballposition %r 0.25 %r\n" % (x, z))
        count("floor, ball " + where, "floor", floor, False)
    for k in range(a.courses):
        for kind, flag in (("railed", "--dump-railed"), ("random", "--dump")):
            text = soak(a.build, "--seed", "1", flag, str(k)).stdout
            closed = kind == "railed" or "closed" in text.splitlines()[0]
            count(kind + " courses moved out", "%s%d" % (kind, k), moved(text, far, far), closed)
    for group, t in totals.items():
        print("%s: %d shots, %d rest, %d holed, %d out, %d faults" % (group, *t))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
