#pragma once
// The recording sound backend: instead of playing, it keeps the file names in
// the order they were asked for, so tests can see which sounds a shot made.
#include <string>
#include <vector>

namespace platform {

const std::vector<std::string>& recordedSounds();
void clearRecordedSounds();

}  // namespace platform
