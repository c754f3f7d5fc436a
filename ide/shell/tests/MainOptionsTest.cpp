// The options window, the project explorer and the export as the main window offers them: each
// reached through its command or dock, the modal windows answered on the screen, over a copy of
// the shipped example and a program folder of its own.
#include "ide/shell/MainOptions.h"

#include <gtest/gtest.h>

#include <Qsci/qscilexer.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "compiler/frontend/project/Project.h"
#include "ide/build/BuildController.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/AutoCompleteFile.h"
#include "ide/projects/EditorOptionsDlg.h"
#include "ide/projects/ExportProject.h"
#include "ide/projects/Options.h"
#include "ide/projects/ProjectExplorer.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

namespace fs = std::filesystem;

class MainOptions : public ::testing::Test {
 protected:
  MainOptions() {
    fs::create_directories(ProgramFolder());
    for (const char* name : {"Defs", "Uses"})
      fs::create_symlink(std::string(VEL_BIN_DIR) + "/" + name, ProgramFolder() + name);
    fs::create_directories(Folder.Path() + "Blink");
    CopyBlinkExample(Folder.Path() + "Blink/");
    Window = CreateMainWindow(ProgramFolder());
    Window->show();
  }
  ~MainOptions() override {
    Window.reset();
    fs::current_path(fs::temp_directory_path());
  }

  std::string ProgramFolder() const { return Folder.Path() + "prog/"; }
  std::string BlinkProject() const { return Folder.Path() + "Blink/Blink.vrprj"; }
  // The command as the menu holds it, run once its update handler enabled it.
  void RunFromMenu(const char* menu, const char* caption, std::string_view action) const {
    QAction* a = Window->Actions().Find(action);
    ASSERT_TRUE(Window->MainMenu(menu)->actions().contains(a)) << action;
    EXPECT_EQ(FromQ(a->text()), caption);
    Window->Actions().UpdateAll();
    ASSERT_TRUE(a->isEnabled()) << action;
    a->trigger();
  }
  // `answer` works on the modal window of the type once it shows; a missing one fails.
  template <typename TWindow>
  static void OnModal(std::function<void(TWindow& window)> answer) {
    QTimer::singleShot(0, [answer] {
      auto* window = dynamic_cast<TWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      answer(*window);
    });
  }

  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
};

// OK stores the changes in settings.ini and hands them to the editors' options, the auto-save
// timer and the build.
TEST_F(MainOptions, OptionsChangedInTheWindowAreStoredAndApplied) {
  EXPECT_EQ(Window->Actions().Find("actShowOptions")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F12));
  EXPECT_TRUE(Window->EditorOptions.CodeFolding);
  EXPECT_TRUE(Window->AutoSaveActive());
  OnModal<TfrmOptions>([](TfrmOptions& options) {
    EXPECT_EQ(FromQ(options.windowTitle()), "Options");
    options.JvXPCheckbox2->setChecked(false);  // "Enable code folding"
    options.CheckBox11->setChecked(false);     // "&Enable Auto Save"
    options.JvSpinEdit1->setValue(7);
    options.AdvOfficeCheckBox2->setChecked(false);  // "Generate ASM file"
    options.btnOK->click();
  });
  RunFromMenu("Tools", "Options", "actShowOptions");
  EXPECT_FALSE(Window->Options().Window().isVisible());

  const TIniFile settings(ProgramFolder() + "settings.ini");
  EXPECT_EQ(settings.ReadString("frmOptions2", "jvSpinEdit1_value", ""), "7");
  EXPECT_FALSE(settings.ReadBool("frmOptions2", "CheckBox11", true));
  EXPECT_FALSE(settings.ReadBool("frmOptions2", "JvXPCheckbox2_Checked", true));
  EXPECT_FALSE(Window->EditorOptions.CodeFolding);
  EXPECT_FALSE(Window->EditorOptions.ShowIndentGuides);
  EXPECT_FALSE(Window->AutoSaveActive());
  const TOutputOptions output = Window->Build().OutputOptions();
  EXPECT_FALSE(output.GenerateAsm);
  EXPECT_FALSE(output.IncludeHexOpcodes);

  // A new main window starts with what was stored.
  Window.reset();
  Window = CreateMainWindow(ProgramFolder());
  Window->show();
  EXPECT_FALSE(Window->EditorOptions.CodeFolding);
  EXPECT_FALSE(Window->Build().OutputOptions().GenerateAsm);
}

