/*
 * Converts numbers between notations while the user types, in two independent groups of edits:
 * integers and reals. In each group a change in one edit is parsed to a common value, an int64_t
 * or a double, checked, and then written to the other edits. Those writes raise textChanged again,
 * so a busy flag per group stops them from being taken for input. The last edit used is
 * remembered, and a click on size, sign or format runs the conversion again from it.
 */
#include "ide/tools/Convertor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <bit>
#include <cmath>
#include <limits>

#include "ide/common/McuFloat.h"
#include "ide/common/QtText.h"
#include "ide/common/Utils.h"
#include "ide/tools/CharTable.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

const QColor ConvertorGreen(0x00, 0x80, 0x00);
const QColor ConvertorRed(0xFF, 0x00, 0x00);

// The widget's text in that colour; no colour restores the application's.
void SetConvertorColour(QWidget* widget, const std::optional<QColor>& colour) {
  // Starts from the widget's own palette so that its other roles stay; line edits draw with Text,
  // labels with WindowText, hence both.
  QPalette palette = widget->palette();
  const QPalette standard = QApplication::palette(widget);
  for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
    palette.setColor(role, colour.value_or(standard.color(role)));
  widget->setPalette(palette);
}

// Takes out the blanks between digit groups, so that the converter's own output can be read back
// as input.
std::string BlanklessText(const QString& text) {
  return RemoveSpaces(FromQ(text));
}

// The button ids count from 0 in the order of the items. IntegerBits, IsSigned and HexFormat test
// these ids, so reordering the items changes their meaning.
QButtonGroup* AddConvertorRadioGroup(QWidget* owner, QHBoxLayout* row, const char* caption, const char* name,
                                     std::initializer_list<const char*> items, int checked) {
  auto* box = new QGroupBox(caption, owner);
  box->setObjectName(name);
  auto* layout = new QHBoxLayout(box);
  auto* group = new QButtonGroup(box);
  int id = 0;
  for (const char* item : items) {
    auto* button = new QRadioButton(item, box);
    group->addButton(button, id);
    button->setChecked(id++ == checked);
    layout->addWidget(button);
  }
  row->addWidget(box);
  return group;
}

// The pattern's lowest bytes, the highest first, as two hexadecimal or eight binary digits each.
std::string ConvertorBytesText(uint64_t pattern, int bytes, bool hex) {
  std::string text;
  for (int i = bytes - 1; i >= 0; --i) {
    // The pattern 0x3F800000 with 4 bytes in hexadecimal gives "3F 80 00 00".
    const uint64_t byte = (pattern >> (8 * i)) & 0xFF;
    if (!text.empty()) text += ' ';
    text += hex ? IntToHex(static_cast<int64_t>(byte), 2) : BinaryDigits(byte, 8);
  }
  return text;
}

}  // namespace

std::optional<int64_t> ParseBinary(std::string_view text) {
  uint64_t value = 0;
  bool tooLarge = false;
  // Runs from the right, so i is the power of two of the digit. After an overflow the loop goes
  // on, because a wrong character further left must still make the text invalid.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[text.size() - 1 - i];
    if (c != '0' && c != '1') return std::nullopt;
    if (c == '1') {
      if (i >= 63)
        tooLarge = true;
      else
        value += uint64_t{1} << i;
    }
  }
  return tooLarge ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(value);
}

std::string GroupDigits(std::string_view text, int n) {
  std::string result;
  const auto size = static_cast<int>(text.size());
  for (int i = 0; i < size; ++i) {
    // Counts what is left, this character included: "12345" with n = 2 becomes "1 23 45". The test
    // for i > 0 prevents a leading blank.
    if (i > 0 && (size - i) % n == 0) result += ' ';
    result += text[static_cast<std::size_t>(i)];
  }
  return result;
}

std::string BinaryDigits(uint64_t value, int bits) {
  std::string digits;
  // Only pads, never cuts: 5 with 8 bits gives "00000101", while a value needing more digits keeps
  // them.
  for (; value != 0; value >>= 1) digits.insert(digits.begin(), (value & 1) != 0 ? '1' : '0');
  if (std::cmp_less(digits.size(), bits))
    digits.insert(0, static_cast<std::size_t>(bits) - digits.size(), '0');
  return digits;
}

