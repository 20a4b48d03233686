#!/usr/bin/env python3
"""Takes the README's screenshots by playing the built game.

    tools/screenshots.py BUILD_DIR OUT_DIR [NAME...]

Starts BUILD_DIR/game/wraithputt in BUILD_DIR/game (which holds config.txt and
every generated asset) under a private Xvfb server, walks and looks around
with mouse look the way a player does (xdotool: pointer moves, held keys),
shoots, and saves the 600 x 600 window as PNG files in OUT_DIR:

  start-view.png  the view the game opens with
  ramp.png        the ramp from the terrace's open strip down to the lower green
  hole.png        the hole and its red flag on the lower green
  ghosts.png      ghosts and skulls glowing while the ball rolls fast

With NAMEs (e.g. "ramp"), only those pictures are taken. Needs Xvfb, xdotool
and xwd (Debian: xvfb, xdotool, x11-apps); Python's standard library only.

The camera's keys move it by a fixed step per frame, and software rendering
runs at whatever pace it can, so walking is steered by what the game reports:
the eye position the z key prints. The point the eye looks at is tracked here
from the pointer moves and the walking, with the camera's own arithmetic.
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xsession import Failure, GameSession, check, parse_xwd  # noqa: E402

HOLD = 300  # the window pixel at which mouse look holds the cursor (x and y)
PIXELS_PER_RADIAN = 1000.0
PITCH_LIMIT = 1.0  # radians of pitch gathered from the mouse, either way
START_EYE = (-1.0, 10.0, 0.0)
START_VIEW = (20.0, 0.25, 25.0)


class Session(GameSession):
    """GameSession on a 1024 x 768 screen, with the game's real directory; the
    game's output goes to a scratch folder of its own, not into the build."""

    def __init__(self, game, game_dir, **kwargs):
        super().__init__(game, game_dir, screen="1024x768x24",
                         logs=tempfile.mkdtemp(prefix="wraithputt-shots-"), **kwargs)

    def stop(self):
        super().stop()
        shutil.rmtree(self.logs, ignore_errors=True)


# ------------------------------------------------------------ vector helpers


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def add(a, b):
    return [a[i] + b[i] for i in range(3)]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def normalize(a):
    n = math.sqrt(sum(c * c for c in a))
    return [c / n for c in a] if n else [0.0, 0.0, 0.0]


def rotate(d, angle, axis):
    """d turned by angle radians about the unit axis, as the camera turns its view."""
    x, y, z = axis
    c, s = math.cos(angle), math.sin(angle)
    k = 1 - c
    return [(c + k * x * x) * d[0] + (k * x * y - z * s) * d[1] + (k * x * z + y * s) * d[2],
            (k * x * y + z * s) * d[0] + (c + k * y * y) * d[1] + (k * y * z - x * s) * d[2],
            (k * x * z - y * s) * d[0] + (k * y * z + x * s) * d[1] + (c + k * z * z) * d[2]]


def heading(d):
    """The direction's angle in the ground plane, atan2(z, x)."""
    return math.atan2(d[2], d[0])


def elevation(d):
    return math.atan2(d[1], math.hypot(d[0], d[2]))


def wrap(a):
    return (a + math.pi) % (2 * math.pi) - math.pi


# ------------------------------------------------------------------ player


