#!/usr/bin/env python3
"""The game as a player installs it: into a scratch prefix with cmake --install,
or from the Debian package unpacked with dpkg-deb, started from its launcher
under Xvfb; and the package as a distribution takes it, through lintian,
appstreamcli, desktop-file-validate and man. Exit status 0: passed, 1: failed,
77: skipped.

  install_e2e.py --scenario launcher|installed|deb|package --build BUILD_DIR
                 --cmake CMAKE [--cpack CPACK]
"""

import argparse
import gzip
import os
import re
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

# The layouts under the prefix: where the launcher and the tools go, and the
# data folder. "games" is Debian's, under /usr (the package); "prefix" is
# that of any other prefix (~/.local, /usr/local).
LAYOUTS = {"prefix": ("bin", "share/wraithputt"), "games": ("games", "share/games/wraithputt")}
TOOLS = ("wraithputt-sim", "wraithputt-inspect")
GAME = "libexec/wraithputt/wraithputt"
ICON_SIZES = (16, 32, 48, 64, 128, 256)
MAN_PAGES = ("wraithputt",) + TOOLS
METAINFO = "share/metainfo/org.wraithputt.wraithputt.metainfo.xml"
DESKTOP = "share/applications/wraithputt.desktop"


def launcher(layout):
    return LAYOUTS[layout][0] + "/wraithputt"


def data(layout):
    return LAYOUTS[layout][1]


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


def installed(layout):
    """Everything installed lies under these."""
    bin_dir, data_dir = LAYOUTS[layout]
    return ([bin_dir + "/" + p for p in ("wraithputt",) + TOOLS]
            + ["libexec/wraithputt/", data_dir + "/", DESKTOP, METAINFO, "share/doc/wraithputt/"]
            + ["share/man/man6/%s.6.gz" % page for page in MAN_PAGES]
            + ["share/icons/hicolor/%dx%d/apps/wraithputt.png" % (n, n) for n in ICON_SIZES])


