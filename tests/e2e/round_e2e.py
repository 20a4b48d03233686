#!/usr/bin/env python3
"""End-to-end checks of a round of holes and of the camera keys, played the
way a player plays them (Xvfb, xdotool, xwd; see game_e2e.py).

  round_e2e.py --game PATH --sim PATH --fixtures DIR --scenario NAME
               [--round DIR] [--shots DIR]

round:        plays a round with the simulator's shots: every DIR/holeN.txt in
              the order of N when --round names a folder that holds hole1.txt,
              else the small hole-in-one fixtures; an unreadable file in the
              list is skipped. Checks the status line, the holed line,
              Return to the next hole, the scorecard and the round again; the
              keys line on the first hole until the first stroke; v's marks of
              the ball and the hole on every hole; the second hole's name
              as it starts; on the first shipped hole the guide seen from v,
              changing with the power and gone with l; after each rest the eye
              behind the ball along the aim the round turns to (the
              simulator's --aim; half degrees set with Shift and the arrows),
              the flag in view where that is the hole's direction; that during
              a long roll the picture moves with the follow on (the chase) and
              stays still with it off; and that a stops the follow.
options:      --help, an unknown option, a round of no readable hole.
records:      the first two holes of DIR, played twice with a private data
              folder: the bests on the scorecard, the records file, the
              replay and wraithputt-sim --replay agree with what was played;
              the second time the wraith shows, and g hides it; the replay
              plays itself in the window; a corrupt records file is moved
              aside with one message, and a data folder that cannot be
              written costs one message.
camera_keys:  c and v put the eye where they should and bring the ball, the
              aim arrow and the flag into view; neither changes the aim.
players:      two players on the three small fixtures, then four on the
              launcher's round of two of them, with the simulator's shots and
              misses: the names on the status line, the honours order, a ball
              picked up at the stroke limit, the table of scores and the
              scorecard with the winner.
--shots DIR keeps the screenshots the scenarios take (PNG).
"""

import argparse
import concurrent.futures
import glob
import hashlib
import json
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_e2e import (INTRODUCTION, bar_gone, bar_shown, greenish, power_reached,  # noqa: E402
                      reddish, split_column, BAR_ROW)
from xsession import (SKIP, GameSession, check, make_scratch, play_watched,  # noqa: E402
                      project, run_scenario)

# The round's own lines are drawn unlit in (0.5, 1, 1), so they come out
# bright cyan whatever lies behind them; the score text of the single hole is
# lit and much dimmer.
STATUS_BAND = (8, 46)     # rows of the status line at the top (baseline at overlay 0.88)
# The status line and the line below, where a status line too wide for the
# view goes on (baseline at 0.78).
STATUS_LINES_BAND = (8, 76)
HOLED_BAND = (336, 372)   # rows of the line under the score text (baseline at -0.2)
STANDING_BAND = (372, 398)  # rows of "New best" or "Equals your best" under it (at -0.3)
KEYS_BAND = (486, 508)    # rows of the keys line above the power bar (baseline at -0.68)
TITLE_BAND = (96, 156)    # rows of "Hole 2" and the hole's name as it starts (at 0.6, 0.5)


def bright_cyan(p):
    r, g, b = p
    return g >= 200 and b >= 200 and r <= 170


def line_pixels(pic, band):
    return sum(1 for y in range(*band) for x in range(0, pic.width, 1)
               if bright_cyan(pic.at(x, y)))


def status_shown(pic):
    return line_pixels(pic, STATUS_BAND) > 150


def power_set(power):
    """A frame test: the bar turns from red to green where `power` puts it
    (at full power it is red to its end, with nothing green)."""
    split = int(split_column(power))
    if power >= 40:
        return lambda p: reddish(p.at(split - 4, BAR_ROW))
    return power_reached(power)


def keys_shown(pic):
    return line_pixels(pic, KEYS_BAND) > 150


def overview_marks(pic):
    """Pixels of v's two marks: the ball's yellow ring and the hole's red one,
    drawn unlit and unfogged in colours nothing else in the scene has."""
    ball = pic.count(lambda p: p[0] >= 245 and p[1] >= 245 and p[2] <= 12)
    hole = pic.count(lambda p: p[0] >= 245 and 12 <= p[1] <= 40 and 12 <= p[2] <= 40)
    return ball, hole


def holed_line_shown(pic):
    return line_pixels(pic, HOLED_BAND) > 150


def band_differs(a, b, band):
    return a.crop(0, band[0], a.width, band[1] - band[0]).mean_difference(
        b.crop(0, band[0], b.width, band[1] - band[0])) > 0.5


def save(shots, pic, name):
    if shots:
        os.makedirs(shots, exist_ok=True)
        pic.save_png(os.path.join(shots, name))


# ----------------------------------------------------------------- aiming


def course_points(path):
    """The ball's start and the hole's centre from a course file's records."""
    ball = hole = None
    with open(path, errors="replace") as f:
        for line in f:
            w = line.split()
            if len(w) >= 4 and w[0].startswith("h"):
                hole = tuple(float(v) for v in w[1:4])
            elif len(w) >= 4 and w[0].startswith("b") and len(w[0]) >= 5 and w[0][4] == "p":
                ball = tuple(float(v) for v in w[1:4])
    return ball, hole


SIM = None  # the simulator, set by main


def round_aim(course, shots=()):
    """The aim a round turns to on `course` (angle 0 along +x and 90 along -z,
    on half degrees) after the `shots` from the start, as the simulator says
    it, and whether that is the hole's direction (the path there is clear)."""
    args = [SIM, "--course", course, "--aim"]
    for angle, power in shots:
        args += ["--shot", "%g,%g" % (angle, power)]
    r = subprocess.run(args, capture_output=True, text=True, timeout=120)
    check(r.returncode == 0, "wraithputt-sim --aim failed on %s: %s" % (course, r.stderr))
    aim = json.loads(r.stdout.splitlines()[-1])
    return aim["aim"], aim["toward_hole"]


