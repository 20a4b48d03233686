// A small modal Xlib window: the caption as its title, the text, and an OK
// button. It closes on a click on OK, Return, Escape, space or the window
// manager's close. Without a display the message goes to standard error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace platform {
namespace {

constexpr int kMargin = 16;
constexpr int kButtonWidth = 80, kButtonHeight = 28;
constexpr int kMinWidth = 240;
// A text this long is not a message any more; the rest is cut.
constexpr size_t kMaxLines = 40, kMaxLineChars = 200;

// Breaks at newlines and drops carriage returns, so "a\r\nb" gives "a" and "b". An empty text
// still gives one empty line, so the layout has at least one row.
std::vector<std::string> splitLines(const char* text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* p = text; *p != '\0' && lines.size() < kMaxLines; ++p) {
    if (*p == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (*p != '\r' && line.size() < kMaxLineChars) {
      line += *p;
    }
  }
  // The last line has no newline to push it. If the loop stopped at the line limit, the test keeps
  // the count at kMaxLines.
  if (lines.size() < kMaxLines) lines.push_back(line);
  return lines;
}

struct Layout {
  int width, height, lineHeight, ascent;
  int buttonX, buttonY;
};

// Stacks margin, text rows, margin, button, margin. With ascent 11, descent 2 and two short lines,
// a row is 15 high, the box 240 by 106, and the button's corner is at 80, 62.
Layout layOut(XFontStruct* font, const std::vector<std::string>& lines) {
  Layout l;
  l.ascent = font->ascent;
  l.lineHeight = font->ascent + font->descent + 2;
  int textWidth = 0;
  for (const std::string& s : lines) {
    textWidth = std::max(textWidth, XTextWidth(font, s.c_str(), static_cast<int>(s.size())));
  }
  l.width = std::max(kMinWidth, textWidth + 2 * kMargin);
  l.height =
      kMargin + static_cast<int>(lines.size()) * l.lineHeight + kMargin + kButtonHeight + kMargin;
  l.buttonX = (l.width - kButtonWidth) / 2;
  l.buttonY = l.height - kMargin - kButtonHeight;
  return l;
}

// The right and bottom edges are exclusive: a button at x 80 is hit from 80 to 159.
bool insideButton(const Layout& l, int x, int y) {
  return x >= l.buttonX && x < l.buttonX + kButtonWidth && y >= l.buttonY &&
         y < l.buttonY + kButtonHeight;
}

void paint(Display* d, Window w, GC gc, XFontStruct* font, const Layout& l,
           const std::vector<std::string>& lines) {
  XClearWindow(d, w);
  // XDrawString takes the baseline, not the top of the text, so the first row starts one ascent
  // below the margin.
  int y = kMargin + l.ascent;
  for (const std::string& s : lines) {
    XDrawString(d, w, gc, kMargin, y, s.c_str(), static_cast<int>(s.size()));
    y += l.lineHeight;
  }
  // XDrawRectangle's outline spans one pixel more than the size given; the minus one keeps it
  // within the area insideButton tests.
  XDrawRectangle(d, w, gc, l.buttonX, l.buttonY, kButtonWidth - 1, kButtonHeight - 1);
  const char* ok = "OK";
  const int okWidth = XTextWidth(font, ok, 2);
  // Centres the glyphs by their baseline: with ascent 11 and descent 2 it lies (28 + 11 - 2) / 2 =
  // 18 pixels below the button's top.
  XDrawString(d, w, gc, l.buttonX + (kButtonWidth - okWidth) / 2,
              l.buttonY + (kButtonHeight + font->ascent - font->descent) / 2, ok, 2);
  XFlush(d);
}

}  // namespace

