#pragma once
// The wraith's ball: pale and translucent, with a faint halo, added onto the
// picture like the ghosts' glow. It writes no depth, so it never hides the
// player's ball or anything else, and the scene still hides it. Leaves
// blending off, the depth test on and depth writes on, with lighting on, as
// the frame's later parts expect.
class GolfBall;

void drawWraith(const GolfBall& ball);
