// Any bytes as a records file and as a replay: reading must end, and what is
// read must write out as text that reads back to the same.
#include <cstdlib>
#include <string>

#include "play/records.h"
#include "play/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  Records::Table table;
  if (Records::parse(text, table)) {
    const std::string once = Records::format(table);
    Records::Table again;
    if (!Records::parse(once, again) || Records::format(again) != once) std::abort();
  }

  Replay replay;
  std::string problem;
  if (parseReplay(text, replay, problem)) {
    const std::string once = formatReplay(replay);
    Replay again;
    if (!parseReplay(once, again, problem) || formatReplay(again) != once) std::abort();
  } else if (problem.rfind("line ", 0) != 0) {
    std::abort();  // every refusal names its line
  }
  return 0;
}
