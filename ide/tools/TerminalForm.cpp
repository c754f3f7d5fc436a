/*
 * Builds the terminal page and ties its controls to the terminal logic and the serial port. The
 * constructor creates every control and timer first and connects them afterwards, because the
 * handlers and the port and log callbacks use those controls. Control states are copied into the
 * terminal's options in one step, while object names double as the keys under which settings are
 * stored and read back. Received and sent lines are converted from raw bytes to display text by a
 * separate function that reduces the CR and LF forms to single line breaks.
 */
#include "ide/tools/TerminalForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "ide/common/QtText.h"
#include "ide/tools/CharTable.h"
#include "ide/tools/QtSerialPort.h"
#include "ide/tools/TerminalLists.h"
#include "ide/tools/ToolPageKeys.h"
#include "platform/IniFile.h"

namespace vel::ide {

namespace {

// The position of each item becomes its button id, which ReadOptions casts to TNewLineMode, so the
// order has to follow that enum. NewLineHints runs parallel to it.
constexpr const char* NewLineItems[] = {"CR+LF (0x0D + 0x0A)", "LF (0x0A)", "CR (0x0D)"};
constexpr const char* NewLineHints[] = {"Windows like systems", "Unix-like systems",
                                        "Commodore, Apple II ..."};
constexpr const char* NewLineArticle = "https://en.wikipedia.org/wiki/Newline#Representation";
// As with the new-line items, the position is cast to TDataFormat; reordering the captions alone
// would select the wrong format.
constexpr const char* FormatItems[] = {"ASCII", "HEX", "DEC", "BIN"};
// The spin edits take a few more digits than their range while typing; the check clamps them.
constexpr int AsciiMaximumTyped = 999, RepeatMaximumTyped = 99999;

// Draws a 12 pixel disc inside a 14 pixel transparent picture; the one pixel margin leaves room
// for the outline and its smoothed edge.
QIcon LedIcon(const QColor& colour) {
  QPixmap picture(14, 14);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(60, 60, 60));
  painter.setBrush(colour);
  painter.drawEllipse(1, 1, 12, 12);
  return QIcon(picture);
}

// Accepts any list whose items have a Text member. The position in the combo box equals the
// position in the list, which lets ReadOptions look up FlowItems by the current index.
template <typename TItems>
QComboBox* ListCombo(QWidget* parent, const char* name, const TItems& items, int index) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setAccessibleName(name);
  for (const auto& item : items) combo->addItem(ToQ(item.Text));
  combo->setCurrentIndex(index);
  return combo;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(caption, parent);
  // The object name is also the stem of the settings key, so renaming a box makes its stored state
  // unreachable.
  box->setObjectName(name);
  return box;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  // Qt would otherwise let a button in a dialog become the default one when it gets the focus, and
  // Enter would then press it.
  button->setAutoDefault(false);
  return button;
}

QPlainTextEdit* Memo(QWidget* parent, const char* name, bool readOnly) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setAccessibleName(name);
  memo->setReadOnly(readOnly);
  // Without an undo history the document does not keep a record of every piece of text added to
  // it.
  memo->setUndoRedoEnabled(false);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setFont(QFont("Monospace"));
  memo->setMinimumHeight(60);
  return memo;
}

// Numbers the buttons from 0 in caption order, and these ids are what gets stored and cast to
// enums. The list must not be empty, because button 0 is checked at the end so that the group
// starts with a choice.
QButtonGroup* RadioGroup(QGroupBox* box, const char* name, const auto& captions) {
  auto* group = new QButtonGroup(box);
  group->setObjectName(name);
  auto* layout = new QVBoxLayout(box);
  int id = 0;
  for (const char* caption : captions) {
    auto* radio = new QRadioButton(caption, box);
    group->addButton(radio, id++);
    layout->addWidget(radio);
  }
  group->button(0)->setChecked(true);
  return group;
}

}  // namespace