TfrmConvertor::TfrmConvertor(QWidget* parent) : QWidget(parent) {
  setObjectName("frmConvertor");
  setWindowTitle("Convertor");
  // Twice the largest single, since the Microchip pattern is also used with exponent byte 255
  // here. FMinIEEE is the smallest single above zero, a denormal, and FMaxIEEE the largest finite
  // one.
  FMaxMicrochip = (2 - std::ldexp(1.0, -23)) * std::ldexp(1.0, 128);
  FMinIEEE = std::ldexp(1.0, -149);
  FMaxIEEE = (2 - std::ldexp(1.0, -23)) * std::ldexp(1.0, 127);
  CreateControls();
}

TfrmConvertor::~TfrmConvertor() = default;

// Hands the edit back through the reference and the box as the result, for the caller to place.
// The edit must stay a direct child of its box, because ShowIntMessage takes the edit's parent to
// position the message. The integer edits pass no label, as they share one message line.
QGroupBox* TfrmConvertor::AddEdit(const char* caption, const char* name, QLineEdit*& edit, QLabel** label) {
  auto* box = new QGroupBox(caption, this);
  auto* layout = new QVBoxLayout(box);
  edit = new QLineEdit(box);
  edit->setObjectName(name);
  edit->setAccessibleName(caption);
  layout->addWidget(edit);
  if (label != nullptr) {
    *label = new QLabel(box);
    layout->addWidget(*label);
  }
  return box;
}

void TfrmConvertor::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  auto* intChoices = new QHBoxLayout;
  IntSizeRadioGroup = AddConvertorRadioGroup(this, intChoices, "Size", "IntSizeRadioGroup",
                                             {"8 bits", "16 bits", "32 bits"}, 2);
  IntSignRadioGroup =
      AddConvertorRadioGroup(this, intChoices, "Sign", "IntSignRadioGroup", {"Unsigned", "Signed"}, 0);
  layout->addLayout(intChoices);
  auto* ints = new QGridLayout;
  ints->addWidget(AddEdit("HEXADECIMAL", "EditHex", EditHex, nullptr), 0, 0);
  ints->addWidget(AddEdit("DECIMAL", "EditDecimal", EditDecimal, nullptr), 0, 1);
  ints->addWidget(AddEdit("CHARACTER", "EditCharacter", EditCharacter, nullptr), 0, 2);
  ints->addWidget(AddEdit("BINARY", "EditBinary", EditBinary, nullptr), 1, 0, 1, 3);  // 32 digits
  layout->addLayout(ints);
  IntMessageLabel = new QLabel(this);
  IntMessageLabel->setObjectName("IntMessageLabel");
  layout->addWidget(IntMessageLabel);

  auto* floatChoices = new QHBoxLayout;
  FloatFormatRG = AddConvertorRadioGroup(this, floatChoices, "Format", "FloatFormatRG", {"Bin", "Hex"}, 1);
  floatChoices->addStretch();
  layout->addLayout(floatChoices);
  auto* reals = new QGridLayout;
  reals->addWidget(AddEdit("FLOAT DECIMAL", "EditFloat", EditFloat, &FloatLabel), 0, 0);
  reals->addWidget(AddEdit("FLOAT 32 bit (MICROCHIP)", "EditMicrochip", EditMicrochip, &MchipLabel), 0, 1);
  reals->addWidget(AddEdit("RADIX 1.15", "EditRadix", EditRadix, &RadixLabel), 1, 0);
  reals->addWidget(AddEdit("FLOAT 32 bit (IEEE)", "EditIEEE", EditIEEE, &IEEELabel), 1, 1);
  layout->addLayout(reals);
  layout->addStretch();
  FloatLabel->setObjectName("FloatLabel");
  MchipLabel->setObjectName("MchipLabel");
  RadixLabel->setObjectName("RadixLabel");
  IEEELabel->setObjectName("IEEELabel");

  // The signal textChanged also comes from setText, unlike textEdited; IntegerChanged relies on
  // this when it shortens the character edit.
  for (const auto& [edit, editor] :
       {std::pair{EditHex, TIntEditor::Hex}, std::pair{EditDecimal, TIntEditor::Decimal},
        std::pair{EditBinary, TIntEditor::Binary}, std::pair{EditCharacter, TIntEditor::Character}})
    connect(edit, &QLineEdit::textChanged, this, [this, e = editor] { IntegerChanged(e); });
  for (const auto& [edit, editor] :
       {std::pair{EditFloat, TRealEditor::Float}, std::pair{EditIEEE, TRealEditor::IEEE},
        std::pair{EditMicrochip, TRealEditor::Microchip}, std::pair{EditRadix, TRealEditor::Radix}})
    connect(edit, &QLineEdit::textChanged, this, [this, e = editor] { RealChanged(e); });
  // Sent for clicks, not when code checks a button, so setting up the groups starts no conversion.
  connect(IntSizeRadioGroup, &QButtonGroup::idClicked, this, [this] { RerunIntegerEditor(); });
  connect(IntSignRadioGroup, &QButtonGroup::idClicked, this, [this] { RerunIntegerEditor(); });
  connect(FloatFormatRG, &QButtonGroup::idClicked, this, [this] { FloatFormatRGClick(); });
}

