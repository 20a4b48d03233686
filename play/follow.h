#pragma once
// The camera that plays along in a round: each hole starts aimed at the hole
// (or clear of the wall before it, world/clear_aim.h), and after each stroke
// rests the aim turns so again and the eye glides to behind the ball. c and v
// there keep the eye in the open and show the whole hole (camera/views.h works
// the poses out).
class GolfWorld;

// A hole starts (or starts again): the aim as above, the starting power,
// and the eye behind the ball in the open unless the file gives the first view.
void startHoleAim(GolfWorld& world);
// A stroke has come to rest (or back from out of bounds) and the player
// aims again: while the follow is on, the aim turns as at the start and the
// eye glides behind the ball.
void followAfterRest(GolfWorld& world);
// Before a frame: while the ball rolls with the follow on and free look off,
// the eye rides behind it (camera/chase.h), from wherever it was at the
// stroke; otherwise the chase lets go and the eye stays where it is.
void chaseTheBall(GolfWorld& world);
// c in a round: the eye behind the ball in the open, at once or gliding there.
void viewBehindBallInOpen(GolfWorld& world, bool glideThere);
// v in a round: the whole hole from above, in thinner fog.
void viewHoleOverview(GolfWorld& world);