// Converts one terminal line to display text. CR CR LF and CR LF each become one line break, a CR
// or LF outside these pairs vanishes, and other bytes are mapped through the code page. For
// example, "A", CR, CR, LF, "B" gives "A", a line break and "B", while "A", CR, "B" gives "AB".
QString TerminalViewText(std::string_view line) {
  QString text;
  text.reserve(static_cast<qsizetype>(line.size()));
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\r' && line.substr(i).starts_with("\r\r\n")) {
      text += '\n';
      // Together with the loop's own step this passes all three bytes.
      i += 2;
    } else if (c == '\r' && line.substr(i).starts_with("\r\n")) {
      text += '\n';
      ++i;
    } else if (c != '\r' && c != '\n') {
      // The cast to uint8_t keeps bytes from 0x80 up from turning negative where char is signed.
      text += QChar(static_cast<char16_t>(CodePageChar(static_cast<uint8_t>(c))));
    }
  }
  return text;
}

// Takes over the given port, or creates a Qt one when it is null. FTerminal holds a reference to
// *FPort, so FPort has to be declared before it: members are initialised in declaration order,
// whatever this list says.
TfrmTerminal::TfrmTerminal(QWidget* parent, std::unique_ptr<TSerialPort> port)
    : QWidget(parent), FPort(port ? std::move(port) : std::make_unique<TQtSerialPort>()), FTerminal(*FPort) {
  setObjectName("frmTerminal");
  CreateControls();
  WireControls();
}

// Runs while the controls still exist, because QWidget deletes its children only after this body.
// Callbacks raised by stopping the log or closing the port can therefore still reach their
// widgets.
TfrmTerminal::~TfrmTerminal() {
  FTerminal.Log().Stop();
  FPort->Close();
}

// Places the groups in a grid of three columns, where the receive group spans three rows and takes
// the spare width. The timers come last because the repeat timer reads its interval from a spin
// edit that CreateFileGroups makes.
void TfrmTerminal::CreateControls() {
  auto* layout = new QGridLayout(this);
  layout->addWidget(CreatePortGroup(), 0, 0, 2, 1);
  layout->addWidget(CreateSendGroup(), 0, 1, 1, 2);
  layout->addWidget(CreateFileGroups(), 1, 1, 1, 2);
  layout->addWidget(CreateCommandGroup(), 2, 0);
  layout->addWidget(CreatePinsGroup(), 3, 0);
  layout->addWidget(CreateMessagesGroup(), 4, 0);
  layout->addWidget(CreateReceiveGroup(), 2, 1, 3, 1);
  auto* formats = new QWidget(this);
  auto* formatsLayout = new QHBoxLayout(formats);
  formatsLayout->setContentsMargins(0, 0, 0, 0);
  auto* newLine = new QGroupBox("New Line Settings", formats);
  NewLineRadioGroup = RadioGroup(newLine, "NewLineRadioGroup", NewLineItems);
  newLine->setToolTip(NewLineArticle);
  for (int i = 0; i < 3; ++i) NewLineRadioGroup->button(i)->setToolTip(NewLineHints[i]);
  auto* format = new QGroupBox("Data Format", formats);
  DataFormatGrp = RadioGroup(format, "DataFormatGrp", FormatItems);
  formatsLayout->addWidget(newLine);
  formatsLayout->addWidget(format);
  layout->addWidget(formats, 2, 2);
  layout->addWidget(CreateLogGroup(), 3, 2, 2, 1);
  layout->setRowStretch(4, 1);
  layout->setColumnStretch(1, 1);
  TimerEdits = new QTimer(this);
  // Each start() begins the wait anew, so changes less than 2 ms apart end in a single check.
  TimerEdits->setSingleShot(true);
  TimerEdits->setInterval(2);
  TimerRepeat = new QTimer(this);
  TimerRepeat->setInterval(RepeatAdvSpinEdit->value());
  TimerHandleSendRecv = new QTimer(this);
  TimerHandleSendRecv->setInterval(DrainInterval);
  // Runs from construction on, whether or not a port is connected. Its first timeout needs the
  // event loop, so it cannot fire before WireControls has connected it.
  TimerHandleSendRecv->start();
}