int TfrmConvertor::IntegerBits() const {
  switch (IntSizeRadioGroup->checkedId()) {
    case 0:
      return 8;
    case 1:
      return 16;
    // Stands for id 2 and also for no checked button.
    default:
      return 32;
  }
}

bool TfrmConvertor::IsSigned() const {
  return IntSignRadioGroup->checkedId() == 1;
}

bool TfrmConvertor::InRange(int64_t value) const {
  // Needs 64 bits, as 1 << 32 does not fit an int. For 8 bits n is 256, giving -128 to 127 signed
  // and 0 to 255 unsigned.
  const int64_t n = int64_t{1} << IntegerBits();
  return IsSigned() ? value >= -n / 2 && value <= n / 2 - 1 : value >= 0 && value <= n - 1;
}

void TfrmConvertor::ShowIntMessage(std::string_view message, QLineEdit* edit) {
  // Stays without a value for any other text, such as "Ok number"; that text is never displayed
  // but clears the message and the colours.
  std::optional<QColor> colour;
  if (message == OutOfRange) colour = ConvertorGreen;
  if (message == InvalidFormat) colour = ConvertorRed;
  SetConvertorColour(edit, colour);
  SetConvertorColour(IntMessageLabel, colour);
  IntMessageLabel->setText(colour ? ToQ(message) : QString());
  const QWidget* box = edit->parentWidget();
  // Moves the message under the box of the edit it belongs to: the box's left edge in window
  // coordinates, less the label's own, plus a small margin.
  IntMessageLabel->setIndent(std::max(0, box->mapTo(this, QPoint(0, 0)).x() - IntMessageLabel->x() + 6));
}

// Nothing, with `empty` set, for a text that means no value yet.
std::optional<int64_t> TfrmConvertor::ReadInteger(TIntEditor editor, bool& empty) {
  const int64_t n = int64_t{1} << IntegerBits();
  // Reads a pattern as two's complement: with 8 signed bits FF is 255, at least 128, and becomes
  // 255 - 256 = -1, while 7F stays 127.
  const auto signedAdjust = [&](int64_t v) { return IsSigned() && v >= n / 2 ? v - n : v; };
  empty = false;
  int64_t value = 0;
  switch (editor) {
    case TIntEditor::Decimal: {
      const std::string text = FromQ(EditDecimal->text());
      // A lone minus is the start of a negative number, so it must not show an error while the
      // user is still typing.
      empty = text.empty() || text == "-";
      if (empty || !TryStrToInt64(text, value)) return std::nullopt;
      return value;
    }
    case TIntEditor::Hex: {
      const std::string text = BlanklessText(EditHex->text());
      empty = EditHex->text().isEmpty();
      if (empty || !TryStrToInt64("$" + text, value)) return std::nullopt;
      return signedAdjust(value);
    }
    case TIntEditor::Binary: {
      // Tested separately because ParseBinary turns an empty text into 0, which would fill the
      // other edits.
      empty = EditBinary->text().isEmpty();
      const std::optional<int64_t> parsed = ParseBinary(BlanklessText(EditBinary->text()));
      if (empty || !parsed) return std::nullopt;
      return signedAdjust(*parsed);
    }
    case TIntEditor::Character: {
      // Counts code points, so a character that takes two UTF-16 units in the QString is still
      // one.
      const QList<uint> characters = EditCharacter->text().toUcs4();
      empty = characters.isEmpty();
      if (characters.size() != 1) return std::nullopt;
      const std::optional<uint8_t> byte = CodePageByte(static_cast<char32_t>(characters.front()));
      if (!byte) return std::nullopt;
      return *byte;
    }
    case TIntEditor::None:
      break;
  }
  return std::nullopt;
}

