/*
 * Pins the version number and the texts built from it, in the library and as the command line
 * prints them; a new version number has to be entered here too.
 */
#include <gtest/gtest.h>

#include "CliRun.h"
#include "common/ProgramVersion.h"

TEST(ProgramVersion, LineAndVersionText) {
  EXPECT_STREQ(ProgramVersion(), "0.3.0");
  const std::string line = ProgramVersionLine();
  EXPECT_EQ(line.rfind("shoreline 0.3.0", 0), 0u) << line;
  // The git description may be empty, and then no form with brackets is expected.
  if (*ProgramGitDescription()) EXPECT_EQ(line, std::string("shoreline 0.3.0 (") + ProgramGitDescription() + ")");
  const std::string text = ProgramVersionText();
  EXPECT_EQ(text.rfind(line + "\n", 0), 0u);
  EXPECT_NE(text.find("GPL-3.0-or-later"), std::string::npos);
}

TEST(ProgramVersion, CliVersionAndHelpName) {
  const CliRun version = RunCliInProcess({"--version"});
  EXPECT_EQ(version.code, ExitOk);
  EXPECT_EQ(version.out, ProgramVersionText());
  EXPECT_TRUE(version.err.empty());
  const CliRun help = RunCliInProcess({"--help"});
  EXPECT_NE(help.out.find("shoreline-cli --version"), std::string::npos) << help.out;
}