QWidget* TfrmTerminal::CreatePortGroup() {
  auto* box = new QGroupBox("COM Port Settings", this);
  auto* grid = new QGridLayout(box);
  PortCombo = new QComboBox(box);
  PortCombo->setObjectName("PortCombo");
  PortCombo->setAccessibleName("Port");
  // A port name can be typed as well as picked, and NoInsert keeps typed names from being added to
  // the list.
  PortCombo->setEditable(true);
  PortCombo->setInsertPolicy(QComboBox::NoInsert);
  PortCombo->setMinimumWidth(160);
  // An editable combo box is named by its text on the accessibility bus; its box carries the name.
  PortCombo->lineEdit()->setAccessibleName("Port");
  BaudCombo = ListCombo(box, "BaudCombo", BaudItems, DefaultBaudIndex);
  StopCombo = ListCombo(box, "StopCombo", StopItems, 0);
  ParityCombo = ListCombo(box, "ParityCombo", ParityItems, DefaultParityIndex);
  ParityCheck = Check(box, "ParityCheck", "C&heck Parity");
  DataCombo = ListCombo(box, "DataCombo", DataBitsItems, DefaultDataBitsIndex);
  BufferSizeCB = new QComboBox(box);
  BufferSizeCB->setObjectName("BufferSizeCB");
  for (const int size : BufferSizes) BufferSizeCB->addItem(QString::number(size));
  FlowControlCB = ListCombo(box, "FlowControlCB", FlowItems, 0);
  RefreshButton = Button(box, "RefreshButton", "Refresh");
  int row = 0;
  // The table fixes the row order, and the row number advances only after both the label and the
  // control are placed. Empty captions keep the check box and the button in the control column.
  for (const auto& [caption, widget] : {std::pair<const char*, QWidget*>{"Port", PortCombo},
                                        {"Baud Rate", BaudCombo},
                                        {"Stop Bits", StopCombo},
                                        {"Parity", ParityCombo},
                                        {"", ParityCheck},
                                        {"Data Bits", DataCombo},
                                        {"Buffer Size", BufferSizeCB},
                                        {"Flow Control", FlowControlCB},
                                        {"", RefreshButton}}) {
    grid->addWidget(new QLabel(caption, box), row, 0);
    grid->addWidget(widget, row++, 1);
  }
  return box;
}

QWidget* TfrmTerminal::CreateSendGroup() {
  auto* box = new QGroupBox("Send", this);
  auto* grid = new QGridLayout(box);
  SendEdit = new QLineEdit(box);
  SendEdit->setObjectName("SendEdit");
  SendEdit->setAccessibleName("Text to be sent");
  SendEdit->setPlaceholderText("Text to be sent");
  SendBtn = Button(box, "SendBtn", "&Send");
  SendBtn->setDefault(true);
  SendMemo = Memo(box, "SendMemo", true);
  // Replaces the accessible name that Memo took from the object name.
  SendMemo->setAccessibleName("Sent");
  AppendNewLineCheckBox = Check(box, "AppendNewLineCheckBox", "Append New Line");
  SendAsTypingCB = Check(box, "SendAsTypingCB", "Send as typing");
  AddTimeSendCB = Check(box, "AddTimeSendCB", "Add Time");
  SupportASCIICB = Check(box, "SupportASCIICB", "Support ASCII");
  SupportASCIICB->setToolTip("Support ASCII characters in format # folowed by 2 hex digits");
  AsciiEdit = new QSpinBox(box);
  AsciiEdit->setObjectName("AsciiEdit");
  AsciiEdit->setAccessibleName("ASCII value");
  AsciiEdit->setRange(0, AsciiMaximumTyped);
  // Set before WireControls connects textChanged, so the initial value does not start the check
  // timer.
  AsciiEdit->setValue(FLastAscii);
  AsciiSendButton = Button(box, "AsciiSendButton", "Send ASCII");
  ClearSendButton = Button(box, "ClearSendButton", "Clear");
  grid->addWidget(SendEdit, 0, 0, 1, 4);
  grid->addWidget(SendBtn, 0, 4);
  grid->addWidget(SendMemo, 1, 0, 1, 5);
  grid->addWidget(AppendNewLineCheckBox, 2, 0);
  grid->addWidget(SendAsTypingCB, 2, 1);
  grid->addWidget(AddTimeSendCB, 2, 2);
  grid->addWidget(SupportASCIICB, 2, 3);
  grid->addWidget(ClearSendButton, 2, 4);
  grid->addWidget(new QLabel("ASCII value", box), 3, 0);
  grid->addWidget(AsciiEdit, 3, 1);
  grid->addWidget(AsciiSendButton, 3, 2);
  return box;
}

