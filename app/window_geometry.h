#pragma once
// The window's -geometry option, read here before GLUT sees it. GLUT hands it
// to Xlib's parser and takes a size part that is not there as whatever its
// memory held (a window of 48240 x 21871, or a crash), and the software
// renderer ends the game on a window far larger than the screen. So:
//   WIDTHxHEIGHT[{+-}X{+-}Y]  that size (at that place)
//   {+-}X{+-}Y                600 x 600, the game's own size, at that place
// anything else is refused with the option, and so is a size below 1 or above
// what the screen shows and the renderer draws. GLUT is then given the
// geometry with its size always written out.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

// The game's own size, when no size is given.
inline constexpr int kWindowWidth = 600, kWindowHeight = 600;

struct WindowGeometry {
  int width = kWindowWidth, height = kWindowHeight;
  std::string place;  // "+10-20", as given; empty: none
};

// The largest side Mesa's software renderer (llvmpipe) draws: its framebuffer
// and viewport limit.
inline constexpr int kLargestWindowSide = 16384;

// `text` as X geometry; the reason in `problem` when it is not one.
inline std::optional<WindowGeometry> readWindowGeometry(const std::string& text,
                                                        std::string& problem) {
  WindowGeometry g;
  const size_t start = text.size() > 0 && text[0] == '=' ? 1 : 0;  // X allows a leading '='
  size_t at = start;
  // Digits from `at`, as a number up to 7 of them; -1 when there are none.
  auto number = [&](long long& value) {
    const size_t from = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      if (at - from < 8) value = value * 10 + (text[at] - '0');
      ++at;
    }
    return at > from;
  };
  auto bad = [&] {
    problem =
        "-geometry takes WIDTHxHEIGHT, a place +X+Y, or both (800x600+10+10), not \"" + text + "\"";
    return std::nullopt;
  };
  if (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    long long w = 0, h = 0;
    number(w);
    if (at >= text.size() || (text[at] != 'x' && text[at] != 'X')) return bad();
    ++at;
    if (!number(h)) return bad();
    if (w < 1 || h < 1) {
      problem = "-geometry " + text + ": a window must be at least 1 by 1";
      return std::nullopt;
    }
    g.width = static_cast<int>(std::min<long long>(w, 99999999));
    g.height = static_cast<int>(std::min<long long>(h, 99999999));
  }
  const size_t place = at;
  if (at < text.size()) {
    for (int offset = 0; offset < 2; ++offset) {
      long long ignored = 0;
      if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return bad();
      ++at;
      if (!number(ignored)) return bad();
    }
    if (at != text.size()) return bad();
    g.place = text.substr(place);
  } else if (place == start) {
    return bad();  // nothing at all
  }
  return g;
}

// Why a window of this geometry cannot be opened on a screen of this size;
// empty when it can.
inline std::string windowSizeProblem(const WindowGeometry& g, int screenWidth, int screenHeight) {
  const std::string size = std::to_string(g.width) + "x" + std::to_string(g.height);
  if (g.width > kLargestWindowSide || g.height > kLargestWindowSide) {
    return "-geometry: a window of " + size + " is larger than the renderer draws (" +
           std::to_string(kLargestWindowSide) + " on a side)";
  }
  if (screenWidth > 0 && screenHeight > 0 && (g.width > screenWidth || g.height > screenHeight)) {
    return "-geometry: a window of " + size + " is larger than the screen (" +
           std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + ")";
  }
  return "";
}

// The geometry GLUT is given: the size always written out.
inline std::string glutGeometry(const WindowGeometry& g) {
  return std::to_string(g.width) + "x" + std::to_string(g.height) + g.place;
}

// The last -geometry among GLUT's options, as glutGeometry wrote it; none
// when there is none.
inline std::optional<WindowGeometry> geometryAmong(const std::vector<std::string>& glutArgs) {
  std::optional<WindowGeometry> found;
  for (size_t i = 0; i + 1 < glutArgs.size(); ++i) {
    std::string ignored;
    if (glutArgs[i] == "-geometry") found = readWindowGeometry(glutArgs[i + 1], ignored);
  }
  return found;
}
