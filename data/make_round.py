#!/usr/bin/env python3
"""Writes the eighteen holes of the round, data/round/hole1.txt .. hole18.txt:

    python3 data/make_round.py data/round

With no folder it checks instead that the files in data/round are what it
would write, and says which differ (the course tests run it that way).

Every hole is a green laid out on a grid of half-unit cells: a set of
rectangles at one height (or on one gently tilted plane) for each piece of
the green, ramps joining pieces at different heights. Around the edge of the
green the script raises a rail (a visible kerb and an invisible wall above it
that reaches the sky, so that no ball can jump out); where a piece meets a
higher one without a ramp it raises the riser and the upper piece's rail;
where the green stands above the courtyard's ground it adds the green's side
down to the ground. Blocks are cells taken out of the green and capped:
baffles and walls inside the green. Two pieces may be told to meet with no
rail between them: the higher one's edge is then a plain drop (a step down,
the lip of a gap). The hole is cut out of the floor at a cell corner, or
stands on the flat top of a mound; a banked half turn, built apart from the
cells, joins two lanes whose ends are left open to it. Faces are one-sided,
so every triangle is turned to face the side the ball comes from (checked as
it is written).

The greens stand a little above the courtyard's drawn ground, so the two
never fight over the same depth, and they and their rails have colours of
their own, apart from the paving, the lawn and the brick.

After a change, run `wraithputt-sim --check --grid full data/round/holeN.txt`
or the course tests, which run it on every hole: they play every aim from
each start and check that no shot leaves the course or runs over 30 seconds,
that the solver holes every hole in par, and how many holes can be made in
one.
"""
import math
import os
import sys

CELL = 0.5          # grid cell side, course units
CURB_H = 0.5        # visible part of a rail
WALL_TOP = 50.0     # the invisible wall above a rail reaches the sky
BALL_R = 0.25
TERRACE = -0.01     # the courtyard's drawn grounds
LOWER = -5.01
# A green's floor stands about a quarter unit above the ground under it, at
# heights that floats hold exactly.
T_GREEN = 0.25      # a green on the terrace
L_GREEN = -4.75     # a green on the lower ground
DROP = 0.0          # the ball starts touching its floor: it must not be falling when
                    # a hard first shot meets a rail

BLACK = (0, 0, 0)
RAIL = (0.2, 0.35, 0.8)        # blue kerbs
SIDE = (0.18, 0.2, 0.3)        # the green's sides, down to the ground
WHITE = (0.92, 0.92, 0.88)     # kerbs that mark a ramp's entrance
FELT = (0.1, 0.5, 0.16)        # the usual green
FELT_BLUE = (0.12, 0.3, 0.6)
FELT_TEAL = (0.05, 0.45, 0.42)
FELT_PURPLE = (0.4, 0.18, 0.5)
RAMP = (0.85, 0.55, 0.12)      # ramps: orange, easy to see from afar
MOUND = (0.5, 0.38, 0.2)
SAND = (0.72, 0.62, 0.38)
HOLE_PLATE = (0.15, 0.5, 0.15)
FELT_OLIVE = (0.32, 0.42, 0.1)
FELT_SLATE = (0.22, 0.3, 0.42)
POST = (0.85, 0.85, 0.78)      # posts to thread, and a gate's posts
BANK = (0.6, 0.3, 0.45)        # a banked curve
STEP = (0.3, 0.62, 0.4)        # every other step of a staircase