QWidget* TfrmTerminal::CreateFileGroups() {
  auto* holder = new QWidget(this);
  auto* row = new QHBoxLayout(holder);
  // The holder only groups the two boxes, so its own margins are removed to keep them in line with
  // the neighbouring groups.
  row->setContentsMargins(0, 0, 0, 0);
  auto* fileBox = new QGroupBox("Send from file", holder);
  auto* fileLayout = new QHBoxLayout(fileBox);
  SendFileEdit = new QLineEdit(fileBox);
  SendFileEdit->setObjectName("SendFileEdit");
  SendFileEdit->setAccessibleName("Send from file");
  SendFileBrowse = new QToolButton(fileBox);
  SendFileBrowse->setText("...");
  SendFromFileBtn = Button(fileBox, "SendFromFileBtn", "Start Sending");
  fileLayout->addWidget(SendFileEdit, 1);
  fileLayout->addWidget(SendFileBrowse);
  fileLayout->addWidget(SendFromFileBtn);
  auto* repeatBox = new QGroupBox("Repeat sending", holder);
  auto* repeatLayout = new QHBoxLayout(repeatBox);
  RepeatSendingCheckBox = Check(repeatBox, "RepeatSendingCheckBox", "Repeat sending every");
  RepeatAdvSpinEdit = new QSpinBox(repeatBox);
  RepeatAdvSpinEdit->setObjectName("RepeatAdvSpinEdit");
  RepeatAdvSpinEdit->setRange(0, RepeatMaximumTyped);
  // This value also becomes the first interval of TimerRepeat, so it has to be set before
  // CreateControls makes the timers.
  RepeatAdvSpinEdit->setValue(FLastRepeat);
  repeatLayout->addWidget(RepeatSendingCheckBox);
  repeatLayout->addWidget(RepeatAdvSpinEdit);
  repeatLayout->addWidget(new QLabel("miliseconds", repeatBox));
  row->addWidget(fileBox, 1);
  row->addWidget(repeatBox);
  return holder;
}

QWidget* TfrmTerminal::CreateCommandGroup() {
  auto* box = new QGroupBox("Comm&ands", this);
  auto* layout = new QHBoxLayout(box);
  AutoConnectCB = Check(box, "AutoConnectCB", "Auto Connect");
  AutoConnectCB->setToolTip("Connect on open window");
  ConnectBtn = Button(box, "ConnectBtn", "Connect");
  DisconnectBtn = Button(box, "DisconnectBtn", "Disconnect");
  // The page starts without a connection, so only Connect can be pressed at first.
  DisconnectBtn->setEnabled(false);
  layout->addWidget(AutoConnectCB);
  layout->addWidget(ConnectBtn);
  layout->addWidget(DisconnectBtn);
  return box;
}

// Each pin's "on" image lies over its "off" image and shows while the signal is on.
QWidget* TfrmTerminal::CreatePinsGroup() {
  auto* box = new QGroupBox("Pins", this);
  auto* grid = new QGridLayout(box);
  const QIcon off = LedIcon(QColor(150, 150, 150));
  const QIcon on = LedIcon(QColor(40, 200, 40));
  int column = 0;
  // Adds one pin: two buttons in the same grid cell with a caption below. The "on" button is
  // always handed back, while the "off" button is returned only if the caller passes a place for
  // it.
  const auto pin = [&](const char* caption, const char* offName, const char* onName, QWidget*& onWidget,
                       QWidget** offWidget) {
    auto* offButton = new QToolButton(box);
    // Created after the "off" button and therefore stacked above it, since later siblings lie on
    // top in Qt.
    auto* onButton = new QToolButton(box);
    for (auto& [button, name, icon] :
         {std::tuple{offButton, offName, &off}, std::tuple{onButton, onName, &on}}) {
      button->setObjectName(name);
      button->setIcon(*icon);
      button->setAutoRaise(true);
      button->setToolTip(caption);
      button->setAccessibleName(name);
      grid->addWidget(button, 0, column, Qt::AlignCenter);
    }
    onButton->hide();
    onWidget = onButton;
    if (offWidget != nullptr) *offWidget = offButton;
    // The column moves on only here, after both buttons and the label have used it.
    grid->addWidget(new QLabel(caption, box), 1, column++, Qt::AlignCenter);
  };
  pin("RxD", "RxOff", "RxOn", RxOn, nullptr);
  pin("TxD", "TxOff", "TxOn", TxOn, nullptr);
  pin("Connected", "ConnectedOff", "ConnectedOn", ConnectedOn, nullptr);
  pin("RI", "RingOff", "RingOn", RingOn, nullptr);
  pin("CTS", "CTSOff", "CTSOn", CTSOn, nullptr);
  pin("DCD", "DCDOff", "DCDOn", DCDOn, nullptr);
  pin("DSR", "DSROff", "DSROn", DSROn, nullptr);
  // RTS and DTR also keep their "off" buttons because WireControls makes both images clickable;
  // the other pins only display a state.
  pin("RTS", "RtsOff", "RtsOn", RtsOn, &RtsOff);
  pin("DTR", "DtrOff", "DtrOn", DtrOn, &DtrOff);
  return box;
}

