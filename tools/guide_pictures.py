#!/usr/bin/env python3
"""Takes the README's pictures of the guide and the trail.

    tools/guide_pictures.py BUILD_DIR OUT_DIR [NAME...]

Plays the first hole of the round in the built game in BUILD_DIR/game under a
private Xvfb server, with a home and data folder of its own in a scratch
folder (never the player's), and saves the 600 x 600 window in OUT_DIR:

  guide.png         from the tee, the aim turned onto the block between tee
                    and hole: the guide runs to it and bounces off it
  guide-trail.png   the first stroke of the solver's route has rested on the
                    mat and the eye has glided behind the ball: the guide
                    runs to the hole, the stroke's trail comes in from the tee
  guide-trail-v.png the same seen from v: the guide and the arrow drawn thick

With NAMEs (e.g. "guide"), only those pictures are taken. Needs Xvfb,
xdotool and xwd, like the end-to-end tests.
"""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, HERE)
from round_e2e import (RECORD_ROUTES, STATUS_BAND, Aim,  # noqa: E402
                       line_pixels, status_shown)
import round_e2e  # noqa: E402
from screenshots import Session  # noqa: E402
from xsession import Failure  # noqa: E402

HOLE = "round/hole1.txt"
# From the tee, eight presses right of the hole onto the block, at power 20.
ONTO_THE_BLOCK = (66, 20.0)


def on_the_tee(s, game_dir):
    s.args = [HOLE]
    s.start_game()
    s.wait_for(status_shown, "no status line on the tee", timeout=60)
    aim = Aim()
    aim.toward(os.path.join(game_dir, HOLE), power=15.0)
    return aim


def guide(s, game_dir, out):
    aim = on_the_tee(s, game_dir)
    aim.set(s, *ONTO_THE_BLOCK)
    time.sleep(0.5)
    s.capture().save_png(out["guide"])


def trail(s, game_dir, out):
    aim = on_the_tee(s, game_dir)
    aim.set(s, *RECORD_ROUTES[0][0])
    s.key("space")
    s.wait_for(lambda p: line_pixels(p, STATUS_BAND) < 20, "the stroke did not roll")
    s.wait_for(status_shown, "the stroke did not rest", timeout=120)
    time.sleep(1.0)  # the glide behind the ball takes half a second
    s.capture().save_png(out["guide-trail"])
    s.key("v")
    time.sleep(0.8)
    s.capture().save_png(out["guide-trail-v"])


# Each picture and the play that takes it (one play takes two).
PICTURES = {"guide": guide, "guide-trail": trail, "guide-trail-v": trail}


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    game_dir = os.path.abspath(os.path.join(argv[1], "game"))
    # The aim the round sets comes from the simulator, as in the round tests.
    round_e2e.SIM = os.path.abspath(os.path.join(argv[1], "tools", "wraithputt-sim"))
    game = os.path.join(game_dir, "wraithputt")
    out_dir = os.path.abspath(argv[2])
    wanted = argv[3:] or list(PICTURES)
    for name in wanted:
        if name not in PICTURES:
            sys.stderr.write("unknown picture %s (%s)\n" % (name, ", ".join(PICTURES)))
            return 2
    os.makedirs(out_dir, exist_ok=True)
    scratch = os.path.join(out_dir, ".guide-pictures")
    os.makedirs(scratch, exist_ok=True)
    plays = []
    for name in wanted:
        if PICTURES[name] not in plays:
            plays.append(PICTURES[name])
    try:
        for play in plays:
            # Every picture a play takes goes to the scratch folder; the ones
            # asked for are kept.
            out = {n: os.path.join(scratch, n + ".png") for n, p in PICTURES.items() if p is play}
            try:
                with Session(game, game_dir, env_extra={"SDL_AUDIODRIVER": "dummy"}) as s:
                    play(s, game_dir, out)
            except Failure as e:
                sys.stderr.write("%s: %s\n" % (play.__name__, e))
                return 1
            for name, path in out.items():
                if name in wanted:
                    os.replace(path, os.path.join(out_dir, name + ".png"))
                    print(os.path.join(out_dir, name + ".png"))
    finally:
        for f in os.listdir(scratch):
            os.remove(os.path.join(scratch, f))
        os.rmdir(scratch)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
