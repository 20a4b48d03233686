/*
 * Lets tests read back the messages shown, oldest first, and empty the list.
 */
#pragma once
#include <string>
#include <vector>

namespace platform {

struct RecordedMessage {
  std::string text;
  std::string caption;
};

const std::vector<RecordedMessage>& recordedMessages();
void clearRecordedMessages();

}  // namespace platform