QWidget* TfrmTerminal::CreateReceiveGroup() {
  auto* box = new QGroupBox("Receive", this);
  auto* grid = new QGridLayout(box);
  RcvMemo = Memo(box, "RcvMemo", true);
  RcvMemo->setAccessibleName("Received");
  AddTimeRcvCB = Check(box, "AddTimeRcvCB", "Add Time");
  ClearReceiveBtn = Button(box, "ClearReceiveBtn", "Clear");
  grid->addWidget(RcvMemo, 0, 0, 1, 3);
  grid->addWidget(AddTimeRcvCB, 1, 0);
  grid->addWidget(ClearReceiveBtn, 1, 2);
  return box;
}

QWidget* TfrmTerminal::CreateLogGroup() {
  auto* box = new QGroupBox("Log to file", this);
  auto* grid = new QGridLayout(box);
  LogFileEdit = new QLineEdit(box);
  LogFileEdit->setObjectName("LogFileEdit");
  LogFileEdit->setAccessibleName("Log to file");
  LogFileBrowse = new QToolButton(box);
  LogFileBrowse->setText("...");
  AppendToLogCheckbox = Check(box, "AppendToLogCheckbox", "Append to end of file");
  // LoadSettings falls back on the current state of a box, so this makes appending the default
  // when nothing is stored.
  AppendToLogCheckbox->setChecked(true);
  LogToFileBtn = Button(box, "LogToFileBtn", "Start Logging");
  grid->addWidget(LogFileEdit, 0, 0);
  grid->addWidget(LogFileBrowse, 0, 1);
  grid->addWidget(AppendToLogCheckbox, 1, 0, 1, 2);
  grid->addWidget(LogToFileBtn, 2, 0, 1, 2);
  return box;
}

QWidget* TfrmTerminal::CreateMessagesGroup() {
  auto* box = new QGroupBox("Messages", this);
  auto* layout = new QVBoxLayout(box);
  MsgMemo = Memo(box, "MsgMemo", false);
  MsgMemo->setAccessibleName("Messages");
  // Overrides the NoWrap mode set by Memo, so long messages wrap at the edge instead of scrolling
  // sideways.
  MsgMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  ClearMsgButton = Button(box, "ClearMsgButton", "Clear");
  layout->addWidget(MsgMemo);
  layout->addWidget(ClearMsgButton, 0, Qt::AlignRight);
  return box;
}

