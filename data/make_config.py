#!/usr/bin/env python3
"""Writes the shipped course, data/config.txt, to standard output:

    python3 data/make_config.py > data/config.txt

The course: the ball waits on the terrace before the start camera; a ramp leads down through the
terrace's open strip and the lower ground's opening to a walled lower green, where the hole sits at
the bottom of a funnel. A mound stands in the straight line from the ball to the ramp. Floors and
walls the textured courtyard already shows are black (solid, not drawn); everything else has a
colour. Faces are one-sided, so every triangle is written with its corners turned to face the
side the ball comes from (checked below). After a change, run the course tests: they play every
aim from the start and check that no shot leaves the course or runs over 30 seconds.
"""
import math, sys
out = []
def fmt(v):
    s = ('%.6f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s
def face(a, b, c):
    u = [b[i]-a[i] for i in range(3)]; v = [c[i]-a[i] for i in range(3)]
    return (u[1]*v[2]-u[2]*v[1], u[2]*v[0]-u[0]*v[2], u[0]*v[1]-u[1]*v[0])
def tri(a, b, c, col, want, remark):
    n = face(a, b, c)
    d = sum(n[i]*want[i] for i in range(3))
    if d < 0: b, c = c, b
    assert abs(d) > 1e-9, (a, b, c)
    out.append('tri ' + ' '.join(fmt(x) for x in (*a, *b, *c, *col)) + ' ' + remark)
def quad(a, b, c, d, col, want, remark):  # a b c d in order around the quad
    tri(a, b, c, col, want, remark)
    tri(a, c, d, col, want, remark)
def hrect(x0, z0, x1, z1, y, col, remark):  # horizontal, facing up
    quad((x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1), col, (0, 1, 0), remark)
def wall_x(x, z0, z1, y0, y1, facing, col, remark):  # vertical in plane x, facing +x (1) or -x (-1)
    quad((x, y0, z0), (x, y0, z1), (x, y1, z1), (x, y1, z0), col, (facing, 0, 0), remark)
def wall_z(z, x0, x1, y0, y1, facing, col, remark):
    quad((x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z), col, (0, 0, facing), remark)

BLACK = (0, 0, 0)
CURB = (0.45, 0.4, 0.35)
STONE = (0.35, 0.32, 0.28)
RAMP = (0.3, 0.36, 0.26)
GREEN = (0.2, 0.45, 0.2)
SAND = (0.62, 0.55, 0.36)
MOUND = (0.4, 0.33, 0.22)

TOP = 0.0          # terrace
PLAT = -3.5        # the lower green, a platform above the lower ground
LOW = -5.01        # drawn lower ground
HOLE = (35.0, -5.0, 38.0)
BOWL_R = 4.0       # the funnel's rim, level with the platform
FLAT = 1.5         # half side of the flat bottom around the hole
CURB_H = 0.5       # visible part of the curbs
WALL_TOP = 50.0    # invisible walls reach the sky

out.append('ballpos 22 0.25 17 the ball on the terrace, before the start camera')
out.append('ballvel 0 0 0 start velocity (the ball always starts at rest)')
# terrace floor, invisible so the drawn ground shows through
hrect(-10, -10, 80, 20, TOP, BLACK, 'terrace floor')
hrect(-10, 20, 29, 21, TOP, BLACK, 'terrace floor, west of the open strip')
hrect(41, 20, 80, 21, TOP, BLACK, 'terrace floor, east of the open strip')
hrect(29, 20, 30, 21, TOP, CURB, 'terrace floor beside the ramp top')
hrect(40, 20, 41, 21, TOP, CURB, 'terrace floor beside the ramp top')
# courtyard walls around the terrace (the drawn brick walls)
wall_x(-10, -10, 21, -1, 50, 1, BLACK, 'courtyard wall, west')
wall_x(80, -10, 21, -1, 50, -1, BLACK, 'courtyard wall, east')
wall_z(-10, -10, 80, -1, 50, 1, BLACK, 'courtyard wall, back')
# the parapet along the terrace's front edge, open where the ramp goes down
for x0, x1, name in ((-10, 30, 'west'), (40, 80, 'east')):
    wall_z(21, x0, x1, TOP, TOP + CURB_H, -1, CURB, 'parapet, ' + name)
    wall_z(21, x0, x1, TOP + CURB_H, TOP + WALL_TOP, -1, BLACK, 'parapet, ' + name + ', invisible top')
# the ramp, through the open strip and the lower ground's opening
quad((30, TOP, 20), (40, TOP, 20), (40, PLAT, 30), (30, PLAT, 30), RAMP, (0, 1, 0.4), 'ramp down to the lower green')
for x, f in ((30, 1), (40, -1)):
    side = 'west' if x == 30 else 'east'
    # the visible kerb rides on the ramp, the invisible wall above catches flying balls
    quad((x, TOP, 20), (x, PLAT, 30), (x, PLAT + CURB_H, 30), (x, TOP + CURB_H, 20), CURB, (f, 0, 0), 'ramp kerb, ' + side)
    quad((x, TOP + CURB_H, 20), (x, PLAT + CURB_H, 30), (x, WALL_TOP, 30), (x, WALL_TOP, 20), BLACK, (f, 0, 0), 'ramp wall, ' + side + ', invisible')
    quad((x, TOP, 20), (x, LOW, 20), (x, LOW, 30), (x, PLAT, 30), STONE, (-f, 0, 0), 'ramp side, ' + side + ', seen from below')
    # beside the ramp's top the terrace reaches the kerb from outside: a wall there keeps the ball
    # off the kerb's sloping top edge, which would push it down through the floor
    wall_x(x, 20, 21, TOP, WALL_TOP, -f, BLACK, 'ramp top, ' + side + ' outer side, invisible')
# the lower green: a platform x 28..42, z 30..46, with a funnel around the hole
X0, X1, Z0, Z1 = 28, 42, 30, 46
hx, hy, hz = HOLE
sx0, sx1, sz0, sz1 = hx - BOWL_R, hx + BOWL_R, hz - BOWL_R, hz + BOWL_R
hrect(X0, Z0, X1, sz0, PLAT, GREEN, 'lower green, ramp end')
hrect(X0, sz1, X1, Z1, PLAT, GREEN, 'lower green, far end')
hrect(X0, sz0, sx0, sz1, PLAT, GREEN, 'lower green, west of the funnel')
hrect(sx1, sz0, X1, sz1, PLAT, GREEN, 'lower green, east of the funnel')
# the green around the funnel's rim: the square minus the 36-sided rim, as the hole's plate does it
rim = [(hx + BOWL_R * math.cos(math.radians(10 * k)), PLAT, hz - BOWL_R * math.sin(math.radians(10 * k))) for k in range(37)]
corners = [(sx1, PLAT, sz0), (sx0, PLAT, sz0), (sx0, PLAT, sz1), (sx1, PLAT, sz1)]
for q in range(4):
    for s in range(9):
        k = 9 * q + s
        tri(corners[q], rim[k + 1], rim[k], GREEN, (0, 1, 0), 'lower green around the funnel')
out.append('incone %s %s %s 0 %s 0 %s 0 0 %s funnel around the hole' % (
    fmt(hx), fmt(PLAT), fmt(hz), fmt(-(BOWL_R / (BOWL_R - FLAT)) * (PLAT - hy)), fmt(BOWL_R), ' '.join(fmt(c) for c in SAND)))
# the funnel's flat bottom around the hole's plate
f0x, f1x, f0z, f1z = hx - FLAT, hx + FLAT, hz - FLAT, hz + FLAT
hrect(f0x, f0z, f1x, hz - 0.5, hy, GREEN, 'funnel bottom, around the hole')
hrect(f0x, hz + 0.5, f1x, f1z, hy, GREEN, 'funnel bottom, around the hole')
hrect(f0x, hz - 0.5, hx - 0.5, hz + 0.5, hy, GREEN, 'funnel bottom, around the hole')
hrect(hx + 0.5, hz - 0.5, f1x, hz + 0.5, hy, GREEN, 'funnel bottom, around the hole')
out.append('hole %s %s %s 0.15 0.5 0.15 the hole, at the bottom of the funnel' % (fmt(hx), fmt(hy), fmt(hz)))
# walls of the lower green: a visible kerb and an invisible wall above it
for args, name in (((X0, Z0, Z1), 'west'), ((X1, Z0, Z1), 'east')):
    x, z0, z1 = args
    f = 1 if x == X0 else -1
    wall_x(x, z0, z1, PLAT, PLAT + CURB_H, f, CURB, 'lower green kerb, ' + name)
    wall_x(x, z0, z1, PLAT + CURB_H, WALL_TOP, f, BLACK, 'lower green wall, ' + name + ', invisible')
    wall_x(x, z0, z1, LOW, PLAT, -f, STONE, 'lower green side, ' + name)
wall_z(Z1, X0, X1, PLAT, PLAT + CURB_H, -1, CURB, 'lower green kerb, far end')
wall_z(Z1, X0, X1, PLAT + CURB_H, WALL_TOP, -1, BLACK, 'lower green wall, far end, invisible')
wall_z(Z1, X0, X1, LOW, PLAT, 1, STONE, 'lower green side, far end')
for x0, x1 in ((X0, 30), (40, X1)):
    wall_z(Z0, x0, x1, PLAT, PLAT + CURB_H, 1, CURB, 'lower green kerb beside the ramp')
    wall_z(Z0, x0, x1, PLAT + CURB_H, WALL_TOP, 1, BLACK, 'lower green wall beside the ramp, invisible')
    wall_z(Z0, x0, x1, LOW, PLAT, -1, STONE, 'lower green side beside the ramp')
# a mound on the terrace in the straight line to the ramp
out.append('outcone 28 0 18.5 0 1.2 0 1.6 0 0 %s mound before the ramp' % ' '.join(fmt(c) for c in MOUND))
sys.stdout.write('\n'.join(out) + '\n')