class Aim:
    """The aim the game holds. In a round each hole starts at power 15 aimed
    as round_aim says, and each rest turns the aim again."""

    def __init__(self):
        self.angle = 0
        self.power = 15.0

    def toward(self, course, shots=(), power=None):
        """The aim the round sets after `shots`; whether it is the hole's direction."""
        self.angle, toward_hole = round_aim(course, shots)
        if power is not None:
            self.power = power
        return toward_hole

    def set(self, s, angle, power):
        # Whole 3 degrees with the arrows, the half degrees left with Shift.
        turn = (angle - self.angle) % 360
        key, turn = ("Left", turn) if turn <= 180 else ("Right", 360 - turn)
        keys = [key] * int(turn // 3) + ["shift+" + key] * int(round((turn % 3) * 2))
        steps = int(round((power - self.power) * 2))
        keys += ["Up"] * steps if steps > 0 else ["Down"] * -steps
        if keys:
            s.key(*keys, delay_ms=25)
        s.wait_for(power_set(power), "the power did not reach %g" % power)
        self.angle, self.power = angle, power
        time.sleep(0.3)


def reachable(angle, power):
    return angle % 3 == 0 and (power * 2) % 1 == 0 and 0.5 <= power <= 40


def solve(sim, course, par):
    """The simulator's shots for a hole: a route of at most par strokes when
    the simulator searches routes, else its first holing shot."""
    if par:
        r = subprocess.run([sim, "--course", course, "--solve", "--strokes", str(par)],
                           capture_output=True, text=True, timeout=1200)
        if '"route"' in r.stdout or "--strokes" not in r.stderr:
            # A simulator that searches routes: its route, or why it found none.
            check(r.returncode == 0, "wraithputt-sim --solve --strokes %d failed: %s"
                  % (par, r.stderr))
            lines = [json.loads(line) for line in r.stdout.splitlines()]
            shots = [(int(x["route"]["angle"]), float(x["route"]["power"]),
                      tuple(x["position"]) if "position" in x else None) for x in lines]
            check(all(reachable(a, p) for a, p, _ in shots), "%s: a route the keys cannot aim: %s"
                  % (course, shots))
            return shots
    r = subprocess.run([sim, "--course", course, "--solve"], capture_output=True, text=True,
                       timeout=600)
    check(r.returncode == 0, "wraithputt-sim --solve failed on %s: %s" % (course, r.stderr))
    shots = [json.loads(line)["solve"] for line in r.stdout.splitlines()]
    shots = [(int(x["angle"]), float(x["power"]), None) for x in shots
             if reachable(x["angle"], x["power"])]
    check(shots, "%s has no holing shot the keys can aim" % course)
    return shots[:1]


def has_name(path):
    """Whether the course file names its hole (a record word beginning with n)."""
    with open(path, errors="replace") as f:
        return any(line.split()[:1] and line.split()[0].startswith("n") for line in f)


def par_of(path):
    """The hole's par from its par record (the last one counts), or None."""
    par = None
    with open(path, errors="replace") as f:
        for line in f:
            m = re.match(r"\s*p\S*\s+(\d+)", line)
            if m:
                par = int(m.group(1))
    return par


# ----------------------------------------------------------------- scenarios


def round_holes(round_dir):
    """The holes of the shipped round, hole1.txt, hole2.txt, ... in the order
    of their numbers; none when there is no hole1.txt."""
    if not round_dir or not os.path.exists(os.path.join(round_dir, "hole1.txt")):
        return []
    numbers = sorted(int(m.group(1)) for m in map(re.compile(r"hole(\d+)\.txt$").match,
                                                  os.listdir(round_dir)) if m)
    return [os.path.join(round_dir, "hole%d.txt" % n) for n in numbers]


def scenario_round(s, sim, fixtures, round_dir, shots_dir):
    sources = round_holes(round_dir)
    if not sources:
        sources = [os.path.join(fixtures, "round_hole%d.txt" % i) for i in (1, 2, 3)]
    names = []
    for i, src in enumerate(sources):
        names.append("hole%d.txt" % (i + 1))
        shutil.copy(src, os.path.join(s.scratch, names[-1]))
    pars = [par_of(src) for src in sources]
    # The solver searches the later holes while the earlier ones are played.
    solver = concurrent.futures.ThreadPoolExecutor(max_workers=1)
    plans = [solver.submit(solve, sim, src, par) for src, par in zip(sources, pars)]
    try:
        play_scenario_round(s, sources, names, pars, plans, shots_dir)
    finally:
        # A failure leaves the holes not yet searched unsearched.
        solver.shutdown(wait=False, cancel_futures=True)


def play_scenario_round(s, sources, names, pars, plans, shots_dir):
    if sources[0].endswith("round_hole1.txt"):
        # A miss first, off the edge and back to the start: the status line
        # then counts the second stroke.
        first = plans[0].result()
        plans[0] = concurrent.futures.Future()
        plans[0].set_result([(90, 0.5, None)] + first)
    # An unreadable hole in the list is told once and left out.
    s.args = [names[0], "missing.txt"] + names[1:]
    s.start_game()

    aim = Aim()
    strokes = []
    total = len(names)
    points = [course_points(src) for src in sources]

    def play_round(first_pass):
        for number, (name, planned) in enumerate(zip(names, plans), 1):
            plan = planned.result()
            if number > 1:
                next_hole(s, name)
            tee = s.wait_for(status_shown, "hole %d: no status line while aiming" % number,
                             timeout=60)
            start, hole = points[number - 1]
            aim.toward(sources[number - 1], power=15.0)
            if first_pass and number == 2 and has_name(sources[1]):
                save(shots_dir, tee, "round_hole_name.png")
                check(line_pixels(tee, TITLE_BAND) > 150, "hole 2: no name as the hole starts")
            if first_pass and number == 1:
                save(shots_dir, tee, "round_status_line.png")
                check(keys_shown(tee), "the first hole shows no keys line before the first stroke")
            if first_pass:
                check_overview(s, number, shots_dir, guide=number == 1 and not
                               sources[0].endswith("round_hole1.txt"))
            previous = s.capture()
            for stroke, (angle, power, rests_at) in enumerate(plan, 1):
                aim.set(s, angle, power)
                s.key("space")
                # The status line goes while the ball rolls (a short roll may
                # end in the hole before a capture sees it).
                s.wait_for(lambda p: line_pixels(p, STATUS_BAND) < 20,
                           "hole %d stroke %d: the status line stayed: the shot did not roll"
                           % (number, stroke))
                if stroke < len(plan):
                    rest = s.wait_for(status_shown, "hole %d: the ball did not rest after stroke "
                                      "%d" % (number, stroke), timeout=240)
                    check(not holed_line_shown(rest), "hole %d: the holed line while aiming"
                          % number)
                    check(band_differs(previous, rest, STATUS_BAND),
                          "hole %d: the status line did not count stroke %d" % (number, stroke))
                    if first_pass and number == 1 and stroke == 1:
                        check(not keys_shown(rest), "the keys line stayed after the first stroke")
                    # Out of bounds brings the ball back to where the shot was taken.
                    ball = rests_at or start
                    toward_hole = aim.toward(sources[number - 1],
                                             [shot[:2] for shot in plan[:stroke]])
                    check_follow(s, number, stroke, ball, hole, toward_hole,
                                 shots_dir if first_pass else None)
                    previous = s.capture()
            holed = s.wait_for(holed_line_shown, "hole %d: no line under the score text after "
                               "the last stroke %s" % (number, plan), timeout=240)
            check(line_pixels(holed, STATUS_BAND) < 20,
                  "hole %d: the status line shows once holed" % number)
            if first_pass and number in (1, total):
                save(shots_dir, holed, "round_holed_%s.png" % ("last" if number == total
                                                               else "first"))
            if first_pass:
                strokes.append(len(plan))

    play_round(True)
    # The scorecard, once the last hole is holed.
    par_text = [str(p) if p else "-" for p in pars]
    total_par = str(sum(pars)) if all(pars) else "-"
    # The game's data folder is the session's own and starts empty: each
    # score of this first round is its best.
    card = "".join("Hole %d par %s: %d (best %d)\n" % (i + 1, par_text[i], strokes[i], strokes[i])
                   for i in range(total))
    card += "Total par %s: %d (best %d)\n" % (total_par, sum(strokes), sum(strokes))
    check_round_output(s, names, card)
    err = s.read_stderr()
    check(err.count("missing.txt: cannot open the course file") == 1,
          "the missing hole should be told once:\n" + err)

    # Return after the last hole: the round again, from the first.
    s.key("Return")
    s.wait_for_stdout(card + "Loading from config file %s\n" % names[0], timeout=30)
    s.wait_for(status_shown, "no status line on the first hole of the second round", timeout=60)
    # Part of a round too: R starts the hole again, with its own camera.
    s.key("R")
    aiming = s.wait_for(status_shown, "no status line after R")

    # A long roll off the back rail (power 40 along -x on the first hole):
    # with the follow on the eye rides with the ball and the whole picture
    # moves; with it off (below) only the ball and the glow change.
    aim.toward(sources[0], power=15.0)
    aim.set(s, LONG_ROLL[0], LONG_ROLL[1])
    s.key("space")
    moving = roll_change(s, "the follow on", shots_dir, "round_chase.png")
    check(moving > 0.2, "with the follow on the picture did not move with the ball (%.3f of it "
          "changed)" % moving)
    s.wait_for(status_shown, "the long roll with the follow on did not end", timeout=240)
    s.key("R")
    aiming = s.wait_for(status_shown, "no status line after R")
    aim.toward(sources[0], power=15.0)

    # a: the follow off. The status line says so, and after a stroke rests
    # the eye stays where it was; a again turns it back on.
    s.key("a")
    off = s.wait_for(lambda p: band_differs(aiming, p, STATUS_LINES_BAND),
                     "a did not change the status line")
    save(shots_dir, off, "round_follow_off.png")
    aim.set(s, LONG_ROLL[0], LONG_ROLL[1])
    eye = printed_eye(s)
    s.key("space")
    still = roll_change(s, "the follow off", shots_dir, "round_follow_off_roll.png")
    check(still < 0.05, "with the follow off the picture moved during the roll (%.3f of it "
          "changed)" % still)
    rest = s.wait_for(status_shown, "the shot with the follow off did not end", timeout=240)
    if not holed_line_shown(rest):
        time.sleep(1.0)
        check(near(printed_eye(s), eye), "with the follow off the eye moved after the rest")
        s.key("a")
        s.wait_for(lambda p: band_differs(off, p, STATUS_LINES_BAND),
                   "a again did not change the status line back")


LONG_ROLL = (180, 40.0)  # on the first hole: off the back rail, about five seconds


def roll_change(s, what, shots_dir, name):
    """The share of the picture that changes strongly over 0.3 s of a long
    roll, from two captures while the ball rolls."""
    s.wait_for(lambda p: line_pixels(p, STATUS_BAND) < 20, what + ": the long roll did not roll")
    time.sleep(0.5)
    a = s.capture()
    time.sleep(0.3)
    b = s.capture()
    check(line_pixels(b, STATUS_BAND) < 20, what + ": the long roll ended too soon")
    save(shots_dir, b, name)
    return a.changed_pixels(b, 40) / (a.width * a.height)


def guide_pixels(pic):
    """Where the guide's dots show from v: white before the bounce, pale
    yellow after it (the ball's ring is a deeper yellow, the round's lines
    cyan); v's aim arrow is white too, but the same at any power."""
    def guide(p):
        r, g, b = p
        return min(p) >= 235 or (r >= 235 and g >= 220 and 80 <= b <= 150)
    return {(x, y) for y in range(pic.height) for x in range(pic.width) if guide(pic.at(x, y))}


def check_guide(s, tee, shots_dir):
    """From v on the tee at power 15: less power draws the guide elsewhere,
    l takes it away and brings it back; the power is 15 again after."""
    at15 = guide_pixels(tee)
    s.key(*["Down"] * 20, delay_ms=25)
    s.wait_for(power_set(5.0), "the power did not come down to 5")
    time.sleep(0.3)
    low = s.capture()
    at5 = guide_pixels(low)
    check(len(at15 ^ at5) > 60, "the guide did not change with the power: %d pixels differ"
          % len(at15 ^ at5))
    s.key("l")
    off = s.wait_for(lambda p: len(guide_pixels(p)) < len(at5) - 40,
                     "l did not take the guide away (%d guide pixels, %d before)"
                     % (len(guide_pixels(s.capture())), len(at5)))
    s.key("l")
    s.wait_for(lambda p: len(guide_pixels(p) ^ at5) < 20, "l again did not bring the guide back")
    save(shots_dir, tee, "round_guide_v_power15.png")
    save(shots_dir, low, "round_guide_v_power5.png")
    save(shots_dir, off, "round_guide_off.png")
    s.key(*["Up"] * 20, delay_ms=25)
    s.wait_for(power_set(15.0), "the power did not go back to 15")


def check_overview(s, number, shots_dir, guide=False):
    """v on the tee: the ball's and the hole's marks both show, and with
    `guide` the guide is checked from there; c brings the eye back behind
    the ball."""
    s.key("v")
    pic = s.wait_for(lambda p: min(overview_marks(p)) >= 80,
                     "hole %d: v does not show both marks (ball, hole pixels: %s)"
                     % (number, overview_marks(s.capture())))
    if number in (1, 4, 8, 9):
        save(shots_dir, pic, "round_v_hole%d.png" % number)
    if guide:
        time.sleep(0.3)
        check_guide(s, s.capture(), shots_dir)
    s.key("c")
    s.wait_for(lambda p: max(overview_marks(p)) < 20, "hole %d: the marks stay after c" % number)


def ball_seen(pic, x, y):
    """The ball at (x, y): its middle unlike the floor a little to its left
    (the putter stands to its right)."""
    def mean(cx, cy):
        px = [pic.at(cx + dx, cy + dy) for dx in range(-4, 5) for dy in range(-4, 5)]
        return [sum(p[i] for p in px) / len(px) for i in range(3)]
    a, b = mean(x, y), mean(x - 45, y)
    return sum(abs(a[i] - b[i]) for i in range(3)) > 30


def behind_view_center(eye, ball):
    """The point the eye behind the ball looks at: past the ball along the
    eye's bearing, low enough that the ball shows 9.5 degrees below the middle."""
    flat = math.hypot(ball[0] - eye[0], ball[2] - eye[2])
    drop = eye[1] - ball[1]
    pitch = max(math.atan2(drop, flat) - math.radians(9.5), math.radians(5))
    beyond = drop / math.tan(pitch) - flat
    ux, uz = (ball[0] - eye[0]) / flat, (ball[2] - eye[2]) / flat
    return (ball[0] + beyond * ux, ball[1], ball[2] + beyond * uz)


def check_follow(s, number, stroke, ball, hole, toward_hole, shots_dir):
    """After a rest the eye glides behind the ball: near it and above it, the
    ball low in the middle of the picture, and the flag in view when the aim
    is the hole's direction (else a wall stands between, and the aim turns
    clear of it)."""
    time.sleep(0.8)  # the glide takes half a second
    eye = printed_eye(s)
    apart = math.dist(eye, ball)
    check(2.4 <= apart <= 6 and eye[1] > ball[1],
          "hole %d stroke %d: the eye at %s is not behind the ball at %s"
          % (number, stroke, eye, ball))
    center = behind_view_center(eye, ball)
    x, y = project(ball, eye=eye, center=center)
    check(200 <= x <= 400 and 360 <= y <= 480,
          "hole %d stroke %d: the ball shows at %d, %d, not in the middle at the bottom"
          % (number, stroke, x, y))
    pic = s.wait_for(lambda p: ball_seen(p, int(x), int(y)),
                     "hole %d stroke %d: the ball does not show at %d, %d" % (number, stroke, x, y))
    flag_top = (hole[0], hole[1] + 4.75, hole[2])
    check(not toward_hole or flag_seen(pic, flag_top, eye, center)
          or flag_seen(pic, hole, eye, center),
          "hole %d stroke %d: the flag is not in view" % (number, stroke))
    if shots_dir:
        save(shots_dir, pic, "round_follow_hole%d_stroke%d.png" % (number, stroke))


MISS = (270, 0.5, None)  # off the edge of each small fixture, and back to its start


def miss_goes_out(sim, course):
    r = subprocess.run([sim, "--course", course, "--shot", "%d,%g" % MISS[:2]],
                       capture_output=True, text=True, timeout=120)
    return r.returncode == 0 and json.loads(r.stdout.splitlines()[0])["outcome"] == "out"


# The table of scores in the holed state of a hole's last player stands where
# the status line stands while aiming, one row under another for each player.
TABLE_BAND = (8, 200)


def play_players(s, names, holes, sources, turns, shots_dir, tag):
    """Plays the round the game was started with, the follow off: `holes` are
    the file names the game loads, `sources` their course files, `turns[h]`
    the strokes for whoever is at the ball on hole h, one list per turn in
    play order. A list that ends with MISS ends at the stroke limit: the ball
    is picked up."""
    # The follow would turn the aim after each rest; these strokes are aimed
    # from where the last one left the aim.
    s.key("a")
    aim = Aim()
    tees = {}
    for number, (hole, source, plans) in enumerate(zip(holes, sources, turns), 1):
        if number > 1:
            next_hole(s, hole)
        for turn, plan in enumerate(plans):
            where = "%s hole %d turn %d" % (tag, number, turn + 1)
            if turn > 0:
                s.key("Return")
            # Each turn starts as the hole does: aimed as round_aim says, at power 15.
            tees[(number, turn)] = s.wait_for(
                lambda p: status_shown(p) and not holed_line_shown(p),
                "%s: no status line at the tee" % where, timeout=60)
            holed = play_hole(s, aim, number, plan, source)
            last = turn + 1 == len(plans)
            table = line_pixels(holed, TABLE_BAND)
            check(table > 150 * len(names) if last else table < 20,
                  "%s: %d table pixels, %s" % (where, table, "the table missing" if last
                                               else "a table before the last player"))
            if last and number == len(holes):
                save(shots_dir, holed, "players_%s_table.png" % tag)
            if plan[-1] == MISS:
                save(shots_dir, holed, "players_%s_picked_up.png" % tag)
    return tees


def players_card(names, pars, scores):
    """The scorecard: `scores[h][p]` is player p's score on hole h."""
    def each(values):
        return ", ".join("%s %d" % (n, v) for n, v in zip(names, values))
    card = "".join("Hole %d par %s: %s\n" % (h + 1, pars[h] or "-", each(scores[h]))
                   for h in range(len(pars)))
    totals = [sum(col) for col in zip(*scores)]
    card += "Total par %s: %s\n" % (sum(pars) if all(pars) else "-", each(totals))
    best = min(totals)
    card += "Winner: %s (%d)\n" % (", ".join(n for n, t in zip(names, totals) if t == best), best)
    return card


def check_round_output(s, loads, card):
    s.wait_for_stdout(card, timeout=10)
    expected = INTRODUCTION + "".join("Loading from config file %s\n" % n for n in loads) + card
    # A ball off the edge says so on the console, and z prints the eye; those
    # are not the round's.
    out = "".join(line + "\n" for line in s.read_stdout().split("\n")[:-1]
                  if line != "Out of bounds" and not line.startswith(" at "))
    check(out == expected, "standard output differs:\n%r\nexpected:\n%r" % (out, expected))


def scenario_players(s, sim, fixtures, shots_dir):
    sources = [os.path.join(fixtures, "round_hole%d.txt" % i) for i in (1, 2, 3)]
    pars = [par_of(src) for src in sources]
    holing = [solve(sim, src, par) for src, par in zip(sources, pars)]
    check(all(len(h) == 1 for h in holing), "the small fixtures hole in one: %s" % holing)
    check(all(miss_goes_out(sim, src) for src in sources),
          "the miss %s does not leave every small fixture" % (MISS,))
    hit = [h[0] for h in holing]
    names = []
    for i, src in enumerate(sources):
        names.append("hole%d.txt" % (i + 1))
        shutil.copy(src, os.path.join(s.scratch, names[-1]))

    # The session's own data folder, where the records and replays go.
    data = os.path.join(s.scratch, "home", "data")

    # Two players, a limit of 2. Hole 1: Ann misses twice and is picked up
    # (3), Bob holes in one. Bob has the honour on hole 2 and takes two; Ann
    # one. Ann has it on hole 3. Played in any other order, the same strokes
    # would give other scores.
    s.args = ["--players", "Ann,Bob", "--stroke-limit", "2"] + names
    s.start_game()
    tees = play_players(s, ["Ann", "Bob"], names, sources,
                        [[[MISS, MISS], [hit[0]]],
                         [[MISS, hit[1]], [hit[1]]],
                         [[hit[2]], [hit[2]]]], shots_dir, "two")
    check_round_output(s, names, players_card(["Ann", "Bob"], pars, [[3, 1], [1, 2], [1, 1]]))
    # The same stroke and power (the hole's) at the same tee: only the name differs.
    check(band_differs(tees[(3, 0)], tees[(3, 1)], STATUS_BAND),
          "the status line does not change with the player at the ball")
    save(shots_dir, tees[(3, 0)], "players_status_ann.png")
    save(shots_dir, tees[(3, 1)], "players_status_bob.png")
    # Each player's records are their own; a picked-up hole sets no best, and
    # a round with one neither a round's best nor a replay.
    def records_kept(text):
        return sorted(line.split()[:2] for line in text.splitlines()
                      if line.startswith(("hole ", "round "))) \
            == sorted([["hole", "Ann"]] * 2 + [["hole", "Bob"]] * 3 + [["round", "Bob"]])
    wait_for_kept(os.path.join(data, "wraithputt", "records.txt"), records_kept,
                  "the records are not each player's own")
    wait_for_replays(os.path.join(data, "wraithputt", "replays"), 1)
    stop_game(s)
    replays = os.listdir(os.path.join(data, "wraithputt", "replays"))
    check(len(replays) == 1, "the replays are %s, not one of Bob's" % replays)
    with open(os.path.join(data, "wraithputt", "replays", replays[0])) as f:
        check("name Bob\n" in f.read(), "the replays are %s, not one of Bob's" % replays)

    # Four players with no course files: the launcher's round/holeN.txt, here
    # two holes; a limit of 1. Hole 1: Bob and Di are picked up (2). Hole 2
    # in honours order Ann, Cy, Bob, Di: the second to play, Cy, is.
    os.mkdir(os.path.join(s.scratch, "round"))
    for i in (1, 2):
        shutil.copy(sources[i - 1], os.path.join(s.scratch, "round", "hole%d.txt" % i))
    four = ["Ann", "Bob", "Cy", "Di"]
    s.args = ["--players", ",".join(four), "--stroke-limit", "1"]
    s.start_game()
    play_players(s, four, ["round/hole1.txt", "round/hole2.txt"], sources[:2],
                 [[[hit[0]], [MISS], [hit[0]], [MISS]],
                  [[hit[1]], [MISS], [hit[1]], [hit[1]]]], shots_dir, "four")
    check_round_output(s, ["round/hole1.txt", "round/hole2.txt"],
                       players_card(four, pars[:2], [[1, 2, 1, 2], [1, 1, 2, 1]]))


def scenario_options(s):
    r = subprocess.run([s.game, "--help"], cwd=s.scratch, env=s.env(), capture_output=True,
                       timeout=30)
    out = r.stdout.decode()
    check(r.returncode == 0, "--help ended with status %d" % r.returncode)
    check(out.startswith("usage: wraithputt") and "Return" in out and "  c " in out
          and "  v " in out and r.stderr == b"", "--help printed:\n%s\n%r" % (out, r.stderr))
    env = dict(s.env())
    env.pop("DISPLAY")  # answered before any window opens
    r = subprocess.run([s.game, "--round", "hole1.txt"], cwd=s.scratch, env=env,
                       capture_output=True, timeout=30)
    err = r.stderr.decode()
    check(r.returncode == 2 and r.stdout == b""
          and err.startswith("wraithputt: unknown option --round\nusage: wraithputt"),
          "an unknown option: status %d, stdout %r, stderr:\n%s" % (r.returncode, r.stdout, err))
    # The players' options are read before any window opens too.
    for args, reason in (
            (["--players", "Ann,Bob,Ann", "hole1.txt"], '--players: the name "Ann" is given twice'),
            (["--players", "A,B,C,D,E"], "--players takes 1 to 4 names, not 5"),
            (["--players", "Ann,", "hole1.txt"], "--players: a name is empty"),
            (["--stroke-limit", "100"],
             '--stroke-limit takes a whole number from 0 to 99, not "100"')):
        r = subprocess.run([s.game] + args, cwd=s.scratch, env=env, capture_output=True,
                           timeout=30)
        err = r.stderr.decode()
        check(r.returncode == 2 and r.stdout == b""
              and err.startswith("wraithputt: %s\nusage: wraithputt" % reason),
              "%s: status %d, stdout %r, stderr:\n%s" % (args, r.returncode, r.stdout, err))
    os.mkdir(os.path.join(s.scratch, "adir"))
    r = subprocess.run([s.game, "nothing.txt", "adir"], cwd=s.scratch, env=s.env(),
                       capture_output=True, timeout=60)
    err = r.stderr.decode()
    check(r.returncode == 1 and r.stdout.decode() == INTRODUCTION,
          "no readable hole: status %d, stdout %r" % (r.returncode, r.stdout))
    for line in ("nothing.txt: cannot open the course file: No such file or directory; "
                 "the hole is skipped\n",
                 "adir: cannot open the course file: it is a directory; the hole is skipped\n",
                 "wraithputt: no hole of the round can be read\n"):
        check(err.count(line) == 1, "standard error should say %r once:\n%s" % (line, err))


# The solver's routes on the shipped round's first two holes (par 2 and 3).
RECORD_ROUTES = [[(33, 13.0), (129, 31.5)], [(273, 37.5)]]
RECORD_CARD = "Hole 1 par 2: 2%s\nHole 2 par 3: 1%s\nTotal par 5: 3%s\n"


def wait_for_kept(path, kept, what, timeout=20):
    """The text of the kept file `path` once `kept` holds of it: the game
    writes its records and replays on a thread of their own, a moment after
    the holing that makes them."""
    deadline = time.time() + timeout
    text = None
    while True:
        if os.path.exists(path):
            with open(path) as f:
                text = f.read()
            if kept(text):
                return text
        if time.time() > deadline:
            check(False, "%s; %s holds:\n%s" % (what, path, text))
        time.sleep(0.1)


def wait_for_replays(folder, count, timeout=20):
    """The replays in `folder` once there are `count` of them."""
    deadline = time.time() + timeout
    while True:
        replays = glob.glob(os.path.join(folder, "*.txt"))
        if len(replays) >= count or time.time() > deadline:
            return replays
        time.sleep(0.1)


def stop_game(s):
    """Ends the game, keeping the X server for the next one."""
    if s.proc is not None and s.proc.poll() is None:
        os.killpg(s.proc.pid, signal.SIGTERM)
        s.proc.wait(timeout=10)
    s.stdout.close()
    s.stderr.close()


def play_hole(s, aim, number, plan, course):
    """Plays the strokes of `plan` on a hole just started, with the follow
    off: the aim starts toward the hole at power 15 and stays after a rest."""
    s.wait_for(status_shown, "hole %d: no status line while aiming" % number, timeout=60)
    aim.toward(course, power=15.0)
    for stroke, shot in enumerate(plan, 1):
        aim.set(s, *shot[:2])
        s.key("space")
        s.wait_for(lambda p: line_pixels(p, STATUS_BAND) < 20,
                   "hole %d stroke %d: the shot did not roll" % (number, stroke))
        if stroke < len(plan):
            s.wait_for(status_shown, "hole %d: no rest after stroke %d" % (number, stroke),
                       timeout=240)
    return s.wait_for(holed_line_shown, "hole %d: not holed by %s" % (number, plan), timeout=240)


def next_hole(s, name):
    loading = "Loading from config file %s\n" % name
    before = s.read_stdout().count(loading)
    s.key("Return")
    deadline = time.time() + 30
    while s.read_stdout().count(loading) == before:
        check(time.time() < deadline, "Return did not load %s" % name)
        time.sleep(0.05)


def game_lines(err):
    """The game's own lines on standard error, without the assets and sound
    that the scratch folder lacks."""
    return [line for line in err.splitlines() if line.startswith("wraithputt: ")]


def scenario_records(s, sim, round_dir, shots_dir):
    sources = [os.path.join(round_dir, "hole%d.txt" % i) for i in (1, 2)]
    if not all(os.path.exists(f) for f in sources):
        print("records: the shipped round is not there; skipped")
        return SKIP
    names = ["hole1.txt", "hole2.txt"]
    for src, name in zip(sources, names):
        shutil.copy(src, os.path.join(s.scratch, name))
    hashes = [hashlib.sha256(open(src, "rb").read()).hexdigest() for src in sources]
    data = os.path.join(s.scratch, "home", "data", "wraithputt")
    s.args = ["--name", "Ann Lee"] + names
    s.start_game()
    aim = Aim()
    # The follow would turn the aim after each rest; these strokes are the
    # solver's, aimed from where the last one left the aim.
    s.key("a")

    # The first round: every score is a best, and the line under the holed
    # line says so.
    for number, (name, plan) in enumerate(zip(names, RECORD_ROUTES), 1):
        if number > 1:
            next_hole(s, name)
        holed = play_hole(s, aim, number, plan, sources[number - 1])
        check(line_pixels(holed, STANDING_BAND) > 60, "hole %d: no New best line" % number)
        save(shots_dir, holed, "records_new_best_hole%d.png" % number)
    s.wait_for_stdout(RECORD_CARD % (" (best 2)", " (best 1)", " (best 3)"), timeout=30)
    check(game_lines(s.read_stderr()) == [], "standard error:\n" + s.read_stderr())
    records = wait_for_kept(
        os.path.join(data, "records.txt"),
        lambda text: any(r.startswith("round ") for r in text.splitlines()),
        "no record of the round").splitlines()
    check(records[0] == "wraithputt records 1", "records file:\n%s" % records)
    check(any(re.fullmatch(r"hole Ann%%20Lee %s 2 \S+ 33:13 129:31.5" % hashes[0], r)
              for r in records), "no record of hole 1 in:\n%s" % "\n".join(records))
    check(any(r.startswith("round Ann%20Lee 3 ") and r.endswith(" %s,%s" % tuple(hashes))
              for r in records), "no record of the round in:\n%s" % "\n".join(records))
    replays = wait_for_replays(os.path.join(data, "replays"), 1)
    check(len(replays) == 1 and re.fullmatch(r"\d{8}-\d{6}\.txt", os.path.basename(replays[0])),
          "replays: %s" % replays)
    r = subprocess.run([sim, "--replay", replays[0]], capture_output=True, text=True, timeout=120)
    lines = [json.loads(line) for line in r.stdout.splitlines()]
    played = [(x["angle"], x["power"], x["outcome"]) for x in lines if "stroke" in x]
    check(r.returncode == 0 and played == [(33, 13, "rest"), (129, 31.5, "holed"),
                                           (273, 37.5, "holed")],
          "wraithputt-sim --replay: status %d, %s\n%s" % (r.returncode, r.stdout, r.stderr))

    # The second round: the wraith plays the best beside a different first
    # stroke, and the game waits for it before the next aim.
    next_hole(s, names[0])
    s.wait_for(status_shown, "no status line on the second round", timeout=60)
    aim.toward(sources[0], power=15.0)
    aim.set(s, 90, 2.0)
    s.key("space")
    s.wait_for(lambda p: line_pixels(p, STATUS_BAND) < 20, "the second round's shot did not roll")
    with_wraith = s.wait_for(status_shown, "no rest after the second round's shot", timeout=240)
    time.sleep(0.3)
    with_wraith = s.capture()
    save(shots_dir, with_wraith, "records_wraith.png")
    s.key("g")

    def wraith_gone(p):
        below = with_wraith.crop(0, 60, p.width, p.height - 60)
        return below.changed_pixels(p.crop(0, 60, p.width, p.height - 60)) > 20
    without = s.wait_for(wraith_gone, "g did not take the wraith away")
    save(shots_dir, without, "records_wraith_off.png")
    s.key("g")
    s.wait_for(lambda p: not wraith_gone(p), "g did not bring the wraith back")
    stop_game(s)

    # The replay in the window plays itself; its lines and scorecard are the round's.
    s.args = ["--replay", replays[0]]
    s.start_game()
    s.wait_for(status_shown, "the replay shows no status line", timeout=60)
    s.wait_for(holed_line_shown, "the replay did not hole the first hole", timeout=240)
    next_hole(s, os.path.join(s.scratch, names[1]))
    s.wait_for(holed_line_shown, "the replay did not hole the second hole", timeout=240)
    s.wait_for_stdout(RECORD_CARD % ("", "", ""), timeout=30)
    check(game_lines(s.read_stderr()) == [], "the replay's standard error:\n" + s.read_stderr())
    stop_game(s)

    # A records file that cannot be read: moved aside, one message, play goes on.
    path = os.path.join(data, "records.txt")
    with open(path, "wb") as f:
        f.write(b"\x00\xffnot records\n")
    s.args = [names[1]]
    s.start_game()
    s.wait_for(status_shown, "no status line after the corrupt records file", timeout=60)
    # Moved aside on the writer thread, as the round starts.
    wait_for_kept(path, lambda text: text == "wraithputt records 1\n", "no fresh records file")
    err = game_lines(s.read_stderr())
    bad = glob.glob(path + ".bad-*")
    check(len(bad) == 1 and open(bad[0], "rb").read() == b"\x00\xffnot records\n",
          "the corrupt file was not kept aside: %s" % bad)
    check(err == ["wraithputt: cannot read %s (it is not a records file of this game); moved it "
                  "to %s and started a fresh one" % (path, bad[0])], "standard error: %s" % err)
    check(open(path).read() == "wraithputt records 1\n", "no fresh records file")
    stop_game(s)

    # A data folder that cannot be made: one message, the round plays on.
    blocker = os.path.join(s.scratch, "blocker")
    open(blocker, "w").close()
    s.env_extra = {"XDG_DATA_HOME": blocker}
    s.start_game()
    s.key("a")
    play_hole(s, Aim(), 1, RECORD_ROUTES[1], sources[1])
    s.wait_for_stdout("Hole 1 par 3: 1 (best 1)\nTotal par 3: 1 (best 1)\n", timeout=30)
    err = game_lines(s.read_stderr())
    check(len(err) == 1 and "records are kept for this game only" in err[0],
          "an unwritable data folder should cost one message: %s" % err)


CAMERA_BALL = (30.0, 0.25, 30.0)
CAMERA_HOLE = (12.0, 0.0, 34.0)


def printed_eye(s):
    lines = s.read_stdout().count("\n")
    s.key("z")
    deadline = time.time() + 20
    while s.read_stdout().count("\n") == lines:
        check(time.time() < deadline, "z printed nothing")
        time.sleep(0.05)
    m = re.fullmatch(r" at (\S+), (\S+), (\S+)", s.read_stdout().splitlines()[-1])
    check(m, "z printed %r" % s.read_stdout().splitlines()[-1])
    return tuple(float(v) for v in m.groups())


def near(a, b, tol=1e-3):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def arrow_seen(pic, ball, angle, eye, center):
    """The white aim arrow along its shaft, seen from eye towards center:
    brighter than the floor around it (fogged, from high up, only a little)."""
    hits = 0
    a = math.radians(angle)
    for t in (0.5, 1.0, 1.5):
        x, y = project((ball[0] + t * math.cos(a), ball[1], ball[2] - t * math.sin(a)),
                       eye=eye, center=center)
        xi, yi = int(x), int(y)
        window = [sum(pic.at(xi + dx, yi + dy)) for dx in range(-2, 3) for dy in range(-2, 3)
                  if 0 <= xi + dx < pic.width and 0 <= yi + dy < pic.height]
        if window and max(window) - sorted(window)[len(window) // 2] > 30:
            hits += 1
    return hits >= 2


def flag_seen(pic, hole, eye, center):
    """The red of the flag near where the hole shows; the grey floor has none."""
    x, y = project(hole, eye=eye, center=center)
    x0, y0 = max(0, int(x) - 50), max(0, int(y) - 50)
    return pic.count(lambda p: p[0] > p[1] + 30 and p[0] > p[2] + 10, x0, y0,
                     min(100, pic.width - x0), min(100, pic.height - y0)) > 10


def scenario_camera_keys(s, shots_dir):
    s.start_game()
    # From the start eye the ball lies some 43 units off, a few pixels in the fog.
    save(shots_dir, s.capture(), "camera_start.png")

    # c: 5 behind the ball along the aim (angle 0: +x), 2.5 up, looking at
    # the point 3 ahead of it.
    s.key("c")
    eye = printed_eye(s)
    expect_eye = (CAMERA_BALL[0] - 5, CAMERA_BALL[1] + 2.5, CAMERA_BALL[2])
    check(near(eye, expect_eye), "after c the eye is at %s, not %s" % (eye, expect_eye))
    center = (CAMERA_BALL[0] + 3, CAMERA_BALL[1], CAMERA_BALL[2])
    behind = s.wait_for(lambda p: arrow_seen(p, CAMERA_BALL, 0, eye, center),
                        "after c no aim arrow in front of the eye")
    save(shots_dir, behind, "camera_c.png")
    check(bar_shown(behind) and reddish(behind.at(int(split_column(15)) - 4, BAR_ROW))
          and greenish(behind.at(int(split_column(15)) + 4, BAR_ROW)),
          "c changed the power bar")

    # Turn the aim to 90 (along -z) and press c again: the eye follows.
    s.key(*["Left"] * 30, delay_ms=25)
    time.sleep(0.3)
    s.key("c")
    eye = printed_eye(s)
    expect_eye = (CAMERA_BALL[0], CAMERA_BALL[1] + 2.5, CAMERA_BALL[2] + 5)
    check(near(eye, expect_eye), "after turning and c the eye is at %s, not %s"
          % (eye, expect_eye))
    center = (CAMERA_BALL[0], CAMERA_BALL[1], CAMERA_BALL[2] - 3)
    turned = s.wait_for(lambda p: arrow_seen(p, CAMERA_BALL, 90, eye, center),
                        "after turning and c no aim arrow in front of the eye")
    save(shots_dir, turned, "camera_c_turned.png")

    # v: above the middle of ball and hole, looking down on both.
    s.key("v")
    eye = printed_eye(s)
    middle = tuple((a + b) / 2 for a, b in zip(CAMERA_BALL, CAMERA_HOLE))
    check(abs(eye[0] - middle[0]) < 0.1 * eye[1] and abs(eye[2] - middle[2]) < 0.1 * eye[1]
          and eye[1] > 15, "after v the eye is at %s; the middle is %s" % (eye, middle))
    overview = s.wait_for(lambda p: arrow_seen(p, CAMERA_BALL, 90, eye, middle)
                          and flag_seen(p, CAMERA_HOLE, eye, middle),
                          "after v the ball's arrow and the flag are not both in view")
    save(shots_dir, overview, "camera_v.png")
    check(bar_shown(overview), "v took the power bar away")

    # Still aiming: the space bar shoots.
    s.key("space")
    s.wait_for(bar_gone, "the shot after c and v did not roll")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--sim", required=True)
    ap.add_argument("--fixtures", required=True)
    ap.add_argument("--scenario", required=True,
                    choices=["round", "options", "camera_keys", "records", "players"])
    ap.add_argument("--round", help="the folder of the shipped round's hole files")
    ap.add_argument("--shots", help="where to keep the screenshots")
    args = ap.parse_args()
    global SIM
    SIM = os.path.abspath(args.sim)
    for tool in ("Xvfb", "xdotool", "xwd"):
        check(shutil.which(tool), "%s is not installed (Debian: xvfb, xdotool, x11-apps)" % tool)

    scratch = make_scratch("wraithputt-round-e2e-")

    def body():
        if args.scenario == "camera_keys":
            shutil.copy(os.path.join(args.fixtures, "camera_course.txt"),
                        os.path.join(scratch, "config.txt"))
        with GameSession(os.path.abspath(args.game), scratch) as s:

            def play():
                if args.scenario == "round":
                    scenario_round(s, os.path.abspath(args.sim), args.fixtures, args.round,
                                   args.shots)
                elif args.scenario == "options":
                    scenario_options(s)
                elif args.scenario == "records":
                    return scenario_records(s, os.path.abspath(args.sim), args.round, args.shots)
                elif args.scenario == "players":
                    scenario_players(s, os.path.abspath(args.sim), args.fixtures, args.shots)
                else:
                    scenario_camera_keys(s, args.shots)
            result = []
            play_watched(s, scratch, lambda: result.append(play()))
        return result[0] if result and result[0] == SKIP else 0

    return run_scenario(args.scenario, scratch, body)


if __name__ == "__main__":
    sys.exit(main())