// Connects signals to handlers and hands the port and the log their callbacks. It needs every
// control to exist and runs once, since a second run would make each signal call its handler
// twice. Passing this as the context ends the connections when the form is destroyed.
void TfrmTerminal::WireControls() {
  connect(TimerHandleSendRecv, &QTimer::timeout, this, [this] { TimerHandleSendRecvTimer(); });
  connect(TimerEdits, &QTimer::timeout, this, [this] { TimerEditsTimer(); });
  connect(TimerRepeat, &QTimer::timeout, this, [this] { TimerRepeatTimer(); });
  connect(RefreshButton, &QPushButton::clicked, this, [this] {
    RefreshButton->setEnabled(false);
    RefreshPortList();
    RefreshButton->setEnabled(true);
  });
  // Qt emits activated for a choice by the user and not for changes made by code, so refilling the
  // list leaves FPortName alone.
  connect(PortCombo, &QComboBox::activated, this, [this] { FPortName = FromQ(PortCombo->currentText()); });
  connect(FlowControlCB, &QComboBox::currentIndexChanged, this, [this] { FlowControlCBChange(); });
  connect(ConnectBtn, &QPushButton::clicked, this, [this] { ConnectBtnClick(); });
  connect(DisconnectBtn, &QPushButton::clicked, this, [this] { DisconnectBtnClick(); });
  connect(SendBtn, &QPushButton::clicked, this, [this] { SendBtnClick(); });
  connect(SendEdit, &QLineEdit::returnPressed, this, [this] { SendBtnClick(); });
  connect(SendEdit, &QLineEdit::textChanged, this, [this] { SendEditChange(); });
  connect(AsciiSendButton, &QPushButton::clicked, this, [this] { AsciiSendButtonClick(); });
  connect(AsciiEdit, &QSpinBox::textChanged, this, [this] {
    // Both spin edits share TimerEdits, and the flags record which of them changed.
    FAsciiChanged = true;
    TimerEdits->start();
  });
  connect(RepeatAdvSpinEdit, &QSpinBox::textChanged, this, [this] {
    FRepeatChanged = true;
    TimerEdits->start();
  });
  // clicked is not raised by setChecked, so restoring a ticked box in LoadSettings does not call
  // this handler.
  connect(RepeatSendingCheckBox, &QCheckBox::clicked, this, [this] { RepeatSendingCheckBoxClick(); });
  connect(SendFromFileBtn, &QPushButton::clicked, this, [this] { SendFromFileBtnClick(); });
  // Unlike clicked, textChanged also follows setText, so a restored file name that differs from
  // the current one is checked too.
  connect(SendFileEdit, &QLineEdit::textChanged, this, [this] { CheckSendFileName(); });
  connect(LogToFileBtn, &QPushButton::clicked, this, [this] { LogToFileBtnClick(); });
  connect(LogFileEdit, &QLineEdit::textChanged, this, [this] { CheckLogFileNameNow(); });
  connect(SendFileBrowse, &QToolButton::clicked, this, [this] { BrowseFile(*SendFileEdit, false); });
  connect(LogFileBrowse, &QToolButton::clicked, this, [this] { BrowseFile(*LogFileEdit, true); });
  connect(ClearReceiveBtn, &QPushButton::clicked, this, [this] {
    // The view, the lines behind it and the remembered start are reset together; clearing just one
    // would leave the others referring to text that is gone.
    RcvMemo->clear();
    FTerminal.ReceiveLines().Clear();
    FReceiveLastStart = 0;
  });
  connect(ClearSendButton, &QPushButton::clicked, this, [this] {
    SendMemo->clear();
    FTerminal.SendLines().Clear();
    FSendLastStart = 0;
  });
  connect(ClearMsgButton, &QPushButton::clicked, MsgMemo, &QPlainTextEdit::clear);
  // Either image can be the visible one, so both call the same toggle. True stands for RTS and
  // false for DTR.
  for (QWidget* rts : {RtsOff, RtsOn})
    connect(static_cast<QToolButton*>(rts), &QToolButton::clicked, this, [this] { ToggleLine(true); });
  for (QWidget* dtr : {DtrOff, DtrOn})
    connect(static_cast<QToolButton*>(dtr), &QToolButton::clicked, this, [this] { ToggleLine(false); });
  // The form owns the port and the log, and its destructor stops the log and closes the port
  // before the members go, so the captured this is valid for these calls.
  FPort->OnError = [this](const std::string& error) { HandleError(error); };
  FPort->OnLines = [this](const TModemLines& lines) { ShowLines(lines); };
  FTerminal.Log().AddMessage = [this](const std::string& text) { AddMessage(text); };
  FTerminal.Log().OnStopped = [this] { LoggingStopped(); };
  HidePageOnEscape(*this);
  setProperty("HelpKeyword", ToQ(HelpKeyword));
}

// Copies the control states into the terminal's options. The terminal sees a changed control only
// after this has run again.
void TfrmTerminal::ReadOptions() {
  TTerminalOptions& o = FTerminal.Options;
  // checkedId() is -1 when no button is checked; max() turns that into 0, the first item.
  o.Format = static_cast<TDataFormat>(std::max(DataFormatGrp->checkedId(), 0));
  o.NewLine = static_cast<TNewLineMode>(std::max(NewLineRadioGroup->checkedId(), 0));
  o.AddTimeReceive = AddTimeRcvCB->isChecked();
  o.AddTimeSend = AddTimeSendCB->isChecked();
  o.SupportAscii = SupportASCIICB->isChecked();
  o.AppendNewLine = AppendNewLineCheckBox->isChecked();
  // The index is raised from -1 to 0 in the same way, which keeps the lookup inside FlowItems.
  // With hardware flow set, SendText sends nothing while CTS is off.
  o.HardwareFlow = FlowItems[static_cast<std::size_t>(std::max(FlowControlCB->currentIndex(), 0))].Flow ==
                   TFlowControl::Hardware;
}

