// The EEPROM row editor typed into as a user does, alone and over the EEPROM editor's grid: the
// symbols of a row text, refused symbols, the questions for too many or too few symbols, the
// padding, Cancel, and in-place edits of a row's text.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/tools/CharCellEditor.h"
#include "ide/tools/EepromEditor.h"
#include "ide/tools/EepromGrid.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Clears the box and types the text; characters beyond ASCII come as a key event's text.
void TypeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  for (const QChar c : text)
    if (c.unicode() < 0x80)
      QTest::keyClick(box, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class CharCellEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form, vel::testing::StateWaitMs));
  }
  QLineEdit* Box(const QString& name) { return Form.findChild<QLineEdit*>(name); }
  QString Preview() {
    QStringList cells;
    for (int i = 0; i < 16; ++i) cells << Box(QString("Cell%1EditBox").arg(i))->text();
    return cells.join(' ').trimmed();
  }

  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  TfrmCharCellEditor Form;
};

TEST_F(CharCellEditor, TheStringSplitsIntoSixteenSymbols) {
  struct TCase {
    QString Text;
    QString Preview;
    int State;
  };
  const TCase cases[] = {
      {"ABC<CR><LF>DEFGHIJKLMN", "41 42 43 0D 0A 44 45 46 47 48 49 4A 4B 4C 4D 4E", 0},
      {"<ZZ>", "3C 5A 5A 3E", 2},
      {"<cr>x", "0D 78", 2},
      {"<NULL>", "3C 4E 55 4C 4C 3E", 2},  // the name's ">" lies beyond four positions
      {"ABCDEFGHIJKLMNOPQRST", "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50", 1},
      {QString("%1%2").arg(QChar(0xE9)).arg(QChar(0x20AC)), "E9 80", 2},
  };
  for (const TCase& c : cases) {
    TypeInto(Box("StringInputEditBox"), c.Text);
    EXPECT_EQ(Preview().replace("  ", " "), c.Preview) << FromQ(c.Text);
    EXPECT_EQ(Form.ParseState, c.State) << FromQ(c.Text);
    EXPECT_EQ(Form.RowHex, QString(c.Preview).remove(' ')) << FromQ(c.Text);
  }
  TypeInto(Box("StringInputEditBox"), "<ZZ>");
  EXPECT_EQ(Box("Symbol0EditBox")->text(), "<");
  EXPECT_EQ(Box("Symbol3EditBox")->text(), ">");
}

TEST_F(CharCellEditor, SymbolBoxesRebuildTheStringOrTurnRed) {
  TypeInto(Box("StringInputEditBox"), "ABCD");
  TypeInto(Box("Symbol1EditBox"), "cr");
  EXPECT_EQ(Box("StringInputEditBox")->text(), "A<cr>CD");
  EXPECT_EQ(Box("Cell1EditBox")->text(), "0D");
  // The space has no control name: refused by colour, the last good symbol stays.
  TypeInto(Box("Symbol2EditBox"), "SPC");
  EXPECT_EQ(Box("Symbol2EditBox")->palette().color(QPalette::Text), QColor(0xFF, 0, 0));
  EXPECT_EQ(Box("StringInputEditBox")->text(), "A<cr>SD");  // "S" held while it was typed
  TypeInto(Box("Symbol2EditBox"), "c");
  EXPECT_NE(Box("Symbol2EditBox")->palette().color(QPalette::Text), QColor(0xFF, 0, 0));
  EXPECT_EQ(Box("StringInputEditBox")->text(), "A<cr>cD");

  // An emptied box left for another is reported, and the focus comes back to it.
  TypeInto(Box("Symbol3EditBox"), "");
  QTest::mouseClick(Box("Symbol4EditBox"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(Dialogs.Calls().size(), 1U);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction + Dialogs.Calls()[0].Content,
            "Invalid input: Symbol #3. Empty string.");
  EXPECT_TRUE(Box("Symbol3EditBox")->hasFocus());
}

// The EEPROM editor over a 256-byte device, its row editor run through the user's double-click.
class RowEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder.Write(
        "P16X.vdev",
        "<?xml version=\"1.0\"?>\n<MCU_DEFINITION><EEPROM><MIN_ADDR>0</MIN_ADDR><MAX_ADDR>0xFF</MAX_ADDR>"
        "</EEPROM></MCU_DEFINITION>\n");
    Editor.DefinitionOf = [this](const std::string& device) { return Folder.Path() + device + ".vdev"; };
    Editor.FillDeviceList({"P16X"});
    Editor.SelectDevice("P16X");
    Editor.resize(900, 700);
    Editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Editor, vel::testing::StateWaitMs));
    Grid = Editor.findChild<QTableView*>("EEPROMDataJvStringGrid");
    ASSERT_NE(Grid, nullptr);
  }
  QPoint CharCell(int row) const {
    return Grid->visualRect(Grid->model()->index(row, TEepromGridModel::CharColumn)).center();
  }
  // A double-click on the row's text; `inDialog` acts in the row editor while it is open.
  void EditRow(int row, const std::function<void(TfrmCharCellEditor&)>& inDialog) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<TfrmCharCellEditor*>(QApplication::activeModalWidget());
      opened = dialog != nullptr;
      if (dialog == nullptr) return;
      EXPECT_EQ(dialog->windowTitle(), "CharCellEditor");
      inDialog(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, CharCell(row));
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, CharCell(row));
    EXPECT_TRUE(opened);
  }
  static void Type(TfrmCharCellEditor& dialog, const QString& text, const char* button) {
    TypeInto(dialog.findChild<QLineEdit*>("StringInputEditBox"), text);
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
  }
  std::string Row(int row) { return Editor.Image().CellTexts(row * 16, 16); }
  QString StartAddress() const { return Editor.findChild<QLineEdit*>("EEPROMAddressEditBox")->text(); }
  std::vector<std::string> Asked() {
    std::vector<std::string> asked;
    for (const auto& call : Dialogs.Calls()) asked.push_back(call.Instruction);
    Dialogs = {};
    return asked;
  }

  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  TfrmEeprom Editor{nullptr};
  QTableView* Grid = nullptr;
};

