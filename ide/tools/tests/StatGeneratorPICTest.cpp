// The statistics window over a program built by the real tallix, driven by mouse clicks on its
// tables, charts and call tree.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <filesystem>

#include "ide/common/QtText.h"
#include "ide/common/tests/QtTestApp.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/tools/ChartViewPng.h"
#include "ide/tools/RoutineChart.h"
#include "ide/tools/StatGeneratorPIC.h"
#include "ide/tools/tests/StatsProgram.h"

namespace vel::ide {
namespace {

// Builds a small program, loads its debug file into the statistics window and then reads the
// window's tables, boxes and charts as a user would see them. Reload is the link between disk and
// window: a test that rewrites the call table or builds again must call it before checking
// anything. Message dialogs and the opening of folders are recorded instead of carried out. Boxes
// are found by accessible name and tree nodes by caption, so those texts are part of what the
// tests rely on.
class StatGeneratorPICTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The build comes first, because Reload at the end of SetUp reads the Stats.dbg it leaves; the
    // window's paths are set before that too.
    BuildStats(Folder, "P16F887");
    Window.McuDefinitionFile = DefinitionFile("P16F887");
    Window.ProjectFileName = Folder.Path() + "Stats.vrprj";
    Window.PrintFolder = Folder.Path() + "Images/";
    Window.BuildTime = "17.12.2026 08:00";
    Window.OpenFolder = [this](const std::string& folder) { Opened.push_back(folder); };
    Reload();
    Window.show();
  }
  void Reload() {
    // SetDBGFile returns 0 on success. Loading and filling the pages are separate steps, and the
    // checks need both.
    ASSERT_EQ(Window.SetDBGFile(Folder.Path() + "Stats.dbg"), 0);
    Window.RefreshPages();
  }
  void ShowPage(const QString& caption) { Window.Pager()->setCurrentWidget(Window.Page(caption)); }
  QTreeWidget& CallTree() const { return *Window.findChild<QTreeWidget*>("VirtualStringTree1"); }
  // The call-tree node with the caption, the `n`-th in tree order.
  QTreeWidgetItem* Node(const QString& caption, int n = 0) const {
    for (QTreeWidgetItemIterator it(&CallTree()); *it != nullptr; ++it)
      if ((*it)->text(0) == caption && n-- == 0) return *it;
    return nullptr;
  }
  void Click(QTreeWidgetItem* item) {
    ASSERT_NE(item, nullptr);
    QTreeWidget& tree = CallTree();
    // Scrolling must come before the rectangle is taken, as visualItemRect is relative to the
    // viewport and a node outside it couldn't be clicked.
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
  }
  std::string Box(const QString& caption) const {
    for (QLineEdit* box : Window.findChildren<QLineEdit*>())
      if (box->accessibleName() == caption) return FromQ(box->text());
    // The text returned for an absent box names it, so a failed comparison says which caption was
    // not found.
    return "(no box " + FromQ(caption) + ")";
  }
  // Replaces the call table on disk; the window shows it after the next Reload.
  void WriteCallTree(const std::string& text) { Folder.Write("Stats_callertable.txt", text); }

  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  TStatGeneratorPIC Window{nullptr};
  std::vector<std::string> Opened;
};

TEST_F(StatGeneratorPICTest, CallTreeNodesShowTheirRoutines) {
  ShowPage("Functions Tree");
  EXPECT_EQ(Box("Max Stack Depth:"), "4");
  // Gamma under Xeno is written without its callees; it shows them all the same.
  QTreeWidgetItem* second = Node("Gamma", 1);
  // Stops before the pointer is used; a tree with one Gamma node would give null.
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->parent()->text(0), "Xeno");
  ASSERT_EQ(second->childCount(), 1);
  EXPECT_EQ(second->child(0)->text(0), "Delta");
  Click(second);
  EXPECT_EQ(Box("Real Routine Name:"), "Gamma");
  EXPECT_EQ(Box("Current Depth:"), "3");
  EXPECT_EQ(Box("Call Frequency:"), "2");
  EXPECT_NE(Box("Unit:"), "ERROR");
  // The addresses depend on the compiler, so the test checks their order and their hexadecimal
  // form instead of fixed numbers. A box holding no number makes stoi throw, which fails the test.
  const int start = std::stoi(Box("Routine Start Address:"));
  const int end = std::stoi(Box("Routine End Address:"));
  EXPECT_GT(end, start);
  EXPECT_EQ(Box("Routine Start Address: hexadecimal"), "0x" + IntToHex(start, 4));

  // Captions name routines without regard to case; one that names none fills every box with ERROR.
  WriteCallTree("main\r\n\tDELTA\r\n\tnosuch\r\n");
  Reload();
  EXPECT_EQ(Box("Max Stack Depth:"), "1");
  Click(Node("DELTA"));
  // The box shows the routine's own spelling, not the caption's.
  EXPECT_EQ(Box("Real Routine Name:"), "Delta");
  EXPECT_EQ(Box("Call Frequency:"), "1");
  Click(Node("nosuch"));
  EXPECT_EQ(Box("Real Routine Name:"), "ERROR");
  EXPECT_EQ(Box("Routine Size (bytes):"), "ERROR");
  // The maximum depth belongs to the whole tree, so an unknown routine doesn't turn it into ERROR.
  EXPECT_EQ(Box("Max Stack Depth:"), "1");

  // A build stopped before the link leaves no call tree: one node says so.
  std::filesystem::remove(Folder.Path() + "Stats_callertable.txt");
  // Loading still succeeds without the call table; Reload would fail otherwise.
  Reload();
  ASSERT_EQ(CallTree().topLevelItemCount(), 1);
  EXPECT_TRUE(CallTree().topLevelItem(0)->text(0).startsWith("No call tree: "));
  EXPECT_EQ(Box("Max Stack Depth:"), "0");
}