// The stored properties by control name: check boxes, item indexes, values and texts.
void TfrmTerminal::LoadSettings(const TIniFile& settings) {
  const std::string_view s = SettingsSection;
  // The search covers all nested groups, so a newly added check box is stored without further code
  // as long as it has a unique object name. AddTimeRcvCB, for instance, uses the key
  // "AddTimeRcvCB_Checked".
  for (QCheckBox* box : findChildren<QCheckBox*>()) {
    const std::string key = FromQ(box->objectName()) + "_Checked";
    box->setChecked(settings.ReadBool(s, key, box->isChecked()));
  }
  for (QComboBox* combo : findChildren<QComboBox*>()) {
    // An index into the port list would mean another port as soon as the list changes, so this box
    // is left out here and in SaveSettings.
    if (combo == PortCombo) continue;
    const int index =
        settings.ReadInteger(s, FromQ(combo->objectName()) + "_ItemIndex", combo->currentIndex());
    // A stored index outside the list is ignored and the current choice stays.
    if (index >= 0 && index < combo->count()) combo->setCurrentIndex(index);
  }
  for (QButtonGroup* group : {NewLineRadioGroup, DataFormatGrp}) {
    const int index = settings.ReadInteger(s, FromQ(group->objectName()) + "_ItemIndex", group->checkedId());
    // button() returns null for an id the group does not have, and the checked button then stays
    // as it is.
    if (QAbstractButton* button = group->button(index)) button->setChecked(true);
  }
  // The spin edit itself accepts up to 999, so the byte range is enforced here: a stored 300
  // becomes 255.
  AsciiEdit->setValue(std::clamp(settings.ReadInteger(s, "AsciiEdit_Value", AsciiEdit->value()), 0, 255));
  RepeatAdvSpinEdit->setValue(
      std::clamp(settings.ReadInteger(s, "RepeatAdvSpinEdit_Value", RepeatAdvSpinEdit->value()), 1, 60000));
  for (QLineEdit* edit : {SendEdit, SendFileEdit, LogFileEdit})
    edit->setText(ToQ(settings.ReadString(s, FromQ(edit->objectName()) + "_Text", FromQ(edit->text()))));
  // The remembered values are taken from the controls after loading, so they hold the clamped
  // results and not the raw stored numbers.
  FLastSendText = FromQ(SendEdit->text());
  FLastAscii = AsciiEdit->value();
  FLastRepeat = RepeatAdvSpinEdit->value();
  // Called directly because currentIndexChanged stays silent when the stored index equals the
  // current one.
  FlowControlCBChange();
}

// Writes the keys that LoadSettings reads, so a change to a name or suffix has to be made in both.
void TfrmTerminal::SaveSettings(TIniFile& settings) const {
  const std::string_view s = SettingsSection;
  for (const QCheckBox* box : findChildren<QCheckBox*>())
    settings.WriteBool(s, FromQ(box->objectName()) + "_Checked", box->isChecked());
  for (const QComboBox* combo : findChildren<QComboBox*>())
    if (combo != PortCombo)
      settings.WriteInteger(s, FromQ(combo->objectName()) + "_ItemIndex", combo->currentIndex());
  for (const QButtonGroup* group : {NewLineRadioGroup, DataFormatGrp})
    settings.WriteInteger(s, FromQ(group->objectName()) + "_ItemIndex", group->checkedId());
  // The numbers are written as they stand and limited only on loading: a repeat value of 70000
  // would come back as 60000.
  settings.WriteInteger(s, "AsciiEdit_Value", AsciiEdit->value());
  settings.WriteInteger(s, "RepeatAdvSpinEdit_Value", RepeatAdvSpinEdit->value());
  for (const QLineEdit* edit : {SendEdit, SendFileEdit, LogFileEdit})
    settings.WriteString(s, FromQ(edit->objectName()) + "_Text", FromQ(edit->text()));
}

}  // namespace vel::ide
