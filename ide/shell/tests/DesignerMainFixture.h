// The main window with a program folder of its own (the shipped board definitions and device
// files), a new designer project made with the wizard, and the designer's windows as a user
// reaches them.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "designer/core/DesignerControllers.h"
#include "designer/core/DgrDragButton.h"
#include "designer/display/DisplayController.h"
#include "designer/display/DisplayView.h"
#include "designer/inspector/Inspector.h"
#include "designer/inspector/InspectorController.h"
#include "designer/inspector/PropertyGrid.h"
#include "designer/main/VistelMain.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "ide/build/BuildStatus.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/projects/ProjectWizard.h"
#include "ide/shell/MainDesigner.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainWizards.h"
#include "platform/FileNames.h"
#include "tests/support/DesignerGeneration.h"
#include "tests/support/TallixRun.h"

namespace vel::ide::testing {

// A build whose messages end "Finished successfully", that wrote the HEX and whose compiler
// warned of nothing: the warnings are listed when there are any.
inline void ExpectACleanBuild(const TfrmBuildStatus& messages, const std::string& hexFile) {
  std::string text, warnings;
  for (std::size_t i = 0; i < messages.MessageCount(); ++i) {
    const TIdeMessage& message = *messages.RowMessage(static_cast<int>(i));
    text += message.Text + "\n";
    if (message.Kind == TMessageKind::Warning)
      warnings += message.FileName + ":" + std::to_string(message.Line) + ": " + message.Text + "\n";
  }
  ASSERT_GT(messages.MessageCount(), 0u);
  EXPECT_TRUE(messages.RowMessage(static_cast<int>(messages.MessageCount()) - 1)
                  ->Text.starts_with("Finished successfully"))
      << text;
  EXPECT_TRUE(vel::FileExists(hexFile)) << text;
  EXPECT_EQ(warnings, "");
}

class DesignerMainFixture : public ::testing::Test {
 public:
  void SetUp() override {
    vel::testing::PrepareProgramFolder(Exe.Path());
    Window = CreateMainWindow(Exe.Path());
    Window->resize(1200, 800);
    Window->show();
    // The user works in this window: the designer's edit commands follow its focus.
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  }

  // "New Project" of the "Project" menu: a Vistel project in Folder on the pattern.
  void NewDesignerProject(const std::string& pattern, const std::string& name = "Demo") {
    Window->Wizards().ExecDialog = [this, pattern, name](QDialog& dialog) {
      auto& wizard = dynamic_cast<TfrmProjectWizard&>(dialog);
      wizard.projectType_LB->setCurrentRow(1);
      wizard.NextClick();
      wizard.projectNameEdit->setText(ToQ(name));
      wizard.projectFolderEdit->setText(ToQ(Folder.Path()));
      wizard.hardwarePattern_CB->setCurrentText(ToQ(pattern));
      wizard.NextClick();
      wizard.NextClick();
      return wizard.result();
    };
    Trigger("actNewProject");
    ASSERT_NE(Window->Designer().ActiveDesignerProject(), nullptr);
  }

  static designer::TDisplayController* Display() {
    return dynamic_cast<designer::TDisplayController*>(
        designer::DesignerController(designer::TDesignerControllerKind::Display));
  }
  static designer::TQnScreen* ActiveScreen() {
    designer::TDisplayController* display = Display();
    return display == nullptr ? nullptr : display->View().ActiveScreen();
  }
  static designer::TfrmInspector& Inspector() {
    return dynamic_cast<designer::TInspectorController*>(
               designer::DesignerController(designer::TDesignerControllerKind::Inspector))
        ->View();
  }
  // A palette item dropped on the screen's view at a point of its viewport.
  static void Drop(designer::TQnDiagram& screen, const char* caption, QPoint at) {
    QMimeData item;
    item.setData(designer::PaletteDragFormat, caption);
    QDragEnterEvent enter(at, Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen.viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen.viewport(), &drop);
  }
  // The value typed into an object row of the inspector, as its editor hands it over.
  static void SetRow(const char* caption, const std::string& value) {
    designer::TPropertyGrid& grid = *Inspector().ObjInspector();
    designer::TInspectorRow* row = grid.FindRow(caption, &grid.Root());
    ASSERT_NE(row, nullptr) << caption;
    grid.ApplyValue(*row, value);
  }
  // The value an object row of the inspector shows; "?" without such a row.
  static std::string RowValue(const char* caption) {
    designer::TPropertyGrid& grid = *Inspector().ObjInspector();
    const designer::TInspectorRow* row = grid.FindRow(caption, &grid.Root());
    return row == nullptr ? "?" : row->Value();
  }
  // The display view as the user sees it.
  static QImage DisplayImage() {
    QApplication::processEvents();
    return designer::VistelMainForm()->aqDisplay()->widget()->grab().toImage();
  }
  // A command of the main window's menus or of the designer's, as the user picks it.
  void Trigger(const char* id) {
    Window->Actions().UpdateAll();
    QAction* action = Window->Actions().Find(id);
    if (action == nullptr && designer::VistelMainForm() != nullptr) {
      action = designer::VistelMainForm()->Action(id);
      if (action != nullptr) designer::VistelMainForm()->UpdateActions();
    }
    ASSERT_NE(action, nullptr) << id;
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  }

  vel::testing::TScratchFolder Exe;
  vel::testing::TScratchFolder Folder;
  TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
};

}  // namespace vel::ide::testing