class Player:
    """Moves the game's camera like a player with mouse look on."""

    def __init__(self, session):
        self.s = session
        self.eye = list(START_EYE)
        self.view = list(START_VIEW)
        self.rot_x = 0.0  # the pitch the camera has gathered from the mouse
        self.looking = False

    def toggle_mouse_look(self):
        # Clicked at the hold point itself, so the click turns nothing.
        self.s.click(HOLD, HOLD)
        time.sleep(0.5)
        self.looking = not self.looking

    def _held_pointer(self):
        wx, wy = self.s.window_geometry()[:2]
        return wx + HOLD, wy + HOLD

    def nudge(self, dx, dy):
        """One pointer move of (dx, dy) pixels from the hold point; the game
        turns by it once and puts the cursor back."""
        if dx == 0 and dy == 0:
            return
        pitch = -dy / PIXELS_PER_RADIAN
        check(abs(self.rot_x - pitch) <= PITCH_LIMIT,
              "the camera would drop a turn at its pitch limit")
        held = self._held_pointer()
        self.s.xdotool("mousemove", "--window", self.s.window, str(HOLD + dx), str(HOLD + dy))
        deadline = time.time() + 10
        while self.s.pointer() != held:
            check(time.time() < deadline, "the game did not take the pointer back")
            time.sleep(0.02)
        time.sleep(0.05)
        # The camera's arithmetic: pitch about its right, then yaw about +y.
        self.rot_x -= pitch
        d = sub(self.view, self.eye)
        d = rotate(d, pitch, normalize(cross(d, [0.0, 1.0, 0.0])))
        d = rotate(d, -dx / PIXELS_PER_RADIAN, [0.0, 1.0, 0.0])
        self.view = add(self.eye, d)

    def turn(self, d_heading, d_elevation=0.0):
        """Turn by the angles (radians): heading as atan2(z, x), elevation up."""
        dx_total = int(round(d_heading * PIXELS_PER_RADIAN))
        dy_total = int(round(-d_elevation * PIXELS_PER_RADIAN))
        steps = max(1, int(math.ceil(max(abs(dx_total), abs(dy_total)) / 200.0)))
        done_x = done_y = 0
        for i in range(1, steps + 1):
            x = int(round(dx_total * i / steps)) - done_x
            y = int(round(dy_total * i / steps)) - done_y
            self.nudge(x, y)
            done_x += x
            done_y += y

    def look_at(self, target):
        d = sub(self.view, self.eye)
        want = sub(target, self.eye)
        self.turn(wrap(heading(want) - heading(d)), elevation(want) - elevation(d))

    def read_eye(self):
        """The eye's position as the game prints it on the z key."""
        before = self.s.read_stdout().count(" at ")
        self.s.key("z")
        deadline = time.time() + 10
        while self.s.read_stdout().count(" at ") == before:
            check(time.time() < deadline, "z printed no position")
            time.sleep(0.05)
        line = self.s.read_stdout().rstrip("\n").split("\n")[-1]
        m = re.fullmatch(r" at (\S+), (\S+), (\S+)", line)
        check(m, "unexpected position line %r" % line)
        return [float(v) for v in m.groups()]

    def hold(self, key, seconds):
        """Holds a camera key; walking moves the looked-at point along, rising
        and sinking move the eye alone (so the view tilts)."""
        self.s.xdotool("keydown", key)
        time.sleep(seconds)
        self.s.xdotool("keyup", key)
        time.sleep(0.2)
        eye = self.read_eye()
        if key in "wsad":
            self.view = [self.view[0] + eye[0] - self.eye[0], self.view[1],
                         self.view[2] + eye[2] - self.eye[2]]
        self.eye = eye

    def walk_to(self, x, z, tolerance=0.4):
        """Walks (W, facing the goal) until the eye is over (x, z)."""
        speed = None
        for _ in range(30):
            gap = math.hypot(x - self.eye[0], z - self.eye[2])
            if gap < tolerance:
                return
            d = sub(self.view, self.eye)
            self.turn(wrap(math.atan2(z - self.eye[2], x - self.eye[0]) - heading(d)))
            seconds = 0.3 if speed is None else min(4.0, max(0.05, 0.9 * gap / speed))
            start = list(self.eye)
            self.hold("w", seconds)
            moved = math.hypot(self.eye[0] - start[0], self.eye[2] - start[2])
            speed = max(moved / seconds, 0.5)
        raise Failure("could not walk to (%g, %g); at %s" % (x, z, self.eye))

    def rise_to(self, y, tolerance=0.3):
        speed = None
        for _ in range(30):
            gap = y - self.eye[1]
            if abs(gap) < tolerance:
                return
            seconds = 0.3 if speed is None else min(4.0, max(0.05, 0.9 * abs(gap) / speed))
            start = self.eye[1]
            self.hold("r" if gap > 0 else "f", seconds)
            speed = max(abs(self.eye[1] - start) / seconds, 0.5)
        raise Failure("could not bring the eye to height %g; at %s" % (y, self.eye))

    def stand(self, eye, target):
        """Puts the eye at `eye` (within a few tenths) looking at `target`."""
        if not self.looking:
            self.toggle_mouse_look()
        self.walk_to(eye[0], eye[2])
        self.rise_to(eye[1])
        self.look_at(target)
        time.sleep(0.5)


