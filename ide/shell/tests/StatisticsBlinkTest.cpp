// "Statistics" on the Blink example in the main window: opened from the View menu after a build,
// reloaded by the builds that follow, hidden by a failed one, printed, and following the heap
// option of the project's options.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "ide/build/BuildStatus.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/Configs.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainEditProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainStatistics.h"
#include "ide/shell/MainTools.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "ide/shell/tests/MenuPath.h"
#include "ide/tools/StatGeneratorPIC.h"
#include "ide/tools/UsageGroup.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

class StatisticsBlink : public ::testing::Test {
 protected:
  void SetUp() override {
    Window = OpenBlinkCopy(Folder.Path());
    Window->Tools().OpenDocument = [this](const std::string& url) { Opened.push_back(url); };
    Window->show();
  }
  void Build() {
    Window->Actions().UpdateAll();
    QAction* build = Window->Actions().Find("actBuild");
    ASSERT_TRUE(build->isEnabled());
    build->trigger();
  }
  // A key pressed on the main window, brought back in front of the statistics first.
  void PressOnMain(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Window->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == Window.get(), vel::testing::StateWaitMs);
    Window->Actions().UpdateAll();
    QTest::keyClick(Window.get(), key, modifiers);
  }
  void ChooseStatistics() { testing::ChooseMenuItem(*Window, {"&View", "Statistics"}); }
  TStatGeneratorPIC* Statistics() const { return Window->Statistics().Window(); }
  // The RAM page's DATA group.
  TUsageGroup& RamGroup() const {
    return *Statistics()->Page("RAM Memory Usage")->findChild<TUsageGroup*>();
  }
  // The number before the unit in "<n> bytes".
  static int Figure(const QLabel& label) {
    const std::string text = FromQ(label.text());
    return StrToIntDef(text.substr(0, text.find(' ')), -1);
  }
  // The RAM the linker reported in the messages window: "Used RAM (bytes): <n> (..".
  int ReportedRamUsed() const {
    const TfrmBuildStatus& status = Window->BuildStatus();
    for (int r = 0; r < status.RowCount(); ++r) {
      const std::string& text = status.RowMessage(r)->Text;
      if (StartsText("Used RAM (bytes): ", text)) return StrToIntDef(text.substr(18, text.find(' ', 18) - 18), -1);
    }
    return -1;
  }
  std::vector<std::string> Column(const QString& page, int column, int tree = 0) const {
    std::vector<std::string> texts;
    const QTreeWidget& t = *Statistics()->Page(page)->findChildren<QTreeWidget*>()[tree];
    for (int i = 0; i < t.topLevelItemCount(); ++i) texts.push_back(FromQ(t.topLevelItem(i)->text(column)));
    return texts;
  }
  TfrmEditor& Editor() const { return *Window->Files().GetActiveEditor(); }

  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
  std::vector<std::string> Opened;
};

TEST_F(StatisticsBlink, OpenedFromTheMenuFollowsEveryBuild) {
  // Not built yet: no debug file.
  ChooseStatistics();
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "ShowError");
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "File not accessible.");
  EXPECT_EQ(Dialogs.Calls()[0].Content, "Failed to run statistics - DBG file is missing");
  EXPECT_EQ(Dialogs.Calls()[0].Details,
            "An error occured while trying to read a .DBG file. You are probably trying to run stistics without "
            "first making .dbg file. To make a .dbg file you need to succesfully build you project first and run "
            "statistics.");
  ASSERT_NE(Statistics(), nullptr);
  EXPECT_FALSE(Statistics()->isVisible());

  Build();
  ChooseStatistics();
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  TStatGeneratorPIC* window = Statistics();
  ASSERT_TRUE(window->isVisible());
  EXPECT_EQ(FromQ(window->windowTitle()), "Statistics");
  std::vector<std::string> tabs;
  for (int i = 0; i < window->Pager()->count(); ++i) tabs.push_back(FromQ(window->Pager()->tabText(i)));
  EXPECT_EQ(tabs, (std::vector<std::string>{"RAM Memory Usage", "Variables", "SFR Locations", "ROM Memory  Usage",
                                            "ROM Memory Constants", "Functions", "Functions Sorted By Name Chart",
                                            "Functions Sorted By Size Chart", "Functions Sorted By Address Chart",
                                            "Functions Tree", "Summary"}));
  EXPECT_EQ(window->Pager()->currentIndex(), 0);
  // The P16F877A's 352 bytes of general-purpose RAM, as the link reports them.
  EXPECT_EQ(FromQ(RamGroup().Total->text()), "352 bytes");
  const int usedBefore = Figure(*RamGroup().Used);
  EXPECT_EQ(usedBefore, ReportedRamUsed());
  EXPECT_EQ(FromQ(Statistics()->Page("ROM Memory  Usage")->findChild<TUsageGroup*>()->Total->text()),
            "8192 program words");
  const std::vector<std::string> routines = Column("Functions", 1);
  EXPECT_NE(std::find(routines.begin(), routines.end(), "main"), routines.end());
  std::vector<std::string> sfrs;
  for (int t = 0; t < 3; ++t)
    for (const std::string& name : Column("SFR Locations", 2, t)) sfrs.push_back(name);
  EXPECT_NE(std::find(sfrs.begin(), sfrs.end(), "PORTB"), sfrs.end());
  EXPECT_NE(std::find(sfrs.begin(), sfrs.end(), "TRISB"), sfrs.end());
  const QLabel* name = Statistics()->Page("Variables")->findChild<QLabel*>("ProjectNameLabel");
  EXPECT_TRUE(StartsText("Project Name: ", FromQ(name->text())));
  EXPECT_TRUE(EndsText("Blink.vrprj", FromQ(name->text())));

  // A new global: the next build refreshes the shown window.
  TEditorControl& control = *Editor().SrcEditor();
  control.ReplaceLineText(4, "var big: array[20] of byte;");
  control.ReplaceLineText(7, "  PORTB := 0; big[PORTB] := 1;");
  Build();
  EXPECT_EQ(Statistics(), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_GE(Figure(*RamGroup().Used), usedBefore + 20);
  EXPECT_EQ(Figure(*RamGroup().Used), ReportedRamUsed());
  const std::vector<std::string> variables = Column("Variables", 1);
  EXPECT_NE(std::find(variables.begin(), variables.end(), "big"), variables.end());

  // A source that does not compile: the build leaves no debug file and the window goes.
  control.ReplaceLineText(7, "  Undeclared := 1;");
  Build();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(Dialogs.Calls().back().Content, "Failed to run statistics - DBG file is missing");

  // Fixed and built again, then opened anew: "Print Screen" saves the page into Images/.
  control.ReplaceLineText(7, "  PORTB := 0;");
  Build();
  ChooseStatistics();
  ASSERT_TRUE(Statistics()->isVisible());
  QAction* print = testing::MenuItem(Statistics()->menuBar()->actions(), {"Print Screen"});
  ASSERT_NE(print, nullptr);
  print->trigger();
  EXPECT_TRUE(FileExists(Folder.Path() + "Images/RAM Memory Usage.bmp"));
  EXPECT_EQ(Opened, std::vector<std::string>{Folder.Path() + "Images/"});
  EXPECT_TRUE(Statistics()->Printed());
}

