// The shipped example built from the main window by the real compiler beside it.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <filesystem>

#include "ide/build/BuildController.h"
#include "ide/build/BuildStatus.h"
#include "ide/shell/MainForm.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

class BuildBlink : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Blink.vrprj", "Blink.vrsc"})
      std::filesystem::copy_file(std::string(VEL_SOURCE_DIR) + "/examples/Blink/" + name,
                                 Folder.Path() + name);
    Window.ActiveProject = [this] {
      TActiveProjectInfo project;
      project.FileName = Folder.Path() + "Blink.vrprj";
      return std::optional<TActiveProjectInfo>(project);
    };
    Window.Actions().UpdateAll();
  }
  std::vector<int32_t> Numbers() const {
    std::vector<int32_t> numbers;
    for (int row = 0; row < Status().RowCount(); ++row) numbers.push_back(Status().RowMessage(row)->Number);
    return numbers;
  }
  const TfrmBuildStatus& Status() const { return Window.BuildStatus(); }
  bool Has(int32_t number) const {
    const std::vector<int32_t> n = Numbers();
    return std::find(n.begin(), n.end(), number) != n.end();
  }

  testing::TScratchFolder Folder;
  std::unique_ptr<TfrmMain> WindowPtr = CreateMainWindow(std::string(VEL_BIN_DIR) + "/");
  TfrmMain& Window = *WindowPtr;
};

TEST_F(BuildBlink, BuildActionCompilesAndLinksTheExample) {
  QAction* build = Window.Actions().Find("actBuild");
  ASSERT_TRUE(build->isEnabled());
  build->trigger();
  EXPECT_TRUE(Has(133));  // "Compilation Started"
  EXPECT_TRUE(Has(139));  // "All files Compiled in %s ms"
  EXPECT_EQ(Window.Build().BuildErrorCount, 0);
  EXPECT_EQ(Numbers().back(), 103);
  EXPECT_TRUE(FileExists(Folder.Path() + "Blink.hex"));
  std::string log;
  ASSERT_TRUE(ReadFileBytes(Folder.Path() + "Blink.log", log));
  EXPECT_NE(log.find("diagnostics: 0\t139\tAll files Compiled in "), std::string::npos);
  EXPECT_NE(log.find("Finished successfully: "), std::string::npos);
  EXPECT_FALSE(Window.Building);
}

TEST_F(BuildBlink, CompilerErrorsShowWithTheirNumbersAndFailTheBuild) {
  std::string source;
  ASSERT_TRUE(ReadFileBytes(Folder.Path() + "Blink.vrsc", source));
  const std::size_t end = source.rfind("end.");
  ASSERT_NE(end, std::string::npos);
  source.insert(end, "  UndeclaredThing := 1;\r\n");
  ASSERT_TRUE(WriteFileBytes(Folder.Path() + "Blink.vrsc", source));
  EXPECT_GT(Window.Build().DoBuild(false, false, true, false), 0);
  const TIdeMessage* error = Status().RowMessage(Window.Build().FirstErrorIndex);
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(IsCountedError(error->Number));
  EXPECT_TRUE(SameText(error->FileName, "Blink.vrsc"));
  EXPECT_GT(error->Line, 0);
  EXPECT_EQ(Numbers().back(), 102);
  EXPECT_FALSE(Window.MessagesDock()->isHidden());
}

}  // namespace
}  // namespace vel::ide
