#pragma once
// The scripted keyboard and cursor that tests drive.
namespace platform {

void fakeSetKeyDown(int upperCaseLetter, bool down);
void fakeReleaseAllKeys();
void fakeSetCursor(int x, int y);
// How many times moveCursor has been called since the last fakeSetCursor.
int fakeCursorMoves();

}  // namespace platform
