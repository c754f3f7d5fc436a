// A new display project on a shipped FT8xx board: "New Project" generates its six units at once,
// "Save All" writes them and the generator writes the driver's, objects' and resources' include
// files beside them; a Button dropped on the screen and "Generate Vistel Code" reach the units.
#include <string>
#include <vector>

#include "ide/shell/tests/DesignerMainFixture.h"
#include "platform/FileNames.h"

namespace vel::ide::testing {
namespace {

class EveGeneration : public DesignerMainFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string Read(const std::string& file) const { return vel::testing::ReadFileText(Folder.Path() + file); }
  // The messages window's texts, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (int row = 0; row < Window->BuildStatus().RowCount(); ++row)
      texts.push_back(Window->BuildStatus().RowMessage(row)->Text);
    return texts;
  }
};

TEST_P(EveGeneration, NewProjectGeneratesItsSixUnitsAndIncludeFiles) {
  NewDesignerProject(GetParam());
  Trigger("actSaveAll");
  for (const char* unit : {"main", "types", "objects", "resources", "driver", "events_code"}) {
    const std::string text = Read(std::string("Demo_") + unit + ".vrsc");
    EXPECT_NE(
        text.find(std::string(unit == std::string("main") ? "program Demo_" : "unit Demo_") + unit + ";"),
        std::string::npos)
        << unit << "\n"
        << text;
    EXPECT_NE(text.find("end."), std::string::npos) << unit;
  }
  EXPECT_NE(Read("Demo_main.vrsc").find("     SW:              Velloran"), std::string::npos);
  EXPECT_NE(Read("Demo_driver.inc").find("const VISTEL_EVT_CLICK: byte; external;"), std::string::npos);
  EXPECT_TRUE(FileExists(Folder.Path() + "Demo_objects.inc"));
  EXPECT_TRUE(FileExists(Folder.Path() + "Demo_resources.inc"));
  EXPECT_NE(Read("Demo_events_code.vrsc").find("{$I Demo_driver.inc}"), std::string::npos);
}

TEST_P(EveGeneration, ADroppedButtonReachesTheUnits) {
  NewDesignerProject(GetParam());
  Drop(*ActiveScreen()->QnDiagram(), "Button", QPoint(60, 50));
  Trigger("actGenerateCode");
  const std::vector<std::string> messages = Messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Vistel Code Generation succesfully finished"),
            messages.end())
      << ::testing::PrintToString(messages);
  Trigger("actSaveAll");
  EXPECT_NE(Read("Demo_types.vrsc").find("  Buttons:"), std::string::npos) << Read("Demo_types.vrsc");
  EXPECT_NE(Read("Demo_driver.vrsc").find("const VISTEL_OT_BUTTON:"), std::string::npos)
      << Read("Demo_driver.vrsc");
  EXPECT_NE(Read("Demo_objects.vrsc").find("@DrawButton,"), std::string::npos) << Read("Demo_objects.vrsc");
}

INSTANTIATE_TEST_SUITE_P(ShippedBoards, EveGeneration,
                         ::testing::Values("Velloran_FT800_480x272", "Velloran_FT812_800x480"));

}  // namespace
}  // namespace vel::ide::testing
