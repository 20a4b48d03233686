#pragma once
// The fixed GL state: set once, while the model-view matrix is the identity,
// by the game and by every probe that must draw as the game does. The
// projection is never set again; the game keeps the viewport square so its
// aspect of 1 stays right.
void setFixedGlState();
