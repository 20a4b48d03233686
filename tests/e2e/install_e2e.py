#!/usr/bin/env python3
"""The game as a player installs it: into a scratch prefix with cmake --install,
or from the Debian package unpacked with dpkg-deb, started from its launcher
under Xvfb. Exit status 0: passed, 1: failed, 77: skipped.

  install_e2e.py --scenario launcher|installed|deb --build BUILD_DIR
                 --cmake CMAKE [--cpack CPACK]
"""

import argparse
import os
import shutil
import stat
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_e2e import INTRODUCTION, LOADING, bar_shown  # noqa: E402
from xsession import (SKIP, GameSession, check, make_scratch,  # noqa: E402
                      run_scenario)

DATA_FILES = ("config.txt", "texture1.bmp", "sky.bmp", "brick.bmp", "rock.bmp", "groundtile.bmp",
              "skulltest.ms3d", "goblin.ms3d", "stones.ms3d", "paddle.ms3d", "ghostbig.ms3d",
              "whip.wav", "quack.wav", "ooh.wav")

# The layout under the prefix (bin, the game off the PATH, the data folder).
LAUNCHER = "bin/wraithputt"
GAME = "libexec/wraithputt/wraithputt"
DATA = "share/wraithputt"


def install(cmake, build, prefix):
    r = subprocess.run([cmake, "--install", build, "--prefix", prefix], capture_output=True,
                       text=True, timeout=120)
    check(r.returncode == 0, "cmake --install failed:\n" + r.stdout + r.stderr)


def read_png(path):
    """Width, height, colour type and the rows of an 8-bit PNG without filters."""
    data = open(path, "rb").read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG" % path)
    at, idat, header = 8, b"", None
    while at < len(data):
        (n,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + n]
        (crc,) = struct.unpack(">I", data[at + 8 + n:at + 12 + n])
        check(zlib.crc32(kind + body) == crc, "bad CRC in the %r chunk of %s" % (kind, path))
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + n
    check(header is not None, "no IHDR in " + path)
    width, height, depth, colour = header[:4]
    raw = zlib.decompress(idat)
    stride = 1 + width * 4
    check(depth == 8 and colour == 6 and len(raw) == stride * height,
          "%s: expected 8-bit RGBA rows, got %s" % (path, header))
    check(all(raw[y * stride] == 0 for y in range(height)), "filtered rows in " + path)
    return width, height, [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]


# Everything installed lies under these (the README's uninstall removes them).
INSTALLED = ("bin/wraithputt", "bin/wraithputt-sim", "bin/wraithputt-inspect",
             "libexec/wraithputt/", "share/wraithputt/", "share/applications/wraithputt.desktop",
             "share/icons/hicolor/128x128/apps/wraithputt.png")


def check_layout(root):
    """What a desktop expects to find under the prefix `root`, and nothing else."""
    for folder, _, files in os.walk(root):
        for f in files:
            path = os.path.relpath(os.path.join(folder, f), root)
            check(any(path == p or (p.endswith("/") and path.startswith(p)) for p in INSTALLED),
                  "%s is installed, but the README's uninstall would leave it" % path)
    launcher = os.path.join(root, LAUNCHER)
    check(os.access(launcher, os.X_OK) and open(launcher, "rb").read(2) == b"#!",
          "no launcher script at " + launcher)
    game = os.path.join(root, GAME)
    check(os.access(game, os.X_OK) and open(game, "rb").read(4) == b"\x7fELF",
          "no game executable at " + game)
    for tool in ("wraithputt-sim", "wraithputt-inspect"):
        check(os.access(os.path.join(root, "bin", tool), os.X_OK), "no %s in bin/" % tool)
    missing = [f for f in DATA_FILES if not os.path.isfile(os.path.join(root, DATA, f))]
    check(not missing, "data files missing from %s: %s" % (DATA, missing))

    desktop = open(os.path.join(root, "share/applications/wraithputt.desktop")).read()
    entries = dict(line.split("=", 1) for line in desktop.splitlines() if "=" in line)
    check(desktop.startswith("[Desktop Entry]\n") and entries.get("Type") == "Application"
          and entries.get("Exec") == "wraithputt" and entries.get("Icon") == "wraithputt"
          and "Game" in entries.get("Categories", "").split(";"),
          "the desktop entry is not one a menu shows:\n" + desktop)
    width, height, rows = read_png(os.path.join(root, "share/icons/hicolor/128x128/apps/"
                                                "wraithputt.png"))
    check((width, height) == (128, 128), "the icon is %dx%d, not 128x128" % (width, height))
    alpha = [row[3::4] for row in rows]
    check(alpha[0][0] == 0 and alpha[64][64] == 255,
          "the icon should be a tile with clear corners (corner alpha %d, centre %d)"
          % (alpha[0][0], alpha[64][64]))
    colours = {bytes(row[x:x + 3]) for row in rows for x in range(0, len(row), 4)}
    check(len(colours) > 100, "the icon is nearly flat (%d colours)" % len(colours))


