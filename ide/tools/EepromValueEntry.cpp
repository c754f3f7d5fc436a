/*
 * Builds the panel in which a value is typed in one of four formats and written into the EEPROM
 * image. The format's button id selects the page, the edit box and the validation, so these share
 * one order. Edits are validated as they happen, by marking the box red and reporting through the
 * status callbacks; Enter validates again, checks that the value fits, writes it and moves the
 * address on. The callbacks are optional and tested before each call. LoadSettings and
 * SaveSettings keep the controls' state under the same keys.
 */
#include "ide/tools/EepromValueEntry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cstdlib>

#include "ide/common/QtText.h"
#include "ide/common/WidgetUtils.h"
#include "ide/tools/CharTable.h"
#include "ide/tools/EepromValues.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

namespace vel::ide {

namespace {

// Indexed by the id of the Byte, Word and DWord buttons.
constexpr std::array<int, 3> SizeBytes{1, 2, 4};
// Longest decimal text for each size, with sign: "-128", "-32768" and "-2147483648".
constexpr std::array<int, 3> DecLengths{4, 6, 11};
constexpr const char* ValueGroupHint = "Enter EEPROM data in appropriate format";
constexpr const char* EditButtonHint = "Click to set input value into EEPROM";

// Qt gives -1 when no button is checked; 0 stands in for it, because callers use the result as an
// array index.
int CheckedId(const QButtonGroup& group) {
  return std::max(group.checkedId(), 0);
}

// The object name is also part of the settings key, so renaming a box loses its stored text. A
// maxLength of 0 leaves Qt's own limit.
QLineEdit* AddBox(QWidget* parent, const char* name, const char* hint, const char* text, int maxLength) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(name);
  box->setToolTip(hint);
  if (maxLength > 0) box->setMaxLength(maxLength);
  return box;
}

// Hooks textEdited, which Qt sends for the user's edits but not for setText, so the setText below
// does not call this again. Text set by code is not converted.
void UpperCaseWhileTyped(QLineEdit* box, const std::function<bool()>& when) {
  QObject::connect(box, &QLineEdit::textEdited, box, [box, when](const QString& text) {
    if (!when() || text == text.toUpper()) return;
    // setText moves the cursor to the end; without restoring it, typing in the middle of a text
    // would jump.
    const int cursor = box->cursorPosition();
    box->setText(text.toUpper());
    box->setCursorPosition(cursor);
  });
}

}  // namespace

// The image cannot be copied and the prompts are an interface, so both are held by reference and
// must outlive the panel.
TEepromValueEntry::TEepromValueEntry(TEepromEditImage& image, IEepromPrompts& prompts, QWidget* parent)
    : QGroupBox("EEPROM Edit: ", parent), FImage(image), FPrompts(prompts) {
  setObjectName("EEPROMEditorEditPanel");
  CreateControls();
}

// Ids run from 0 in caption order; the callers use them as indexes into size tables and pages, so
// captions cannot be reordered alone.
QButtonGroup* TEepromValueEntry::AddRadioGroup(QGroupBox* box, std::initializer_list<const char*> captions,
                                               int checked) {
  auto* group = new QButtonGroup(box);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(4, 2, 4, 2);
  int id = 0;
  for (const char* caption : captions) {
    auto* button = new QRadioButton(caption, box);
    group->addButton(button, id);
    button->setChecked(id++ == checked);
    layout->addWidget(button);
  }
  return group;
}

