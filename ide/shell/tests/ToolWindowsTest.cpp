// The small tool windows in the real main window: each from its menu entry, checked while it
// shows, Esc hiding it and the window keeping its state while hidden.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/tests/MenuPath.h"
#include "ide/tools/DsSevenSegmentDisplay.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Window is declared last and therefore destroyed first, while the recording dialogs and the
// scratch folder are still there. All windows of one test share the Exe folder, so a restarted
// window finds the settings of the one before.
class ToolWindows : public ::testing::Test {
 protected:
  void Start() {
    Window = CreateMainWindow(Exe.Path());
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get(), vel::testing::StateWaitMs));
  }
  void Restart() {
    Window->close();
    Window.reset();
    Start();
  }
  // Finds the dock by its object name and returns null if there is none. Each call searches the
  // current Window, so the result is right after a restart as well.
  QDockWidget* Page(const char* key) const { return Window->findChild<QDockWidget*>(key); }
  bool Checked(const std::vector<std::string>& path) {
    // Actions are refreshed first, so the check mark reflects the page's present visibility and
    // not the state at the last update.
    Window->Actions().UpdateAll();
    return testing::MenuItem(*Window, path)->isChecked();
  }
  void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }

  vel::testing::TScratchFolder Exe;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
};

TEST_F(ToolWindows, AsciiChartFromTheToolsMenu) {
  Start();
  QDockWidget* page = Page("{FE90F7BE-3E33-4DEA-8FBA-D52B021C1AFC}");
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->isVisible());
  // The entry is a toggle: the same choice hides the page at the end of this test.
  testing::ChooseMenuItem(*Window, {"Tools", "Ascii Chart"});
  ASSERT_TRUE(page->isVisible());
  EXPECT_TRUE(Checked({"Tools", "Ascii Chart"}));
  auto* grid = page->findChild<QTableWidget*>("JvStringGrid1");
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page->window(), vel::testing::StateWaitMs));
  // Row 4, column 1 is "A": with 16 codes in a row, 4 * 16 + 1 = 65.
  const QPoint a = grid->visualRect(grid->model()->index(4, 1)).center();
  // The pointer moves over the window that shows the chart.
  QWidget* top = grid->window();
  // The move is sent to the native window, which belongs to the top-level widget, so the cell's
  // centre is mapped from the grid's viewport to that widget first.
  QTest::mouseMove(top->windowHandle(), grid->viewport()->mapTo(top, a));
  EXPECT_TRUE(QToolTip::text().startsWith("CHR: A\r\n"));
  // Selects the cell, so that the checks after hiding and showing the page can tell a kept
  // selection from a fresh grid.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, a);

  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(page->isVisible());
  EXPECT_FALSE(Checked({"Tools", "Ascii Chart"}));
  testing::ChooseMenuItem(*Window, {"Tools", "Ascii Chart"});
  ASSERT_TRUE(page->isVisible());
  EXPECT_EQ(grid->currentRow(), 4);
  EXPECT_EQ(grid->currentColumn(), 1);
  testing::ChooseMenuItem(*Window, {"Tools", "Ascii Chart"});
  EXPECT_FALSE(page->isVisible());
}

TEST_F(ToolWindows, QuickConverterWithCtrlQ) {
  Start();
  QDockWidget* page = Page("{0B591569-2832-4C21-8075-8BB951BBF363}");
  ASSERT_NE(page, nullptr);
  QAction* item = testing::MenuItem(*Window, {"&View", "Quick Converter"});
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+Q"));
  Window->Actions().UpdateAll();
  QTest::keyClick(Window.get(), Qt::Key_Q, Qt::ControlModifier);
  ASSERT_TRUE(page->isVisible());
  EXPECT_TRUE(Checked({"&View", "Quick Converter"}));
  auto* decimal = page->findChild<QLineEdit*>("EditDecimal");
  ASSERT_NE(decimal, nullptr);
  Type(decimal, "255");
  // 255 is FF in hexadecimal, padded to four bytes.
  EXPECT_EQ(page->findChild<QLineEdit*>("EditHex")->text(), "00 00 00 FF");

  QTest::keyClick(decimal, Qt::Key_Escape);
  EXPECT_FALSE(page->isVisible());
  testing::ChooseMenuItem(*Window, {"&View", "Quick Converter"});
  ASSERT_TRUE(page->isVisible());
  // The pointer taken before Esc is still good, because hiding the page does not destroy its
  // widgets.
  EXPECT_EQ(decimal->text(), "255");
  EXPECT_EQ(page->findChild<QLineEdit*>("EditHex")->text(), "00 00 00 FF");
}

TEST_F(ToolWindows, SevenSegmentChoiceSurvivesARestart) {
  Start();
  // A lambda instead of a stored pointer, since Restart replaces the window and every page in it.
  // The cathode lambda goes through it for the same reason.
  const auto page = [this] { return Page("{FDF02F22-0FFA-41A4-ABD7-791316A78127}"); };
  ASSERT_NE(page(), nullptr);
  testing::ChooseMenuItem(*Window, {"Tools", "Seven Segment Editor"});
  ASSERT_TRUE(page()->isVisible());
  EXPECT_TRUE(Checked({"Tools", "Seven Segment Editor"}));
  const auto cathode = [&] { return page()->findChild<QLineEdit*>("Edit1")->text(); };
  EXPECT_EQ(cathode(), "255");
  // The top segment off, then the hexadecimal form.
  auto* digit = page()->findChild<TdsSevenSegmentDisplay*>("dsSevenSegmentDisplay1");
  ASSERT_NE(digit, nullptr);
  // The display's own geometry function gives the segment's outline, so the click follows the
  // widget's actual size instead of fixed coordinates.
  QTest::mouseClick(
      digit, Qt::LeftButton, {},
      TdsSevenSegmentDisplay::SegmentPolygon(TdsDisplaySegment::tsTop, digit->width(), digit->height(), 4)
          .boundingRect()
          .center());
  // The top segment is bit 0: clearing it turns 255 into 254, which is 0xFE in the other form.
  EXPECT_EQ(cathode(), "254");
  // The button is found by its caption. The click lands on the round indicator at the left edge,
  // because the centre of a wide radio button can lie beyond its text, where Qt ignores clicks.
  for (QRadioButton* button : page()->findChildren<QRadioButton*>())
    if (button->text() == "HEX")
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
  EXPECT_EQ(cathode(), "0xFE");
  QTest::keyClick(digit->window(), Qt::Key_Escape);
  EXPECT_FALSE(page()->isVisible());

  Restart();
  testing::ChooseMenuItem(*Window, {"Tools", "Seven Segment Editor"});
  ASSERT_TRUE(page()->isVisible());
  // Both the segments and the hexadecimal form come back. The second edit shows the complement of
  // the first: 0xFE with all eight bits inverted is 0x01.
  EXPECT_EQ(cathode(), "0xFE");
  EXPECT_EQ(page()->findChild<QLineEdit*>("Edit2")->text(), "0x01");
}

}  // namespace
}  // namespace vel::ide
