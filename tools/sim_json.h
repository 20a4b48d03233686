#pragma once
// The simulator's JSON pieces: floats with 9 significant digits (they read
// back to the same float32; JSON has no NaN or infinity, so those are null),
// vectors as arrays, and strings quoted.
#include <cmath>
#include <cstdio>
#include <string>

#include "physics/geometry.h"
#include "play/text_fields.h"

namespace sim_json {

inline std::string number(float f) {
  return std::isfinite(f) ? text_fields::floatText(f) : "null";
}

inline std::string vec(const Tuple& t) {
  return "[" + number(t.x) + "," + number(t.y) + "," + number(t.z) + "]";
}

inline std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace sim_json