void TEepromValueEntry::CreateControls() {
  auto* row = new QHBoxLayout(this);
  auto* addressGroup = new QGroupBox("EEPROM Address: ", this);
  addressGroup->setToolTip("Set EEPROM start address");
  auto* addressLayout = new QVBoxLayout(addressGroup);
  auto* addressLine = new QHBoxLayout;
  addressLine->addWidget(new QLabel("Start Address:        0x", addressGroup));
  FAddress = AddBox(addressGroup, "EEPROMAddressEditBox", "EEPROM Address", "0000", 4);
  UpperCaseWhileTyped(FAddress, [] { return true; });
  addressLine->addWidget(FAddress);
  addressLayout->addLayout(addressLine);
  FAutoInc = new QCheckBox("AutoInc", addressGroup);
  FAutoInc->setObjectName("EEPROMAddressAutoIncCheckBox");
  FAutoInc->setToolTip("Check to increment address after each write");
  FAutoInc->setChecked(true);
  addressLayout->addWidget(FAutoInc);
  row->addWidget(addressGroup);

  auto* formatGroup = new QGroupBox("Input Format: ", this);
  formatGroup->setObjectName("InputFormatRadioGroup");
  formatGroup->setToolTip("Select input format");
  FFormat = AddRadioGroup(formatGroup, {"Dec", "Hex", "Float", "String"}, fmDec);
  row->addWidget(formatGroup);

  // The pages go in the order of the format buttons, since the button id is used as the page
  // index.
  FValues = new QStackedWidget(this);
  FValues->addWidget(CreateDecGroup());
  FValues->addWidget(CreateHexGroup());
  FValues->addWidget(CreateFloatGroup());
  FValues->addWidget(CreateStringGroup());
  row->addWidget(FValues, 1);

  // Connected after the controls are built, so that filling them in does not start a validation.
  // idClicked answers clicks, not setChecked, which is why LoadSettings selects the page itself.
  connect(FFormat, &QButtonGroup::idClicked, this, [this](int id) { FormatChosen(id); });
  connect(FAddress, &QLineEdit::textChanged, this, [this] { ValidateAddress(); });
  // FFloat is left out: typing a float does not validate it, so a half-typed "1e" is not marked.
  // Enter checks it.
  for (QLineEdit* box : {FDec, FHex, FString})
    connect(box, &QLineEdit::textChanged, this, [this] { ValidateValue(); });
  connect(FSigned, &QCheckBox::clicked, this, [this] { ValidateValue(); });
  for (QLineEdit* box : {FAddress, FDec, FHex, FFloat, FString})
    connect(box, &QLineEdit::returnPressed, this, [this] { Enter(); });
}

QGroupBox* TEepromValueEntry::CreateDecGroup() {
  auto* group = new QGroupBox("Edit Value: ", this);
  group->setToolTip(ValueGroupHint);
  auto* layout = new QVBoxLayout(group);
  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel("Dec No: ", group));
  FDec = AddBox(group, "EditValueDecEditBox", "EEPROM data in dec format", "10", 11);
  line->addWidget(FDec);
  FSigned = new QCheckBox("Signed", group);
  FSigned->setObjectName("EditValueDecSignedCheckBox");
  FSigned->setToolTip("Check this box for signed dec input");
  line->addWidget(FSigned);
  auto* edit = new QPushButton("Edit", group);
  edit->setObjectName("EditValueDecEditButton");
  edit->setToolTip(EditButtonHint);
  connect(edit, &QPushButton::clicked, this, [this] { Enter(); });
  line->addWidget(edit);
  layout->addLayout(line);
  auto* sizes = new QGroupBox("Size:", group);
  sizes->setObjectName("DecNumberSizeRadioGroup");
  sizes->setToolTip("Select size in bytes");
  FDecSize = AddRadioGroup(sizes, {"Byte", "Word", "DWord"}, 0);
  // Byte is checked at the start, so the limit of 11 given above is narrowed to match.
  FDec->setMaxLength(DecLengths[0]);
  connect(FDecSize, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    // A change of size sends two signals, one for the button that goes off and one for the button
    // that goes on; only the latter counts.
    if (!checked) return;
    // A shorter limit cuts the text: "70000" entered as DWord becomes "7000" when Byte is chosen.
    // The result is therefore validated again below.
    FDec->setMaxLength(DecLengths[static_cast<std::size_t>(id)]);
    FDec->setFocus();
    FDec->selectAll();
    ValidateValue();
  });
  layout->addWidget(sizes);
  return group;
}

