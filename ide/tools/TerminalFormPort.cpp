// The terminal window's port: connecting, the pins, the 20 ms drain of the receive queue and the
// common failure path.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/tools/TerminalForm.h"
#include "ide/tools/TerminalLists.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// A drain tick processes this many received bytes at most, and for this long at most, and leaves
// the rest to the next: the view takes their text in a few milliseconds (800 KB/s, far above
// any UART).
constexpr std::size_t ReceiveBudget = 16 * 1024;
constexpr qint64 ReceiveBudgetNs = 4'000'000;
constexpr std::size_t ReceiveSlice = 2048;

std::size_t Index(const QComboBox& combo) {
  return static_cast<std::size_t>(std::max(combo.currentIndex(), 0));
}

// Appends what changed to the view: its last line is replaced, the new lines follow.
void ShowChanges(QPlainTextEdit& view, TTerminalLines& lines, int& lastLineStart) {
  if (!lines.Changed()) return;
  const TTerminalLines::TUpdate update = lines.TakeUpdate();
  QString text;
  for (std::size_t i = 0; i < update.Lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += TerminalViewText(update.Lines[i]);
  }
  QTextCursor cursor(view.document());
  cursor.movePosition(QTextCursor::End);
  if (update.ReplaceLast) cursor.setPosition(lastLineStart, QTextCursor::KeepAnchor);
  cursor.insertText(text);
  lastLineStart = cursor.position() - static_cast<int>(TerminalViewText(update.Lines.back()).size());
  view.moveCursor(QTextCursor::End);
  view.ensureCursorVisible();
}

}  // namespace

void TfrmTerminal::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TfrmTerminal::FormShow() {
  RefreshPortList();
  FTerminal.ResetReceive();
  FFileSending = false;
  CheckLogFileNameNow();
  CheckSendFileName();
  FLastSendText = FromQ(SendEdit->text());
  FLastAscii = AsciiEdit->value();
  FLastRepeat = RepeatAdvSpinEdit->value();
  FAsciiChanged = FRepeatChanged = true;
  UpdateRtsDtrControls();
  RepeatSendingCheckBoxClick();
  if (AutoConnectCB->isChecked() && !FPort->IsOpen()) {
    ConnectBtnClick();
    if (DisconnectBtn->isEnabled()) DisconnectBtn->setFocus();
  } else if (ConnectBtn->isEnabled()) {
    ConnectBtn->setFocus();
  }
  TimerHandleSendRecv->start();
}

// The typed path stays in the box when the machine lists no such port.
void TfrmTerminal::RefreshPortList() {
  const QString typed = PortCombo->currentText();
  PortCombo->clear();
  for (const std::string& name : FPort->PortNames()) PortCombo->addItem(ToQ(name));
  if (PortCombo->count() > 0) PortCombo->setCurrentIndex(0);
  const QString remembered = FPortName.empty() ? typed : ToQ(FPortName);
  if (const int index = PortCombo->findText(remembered, Qt::MatchFixedString); index >= 0)
    PortCombo->setCurrentIndex(index);
  else if (!remembered.isEmpty())
    PortCombo->setEditText(remembered);
}

TPortSettings TfrmTerminal::PortSettings() const {
  return {.Name = Trim(FromQ(PortCombo->currentText())),
          .BaudRate = BaudItems[Index(*BaudCombo)].Rate,
          .StopBits = StopItems[Index(*StopCombo)].Bits,
          .Parity = ParityItems[Index(*ParityCombo)].Parity,
          .ParityCheck = ParityCheck->isChecked(),
          .DataBits = DataBitsItems[Index(*DataCombo)].Bits,
          .BufferSize = BufferSizes[Index(*BufferSizeCB)],
          .FlowControl = FlowItems[Index(*FlowControlCB)].Flow};
}

void TfrmTerminal::ConnectBtnClick() {
  FAccumulator.clear();
  FProcessed = 0;
  const TPortSettings settings = PortSettings();
  if (settings.Name.empty()) return;
  FPortName = settings.Name;
  RtsOn->hide();
  DtrOn->hide();
  const std::string error = FPort->Open(settings);
  if (error.empty()) {
    SetConnectedState(true);
    AddMessage("Connected to " + settings.Name);
    FTerminal.ResetReceive();
    TimerRepeat->setInterval(RepeatAdvSpinEdit->value());
    if (RepeatSendingCheckBox->isChecked()) TimerRepeat->start();
    return;
  }
  const std::string details = "Communication port '" + settings.Name + "'" + " could not be opened.";
  Dialogs().ShowError("Port Error", "Communication port could not be opened.", details);
  AddMessage(details);
  HandleError(error);
}

