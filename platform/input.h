#pragma once
// Keyboard state and the mouse cursor, for the free-look camera.
//
// Cursor coordinates are pixels relative to the game window's top-left corner,
// not to the screen: the camera holds the cursor at a point of its own window,
// wherever that window stands, so a click still lands on the game.
//
// Implementations, chosen at link time:
//   input_x11.cpp   the game's, through Xlib on the display GLUT opened
//   input_fake.cpp  a scripted keyboard and cursor for tests and headless tools
namespace platform {

// Whether the letter key with this code (its upper-case character, 'A'..'Z')
// is held down now, whatever the case or the Shift key.
bool isKeyDown(int upperCaseLetter);

// Where the cursor is now; false (and x, y untouched) when that cannot be told.
bool cursorPosition(int& x, int& y);

// Moves the cursor to (x, y); the result is not looked at.
void moveCursor(int x, int y);

// Asks the X server to send a held key's repeats to the window's own
// connection (the one current with its GL context, GLUT's) as presses
// alone, without the release it otherwise puts before each, so that a key
// held and a key pressed again can be told apart; the release comes when
// the key is let go. False when the server cannot.
bool sendKeyRepeatsAsPresses();

}  // namespace platform