// Runs its own event loop on its own connection, so the caller stands still until the box is
// closed.
void showMessageBox(const char* text, const char* caption) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "";
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return;
  }
  const int screen = DefaultScreen(d);
  XFontStruct* font = XLoadQueryFont(d, "fixed");
  // Remembered because the fallback only borrows the default GC's font: its fid is then a GC's ID,
  // which must not be set as a font or unloaded later.
  const bool fontLoaded = font != nullptr;
  if (!fontLoaded) font = XQueryFont(d, XGContextFromGC(DefaultGC(d, screen)));
  if (font == nullptr) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    XCloseDisplay(d);
    return;
  }
  const std::vector<std::string> lines = splitLines(text);
  const Layout l = layOut(font, lines);

  // A box larger than the screen starts at 0, so its top left corner stays visible.
  const int x = std::max(0, (DisplayWidth(d, screen) - l.width) / 2);
  const int y = std::max(0, (DisplayHeight(d, screen) - l.height) / 2);
  Window w = XCreateSimpleWindow(d, RootWindow(d, screen), x, y, static_cast<unsigned>(l.width),
                                 static_cast<unsigned>(l.height), 1, BlackPixel(d, screen),
                                 WhitePixel(d, screen));
  XStoreName(d, w, caption);
  // XStoreName sets the older title property; this one tells window managers that know it to read
  // the caption as UTF-8.
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption),
                  static_cast<int>(std::strlen(caption)));
  Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dialog), 1);
  // A fixed size: the layout does not reflow.
  XSizeHints* hints = XAllocSizeHints();
  if (hints != nullptr) {
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = l.width;
    hints->min_height = hints->max_height = l.height;
    XSetWMNormalHints(d, w, hints);
    XFree(hints);
  }
  // With this protocol set, a close arrives as a ClientMessage. Otherwise the window manager may
  // cut the connection, and Xlib then ends the whole program.
  Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &deleteWindow, 1);
  // Selected before the window is mapped, or the first MapNotify and Expose could be missed and
  // the box stay blank.
  XSelectInput(
      d, w,
      ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);

  XGCValues values;
  values.foreground = BlackPixel(d, screen);
  values.background = WhitePixel(d, screen);
  values.font = font->fid;
  GC gc = XCreateGC(d, w, GCForeground | GCBackground | (fontLoaded ? GCFont : 0), &values);
  XMapRaised(d, w);

  bool pressedOnButton = false;
  for (bool done = false; !done;) {
    XEvent e;
    XNextEvent(d, &e);
    switch (e.type) {
      case MapNotify:
        // Without a window manager nobody else gives the box the keyboard.
        XSetInputFocus(d, w, RevertToParent, CurrentTime);
        break;
      case Expose:
        // count tells how many Expose events still follow; painting waits for the last, since
        // paint redraws the whole window anyway.
        if (e.xexpose.count == 0) paint(d, w, gc, font, l, lines);
        break;
      case KeyPress: {
        // Column 0 is the keysym without modifiers, so Shift or Caps Lock make no difference.
        const KeySym k = XLookupKeysym(&e.xkey, 0);
        if (k == XK_Return || k == XK_KP_Enter || k == XK_Escape || k == XK_space) done = true;
        break;
      }
      case ButtonPress:
        // A click needs both press and release on the button; pressing there and sliding off
        // before letting go cancels it.
        pressedOnButton = e.xbutton.button == Button1 && insideButton(l, e.xbutton.x, e.xbutton.y);
        break;
      case ButtonRelease:
        if (pressedOnButton && e.xbutton.button == Button1 &&
            insideButton(l, e.xbutton.x, e.xbutton.y)) {
          done = true;
        }
        pressedOnButton = false;
        break;
      case ClientMessage:
        if (static_cast<Atom>(e.xclient.data.l[0]) == deleteWindow) done = true;
        break;
      case DestroyNotify:
        done = true;
        // The window is already gone, so the cleanup below must not destroy it again.
        w = 0;
        break;
      default:
        break;
    }
  }
  XFreeGC(d, gc);
  if (w != 0) XDestroyWindow(d, w);
  if (fontLoaded) {
    XFreeFont(d, font);
  } else {
    XFreeFontInfo(nullptr, font, 0);
  }
  XCloseDisplay(d);
}

}  // namespace platform
