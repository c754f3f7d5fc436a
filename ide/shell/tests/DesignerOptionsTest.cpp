// The designer's project settings in the main window: "Edit Project..." on a designer project
// moves it to an FT8xx pattern; the palette, the placed widgets and the saved design follow.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>

#include "designer/core/DesignerControllers.h"
#include "designer/core/DgrDragButton.h"
#include "designer/display/DisplayController.h"
#include "designer/display/DisplayView.h"
#include "designer/hardware/Board.h"
#include "designer/options/VistelOptionsForm.h"
#include "designer/palette/DiagramButtons.h"
#include "designer/palette/Tools.h"
#include "designer/palette/ToolsController.h"
#include "designer/project/ProjectVistel.h"
#include "designer/properties/EventProperties.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/projects/Configs.h"
#include "ide/projects/ProjectWizard.h"
#include "ide/shell/MainDesigner.h"
#include "ide/shell/MainEditProject.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainWizards.h"
#include "platform/FileNames.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using namespace vel::designer;

bool PaletteHasCategory(const std::string& caption) {
  auto* tools = dynamic_cast<TToolsController*>(DesignerController(TDesignerControllerKind::Tools));
  if (tools == nullptr) return false;
  const auto& categories = tools->Form().dBtnsTools().Categories();
  return std::any_of(categories.begin(), categories.end(),
                     [&](const TDiagramButtons::TCategory& c) { return c.Caption == caption; });
}

TEST(DesignerOptionsMain, AnFT812PatternMakesTheDemoAnEveProject) {
  namespace fs = std::filesystem;
  vel::testing::TScratchFolder exe;
  vel::testing::TScratchFolder folder;
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope{dialogs};
  const fs::path bin(VEL_BIN_DIR);
  fs::copy(bin / "Board Defs", fs::path(exe.Path()) / "Board Defs");
  for (const char* name : {"Defs", "Uses"})
    fs::create_directory_symlink(bin / name, fs::path(exe.Path()) / name);
  std::unique_ptr<TfrmMain> window = CreateMainWindow(exe.Path());
  window->resize(1200, 800);
  window->show();
  const auto trigger = [&](const char* id) {
    window->Actions().UpdateAll();
    QAction* action = window->Actions().Find(id);
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  };

  window->Wizards().ExecDialog = [&](QDialog& dialog) {
    auto& wizard = dynamic_cast<TfrmProjectWizard&>(dialog);
    wizard.projectType_LB->setCurrentRow(1);
    wizard.NextClick();
    wizard.projectNameEdit->setText("Demo");
    wizard.projectFolderEdit->setText(ToQ(folder.Path()));
    wizard.hardwarePattern_CB->setCurrentText("Velloran_HX8347D_320x240");
    wizard.NextClick();
    wizard.NextClick();
    return wizard.result();
  };
  trigger("actNewProject");
  ASSERT_NE(window->Designer().ActiveDesignerProject(), nullptr);
  EXPECT_FALSE(PaletteHasCategory("EVE"));
  auto* display = dynamic_cast<TDisplayController*>(DesignerController(TDesignerControllerKind::Display));
  ASSERT_NE(display, nullptr);
  TQnDiagram* screen = display->View().ActiveScreen()->QnDiagram();
  QMimeData item;
  item.setData(PaletteDragFormat, "Button");
  const QPoint at(60, 50);
  QDragEnterEvent enter(at, Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(screen->viewport(), &enter);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(screen->viewport(), &drop);
  ASSERT_EQ(screen->ObjectCount(), 1);
  auto* sounds = dynamic_cast<IQnEventProperties*>(screen->Object(0));
  ASSERT_NE(sounds, nullptr);
  sounds->SetSoundUp("Click");

  bool designerPage = false;
  window->EditProject().ExecDialog = [&](QDialog& dialog) {
    auto& form = static_cast<TfrmConfigs&>(dialog);
    designerPage = form.Pages->isTabVisible(form.Pages->indexOf(form.DesignerPage));
    form.Pages->setCurrentWidget(form.DesignerPage);
    auto* settings = form.DesignerPage->findChild<TfrmVistelOptions*>();
    if (settings == nullptr) return static_cast<int>(QDialog::Rejected);
    dialogs.Answer(mrYes);  // "FT800 project change"
    settings->BoardCB->setCurrentText("Velloran_FT812_800x480");
    form.Button_OKClick();
    return dialog.result();
  };
  trigger("actEditProject");
  EXPECT_TRUE(designerPage);
  const TProjectVistel* project = window->Designer().ActiveDesignerProject();
  ASSERT_NE(project, nullptr);
  EXPECT_TRUE(project->Board().IsEveDisplay());
  EXPECT_TRUE(PaletteHasCategory("EVE"));
  EXPECT_EQ(sounds->GetSoundUp(), "None");

  trigger("actSaveAll");
  const std::string saved = vel::testing::ReadFileText(folder.Path() + "Demo.vistel");
  EXPECT_NE(saved.find("CONTROLLER     = FT812"), std::string::npos);
  ASSERT_FALSE(dialogs.Calls().empty());
  EXPECT_EQ(dialogs.Calls().front().Instruction, "FT800 project change");
}

}  // namespace
}  // namespace vel::ide