void TfrmConvertor::IntegerChanged(TIntEditor editor) {
  if (FIntBusy) return;
  // Stored before the checks, so that a value out of range for 8 bits is tried again when the user
  // chooses 16.
  FLastIntEditor = editor;
  QLineEdit* edit = editor == TIntEditor::Hex       ? EditHex
                    : editor == TIntEditor::Decimal ? EditDecimal
                    : editor == TIntEditor::Binary  ? EditBinary
                                                    : EditCharacter;
  if (editor == TIntEditor::Character) {
    const QList<uint> characters = EditCharacter->text().toUcs4();
    // Keeps the last character of the text. This setText runs while FIntBusy is false, so it calls
    // IntegerChanged again with a single character; that inner call does the conversion, and the
    // outer one has only to place the cursor.
    if (characters.size() > 1) {
      const char32_t last = characters.back();
      EditCharacter->setText(QString::fromUcs4(&last, 1));
      EditCharacter->setCursorPosition(static_cast<int>(EditCharacter->text().size()));
      return;
    }
  }
  bool empty = false;
  const std::optional<int64_t> value = ReadInteger(editor, empty);
  // On an empty, invalid or out-of-range text the other edits keep their former values.
  if (empty) {
    ShowIntMessage("Ok number", edit);
    return;
  }
  if (!value) {
    ShowIntMessage(InvalidFormat, edit);
    return;
  }
  if (!InRange(*value)) {
    ShowIntMessage(OutOfRange, edit);
    return;
  }
  ShowIntMessage("Ok number", edit);
  // From here to the reset, the setText calls in the Show methods must not come back as input. The
  // edit being typed in is left out, as rewriting it would regroup its digits and move the cursor.
  FIntBusy = true;
  if (editor != TIntEditor::Decimal) ShowDecimal(*value);
  if (editor != TIntEditor::Hex) ShowHex(*value);
  if (editor != TIntEditor::Binary) ShowBinary(*value);
  if (editor != TIntEditor::Character) ShowCharacter(*value);
  FIntBusy = false;
}

void TfrmConvertor::ShowDecimal(int64_t value) {
  EditDecimal->setText(ToQ(IntToStr(value)));
  SetConvertorColour(EditDecimal, std::nullopt);
}

void TfrmConvertor::ShowHex(int64_t value) {
  // Makes the two's complement pattern of a negative value: -1 at 16 bits is 65535, shown as "FF
  // FF".
  if (value < 0) value += int64_t{1} << IntegerBits();
  EditHex->setText(ToQ(GroupDigits(IntToHex(value, IntegerBits() / 4), 2)));
  SetConvertorColour(EditHex, std::nullopt);
}

void TfrmConvertor::ShowBinary(int64_t value) {
  // As in ShowHex, since the unsigned cast alone would give 64 digits for a negative value. The
  // value 5 at 16 bits shows as "00000000 00000101".
  if (value < 0) value += int64_t{1} << IntegerBits();
  EditBinary->setText(ToQ(GroupDigits(BinaryDigits(static_cast<uint64_t>(value), IntegerBits()), 8)));
  SetConvertorColour(EditBinary, std::nullopt);
}

void TfrmConvertor::ShowCharacter(int64_t value) {
  // Shows the lowest byte whatever the size: 321 is 0x141, so its character is that of 0x41, "A".
  const char32_t character = CodePageChar(static_cast<uint8_t>(value & 0xFF));
  EditCharacter->setText(QString::fromUcs4(&character, 1));
  SetConvertorColour(EditCharacter, std::nullopt);
}

void TfrmConvertor::RerunIntegerEditor() {
  // Before the first input there is nothing to convert.
  if (FLastIntEditor != TIntEditor::None) IntegerChanged(FLastIntEditor);
}

bool TfrmConvertor::HexFormat() const {
  return FloatFormatRG->checkedId() == 1;
}