void TfrmTerminal::DisconnectBtnClick() {
  TimerRepeat->stop();
  DisconnectPort();
  RefreshPortList();
}

void TfrmTerminal::DisconnectPort() {
  RtsOn->hide();
  DtrOn->hide();
  if (!FPort->IsOpen()) {
    SetConnectedState(false);
    return;
  }
  FPort->Close();
  SetConnectedState(false);
  AddMessage("Disconnected from " + FPortName);
}

// The open port locks its settings.
void TfrmTerminal::SetConnectedState(bool open) {
  ConnectBtn->setEnabled(!open);
  DisconnectBtn->setEnabled(open);
  for (QWidget* setting :
       std::initializer_list<QWidget*>{PortCombo, BaudCombo, StopCombo, ParityCombo, ParityCheck, DataCombo,
                                       BufferSizeCB, FlowControlCB, RefreshButton})
    setting->setEnabled(!open);
  ConnectedOn->setVisible(open);
  if (!open) ShowLines({});
}

void TfrmTerminal::FlowControlCBChange() {
  const TFlowControl flow = FlowItems[Index(*FlowControlCB)].Flow;
  if (FPort->IsOpen()) FPort->SetFlowControl(flow);
  ReadOptions();
  UpdateRtsDtrControls();
  RtsOn->hide();
  DtrOn->hide();
}

// The RTS and DTR pins are the user's only without hardware flow control.
void TfrmTerminal::UpdateRtsDtrControls() {
  const bool free = FlowItems[Index(*FlowControlCB)].Flow != TFlowControl::Hardware;
  for (QWidget* pin : {RtsOff, DtrOff}) pin->setVisible(free);
  if (!free)
    for (QWidget* pin : {RtsOn, DtrOn}) pin->hide();
}

void TfrmTerminal::ToggleLine(bool rts) {
  QWidget* off = rts ? RtsOff : DtrOff;
  QWidget* on = rts ? RtsOn : DtrOn;
  if (!off->isVisibleTo(this) || !FPort->IsOpen()) return;
  const bool level = !on->isVisibleTo(this);
  if (rts)
    FPort->SetRts(level);
  else
    FPort->SetDtr(level);
  on->setVisible(level);
}

void TfrmTerminal::ShowLines(const TModemLines& lines) {
  CTSOn->setVisible(lines.Cts);
  DSROn->setVisible(lines.Dsr);
  DCDOn->setVisible(lines.Dcd);
  RingOn->setVisible(lines.Ring);
  FTerminal.Cts = lines.Cts;
}

// Processes the queued blocks as far as the budget allows and shows only what changed.
void TfrmTerminal::TimerHandleSendRecvTimer() {
  TimerHandleSendRecv->stop();
  QElapsedTimer clock;
  clock.start();
  ReadOptions();
  const bool received = FProcessed < FAccumulator.size() || FPort->Received.QueueCount() > 0;
  std::size_t processed = 0;
  while (FPort->IsOpen() && processed < ReceiveBudget && clock.nsecsElapsed() < ReceiveBudgetNs) {
    if (FProcessed == FAccumulator.size()) {
      FProcessed = 0;
      if (!FPort->Received.QueuePop(FAccumulator)) {
        FAccumulator.clear();
        break;
      }
    }
    const std::size_t count = std::min(ReceiveSlice, FAccumulator.size() - FProcessed);
    FTerminal.ProcessReceived(std::string_view(FAccumulator).substr(FProcessed, count));
    FProcessed += count;
    processed += count;
  }
  if (!FPort->IsOpen()) {
    FAccumulator.clear();
    FProcessed = 0;
  }
  RxOn->setVisible(received);
  TxOn->setVisible(FTerminal.SendLines().Changed());
  ShowChanges(*RcvMemo, FTerminal.ReceiveLines(), FReceiveLastStart);
  ShowChanges(*SendMemo, FTerminal.SendLines(), FSendLastStart);
  TimerHandleSendRecv->start();
}

void TfrmTerminal::HandleError(const std::string& message) {
  AddMessage("Error: " + message);
  DisconnectPort();
  RefreshPortList();
}

void TfrmTerminal::AddMessage(const std::string& text) {
  MsgMemo->appendPlainText(ToQ(text));
}

void TfrmTerminal::CloseTerminal() {
  if (FTerminal.Log().Active()) {
    FTerminal.Log().Stop();
    LoggingStopped();
  }
  TimerRepeat->stop();
  DisconnectPort();
  RefreshPortList();
}

}  // namespace vel::ide
