/*
 * Checks the creation, command order and release of the designer's controllers, which live in a
 * registry shared by the whole process. The fixture swaps three factories for ones that make
 * logging probes, while the settings controller stays real. Commands sent through ControlCenter
 * then show in FLog who was reached and in what order. Because the registry outlives a test,
 * TearDown has to empty it and put the factories back.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "designer/commands/Controller.h"
#include "designer/core/DesignerControllers.h"
#include "designer/core/GlobalUtil.h"
#include "designer/core/SettingsController.h"

namespace vel::designer {
namespace {

using enum TDesignerControllerKind;

// A controller that logs its name for every command it sees.
class TProbeController final : public TController {
 public:
  TProbeController(std::string name, std::vector<std::string>& log) : FName(std::move(name)), FLog(log) {}

 protected:
  void BeforeCommand(TCommand&) override { FLog.push_back(FName); }

 private:
  std::string FName;
  // Refers to the fixture's log, so a probe must be freed before the fixture is.
  std::vector<std::string>& FLog;
};

class DesignerControllers : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::pair<TDesignerControllerKind, const char*> probes[] = {
        {Tools, "tools"}, {Inspector, "inspector"}, {CompareList, "compare list"}};
    for (const auto& probe : probes) {
      const TDesignerControllerKind kind = probe.first;
      const char* name = probe.second;
      // The call returns the factory it replaces, which is kept for TearDown. The lambda holds
      // copies of kind and name because it runs after the loop has ended.
      FSaved[kind] = SetDesignerControllerFactory(kind, [this, kind, name] {
        ++FCreated[kind];
        return std::make_unique<TProbeController>(name, FLog);
      });
    }
  }
  // Controllers go first, while the log they refer to still exists. The factories are restored
  // next, since the installed ones hold a pointer to this fixture.
  void TearDown() override {
    FreeDesignerControllers();
    for (auto& [kind, factory] : FSaved) SetDesignerControllerFactory(kind, factory);
  }

  std::vector<std::string> FLog;
  std::map<TDesignerControllerKind, int> FCreated;
  std::map<TDesignerControllerKind, TControllerFactory> FSaved;
};

TEST_F(DesignerControllers, CreateTwiceCreatesOnceAndKeepsTheOrder) {
  CreateDesignerControllers();
  TController* tools = DesignerController(Tools);
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(DesignerController(Options), nullptr);  // no factory installed: skipped
  ASSERT_NE(DesignerController(Settings), nullptr);
  EXPECT_EQ(TGlobalUtil::GetSettingsController(), DesignerController(Settings));
  ControlCenter().SendCommand("probe");
  EXPECT_EQ(FLog, (std::vector<std::string>{"tools", "inspector", "compare list"}));
  EXPECT_LT(DesignerController(CompareList)->Id(), DesignerController(Settings)->Id());

  CreateDesignerControllers();
  EXPECT_EQ(DesignerController(Tools), tools);
  // Three probes and the settings controller; a second creation adds none.
  EXPECT_EQ(ControlCenter().Count(), 4);
  EXPECT_EQ(FCreated[Tools], 1);
  FLog.clear();
  ControlCenter().SendCommand("probe");
  EXPECT_EQ(FLog, (std::vector<std::string>{"tools", "inspector", "compare list"}));
}

TEST_F(DesignerControllers, FreeClearsEveryReferenceAndTheRegistry) {
  CreateDesignerControllers();
  RegisterDesignerController(Main, std::make_unique<TProbeController>("main", FLog));
  // Read before the release, after which the pointer is no longer valid.
  const int32_t lastId = DesignerController(Main)->Id();

  FreeDesignerControllers();
  for (TDesignerControllerKind kind : {Tools, Options, Display, Inspector, Import, ResourceCollection,
                                       LayerSelector, CompareList, Settings, Main, Editor})
    EXPECT_EQ(DesignerController(kind), nullptr) << static_cast<int>(kind);
  EXPECT_EQ(ControlCenter().Count(), 0);
  EXPECT_EQ(TGlobalUtil::GetSettingsController(), nullptr);
  ControlCenter().SendCommand("probe");
  EXPECT_TRUE(FLog.empty());

  CreateDesignerControllers();
  // Ids are not reused: the count goes on after the release, and Tools, created first, gets the
  // next one.
  EXPECT_EQ(DesignerController(Tools)->Id(), lastId + 1);
  EXPECT_EQ(FCreated[Tools], 2);
}

}  // namespace
}  // namespace vel::designer
