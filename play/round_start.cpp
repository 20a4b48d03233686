#include "play/round_start.h"

#include <cstdlib>
#include <ostream>

#include "platform/data_files.h"
#include "play/records.h"

namespace {

// A round with the players' records and replays, which live as long as it.
class RecordedRound : public GolfRound {
 public:
  RecordedRound(const std::vector<std::string>& files, std::ostream& errors,
                const std::vector<std::string>& players, int strokeLimit)
      : GolfRound(files, errors, players, strokeLimit),
        folder_(platform::dataFolder([](const char* name) { return std::getenv(name); })),
        records_(dataFiles_, folder_, errors) {
    setRecords(&records_);
    setReplays(&dataFiles_, folder_.empty() ? "" : folder_ + "/replays", &errors);
  }

 private:
  platform::PosixDataFiles dataFiles_;
  std::string folder_;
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
