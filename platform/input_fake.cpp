/*
 * Answers the input calls from plain variables that the fake setters write, with no display behind
 * them, so a moveCursor shows in the next cursorPosition.
 */
#include "platform/input_fake.h"

#include <array>

#include "platform/input.h"

namespace platform {
namespace {
std::array<bool, 26> keys{};
int cursorX = 300, cursorY = 300;
int moves = 0;

bool isLetter(int c) {
  return c >= 'A' && c <= 'Z';
}
}  // namespace

bool isKeyDown(int upperCaseLetter) {
  // The range test comes first, since another code would index outside the 26 entries; 'C' reads
  // keys[2].
  return isLetter(upperCaseLetter) && keys[upperCaseLetter - 'A'];
}

bool cursorPosition(int& x, int& y) {
  x = cursorX;
  y = cursorY;
  return true;
}

void moveCursor(int x, int y) {
  cursorX = x;
  cursorY = y;
  ++moves;
}

bool sendKeyRepeatsAsPresses() {
  return true;
}

void fakeSetKeyDown(int upperCaseLetter, bool down) {
  if (isLetter(upperCaseLetter)) keys[upperCaseLetter - 'A'] = down;
}
void fakeReleaseAllKeys() {
  keys.fill(false);
}
void fakeSetCursor(int x, int y) {
  cursorX = x;
  cursorY = y;
  moves = 0;
}
int fakeCursorMoves() {
  return moves;
}

}  // namespace platform