# ---------------------------------------------------------------- pictures


def glowing_things(pic, cell=100, rows=500):
    """How much glows in the picture above the overlay's rows: the number of
    cells of cell x cell pixels holding a patch of the additive ghosts and
    skulls (pale and bright against the dim, fogged, yellow-lit scene), and the
    number of such pixels. Several glowing things beat one big one."""
    counts = {}
    total = 0
    w = pic.width
    for y in range(min(rows, pic.height)):
        row = pic.rgb[3 * w * y:3 * w * (y + 1)]
        for x, (r, g, b) in enumerate(zip(row[0::3], row[1::3], row[2::3])):
            if r + g + b > 540 and min(r, g, b) > 130:
                total += 1
                key = (x // cell, y // cell)
                counts[key] = counts.get(key, 0) + 1
    return sum(1 for n in counts.values() if n >= 20), total


def take_start_view(s, out):
    s.capture().save_png(os.path.join(out, "start-view.png"))


def take_ramp(s, out):
    p = Player(s)
    # On the terrace east of the open strip, looking down the ramp to the
    # lower green, its kerb and the funnel with the flag beyond.
    p.stand((43.0, 5.0, 15.0), (35.0, -2.0, 26.0))
    s.capture().save_png(os.path.join(out, "ramp.png"))


def take_hole(s, out):
    p = Player(s)
    # Over the lower green's east side, looking across the funnel at the hole
    # and the flag's pennant side on.
    p.stand((41.5, 0.5, 31.5), (35.0, -3.3, 38.3))
    s.capture().save_png(os.path.join(out, "hole.png"))


def take_ghosts(s, out):
    p = Player(s)
    # Beside the ball's path along the terrace: at full power it flies over
    # the mound and runs past here toward the east wall, its skulls around it,
    # while two ghosts circle through the view beyond.
    p.stand((38.0, 3.5, 3.0), (54.0, 0.5, 19.0))
    p.toggle_mouse_look()  # off again: the view stays put during the shot
    s.key(*["Up"] * 50, delay_ms=20)  # power 15 -> 40, the most
    time.sleep(0.5)
    s.key("space")
    # Grab the window as fast as it goes while the ball rolls fast, and pick
    # the picture with the most glowing afterwards.
    dumps = []
    deadline = time.time() + 6.0
    while time.time() < deadline:
        r = subprocess.run(["xwd", "-silent", "-id", s.window], env=s.env(),
                           capture_output=True, timeout=30)
        check(r.returncode == 0, "xwd failed: " + r.stderr.decode(errors="replace"))
        dumps.append(r.stdout)
    scored = []
    for data in dumps:
        pic = parse_xwd(data)
        scored.append((glowing_things(pic), pic))
    (cells, pixels), best = max(scored, key=lambda t: t[0])
    check(cells >= 2 and pixels > 1000,
          "no ghost or skull glowed in view (%d pixels at best)" % pixels)
    best.save_png(os.path.join(out, "ghosts.png"))


PICTURES = (("start-view", take_start_view), ("ramp", take_ramp), ("hole", take_hole),
            ("ghosts", take_ghosts))


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    build, out = argv[1], argv[2]
    wanted = argv[3:] or [name for name, _ in PICTURES]
    unknown = set(wanted) - {name for name, _ in PICTURES}
    if unknown:
        sys.stderr.write("unknown picture: %s\n" % ", ".join(sorted(unknown)))
        return 2
    game_dir = os.path.join(build, "game")
    game = os.path.join(game_dir, "wraithputt")
    for path in (game, os.path.join(game_dir, "config.txt")):
        if not os.path.exists(path):
            sys.stderr.write("%s: not found (build the game first)\n" % path)
            return 1
    os.makedirs(out, exist_ok=True)
    for name, take in PICTURES:
        if name not in wanted:
            continue
        # A fresh game for each picture, so each starts from the start view.
        with Session(os.path.abspath(game), os.path.abspath(game_dir),
                     env_extra={"SDL_AUDIODRIVER": "dummy"}) as s:
            try:
                s.start_game()
                time.sleep(0.5)
                take(s, out)
            except Failure as e:
                sys.stderr.write("%s: %s\n" % (name, e))
                return 1
        print(os.path.join(out, name + ".png"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