QGroupBox* TEepromValueEntry::CreateHexGroup() {
  auto* group = new QGroupBox("Edit Value: ", this);
  group->setToolTip(ValueGroupHint);
  auto* layout = new QVBoxLayout(group);
  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel("Hex No:            0x", group));
  FHex = AddBox(group, "EditValueHexEditBox", "EEPROM data in hex format", "FF", 2);
  UpperCaseWhileTyped(FHex, [] { return true; });
  line->addWidget(FHex);
  auto* edit = new QPushButton("Edit", group);
  edit->setObjectName("EditValueHexEditButton");
  edit->setToolTip(EditButtonHint);
  connect(edit, &QPushButton::clicked, this, [this] { Enter(); });
  line->addWidget(edit);
  layout->addLayout(line);
  auto* sizes = new QGroupBox("Size:", group);
  sizes->setObjectName("HexNumberSizeRadioGroup");
  sizes->setToolTip("Select size in bytes");
  FHexSize = AddRadioGroup(sizes, {"Byte", "Word", "DWord"}, 0);
  connect(FHexSize, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (!checked) return;
    // Two digits a byte: 2, 4 or 8 characters.
    FHex->setMaxLength(2 * SizeBytes[static_cast<std::size_t>(id)]);
    FHex->setFocus();
    FHex->selectAll();
    ValidateValue();
  });
  layout->addWidget(sizes);
  return group;
}

QGroupBox* TEepromValueEntry::CreateFloatGroup() {
  auto* group = new QGroupBox("Edit Value: ", this);
  group->setToolTip(ValueGroupHint);
  auto* layout = new QVBoxLayout(group);
  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel("Float No: ", group));
  FFloat = AddBox(group, "EditValueFloatEditBox", "EEPROM data in float format", "", 0);
  line->addWidget(FFloat);
  auto* edit = new QPushButton("Edit", group);
  edit->setObjectName("EditValueFloatEditButton");
  edit->setToolTip(EditButtonHint);
  connect(edit, &QPushButton::clicked, this, [this] { Enter(); });
  line->addWidget(edit);
  layout->addLayout(line);
  auto* formats = new QGroupBox("Floating Point Format: ", group);
  formats->setObjectName("FloatFormatRadioGroup");
  formats->setToolTip("Select floating point format");
  // Id 1 is IEEE, which Enter tests for when it writes the value.
  FFloatFormat = AddRadioGroup(formats, {"Microchip", "IEEE"}, 0);
  layout->addWidget(formats);
  return group;
}

QGroupBox* TEepromValueEntry::CreateStringGroup() {
  auto* group = new QGroupBox("Edit Value: ", this);
  group->setToolTip(ValueGroupHint);
  auto* layout = new QVBoxLayout(group);
  auto* line = new QHBoxLayout;
  FStringLabel = new QLabel("String: ", group);
  FStringLabel->setObjectName("EditValueStringLabel");
  line->addWidget(FStringLabel);
  FString = AddBox(group, "EditValueStringEditBox", "EEPROM data in string format", "", 0);
  // The check box is created further down; this is sound because the condition is evaluated only
  // when the user types.
  UpperCaseWhileTyped(FString, [this] { return FHexString->isChecked(); });
  line->addWidget(FString);
  auto* edit = new QPushButton("Edit", group);
  edit->setObjectName("EditValueStringButton");
  edit->setToolTip(EditButtonHint);
  connect(edit, &QPushButton::clicked, this, [this] { Enter(); });
  line->addWidget(edit);
  layout->addLayout(line);
  FHexString = new QCheckBox("Hex", group);
  FHexString->setObjectName("HexStringCheckBox");
  FHexString->setToolTip("Check this box for hex string input");
  // Uses toggled, so this also runs when LoadSettings changes the box. The same text can be
  // acceptable as a plain string and not as hexadecimal digits, hence the new validation.
  connect(FHexString, &QCheckBox::toggled, this, [this](bool hex) {
    FStringLabel->setText(hex ? "Hex string:" : "String:");
    // Text typed before the switch has not passed through the upper-case conversion.
    if (hex) FString->setText(FString->text().toUpper());
    FString->setFocus();
    ValidateValue();
  });
  layout->addWidget(FHexString);
  return group;
}

// The order must match the format ids, as in the page stack.
QLineEdit* TEepromValueEntry::ValueBox() const {
  const std::array<QLineEdit*, 4> boxes{FDec, FHex, FFloat, FString};
  return boxes[static_cast<std::size_t>(CheckedId(*FFormat))];
}

