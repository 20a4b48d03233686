#pragma once
// Text from outside (a file name, an option's value, a path in a replay) as
// it may be written to a terminal: every byte that is not printable ASCII
// (control bytes that would move the cursor, clear the screen or set the
// window's title; bytes of other encodings) is shown as \xHH, and the
// backslash as \\, as the course reader quotes what it reads.
#include <string>

namespace platform {

inline std::string printableText(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      shown += "\\\\";
    } else if (c < 0x20 || c > 0x7e) {
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xf];
    } else {
      shown += ch;
    }
  }
  return shown;
}

}  // namespace platform