def play_from(root, scratch):
    """Starts the installed launcher from an unrelated folder: the game must find
    its data, draw the start view and say nothing about missing files."""
    # The game runs elsewhere; the scratch folder is only where it is started.
    elsewhere = os.path.join(scratch, "elsewhere")
    os.makedirs(elsewhere, exist_ok=True)
    with GameSession(os.path.join(root, LAUNCHER), elsewhere, logs=scratch) as s:
        s.start_game()
        s.wait_for(bar_shown, "the installed game shows no power bar")
        out = s.read_stdout()
        if os.path.exists(os.path.join(root, DATA, "round", "hole1.txt")):
            check(out.startswith(INTRODUCTION) and "Loading from config file" in out,
                  "the round's standard output differs:\n%r" % out)
        else:
            check(out == INTRODUCTION + LOADING, "standard output differs:\n%r" % out)
        err = s.read_stderr()
        check("cannot" not in err and "not a" not in err and "Sanitizer" not in err
              and "runtime error" not in err, "complaints from the installed game:\n" + err)
    check(os.listdir(elsewhere) == [], "the game wrote files where it was started")


# ----------------------------------------------------------------- scenarios


def scenario_launcher(args, scratch):
    """The launcher's choices, with a stand-in that records what it was given."""
    root = os.path.join(scratch, "prefix")
    install(args.cmake, args.build, root)
    log = os.path.join(scratch, "game.log")
    game = os.path.join(root, GAME)
    with open(game, "w") as f:
        f.write('#!/bin/sh\npwd > "$WP_LOG"\nfor a do printf "%s\\n" "$a" >> "$WP_LOG"; done\n'
                'exit 3\n')
    os.chmod(game, stat.S_IRWXU)
    data = os.path.realpath(os.path.join(root, DATA))
    shutil.rmtree(os.path.join(data, "round"), ignore_errors=True)
    here = os.path.join(scratch, "here")
    os.makedirs(here)
    open(os.path.join(here, "my course.txt"), "w").close()
    # Started through a link from another folder, as from /usr/games.
    link = os.path.join(scratch, "link-to-launcher")
    os.symlink(os.path.join(root, LAUNCHER), link)

    def run(*argv):
        env = dict(os.environ, WP_LOG=log)
        r = subprocess.run([link] + list(argv), cwd=here, env=env, timeout=30,
                           capture_output=True, text=True)
        check(r.returncode == 3, "the launcher did not end with the game's status: %d %s"
              % (r.returncode, r.stderr))
        lines = open(log).read().split("\n")[:-1]
        check(lines[0] == data, "the game ran in %s, not in its data folder %s" % (lines[0], data))
        return lines[1:]

    got = run()
    check(got == [], "without a round, the launcher should pass nothing: %s" % got)
    os.makedirs(os.path.join(data, "round"))
    for name in ("hole10.txt", "hole2.txt", "hole1.txt", "hole9.txt", "notes.txt", "hole.txt"):
        open(os.path.join(data, "round", name), "w").close()
    got = run()
    check(got == ["round/hole1.txt", "round/hole2.txt", "round/hole9.txt", "round/hole10.txt"],
          "the round should be its holes in the order of their numbers: %s" % got)
    got = run("-geometry", "800x600", "my course.txt", "round/hole2.txt", "/no/such/file")
    check(got == ["-geometry", "800x600", os.path.join(here, "my course.txt"), "round/hole2.txt",
                  "/no/such/file"],
          "arguments should pass on, a file here made absolute: %s" % got)
    # An option's value is not a file, though a file of that name lies here:
    # --stroke-limit 3 was refused as /path/3, --name Ann kept records as /path/Ann.
    for name in ("3", "Ann", "Ann,Bob", ":1", "60", "replay.txt", "-odd.txt"):
        open(os.path.join(here, name), "w").close()
    absolute = lambda name: os.path.join(here, name)  # noqa: E731
    for argv, passed in (
            (["--stroke-limit", "3", "Ann"], ["--stroke-limit", "3", absolute("Ann")]),
            (["--name", "Ann", "3"], ["--name", "Ann", absolute("3")]),
            (["--players", "Ann,Bob", "--max-fps", "60", "3"],
             ["--players", "Ann,Bob", "--max-fps", "60", absolute("3")]),
            (["-display", ":1", "-geometry", "3", "Ann"],
             ["-display", ":1", "-geometry", "3", absolute("Ann")]),
            (["--replay", "replay.txt"], ["--replay", absolute("replay.txt")]),
            (["--", "-odd.txt", "--name"], ["--", absolute("-odd.txt"), "--name"]),
            (["3", "--", "3"], [absolute("3"), "--", absolute("3")])):
        got = run(*argv)
        check(got == passed, "%s should pass on as %s, not %s" % (argv, passed, got))


