#pragma once
// What a play mode draws on the ground (world/play_mode.h): the guide's dots
// along the aim, brighter before the bounce than after it, and the last
// stroke's trail, faint, with a ring where it was struck; and the aim arrow
// as the view from high above draws it. Unlit and unfogged, each outlined in
// a dark rim so it reads on any green; the scene in front hides them, except
// from high above, where nothing stands between. The GL state is left as it
// was found.
#include "camera/camera.h"
#include "physics/geometry.h"
#include "world/play_mode.h"

void drawGroundMarks(const GroundMarks& marks, const CVector3& eye);

// The aim arrow, 2 long from the ball along the aim, drawn thick and outlined
// over everything: the frame's own one-pixel arrow is lost from high above.
void drawThickAimArrow(const Tuple& ball, float aimAngle);