// Clearing a filled box can itself start a validation through textChanged; the status set at the
// end replaces any error that reported.
void TEepromValueEntry::FormatChosen(int format) {
  FValues->setCurrentIndex(format);
  QLineEdit* box = ValueBox();
  box->clear();
  box->setFocus();
  if (ShowStatus) ShowStatus(": ");
}

// An empty reason means valid: it removes the red background, clears the status and returns true.
// Otherwise the status error is headed as an address or a data problem.
bool TEepromValueEntry::Validate(QLineEdit* box, const std::string& reason, bool address) {
  box->setStyleSheet(reason.empty() ? QString() : QString("QLineEdit { background: #FF0000; }"));
  if (reason.empty()) {
    if (ShowStatus) ShowStatus(": ");
  } else if (ShowStatusError) {
    ShowStatusError(StatusError(address ? AddressHead : DataHead, reason));
  }
  return reason.empty();
}

bool TEepromValueEntry::ValidateAddress() {
  // The qualified name is needed, because the method hides the free function of the same name.
  return Validate(FAddress, vel::ide::ValidateAddress(FromQ(FAddress->text()), FImage.Size()), true);
}

// Checks the active box against the options of its own page, such as size, sign or hex string. The
// result is the reason for refusal, empty when there is none.
std::string TEepromValueEntry::ValueReason() const {
  const std::string text = ValueBox()->text().toStdString();  // UTF-8: strings take the code page
  switch (CheckedId(*FFormat)) {
    case fmDec:
      return ValidateDecValue(text, SizeBytes[static_cast<std::size_t>(CheckedId(*FDecSize))],
                              FSigned->isChecked());
    case fmHex:
      return ValidateHexValue(text, SizeBytes[static_cast<std::size_t>(CheckedId(*FHexSize))]);
    case fmFloat:
      return ValidateFloatValue(text);
    default:
      return ValidateStringValue(text, FHexString->isChecked());
  }
}

bool TEepromValueEntry::ValidateValue() {
  return Validate(ValueBox(), ValueReason(), false);
}

// Bytes the entry will cover. Both float formats take 4; for a string the size depends on the
// decoded bytes, so Enter decodes before it asks.
int TEepromValueEntry::ValueSize(const std::string& stringBytes) const {
  switch (CheckedId(*FFormat)) {
    case fmDec:
      return SizeBytes[static_cast<std::size_t>(CheckedId(*FDecSize))];
    case fmHex:
      return SizeBytes[static_cast<std::size_t>(CheckedId(*FHexSize))];
    case fmFloat:
      return 4;
    default:
      return StringSize(stringBytes, FHexString->isChecked());
  }
}

void TEepromValueEntry::Enter() {
  // A bad address ends the test first, so its message is not replaced by one about the value.
  if (!ValidateAddress() || !ValidateValue()) return;
  const int address = static_cast<int>(std::strtol(FromQ(FAddress->text()).c_str(), nullptr, 16));
  const std::string text = ValueBox()->text().toStdString();  // UTF-8: strings take the code page
  const int format = CheckedId(*FFormat);
  const bool hexString = FHexString->isChecked();
  // Hex strings and the other formats keep the text as typed; only a plain string is converted to
  // the code page and decoded.
  std::string stringBytes = text;
  if (format == fmString && !hexString)
    stringBytes = DecodeStringInput(Utf8ToCodePage(text).value_or(""), FPrompts);
  const int size = ValueSize(stringBytes);
  // Must come before the write, since PutBytes drops bytes past the end without a word. In an
  // image of 256 bytes, a DWord at 0x00FE would reach 0x0101, beyond the last address 0x00FF.
  if (!Fits(FImage, address, size)) {
    if (ShowStatusError) ShowStatusError(StatusError(DataHead, OutOfGrid));
    return;
  }
  switch (format) {
    case fmDec:
      WriteDecValue(FImage, address, text, size, FSigned->isChecked());
      break;
    case fmHex:
      WriteHexValue(FImage, address, text, size, true);
      break;
    case fmFloat:
      WriteFloatValue(FImage, address, text, CheckedId(*FFloatFormat) == 1);
      break;
    default:
      WriteStringValue(FImage, address, stringBytes, true, hexString);
      break;
  }
  if (OnWritten) OnWritten();
  if (ShowStatus) ShowStatus(": ");
  // A Word written at 0010 leaves 0012 in the box. Setting the text also runs ValidateAddress on
  // the new address through textChanged.
  if (AutoIncrementAllowed && FAutoInc->isChecked()) FAddress->setText(ToQ(IntToHex(address + size, 4)));
}

