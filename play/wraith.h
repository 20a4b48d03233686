#pragma once
// The wraith's play in a round: the round puts the player's best on the hole
// (GolfRound::startTurn) and the world plays it beside the ball, stroke for
// stroke, in the same steps (world/time_step.cpp). What is the round's own:
class GolfWorld;

// g: hides the wraith, or shows it again where its best would have left it.
void toggleWraith(GolfWorld& world);