def check_icon(path, size):
    width, height, rows = read_png(path)
    check((width, height) == (size, size), "%s is %dx%d" % (path, width, height))
    alpha = [row[3::4] for row in rows]
    check(alpha[0][0] == 0 and alpha[size // 2][size // 2] == 255,
          "%s should be a tile with clear corners (corner alpha %d, centre %d)"
          % (path, alpha[0][0], alpha[size // 2][size // 2]))
    colours = {bytes(row[x:x + 3]) for row in rows for x in range(0, len(row), 4)}
    check(len(colours) > min(100, size * size // 8),
          "%s is nearly flat (%d colours)" % (path, len(colours)))


def check_layout(root, layout):
    """What a desktop expects to find under the prefix `root`, and nothing else."""
    expected = installed(layout)
    for folder, _, files in os.walk(root):
        for f in files:
            path = os.path.relpath(os.path.join(folder, f), root)
            check(any(path == p or (p.endswith("/") and path.startswith(p)) for p in expected),
                  "%s is installed, but not where the %s layout puts things" % (path, layout))
    path = os.path.join(root, launcher(layout))
    check(os.access(path, os.X_OK) and open(path, "rb").read(2) == b"#!",
          "no launcher script at " + path)
    game = os.path.join(root, GAME)
    check(os.access(game, os.X_OK) and open(game, "rb").read(4) == b"\x7fELF",
          "no game executable at " + game)
    for tool in TOOLS:
        check(os.access(os.path.join(root, LAYOUTS[layout][0], tool), os.X_OK),
              "no %s in %s/" % (tool, LAYOUTS[layout][0]))
    missing = [f for f in DATA_FILES if not os.path.isfile(os.path.join(root, data(layout), f))]
    check(not missing, "data files missing from %s: %s" % (data(layout), missing))
    for page in MAN_PAGES:
        check(os.path.isfile(os.path.join(root, "share/man/man6/%s.6.gz" % page)),
              "no manual page for " + page)
    for f in ("copyright", "changelog.gz"):
        check(os.path.isfile(os.path.join(root, "share/doc/wraithputt", f)), "no " + f)

    desktop = open(os.path.join(root, DESKTOP)).read()
    entries = dict(line.split("=", 1) for line in desktop.splitlines() if "=" in line)
    check(desktop.startswith("[Desktop Entry]\n") and entries.get("Type") == "Application"
          and entries.get("Exec") == "wraithputt" and entries.get("Icon") == "wraithputt"
          and "Game" in entries.get("Categories", "").split(";"),
          "the desktop entry is not one a menu shows:\n" + desktop)
    for size in ICON_SIZES:
        check_icon(os.path.join(root, "share/icons/hicolor/%dx%d/apps/wraithputt.png"
                                % (size, size)), size)


def play_from(root, layout, scratch):
    """Starts the installed launcher from an unrelated folder: the game must find
    its data, draw the start view and say nothing about missing files."""
    # The game runs elsewhere; the scratch folder is only where it is started.
    elsewhere = os.path.join(scratch, "elsewhere")
    os.makedirs(elsewhere, exist_ok=True)
    with GameSession(os.path.join(root, launcher(layout)), elsewhere, logs=scratch) as s:
        s.start_game()
        s.wait_for(bar_shown, "the installed game shows no power bar")
        out = s.read_stdout()
        if os.path.exists(os.path.join(root, data(layout), "round", "hole1.txt")):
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
    data_dir = os.path.realpath(os.path.join(root, data("prefix")))
    shutil.rmtree(os.path.join(data_dir, "round"), ignore_errors=True)
    here = os.path.join(scratch, "here")
    os.makedirs(here)
    open(os.path.join(here, "my course.txt"), "w").close()
    # Started through a link from another folder, as from /usr/games.
    link = os.path.join(scratch, "link-to-launcher")
    os.symlink(os.path.join(root, launcher("prefix")), link)

    def run(*argv):
        env = dict(os.environ, WP_LOG=log)
        r = subprocess.run([link] + list(argv), cwd=here, env=env, timeout=30,
                           capture_output=True, text=True)
        check(r.returncode == 3, "the launcher did not end with the game's status: %d %s"
              % (r.returncode, r.stderr))
        lines = open(log).read().split("\n")[:-1]
        check(lines[0] == data_dir, "the game ran in %s, not in its data folder %s"
              % (lines[0], data_dir))
        return lines[1:]

    got = run()
    check(got == [], "without a round, the launcher should pass nothing: %s" % got)
    os.makedirs(os.path.join(data_dir, "round"))
    for name in ("hole10.txt", "hole2.txt", "hole1.txt", "hole9.txt", "notes.txt", "hole.txt"):
        open(os.path.join(data_dir, "round", name), "w").close()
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
    check_layout(root, "prefix")
    r = subprocess.run([os.path.join(root, "bin/wraithputt-sim"), "--course",
                        os.path.join(root, data("prefix"), "config.txt"), "--shot", "0,0.5"],
                       capture_output=True, text=True, timeout=120)
    check(r.returncode == 0 and r.stdout.startswith("{"),
          "the installed simulator failed: %s %s" % (r.stdout, r.stderr))
    play_from(root, "prefix", scratch)
    uninstall_as_readme_says(root)


def uninstall_as_readme_says(root):
    """The README's uninstall, run on the prefix, leaves no file behind."""
    readme = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
    blocks = re.findall(r"```sh\n(p=~/.local.*?)```", open(readme).read(), re.S)
    check(len(blocks) == 1, "the README should have one uninstall block starting p=~/.local")
    script = blocks[0].replace("p=~/.local", "p='%s'" % root, 1)
    subprocess.run(["bash", "-ec", script], check=True, timeout=60)
    left = [os.path.relpath(os.path.join(folder, f), root)
            for folder, _, files in os.walk(root) for f in files]
    check(not left, "the README's uninstall leaves %s" % left)


def build_deb(args, scratch):
    """The .deb cpack makes from the build, or None when the Debian package
    tools are missing."""
    for tool in ("dpkg-deb", "dpkg-shlibdeps", "file"):
        if not shutil.which(tool):
            print("skipped, %s is not installed (Debian: dpkg-dev, file)" % tool)
            return None
    out = os.path.join(scratch, "package")
    r = subprocess.run([args.cpack, "-G", "DEB", "--config",
                        os.path.join(args.build, "CPackConfig.cmake"), "-B", out],
                       capture_output=True, text=True, timeout=300)
    check(r.returncode == 0, "cpack failed:\n" + r.stdout + r.stderr)
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    check(len(debs) == 1, "cpack should make one .deb: %s" % debs)
    return os.path.join(out, debs[0])


def field(deb, name):
    return subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True,
                          check=True).stdout.strip()


def unpack(deb, scratch):
    """The package installed into a root of the test's own, as dpkg lays it
    out (it has no maintainer scripts to run); its /usr."""
    root = os.path.join(scratch, "root")
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True, timeout=60)
    return os.path.join(root, "usr")


def scenario_deb(args, scratch):
    deb = build_deb(args, scratch)
    if deb is None:
        return SKIP
    check(field(deb, "Package") == "wraithputt", "the package is called %r"
          % field(deb, "Package"))
    depends = field(deb, "Depends")
    for library in ("libsdl2-2.0-0", "libglut", "libglu1", "libx11-6", "libc6"):
        check(library in depends, "the package does not depend on %s: %s" % (library, depends))
    usr = unpack(deb, scratch)
    check_layout(usr, "games")
    play_from(usr, "games", scratch)


def run_quiet(argv, what, env=None):
    """Runs a checker that must pass and say nothing on standard error."""
    r = subprocess.run(argv, capture_output=True, text=True, timeout=120, env=env)
    check(r.returncode == 0 and not r.stderr.strip(),
          "%s (status %d):\n%s%s" % (what, r.returncode, r.stdout, r.stderr))
    return r.stdout


def check_lintian(deb, usr):
    """lintian has nothing to say: no error, no warning. An override must say
    why, in a comment above it."""
    overrides = os.path.join(usr, "share/lintian/overrides/wraithputt")
    if os.path.exists(overrides):
        above = ""
        for line in open(overrides).read().splitlines():
            check(not line.strip() or line.startswith("#") or above.startswith("#"),
                  "the lintian override %r has no comment saying why" % line)
            above = line
    r = subprocess.run(["lintian", "--fail-on", "error,warning", deb], capture_output=True,
                       text=True, timeout=300)
    tags = [line for line in r.stdout.splitlines() if re.match(r"[EW]: ", line)]
    check(r.returncode == 0 and not tags,
          "lintian (status %d):\n%s%s" % (r.returncode, r.stdout, r.stderr))


def check_manual_pages(usr):
    """Each page renders without a warning from groff, and names every option
    its program's --help gives, so that a new option is not left out of it."""
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MANPAGER="cat")
    helps = {"wraithputt": [os.path.join(usr, launcher("games")), "--help"]}
    for tool in TOOLS:
        helps[tool] = [os.path.join(usr, "games", tool), "--help"]
    for page in MAN_PAGES:
        path = os.path.join(usr, "share/man/man6/%s.6.gz" % page)
        text = run_quiet(["man", "--warnings=w", "-l", path], "man -l %s warns" % path, env)
        check("EXIT STATUS" in text and "EXAMPLE" in text, "%s.6 lacks its exit statuses or "
              "an example:\n%s" % (page, text))
        source = gzip.open(path, "rt").read().replace("\\-", "-")
        usage = run_quiet(helps[page], page + " --help")
        options = set(re.findall(r"(?<![\w-])--?[a-z][a-z-]*", usage))
        missing = sorted(o for o in options if not re.search(r"(?<![\w-])%s(?![\w-])" % o, source))
        check(not missing, "the manual page %s.6 does not give %s" % (page, ", ".join(missing)))


def first_release(text, pattern, what):
    m = re.search(pattern, text)
    check(m, "no release in the " + what)
    return m.group(1)


def scenario_package(args, scratch):
    checkers = {"lintian": "lintian", "appstreamcli": "appstream",
                "desktop-file-validate": "desktop-file-utils", "man": "man-db", "groff": "groff"}
    for tool, package in checkers.items():
        if not shutil.which(tool):
            print("package: skipped, %s is not installed (Debian: %s)" % (tool, package))
            return SKIP
    deb = build_deb(args, scratch)
    if deb is None:
        return SKIP
    usr = unpack(deb, scratch)
    check_layout(usr, "games")
    check_lintian(deb, usr)
    metainfo = os.path.join(usr, METAINFO)
    run_quiet(["appstreamcli", "validate", "--no-net", metainfo], "appstreamcli validate")
    # The tree too: the desktop entry the metadata names is there.
    run_quiet(["appstreamcli", "validate-tree", "--no-net", os.path.dirname(usr)],
              "appstreamcli validate-tree")
    run_quiet(["desktop-file-validate", os.path.join(usr, DESKTOP)], "desktop-file-validate")
    check_manual_pages(usr)
    # One version everywhere: the package, its changelog and the metadata's
    # latest release.
    version = field(deb, "Version")
    changelog = gzip.open(os.path.join(usr, "share/doc/wraithputt/changelog.gz"), "rt").read()
    for what, text, pattern in (
            ("changelog", changelog, r"^wraithputt \(([^)]+)\)"),
            ("metainfo", open(metainfo).read(), r'<release version="([^"]+)"')):
        got = first_release(text, pattern, what)
        check(got == version, "the %s's latest release is %s, the package's %s"
              % (what, got, version))


SCENARIOS = {"launcher": scenario_launcher, "installed": scenario_installed, "deb": scenario_deb,
             "package": scenario_package}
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
        if args.scenario in ("installed", "deb"):
            for tool in ("Xvfb", "xdotool", "xwd"):
                check(shutil.which(tool), "%s is not installed (Debian: xvfb, xdotool, x11-apps)"
                      % tool)
        return SCENARIOS[args.scenario](args, scratch)

    return run_scenario(args.scenario, scratch, body)


if __name__ == "__main__":
    sys.exit(main())
