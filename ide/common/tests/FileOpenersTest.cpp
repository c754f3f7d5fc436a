/*
 * Checks that TFileOpeners chooses by extension, falls back on the default opener, and returns
 * false when it has neither. The openers write to one log, so a single comparison at the end
 * covers the choice, the order and the unchanged spelling of the paths.
 */
#include "ide/common/FileOpeners.h"

#include <gtest/gtest.h>

namespace vel::ide {
namespace {

TEST(FileOpeners, DispatchByExtensionWithoutRegardToCase) {
  std::vector<std::string> log;
  TFileOpeners openers;
  EXPECT_FALSE(openers.Open("/p/unit.vrsc"));  // nothing registered
  openers.Register(".vrprj", [&](const std::string& f) { log.push_back("project " + f); });
  openers.Register(".VRGROUP", [&](const std::string& f) { log.push_back("group " + f); });
  openers.SetDefault([&](const std::string& f) { log.push_back("editor " + f); });
  EXPECT_TRUE(openers.Open("/p/A.VrPrj"));
  EXPECT_TRUE(openers.Open("/p/all.vrgroup"));
  EXPECT_TRUE(openers.Open("/p/unit.vrsc"));
  // Registering an extension again replaces its opener: b.vrprj goes to "designer" alone.
  openers.Register(".vrprj", [&](const std::string& f) { log.push_back("designer " + f); });
  EXPECT_TRUE(openers.Open("/p/b.vrprj"));
  const std::vector<std::string> expected{"project /p/A.VrPrj", "group /p/all.vrgroup", "editor /p/unit.vrsc",
                                          "designer /p/b.vrprj"};
  EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace vel::ide
