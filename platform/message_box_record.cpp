/*
 * Stands in for the message box by appending each message to one list that lives as long as the
 * program and grows until cleared.
 */
#include "platform/message_box_record.h"

#include "platform/message_box.h"

namespace platform {
namespace {
std::vector<RecordedMessage>& log() {
  static std::vector<RecordedMessage> messages;
  return messages;
}
}  // namespace

void showMessageBox(const char* text, const char* caption) {
  log().push_back({text, caption});
}
const std::vector<RecordedMessage>& recordedMessages() {
  return log();
}
void clearRecordedMessages() {
  log().clear();
}

}  // namespace platform
