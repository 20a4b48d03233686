// What the tools write on standard output is their result. Written into a
// full disk (/dev/full) or a closed standard output, it is lost: each tool
// must say so and end with status 1, where it used to end with 0 and an
// empty or cut file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ToolRun {
  int status = -1;  // -1: ended by a signal
  std::string errors;
};

// `command` run by the shell with its standard output sent by `redirect`,
// its standard error read.
ToolRun shell(const std::string& command, const std::string& redirect = " >/dev/null") {
  ToolRun run;
  std::FILE* p = popen((command + " 2>&1" + redirect).c_str(), "r");
  if (!p) return run;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) run.errors.append(buf, n);
  const int st = pclose(p);
  run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return run;
}

TEST(ToolOutput, LostOutputEndsTheToolWithTheReason) {
  const std::string course = std::string("'") + WP_SOURCE_DIR + "/data/config.txt'";
  const std::string sim = std::string("'") + WP_SIM + "'";
  const std::string soak = std::string("'") + WP_SOAK + "'";
  const std::string inspect = std::string("'") + WP_INSPECT + "'";
  const struct {
    const char* name;
    std::string command;
  } tools[] = {
      {"the soak's dump of a course", soak + " --dump 3"},
      {"the soak's figures",
       soak + " --shipped 20 --random 0 --railed 0 --threads 1 --course " + course},
      {"a shot", sim + " --course " + course + " --shot 0,5"},
      {"a check", sim + " --check '" + WP_SOURCE_DIR + "/tests/data/check/passes.txt'"},
      {"the simulator's usage", sim + " --help"},
      {"the inspector", inspect + " " + course},
  };
  const struct {
    const char* name;
    const char* redirect;
    const char* says;
  } outputs[] = {
      {"into a full disk", " >/dev/full",
       ": cannot write standard output: No space left on device\n"},
      {"closed", " >&-", ": standard output is closed; the output is lost\n"},
  };
  for (const auto& t : tools) {
    SCOPED_TRACE(t.name);
    const ToolRun kept = shell(t.command);
    EXPECT_EQ(kept.status, 0) << kept.errors;
    for (const auto& o : outputs) {
      SCOPED_TRACE(o.name);
      const ToolRun lost = shell(t.command, o.redirect);
      EXPECT_EQ(lost.status, 1);
      EXPECT_NE(lost.errors.find(o.says), std::string::npos) << lost.errors;
    }
  }
}

}  // namespace
