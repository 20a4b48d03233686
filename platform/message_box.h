#pragma once
// A modal message with a caption, a text and an OK button.
//
// Implementations, chosen at link time:
//   message_box_x11.cpp     a small Xlib window when a display can be opened,
//                           otherwise the caption and text on standard error
//   message_box_record.cpp  keeps the messages for tests (message_box_record.h)
namespace platform {

void showMessageBox(const char* text, const char* caption);

}  // namespace platform
