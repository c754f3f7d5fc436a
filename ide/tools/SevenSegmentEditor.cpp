/*
 * Holds no byte of its own: the lit segments and the point in the two display widgets are the
 * state, and DataByte works the byte out from them on demand. Clicks on the digit, changes of the
 * point or the format, and loaded settings end in RadioGroup1Click, which rewrites both edits. The
 * constructor builds the widgets first and attaches the handlers afterwards, because that refresh
 * needs the edits and the button group. LoadSettings and SaveSettings carry the segments, the
 * point and the format through one ini section.
 */
#include "ide/tools/SevenSegmentEditor.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "ide/common/QtText.h"
#include "ide/tools/DsLed.h"
#include "ide/tools/DsSevenSegmentDisplay.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

namespace vel::ide {

namespace {

// Segments a to g of the data byte, bit 0 first.
constexpr TdsDisplaySegment DataSegments[] = {
    TdsDisplaySegment::tsTop,    TdsDisplaySegment::tsUpperRight, TdsDisplaySegment::tsLowerRight,
    TdsDisplaySegment::tsBottom, TdsDisplaySegment::tsLowerLeft,  TdsDisplaySegment::tsUpperLeft,
    TdsDisplaySegment::tsMiddle};

const QColor SegmentOffColour(0xCC, 0xCC, 0xCC);

// A plain child widget paints its palette's Window colour only when it fills its own background,
// so both settings are needed for the colour to show.
void SetSegmentPanelColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

Tfrm7SegDisplay::Tfrm7SegDisplay(QWidget* parent) : QWidget(parent) {
  setObjectName("frm7SegDisplay");
  setWindowTitle("Seven Segment Editor");
  auto* layout = new QHBoxLayout(this);
  auto* values = new QVBoxLayout;
  // The digit with the point's panel at its lower right.
  auto* digitBox = new QWidget(this);
  auto* digitLayout = new QHBoxLayout(digitBox);
  digitLayout->setContentsMargins(0, 0, 0, 0);
  dsSevenSegmentDisplay1 = new TdsSevenSegmentDisplay(digitBox);
  dsSevenSegmentDisplay1->setObjectName("dsSevenSegmentDisplay1");
  dsSevenSegmentDisplay1->setFixedSize(112, 191);
  dsSevenSegmentDisplay1->SetBackColor(Qt::white);
  dsSevenSegmentDisplay1->SetOnColor(Qt::red);
  dsSevenSegmentDisplay1->SetOffColor(SegmentOffColour);
  dsSevenSegmentDisplay1->SetValue(8);
  dsSevenSegmentDisplay1->setToolTip("Click to toggle segment");
  dsSevenSegmentDisplay1->setAccessibleName("Seven segment digit");
  digitLayout->addWidget(dsSevenSegmentDisplay1);

  dsPanel = new QWidget(digitBox);
  dsPanel->setObjectName("dsPanel");
  dsPanel->setFixedSize(28, 28);
  SetSegmentPanelColour(dsPanel, Qt::white);
  dsLed1 = new TdsLed(dsPanel);
  dsLed1->setObjectName("dsLed1");
  dsLed1->setGeometry(2, 2, 24, 24);
  dsLed1->SetBevel(TdsLedBevel::blBorder);
  dsLed1->SetOnColor(Qt::red);
  dsLed1->SetOffColor(SegmentOffColour);
  dsLed1->SetLedOn(true);
  digitLayout->addWidget(dsPanel, 0, Qt::AlignBottom);
  layout->addWidget(digitBox, 0, Qt::AlignTop);
  layout->addLayout(values);
  layout->addStretch();

  values->addWidget(new QLabel("Common cathode:", this));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  values->addWidget(Edit1);
  values->addWidget(new QLabel("Common anode:", this));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName("Edit2");
  values->addWidget(Edit2);
  Edit1->setAccessibleName("Common cathode");
  Edit2->setAccessibleName("Common anode");
  for (QLineEdit* edit : {Edit1, Edit2}) {
    edit->setReadOnly(true);
    edit->setToolTip("Data lines value");
  }
  FFormatBox = new QGroupBox("Decoding Format:", this);
  FFormatBox->setObjectName("RadioGroup1");
  auto* formats = new QVBoxLayout(FFormatBox);
  RadioGroup1 = new QButtonGroup(FFormatBox);
  // The ids are 0 for Decimal and 1 for HEX. RadioGroup1Click tests for 1 and the ini file stores
  // the id, so reordering the captions would change the meaning of both.
  for (int i = 0; const char* caption : {"Decimal", "HEX"}) {
    auto* button = new QRadioButton(caption, FFormatBox);
    button->setChecked(i == 0);
    RadioGroup1->addButton(button, i++);
    formats->addWidget(button);
  }
  values->addWidget(FFormatBox);
  values->addStretch();

  dsSevenSegmentDisplay1->OnMouseUp = [this](QMouseEvent& event) {
    dsSevenSegmentDisplay1MouseUp(event.position().toPoint());
  };
  // The click only switches the point; rewriting the edits is left to the OnChange handler.
  dsLed1->OnMouseUp = [this](QMouseEvent&) { dsLed1->SetLedOn(!dsLed1->LedOn()); };
  dsLed1->OnChange = [this] { RadioGroup1Click(); };
  connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
  RadioGroup1Click();
}

Tfrm7SegDisplay::~Tfrm7SegDisplay() = default;

// Goes through DataSegments, so the byte does not depend on the bit order of the segment set. With
// the top, upper right and lower right segments lit, bits 0, 1 and 2 give 0x07; a lit point adds
// 0x80 and makes it 0x87.
uint8_t Tfrm7SegDisplay::DataByte() const {
  uint8_t byte = dsLed1->LedOn() ? 0x80 : 0;
  const TdsDisplaySegments segments = dsSevenSegmentDisplay1->Segments();
  for (std::size_t bit = 0; bit < std::size(DataSegments); ++bit)
    if (segments.Contains(DataSegments[bit])) byte = static_cast<uint8_t>(byte | (1U << bit));
  return byte;
}

void Tfrm7SegDisplay::RadioGroup1Click() {
  const uint8_t cathode = DataByte();
  // The anode value inverts all eight bits, the point included: 0x87 becomes 0x78, or 135 and 120
  // in decimal.
  const auto anode = static_cast<uint8_t>(cathode ^ 0xFF);
  const bool hex = RadioGroup1->checkedId() == 1;
  const auto text = [hex](uint8_t byte) { return ToQ(hex ? "0x" + IntToHex(byte, 2) : IntToStr(byte)); };
  Edit1->setText(text(cathode));
  Edit2->setText(text(anode));
}

// The segment under the pointer switches; the background changes nothing.
void Tfrm7SegDisplay::dsSevenSegmentDisplay1MouseUp(const QPoint& position) {
  // The position is relative to the digit widget, as its mouse event delivers it.
  if (const std::optional<TdsDisplaySegment> segment = dsSevenSegmentDisplay1->SegmentAt(position)) {
    TdsDisplaySegments segments = dsSevenSegmentDisplay1->Segments();
    if (segments.Contains(*segment))
      segments.Exclude(*segment);
    else
      segments.Include(*segment);
    dsSevenSegmentDisplay1->SetSegments(segments);
  }
  RadioGroup1Click();
}

void Tfrm7SegDisplay::SetThemeColours(const QColor& back, const QColor& off) {
  dsSevenSegmentDisplay1->SetBackColor(back);
  SetSegmentPanelColour(dsPanel, back);
  dsSevenSegmentDisplay1->SetOffColor(off);
  dsLed1->SetOffColor(off);
  SetSegmentPanelColour(FFormatBox, off);
}

// The present state is the default for each key, so a missing key leaves its part of the editor as
// it is.
void Tfrm7SegDisplay::LoadSettings(const TIniFile& ini) {
  const int segments = ini.ReadInteger(SettingsSection, "dsSevenSegmentDisplay1.Segments",
                                       static_cast<int>(dsSevenSegmentDisplay1->Segments().Bits()));
  // The stored number is the set's own bits, not the result of DataByte. Bits above the low eight
  // are dropped, so 0x17F is taken as 0x7F.
  dsSevenSegmentDisplay1->SetSegments(TdsDisplaySegments::FromBits(static_cast<uint64_t>(segments) & 0xFF));
  dsLed1->SetLedOn(ini.ReadBool(SettingsSection, "dsLed1.LedOn", dsLed1->LedOn()));
  const int format = ini.ReadInteger(SettingsSection, "RadioGroup1.ItemIndex", RadioGroup1->checkedId());
  // An id without a button gives nullptr, and the format in use then stays checked.
  if (QAbstractButton* button = RadioGroup1->button(format)) button->setChecked(true);
  // Checking a button from code does not emit idClicked, so the edits must be refreshed here.
  RadioGroup1Click();
}

// The section and key names must stay the same as in LoadSettings, or saved values are no longer
// found.
void Tfrm7SegDisplay::SaveSettings(TIniFile& ini) const {
  ini.WriteInteger(SettingsSection, "dsSevenSegmentDisplay1.Segments",
                   static_cast<int32_t>(dsSevenSegmentDisplay1->Segments().Bits()));
  ini.WriteBool(SettingsSection, "dsLed1.LedOn", dsLed1->LedOn());
  ini.WriteInteger(SettingsSection, "RadioGroup1.ItemIndex", RadioGroup1->checkedId());
}

}  // namespace vel::ide
