// The terminal without its window: the receive pipeline from bytes to the receive lines and the
// log, and the send path from a text to the port, the send lines and the new-line bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ide/tools/SerialPort.h"
#include "ide/tools/TerminalLines.h"
#include "ide/tools/TerminalLog.h"
#include "ide/tools/TerminalText.h"

namespace vel::ide {

struct TTerminalOptions {
  TDataFormat Format = TDataFormat::Ascii;
  TNewLineMode NewLine = TNewLineMode::CrLf;
  bool AddTimeReceive = false;
  bool AddTimeSend = false;
  bool SupportAscii = false;
  bool AppendNewLine = false;
  bool HardwareFlow = false;
};

class TTerminal {
 public:
  explicit TTerminal(TSerialPort& port);

  TTerminalOptions Options;
  // The CTS line as the pins panel shows it.
  bool Cts = false;
  // The second of the day, for the time stamps.
  std::function<int()> Clock;

  TSerialPort& Port() { return FPort; }
  TTerminalLines& ReceiveLines() { return FReceive; }
  TTerminalLines& SendLines() { return FSend; }
  TTerminalLog& Log() { return FLog; }

  // Bytes received while the port is open, one at a time.
  void ProcessReceived(std::string_view bytes);
  void ResetReceive();
  // Sends the text with the options, or appends its bytes to `stream` when given. Empty on
  // success, else the port's reason.
  std::string SendText(std::string_view text, std::string* stream = nullptr);

 private:
  void ReceiveByte(uint8_t byte);
  void AppendByte(TTerminalLines& lines, uint8_t byte);
  void DropPendingCR();
  void NewLine(TTerminalLines& lines);
  std::string TimeNow() const;

  TSerialPort& FPort;
  TTerminalLines FReceive;
  TTerminalLines FSend;
  TTerminalLog FLog;
  uint8_t FPreviousByte = 0;
  int FPreviousSecond = -1;
};

}  // namespace vel::ide
