/*
 * Feeds parsed compiler records to a build status window and checks what comes out: rows, log
 * lines, clipboard text, stored settings and tooltips. Records pass through Parsed() into
 * AddMessage, which hands the window ownership of the message. GoogleTest builds a new fixture for
 * each test, so filters and messages start afresh. The clipboard is shared by the whole process,
 * so the copy test sets its own starting text.
 */
#include "ide/build/BuildStatus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>

#include "ide/common/QtText.h"
#include "ide/common/tests/QtTestApp.h"
#include "platform/IniFile.h"

namespace vel::ide {
namespace {

// A failed parse is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller still gets a message object.
std::unique_ptr<TIdeMessage> Parsed(std::string_view record) {
  auto m = std::make_unique<TIdeMessage>();
  EXPECT_TRUE(ParseCompilerRecord(record, *m));
  return m;
}

class BuildStatus : public ::testing::Test {
 protected:
  // Sees only the rows that pass the filters, top to bottom; MessageCount() also counts the hidden
  // messages.
  std::vector<int32_t> RowNumbers() const {
    std::vector<int32_t> numbers;
    for (int row = 0; row < Window.RowCount(); ++row) numbers.push_back(Window.RowMessage(row)->Number);
    return numbers;
  }
  TfrmBuildStatus Window;
};

TEST_F(BuildStatus, ShownMessagesGetRowsAndLogLines) {
  EXPECT_EQ(Window.LogLines(), std::vector<std::string>{"Line\tMessageNo\tFile Name"});
  EXPECT_EQ(Window.AddMessage(Parsed("133\t0/0\tP.vrsc\tCompilation Started")), 0);
  EXPECT_EQ(Window.AddMessage(Parsed("324\t12/5\tP.vrsc\tUndeclared \xE9")), 1);
  // The file field is a single blank, which is kept: the log line for this message ends in a tab
  // and a blank.
  EXPECT_EQ(Window.AddMessage(Parsed("1\t0\t \ttallix -MSF")), 2);
  // Log lines put the text before the file, unlike the record, and drop the column: 324 at 12/5
  // logs as "error: 12". Number 1 lies outside the bands and gets no kind prefix.
  EXPECT_EQ(Window.LogLines(),
            (std::vector<std::string>{"Line\tMessageNo\tFile Name",
                                      "diagnostics: 0\t133\tCompilation Started\tP.vrsc",
                                      "error: 12\t324\tUndeclared \xE9\tP.vrsc", "0\t1\ttallix -MSF\t "}));
  QTreeWidgetItem* error = Window.MessagesList()->topLevelItem(1);
  EXPECT_EQ(error->text(0), "12");
  EXPECT_EQ(error->text(1), "324");
  EXPECT_EQ(FromQ(error->text(2)), "Undeclared \xE9");
  EXPECT_EQ(error->text(3), "P.vrsc");
  EXPECT_EQ(error->foreground(0).color(), QColor(Qt::red));
}

TEST_F(BuildStatus, FiltersHideMessagesWithoutLogLinesAndRestoreTheirOrder) {
  Window.ErrorsBox()->click();
  Window.WarningsBox()->click();
  // The text starts with "Warning:", so the parser turns 1002 into 1502 and the warnings filter
  // hides it; -1 means no row was made.
  EXPECT_EQ(Window.AddMessage(Parsed("1002\t3/1\tA.vrsc\tWarning: unused")), -1);
  EXPECT_EQ(Window.AddMessage(Parsed("324\t1/1\tA.vrsc\tfirst")), -1);
  Window.AddMessage(Parsed("1010\t1/1\tA.vrsc\thint"));
  Window.AddMessage(Parsed("325\t2/1\tA.vrsc\tsecond"));
  // 102 has the error kind, yet it stays visible while errors are switched off.
  Window.AddMessage(Parsed("102\t \tP.vrprj\tFinished (with errors)"));
  EXPECT_EQ(RowNumbers(), (std::vector<int32_t>{1010, 102}));
  EXPECT_EQ(Window.LogLines().size(), 3U);
  // The second click shows errors again. Rows return in order of arrival, so 324 goes back in
  // front of 1010 instead of to the end.
  Window.ErrorsBox()->click();
  EXPECT_EQ(RowNumbers(), (std::vector<int32_t>{324, 1010, 325, 102}));
  Window.WarningsBox()->click();
  Window.HintsBox()->click();
  EXPECT_EQ(RowNumbers(), (std::vector<int32_t>{1502, 324, 325, 102}));
  EXPECT_EQ(Window.LogLines().size(), 3U);  // a refill writes no log lines
  EXPECT_EQ(Window.MessageCount(), 5U);
}

TEST_F(BuildStatus, ClearingEmptiesEverything) {
  Window.AddMessage(Parsed("324\t1/1\tA.vrsc\tx"));
  Window.ClearMessages();
  EXPECT_EQ(Window.RowCount(), 0);
  EXPECT_EQ(Window.MessageCount(), 0U);
  EXPECT_EQ(Window.LogLines(), std::vector<std::string>{"Line\tMessageNo\tFile Name"});
}

TEST_F(BuildStatus, GotoMessageRunsTheDoubleClickActionInRange) {
  std::vector<int32_t> opened;
  Window.OnMessageDblClick = [&](const TIdeMessage& m) { opened.push_back(m.Number); };
  Window.AddMessage(Parsed("133\t0/0\tP.vrsc\tstart"));
  Window.AddMessage(Parsed("324\t1/1\tA.vrsc\tx"));
  // With two rows, -1 and 2 lie just outside the range and must not reach the handler; only row 1
  // does, and it also becomes the current item.
  for (int row : {-1, 2, 1}) Window.GotoMessage(row);
  EXPECT_EQ(opened, std::vector<int32_t>{324});
  EXPECT_EQ(Window.MessagesList()->currentItem(), Window.MessagesList()->topLevelItem(1));
}

TEST_F(BuildStatus, CopyGivesLineNumberTextAndFile) {
  Window.CopyAllAsText();  // nothing to copy: the clipboard stays
  QApplication::clipboard()->setText("kept");
  Window.CopyAllAsText();
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");
  Window.AddMessage(Parsed("324\t12/5\tA.vrsc\tbad"));
  Window.AddMessage(Parsed("1010\t3/1\tB.vrsc\thint"));
  EXPECT_EQ(Window.RowText(0), "12 324 bad A.vrsc");
  Window.CopyAllAsText();
  EXPECT_EQ(QApplication::clipboard()->text(), "12 324 bad A.vrsc\r\n3 1010 hint B.vrsc\r\n");
  // Makes row 1 current, which is the row CopyAsText takes. A single row is copied without the CR
  // LF that CopyAllAsText puts after each row.
  Window.GotoMessage(1);
  Window.CopyAsText();
  EXPECT_EQ(QApplication::clipboard()->text(), "3 1010 hint B.vrsc");
}

TEST_F(BuildStatus, FiltersAndColumnsPersistInTheSettings) {
  TIniFile ini;
  Window.SetFilters(false, true, false);
  Window.MessagesList()->setColumnWidth(2, 420);
  Window.WriteSettings(ini, "frmMain");
  EXPECT_EQ(ini.ReadString("frmMain", "ShowHints", ""), "FALSE");
  TfrmBuildStatus other;
  other.ReadSettings(ini, "frmMain");
  EXPECT_FALSE(other.HintsBox()->isChecked());
  EXPECT_TRUE(other.WarningsBox()->isChecked());
  EXPECT_FALSE(other.ErrorsBox()->isChecked());
  EXPECT_EQ(other.MessagesList()->columnWidth(2), 420);
  TfrmBuildStatus fresh;
  // An empty settings file exercises the defaults: filters on and column widths taken from the
  // content.
  fresh.ReadSettings(TIniFile(), "frmMain");
  EXPECT_TRUE(fresh.HintsBox()->isChecked());
  // Nothing stored: the columns fit their content, the line and the number narrow, the text widest.
  const QTreeWidget& list = *fresh.MessagesList();
  const QFontMetrics metrics(list.font());
  // Limits are measured in the list's own font, so they hold whatever font the machine uses.
  for (int column : {0, 1}) EXPECT_LT(list.columnWidth(column), metrics.horizontalAdvance("Message No.") * 2);
  EXPECT_GT(list.columnWidth(2), 2 * list.columnWidth(3));
  EXPECT_GE(list.columnWidth(3), metrics.horizontalAdvance("Blink.vrsc"));
}

TEST_F(BuildStatus, ACutTextShowsWholeInATooltip) {
  const std::string text = "Undeclared identifier '" + std::string(120, 'x') + "'";
  Window.AddMessage(Parsed("303\t12/3\tBlink.vrsc\t" + text));
  Window.resize(600, 200);
  Window.show();
  QTreeWidget& list = *Window.MessagesList();
  const auto tipAt = [&](int column) {
    // visualRect answers in viewport coordinates, so the help event goes to the viewport, with the
    // same point mapped to the screen.
    const QPoint at = list.visualRect(list.model()->index(0, column)).center();
    QHelpEvent event(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list.viewport(), &event);
    return QToolTip::isVisible() ? FromQ(QToolTip::text()) : std::string();
  };
  // Asked first, while no tip is up: Qt may keep an old tip visible for a moment, which would
  // spoil a check for none.
  EXPECT_EQ(tipAt(0), "");  // "12" fits
  EXPECT_EQ(tipAt(2), text);
}

}  // namespace
}  // namespace vel::ide
