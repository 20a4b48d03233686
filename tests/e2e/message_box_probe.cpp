// Shows one message box with the text and caption given on the command line,
// then says "closed" on standard output: the e2e test drives the box.
#include <cstdio>

#include "platform/message_box.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wp-message-box-probe TEXT CAPTION\n");
    return 2;
  }
  platform::showMessageBox(argv[1], argv[2]);
  std::printf("closed\n");
  return 0;
}
