#!/usr/bin/env python3
"""Measures the built game's frame rate the way a player sees it.

    tools/frame_rate.py [BUILD_DIR] [--cpus 2,3] [--rounds N] [--seconds S]
                        [--size WxH] [--round] [--course FILE]
                        [--no-models] [--peer] [--peer-only]

Starts BUILD_DIR/game/wraithputt (default BUILD_DIR: build) in a scratch copy
of its game directory under a private Xvfb server, with a small shim preloaded
that stamps every buffer swap (tools/swap_counter.c, compiled here with cc).
The game and its X server are held to the cores given with --cpus (taskset).
Each round prints, on one line:

  first frame   seconds from starting the game to its first swap
  aiming        frames per second at the start view, ball at rest
  rolling       frames per second during a full-power shot, until it rests
  interval      the median time between those frames, ms (11.0 when each
                frame shows a new step and the steps come on time)
  real time     the shot's wall time over its step count x 11 ms, the
                step count coming from wraithputt-sim for the same shot
  peak memory   the game's peak resident set (VmHWM), MB

--size opens the window at WxH (-geometry; default 600x600). --round plays
the course as a round of one hole (the game given the file's name), where the
step gate catches up when frames are slower than a step; without it the single
hole of config.txt, one step per frame at most. --course plays FILE in place
of the built config.txt.

--no-models runs the same scene with the model files taken away. --peer runs
Neverputt (Debian package neverputt) the same way in alternating rounds, at
hole 1 of its first course, aiming, at the same window size (800 x 600 when
--size is left at 600x600), anisotropic filtering off, and prints the ratio of
the medians. Needs Xvfb, xdotool and cc; Python's standard
library only. It measures and prints; it asserts nothing.
"""

import argparse
import json
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STEP_SECONDS = 0.011  # the idle gate steps once more than 10 ms have passed
FULL_POWER_PRESSES = 50  # Up arrow: 15 to 40 in steps of 0.5
PEER = "/usr/games/neverputt"


def fail(message):
    print("frame_rate.py: " + message, file=sys.stderr)
    sys.exit(1)


def build_shim(scratch):
    out = os.path.join(scratch, "swap_counter.so")
    r = subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", out,
                        os.path.join(HERE, "swap_counter.c"), "-ldl"],
                       capture_output=True, text=True)
    if r.returncode != 0:
        fail("cannot build the swap shim:\n" + r.stderr)
    return out


