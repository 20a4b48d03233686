"""Running the game under a private Xvfb server and driving it like a player.

Standard library only. Needs on the PATH: Xvfb, xdotool and xwd (Debian
packages xvfb, xdotool, x11-apps). Mesa renders in software.
"""

import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import traceback
import zlib


class Failure(Exception):
    """A check that a player would notice failed."""


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---------------------------------------------------------------- pictures


class Picture:
    """A window capture: width, height and rows of (r, g, b) bytes."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb  # bytes, 3 per pixel, rows from the top

    def at(self, x, y):
        """The pixel at column x, row y counted from the top."""
        i = 3 * (y * self.width + x)
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def crop(self, x0, y0, w, h):
        rows = []
        for y in range(y0, y0 + h):
            start = 3 * (y * self.width + x0)
            rows.append(self.rgb[start:start + 3 * w])
        return Picture(w, h, b"".join(rows))

    def mean_difference(self, other):
        check(self.width == other.width and self.height == other.height,
              "pictures of different sizes")
        total = sum(abs(a - b) for a, b in zip(self.rgb, other.rgb))
        return total / len(self.rgb)

    def changed_pixels(self, other, threshold=12):
        """How many pixels differ from the other picture's by more than threshold in a channel."""
        check(self.width == other.width and self.height == other.height,
              "pictures of different sizes")
        a, b = self.rgb, other.rgb
        changed = 0
        for i in range(0, len(a), 3):
            if (abs(a[i] - b[i]) > threshold or abs(a[i + 1] - b[i + 1]) > threshold
                    or abs(a[i + 2] - b[i + 2]) > threshold):
                changed += 1
        return changed

    def count(self, predicate, x0=0, y0=0, w=None, h=None):
        w = self.width - x0 if w is None else w
        h = self.height - y0 if h is None else h
        n = 0
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                if predicate(self.at(x, y)):
                    n += 1
        return n

    def save_png(self, path):
        raw = b"".join(b"\x00" + self.rgb[3 * self.width * y:3 * self.width * (y + 1)]
                       for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _mask_shift(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift, mask


def parse_xwd(data):
    """Decodes the ZPixmap true-colour dumps that xwd writes of a 24-bit screen."""
    check(len(data) >= 100, "xwd output too short")
    fields = struct.unpack(">25I", data[:100])
    (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order,
     _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual_class, red_mask,
     green_mask, blue_mask, _bits_per_rgb, _entries, ncolors) = fields[:20]
    check(pixmap_format == 2 and bits_per_pixel in (24, 32),
          "unexpected xwd format %d, %d bits per pixel" % (pixmap_format, bits_per_pixel))
    offset = header_size + 12 * ncolors
    step = bits_per_pixel // 8
    check(len(data) >= offset + bytes_per_line * height, "xwd image data cut short")
    order = "<" if byte_order == 0 else ">"
    if (step == 4 and order == "<" and (red_mask, green_mask, blue_mask)
            == (0xFF0000, 0xFF00, 0xFF)):
        # The usual case, bytes B, G, R, X per pixel: rearrange by slicing.
        out = bytearray(3 * width * height)
        for y in range(height):
            row = data[offset + y * bytes_per_line:offset + y * bytes_per_line + 4 * width]
            o = 3 * width * y
            out[o:o + 3 * width:3] = row[2::4]
            out[o + 1:o + 3 * width:3] = row[1::4]
            out[o + 2:o + 3 * width:3] = row[0::4]
        return Picture(width, height, bytes(out))
    shifts = [_mask_shift(m) for m in (red_mask, green_mask, blue_mask)]
    out = bytearray(3 * width * height)
    o = 0
    for y in range(height):
        row = offset + y * bytes_per_line
        for x in range(width):
            p = row + x * step
            if step == 4:
                value = struct.unpack_from(order + "I", data, p)[0]
            else:
                b = data[p:p + 3]
                value = int.from_bytes(b, "little" if order == "<" else "big")
            for shift, mask in shifts:
                out[o] = ((value >> shift) & mask) * 255 // mask
                o += 1
    return Picture(width, height, bytes(out))


# Colour tests. The overlay is lit like any surface, so its colours come out
# darker and tinted by the yellow lights; test which channel dominates.
def reddish(p):
    r, g, b = p
    return r > 60 and r > 2 * g and r > 2 * b


def greenish(p):
    r, g, b = p
    return g > 60 and g > 2 * r and g > 2 * b


def cyanish(p):
    # The score text's (0.5, 1, 1) comes out dim where the lights barely reach
    # it (about (64, 76, 76) on the fog's (64, 64, 64)): test the tint alone.
    r, g, b = p
    return g >= r + 8 and b >= r + 8 and abs(g - b) < 12


# --------------------------------------------------------------- the camera


def project(point, width=600, height=600, eye=(-1.0, 10.0, 0.0), center=(20.0, 0.25, 25.0)):
    """Where a world point appears in the start view: (column, row from the top)."""
    import math

    def sub(a, b):
        return [a[i] - b[i] for i in range(3)]

    def cross(a, b):
        return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]

    def norm(a):
        n = math.sqrt(sum(c * c for c in a))
        return [c / n for c in a]

    def dot(a, b):
        return sum(a[i] * b[i] for i in range(3))

    f = norm(sub(center, eye))
    s = norm(cross(f, [0.0, 1.0, 0.0]))
    u = cross(s, f)
    d = sub(point, eye)
    xe, ye, ze = dot(d, s), dot(d, u), -dot(d, f)
    focal = 1.0 / math.tan(math.radians(45.0) / 2)
    xn, yn = focal * xe / -ze, focal * ye / -ze
    side = min(width, height)
    return (xn + 1) / 2 * side, height - (yn + 1) / 2 * side


# --------------------------------------------------------------- the session


class GameSession:
    """One Xvfb server with the game running in a scratch directory."""

    def __init__(self, game, scratch, env_extra=None, args=(), screen="1280x1024x24", logs=None):
        self.game = game
        self.scratch = scratch
        self.screen = screen
        self.logs = logs or scratch  # where the game's standard output and error are kept
        self.env_extra = env_extra or {}
        self.args = list(args)
        self.xvfb = None
        self.proc = None
        self.window = None
        self.display = None
        self.origin = (40, 30)  # where the window is put on the screen

    # -- lifetime

    def __enter__(self):
        self.start_x()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start_x(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n"):
            check(time.time() < deadline, "Xvfb did not start")
            chunk = os.read(read_end, 16)
            check(chunk, "Xvfb exited before it was ready")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def env(self):
        env = dict(os.environ)
        # A home of its own, beside the logs (a test may need the folder the
        # game runs in to stay empty): the game keeps records and replays
        # there, and no test may touch a player's.
        home = os.path.join(self.logs, "home")
        os.makedirs(home, exist_ok=True)
        env.update({"DISPLAY": self.display, "LIBGL_ALWAYS_SOFTWARE": "1", "HOME": home,
                    "XDG_DATA_HOME": os.path.join(home, "data")})
        env.update(self.env_extra)
        return env

    def start_game(self, timeout=30, closed_stdout=False, closed_fds=()):
        """closed_stdout: the game's standard output is a pipe nobody reads,
        closed before the game starts, as in `wraithputt | head -1`.
        closed_fds: descriptors (1, 2) closed when the game starts, as with
        `>&-` and `2>&-`."""
        self.stdout = open(os.path.join(self.logs, "stdout.txt"), "wb")
        self.stderr = open(os.path.join(self.logs, "stderr.txt"), "wb")
        out = self.stdout
        if closed_stdout:
            read_end, out = os.pipe()
            os.close(read_end)
        def close_fds():
            for fd in closed_fds:
                os.close(fd)
        self.proc = subprocess.Popen([self.game] + self.args, cwd=self.scratch, env=self.env(),
                                     stdout=out, stderr=self.stderr,
                                     stdin=subprocess.DEVNULL, start_new_session=True,
                                     preexec_fn=close_fds if closed_fds else None)
        if closed_stdout:
            os.close(out)
        deadline = time.time() + timeout
        while True:
            check(self.proc.poll() is None,
                  "the game exited with status %s; stderr:\n%s" % (self.proc.returncode,
                                                                  self.read_stderr()))
            out = self.xdotool("search", "--onlyvisible", "--name", "^Wraithputt$",
                               check_status=False)
            if out.strip():
                self.window = out.split()[0]
                break
            check(time.time() < deadline, "the game's window did not appear")
            time.sleep(0.1)
        # The first frames: wait until the window can be captured and shows a
        # picture (a capture made while it is being mapped fails).
        while True:
            try:
                pic = self.capture()
                if pic.count(lambda p: p != (0, 0, 0), 0, 0, 60, 60) > 0:
                    break
            except Failure:
                pass
            check(time.time() < deadline, "the window never showed a picture")
            time.sleep(0.1)
        # Without a window manager GLUT's window opens at (-1, -1), partly off
        # the screen, where a capture would lose its first row and column.
        self.move_window(*self.origin)
        self.xdotool("windowfocus", "--sync", self.window)
        return self

    def move_window(self, x, y):
        self.xdotool("windowmove", "--sync", self.window, str(x), str(y))
        deadline = time.time() + 10
        while self.window_geometry()[:2] != (x, y):
            check(time.time() < deadline, "the window did not move to (%d, %d)" % (x, y))
            time.sleep(0.05)

    def stop(self):
        for p in (self.proc, self.xvfb):
            if p is not None and p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(p.pid, signal.SIGKILL)
                    p.wait()
        for f in ("stdout", "stderr"):
            if hasattr(self, f):
                getattr(self, f).close()

    # -- the player's hands

    def xdotool(self, *args, check_status=True):
        r = subprocess.run(["xdotool"] + list(args), env=self.env(), capture_output=True,
                           timeout=30)
        if check_status:
            check(r.returncode == 0, "xdotool %s failed: %s" % (" ".join(args),
                                                                r.stderr.decode(errors="replace")))
        return r.stdout.decode()

    def key(self, *keys, delay_ms=40):
        self.xdotool("key", "--delay", str(delay_ms), *keys)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", "--window", self.window, str(x), str(y))
        time.sleep(0.1)
        self.xdotool("click", str(button))

    def pointer(self):
        """The pointer's screen position."""
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=") for line in out.split())
        return int(values["X"]), int(values["Y"])

    def window_geometry(self):
        out = self.xdotool("getwindowgeometry", "--shell", self.window)
        v = dict(line.split("=") for line in out.split())
        return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])

    # -- the player's eyes

    def capture(self):
        r = subprocess.run(["xwd", "-silent", "-id", self.window], env=self.env(),
                           capture_output=True, timeout=30)
        check(r.returncode == 0, "xwd failed: " + r.stderr.decode(errors="replace"))
        return parse_xwd(r.stdout)

    def wait_for(self, predicate, message, timeout=30):
        deadline = time.time() + timeout
        while True:
            pic = self.capture()
            if predicate(pic):
                return pic
            check(time.time() < deadline, message)
            time.sleep(0.1)

    def read_stdout(self):
        if not hasattr(self, "stdout"):  # the game was not started by start_game
            return ""
        self.stdout.flush()
        with open(os.path.join(self.logs, "stdout.txt"), "rb") as f:
            return f.read().decode(errors="replace")

    def read_stderr(self):
        if not hasattr(self, "stderr"):  # the game was not started by start_game
            return ""
        self.stderr.flush()
        with open(os.path.join(self.logs, "stderr.txt"), "rb") as f:
            return f.read().decode(errors="replace")

    def wait_for_stdout(self, text, timeout=10):
        deadline = time.time() + timeout
        while text not in self.read_stdout():
            check(time.time() < deadline,
                  "%r never appeared on standard output; it holds:\n%s" % (text, self.read_stdout()))
            time.sleep(0.05)