// Sets the address whether or not AutoInc is checked. The value text is unchanged and sends no
// signal, so it is validated by an explicit call.
void TEepromValueEntry::StartAt(int address) {
  FAddress->setText(ToQ(IntToHex(address, 4)));
  QLineEdit* box = ValueBox();
  box->setFocus();
  box->selectAll();
  ValidateValue();
}

// Unlike StartAt, leaves the address alone while AutoInc is off.
void TEepromValueEntry::AdvanceTo(int address) {
  if (FAutoInc->isChecked()) FAddress->setText(ToQ(IntToHex(address, 4)));
}

// A key that is not stored falls back to the control's present state. The order matters: options
// and sizes first, then the length limits, and the texts last.
void TEepromValueEntry::LoadSettings(const TIniFile& ini, const std::string& section) {
  const auto text = [&](QLineEdit* box) {
    box->setText(ToQ(ini.ReadString(section, FromQ(box->objectName()) + ".Text", FromQ(box->text()))));
  };
  const auto checked = [&](QCheckBox* box) {
    box->setChecked(ini.ReadBool(section, FromQ(box->objectName()) + ".Checked", box->isChecked()));
  };
  // The button groups carry no object name, so their keys are passed in as literals and must match
  // those in SaveSettings.
  const auto index = [&](QButtonGroup* group, const char* name) {
    CheckButton(*group, ini.ReadInteger(section, std::string(name) + ".ItemIndex", CheckedId(*group)));
  };
  checked(FAutoInc);
  checked(FSigned);
  checked(FHexString);
  index(FDecSize, "DecNumberSizeRadioGroup");
  index(FHexSize, "HexNumberSizeRadioGroup");
  index(FFloatFormat, "FloatFormatRadioGroup");
  index(FFormat, "InputFormatRadioGroup");
  // Sets the limits from the restored sizes without relying on a toggle signal.
  FDec->setMaxLength(DecLengths[static_cast<std::size_t>(CheckedId(*FDecSize))]);
  FHex->setMaxLength(2 * SizeBytes[static_cast<std::size_t>(CheckedId(*FHexSize))]);
  FStringLabel->setText(FHexString->isChecked() ? "Hex string:" : "String:");
  FValues->setCurrentIndex(CheckedId(*FFormat));
  // With the Byte limit still in force, a stored "-2147483648" would be cut to "-214". The
  // validations that these texts start also see the restored options.
  for (QLineEdit* box : {FAddress, FDec, FFloat, FHex, FString}) text(box);
}

// Writes the keys that LoadSettings reads; a control added to one must be added to the other.
void TEepromValueEntry::SaveSettings(TIniFile& ini, const std::string& section) const {
  for (QLineEdit* box : {FAddress, FDec, FFloat, FHex, FString})
    ini.WriteString(section, FromQ(box->objectName()) + ".Text", FromQ(box->text()));
  for (QCheckBox* box : {FAutoInc, FSigned, FHexString})
    ini.WriteString(section, FromQ(box->objectName()) + ".Checked", box->isChecked() ? "TRUE" : "FALSE");
  ini.WriteInteger(section, "DecNumberSizeRadioGroup.ItemIndex", CheckedId(*FDecSize));
  ini.WriteInteger(section, "FloatFormatRadioGroup.ItemIndex", CheckedId(*FFloatFormat));
  ini.WriteInteger(section, "HexNumberSizeRadioGroup.ItemIndex", CheckedId(*FHexSize));
  ini.WriteInteger(section, "InputFormatRadioGroup.ItemIndex", CheckedId(*FFormat));
}

}  // namespace vel::ide
