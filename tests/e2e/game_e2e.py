#!/usr/bin/env python3
"""End-to-end checks of the game, driven the way a player drives it.

Each scenario starts its own Xvfb server (a free display number chosen by the
server itself), runs the built game in a scratch directory with a course of
ours, presses keys and moves the mouse with xdotool, captures the window with
xwd and checks what a player would see and hear. Exit status 0: passed, 1:
failed, 77: skipped (nothing to test with).

  game_e2e.py --game PATH --fixtures DIR --scenario NAME [--sim PATH]
              [--assets DIR] [--course FILE] [--screenshot OUT.png]
"""

import argparse
import math
import os
import re
import shutil
import signal
import sys
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import (SKIP, Failure, GameSession, check, cyanish, greenish,  # noqa: E402
                      make_scratch, play_watched, project, reddish, run_scenario)

INTRODUCTION = (
    "Welcome, player.  You find yourself in a courtyard, your head aching\n"
    "a golf paddle in your hand.\n"
    "You hear murmers in the background, a soft cry.\n"
    "You look before you and see a black ball on the ground, a hole down a ramp.\n"
    "To your left, a long-blocked doorway, perhaps your only way out of here.\n"
    "\n"
    "You steady the paddle in your hand, and hope your actions don't awaken any\n"
    " resting spirits that may dwell within these walls...\n"
    "\n"
    "\n")
LOADING = "Loading from config file config.txt\n"

# The bounce course: the ball hangs at BOUNCE_START; a shot at power 0.5
# along +x drops it onto the floor, where it bounces for three to four seconds
# and comes to rest at BOUNCE_REST (the simulator checks both).
BOUNCE_START = (10.0, 2.0, 12.0)
BOUNCE_REST = (11.2087402, 0.254999995, 12.0)
# The hole course: the ball hangs above the hole; power 0.5 along +x holes it.
# Along -z it misses and falls out of bounds, back to the start.

# The scenery course: a wide blue floor about 16 units in front of the start
# view. Power 20 along +x rolls the ball leftwards across the view for some
# 560 steps, to SCENERY_REST (the simulator checks it).
SCENERY_START = (6.0, 5.25, 14.0)
SCENERY_REST = (20.8674355, 5.25500011, 14.0000963)
SCENERY_MODELS = ("skulltest.ms3d", "ghostbig.ms3d", "paddle.ms3d")

# The power bar's row (window rows from the top) and its ends.
BAR_ROW = 532
BAR_LEFT, BAR_RIGHT = 60, 540
# The score text's two lines: baselines at overlay y 0.2 and 0.0.
TEXT_BANDS = ((212, 250), (272, 310))
TEXT_LEFT, TEXT_RIGHT = 230, 520


def split_column(power):
    """The window column where the bar turns from red to green."""
    x = -0.8 + 1.6 * power / 40.0
    return (x + 1) / 2 * 600


def power_reached(power):
    """A frame test: the bar turns from red to green where `power` puts it."""
    split = int(split_column(power))
    return lambda p: reddish(p.at(split - 4, BAR_ROW)) and greenish(p.at(split + 4, BAR_ROW))


def check_power_bar(pic, power):
    split = split_column(power)
    reds = [x for x in range(BAR_LEFT + 1, BAR_RIGHT - 1) if x + 0.5 < split - 1.5]
    greens = [x for x in range(BAR_LEFT + 1, BAR_RIGHT - 1) if x + 0.5 > split + 1.5]
    bad_red = [x for x in reds if not reddish(pic.at(x, BAR_ROW))]
    bad_green = [x for x in greens if not greenish(pic.at(x, BAR_ROW))]
    check(not bad_red and not bad_green,
          "at power %g the bar should be red left of column %.1f and green right of it; "
          "not red at %s, not green at %s (e.g. %s)" % (
              power, split, bad_red[:5], bad_green[:5],
              [pic.at(x, BAR_ROW) for x in (bad_red + bad_green)[:3]]))
    for x in (BAR_LEFT - 4, BAR_RIGHT + 3):
        check(not reddish(pic.at(x, BAR_ROW)) and not greenish(pic.at(x, BAR_ROW)),
              "the bar reaches past its end at column %d" % x)
    for y in (BAR_ROW - 12, BAR_ROW + 12):
        check(not reddish(pic.at(150, y)) and not greenish(pic.at(400, y)),
              "the bar is taller than it should be (row %d)" % y)


def bar_shown(pic):
    return reddish(pic.at(BAR_LEFT + 3, BAR_ROW)) and greenish(pic.at(BAR_RIGHT - 3, BAR_ROW))


def bar_gone(pic):
    return not any(reddish(pic.at(x, BAR_ROW)) or greenish(pic.at(x, BAR_ROW))
                   for x in range(BAR_LEFT + 2, BAR_RIGHT - 2, 10))


