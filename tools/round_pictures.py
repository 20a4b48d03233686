#!/usr/bin/env python3
"""Takes the README's pictures of the wraith, of the players' table and of the chase.

    tools/round_pictures.py BUILD_DIR OUT_DIR [NAME...]

Plays the built game in BUILD_DIR/game (its textures, models and round/) under
a private Xvfb server, with a home and data folder of its own in a scratch
folder (never the player's), and saves the 600 x 600 window in OUT_DIR:

  wraith.png   the first hole played once for a best, then again: the wraith
               rolls that best beside a shorter first stroke
  players.png  four players on the first hole, Bob picked up at a stroke
               limit of 2: the table of every player's score
  chase.png    the first hole's long roll off the back rail, the eye riding
               behind the rolling ball

With NAMEs (e.g. "wraith"), only those pictures are taken. Needs Xvfb,
xdotool and xwd, like the end-to-end tests.
"""

import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, HERE)
from round_e2e import (LONG_ROLL, RECORD_ROUTES, STATUS_BAND, Aim,  # noqa: E402
                       line_pixels, next_hole, play_hole, play_players, status_shown)
import round_e2e  # noqa: E402
from screenshots import Session  # noqa: E402
from xsession import Failure  # noqa: E402

HOLE = "round/hole1.txt"
ROUTE = RECORD_ROUTES[0]  # the first hole in two strokes
# A first stroke a little shorter than the best's and beside it, so both balls
# rest in view.
SHORT_FIRST = (36, 11.0)
# Away from the hole, and long enough a roll to be seen rolling: the stroke
# limit picks the ball up after two.
MISS = (270, 6.0, None)


def wraith(game, game_dir, out):
    with Session(game, game_dir, env_extra={"SDL_AUDIODRIVER": "dummy"}) as s:
        s.args = ["--name", "Ann", HOLE]
        s.start_game()
        s.key("a")  # the follow off: the strokes are aimed from where the last left the aim
        course = os.path.join(game_dir, HOLE)
        play_hole(s, Aim(), 1, ROUTE, course)
        next_hole(s, HOLE)  # the round again, now with a best on the hole
        s.wait_for(status_shown, "no status line on the second round", timeout=60)
        aim = Aim()
        aim.toward(course, power=15.0)
        aim.set(s, *SHORT_FIRST)
        s.key("space")
        s.wait_for(lambda p: line_pixels(p, STATUS_BAND) < 20, "the second shot did not roll")
        s.wait_for(status_shown, "no rest after the second shot", timeout=240)
        time.sleep(0.5)
        s.capture().save_png(out)


def players(game, game_dir, out):
    names = ["Ann", "Bob", "Cy", "Di"]
    with Session(game, game_dir, env_extra={"SDL_AUDIODRIVER": "dummy"}) as s:
        s.args = ["--players", ",".join(names), "--stroke-limit", "2", HOLE]
        s.start_game()
        course = os.path.join(game_dir, HOLE)
        # The round's player helper keeps its frames in a folder; the table is the one wanted.
        with tempfile.TemporaryDirectory() as shots:
            try:
                play_players(s, names, [HOLE], [course], [[ROUTE, [MISS, MISS], ROUTE, ROUTE]],
                             shots, "readme")
            except Failure:
                s.capture().save_png(out + ".failed.png")
                raise
            shutil.copy(os.path.join(shots, "players_readme_table.png"), out)


def chase(game, game_dir, out):
    with Session(game, game_dir, env_extra={"SDL_AUDIODRIVER": "dummy"}) as s:
        s.args = [HOLE]
        s.start_game()
        s.wait_for(status_shown, "no status line on the first hole", timeout=60)
        aim = Aim()
        aim.toward(os.path.join(game_dir, HOLE), power=15.0)
        aim.set(s, *LONG_ROLL)
        s.key("space")
        s.wait_for(lambda p: line_pixels(p, STATUS_BAND) < 20, "the long roll did not roll")
        time.sleep(1.2)  # off the back rail and on its way back
        s.capture().save_png(out)


PICTURES = {"wraith": wraith, "players": players, "chase": chase}


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    game_dir = os.path.abspath(os.path.join(argv[1], "game"))
    # The aim the round sets comes from the simulator, as in the round tests.
    round_e2e.SIM = os.path.abspath(os.path.join(argv[1], "tools", "wraithputt-sim"))
    game = os.path.join(game_dir, "wraithputt")
    out = os.path.abspath(argv[2])
    wanted = argv[3:] or list(PICTURES)
    os.makedirs(out, exist_ok=True)
    for name in wanted:
        if name not in PICTURES:
            sys.stderr.write("unknown picture %s (wraith, players, chase)\n" % name)
            return 2
        picture = os.path.join(out, name + ".png")
        try:
            PICTURES[name](game, game_dir, picture)
        except Failure as e:
            sys.stderr.write("%s: %s\n" % (name, e))
            return 1
        print(picture)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
