#pragma once
// A modal message with a caption, a text and an OK button.
//
// Implementations, chosen at link time:
//   message_box_sdl.cpp     SDL2's warning box when there is a display,
//                           otherwise the caption and text on standard error
//   message_box_stderr.cpp  the caption and text on standard error (tools)
//   message_box_record.cpp  keeps the messages for tests (message_box_record.h)
namespace platform {

void showMessageBox(const char* text, const char* caption);

}  // namespace platform