def fmt(v):
    s = ('%.6f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def face(a, b, c):
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def ground(x, z):
    """Height of the courtyard's drawn ground under (x, z): the terrace, or the
    lower ground (also under the open strip and the lower ground's opening)."""
    if z < 21 - 1e-9 and not (29 < x < 41 and z > 20 + 1e-9):
        return TERRACE
    return LOWER


class Hole:
    def __init__(self, number, par, name):
        # The name is the one docs/holes.md gives the hole; the round shows
        # it as the hole starts (the course tests check that the two agree).
        self.number, self.par, self.name = number, par, name
        self.out = []
        self.cells = {}      # (i, k) -> piece index
        self.pieces = []     # dicts: plane (y0, gx, gz, x0, z0), color, rail
        self.nofloor = set()
        self.blocks = {}     # (i, k) -> piece index whose plane caps it
        self.records = []    # cones and holes, written after the triangles
        self.start = None
        self.hole_at = None
        self.cam = None
        self.open = set()        # pairs of pieces that meet with no rail between
        self.open_lines = []     # (axis, line, a, b): green edges left open to built surfaces

    # -- triangles ---------------------------------------------------------
    def tri(self, a, b, c, col, want, remark):
        n = face(a, b, c)
        d = sum(n[i] * want[i] for i in range(3))
        assert abs(d) > 1e-9, (a, b, c)
        if d < 0:
            b, c = c, b
        self.out.append('tri ' + ' '.join(fmt(x) for x in (*a, *b, *c, *col)) + ' ' + remark)

    def quad(self, a, b, c, d, col, want, remark):  # corners in order around the quad
        self.tri(a, b, c, col, want, remark)
        self.tri(a, c, d, col, want, remark)

    # -- layout ------------------------------------------------------------
    @staticmethod
    def cells_in(x0, z0, x1, z1):
        i0, i1 = round(x0 / CELL), round(x1 / CELL)
        k0, k1 = round(z0 / CELL), round(z1 / CELL)
        assert abs(i0 * CELL - x0) < 1e-9 and abs(k1 * CELL - z1) < 1e-9, (x0, z0, x1, z1)
        return [(i, k) for i in range(min(i0, i1), max(i0, i1)) for k in range(min(k0, k1), max(k0, k1))]

    def piece(self, rects, y, color, rail=RAIL, slope=(0.0, 0.0), at=(0.0, 0.0)):
        """A piece of green over `rects` (x0, z0, x1, z1): level at height y, or
        on the plane through (at, y) rising by slope (per unit x, per unit z)."""
        idx = len(self.pieces)
        self.pieces.append({'plane': (y, slope[0], slope[1], at[0], at[1]), 'color': color, 'rail': rail})
        for r in rects:
            for c in self.cells_in(*r):
                self.cells[c] = idx
        return idx

    def ramp(self, x0, z0, x1, z1, y_from, y_to, along, color=RAMP, rail=WHITE):
        """A ramp over the rectangle, from y_from at its low-coordinate end to
        y_to at the other, along 'x' or 'z'."""
        if along == 'z':
            g = (y_to - y_from) / (z1 - z0)
            return self.piece([(x0, z0, x1, z1)], y_from, color, rail, (0.0, g), (x0, z0))
        g = (y_to - y_from) / (x1 - x0)
        return self.piece([(x0, z0, x1, z1)], y_from, color, rail, (g, 0.0), (x0, z0))

    def height(self, idx, x, z):
        y0, gx, gz, x0, z0 = self.pieces[idx]['plane']
        return y0 + gx * (x - x0) + gz * (z - z0)

    def floor_at(self, x, z):
        c = (math.floor(x / CELL), math.floor(z / CELL))
        return self.height(self.cells[c], x, z)

    def block(self, x0, z0, x1, z1):
        """A wall inside the green: its cells leave the green, rails face the
        green all round, and a cap in the rail colour closes it on top."""
        for c in self.cells_in(x0, z0, x1, z1):
            self.blocks[c] = self.cells.pop(c)

    def open_between(self, p, q):
        """No rail where pieces p and q meet: the higher one's edge is a plain
        drop and the lower one sees only its riser (a step, the lip of a gap)."""
        self.open.add(frozenset((p, q)))

    def open_edge(self, axis, line, a, b):
        """No rail on the green's edge along `line` between a and b, where it
        meets a surface built apart from the cells (a curve)."""
        self.open_lines.append((axis, line, min(a, b), max(a, b)))

    def ball(self, x, z):
        self.start = (x, self.floor_at(x, z) + BALL_R + DROP, z)

    def hole(self, x, z, color=HOLE_PLATE):
        y = self.floor_at(x + 1e-6, z + 1e-6)
        for dx in (-1, 0):
            for dz in (-1, 0):
                c = (round(x / CELL) + dx, round(z / CELL) + dz)
                assert c in self.cells, (x, z)
                self.nofloor.add(c)
        self.hole_at = (x, y, z)
        self.records.append('hole %s %s %s %s the hole' % (fmt(x), fmt(y), fmt(z), ' '.join(fmt(c) for c in color)))

    def funnel(self, x, z, rim, flat, depth):
        """A funnel of rim radius `rim` sunk `depth` below the green, narrowing
        to a level square bottom of half side `flat` with the hole in its middle.
        Its sides run from the rim circle straight down to the bottom square;
        nothing of it reaches into the hole's shaft."""
        y = self.floor_at(x + 1e-6, z + 1e-6)
        idx = self.cells[(math.floor(x / CELL), math.floor(z / CELL))]
        col = self.pieces[idx]['color']
        for c in self.cells_in(x - rim, z - rim, x + rim, z + rim):
            assert self.cells.get(c) == idx
            self.nofloor.add(c)
        hy = y - depth
        n = 40  # 9 degrees a segment: the bottom square's corners are segment ends
        rp = self.circle(x, y, z, rim, n)
        sp = self.square(x, hy, z, flat, n)
        self.around(x, y, z, rim, rp, col, 'green around the funnel')
        self.band(rp, sp, SAND, 'funnel')
        for (a0, b0, a1, b1) in ((x - flat, z - flat, x + flat, z - 0.5), (x - flat, z + 0.5, x + flat, z + flat),
                                 (x - flat, z - 0.5, x - 0.5, z + 0.5), (x + 0.5, z - 0.5, x + flat, z + 0.5)):
            self.quad((a0, hy, b0), (a1, hy, b0), (a1, hy, b1), (a0, hy, b1), col, (0, 1, 0), 'funnel bottom')
        self.hole_at = (x, hy, z)
        self.records.append('hole %s %s %s %s the hole, at the bottom of the funnel' % (
            fmt(x), fmt(hy), fmt(z), ' '.join(fmt(c) for c in HOLE_PLATE)))

    @staticmethod
    def circle(x, y, z, r, n):
        """n + 1 points round the circle of radius r, the first and last at +x."""
        out = []
        for k in range(n + 1):
            a = math.radians(360 * k / n)
            out.append((x + r * math.cos(a), y, z - r * math.sin(a)))
        return out

    @staticmethod
    def square(x, y, z, half, n):
        """The points of the square of half side `half` in the directions of circle()'s."""
        out = []
        for k in range(n + 1):
            a = math.radians(360 * k / n)
            c, s = math.cos(a), -math.sin(a)
            t = half / max(abs(c), abs(s))
            out.append((x + t * c, y, z + t * s))
        return out

    def around(self, x, y, z, r, ring, col, remark):
        """The green between the square of half side r and the circle `ring`
        inside it (n a multiple of 8, so the square's corners fall on segment ends)."""
        n = len(ring) - 1
        corners = [(x + r, y, z - r), (x - r, y, z - r), (x - r, y, z + r), (x + r, y, z + r)]
        for k in range(n):
            self.tri(corners[k * 4 // n], ring[k + 1], ring[k], col, (0, 1, 0), remark)

    def band(self, outer, inner, col, remark):
        """The surface between two rings of as many points, facing up."""
        for k in range(len(outer) - 1):
            self.tri(outer[k], outer[k + 1], inner[k + 1], col, (0, 1, 0), remark)
            self.tri(outer[k], inner[k + 1], inner[k], col, (0, 1, 0), remark)

    def volcano(self, x, z, base, top, height, color=MOUND):
        """A mound of radius `base` rising `height` to a flat top of radius
        `top` with the hole in the middle: too slow and the ball rolls back
        down, too fast and it runs over the top and down the far side."""
        y = self.floor_at(x + 1e-6, z + 1e-6)
        idx = self.cells[(math.floor(x / CELL), math.floor(z / CELL))]
        for c in self.cells_in(x - base, z - base, x + base, z + base):
            assert self.cells.get(c) == idx
            self.nofloor.add(c)
        ty = y + height
        n = 24
        bp = self.circle(x, y, z, base, n)
        tp = self.circle(x, ty, z, top, n)
        self.around(x, y, z, base, bp, self.pieces[idx]['color'], 'green around the mound')
        self.band(bp, tp, color, 'the mound\'s side')
        self.band(tp, self.square(x, ty, z, 0.5, n), color, 'the mound\'s top')
        self.hole_at = (x, ty, z)
        self.records.append('hole %s %s %s %s the hole, on top of the mound' % (
            fmt(x), fmt(ty), fmt(z), ' '.join(fmt(c) for c in HOLE_PLATE)))

    def banked_turn(self, cx, cz, inner, outer, y, bank, n=16):
        """A half turn east of x = cx about (cx, cz), from the lane north of the
        centre (z < cz) to the lane south of it, both at height y between radii
        inner and outer. Its floor rises toward the outer rail by up to `bank`
        at the turn's middle and lies level where it meets the lanes."""
        def point(r, k):
            a = math.radians(-90 + 180 * k / n)
            u = (r - inner) / (outer - inner)
            return (cx + r * math.cos(a), y + bank * u * math.sin(math.pi * k / n), cz + r * math.sin(a))
        for k in range(n):
            a0, a1 = point(inner, k), point(inner, k + 1)
            b0, b1 = point(outer, k), point(outer, k + 1)
            self.quad(a0, b0, b1, a1, BANK, (0, 1, 0), 'banked turn')
            mid = math.radians(-90 + 180 * (k + 0.5) / n)
            out = (math.cos(mid), 0, math.sin(mid))
            for (p0, p1, facing) in ((a0, a1, out), (b0, b1, tuple(-v for v in out))):
                up0, up1 = p0[1] + CURB_H, p1[1] + CURB_H
                self.quad(p0, p1, (p1[0], up1, p1[2]), (p0[0], up0, p0[2]), RAIL, facing, 'rail')
                self.quad((p0[0], up0, p0[2]), (p1[0], up1, p1[2]), (p1[0], WALL_TOP, p1[2]),
                          (p0[0], WALL_TOP, p0[2]), BLACK, facing, 'rail, invisible wall above')
        self.open_edge('x', cx, cz - outer, cz - inner)
        self.open_edge('x', cx, cz + inner, cz + outer)

    def mound(self, x, z, radius, height, color=MOUND, on_wall=False):
        if on_wall:  # standing on a wall's top
            c = (math.floor(x / CELL), math.floor(z / CELL))
            y = self.height(self.blocks[c], x, z) + CURB_H
        else:
            y = self.floor_at(x, z)
        self.records.append('outcone %s %s %s 0 %s 0 %s 0 0 %s mound' % (
            fmt(x), fmt(y), fmt(z), fmt(height), fmt(radius), ' '.join(fmt(c) for c in color)))

    def camera(self, eye, view):
        self.cam = (eye, view)

    def camera_behind(self, toward, back, up):
        """The eye `back` units behind the ball (away from `toward`, a point in
        the x-z plane) and `up` above it, looking toward `toward` and down just
        so far that the ball shows in the lower middle of the picture, above the
        power bar, with the aim arrow round it and the way ahead above it."""
        bx, by, bz = self.start
        dx, dz = toward[0] - bx, toward[1] - bz
        n = math.hypot(dx, dz)
        dx, dz = dx / n, dz / n
        # the ball some 9.5 degrees below the middle of the 45 degree view
        pitch = math.atan2(up, back) - math.radians(9.5)
        ahead = up / math.tan(pitch) - back
        self.cam = ((bx - dx * back, by + up, bz - dz * back), (bx + dx * ahead, by, bz + dz * ahead))

    # -- building ----------------------------------------------------------
    def edges(self):
        """Unit edges of the green's cells that need a face, as
        (kind, axis, line, facing, piece, other, start, end)."""
        found = []
        for (i, k), p in self.cells.items():
            for di, dk in ((-1, 0), (1, 0), (0, -1), (0, 1)):
                n = (i + di, k + dk)
                if di:
                    axis, line = 'x', (i + (di > 0)) * CELL
                    a, b = k * CELL, (k + 1) * CELL
                    ends = ((line, a), (line, b))
                else:
                    axis, line = 'z', (k + (dk > 0)) * CELL
                    a, b = i * CELL, (i + 1) * CELL
                    ends = ((a, line), (b, line))
                facing = -(di or dk)  # into this cell
                q = self.cells.get(n)
                if q is None:
                    kind = 'block' if n in self.blocks else 'edge'
                    found.append((kind, axis, line, facing, p, -1, a, b))
                    continue
                if q == p:
                    continue
                hp = [self.height(p, *e) for e in ends]
                hq = [self.height(q, *e) for e in ends]
                if all(abs(hp[j] - hq[j]) < 1e-6 for j in range(2)):
                    continue  # pieces that meet smoothly: a ramp's ends
                if all(hp[j] >= hq[j] - 1e-6 for j in range(2)):
                    found.append(('high', axis, line, facing, p, q, a, b))
                elif all(hp[j] <= hq[j] + 1e-6 for j in range(2)):
                    found.append(('low', axis, line, facing, p, q, a, b))
                else:
                    raise AssertionError('pieces cross at %s' % ((i, k),))
        # merge runs along one line
        found.sort()
        merged = []
        for e in found:
            if merged and merged[-1][:6] == e[:6] and abs(merged[-1][7] - e[6]) < 1e-9:
                merged[-1] = merged[-1][:7] + (e[7],)
            else:
                merged.append(e)
        return merged

    def vertical(self, axis, line, a, b, ya, yb, facing, col, remark, drop_flat=False):
        """A vertical quad on the line, from a to b, between the heights ya (a
        pair at a and b, below) and yb (above). With drop_flat, a quad of no
        height at one end (beside a ramp that comes down to the floor) is the
        one triangle that is left of it."""
        if axis == 'x':
            p = [(line, ya[0], a), (line, ya[1], b), (line, yb[1], b), (line, yb[0], a)]
            want = (facing, 0, 0)
        else:
            p = [(a, ya[0], line), (b, ya[1], line), (b, yb[1], line), (a, yb[0], line)]
            want = (0, 0, facing)
        if drop_flat and abs(yb[1] - ya[1]) < 1e-9:
            self.tri(p[0], p[1], p[3], col, want, remark)
        elif drop_flat and abs(yb[0] - ya[0]) < 1e-9:
            self.tri(p[0], p[1], p[2], col, want, remark)
        else:
            self.quad(*p, col, want, remark)

    def build(self):
        assert self.start and self.hole_at and self.cam, self.number
        # floors: each piece's cells as few rectangles as rows allow
        for idx, pc in enumerate(self.pieces):
            cells = sorted(c for c, p in self.cells.items() if p == idx and c not in self.nofloor)
            self.rects(set(cells), lambda x, z, idx=idx: self.height(idx, x, z), pc['color'], 'green')
        caps = {}
        for c, p in self.blocks.items():
            caps.setdefault(p, set()).add(c)
        for p, cells in sorted(caps.items()):
            self.rects(cells, lambda x, z, p=p: self.height(p, x, z) + CURB_H, self.pieces[p]['rail'], 'wall top')
        for kind, axis, line, facing, p, q, a, b in self.edges():
            def at(s, piece, axis=axis, line=line):
                return self.height(piece, *((line, s) if axis == 'x' else (s, line)))
            lo = (at(a, p), at(b, p))
            if q >= 0 and frozenset((p, q)) in self.open:
                if kind == 'low':
                    self.vertical(axis, line, a, b, lo, (at(a, q), at(b, q)), facing, SIDE, 'step',
                                  drop_flat=True)
                continue
            if kind == 'edge' and any(o[0] == axis and abs(o[1] - line) < 1e-9 and o[2] - 1e-9 <= a and
                                      b <= o[3] + 1e-9 for o in self.open_lines):
                continue
            rail = self.pieces[p]['rail']
            kerb = (lo[0] + CURB_H, lo[1] + CURB_H)
            if kind == 'low':
                # the face of a higher piece, seen from this one, up to the higher
                # floor: above it the higher piece's own rail stands in the same
                # plane, facing the other way, and two faces drawn in one plane
                # flicker; the invisible wall starts there instead
                kerb = (at(a, q), at(b, q))
                self.vertical(axis, line, a, b, lo, kerb, facing, SIDE, 'riser', drop_flat=True)
            else:
                self.vertical(axis, line, a, b, lo, kerb, facing, rail, 'rail')
            self.vertical(axis, line, a, b, kerb, (WALL_TOP, WALL_TOP), facing, BLACK, 'rail, invisible wall above')
            if kind == 'edge':
                # the green's side, seen from outside, down to the ground
                pts = ((line, a), (line, b)) if axis == 'x' else ((a, line), (b, line))
                g = min(ground(*pts[0]), ground(*pts[1]))
                if min(lo) > g + 0.02:
                    self.vertical(axis, line, a, b, (g, g), lo, -facing, SIDE, 'side of the green')
        # blocks' outer sides where they stand on the green's edge
        for (i, k), p in self.blocks.items():
            for di, dk in ((-1, 0), (1, 0), (0, -1), (0, 1)):
                n = (i + di, k + dk)
                if n in self.cells or n in self.blocks:
                    continue
                if di:
                    axis, line, a, b = 'x', (i + (di > 0)) * CELL, k * CELL, (k + 1) * CELL
                    pts = ((line, a), (line, b))
                else:
                    axis, line, a, b = 'z', (k + (dk > 0)) * CELL, i * CELL, (i + 1) * CELL
                    pts = ((a, line), (b, line))
                g = min(ground(*pts[0]), ground(*pts[1]))
                top = tuple(self.height(p, *pt) + CURB_H for pt in pts)
                self.vertical(axis, line, a, b, (g, g), top, di or dk, SIDE, 'side of the green')
        lines = ['par %d hole %d' % (self.par, self.number),
                 'name ' + self.name,
                 'camera ' + ' '.join(fmt(v) for v in (*self.cam[0], *self.cam[1])) +
                 ' the eye behind the ball, looking the way to the hole',
                 'ballpos %s %s %s the ball' % tuple(fmt(v) for v in self.start)]
        return '\n'.join(lines + self.out + self.records) + '\n'

    def rects(self, cells, h, col, remark):
        # rows of runs, then runs stacked into rectangles
        runs = {}
        for (i, k) in sorted(cells, key=lambda c: (c[1], c[0])):
            row = runs.setdefault(k, [])
            if row and row[-1][1] == i:
                row[-1][1] = i + 1
            else:
                row.append([i, i + 1])
        open_rects = {}
        done = []
        for k in sorted(runs):
            now = {}
            for i0, i1 in runs[k]:
                r = open_rects.pop((i0, i1), None)
                if r and r[3] == k:
                    r[3] = k + 1
                else:
                    if r:
                        done.append(r)
                    r = [i0, i1, k, k + 1]
                now[(i0, i1)] = r
            done.extend(open_rects.values())
            open_rects = now
        done.extend(open_rects.values())
        for i0, i1, k0, k1 in sorted(done):
            x0, x1, z0, z1 = i0 * CELL, i1 * CELL, k0 * CELL, k1 * CELL
            self.quad((x0, h(x0, z0), z0), (x1, h(x1, z0), z0), (x1, h(x1, z1), z1), (x0, h(x0, z1), z1),
                      col, (0, 1, 0), remark)


def holes():
    made = []

    # 1. A bank shot: a wall hides the hole from the tee; the east rail turns
    # the ball back behind it. The gap beside the wall is marked as a ramp's
    # entrance is, an orange mat between white kerbs, so that it reads from
    # the tee against the blue of the wall and the far rail.
    h = Hole(1, 2, 'A bank shot off a wall')
    h.piece([(-6, 4, 10, 18)], T_GREEN, FELT)
    h.piece([(4, 10, 10, 11)], T_GREEN, RAMP, WHITE)
    h.block(-6, 10, 4, 11)
    h.ball(-2, 16)
    h.hole(-2, 6)
    h.camera_behind((5, 9), 5, 4)
    made.append(h)

    # 2. A mound in the straight line to the hole. It stands a unit east of
    # that line, so that a putt aimed straight at the hole runs off its west
    # flank and past: the ace is there for one who reads the slope.
    h = Hole(2, 3, 'A mound to go around')
    h.piece([(14, 3, 28, 19)], T_GREEN, FELT_BLUE)
    h.ball(21, 16)
    h.mound(22, 11.5, 3, 1.0)
    h.hole(21, 5.5)
    h.camera_behind((21, 6), 5, 3.5)
    made.append(h)

    # 3. A dogleg on the east terrace: north, then east round the corner.
    h = Hole(3, 3, 'A dogleg')
    h.piece([(55, 2, 61, 19), (55, -6, 77, 2)], T_GREEN, FELT)
    h.block(59.5, 0.5, 61, 2)
    h.ball(58, 17)
    h.hole(74, -2)
    h.camera_behind((58, 0), 5, 3.5)
    made.append(h)

    # 4. Down the ramp: a lane on the terrace, the ramp through the open strip,
    # and a green on a platform over the lower ground.
    h = Hole(4, 3, 'The ramp down to the lower green')
    PLAT = -3.5
    h.piece([(30, 6, 40, 19)], T_GREEN, FELT)
    h.piece([(30, 19, 40, 20)], T_GREEN, RAMP, WHITE)  # the ramp's entrance, marked
    h.ramp(30, 20, 40, 30, T_GREEN, PLAT, 'z')
    h.piece([(28, 30, 42, 44)], PLAT, FELT)
    h.block(32, 36, 38, 36.5)
    h.ball(35, 8.5)
    h.hole(35, 40)
    h.camera_behind((35, 30), 6, 5)
    made.append(h)

    # 5. A funnel that gathers the ball into the hole, behind a wall with two gaps.
    h = Hole(5, 2, 'A funnel')
    # The green stands on a plinth, so that the funnel stays above the ground.
    h.piece([(46, 30, 64, 44)], -3.5, FELT_TEAL)
    h.block(52, 34, 52.5, 40)
    h.ball(48.5, 37)
    h.funnel(58, 37, 4, 1, 1.25)
    h.camera_behind((58, 37), 5, 3.5)
    made.append(h)

    # 6. A green that leans to the east: from the tee on the high side the
    # putt breaks downhill on its way to the hole on the low side. Both sides
    # are level strips along the rails, so the ball meets a rail on level
    # ground; the lean (1 in 16) keeps every height a float holds exactly.
    h = Hole(6, 3, 'A gentle slope that breaks the putt')
    HIGH, G = -4.0, -1 / 16
    h.piece([(-8, 31, -6, 57)], HIGH, FELT)
    h.piece([(-6, 31, 1, 57)], HIGH, FELT, slope=(G, 0.0), at=(-6, 0))
    h.piece([(1, 31, 4, 57)], HIGH + 7 * G, FELT)
    h.ball(-7, 54)
    h.hole(2.5, 35)
    h.camera_behind((-2, 35), 5, 3.5)
    made.append(h)

    # 7. A narrow bridge over the lower ground's opening, between two goblins.
    h = Hole(7, 3, 'A narrow bridge')
    h.piece([(18, 25, 30, 31), (30, 27.5, 40, 29), (40, 25, 52, 31)], L_GREEN, FELT_PURPLE)
    h.ball(21, 29.5)
    h.hole(49, 26)
    h.camera_behind((30, 28.25), 5, 3.5)
    made.append(h)

    # 8. A plateau: the hole sits on a raised table reached by a ramp from the south.
    h = Hole(8, 3, 'A hole on a plateau')
    TOPY = L_GREEN + 1.0
    h.piece([(58, 46, 76, 58)], L_GREEN, FELT)
    h.piece([(66, 46, 76, 52)], TOPY, FELT_BLUE)
    h.ramp(70, 52, 73, 56, TOPY, L_GREEN, 'z')
    h.ball(60, 52)
    h.hole(73, 49)
    h.camera_behind((70, 53), 5, 3.5)
    made.append(h)

    # 9. The long finishing hole: along the lower ground's far side, round two
    # walls and a mound, to a funnel.
    h = Hole(9, 4, 'A long finishing hole')
    h.piece([(8, 50, 52, 57)], L_GREEN, FELT_TEAL)
    h.block(20, 50, 21, 54.5)
    h.block(32, 52.5, 33, 57)
    h.ball(10, 53.5)
    h.mound(41, 53.5, 2, 0.8)
    h.hole(49, 53.5)
    h.camera_behind((24, 54), 6, 4.5)
    made.append(h)

    # 10. A field of posts between the tee and the hole: find a way through.
    h = Hole(10, 3, 'A field of posts')
    h.piece([(41, 3, 48, 19)], T_GREEN, FELT_OLIVE)
    h.ball(44.5, 17.5)
    for px, pz in ((42.5, 14), (44.5, 14), (46.5, 14), (43.5, 11.5), (45.5, 11.5), (42.5, 9), (44.5, 9),
                   (46.5, 9)):
        h.mound(px, pz, 0.3, 1.2, POST)
    h.hole(44.5, 5)
    h.camera_behind((44.5, 5), 5, 3.5)
    made.append(h)

    # 11. A jump: up a ramp and over a gap onto the landing where the hole is.
    # A ball too slow to clear the gap drops into it; the gap's floor leans
    # to a lane beside the ramp that brings it back down to the tee.
    h = Hole(11, 3, 'A jump over a gap')
    LIP = L_GREEN + 3.0
    PIT = L_GREEN + 1.25    # the gap's floor where it meets the lane
    h.piece([(66, 40, 74, 45)], L_GREEN, FELT_SLATE)
    ramp = h.ramp(66, 32, 71, 40, LIP, L_GREEN, 'z')
    lane = h.piece([(71, 32, 74, 40)], PIT - 0.125, FELT_SLATE, slope=(0.0, -(PIT - 0.125 - L_GREEN) / 8),
                   at=(71, 32))
    pit = h.piece([(66, 30, 74, 32)], PIT, SAND, slope=(-1 / 8, -1 / 8), at=(74, 32))
    landing = h.piece([(66, 23, 74, 30)], LIP, FELT_SLATE)
    for a, b in ((ramp, pit), (pit, landing), (pit, lane)):
        h.open_between(a, b)
    h.ball(68.5, 43)
    h.hole(68.5, 26)
    h.camera_behind((68.5, 30), 6, 4)
    made.append(h)

    # 12. A volcano: the hole on the flat top of a mound, reached only at the
    # right speed. It stands far enough from the tee that the starting power
    # falls short of that speed.
    h = Hole(12, 3, 'A volcano')
    h.piece([(7, 33, 17, 49)], L_GREEN, FELT_OLIVE)
    h.ball(12, 46.5)
    h.volcano(12, 38, 3, 1.25, 0.75)
    h.camera_behind((12, 38), 5, 3.5)
    made.append(h)

    # 13. Two routes from a raised tee to a raised green: the short one along a
    # causeway a unit wide with nothing at its edges, the long one down a ramp,
    # across the basin below and up again. A ball off the causeway lands in the
    # basin and takes the long way, up either ramp.
    h = Hole(13, 3, 'Two routes, short and risky or long and safe')
    UP = L_GREEN + 1.0
    h.piece([(18, 45, 28, 49), (18, 32, 28, 36)], UP, FELT_TEAL)
    basin = h.piece([(18, 36, 22.5, 45), (23.5, 36, 28, 45)], L_GREEN, FELT_BLUE)
    causeway = h.piece([(22.5, 36, 23.5, 45)], UP, SAND)
    h.ramp(18, 41, 21, 45, L_GREEN, UP, 'z')
    h.ramp(18, 36, 21, 40, UP, L_GREEN, 'z')
    h.ramp(25, 36, 28, 40, UP, L_GREEN, 'z')
    h.open_between(causeway, basin)
    h.ball(23, 47)
    h.hole(22, 34)
    h.camera_behind((23, 38), 5, 3.5)
    made.append(h)

    # 14. A banked turn: out along one lane, round a half turn whose floor
    # rises toward its outer rail, and back along the other to the hole.
    h = Hole(14, 3, 'A banked turn')
    h.piece([(-5, 6.5, 7, 10), (-5, 12, 7, 15.5)], T_GREEN, FELT_SLATE)
    h.banked_turn(7, 11, 1, 4.5, T_GREEN, 1.0)
    h.ball(-3, 8.25)
    h.hole(-1, 14)
    h.camera_behind((7, 8.25), 5, 3.5)
    made.append(h)

    # 15. A staircase of low steps down to the hole, which hides behind two
    # walls from alternate rails.
    h = Hole(15, 3, 'A staircase of low steps')
    steps = [h.piece([(17, 15, 25, 19)], T_GREEN + 1.0, FELT_TEAL)]
    for k, (z0, z1) in enumerate(((13, 15), (11, 13), (9, 11))):
        steps.append(h.piece([(17, z0, 25, z1)], T_GREEN + 0.75 - 0.25 * k, STEP if k % 2 == 0 else FELT_TEAL))
    steps.append(h.piece([(17, 3, 25, 9)], T_GREEN, FELT_TEAL))
    for a, b in zip(steps, steps[1:]):
        h.open_between(a, b)
    h.block(17, 7, 23, 7.5)
    h.block(19, 4.5, 25, 5)
    h.ball(21, 17.5)
    h.hole(22, 4)
    h.camera_behind((21, 9), 5, 4.5)
    made.append(h)

    # 16. A gate in a wall across the green, its posts either side; the hole
    # lies beyond, behind a short wall.
    h = Hole(16, 3, 'A gate in a wall')
    h.piece([(40, 44.5, 56, 49.5)], L_GREEN, FELT_OLIVE)
    h.block(48, 44.5, 48.5, 45.5)
    h.block(48, 47, 48.5, 49.5)
    for pz in (45.25, 47.25):
        h.mound(48.25, pz, 0.25, 1.2, POST, on_wall=True)
    h.block(52, 47, 52.5, 49.5)
    h.ball(41.5, 47)
    h.hole(54, 48.5)
    h.camera_behind((48, 46.25), 5, 3.5)
    made.append(h)

    # 17. Over a ridge: the green rises to a crest and falls away beyond it,
    # so a putt across it breaks one way, then the other. Level strips along
    # the rails, as on the slope of hole 6; a wall from the west rail sends
    # the ball over the crest, and another guards the hole from the south.
    h = Hole(17, 3, 'A green that breaks two ways')
    G = 1 / 16
    h.piece([(62, 3, 63, 19)], T_GREEN, FELT_BLUE)
    h.piece([(63, 3, 69, 19)], T_GREEN, FELT_BLUE, slope=(G, 0.0), at=(63, 0))
    h.piece([(69, 3, 74, 19)], T_GREEN + 6 * G, FELT_BLUE, slope=(-G, 0.0), at=(69, 0))
    h.piece([(74, 3, 77, 19)], T_GREEN + G, FELT_BLUE)
    h.block(62, 11, 70, 11.5)
    h.block(74, 7, 77, 7.5)
    h.ball(62.5, 17.5)
    h.hole(75.5, 5)
    h.camera_behind((69, 10), 5, 3.5)
    made.append(h)

    # 18. The long finishing hole: through a gap at one end of a wall, a gap
    # at the other end of the next, and up a ramp to the hole on a plateau.
    h = Hole(18, 4, 'A long finish in three good strokes')
    TOP = L_GREEN + 0.75
    h.piece([(-6, 32, 6, 57)], L_GREEN, FELT_SLATE)
    h.block(-6, 49, 2, 50)
    h.block(-2, 41, 6, 42)
    h.piece([(1, 32, 6, 36)], TOP, FELT_PURPLE)
    h.ramp(2.5, 36, 4.5, 39, TOP, L_GREEN, 'z')
    h.ball(-4, 55)
    h.hole(3.5, 33.5)
    h.camera_behind((4, 49), 5, 4)
    made.append(h)
    return made


def main():
    files = {'hole%d.txt' % h.number: h.build() for h in holes()}
    if len(sys.argv) > 1:
        os.makedirs(sys.argv[1], exist_ok=True)
        for name, text in files.items():
            with open(os.path.join(sys.argv[1], name), 'w') as f:
                f.write(text)
        return 0
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'round')
    bad = []
    for name, text in sorted(files.items()):
        try:
            with open(os.path.join(folder, name)) as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            bad.append(name)
    extra = sorted(set(os.listdir(folder)) - set(files)) if os.path.isdir(folder) else []
    for name in bad:
        print('data/round/%s differs from what data/make_round.py writes' % name, file=sys.stderr)
    for name in extra:
        print('data/round/%s is not written by data/make_round.py' % name, file=sys.stderr)
    return 1 if bad or extra else 0


if __name__ == '__main__':
    sys.exit(main())
