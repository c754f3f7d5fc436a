// The touch settings page offers the texts the generator accepts and keeps any other text as it
// was loaded or typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>

#include "designer/hardware/TPControllerSTMPE610.h"
#include "designer/options/tests/OptionsFixture.h"

namespace vel::designer {
namespace {

using TouchSettingsPage = testing::OptionsFixture;

// Delivers press and release straight to the widget, and sendEvent returns only after each is
// handled, so the result can be checked at once. The text is what an edit inserts; shortcuts leave
// it empty.
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(widget, &release);
}

// Qt's codes for letters and digits match the upper-case character, so 'm' is sent as Key_M, while
// the text keeps the lower-case letter that gets typed.
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) Key(widget, c.toUpper().unicode(), {}, QString(c));
}

// The point is in the widget's own coordinates. The release names the left button as its cause but
// lists no button as still held.
void Click(QWidget* widget, QPoint at) {
  const QPointF local(at);
  const QPointF global(widget->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, {}, {});
  QApplication::sendEvent(widget, &release);
}

// The selector beside the key's label.
QComboBox* Keyed(QWidget* page, const QString& key) {
  // Labels hidden within the page are passed over; the selector is taken from the next grid column
  // of the same row.
  for (QLabel* label : page->findChildren<QLabel*>()) {
    if (label->text() != key || !label->isVisibleTo(page)) continue;
    auto* grid = qobject_cast<QGridLayout*>(label->parentWidget()->layout());
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    return qobject_cast<QComboBox*>(grid->itemAtPosition(row, column + 1)->widget());
  }
  return nullptr;
}

TEST_F(TouchSettingsPage, OffersTheAcceptedTextsAndKeepsAnyOther) {
  OpenProject("Velloran_ILI9341_STMPE610");
  // Without its space this is not the offered spelling. Sending the project again makes the page
  // load it.
  dynamic_cast<TQnTPController_STMPE610&>(*Board().TouchController).TP_SETTLING_TIME = "500US";
  Controller->SendObjectCommand(cmdSendVistelProjectObject, TObjParam(Project.get()));
  QTabBar* tabs = Tabs->Pager->tabBar();
  Click(tabs, tabs->tabRect(opTouchSTMPE610).center());
  ASSERT_EQ(Tabs->Pager->currentIndex(), opTouchSTMPE610);
  QWidget* page = Tabs->Pager->currentWidget();

  QComboBox* delay = Keyed(page, "TOUCH_DETECT_DELAY");
  ASSERT_NE(delay, nullptr);
  EXPECT_EQ(delay->count(), 8);
  EXPECT_EQ(delay->currentText(), "500 US");
  QComboBox* settling = Keyed(page, "TP_SETTLING_TIME");
  ASSERT_NE(settling, nullptr);
  EXPECT_EQ(settling->currentText(), "500US");
  QComboBox* drive = Keyed(page, "TP_IDRIVE");
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(drive->itemText(0), "20 MA");

  delay->setFocus();
  // One step down the list goes from 500 US to 1 MS.
  Key(delay, Qt::Key_Down);
  // Selecting everything first makes the typing replace the old text. The typed 20 mA differs from
  // the listed 20 MA only in case, and that case must survive OK.
  Key(drive->lineEdit(), Qt::Key_A, Qt::ControlModifier);
  Type(drive->lineEdit(), "20 mA");
  EXPECT_TRUE(PressOk());
  const auto& stmpe = dynamic_cast<const TQnTPController_STMPE610&>(*Board().TouchController);
  EXPECT_EQ(stmpe.TOUCH_DETECT_DELAY, "1 MS");
  EXPECT_EQ(stmpe.TP_SETTLING_TIME, "500US");
  EXPECT_EQ(stmpe.TP_IDRIVE, "20 mA");
  EXPECT_EQ(stmpe.ADC_CLOCK, "3.25MHZ");
}

}  // namespace
}  // namespace vel::designer