def arrow_at(pic, ball, angle=0.0):
    """Whether the aim arrow shows along its shaft from `ball`: the shaft is a
    lit white line, clearly brighter than what lies around it."""
    hits = 0
    a = math.radians(angle)
    for t in (0.4, 0.8, 1.2):
        x, y = project((ball[0] + t * math.cos(a), ball[1], ball[2] - t * math.sin(a)))
        xi, yi = int(x), int(y)
        window = [sum(pic.at(xi + dx, yi + dy)) for dx in range(-2, 3) for dy in range(-2, 3)]
        if max(window) - sorted(window)[len(window) // 2] > 90:
            hits += 1
    return hits == 3


def text_pixels(pic, band):
    return [(x, y) for y in range(*band) for x in range(TEXT_LEFT, TEXT_RIGHT)
            if cyanish(pic.at(x, y))]


def score_shown(pic):
    return all(len(text_pixels(pic, band)) > 40 for band in TEXT_BANDS)


def paddle_pixels(pic, rows=(0, 500)):
    """Where the paddle shows above the power bar. Its olive (0.3, 0.35, 0.1)
    comes out with red and green well above a blue that only the fog brings;
    the blue floor, the grey sky, the ball and the additive glow all carry
    more blue than that."""
    hits = []
    for y in range(*rows):
        row = pic.rgb[3 * pic.width * y:3 * pic.width * (y + 1)]
        blue = row[2::3]
        if min(blue) >= 45:
            continue
        for x, (r, g, b) in enumerate(zip(row[0::3], row[1::3], blue)):
            if b < 45 and r > b + 10 and g > b + 10:
                hits.append((x, y))
    return hits


def glow_count(pic, box):
    """Bright pixels in box (x0, y0, x1, y1): the skulls and ghosts, lit and added
    onto the dark scene; while the ball rests only the ball's highlight and the
    aim arrow come near."""
    x0, y0, x1, y1 = box
    n = 0
    for y in range(y0, y1):
        row = pic.rgb[3 * (pic.width * y + x0):3 * (pic.width * y + x1)]
        if max(row) < 120:
            continue
        n += sum(1 for r, g, b in zip(row[0::3], row[1::3], row[2::3]) if r + g + b >= 360)
    return n


def extent(pixels):
    """Width and height of the box around some pixels."""
    xs = [x for x, _ in pixels]
    ys = [y for _, y in pixels]
    return max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def check_paddle_at_rest(pic, ball, when):
    """The paddle stands upright beside the ball (one ball radius behind it,
    its handle rising to the right in this view), and nowhere else."""
    bx, by = project(ball)
    pixels = paddle_pixels(pic)
    near = [(x, y) for x, y in pixels if bx - 15 <= x <= bx + 60 and by - 170 <= y <= by + 30]
    check(len(near) >= 150, "%s: no paddle beside the ball at (%d, %d): %d paddle-coloured "
          "pixels there, %d in all" % (when, bx, by, len(near), len(pixels)))
    check(len(pixels) - len(near) <= 10, "%s: %d paddle-coloured pixels away from the ball"
          % (when, len(pixels) - len(near)))
    width, height = extent(near)
    check(height > 2 * width, "%s: the paddle is not upright (%d wide, %d tall)"
          % (when, width, height))


def make_wav(path, seconds=0.4, rate=22050):
    """A short sine tone, 16-bit mono: the device format differs, so it is converted."""
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for i in range(int(seconds * rate)):
            v = int(12000 * math.sin(2 * math.pi * 440 * i / rate))
            frames += v.to_bytes(2, "little", signed=True)
        w.writeframes(bytes(frames))


# ----------------------------------------------------------------- scenarios


def scenario_console(s):
    """The introduction, the loading line and the camera's position, exactly."""
    s.start_game()
    s.key("z")
    s.wait_for_stdout(" at ")
    # Lower-case r and upper-case Z mean nothing to the game; the second z
    # shows that they have been taken.
    s.key("r", "Z", "z")
    s.wait_for_stdout(" at -1, 10, 0\n at ")
    time.sleep(0.3)
    expected = INTRODUCTION + LOADING + " at -1, 10, 0\n" * 2
    check(s.read_stdout() == expected,
          "standard output differs:\n%r\nexpected:\n%r" % (s.read_stdout(), expected))


def scenario_power_bar(s):
    """The bar splits where the power says, and the power stays in 0.5 .. 40."""
    s.start_game()
    check_power_bar(s.capture(), 15)
    s.key(*["Up"] * 10)
    check_power_bar(s.wait_for(lambda p: reddish(p.at(295, BAR_ROW)), "power did not rise"), 20)
    s.key(*["Down"] * 45, delay_ms=25)
    check_power_bar(s.wait_for(lambda p: greenish(p.at(70, BAR_ROW)), "power did not fall"), 0.5)
    s.key(*["Up"] * 85, delay_ms=25)
    check_power_bar(s.wait_for(lambda p: reddish(p.at(535, BAR_ROW)), "power did not rise"), 40)


def scenario_rolling(s):
    """Arrow and bar while aiming, none while the ball rolls, back at rest."""
    s.start_game()
    pic = s.capture()
    check(bar_shown(pic), "no power bar while aiming")
    check(arrow_at(pic, BOUNCE_START), "no aim arrow at the ball's start")
    s.key(*["Down"] * 29, delay_ms=25)
    s.wait_for(lambda p: greenish(p.at(70, BAR_ROW)), "power did not fall to 0.5")
    s.key("space")
    pic = s.wait_for(bar_gone, "the power bar stayed while the ball rolls", timeout=10)
    check(not arrow_at(pic, BOUNCE_START), "the aim arrow stayed while the ball rolls")
    # Keys do nothing while the ball rolls.
    s.key("z", "R")
    pic = s.wait_for(bar_shown, "the power bar never came back", timeout=90)
    check_power_bar(pic, 0.5)
    check(arrow_at(pic, BOUNCE_REST), "no aim arrow at the ball where it came to rest")
    check(" at " not in s.read_stdout(), "z printed the position while the ball rolled")


def scenario_holed(s):
    """The score text after a holing shot; R starts again; two strokes read "strokes"."""
    s.start_game()
    check(not text_pixels(s.capture(), TEXT_BANDS[1]), "score text while aiming")
    s.key(*["Down"] * 29, delay_ms=25)
    s.wait_for(lambda p: greenish(p.at(70, BAR_ROW)), "power did not fall to 0.5")
    s.key("space")
    one = s.wait_for(score_shown, "no score text after the ball was holed")
    check(bar_gone(one), "the power bar shows beside the score text")
    # Space does nothing once holed; R starts the hole again.
    s.key("space")
    time.sleep(0.3)
    s.key("R")
    pic = s.wait_for(bar_shown, "R did not bring the aiming display back")
    check(not text_pixels(pic, TEXT_BANDS[0]), "the score text stayed after R")
    check_power_bar(pic, 0.5)
    s.key("space")
    again = s.wait_for(score_shown, "no score text after holing it again")
    check(again.crop(TEXT_LEFT, 200, 300, 120).mean_difference(
        one.crop(TEXT_LEFT, 200, 300, 120)) < 1.0,
        "the score text after R and one stroke differs from the first one")
    # A miss along -z falls out of bounds and comes back; the next shot holes it.
    s.key("R")
    s.wait_for(bar_shown, "R did not bring the aiming display back")
    s.key(*["Left"] * 30, delay_ms=25)
    s.key("space")
    s.wait_for(bar_gone, "the miss did not roll")
    s.wait_for(bar_shown, "the missed ball never came back", timeout=90)
    s.key(*["Right"] * 30, delay_ms=25)
    s.key("space")
    two = s.wait_for(score_shown, "no score text after two strokes")
    first_lines = (max(x for x, _ in text_pixels(one, TEXT_BANDS[1])),
                   max(x for x, _ in text_pixels(two, TEXT_BANDS[1])))
    check(first_lines[1] > first_lines[0] + 5,
          "\"in 2 strokes!\" should reach further right than \"in 1 stroke!\" (%d, %d)"
          % first_lines)
    check(len(text_pixels(two, TEXT_BANDS[0])) == len(text_pixels(one, TEXT_BANDS[0])),
          "the first line of the score text changed")


def horizontal_shift(a, b, rows, max_shift=80):
    """The shift dx that best maps picture a onto b (b[x + dx] ~ a[x])."""
    def grey(pic, y):
        return [sum(pic.at(x, y)) for x in range(pic.width)]

    ga = [grey(a, y) for y in rows]
    gb = [grey(b, y) for y in rows]
    best = None
    for dx in range(-max_shift, max_shift + 1):
        total = 0
        n = 0
        for ra, rb in zip(ga, gb):
            for x in range(max_shift, a.width - max_shift, 2):
                total += abs(ra[x] - rb[x + dx])
                n += 1
        score = total / n
        if best is None or score < best[1]:
            best = (dx, score)
    return best


def scenario_mouse_look(s):
    """Mouse look turns the view and holds the cursor at the window's (300, 300)."""
    s.origin = (150, 100)
    s.start_game()
    wx, wy = s.window_geometry()[:2]
    before = s.capture()
    prefix = INTRODUCTION + LOADING

    def toggle_and_print():
        # The game takes its events in order: once z has printed, the click
        # before it has been taken too.
        lines = s.read_stdout().count("\n")
        s.click(300, 300)
        s.key("z")
        deadline = time.time() + 30
        while s.read_stdout().count("\n") == lines:
            check(time.time() < deadline, "z printed nothing after the click")
            time.sleep(0.05)
        return s.read_stdout().splitlines()[-1]

    check(toggle_and_print() == " at -1, 10, 0", "the eye moved before mouse look")  # on
    s.xdotool("mousemove", "--window", s.window, "340", "300")
    deadline = time.time() + 30
    while s.pointer() != (wx + 300, wy + 300):
        check(time.time() < deadline,
              "the cursor was not put back at the window's (300, 300) = screen (%d, %d): at %s"
              % (wx + 300, wy + 300, s.pointer()))
        time.sleep(0.05)
    # The turn shows from the frame after the one that moved the cursor back.
    s.wait_for(lambda p: p.changed_pixels(before) > 500, "the view did not turn")
    time.sleep(0.3)
    turned = s.capture()
    dx, _ = horizontal_shift(before, turned, range(150, 500, 6))
    # 40 pixels right turn the view right by 0.04 radian: the scene moves left
    # by about 0.04 x 724 pixels (the focal length of a 45 degree view).
    check(-40 <= dx <= -18, "the view should have turned right by about 29 columns; "
          "best match at a shift of %d" % dx)
    check(bar_shown(turned), "the overlay moved with the view")
    # The camera's keys act while mouse look is on: R raises the eye, only it.
    s.xdotool("keydown", "r")
    time.sleep(0.3)
    s.xdotool("keyup", "r")
    line = toggle_and_print()  # off again: the held cursor still lies over the game
    m = re.fullmatch(r" at -1, ([0-9.]+), 0", line)
    check(m and float(m.group(1)) > 10.5,
          "holding R with mouse look on should raise only the eye; z printed %r" % line)
    time.sleep(0.3)
    still = s.capture()
    s.xdotool("mousemove", "--window", s.window, "100", "120")
    time.sleep(0.6)
    check(s.pointer() == (wx + 100, wy + 120), "the cursor was moved with mouse look off")
    check(s.capture().mean_difference(still) < 0.5, "the view changed with mouse look off")
    check(s.read_stdout().startswith(prefix), "standard output lost its first lines")


def scenario_resize(s):
    """-geometry sizes the window; a wide or tall window keeps a square 600 x 600
    picture at its lower left, the one a 600 x 600 window shows."""
    s.args = ["-geometry", "800x600"]
    s.start_game()
    grey = (51, 51, 51)  # the clear colour, 0.2

    def strip_problem(p, width, height, strip):
        if (p.width, p.height) != (width, height):
            return "the window is %dx%d" % (p.width, p.height)
        off = p.count(lambda q: q != grey, *strip)
        if off:
            return "%d pixels of the strip beside the picture are not the clear colour" % off
        return None

    def settled(width, height, strip, picture_at, square):
        # Waits for the frames drawn after the reshape, then tells what is wrong.
        def problems(p):
            problem = strip_problem(p, width, height, strip)
            if problem is None and square is not None:
                diff = p.crop(picture_at[0], picture_at[1], 600, 600).mean_difference(square)
                if diff >= 1.0:
                    problem = ("the 600 x 600 picture is not at the lower left (difference %.2f)"
                               % diff)
            return problem, p
        deadline = time.time() + 30
        while True:
            problem, p = problems(s.capture())
            if problem is None:
                return p
            check(time.time() < deadline, "%dx%d window: %s" % (width, height, problem))
            time.sleep(0.2)

    wide = settled(800, 600, (600, 0, 200, 600), (0, 0), None)
    square = wide.crop(0, 0, 600, 600)
    s.xdotool("windowsize", "--sync", s.window, "600", "800")
    settled(600, 800, (0, 0, 600, 200), (0, 200), square)
    s.xdotool("windowsize", "--sync", s.window, "600", "600")
    settled(600, 600, (0, 0, 0, 0), (0, 0), square)


def second_shot(s):
    """From where the dropped ball rests, power 15 along +x: it rolls a few
    seconds across the floor and rests again."""
    s.key(*["Up"] * 29, delay_ms=25)
    s.wait_for(lambda p: reddish(p.at(235, BAR_ROW)), "power did not rise to 15")
    s.key("space")
    s.wait_for(bar_gone, "the second shot did not roll")
    s.wait_for(bar_shown, "the ball never came to rest again", timeout=90)


def softest_shot_on_disk_audio(s):
    """Starts the game with SDL's disk audio driver and shoots at the lowest
    power; returns the file that the driver writes what it plays to."""
    audio = os.path.join(s.scratch, "audio.raw")
    s.env_extra.update({"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": audio})
    s.start_game()
    s.key(*["Down"] * 29, delay_ms=25)
    s.wait_for(lambda p: greenish(p.at(70, BAR_ROW)), "power did not fall to 0.5")
    s.key("space")
    # A slow game may still show the last frame before the shot: wait for the
    # roll, so that the bar showing again means the ball rests.
    s.wait_for(bar_gone, "the shot did not roll")
    return audio


def scenario_sound(s):
    """The shot's sound reaches the audio output; missing sounds are told once."""
    make_wav(os.path.join(s.scratch, "whip.wav"))
    audio = softest_shot_on_disk_audio(s)
    import array
    deadline = time.time() + 20
    while True:
        data = open(audio, "rb").read() if os.path.exists(audio) else b""
        samples = array.array("h")
        samples.frombytes(data[:len(data) // 2 * 2])
        loud = sum(1 for v in samples if abs(v) > 2000)
        if loud > 1000:
            break
        check(time.time() < deadline, "the shot's sound did not reach the audio output "
              "(%d bytes written, %d loud samples)" % (len(data), loud))
        time.sleep(0.2)
    s.wait_for(bar_shown, "the ball never came to rest", timeout=90)
    second_shot(s)
    err = s.read_stderr()
    for name in ("quack.wav", "ooh.wav"):
        check(err.count(name + ":") == 1,
              "the missing %s should be told once on standard error:\n%s" % (name, err))
    check("whip.wav" not in err and "sound:" not in err, "a complaint about working sound:\n" + err)


def make_square_wav(path, seconds, amplitude, sample_width, rate=22050, hertz=100):
    """A square tone of one loudness, so the output shows which sound it is."""
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(sample_width)
        w.setframerate(rate)
        frames = bytearray()
        for i in range(int(seconds * rate)):
            high = (i * hertz * 2 // rate) % 2 == 0
            if sample_width == 1:
                frames.append(128 + (amplitude if high else -amplitude))
            else:
                frames += (amplitude if high else -amplitude).to_bytes(2, "little", signed=True)
        w.writeframes(bytes(frames))


def scenario_sound_replaced(s):
    """A new sound cuts off the one still playing: the ball's first hard bounce,
    about 0.6 s after the shot, cuts the three-second shot sound short."""
    import array
    make_square_wav(os.path.join(s.scratch, "whip.wav"), 3.0, 12000, 2)
    make_square_wav(os.path.join(s.scratch, "quack.wav"), 0.15, 12, 1)  # 8-bit: 12 x 256 = 3072
    make_square_wav(os.path.join(s.scratch, "ooh.wav"), 0.15, 12, 1)
    audio = softest_shot_on_disk_audio(s)
    s.wait_for(bar_shown, "the ball never came to rest", timeout=90)
    time.sleep(3.5)  # all that was queued has been written out
    samples = array.array("h")
    with open(audio, "rb") as f:
        data = f.read()
    samples.frombytes(data[:len(data) // 2 * 2])
    whole_whip = 3.0 * 44100 * 2  # stereo samples at the device's rate
    whip = sum(1 for v in samples if abs(v) >= 10000)
    quack = sum(1 for v in samples if 2000 <= abs(v) <= 4500)
    check(whip > 0.05 * whole_whip, "the shot's sound did not play (%d loud samples)" % whip)
    check(whip < 0.8 * whole_whip,
          "the bounce's sound did not cut the shot's short: %d of %d samples of the shot played"
          % (whip, whole_whip))
    check(quack > 0.1 * 44100 * 2, "the bounce's sound did not play (%d samples)" % quack)
    check(not s.read_stderr().strip() or ".wav" not in s.read_stderr(),
          "complaints about good sound files:\n" + s.read_stderr())


def scenario_scenery(s):
    """The skulls and ghosts glow with the ball's speed and vanish at rest; the
    paddle swings up with the shot, is gone for the rest of the roll and stands
    beside the ball again when it rests."""
    s.start_game()
    s.key(*["Up"] * 10, delay_ms=25)
    aim = s.wait_for(power_reached(20), "power did not rise to 20")
    # The skulls hover up to about two units over the ball, the ghosts drift
    # through the same part of the view: a box around the ball's path.
    start, rest = project(SCENERY_START), project(SCENERY_REST)
    box = (max(0, int(rest[0]) - 70), int(rest[1]) - 150, min(600, int(start[0]) + 90),
           int(start[1]) + 40)
    calm = glow_count(aim, box)
    check(calm < 50, "the skulls or ghosts show while the ball rests: %d bright pixels" % calm)
    check_paddle_at_rest(aim, SCENERY_START, "aiming")

    # The swing lasts 19 steps, a few tenths of a second: capture as fast as
    # possible for a while, look afterwards.
    s.key("space")
    frames = []
    rolled = None
    deadline = time.time() + 30
    while rolled is None or time.time() < rolled + 2.0:
        pic = s.capture()
        if bar_gone(pic) and (not frames or pic.rgb != frames[-1].rgb):
            frames.append(pic)
            rolled = rolled or time.time()
        check(rolled or time.time() < deadline, "the shot did not roll")
    glow = max(glow_count(p, box) for p in frames[:10])
    check(glow > calm + 400, "the skulls and ghosts do not glow while the ball rolls fast: "
          "%d bright pixels, %d at rest" % (glow, calm))

    # Then the paddle, frame by frame: tipping over in the swing, then gone
    # until the ball rests. A slow game is still swinging when the burst ends.
    seen = {"tilted": False, "gone": False}
    shapes = []

    def look(pic):
        pixels = paddle_pixels(pic)
        shapes.append((len(pixels),) + (extent(pixels) if pixels else (0, 0)))
        if not seen["tilted"]:
            if len(pixels) >= 100:
                width, height = extent(pixels)
                # Upright it is twice as tall as wide or more; tipped half
                # way over by the swing it is about as wide as tall.
                seen["tilted"] = 1.5 * width > height
        elif not seen["gone"]:
            seen["gone"] = len(pixels) <= 10
        else:
            check(len(pixels) <= 10, "the paddle showed again while the ball rolled "
                  "(%d pixels)" % len(pixels))

    for pic in frames:
        look(pic)
    del frames
    while True:
        pic = s.capture()
        if not bar_gone(pic):
            break
        look(pic)
        check(time.time() < deadline + 180, "the ball did not come to rest")
    check(seen["tilted"], "the paddle did not swing: no frame showed it tipped over "
          "(paddle pixels, width, height per frame: %s)" % shapes[:40])
    check(seen["gone"], "the paddle still showed when the ball came to rest: it should vanish "
          "once its swing has ended")
    at_rest = s.wait_for(bar_shown, "the power bar did not come back at rest")
    glow_at_rest = glow_count(at_rest, box)
    check(glow_at_rest < calm + 30, "the skulls or ghosts still show once the ball rests: "
          "%d bright pixels" % glow_at_rest)
    check_paddle_at_rest(at_rest, SCENERY_REST, "at rest")


def scenario_window_close(s, send_close):
    """Closing the window ends the game through the normal exit path, sound
    device open and all, with status 0 and nothing said."""
    import subprocess
    make_wav(os.path.join(s.scratch, "whip.wav"))
    s.env_extra.update({"SDL_AUDIODRIVER": "disk",
                        "SDL_DISKAUDIOFILE": os.path.join(s.scratch, "audio.raw")})
    s.start_game()
    s.key("space")
    close_while_rolling(s, send_close)
    check(s.read_stdout() == INTRODUCTION + LOADING,
          "standard output differs:\n%r" % s.read_stdout())


def close_while_rolling(s, send_close):
    """Waits for the shot to roll, closes the window as a window manager
    does, and expects the game to end with status 0."""
    import subprocess
    s.wait_for(bar_gone, "the shot did not roll")
    r = subprocess.run([send_close, s.window], env=s.env(), timeout=10)
    check(r.returncode == 0, "wp-send-close failed")
    try:
        status = s.proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end when its window was closed")
    check(status == 0, "the game ended with status %d:\n%s" % (status, s.read_stderr()))


def scenario_closed_output(s, send_close):
    """A closed standard output does not end the game: it writes the
    introduction, the loading line and the camera's position into a pipe
    nobody reads, plays on, and ends with status 0 when its window is closed."""
    s.start_game(closed_stdout=True)
    s.key("z", "space")
    close_while_rolling(s, send_close)


def scenario_closed_descriptors(s, send_close):
    """A game started with its standard output, error or both closed (`>&-`,
    `2>&-`) shows the course and ends with status 0 when its window is closed.
    The X connection used to take descriptor 1 or 2: the console lines went
    into the display's socket, every frame was black and the close was
    ignored."""
    for closed in ((1,), (2,), (1, 2)):
        try:
            s.start_game(closed_fds=closed)  # waits for a picture
            s.key("z", "space")
            close_while_rolling(s, send_close)
        except Failure as e:
            raise Failure("with descriptors %s closed: %s" % (closed, e))


def stop_game(s):
    os.killpg(s.proc.pid, signal.SIGTERM)
    s.proc.wait(timeout=20)


def scenario_geometry(s):
    """-geometry: a size is the window's; a place alone keeps 600 x 600 (GLUT
    once opened 48240 x 21871); a size below 1, past the screen (1280 x 1024
    here) or past the renderer, or no geometry at all, is refused with status
    2 and the option named, before any window."""
    import subprocess
    for value, size in (("+10+10", (600, 600)), ("700x500-5+5", (700, 500))):
        s.args = ["-geometry", value]
        s.start_game()
        got = s.window_geometry()[2:]
        check(got == size, "-geometry %s opened a window of %s, not %s" % (value, got, size))
        stop_game(s)
    for value in ("0x0", "-1x-1", "abc", "1281x600", "32767x32767", "100000x100000"):
        r = subprocess.run([s.game, "-geometry", value], cwd=s.scratch, env=s.env(),
                           capture_output=True, timeout=60)
        err = r.stderr.decode(errors="replace")
        check(r.returncode == 2 and err.startswith("wraithputt: -geometry"),
              "-geometry %s: status %d, stderr:\n%s" % (value, r.returncode, err))
        check(s.xdotool("search", "--name", "^Wraithputt$", check_status=False) == "",
              "-geometry %s left a window" % value)


def scenario_printable(s):
    """Control bytes in an option's value, an unknown option, a replay's name
    or the paths of its holes reach standard error as \\xHH, never raw."""
    import subprocess
    replay = os.path.join(s.scratch, "replay.txt")
    with open(replay, "wb") as f:
        f.write(b"wraithputt replay 1\nname ann\nhole " + b"a" * 64 +
                b" /no/such/\x1b]0;title\x07.txt\nshot 0 1 rest\n")
    cases = (
        (["--players", "\x1b]0;x\x07,Bob"], 2, "\\x1b]0;x\\x07"),
        (["--stroke-limit", "\x1b[2J"], 2, "\\x1b[2J"),
        (["--name", "a\x1b[2Jb"], 2, None),
        (["--\x1b[2J"], 2, "unknown option --\\x1b[2J"),
        (["--replay", "/no/such/\x1b[2J.txt"], 2, "/no/such/\\x1b[2J.txt: cannot read it"),
        (["missing\x1b[2J.txt"], 1, "missing\\x1b[2J.txt: cannot open the course file"),
        (["--replay", replay], 1, "/no/such/\\x1b]0;title\\x07.txt: cannot open the course file"),
    )
    for args, status, says in cases:
        r = subprocess.run([s.game] + args, cwd=s.scratch, env=s.env(), capture_output=True,
                           timeout=60)
        err = r.stderr.decode("latin-1")
        check(r.returncode == status, "%r: status %d, not %d:\n%s" % (args, r.returncode, status,
                                                                    err))
        raw = [c for c in err if (ord(c) < 0x20 and c != "\n") or ord(c) > 0x7e]
        check(not raw, "%r: raw bytes reach the terminal: %r" % (args, err))
        check(says is None or says in err, "%r: standard error should say %r:\n%s"
              % (args, says, err))


def scenario_no_course(s):
    """Without config.txt the game says why on standard error and ends with status 1."""
    import subprocess
    os.remove(os.path.join(s.scratch, "config.txt"))
    r = subprocess.run([s.game], cwd=s.scratch, env=s.env(), capture_output=True, timeout=60)
    check(r.returncode == 1, "the game ended with status %d" % r.returncode)
    check(r.stdout.decode() == INTRODUCTION, "standard output differs:\n%r" % r.stdout)
    err = r.stderr.decode(errors="replace")
    check(err.count("config.txt: cannot open the course file") == 1,
          "the missing course should be told once:\n" + err)
    check("Sanitizer" not in err and "runtime error" not in err,
          "the sanitizers found a fault:\n" + err)


def scenario_no_audio_device(s):
    """Without an audio device the game plays on silently and says so once."""
    make_wav(os.path.join(s.scratch, "whip.wav"))
    s.env_extra.update({"SDL_AUDIODRIVER": "no-such-driver"})
    s.start_game()
    s.key(*["Down"] * 29, delay_ms=25)
    s.wait_for(lambda p: greenish(p.at(70, BAR_ROW)), "power did not fall to 0.5")
    s.key("space")
    s.wait_for(bar_gone, "the shot did not roll")
    s.wait_for(bar_shown, "the ball never came to rest", timeout=90)
    second_shot(s)
    err = s.read_stderr()
    check(err.count("sound:") == 1, "no audio device should be told once:\n" + err)


def scenario_with_assets(s, course, screenshot, sim):
    """The shipped course and the generated assets: the start view, no complaints,
    and the simulator's holing shot holes the ball in the game too."""
    s.start_game()
    pic = s.capture()
    check(bar_shown(pic), "no power bar in the start view")
    check(s.read_stdout() == INTRODUCTION + LOADING,
          "standard output differs:\n%r" % s.read_stdout())
    err = s.read_stderr()
    check("cannot" not in err and "not a" not in err,
          "the generated assets were not all taken:\n" + err)
    if screenshot:
        pic.save_png(screenshot)
    if sim:
        play_solved_shot(s, sim, course)


def play_solved_shot(s, sim, course):
    """The simulator's best holing shot from the start, aimed with the arrow
    keys and played in the game: the score text must follow."""
    import json
    import subprocess
    r = subprocess.run([sim, "--course", course, "--solve"], capture_output=True, text=True,
                       timeout=240)
    check(r.returncode == 0, "wraithputt-sim --solve failed: " + r.stderr)
    shots = [json.loads(line)["solve"] for line in r.stdout.splitlines()]
    # The arrows reach angles in steps of 3 degrees and powers in steps of 0.5.
    shots = [x for x in shots if x["angle"] % 3 == 0 and (x["power"] * 2) % 1 == 0
             and 0.5 <= x["power"] <= 40]
    check(shots, "the course has no holing shot from its start")
    angle, power = int(shots[0]["angle"]), shots[0]["power"]
    keys = (["Left"] * (angle // 3) if angle <= 180 else ["Right"] * ((360 - angle) // 3))
    steps = int(round((power - 15) * 2))
    keys += ["Up"] * steps if steps > 0 else ["Down"] * -steps
    if keys:
        s.key(*keys, delay_ms=25)
    s.wait_for(power_reached(power), "the power did not reach %g" % power)
    time.sleep(0.3)
    s.key("space")
    s.wait_for(bar_gone, "the shot did not roll")
    pic = s.wait_for(score_shown, "no score text after the solved shot (angle %d, power %g)"
                     % (angle, power), timeout=240)
    check(bar_gone(pic), "the power bar shows beside the score text")
    check(s.read_stdout() == INTRODUCTION + LOADING,
          "standard output differs after the shot:\n%r" % s.read_stdout())


def find_top_window(s, title):
    """The visible top-level window with this title, or None. SDL gives its box a
    UTF-8 title, which xdotool's --name search does not read but getwindowname does."""
    for w in s.xdotool("search", "--maxdepth", "1", "--onlyvisible", "--class", "",
                       check_status=False).split():
        if s.xdotool("getwindowname", w, check_status=False).rstrip("\n") == title:
            return w
    return None


def scenario_message_box(s, probe, send_close):
    """The message box shows caption and text, and closes on OK, Return or Escape,
    at the window manager's request, or when its window is destroyed (SDL then
    says so on standard error, and the message follows it there)."""
    import subprocess
    text = "First line of the message\nand a second, longer line of the message"
    caption = "Probe caption"
    for close in ("Return", "Escape", "click", "KP_Enter", "window manager", "destroyed"):
        p = subprocess.Popen([probe, text, caption], env=s.env(), stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, start_new_session=True)
        try:
            deadline = time.time() + 15
            while True:
                s.window = find_top_window(s, caption)
                if s.window:
                    break
                check(p.poll() is None, "the probe ended before its box showed")
                check(time.time() < deadline, "no message box with the caption appeared")
                time.sleep(0.1)
            time.sleep(0.3)
            pic = s.capture()
            if close == "Return":
                pic.save_png(os.path.join(s.scratch, "message_box.png"))
            # The box's own colour is its commonest; the OK button is what
            # differs from it in the lower part, the text what differs above.
            counts = {}
            for y in range(pic.height):
                for x in range(pic.width):
                    counts[pic.at(x, y)] = counts.get(pic.at(x, y), 0) + 1
            back = max(counts, key=counts.get)

            def differs(q):
                return sum(abs(a - b) for a, b in zip(q, back)) > 60
            top = pic.height * 3 // 5
            button = [(x, y) for y in range(top, pic.height) for x in range(pic.width)
                      if differs(pic.at(x, y))]
            check(button, "no OK button in the lower part of the box")
            bx0, bx1 = min(x for x, _ in button), max(x for x, _ in button)
            by0, by1 = min(y for _, y in button), max(y for _, y in button)
            text_pixels = pic.count(differs, 0, 0, pic.width, by0)
            check(pic.width > 250 and text_pixels > 200,
                  "the box should be wide enough for its text and show it (%dx%d, %d text pixels)"
                  % (pic.width, pic.height, text_pixels))
            # A click beside the button, or another key, leaves the box open.
            s.click(5, 5)
            s.key("a")
            time.sleep(0.3)
            check(p.poll() is None, "the box closed on a click beside its button")
            if close == "click":
                s.click((bx0 + bx1) // 2, (by0 + by1) // 2)
            elif close == "window manager":
                r = subprocess.run([send_close, s.window], env=s.env(), timeout=10)
                check(r.returncode == 0, "wp-send-close failed")
            elif close == "destroyed":
                s.xdotool("windowclose", s.window)  # its window taken away
            else:
                s.xdotool("windowfocus", "--sync", s.window)
                s.key(close)
            out, err = p.communicate(timeout=10)
            check(p.returncode == 0 and out == b"closed\n",
                  "the box did not close with %s: %r %r" % (close, out, err))
        finally:
            if p.poll() is None:
                p.kill()
                p.wait()
    # Without a display the message goes to standard error.
    env = dict(s.env())
    env.pop("DISPLAY")
    r = subprocess.run([probe, "Nothing to show it on", "No display"], env=env,
                       capture_output=True, timeout=10)
    check(r.returncode == 0 and r.stdout == b"closed\n"
          and r.stderr == b"No display: Nothing to show it on\n",
          "without a display: %r %r" % (r.stdout, r.stderr))


SCENARIOS = {
    "console": ("bounce_course.txt", scenario_console),
    "power_bar": ("bounce_course.txt", scenario_power_bar),
    "rolling": ("bounce_course.txt", scenario_rolling),
    "holed": ("hole_course.txt", scenario_holed),
    "mouse_look": ("bounce_course.txt", scenario_mouse_look),
    "resize": ("bounce_course.txt", scenario_resize),
    "sound": ("bounce_course.txt", scenario_sound),
    "sound_replaced": ("bounce_course.txt", scenario_sound_replaced),
    "no_audio_device": ("bounce_course.txt", scenario_no_audio_device),
    "window_close": ("bounce_course.txt", None),
    "closed_output": ("bounce_course.txt", None),
    "closed_descriptors": ("bounce_course.txt", None),
    "geometry": ("bounce_course.txt", scenario_geometry),
    "printable": ("bounce_course.txt", scenario_printable),
    "no_course": ("bounce_course.txt", scenario_no_course),
    "scenery": ("scenery_course.txt", scenario_scenery),
}

ASSET_FILES = ("texture1.bmp", "sky.bmp", "brick.bmp", "rock.bmp", "groundtile.bmp",
               "skulltest.ms3d", "goblin.ms3d", "stones.ms3d", "paddle.ms3d", "ghostbig.ms3d",
               "whip.wav", "quack.wav", "ooh.wav")


def check_fixtures(sim, fixtures):
    """The courses do what the scenarios count on, by the game's own physics."""
    import json
    import subprocess

    def play(course, *shots):
        args = [sim, "--course", os.path.join(fixtures, course)]
        for shot in shots:
            args += ["--shot", shot]
        r = subprocess.run(args, capture_output=True, text=True, timeout=90)
        check(r.returncode == 0, "wraithputt-sim failed: " + r.stderr)
        return [json.loads(line) for line in r.stdout.splitlines()]

    rest, again = play("bounce_course.txt", "0,0.5", "0,15")
    check(again["outcome"] == "rest" and again["steps"] > 200,
          "the bounce course's second shot should roll a while and rest: %s" % again)
    check(rest["outcome"] == "rest" and rest["steps"] > 200,
          "the bounce course's shot should bounce a while and rest: %s" % rest)
    check(all(abs(a - b) < 1e-5 for a, b in zip(rest["position"], BOUNCE_REST)),
          "the bounce course's ball rests at %s, not %s" % (rest["position"], BOUNCE_REST))
    scenery = play("scenery_course.txt", "0,20")[0]
    check(scenery["outcome"] == "rest" and scenery["steps"] > 400
          and all(abs(a - b) < 1e-4 for a, b in zip(scenery["position"], SCENERY_REST)),
          "the scenery course's shot should roll a while and rest at %s: %s"
          % (SCENERY_REST, scenery))
    holed = play("hole_course.txt", "0,0.5")[0]
    check(holed["outcome"] == "holed", "the hole course's first shot should hole it: %s" % holed)
    miss, hit = play("hole_course.txt", "90,0.5", "0,0.5")
    check(miss["outcome"] == "out" and hit["outcome"] == "holed" and hit["strokes"] == 2,
          "a miss along -z, then the holing shot: %s, %s" % (miss, hit))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--fixtures", required=True)
    ap.add_argument("--scenario", required=True,
                    choices=sorted(SCENARIOS) + ["fixtures", "with_assets", "message_box",
                                                 "gl_state"])
    ap.add_argument("--probe", help="message_box, gl_state: the probe program to run")
    ap.add_argument("--send-close", help="message_box: the program that closes a window "
                    "the way a window manager does")
    ap.add_argument("--sim")
    ap.add_argument("--assets", help="the folder the generated assets are built in")
    ap.add_argument("--course", help="the real course file, for with_assets")
    ap.add_argument("--screenshot", help="with_assets: save the start view here (PNG)")
    args = ap.parse_args()

    if args.scenario == "fixtures":
        check_fixtures(args.sim, args.fixtures)
        print("fixtures: passed")
        return 0

    for tool in ("Xvfb", "xdotool", "xwd"):
        check(shutil.which(tool), "%s is not installed (Debian: xvfb, xdotool, x11-apps)" % tool)

    scratch = make_scratch("wraithputt-e2e-")

    def body():
        if args.scenario == "gl_state":
            import subprocess
            with GameSession(None, scratch) as s:
                r = subprocess.run([os.path.abspath(args.probe)], env=s.env(), cwd=scratch,
                                   timeout=120)
                check(r.returncode == 0, "the GL state probe failed (status %d)" % r.returncode)
        elif args.scenario == "message_box":
            with GameSession(None, scratch) as s:
                scenario_message_box(s, os.path.abspath(args.probe),
                                     os.path.abspath(args.send_close))
        elif args.scenario == "with_assets":
            course = args.course
            missing = [f for f in ASSET_FILES
                       if not args.assets or not os.path.exists(os.path.join(args.assets, f))]
            if missing or not course or not os.path.exists(course):
                print("with_assets: skipped, not built: %s" % (missing or [course]))
                return SKIP
            for f in ASSET_FILES:
                shutil.copy(os.path.join(args.assets, f), scratch)
            shutil.copy(course, os.path.join(scratch, "config.txt"))
            with GameSession(os.path.abspath(args.game), scratch) as s:
                play_watched(s, scratch, lambda: scenario_with_assets(
                    s, os.path.abspath(course), args.screenshot,
                    None if args.screenshot else args.sim))
        else:
            course, run = SCENARIOS[args.scenario]
            if args.scenario in ("window_close", "closed_output", "closed_descriptors"):
                send_close = os.path.abspath(args.send_close)
                scenario = {"window_close": scenario_window_close,
                            "closed_output": scenario_closed_output,
                            "closed_descriptors": scenario_closed_descriptors}[args.scenario]
                run = lambda s: scenario(s, send_close)  # noqa: E731
            if args.scenario == "scenery":
                missing = [f for f in SCENERY_MODELS
                           if not args.assets or not os.path.exists(os.path.join(args.assets, f))]
                if missing:
                    print("scenery: skipped, not built: %s" % missing)
                    return SKIP
                for f in SCENERY_MODELS:  # only these: goblins and stones would share colours
                    shutil.copy(os.path.join(args.assets, f), scratch)
            shutil.copy(os.path.join(args.fixtures, course), os.path.join(scratch, "config.txt"))
            with GameSession(os.path.abspath(args.game), scratch) as s:
                play_watched(s, scratch, lambda: run(s))
        return 0

    return run_scenario(args.scenario, scratch, body)


if __name__ == "__main__":
    sys.exit(main())