def scenario_installed(args, scratch):
    root = os.path.join(scratch, "prefix")
    install(args.cmake, args.build, root)
    check_layout(root)
    r = subprocess.run([os.path.join(root, "bin/wraithputt-sim"), "--course",
                        os.path.join(root, DATA, "config.txt"), "--shot", "0,0.5"],
                       capture_output=True, text=True, timeout=120)
    check(r.returncode == 0 and r.stdout.startswith("{"),
          "the installed simulator failed: %s %s" % (r.stdout, r.stderr))
    play_from(root, scratch)


def scenario_deb(args, scratch):
    for tool in ("dpkg-deb", "dpkg-shlibdeps", "file"):
        if not shutil.which(tool):
            print("deb: skipped, %s is not installed (Debian: dpkg-dev, file)" % tool)
            return SKIP
    out = os.path.join(scratch, "package")
    r = subprocess.run([args.cpack, "-G", "DEB", "--config",
                        os.path.join(args.build, "CPackConfig.cmake"), "-B", out],
                       capture_output=True, text=True, timeout=300)
    check(r.returncode == 0, "cpack failed:\n" + r.stdout + r.stderr)
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    check(len(debs) == 1, "cpack should make one .deb: %s" % debs)
    deb = os.path.join(out, debs[0])

    def field(name):
        return subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True,
                              check=True).stdout.strip()
    check(field("Package") == "wraithputt", "the package is called %r" % field("Package"))
    depends = field("Depends")
    for library in ("libsdl2-2.0-0", "libglut", "libglu1", "libx11-6", "libc6"):
        check(library in depends, "the package does not depend on %s: %s" % (library, depends))
    root = os.path.join(scratch, "unpacked")
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True, timeout=60)
    usr = os.path.join(root, "usr")
    check_layout(usr)
    play_from(usr, scratch)


SCENARIOS = {"launcher": scenario_launcher, "installed": scenario_installed, "deb": scenario_deb}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    ap.add_argument("--build", required=True, help="the build folder to install from")
    ap.add_argument("--cmake", default="cmake")
    ap.add_argument("--cpack", default="cpack")
    args = ap.parse_args()
    args.build = os.path.abspath(args.build)
    scratch = make_scratch("wraithputt-install-")

    def body():
        if args.scenario != "launcher":
            for tool in ("Xvfb", "xdotool", "xwd"):
                check(shutil.which(tool), "%s is not installed (Debian: xvfb, xdotool, x11-apps)"
                      % tool)
        return SCENARIOS[args.scenario](args, scratch)

    return run_scenario(args.scenario, scratch, body)


if __name__ == "__main__":
    sys.exit(main())