// The sample editor's options edited through "Open options dialog" reach the open editor on
// "Apply", new editors when they open, and a new main window through settings.ini.
TEST_F(MainOptions, EditorOptionsFromTheOptionsDialogReachEveryEditor) {
  const std::string unit = Folder.Path() + "Blink/Blink.vrsc";
  ASSERT_EQ(Window->Files().OpenFile(unit), 0);
  TEditorControl& open = *Window->Files().GetActiveEditor()->SrcEditor();
  ASSERT_NE(open.lexer(), nullptr);
  const auto typeNumber = [](QSpinBox* box, int value) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
  };
  OnModal<TfrmOptions>([&](TfrmOptions& options) {
    OnModal<TEditorOptionsDlg>([&](TEditorOptionsDlg& dialog) {
      typeNumber(dialog.seTabWidth, 4);
      typeNumber(dialog.seRightEdge, 100);
      typeNumber(dialog.seFontSize, 13);
      QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(options.btnEditorOptions, Qt::LeftButton);
    EXPECT_EQ(open.tabWidth(), 8);  // not before "Apply"
    QTest::mouseClick(options.btnApply, Qt::LeftButton);
    EXPECT_EQ(open.tabWidth(), 4);
    EXPECT_EQ(open.edgeColumn(), 100);
    EXPECT_EQ(open.lexer()->font(0).pointSize(), 13);
    QTest::mouseClick(options.btnOK, Qt::LeftButton);
  });
  RunFromMenu("Tools", "Options", "actShowOptions");
  EXPECT_FALSE(Window->Options().Window().isVisible());
  const TIniFile settings(ProgramFolder() + "settings.ini");
  EXPECT_EQ(settings.ReadString("frmOptions2", "SynEdit1_TabWidth", ""), "4");
  EXPECT_EQ(settings.ReadString("frmOptions2", "SynEdit1_RightEdge", ""), "100");
  EXPECT_EQ(settings.ReadString("frmOptions2", "SynEdit1_Font.Size", ""), "13");

  Window.reset();
  Window = CreateMainWindow(ProgramFolder());
  Window->show();
  EXPECT_EQ(Window->EditorOptions.Control.TabWidth, 4);
  ASSERT_EQ(Window->Files().OpenFile(unit), 0);
  const TEditorControl& reopened = *Window->Files().GetActiveEditor()->SrcEditor();
  EXPECT_EQ(reopened.tabWidth(), 4);
  EXPECT_EQ(reopened.edgeColumn(), 100);
  EXPECT_EQ(reopened.lexer()->font(0).pointSize(), 13);
}

// The copy holds the example's files; the window closes and says where they went.
TEST_F(MainOptions, ExportCopiesTheActiveProject) {
  Window->Actions().UpdateAll();
  EXPECT_FALSE(Window->Actions().Find("actExportProject")->isEnabled());
  ASSERT_EQ(Window->Projects().OpenProject(BlinkProject()), 0);
  const std::string destination = Folder.Path() + "copy";
  OnModal<TfrmExportProject>([&](TfrmExportProject& window) {
    EXPECT_EQ(FromQ(window.edProject->text()), BlinkProject());
    window.edDestination->setText(ToQ(destination));
    window.btnExport->click();
  });
  RunFromMenu("&Project", "Export  Project", "actExportProject");

  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Project successfully exported!");
  for (const char* name : {"Blink.vrprj", "Blink.vrsc"})
    EXPECT_TRUE(FileExists(destination + "/" + name)) << name;
  const TIniFile copy(destination + "/Blink.vrprj");
  EXPECT_EQ(copy.ReadString("DEVICE", "Name", ""),
            TIniFile(BlinkProject()).ReadString("DEVICE", "Name", "?"));
}

// A project found by the explorer opens through the main window as the active project.
TEST_F(MainOptions, ExplorerOpensTheProjectItFound) {
  QDockWidget* dock = Window->Projects().ProjectExplorerDock();
  QAction* view = Window->Actions().Find("actViewProjectExplorer");
  EXPECT_TRUE(Window->MainMenu("&View")->actions().contains(view));
  view->trigger();
  EXPECT_TRUE(dock->isVisible());
  TfrmProjectExplorer& explorer = Window->Projects().ProjectExplorer();
  explorer.StartScan(Folder.Path());
  ASSERT_TRUE(vel::testing::WaitForState([&] { return !explorer.Scanning(); }));
  const auto found = explorer.Tree()->findItems("Blink.vrprj", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(found.size(), 1);
  explorer.Tree()->setCurrentItem(found.front());
  explorer.OpenProject();
  const TProject* active = Window->Projects().ProjectManager().ActiveProject();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->ProjectFileName, BlinkProject());
}

// A template added on the "Auto Complete" page takes the key word, description and text typed
// for it, leaves the templates before it alone, and expands with Ctrl+J once OK stored it.
TEST_F(MainOptions, ANewTemplateKeepsWhatWasTypedForIt) {
  TAutoCompleteFile(ProgramFolder() + TAutoCompleteFile::Name).Write({{"ifx", "if block", "if | then\r\n"}});
  ASSERT_EQ(Window->Files().OpenFile(Folder.Path() + "Blink/Blink.vrsc"), 0);
  OnModal<TfrmOptions>([](TfrmOptions& options) {
    QTreeWidget& pages = *options.InspectorBar1;
    const QList<QTreeWidgetItem*> page = pages.findItems("Auto Complete", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(page.size(), 1);
    pages.scrollToItem(page.front());
    QTest::mouseClick(pages.viewport(), Qt::LeftButton, {}, pages.visualItemRect(page.front()).center());
    ASSERT_TRUE(options.btnAddTemplate->isVisible());
    QTest::mouseClick(options.btnAddTemplate, Qt::LeftButton);
    QTest::mouseClick(options.edKeyword, Qt::LeftButton);
    QTest::keyClicks(options.edKeyword, "fori");
    QTest::mouseClick(options.edDescription, Qt::LeftButton);
    QTest::keyClicks(options.edDescription, "for loop");
    QTest::mouseClick(options.SynEdit2->viewport(), Qt::LeftButton);
    QTest::keyClick(options.SynEdit2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(options.SynEdit2, "for i := 0 to 9 do|");
    QTest::mouseClick(options.btnOK, Qt::LeftButton);
  });
  RunFromMenu("Tools", "Options", "actShowOptions");
  EXPECT_EQ(vel::testing::ReadFileText(ProgramFolder() + TAutoCompleteFile::Name),
            "[ifx | if block]\r\nif | then\r\n\r\n\r\n[fori | for loop]\r\nfor i := 0 to 9 do|\r\n\r\n\r\n");

  TEditorControl& control = *Window->Files().GetActiveEditor()->SrcEditor();
  control.SetTextBytes("program Blink;\nbegin\n  \nend.\n");
  control.SetCaret(3, 3);
  QTest::keyClicks(&control, "fori");
  QTest::keyClick(&control, Qt::Key_J, Qt::ControlModifier);
  QTest::keyClick(&control, Qt::Key_Return);
  EXPECT_EQ(control.LineText(3), "  for i := 0 to 9 do");
}

}  // namespace
}  // namespace vel::ide