// A pattern edit's value in the chosen format; nothing when the text does not convert.
std::optional<int64_t> TfrmConvertor::ReadPattern(const QLineEdit* edit) const {
  const std::string text = BlanklessText(edit->text());
  // Uses the format now checked, so the text must already be in it; FloatFormatRGClick rewrites
  // the edit before the conversion runs again.
  if (!HexFormat()) return ParseBinary(text);
  int64_t value = 0;
  if (!TryStrToInt64("$" + text, value)) return std::nullopt;
  return value;
}

void TfrmConvertor::ShowRealMessage(std::string_view message, QLineEdit* edit, QLabel* label) {
  // Colours and labels only: an edit whose new value is out of range keeps its former text next to
  // the message.
  const QColor colour = message == OutOfRange ? ConvertorGreen : ConvertorRed;
  SetConvertorColour(edit, colour);
  SetConvertorColour(label, colour);
  label->setText(ToQ(message));
}

void TfrmConvertor::RealChanged(TRealEditor editor) {
  if (FRealBusy) return;
  FLastRealEditor = editor;
  const auto [edit, label] = editor == TRealEditor::Float       ? std::pair{EditFloat, FloatLabel}
                             : editor == TRealEditor::IEEE      ? std::pair{EditIEEE, IEEELabel}
                             : editor == TRealEditor::Microchip ? std::pair{EditMicrochip, MchipLabel}
                                                                : std::pair{EditRadix, RadixLabel};
  // Removes the message of the previous input first, so that the early returns for an empty text
  // and a lone minus leave none behind.
  SetConvertorColour(edit, std::nullopt);
  SetConvertorColour(label, std::nullopt);
  label->clear();
  const std::string text = FromQ(edit->text());
  if (text.empty()) return;
  double x = 0;
  if (editor == TRealEditor::Float) {
    if (text == "-") return;
    long double value = 0;
    if (!TryStrToFloat(text, value)) return ShowRealMessage(InvalidFormat, edit, label);
    // Checked before it narrows: texts beyond any double are out of range too.
    if (std::fabs(value) > FMaxMicrochip || (value != 0 && std::fabs(value) < FMinIEEE))
      return ShowRealMessage(OutOfRange, edit, label);
    x = static_cast<double>(value);
  } else {
    const std::optional<int64_t> pattern = ReadPattern(edit);
    if (!pattern) return ShowRealMessage(InvalidFormat, edit, label);
    const int64_t limit = editor == TRealEditor::Radix ? 0xFFFF : 0xFFFFFFFF;
    // Must come before the cast to 32 bits, which would drop the upper bits. Binary texts too long
    // for 63 bits arrive as the largest int64_t and end here as well.
    if (*pattern < 0 || *pattern > limit) return ShowRealMessage(OutOfRange, edit, label);
    auto bits = static_cast<uint32_t>(*pattern);
    if (editor == TRealEditor::IEEE) {
      // May give infinity or NaN, such as for 7F 80 00 00; the range tests in the Show methods
      // have to cope with both.
      x = std::bit_cast<float>(bits);
    } else if (editor == TRealEditor::Microchip) {
      // Exponent byte 255 is beyond what a single can hold. It is replaced by 0x7F, which is 128
      // less, and ldexp multiplies by 2^128 after the conversion to make up for it.
      const bool scaled = (bits >> 24) == 0xFF;
      if (scaled) bits = (bits & 0x00FFFFFF) | 0x7F000000;
      x = MchpToIeee(bits);
      if (scaled) x = std::ldexp(x, 128);
    } else {
      // The upper half of the 16-bit patterns is negative: 8000 is 32768 - 65536 = -32768, hence
      // -1, and 4000 is 0.5.
      x = (bits > 0x7FFF ? static_cast<double>(bits) - 0x10000 : bits) / 32768.0;
    }
  }
  // Guards the writes below as FIntBusy does for the integers. Each Show method tests its own
  // range, so one value can appear in some edits and be reported as out of range in others.
  FRealBusy = true;
  if (editor != TRealEditor::Float) ShowFloat(x);
  if (editor != TRealEditor::IEEE) ShowIEEE(x);
  if (editor != TRealEditor::Microchip) ShowMicrochip(x);
  if (editor != TRealEditor::Radix) ShowRadix(x);
  FRealBusy = false;
}