TEST_F(RowEditing, TheDialogWritesTheRowAfterTheQuestions) {
  Editor.findChild<QCheckBox*>("EEPROMAddressAutoIncCheckBox")->setChecked(true);
  EditRow(1, [](TfrmCharCellEditor& d) { Type(d, "ABC<CR><LF>DEFGHIJKLMN", "OKButton"); });
  EXPECT_EQ(Row(1), "4142430D0A4445464748494A4B4C4D4E");
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(StartAddress(), "0020");  // on to the next row
  EXPECT_EQ(Grid->model()->index(1, TEepromGridModel::CharColumn).data().toString(),
            "ABC<CR><LF>DEFGHIJKLMN");

  // Cancel: neither the row nor the start address moves, nothing is asked.
  EditRow(2, [](TfrmCharCellEditor& d) { Type(d, "XY", "CancelButton"); });
  EXPECT_EQ(Row(2), std::string(32, 'F'));
  EXPECT_EQ(StartAddress(), "0020");
  EXPECT_TRUE(Asked().empty());

  Dialogs.Answer(mrYes);
  EditRow(2, [](TfrmCharCellEditor& d) { Type(d, "ABCDEFGHIJKLMNOPQRST", "OKButton"); });
  EXPECT_EQ(Asked(), std::vector<std::string>{"Input string has more than 16 symbols."});
  EXPECT_EQ(Row(2), "4142434445464748494A4B4C4D4E4F50");

  // A short text is padded with the fill value: two digits, or one digit as its byte.
  Dialogs.Answer(mrYes);
  EditRow(3, [](TfrmCharCellEditor& d) { Type(d, "Hi", "OKButton"); });
  EXPECT_EQ(Asked(), std::vector<std::string>{"Input string has less than 16 symbols."});
  EXPECT_EQ(Row(3), "4869" + std::string(28, 'F'));
  TypeInto(Editor.findChild<QLineEdit*>("EEPROMFillValueEditBox"), "7");
  Dialogs.Answer(mrYes);
  EditRow(4, [](TfrmCharCellEditor& d) {
    TypeInto(d.findChild<QLineEdit*>("StringInputEditBox"), "ok");
    QTest::keyClick(d.findChild<QLineEdit*>("StringInputEditBox"), Qt::Key_Return);
  });
  EXPECT_EQ(Asked(), std::vector<std::string>{"Input string has less than 16 symbols."});
  std::string padded = "6F6B";
  for (int i = 0; i < 14; ++i) padded += "07";
  EXPECT_EQ(Row(4), padded);
}

TEST_F(RowEditing, InPlaceEditsAskTheSameAndNeverMoveTheStart) {
  Editor.findChild<QCheckBox*>("EEPROMAddressAutoIncCheckBox")->setChecked(true);
  const QModelIndex text = Grid->model()->index(5, TEepromGridModel::CharColumn);
  const auto editInPlace = [&](const QString& typed) {
    Grid->setCurrentIndex(text);
    Grid->setFocus();
    QTest::keyClick(Grid, Qt::Key_F2);
    auto* box = qobject_cast<QLineEdit*>(Grid->indexWidget(text) != nullptr ? Grid->indexWidget(text)
                                                                            : QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    TypeInto(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
  };
  editInPlace("0123456789ABCDEF");
  EXPECT_EQ(Row(5), "30313233343536373839414243444546");
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(StartAddress(), "0000");

  // No keeps the row and says so in the status line.
  Dialogs.Answer(mrNo);
  editInPlace("short");
  EXPECT_EQ(Asked(), std::vector<std::string>{"Input string has less than 16 symbols."});
  EXPECT_EQ(Row(5), "30313233343536373839414243444546");
  EXPECT_EQ(Editor.StatusText(), ": Invalid data input. Previous value restored.");
  EXPECT_EQ(text.data().toString(), "0123456789ABCDEF");
}

}  // namespace
}  // namespace vel::ide
