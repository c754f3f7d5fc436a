// The quick converter typed into as a user does: integers under a size and sign, the character
// edit, real numbers and their three patterns, the messages and the format switch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <string>

#include "ide/common/QtText.h"
#include "ide/tools/Convertor.h"
#include "platform/Format.h"

namespace vel::ide {
namespace {

TEST(ConvertorText, BinaryDigitsAndGroups) {
  EXPECT_EQ(ParseBinary("0110"), 6);
  EXPECT_EQ(ParseBinary(""), 0);
  EXPECT_EQ(ParseBinary("102"), std::nullopt);
  EXPECT_EQ(ParseBinary("1" + std::string(70, '0')), INT64_MAX);  // beyond any size
  EXPECT_EQ(GroupDigits("12AB5", 2), "1 2A B5");
  EXPECT_EQ(GroupDigits("1234", 2), "12 34");
  EXPECT_EQ(BinaryDigits(0, 4), "0000");
  EXPECT_EQ(BinaryDigits(5, 2), "101");
}

class Convertor : public ::testing::Test {
 protected:
  void SetUp() override { Form.show(); }
  QLineEdit* Edit(const char* name) { return Form.findChild<QLineEdit*>(name); }
  std::string Text(const char* name) { return FromQ(Edit(name)->text()); }
  std::string Label(const char* name) { return FromQ(Form.findChild<QLabel*>(name)->text()); }
  QColor Colour(const char* name) {
    return Form.findChild<QWidget*>(name)->palette().color(QPalette::WindowText);
  }
  void Type(const char* name, const QString& text) {
    QLineEdit* edit = Edit(name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Characters beyond ASCII arrive as the text of a key event, as from an input method.
    for (const QChar c : text)
      if (c.unicode() < 0x80)
        QTest::keyClick(edit, c.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  void Choose(const char* caption) {
    for (QRadioButton* button : Form.findChildren<QRadioButton*>())
      if (button->text() == caption) QTest::mouseClick(button, Qt::LeftButton);
  }

  TfrmConvertor Form;
};

TEST_F(Convertor, IntegersUnderSizeAndSign) {
  Choose("8 bits");
  Choose("Signed");
  Type("EditDecimal", "-1");
  EXPECT_EQ(Text("EditHex"), "FF");
  EXPECT_EQ(Text("EditBinary"), "11111111");
  EXPECT_EQ(Label("IntMessageLabel"), "");
  Type("EditHex", "80");
  EXPECT_EQ(Text("EditDecimal"), "-128");
  EXPECT_EQ(Text("EditBinary"), "10000000");

  // Out of range and invalid texts leave the other edits as the last good text left them.
  Type("EditDecimal", "128");
  EXPECT_EQ(Label("IntMessageLabel"), "Out of Range");
  EXPECT_EQ(Colour("IntMessageLabel"), QColor(0, 0x80, 0));
  EXPECT_EQ(Edit("EditDecimal")->palette().color(QPalette::Text), QColor(0, 0x80, 0));
  EXPECT_EQ(Text("EditHex"), "0C");  // from "12"
  Type("EditBinary", "102");
  EXPECT_EQ(Label("IntMessageLabel"), "Invalid number format");
  EXPECT_EQ(Colour("IntMessageLabel"), QColor(0xFF, 0, 0));
  EXPECT_EQ(Text("EditDecimal"), "2");  // from "10"

  // A new size re-reads the last edit: 102 stays invalid, the decimal 128 fits 16 bits.
  Type("EditDecimal", "128");
  Choose("16 bits");
  EXPECT_EQ(Label("IntMessageLabel"), "");
  EXPECT_EQ(Colour("IntMessageLabel"), QApplication::palette().color(QPalette::WindowText));
  EXPECT_EQ(Text("EditHex"), "00 80");

  Choose("Unsigned");
  Type("EditDecimal", "4660");
  EXPECT_EQ(Text("EditHex"), "12 34");
  EXPECT_EQ(Text("EditBinary"), "00010010 00110100");
  EXPECT_EQ(Text("EditCharacter"), "4");
  Type("EditDecimal", "-");
  EXPECT_EQ(Label("IntMessageLabel"), "");
  EXPECT_EQ(Text("EditHex"), "12 34");

  // 32 bits: hexadecimal with blanks, signed reading of the top bit.
  Choose("32 bits");
  Type("EditHex", "FFFF FFFF");
  EXPECT_EQ(Text("EditDecimal"), "4294967295");
  Choose("Signed");
  EXPECT_EQ(Text("EditDecimal"), "-1");
  Type("EditDecimal", "4294967295");
  EXPECT_EQ(Label("IntMessageLabel"), "Out of Range");
}

TEST_F(Convertor, TheCharacterEditKeepsItsLastCharacter) {
  Type("EditCharacter", "AB");
  EXPECT_EQ(Text("EditCharacter"), "B");
  EXPECT_EQ(Edit("EditCharacter")->cursorPosition(), 1);
  EXPECT_EQ(Text("EditDecimal"), "66");
  EXPECT_EQ(Text("EditHex"), "00 00 00 42");
  // The code page's characters above 127 both ways; one outside it is no number.
  Type("EditDecimal", "128");
  EXPECT_EQ(Edit("EditCharacter")->text(), QString(QChar(0x20AC)));
  Type("EditCharacter", QString(QChar(0x0153)));
  EXPECT_EQ(Text("EditDecimal"), "156");
  Type("EditCharacter", QString(QChar(0x0416)));
  EXPECT_EQ(Label("IntMessageLabel"), "Invalid number format");
  EXPECT_EQ(Text("EditDecimal"), "156");
}

TEST_F(Convertor, RealsAndTheirPatterns) {
  Type("EditFloat", "1.0");
  EXPECT_EQ(Text("EditIEEE"), "3F 80 00 00");
  EXPECT_EQ(Text("EditMicrochip"), "7F 00 00 00");
  EXPECT_EQ(Label("RadixLabel"), "Out of Range");
  EXPECT_EQ(Colour("RadixLabel"), QColor(0, 0x80, 0));
  Type("EditFloat", "0.5");
  EXPECT_EQ(Text("EditRadix"), "40 00");
  EXPECT_EQ(Label("RadixLabel"), "");
  Type("EditFloat", "-1");
  EXPECT_EQ(Text("EditRadix"), "80 00");
  EXPECT_EQ(Text("EditIEEE"), "BF 80 00 00");
  EXPECT_EQ(Text("EditMicrochip"), "7F 80 00 00");

  // The exponent byte 255 of the Microchip form is beyond every single.
  Type("EditMicrochip", "FF 00 00 00");
  EXPECT_EQ(Text("EditFloat"), FloatToStr(std::ldexp(1.0L, 128)));
  EXPECT_EQ(Label("IEEELabel"), "Out of Range");
  EXPECT_EQ(Text("EditRadix"), "80 00");  // out of range too: the old text stays
  Type("EditFloat", "3.4028236692093846E38");
  EXPECT_EQ(Text("EditMicrochip"), "FF 00 00 00");

  for (const char* outside : {"1E-46", "-7E38", "1E400"}) {
    Type("EditFloat", outside);
    EXPECT_EQ(Label("FloatLabel"), "Out of Range") << outside;
  }
  EXPECT_EQ(Edit("EditFloat")->palette().color(QPalette::Text), QColor(0, 0x80, 0));
  Type("EditFloat", "1x");
  EXPECT_EQ(Label("FloatLabel"), "Invalid number format");
  EXPECT_EQ(Colour("FloatLabel"), QColor(0xFF, 0, 0));
  Type("EditFloat", "-");
  EXPECT_EQ(Label("FloatLabel"), "");

  // The other patterns read back.
  Type("EditIEEE", "40490FDB");
  EXPECT_EQ(Text("EditFloat"), "3.14159274101257");
  EXPECT_EQ(Text("EditMicrochip"), "80 49 0F DB");
  Type("EditRadix", "C000");
  EXPECT_EQ(Text("EditFloat"), "-0.5");
  Type("EditRadix", "1 0000");
  EXPECT_EQ(Label("RadixLabel"), "Out of Range");
  Type("EditIEEE", "1 0000 0000");
  EXPECT_EQ(Label("IEEELabel"), "Out of Range");
  // Infinity has no Microchip pattern.
  Type("EditIEEE", "7F800000");
  EXPECT_EQ(Label("MchipLabel"), "Out of Range");
  EXPECT_EQ(Label("RadixLabel"), "Out of Range");
}

TEST_F(Convertor, TheFormatSwitchRewritesEveryPattern) {
  Type("EditIEEE", "3F800000");
  Choose("Bin");
  EXPECT_EQ(Text("EditIEEE"), "00111111 10000000 00000000 00000000");
  EXPECT_EQ(Text("EditMicrochip"), "01111111 00000000 00000000 00000000");
  EXPECT_EQ(Text("EditFloat"), "1");
  Choose("Bin");  // no change, no rewrite
  EXPECT_EQ(Text("EditIEEE"), "00111111 10000000 00000000 00000000");
  Type("EditRadix", "0100000000000000");
  EXPECT_EQ(Text("EditFloat"), "0.5");
  Choose("Hex");
  EXPECT_EQ(Text("EditRadix"), "40 00");
  EXPECT_EQ(Text("EditIEEE"), "3F 00 00 00");
  // A pattern that does not convert stays as typed and is reported in the new form.
  Type("EditMicrochip", "7G");
  Choose("Bin");
  EXPECT_EQ(Text("EditMicrochip"), "7G");
  EXPECT_EQ(Label("MchipLabel"), "Invalid number format");
}

}  // namespace
}  // namespace vel::ide
