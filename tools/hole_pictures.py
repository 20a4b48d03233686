#!/usr/bin/env python3
"""Takes the pictures of docs/holes.md: each hole's start view, and its map.

    tools/hole_pictures.py BUILD_DIR OUT_DIR [MAP_TOOL]

For each holeN.txt in the build's game/round/ the built game is started under a private Xvfb
server in a scratch folder that holds the game's assets and the hole as its
config.txt, so the window opens on the hole's own camera; the 600 x 600
window is saved as OUT_DIR/holeN-start.png. With MAP_TOOL (a script that
draws a course file over the courtyard's map as SVG: MAP_TOOL OUT.svg COURSE)
the map is drawn too and turned into OUT_DIR/holeN-map.png by rsvg-convert
(Debian: librsvg2-bin). Needs Xvfb, xdotool and xwd, like the end-to-end tests.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from xsession import Failure, GameSession  # noqa: E402


def scratch_for(game_dir, hole):
    """A folder with every file of the game directory, and the hole as config.txt."""
    d = tempfile.mkdtemp(prefix="wraithputt-hole-")
    for name in os.listdir(game_dir):
        if name in ("config.txt", "round"):
            continue
        os.symlink(os.path.join(game_dir, name), os.path.join(d, name))
    shutil.copy(hole, os.path.join(d, "config.txt"))
    return d


def start_view(game_dir, hole, out):
    scratch = scratch_for(game_dir, hole)
    try:
        with GameSession(os.path.join(scratch, "wraithputt"), scratch, screen="1024x768x24",
                         env_extra={"SDL_AUDIODRIVER": "dummy"}) as s:
            s.start_game()
            time.sleep(1.0)  # a few frames, so the picture is settled
            s.capture().save_png(out)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def draw_map(tool, hole, out):
    with tempfile.TemporaryDirectory() as d:
        svg = os.path.join(d, "map.svg")
        subprocess.run([sys.executable, tool, svg, hole], check=True)
        subprocess.run(["rsvg-convert", svg, "-o", out], check=True)


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    game_dir = os.path.abspath(os.path.join(argv[1], "game"))
    out = argv[2]
    tool = argv[3] if len(argv) > 3 else None
    os.makedirs(out, exist_ok=True)
    round_dir = os.path.join(game_dir, "round")
    names = os.listdir(round_dir) if os.path.isdir(round_dir) else []
    numbers = sorted(int(m.group(1)) for m in map(re.compile(r"hole(\d+)\.txt$").match, names) if m)
    if not numbers:
        sys.stderr.write("%s: no holes (build the game first)\n" % round_dir)
        return 1
    for n in numbers:
        hole = os.path.join(round_dir, "hole%d.txt" % n)
        picture = os.path.join(out, "hole%d-start.png" % n)
        try:
            start_view(game_dir, hole, picture)
        except Failure as e:
            sys.stderr.write("hole %d: %s\n" % (n, e))
            return 1
        print(picture)
        if tool:
            picture = os.path.join(out, "hole%d-map.png" % n)
            draw_map(tool, hole, picture)
            print(picture)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
