// The ASCII chart under the pointer: the cells' texts, the hint of a code, the copy menu on a
// right click and no new hint while the pointer stays where it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include "ide/tools/AsciiChart.h"
#include "tests/support/StateWait.h"

namespace vel::ide {
namespace {

// Covers control codes, the space, printable characters and the upper half. Code 128 is the euro
// sign and 129 has no character, as in Windows-1252. The ampersand must come out single, not
// doubled as in menu captions.
TEST(AsciiChartTexts, NamesCharactersAndNotations) {
  struct TCase {
    int Code;
    QString Text;
  };
  const TCase cases[] = {{0, "NUL"},
                         {13, "CR"},
                         {32, "SPC"},
                         {38, "&"},
                         {65, "A"},
                         {127, "DEL"},
                         {128, QString(QChar(0x20AC))},
                         {129, ""},
                         {255, QString(QChar(0xFF))}};
  for (const TCase& c : cases) EXPECT_EQ(TfrmAscii::CodeText(c.Code), c.Text) << c.Code;
  // The binary text is split into the two hex digits: 65 is 0x41, so 4 gives 0100 and 1 gives
  // 0001.
  EXPECT_EQ(TfrmAscii::HintText(65), "CHR: A\r\nDEC: 65\r\nHEX: 0x41\r\nBIN: 0100 0001");
  EXPECT_EQ(TfrmAscii::HexText(255), "0xFF");
  // A value below 16 is padded to two digits.
  EXPECT_EQ(TfrmAscii::HexText(10), "0x0A");
}

class AsciiChart : public ::testing::Test {
 protected:
  // The window must be exposed before a test asks for cell positions, because the mouse events are
  // aimed at the laid-out grid.
  void SetUp() override {
    Chart.resize(600, 700);
    Chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Chart, vel::testing::StateWaitMs));
    Grid = Chart.findChild<QTableWidget*>("JvStringGrid1");
    ASSERT_NE(Grid, nullptr);
  }
  // The chart has 16 codes in a row: code 65 lies in row 4, column 1, and 255 in row 15, column
  // 15.
  QPoint CellCentre(int code) const {
    return Grid->visualRect(Grid->model()->index(code / 16, code % 16)).center();
  }
  void Hover(int code) { QTest::mouseMove(Grid->viewport(), CellCentre(code)); }
  // A right click on the code's cell and the menu item chosen with the mouse.
  QString CopyOf(int code, const char* item) {
    QWidget* viewport = Grid->viewport();
    QTest::mousePress(viewport, Qt::RightButton, {}, CellCentre(code));
    // QTest's mouse press does not create a context menu event, so it is sent by hand between
    // press and release, with the same point in local and global coordinates.
    QContextMenuEvent context(QContextMenuEvent::Mouse, CellCentre(code),
                              viewport->mapToGlobal(CellCentre(code)));
    QApplication::sendEvent(viewport, &context);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, CellCentre(code));
    auto* menu = Chart.findChild<QMenu*>("PopupMenu1");
    EXPECT_TRUE(menu->isVisible());
    QAction* action = menu->findChild<QAction*>(item);
    // The action may belong to the menu or to the chart window, so both are searched.
    if (action == nullptr) action = Chart.findChild<QAction*>(item);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    // Returns what the chosen item left on the clipboard.
    return QApplication::clipboard()->text();
  }

  TfrmAscii Chart;
  QTableWidget* Grid = nullptr;
};

TEST_F(AsciiChart, HoverShowsTheHintOncePerPlace) {
  Hover(65);
  EXPECT_EQ(QToolTip::text(), "CHR: A\r\nDEC: 65\r\nHEX: 0x41\r\nBIN: 0100 0001");
  // Another hint in its place stays while the pointer does not move.
  QToolTip::showText(Grid->viewport()->mapToGlobal(QPoint(1, 1)), "other", Grid->viewport());
  // The pointer is already on this cell, so the foreign hint must survive; moving to code 32 below
  // brings a new one.
  Hover(65);
  EXPECT_EQ(QToolTip::text(), "other");
  Hover(32);
  EXPECT_TRUE(QToolTip::text().startsWith("CHR: SPC\r\nDEC: 32\r\n"));
}

TEST_F(AsciiChart, TheMenuCopiesTheRightClickedCode) {
  EXPECT_EQ(CopyOf(65, "CopyHEX1"), "0x41");
  EXPECT_EQ(CopyOf(65, "CopyBIN1"), "0100 0001");
  EXPECT_EQ(CopyOf(32, "CopyCHR1"), "SPC");
  EXPECT_EQ(CopyOf(255, "CopyCHR1"), QString(QChar(0xFF)));
  EXPECT_EQ(CopyOf(255, "CopyHEX1"), "0xFF");
  EXPECT_EQ(CopyOf(255, "CopyDEC1"), "255");
  // The right click on 255 must also have made its cell the current one.
  EXPECT_EQ(Grid->currentRow(), 15);
  EXPECT_EQ(Grid->currentColumn(), 15);
}

}  // namespace
}  // namespace vel::ide