class Display:
    """A private Xvfb server, held to the measured cores."""

    def __init__(self, cpus, screen):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["taskset", "-c", cpus, "Xvfb", "-displayfd", str(write_end), "-screen", "0",
             screen, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n"):
            if time.time() > deadline:
                fail("Xvfb did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                fail("Xvfb exited before it was ready")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()

    def close(self):
        stop(self.proc)


def stop(proc):
    if proc is None or proc.poll() is not None:
        return
    try:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait(timeout=5)
    except ProcessLookupError:
        pass
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


class Run:
    """One program under the shim on a display of its own."""

    def __init__(self, argv, cwd, cpus, shim, scratch, size=(600, 600), env_extra=None):
        # A screen with room for the window, at least the 1280 x 1024 of the
        # tests' servers.
        self.screen = (max(1280, size[0] + 64), max(1024, size[1] + 64))
        self.display = Display(cpus, "%dx%dx24" % self.screen)
        self.log = os.path.join(scratch, "swaps-%d.bin" % time.monotonic_ns())
        self.stdout_path = os.path.join(scratch, "stdout-%d.txt" % time.monotonic_ns())
        env = dict(os.environ)
        env.update({"DISPLAY": self.display.name, "LIBGL_ALWAYS_SOFTWARE": "1",
                    "LD_PRELOAD": shim, "WP_SWAP_LOG": self.log})
        env.update(env_extra or {})
        self.env = env
        self.out = open(self.stdout_path, "wb")
        self.started = time.monotonic_ns()
        self.proc = subprocess.Popen(["taskset", "-c", cpus] + argv, cwd=cwd, env=env,
                                     stdout=self.out, stderr=subprocess.DEVNULL,
                                     stdin=subprocess.DEVNULL, start_new_session=True)

    def swaps(self):
        try:
            with open(self.log, "rb") as f:
                data = f.read()
        except FileNotFoundError:
            return []
        n = len(data) // 8
        return list(struct.unpack("<%dq" % n, data[:8 * n]))

    def wait_swaps(self, count, timeout=30):
        deadline = time.time() + timeout
        while len(self.swaps()) < count:
            if self.proc.poll() is not None:
                fail("%s exited with status %d" % (self.proc.args[3], self.proc.returncode))
            if time.time() > deadline:
                fail("no frames from %s" % self.proc.args[3])
            time.sleep(0.01)

    def rate(self, start_ns, end_ns):
        n = sum(1 for t in self.swaps() if start_ns <= t < end_ns)
        return n / ((end_ns - start_ns) / 1e9)

    def measure(self, seconds):
        start = time.monotonic_ns()
        time.sleep(seconds)
        return self.rate(start, time.monotonic_ns())

    def peak_mb(self):
        # The game runs under taskset, which execs it: the same process.
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024.0
        return float("nan")

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True,
                              text=True, timeout=30).stdout

    def find_window(self, name, timeout=30):
        self.window = None
        deadline = time.time() + timeout
        while True:
            out = self.xdotool("search", "--onlyvisible", "--name", name).split()
            if out:
                self.window = out[0]
                self.xdotool("windowfocus", "--sync", self.window)
                return
            if time.time() > deadline:
                fail("the window %r did not appear" % name)
            time.sleep(0.05)

    def key(self, *keys, delay_ms=20):
        self.xdotool("key", "--delay", str(delay_ms), *keys)

    def stdout_text(self):
        self.out.flush()
        with open(self.stdout_path, "rb") as f:
            return f.read().decode(errors="replace")

    def close(self):
        stop(self.proc)
        self.out.close()
        self.display.close()


def full_power_steps(build, course, in_round):
    """The steps of the full-power shot the game is given: along +x in the
    single hole, along the aim a round starts with in a round."""
    sim = os.path.join(build, "tools", "wraithputt-sim")
    angle = 0
    if in_round:
        r = subprocess.run([sim, "--course", course, "--aim"], capture_output=True, text=True,
                           timeout=600)
        # A simulator from before --aim: its round starts aimed along +x.
        if r.returncode == 0:
            angle = json.loads(r.stdout.splitlines()[-1])["aim"]
    r = subprocess.run([sim, "--course", course, "--shot", "%g,40" % angle], capture_output=True,
                       text=True, timeout=600)
    if r.returncode != 0:
        fail("wraithputt-sim failed: " + r.stderr)
    return json.loads(r.stdout.splitlines()[0])["steps"]


def game_round(build, opts, shim, scratch, models, steps):
    game_dir = os.path.join(scratch, "game-models" if models else "game-bare")
    if not os.path.isdir(game_dir):
        shutil.copytree(os.path.join(build, "game"), game_dir)
        if opts.course:
            shutil.copy(opts.course, os.path.join(game_dir, "config.txt"))
        if not models:
            for f in os.listdir(game_dir):
                if f.endswith(".ms3d"):
                    os.remove(os.path.join(game_dir, f))
    argv = [os.path.abspath(os.path.join(game_dir, "wraithputt")),
            "-geometry", "%dx%d" % opts.size]
    if opts.round:
        argv.append("config.txt")
    run = Run(argv, game_dir, opts.cpus, shim, scratch, opts.size)
    seconds = opts.seconds
    try:
        run.wait_swaps(1)
        first = (run.swaps()[0] - run.started) / 1e9
        run.find_window("^Wraithputt$")
        time.sleep(1.0)  # let the start settle
        aiming = run.measure(seconds)
        run.key(*["Up"] * FULL_POWER_PRESSES, delay_ms=5)
        time.sleep(0.3)
        lines = run.stdout_text().count("\n")
        shot = time.monotonic_ns()
        run.key("space")
        # z prints the eye position only while the ball rests: the first line
        # it prints after the shot marks the rest, to within one poll.
        deadline = time.time() + 600
        while run.stdout_text().count("\n") == lines:
            if time.time() > deadline:
                fail("the ball did not come to rest within ten minutes")
            run.key("z", delay_ms=0)
            time.sleep(0.03)
        rest = time.monotonic_ns()
        rolling = run.rate(shot, rest)
        stamps = [t for t in run.swaps() if shot <= t < rest]
        gaps = [(b - a) / 1e6 for a, b in zip(stamps, stamps[1:])]
        interval = statistics.median(gaps) if gaps else float("nan")
        wall = (rest - shot) / 1e9
        peak = run.peak_mb()
        return {"first": first, "aiming": aiming, "rolling": rolling, "interval": interval,
                "realtime": wall / (steps * STEP_SECONDS), "peak": peak}
    finally:
        run.close()


# Its settings file; what is not named keeps its default.
NEVERPUTT_RC = """fullscreen 0
width %d
height %d
aniso 0
sound_volume 0
music_volume 0
"""


def peer_size(size):
    return (800, 600) if size == (600, 600) else size


def peer_round(opts, shim, scratch):
    width, height = peer_size(opts.size)
    seconds = opts.seconds
    home = os.path.join(scratch, "peer-home")
    if not os.path.isdir(home):
        os.makedirs(os.path.join(home, ".neverball"))
        with open(os.path.join(home, ".neverball", "neverballrc"), "w") as f:
            f.write(NEVERPUTT_RC % (width, height))
    run = Run([PEER], home, opts.cpus, shim, scratch, (width, height),
              env_extra={"HOME": home, "SDL_AUDIODRIVER": "dummy",
                         "XDG_RUNTIME_DIR": home})
    try:
        run.wait_swaps(1)
        first = (run.swaps()[0] - run.started) / 1e9
        time.sleep(3.0)
        # SDL centres the window on the screen. Title: Play; the first
        # course's picture; one player; a click past the hole's title card
        # leaves it aiming at hole 1. The places are those of the 800 x 600
        # menus, scaled to the window.
        x0, y0 = (run.screen[0] - width) // 2, (run.screen[1] - height) // 2
        run.key("Return")
        time.sleep(1.5)
        for x, y in ((163, 135), (236, 312), (400, 288)):
            run.xdotool("mousemove", str(x0 + x * width // 800), str(y0 + y * height // 600),
                        "click", "1")
            time.sleep(2.0)
        aiming = run.measure(seconds)
        return {"first": first, "aiming": aiming, "peak": run.peak_mb()}
    finally:
        run.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--cpus", default="2,3", help="cores for the game and its X server")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=5.0, help="length of the aiming count")
    ap.add_argument("--size", default="600x600", help="the window's size, WxH")
    ap.add_argument("--round", action="store_true",
                    help="play the course as a round of one hole")
    ap.add_argument("--course", help="a course file to play in place of config.txt")
    ap.add_argument("--no-models", action="store_true",
                    help="also measure the scene without its model files")
    ap.add_argument("--peer", action="store_true", help="also measure Neverputt")
    ap.add_argument("--peer-only", action="store_true", help=argparse.SUPPRESS)
    args = ap.parse_args()
    try:
        args.size = tuple(int(v) for v in args.size.lower().split("x"))
        assert len(args.size) == 2 and min(args.size) > 0
    except (ValueError, AssertionError):
        fail("--size wants WxH, such as 1920x1080")
    if args.course:
        args.course = os.path.abspath(args.course)

    for tool in ("Xvfb", "xdotool", "cc", "taskset"):
        if not shutil.which(tool):
            fail("%s is not installed" % tool)
    if (args.peer or args.peer_only) and not os.path.exists(PEER):
        fail("Neverputt is not installed (apt-get install neverputt)")
    build = os.path.abspath(args.build)
    scratch = tempfile.mkdtemp(prefix="wraithputt-fps-")
    try:
        shim = build_shim(scratch)
        course = args.course or os.path.join(build, "game", "config.txt")
        steps = None if args.peer_only else full_power_steps(build, course, args.round)
        results = {"game": [], "bare": [], "peer": []}
        for i in range(args.rounds):
            if not args.peer_only:
                r = game_round(build, args, shim, scratch, True, steps)
                results["game"].append(r)
                print("round %d game:      first frame %.3f s  aiming %6.1f fps  rolling %6.1f fps"
                      " (%.1f ms)  real time %.2f  peak memory %.1f MB"
                      % (i + 1, r["first"], r["aiming"], r["rolling"], r["interval"],
                         r["realtime"], r["peak"]), flush=True)
            if args.no_models:
                r = game_round(build, args, shim, scratch, False, steps)
                results["bare"].append(r)
                print("round %d no models: first frame %.3f s  aiming %6.1f fps  rolling %6.1f fps"
                      " (%.1f ms)  real time %.2f  peak memory %.1f MB"
                      % (i + 1, r["first"], r["aiming"], r["rolling"], r["interval"],
                         r["realtime"], r["peak"]), flush=True)
            if args.peer or args.peer_only:
                r = peer_round(args, shim, scratch)
                results["peer"].append(r)
                print("round %d Neverputt: first frame %.3f s  aiming %6.1f fps  peak memory %.1f MB"
                      % (i + 1, r["first"], r["aiming"], r["peak"]), flush=True)

        def median(kind, key):
            return statistics.median(r[key] for r in results[kind])

        if results["game"]:
            print("median game: first frame %.3f s  aiming %.1f fps  rolling %.1f fps (%.1f ms)  "
                  "real time %.2f  peak memory %.1f MB"
                  % (median("game", "first"), median("game", "aiming"), median("game", "rolling"),
                     median("game", "interval"), median("game", "realtime"),
                     median("game", "peak")))
        if results["bare"]:
            print("median no models: first frame %.3f s  aiming %.1f fps  peak memory %.1f MB"
                  % (median("bare", "first"), median("bare", "aiming"), median("bare", "peak")))
        if results["peer"]:
            print("median Neverputt: first frame %.3f s  aiming %.1f fps  peak memory %.1f MB"
                  % (median("peer", "first"), median("peer", "aiming"), median("peer", "peak")))
        if results["game"] and results["bare"]:
            print("aiming with models / without: %.2f"
                  % (median("game", "aiming") / median("bare", "aiming")))
        if results["game"] and results["peer"]:
            print("aiming, game / Neverputt: %.2f"
                  % (median("game", "aiming") / median("peer", "aiming")))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
