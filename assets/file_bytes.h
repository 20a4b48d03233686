#pragma once
// Reading a whole asset file into memory, for the decoders that work on bytes.
#include <cstddef>
#include <string>
#include <vector>

// No asset of this game comes near this; a larger file is refused rather than
// read into memory whole.
constexpr size_t kMaxAssetFileBytes = size_t{1} << 30;

enum class FileRead { ok, cannotOpen, cannotRead, tooLarge };

// Reads the whole file into `bytes`. Anything but ok comes with a plain
// reason such as "cannot open (No such file or directory)", and no bytes.
FileRead readFileBytes(const char* filename, std::vector<unsigned char>& bytes,
                       std::string& reason);
