// The designer's project settings in the main window: "Edit Project..." on a designer project
// moves it to an FT8xx pattern; the palette, the placed widgets and the saved design follow.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "designer/core/DesignerControllers.h"
#include "designer/core/DgrDragButton.h"
#include "designer/display/DisplayController.h"
#include "designer/display/DisplayModel.h"
#include "designer/display/DisplayView.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/inspector/PropertyGrid.h"
#include "designer/options/PatternWizard.h"
#include "designer/options/VistelOptionsController.h"
#include "designer/options/VistelOptionsForm.h"
#include "designer/options/VistelOptionsTabs.h"
#include "designer/palette/DiagramButtons.h"
#include "designer/palette/Tools.h"
#include "designer/palette/ToolsController.h"
#include "designer/project/ProjectVistel.h"
#include "designer/properties/EventProperties.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "designer/screens/ScreenPager.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/projects/Configs.h"
#include "ide/projects/ProjectWizard.h"
#include "ide/shell/MainDesigner.h"
#include "ide/shell/MainEditProject.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainWizards.h"
#include "ide/shell/tests/DesignerMainFixture.h"
#include "platform/FileNames.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using namespace vel::designer;

// Finds the palette through the designer's global controller lookup, so it reads whichever tool
// palette is registered at the moment of the call. False means either that no category has exactly
// this caption or that there is no tools controller, so a false result alone does not show that a
// palette exists.
bool PaletteHasCategory(const std::string& caption) {
  auto* tools = dynamic_cast<TToolsController*>(DesignerController(TDesignerControllerKind::Tools));
  if (tools == nullptr) return false;
  const auto& categories = tools->Form().dBtnsTools().Categories();
  return std::any_of(categories.begin(), categories.end(),
                     [&](const TDiagramButtons::TCategory& c) { return c.Caption == caption; });
}

TEST(DesignerOptionsMain, AnFT812PatternMakesTheDemoAnEveProject) {
  namespace fs = std::filesystem;
  // Locals are destroyed in reverse order, so the window declared below goes first, then the
  // dialog scope and its recorder, and the folders last. Keep the window after everything it works
  // with.
  vel::testing::TScratchFolder exe;
  vel::testing::TScratchFolder folder;
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope{dialogs};
  const fs::path bin(VEL_BIN_DIR);
  // The board definitions are copied into this test's own folder, while the folders in the loop
  // are only links: a write beneath them would land in the build output.
  fs::copy(bin / "Board Defs", fs::path(exe.Path()) / "Board Defs");
  for (const char* name : {"Defs", "Uses"})
    fs::create_directory_symlink(bin / name, fs::path(exe.Path()) / name);
  std::unique_ptr<TfrmMain> window = CreateMainWindow(exe.Path());
  window->resize(1200, 800);
  window->show();
  // The actions are updated first so that the enabled state matches the present project. A failed
  // ASSERT leaves only this lambda, and the test body carries on after the call.
  const auto trigger = [&](const char* id) {
    window->Actions().UpdateAll();
    QAction* action = window->Actions().Find(id);
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  };

  // Takes the place of the wizard's modal run, so it must be installed before the action is
  // triggered. It returns the result the wizard itself has set.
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
  // The starting point for the later check: without it, a palette that had the category under the
  // first pattern too would pass.
  EXPECT_FALSE(PaletteHasCategory("EVE"));
  auto* display = dynamic_cast<TDisplayController*>(DesignerController(TDesignerControllerKind::Display));
  ASSERT_NE(display, nullptr);
  TQnDiagram* screen = display->View().ActiveScreen()->QnDiagram();
  // A drag built by hand: the item's caption under the palette's format, then an enter event and
  // the drop at the same viewport point. sendEvent handles each event before it returns, so the
  // item can live on the stack and the object can be counted at once.
  QMimeData item;
  item.setData(PaletteDragFormat, "Button");
  const QPoint at(60, 50);
  QDragEnterEvent enter(at, Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(screen->viewport(), &enter);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(screen->viewport(), &drop);
  ASSERT_EQ(screen->ObjectCount(), 1);
  // This pointer is read again after the pattern change, so the test relies on the placed button
  // staying the same object throughout.
  auto* sounds = dynamic_cast<IQnEventProperties*>(screen->Object(0));
  ASSERT_NE(sounds, nullptr);
  sounds->SetSoundUp("Click");

  // Starts false, so the check after the trigger also fails when the dialog was never run.
  bool designerPage = false;
  window->EditProject().ExecDialog = [&](QDialog& dialog) {
    auto& form = static_cast<TfrmConfigs&>(dialog);
    designerPage = form.Pages->isTabVisible(form.Pages->indexOf(form.DesignerPage));
    form.Pages->setCurrentWidget(form.DesignerPage);
    auto* options =
        dynamic_cast<TVistelOptionsController*>(DesignerController(TDesignerControllerKind::Options));
    TfrmVistelOptions* settings = options != nullptr ? options->OptionsForm() : nullptr;
    // The cast gives both returns the type int, which the lambda's deduced return type needs.
    if (settings == nullptr) return static_cast<int>(QDialog::Rejected);
    // The answer is queued before the board is changed, because the question comes up during the
    // steps that follow.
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
  // The path is joined without a separator, so Path() has to end with one.
  const std::string saved = vel::testing::ReadFileText(folder.Path() + "Demo.vistel");
  EXPECT_NE(saved.find("CONTROLLER     = FT812"), std::string::npos);
  // The new project's first generation said "Code generated".
  ASSERT_GE(dialogs.Calls().size(), 2u);
  // Calls are recorded in order: the new project's message is at 0 and the pattern question at 1.
  // Further calls are allowed.
  EXPECT_EQ(dialogs.Calls()[0].Instruction, "Code generated");
  EXPECT_EQ(dialogs.Calls()[1].Instruction, "FT800 project change");
}

class DesignerOptions : public testing::DesignerMainFixture {
 protected:
  // "Edit Project..." with the user's steps on the dialog's designer page.
  void EditProject(const std::function<void(TfrmConfigs&, TfrmVistelOptions&)>& steps) {
    // The steps are captured by reference, which holds because Trigger runs the dialog before this
    // method returns. The steps must close the dialog themselves, by OK or reject, since its
    // result is passed on.
    Window->EditProject().ExecDialog = [&steps](QDialog& dialog) {
      auto& form = static_cast<TfrmConfigs&>(dialog);
      form.Pages->setCurrentWidget(form.DesignerPage);
      auto* options =
          dynamic_cast<TVistelOptionsController*>(DesignerController(TDesignerControllerKind::Options));
      if (options == nullptr || options->OptionsForm() == nullptr) return static_cast<int>(QDialog::Rejected);
      steps(form, *options->OptionsForm());
      return dialog.result();
    };
    Trigger("actEditProject");
  }
};

// After another pattern is taken, the screen inspector shows the screen in front and edits it.
TEST_F(DesignerOptions, ThePatternChangeKeepsTheScreenInFrontInTheInspector) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  Trigger("actAddScreen");
  Trigger("actAddScreen");
  // With the two added screens the indexes run from 0 to 2. Front 0 moves the project to the
  // 800x480 pattern, front 2 is even too and picks that same pattern again, and front 1 goes back
  // to 320x240.
  for (const int front : {0, 2, 1}) {
    SCOPED_TRACE(front);
    Display()->View().ScreensPager()->setCurrentIndex(front);
    const std::string name = ActiveScreen()->GetName();
    const char* pattern = front % 2 == 0 ? "Velloran_SSD1963_800x480" : "Velloran_HX8347D_320x240";
    EditProject([pattern](TfrmConfigs& form, TfrmVistelOptions& settings) {
      settings.BoardCB->setCurrentText(pattern);
      form.Button_OKClick();
    });
    ASSERT_EQ(Window->Designer().ActiveDesignerProject()->Board().Name, pattern);
    // The row is looked up anew in each round, after the dialog has closed. Renaming through it
    // shows that it is bound to the live screen, not just displaying the right name.
    TPropertyGrid& rows = *Inspector().ScreenInspector();
    TInspectorRow* row = rows.FindRow("Name");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Value(), name);
    rows.ApplyValue(*row, "Front" + std::to_string(front));
    EXPECT_EQ(ActiveScreen()->GetName(), "Front" + std::to_string(front));
    // The pager's index and the model's list must agree: the screen at position front is still the
    // active one.
    EXPECT_EQ(Display()->Model().Screens[static_cast<std::size_t>(front)], ActiveScreen());
  }
}