TEST_F(StatisticsBlink, TheHeapOptionShowsTheHeapRow) {
  Build();
  ChooseStatistics();
  ASSERT_TRUE(Statistics()->isVisible());
  EXPECT_TRUE(RamGroup().Heap->isHidden());
  EXPECT_EQ(RamGroup().Free->y(), HeapOffRows.Free);
  Window->EditProject().ExecDialog = [](QDialog& dialog) {
    auto& form = static_cast<TfrmConfigs&>(dialog);
    form.HeapBox->setChecked(true);
    form.Button_OKClick();
    return dialog.result();
  };
  testing::ChooseMenuItem(*Window, {"&Project", "Edit Project..."});
  EXPECT_FALSE(RamGroup().Heap->isHidden());
  EXPECT_EQ(RamGroup().Free->y(), HeapOnRows.Free);
  EXPECT_EQ(RamGroup().Total->y(), HeapOnRows.Total);

  // Esc closes the window, as it closes every other tool window.
  Statistics()->activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == Statistics(), vel::testing::StateWaitMs);
  QTest::keyClick(Statistics()->Pager()->tabBar(), Qt::Key_Escape);
  EXPECT_FALSE(Statistics()->isVisible());
  EXPECT_TRUE(Window->isVisible());
}

// The window shows the active project's last build or nothing: a project that becomes active
// brings its own figures, or hides the window when it has never been built ("Build All Projects"
// then shows them once built); closing the last project hides it.
TEST_F(StatisticsBlink, FollowsTheActiveProject) {
  Build();
  ChooseStatistics();
  ASSERT_TRUE(Statistics()->isVisible());
  const auto shownProject = [this] {
    return FromQ(Statistics()->Page("Variables")->findChild<QLabel*>("ProjectNameLabel")->text());
  };
  const auto activeProject = [this] { return Window->Projects().Active().Get()->ProjectFileName; };
  // Copies of the project: one with the outputs of that build, one never built.
  for (const char* folder : {"built", "fresh"}) {
    std::filesystem::create_directory(Folder.Path() + folder);
    CopyBlinkExample(Folder.Path() + folder + "/");
  }
  for (const char* output : {"Blink.dbg", "Blink_callertable.txt"})
    std::filesystem::copy_file(Folder.Path() + output, Folder.Path() + "built/" + output);
  const auto addToGroup = [&](const std::string& project) {
    Dialogs.AnswerFile(Folder.Path() + project);
    PressOnMain(Qt::Key_Insert, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(activeProject(), Folder.Path() + project);
  };
  const auto closeProject = [this] {
    Dialogs.Answer(mrNo);
    PressOnMain(Qt::Key_K, Qt::ControlModifier);
  };

  addToGroup("fresh/Blink.vrprj");
  EXPECT_FALSE(Statistics()->isVisible());
  EXPECT_NE(Dialogs.Calls().back().Kind, "ShowError");
  // Opening the first project again makes it active.
  Dialogs.AnswerFile(Folder.Path() + "Blink.vrprj");
  PressOnMain(Qt::Key_O, Qt::ShiftModifier | Qt::ControlModifier);
  ASSERT_EQ(activeProject(), Folder.Path() + "Blink.vrprj");
  ChooseStatistics();
  ASSERT_TRUE(Statistics()->isVisible());
  PressOnMain(Qt::Key_F9, Qt::ShiftModifier);
  ASSERT_EQ(activeProject(), Folder.Path() + "fresh/Blink.vrprj");
  EXPECT_TRUE(Statistics()->isVisible());
  EXPECT_TRUE(EndsText("fresh/Blink.vrprj", shownProject()));

  addToGroup("built/Blink.vrprj");
  EXPECT_TRUE(Statistics()->isVisible());
  EXPECT_TRUE(EndsText("built/Blink.vrprj", shownProject()));
  closeProject();
  EXPECT_TRUE(Statistics()->isVisible());
  EXPECT_FALSE(EndsText("built/Blink.vrprj", shownProject()));

  closeProject();
  closeProject();
  ASSERT_EQ(Window->Projects().Active().Get(), nullptr);
  EXPECT_FALSE(Statistics()->isVisible());
}

}  // namespace
}  // namespace vel::ide
