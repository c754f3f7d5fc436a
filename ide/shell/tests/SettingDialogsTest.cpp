// A board setting the generator refuses: the generation the user asks for shows its error dialog,
// "Generate Vistel and Build for all" shows none; both stop with the setting in the messages.
#include <string>

#include "designer/hardware/Board.h"
#include "designer/hardware/TPControllerSTMPE610.h"
#include "designer/project/ProjectVistel.h"
#include "ide/build/BuildStatus.h"
#include "ide/shell/tests/DesignerMainFixture.h"
#include "platform/FileNames.h"

namespace vel::ide {
namespace {

class SettingDialogs : public testing::DesignerMainFixture {
 protected:
  int SettingDialogCount() const {
    int count = 0;
    for (const auto& call : Dialogs.Calls())
      count += call.Instruction == "Edit Project -> Vistel Settings";
    return count;
  }
  // The messages naming the refused setting.
  int RefusalMessages() const {
    const TfrmBuildStatus& messages = Window->BuildStatus();
    int count = 0;
    for (std::size_t i = 0; i < messages.MessageCount(); ++i)
      count += messages.RowMessage(static_cast<int>(i))->Text.find("ADC_CLOCK is \"fast\"") != std::string::npos;
    return count;
  }
};

TEST_F(SettingDialogs, ShownWhenGeneratingAndNotDuringGenerateAndBuildAll) {
  NewDesignerProject("Velloran_ILI9341_STMPE610");
  designer::TProjectVistel& project = *Window->Designer().ActiveDesignerProject();
  ASSERT_TRUE(project.TouchPanelEnabled);
  dynamic_cast<designer::TQnTPController_STMPE610&>(*project.Board().TouchController).ADC_CLOCK = "fast";

  Trigger("actGenerateCode");
  EXPECT_EQ(SettingDialogCount(), 1);
  EXPECT_EQ(RefusalMessages(), 1);

  Trigger("actGenerateAndBuildAll");
  EXPECT_EQ(SettingDialogCount(), 1) << "no dialog while every project is built";
  EXPECT_EQ(RefusalMessages(), 1);
  EXPECT_FALSE(FileExists(Folder.Path() + "Demo.hex"));
}

}  // namespace
}  // namespace vel::ide