// The pattern wizard run to its end, or left, and then Cancel of "Edit Project": the project
// keeps its board, controller, device and clock; a pattern is written only by Finish.
TEST_F(DesignerOptions, CancelAfterThePatternWizardKeepsTheProject) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  const TProjectVistel& project = *Window->Designer().ActiveDesignerProject();
  const std::string board = project.Board().Name;
  const std::string controller = project.Board().DisplayController->Name;
  const std::string device = project.DeviceName;
  const int32_t clock = project.Clock;
  // Saving first clears the modified state, so the later check on Modified can only fail through
  // what the dialog did.
  Trigger("actSaveAll");
  struct TCase {
    const char* Pattern;
    bool Finish;
  };
  // Each case has its own pattern name; with a shared one, the file written by the finished run
  // would still be there when the abandoned run is checked.
  for (const TCase c : {TCase{"Wizard_Finished", true}, TCase{"Wizard_Left", false}}) {
    SCOPED_TRACE(c.Pattern);
    EditProject([&c](TfrmConfigs& form, TfrmVistelOptions& settings) {
      settings.NewPatternButton->click();
      auto* controller =
          dynamic_cast<TVistelOptionsController*>(DesignerController(TDesignerControllerKind::Options));
      TfrmVistelOptionsTabs& tabs = *controller->Tabs();
      TfrmPatternWizard& wizard = *controller->Wizard();
      tabs.Pager->setCurrentIndex(opPatternWizzard);
      tabs.PatternNameEdit->setText(ToQ(c.Pattern));
      wizard.Next_Btn->click();
      tabs.WidthEdit->setValue(300);
      // Clicks through the pages until the button reads "Finish", without clicking that one. The
      // guard ends the loop after 10 clicks, so a wizard that never gets there cannot hang the
      // test.
      for (int guard = 0; guard < 10 && wizard.Next_Btn->text() != "Finish"; ++guard)
        wizard.Next_Btn->click();
      if (c.Finish)
        wizard.Next_Btn->click();
      else
        wizard.Cancel_Btn->click();
      // Both cases leave the project dialog by cancelling, so even a finished pattern must not
      // reach the project.
      form.reject();
    });
    EXPECT_EQ(project.Board().Name, board);
    EXPECT_EQ(project.Board().DisplayController->Name, controller);
    EXPECT_EQ(project.DeviceName, device);
    EXPECT_EQ(project.Clock, clock);
    EXPECT_FALSE(project.Modified);
    // The file's existence must equal the flag: present for Wizard_Finished, absent for
    // Wizard_Left.
    EXPECT_EQ(FileExists(Exe.Path() + "Board Defs/" + c.Pattern + ".XML"), c.Finish);
  }
}

}  // namespace
}  // namespace vel::ide
