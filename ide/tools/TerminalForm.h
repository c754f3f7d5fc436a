// The USART terminal's window: one serial port, text, codes and files sent, replies shown in
// four formats and logged. The main window keeps it in a tool page for the whole session.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "ide/tools/Terminal.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TfrmTerminal final : public QWidget {
 public:
  static constexpr std::string_view SettingsSection = "frmTerminal";
  static constexpr std::string_view HelpKeyword = "Terminal";
  static constexpr int DrainInterval = 20;  // ms

  // Without a port the machine's serial ports are used.
  explicit TfrmTerminal(QWidget* parent = nullptr, std::unique_ptr<TSerialPort> port = nullptr);
  ~TfrmTerminal() override;
  TfrmTerminal(const TfrmTerminal&) = delete;
  TfrmTerminal& operator=(const TfrmTerminal&) = delete;

  // Logging stopped, repeat sending off, the port closed and the list refreshed.
  void CloseTerminal();
  void LoadSettings(const TIniFile& settings);
  void SaveSettings(TIniFile& settings) const;
  TTerminal& Terminal() { return FTerminal; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  QWidget* CreatePortGroup();
  QWidget* CreateSendGroup();
  QWidget* CreateFileGroups();
  QWidget* CreateCommandGroup();
  QWidget* CreatePinsGroup();
  QWidget* CreateReceiveGroup();
  QWidget* CreateLogGroup();
  QWidget* CreateMessagesGroup();
  void WireControls();
  void ReadOptions();

  // TerminalFormPort.cpp
  void FormShow();
  void RefreshPortList();
  void ConnectBtnClick();
  void DisconnectBtnClick();
  void DisconnectPort();
  void SetConnectedState(bool open);
  void FlowControlCBChange();
  void UpdateRtsDtrControls();
  void ToggleLine(bool rts);
  void ShowLines(const TModemLines& lines);
  void TimerHandleSendRecvTimer();
  void HandleError(const std::string& message);
  void AddMessage(const std::string& text);
  TPortSettings PortSettings() const;

  // TerminalFormSend.cpp
  void SendBtnClick();
  void AsciiSendButtonClick();
  void SendEditChange();
  void TimerRepeatTimer();
  void RepeatSendingCheckBoxClick();
  void SendFromFileBtnClick();
  void RestoreSendFileButton();
  void LogToFileBtnClick();
  void LoggingStopped();
  void TimerEditsTimer();
  void Send(std::string_view text);
  void BrowseFile(QLineEdit& edit, bool save);
  bool CheckSendFileName();
  bool CheckLogFileNameNow();

  std::unique_ptr<TSerialPort> FPort;
  TTerminal FTerminal;
  std::string FPortName;  // remembered for the session
  std::string FLastSendText;
  int FLastAscii = 65, FLastRepeat = 1000;
  bool FAsciiChanged = false, FRepeatChanged = false;
  bool FFileSending = false;
  std::string FAccumulator;  // received bytes the drain has not processed yet
  std::size_t FProcessed = 0;
  int FReceiveLastStart = 0, FSendLastStart = 0;  // where each view's last line begins

  QComboBox *PortCombo = nullptr, *BaudCombo = nullptr, *StopCombo = nullptr, *ParityCombo = nullptr,
            *DataCombo = nullptr, *BufferSizeCB = nullptr, *FlowControlCB = nullptr;
  QCheckBox *ParityCheck = nullptr, *AppendNewLineCheckBox = nullptr, *SendAsTypingCB = nullptr,
            *AddTimeSendCB = nullptr, *SupportASCIICB = nullptr, *RepeatSendingCheckBox = nullptr,
            *AutoConnectCB = nullptr, *AddTimeRcvCB = nullptr, *AppendToLogCheckbox = nullptr;
  QPushButton *RefreshButton = nullptr, *SendBtn = nullptr, *ClearSendButton = nullptr,
              *AsciiSendButton = nullptr, *SendFromFileBtn = nullptr, *ConnectBtn = nullptr,
              *DisconnectBtn = nullptr, *ClearReceiveBtn = nullptr, *LogToFileBtn = nullptr,
              *ClearMsgButton = nullptr;
  QLineEdit *SendEdit = nullptr, *SendFileEdit = nullptr, *LogFileEdit = nullptr;
  QToolButton *SendFileBrowse = nullptr, *LogFileBrowse = nullptr;
  QPlainTextEdit *SendMemo = nullptr, *RcvMemo = nullptr, *MsgMemo = nullptr;
  QSpinBox *AsciiEdit = nullptr, *RepeatAdvSpinEdit = nullptr;
  QButtonGroup *NewLineRadioGroup = nullptr, *DataFormatGrp = nullptr;
  QWidget *RxOn = nullptr, *TxOn = nullptr, *ConnectedOn = nullptr, *RingOn = nullptr, *CTSOn = nullptr,
          *DCDOn = nullptr, *DSROn = nullptr, *RtsOn = nullptr, *DtrOn = nullptr, *RtsOff = nullptr,
          *DtrOff = nullptr;
  QTimer *TimerEdits = nullptr, *TimerRepeat = nullptr, *TimerHandleSendRecv = nullptr;
};

// A line of a terminal view as text: bytes through the 8-bit table, CR LF (doubled CR or not) a
// line break, other CR and LF nothing.
QString TerminalViewText(std::string_view line);

}  // namespace vel::ide