def make_scratch(prefix):
    return tempfile.mkdtemp(prefix=prefix)


def remove_scratch(path):
    shutil.rmtree(path, ignore_errors=True)


# ctest reads this exit status as a skipped test (SKIP_RETURN_CODE).
SKIP = 77


def play_watched(session, scratch, play):
    """Runs play() on a running game, then checks that the sanitizers said
    nothing on its standard error. On a failure the window's picture is kept
    in the scratch folder as failed.png and the end of the game's standard
    error is shown."""
    try:
        play()
        err = session.read_stderr()
        check("Sanitizer" not in err and "runtime error" not in err,
              "the sanitizers found a fault:\n" + err)
    except Failure:
        try:
            session.capture().save_png(os.path.join(scratch, "failed.png"))
        except Exception:  # the game may be gone; the failure says more
            pass
        print("the game's standard error ends:\n" + session.read_stderr()[-3000:])
        raise


def run_scenario(name, scratch, body):
    """Runs body() and turns its outcome into the exit status ctest reads: 0
    when it passed, SKIP when body() returned SKIP, 1 when a check failed or
    anything went wrong. The scratch folder is kept only after a failure, for
    a look at what the game left there."""
    try:
        if body() == SKIP:
            remove_scratch(scratch)
            return SKIP
    except Failure as e:
        print("%s: FAILED: %s" % (name, e))
        print("(scratch directory kept: %s)" % scratch)
        return 1
    except Exception:
        traceback.print_exc()
        print("(scratch directory kept: %s)" % scratch)
        return 1
    remove_scratch(scratch)
    print("%s: passed" % name)
    return 0