// Also clears the colour and message that an earlier out-of-range value may have left on this
// edit.
void TfrmConvertor::WriteBytes(QLineEdit* edit, QLabel* label, uint32_t pattern, int bytes) {
  edit->setText(ToQ(ConvertorBytesText(pattern, bytes, HexFormat())));
  SetConvertorColour(edit, std::nullopt);
  SetConvertorColour(label, std::nullopt);
  label->clear();
}

void TfrmConvertor::ShowFloat(double x) {
  EditFloat->setText(ToQ(FloatToStr(x)));
  SetConvertorColour(EditFloat, std::nullopt);
  SetConvertorColour(FloatLabel, std::nullopt);
  FloatLabel->clear();
}

void TfrmConvertor::ShowIEEE(double x) {
  // Written as a negated comparison because any comparison with NaN is false; NaN therefore counts
  // as out of range, as infinity does.
  if (!(std::fabs(x) <= FMaxIEEE)) return ShowRealMessage(OutOfRange, EditIEEE, IEEELabel);
  WriteBytes(EditIEEE, IEEELabel, std::bit_cast<uint32_t>(static_cast<float>(x)), 4);
}

// Beyond the largest single the exponent byte 255 stands for 2^128 times the rest.
void TfrmConvertor::ShowMicrochip(double x) {
  if (!(std::fabs(x) <= FMaxMicrochip)) return ShowRealMessage(OutOfRange, EditMicrochip, MchipLabel);
  // The reverse of the scaling in RealChanged: 2^128 is scaled down to 1, the lower 24 bits of
  // that pattern are kept, and the exponent byte is set to 255.
  const uint32_t pattern =
      std::fabs(x) > FMaxIEEE ? (IeeeToMchp(std::ldexp(x, -128)) & 0x00FFFFFF) | 0xFF000000 : IeeeToMchp(x);
  WriteBytes(EditMicrochip, MchipLabel, pattern, 4);
}

void TfrmConvertor::ShowRadix(double x) {
  const double step = std::ldexp(1.0, -15);
  // The pattern holds -1 to 1 - 2^-15 in steps of 2^-15. A value other than 0 that is smaller than
  // one step is reported rather than shown as 0.
  if (!(x >= -1 && x <= 1 - step) || (x != 0 && std::fabs(x) < step))
    return ShowRealMessage(OutOfRange, EditRadix, RadixLabel);
  // For -0.5 this gives -16384, and adding 65536 makes 49152, shown as "C0 00" in hexadecimal.
  int64_t n = Round(static_cast<long double>(x) * 32768);
  if (n < 0) n += 65536;
  WriteBytes(EditRadix, RadixLabel, static_cast<uint32_t>(n), 2);
}

void TfrmConvertor::FloatFormatRGClick() {
  const int format = FloatFormatRG->checkedId();
  // A click on the button already checked must not read the text in the wrong notation.
  // FPreviousFormat starts at 1, which matches "Hex" being checked at creation.
  if (format == FPreviousFormat) return;
  QLineEdit* edit = FLastRealEditor == TRealEditor::IEEE        ? EditIEEE
                    : FLastRealEditor == TRealEditor::Microchip ? EditMicrochip
                    : FLastRealEditor == TRealEditor::Radix     ? EditRadix
                                                                : nullptr;
  // With the decimal edit as the source there is no pattern text to rewrite; the new run below is
  // enough.
  if (edit != nullptr) {
    const std::string text = BlanklessText(edit->text());
    std::optional<int64_t> value;
    int64_t hex = 0;
    // The button has already changed but the text has not, so it is read in the other notation:
    // with "Hex" now checked it is still binary. ReadPattern would use the new format and misread
    // it.
    if (HexFormat())
      value = ParseBinary(text);
    else if (TryStrToInt64("$" + text, hex))
      value = hex;
    if (value && *value >= 0 && *value <= 0xFFFFFFFF) {
      // Keeps this rewrite from starting a conversion, which the call below does once for both
      // cases.
      FRealBusy = true;
      edit->setText(
          ToQ(ConvertorBytesText(static_cast<uint64_t>(*value), edit == EditRadix ? 2 : 4, HexFormat())));
      FRealBusy = false;
    }
  }
  // Writes the remaining pattern edits in the new format from the source edit's value.
  RerunFloatEditor();
  FPreviousFormat = format;
}

void TfrmConvertor::RerunFloatEditor() {
  if (FLastRealEditor != TRealEditor::None) RealChanged(FLastRealEditor);
}

}  // namespace vel::ide