TEST_F(StatGeneratorPICTest, HeaderClicksSortTheSharedList) {
  ShowPage("Variables");
  QWidget* page = Window.Page("Variables");
  QTreeWidget& variables = *page->findChild<QTreeWidget*>();
  QHeaderView& header = *variables.header();
  // A point five pixels inside the header of column 3, the sizes compared below.
  const QPoint size(header.sectionViewportPosition(3) + 5, header.height() / 2);
  QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, size);
  // The second click on the same header reverses the order, which makes it descending.
  QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, size);
  EXPECT_EQ(FromQ(page->findChildren<QLabel*>()[0]->text()), "Variables Sorted By Size in Bytes <P align=\"center\"></P>");
  // With fewer than two rows the loop would compare nothing and pass.
  ASSERT_GE(variables.topLevelItemCount(), 2);
  // counter (a word) before total (a byte): descending.
  for (int i = 1; i < variables.topLevelItemCount(); ++i)
    EXPECT_GE(variables.topLevelItem(i - 1)->text(3).toInt(), variables.topLevelItem(i)->text(3).toInt());
  // The functions follow the same order when their page is filled again.
  Window.RefreshPages();
  const QTreeWidget& functions = *Window.Page("Functions")->findChild<QTreeWidget*>();
  for (int i = 1; i < functions.topLevelItemCount(); ++i)
    EXPECT_GE(functions.topLevelItem(i - 1)->text(3).toInt(), functions.topLevelItem(i)->text(3).toInt());
}

TEST_F(StatGeneratorPICTest, ChartsOpenEnlargedAndPagesArePrinted) {
  ShowPage("Functions Sorted By Name Chart");
  auto* chart = Window.Page("Functions Sorted By Name Chart")->findChild<TRoutineChart*>();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Title(), "Functions sorted by name");
  EXPECT_EQ(chart->height(), 637);
  ASSERT_FALSE(chart->Entries().empty());
  EXPECT_EQ(chart->MarkText(0), std::to_string(chart->Entries()[0].Size) + " (bytes)");
  // A double click on the chart opens the enlarged view with the same entries; its second chart
  // stays hidden.
  QTest::mouseDClick(chart, Qt::LeftButton, {}, chart->rect().center());
  TChartViewPng& view = Window.ChartView();
  EXPECT_TRUE(view.isVisible());
  // The spelling of this title is also that of the picture file checked below, so the two change
  // together.
  EXPECT_EQ(FromQ(view.windowTitle()), "Funtions Sorted By Name");
  EXPECT_TRUE(view.Chart2().isHidden());
  EXPECT_EQ(view.Chart1().Entries().size(), chart->Entries().size());
  QAction* printChart = view.menuBar()->actions().value(0);
  ASSERT_NE(printChart, nullptr);
  EXPECT_EQ(FromQ(printChart->text()), "Print to file");
  printChart->trigger();
  EXPECT_TRUE(std::filesystem::exists(Folder.Path() + "Images/Funtions Sorted By Name.bmp"));
  // Forgets folders opened while printing the chart, so the check below sees the page's printing
  // alone.
  Opened.clear();

  ShowPage("ROM Memory Constants");
  QAction* print = Window.menuBar()->actions().value(0);
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(FromQ(print->text()), "Print Screen");
  print->trigger();
  EXPECT_TRUE(std::filesystem::exists(Folder.Path() + "Images/ROM Memory Constants.bmp"));
  EXPECT_EQ(Opened, std::vector<std::string>{Folder.Path() + "Images/"});
  // No dialog has appeared so far, so the single call expected below must come from the failed
  // print.
  EXPECT_TRUE(Dialogs.Calls().empty());

  // A folder that cannot be made: an error names the file.
  Folder.Write("Blocked", "");
  Window.PrintFolder = Folder.Path() + "Blocked/Images/";
  print->trigger();
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_NE(Dialogs.Calls()[0].Content.find(Folder.Path() + "Blocked/Images/ROM Memory Constants.bmp"),
            std::string::npos);
}

TEST_F(StatGeneratorPICTest, TheConstantsTableIsHiddenWithoutConstants) {
  // The reference is taken once and used after two reloads, so the page must refill this table and
  // not replace it.
  const QTreeWidget& constants = *Window.Page("ROM Memory Constants")->findChild<QTreeWidget*>();
  ShowPage("ROM Memory Constants");
  // isHidden tells whether the table itself was hidden, independent of whether its page is the one
  // on top.
  EXPECT_FALSE(constants.isHidden());
  // This program declares a variable and no constants, which leaves the table nothing to list.
  BuildStats(Folder, "P16F887", 0, "program Stats;\nvar v: byte;\nbegin\n  v := PORTA;\nend.\n");
  Reload();
  EXPECT_TRUE(constants.isHidden());
  // Building the default program again must bring the table back, with rows in it.
  BuildStats(Folder, "P16F887");
  Reload();
  EXPECT_FALSE(constants.isHidden());
  EXPECT_GE(constants.topLevelItemCount(), 1);
}

}  // namespace
}  // namespace vel::ide
