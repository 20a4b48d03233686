#include "play/round_start.h"

#include <cstdlib>
#include <ostream>

#include "platform/data_files.h"
#include "platform/writer_thread.h"
#include "play/records.h"

namespace {

// A round with the players' records and replays, which live as long as it,
// written on a thread of their own so that no frame waits for the disk.
class RecordedRound : public GolfRound {
 public:
  RecordedRound(const std::vector<std::string>& files, std::ostream& errors,
                const std::vector<std::string>& players, int strokeLimit)
      : GolfRound(files, errors, players, strokeLimit),
        folder_(platform::dataFolder([](const char* name) { return std::getenv(name); })),
        records_(dataFiles_, folder_, errors, &writer_) {
    setRecords(&records_);
    setReplays(&dataFiles_, folder_.empty() ? "" : folder_ + "/replays", &errors, &writer_);
  }
  // The replays written first, as they ask the records; then the records
  // write what is left. The writer, made before them, ends after them.
  ~RecordedRound() override { writer_.wait(); }

 private:
  platform::PosixDataFiles dataFiles_;
  std::string folder_;
  platform::WriterThread writer_;
  Records records_;
};

}  // namespace

std::unique_ptr<GolfRound> startRound(GolfWorld& world, const std::vector<std::string>& files,
                                      const std::vector<std::string>& players, int strokeLimit,
                                      std::ostream& errors) {
  const std::vector<std::string> played = files.empty() ? launcherRoundFiles(".") : files;
  if (played.empty()) {
    errors << "wraithputt: no round/holeN.txt course files in the working directory\n";
    return nullptr;
  }
  auto round = std::make_unique<RecordedRound>(played, errors, players, strokeLimit);
  if (round->count() == 0 || !round->start(world, 0)) {
    errors << "wraithputt: no hole of the round can be read\n";
    return nullptr;
  }
  return round;
}
