#pragma once
// Opening a file the game reads (a course, a texture, a model, a sound) only
// when it is a regular file. A FIFO would block the open or the first read
// until something writes to it, and a device such as /dev/zero never ends,
// so either would hang the game before its first frame; a directory opens
// on Linux and reads as nothing. All of them are refused with a reason, and
// nothing is ever opened in a way that waits.
#include <cstdio>
#include <string>

namespace platform {

// A descriptor open for reading on the regular file `path`, or -1 with
// `reason` set to a plain phrase: "it is a directory", "it is a FIFO, not a
// regular file", "No such file or directory", ...
int openRegularFile(const char* path, std::string& reason);

// The same as a stdio stream ("rb"), or null.
std::FILE* openRegularFileStream(const char* path, std::string& reason);

}  // namespace platform
