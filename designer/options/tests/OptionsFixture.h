// A designer project on one of the shipped boards, its settings controller in a chain with a
// controller that records every command, and dialogs answered from a queue.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/Controllers.h"
#include "designer/options/VistelOptionsController.h"
#include "designer/options/VistelOptionsForm.h"
#include "designer/options/VistelOptionsModel.h"
#include "designer/options/VistelOptionsTabs.h"
#include "designer/project/ProjectVistel.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "platform/tests/TempFolder.h"

namespace vel::designer::testing {

inline constexpr const char* HX8347Pattern = "Velloran_HX8347D_320x240";
inline constexpr const char* FT812Pattern = "Velloran_FT812_800x480";
inline constexpr const char* FT5XPattern = "Velloran_ILI9341_FT5X06";

class TCommandRecorder final : public TController {
 public:
  bool Received(std::string_view name) const {
    for (const std::string& n : Names)
      if (n == name) return true;
    return false;
  }
  std::vector<std::string> Names;
  std::vector<std::string> Texts;

 protected:
  void BeforeCommand(TCommand& command) override {
    Names.push_back(command.Name());
    Texts.push_back(command.GetStrParam());
  }
};

// The program folder holds a copy of the shipped board definitions.
class OptionsFixture : public ::testing::Test {
 protected:
  OptionsFixture() : FPreviousFolder(BoardDefinitionFolder()), FScope(Dialogs) {
    std::filesystem::copy(std::string(VEL_SOURCE_DIR) + "/data/designer/Board Defs", Folder / "Board Defs");
    SetBoardDefinitionFolder(Folder / "Board Defs/");
    Controller = Center.RegisterController(std::make_unique<TVistelOptionsController>(Folder.Path() + "/"));
    Recorder = Center.RegisterController(std::make_unique<TCommandRecorder>());
    Tabs = Controller->Tabs();
    Options = Controller->OptionsForm();
  }
  ~OptionsFixture() override { SetBoardDefinitionFolder(FPreviousFolder); }

  // A project Demo.vrprj (or `projectFile`) on the pattern, opened as the edit-project dialog
  // opens its designer page; the options window is shown, so its snapshots are taken.
  void OpenProject(const std::string& pattern, const std::string& projectFile = "Demo.vrprj") {
    Project = std::make_unique<TProjectVistel>();
    Project->SetFileName(Folder / projectFile);
    ASSERT_TRUE(Project->Board().LoadFromFile(BoardFile(pattern)));
    Controller->SendCommand(cmdGetBoardDefs);
    Controller->SendCommand(cmdGetListOfDisplayControllers);
    Controller->SendCommand(cmdGetListOfTPControllers);
    Controller->SendObjectCommand(cmdSendVistelProjectObject, TObjParam(Project.get()));
    Controller->SendCommand(cmdRequireVistelOptionsForm);
    Options->show();
    Recorder->Names.clear();
  }
  TBoard& Board() const { return Project->Board(); }
  std::string BoardFile(const std::string& pattern) const {
    return Folder / ("Board Defs/" + pattern + ".XML");
  }
  void ChoosePattern(const std::string& pattern) { Options->BoardCB->setCurrentText(ide::ToQ(pattern)); }
  // What the edit-project dialog sends on OK; true when the edit was applied.
  bool PressOk() {
    Controller->SendCommand(cmdAskForEditProjectOk);
    return Recorder->Received(cmdEditProjectOkSuccess);
  }
  std::string PageCaption() const { return ide::FromQ(Tabs->Pager->tabText(Tabs->Pager->currentIndex())); }

  ide::testing::TRecordingDialogs Dialogs;
  test::TTempFolder Folder;
  std::unique_ptr<TProjectVistel> Project;  // outlives the controller
  TControlCenter Center;
  TVistelOptionsController* Controller = nullptr;
  TCommandRecorder* Recorder = nullptr;
  TfrmVistelOptionsTabs* Tabs = nullptr;
  TfrmVistelOptions* Options = nullptr;

 private:
  std::string FPreviousFolder;
  ide::TDialogsScope FScope;
};

}  // namespace vel::designer::testing
