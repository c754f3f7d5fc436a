/*
 * Moves bytes between a serial port and two line lists, one for received and one for sent data.
 * Received bytes pass one by one through time stamping and new-line detection, and an active log
 * collects the same text in its pending line until a new line writes it out. Sending builds the
 * port's bytes and the visible text side by side, since stamps are only shown.
 */
#include "ide/tools/Terminal.h"

#include <QTime>

namespace vel::ide {

TTerminal::TTerminal(TSerialPort& port) : FPort(port) {
  Clock = [] { return QTime::currentTime().msecsSinceStartOfDay() / 1000; };
}

std::string TTerminal::TimeNow() const {
  return TimeText(Clock());
}

void TTerminal::ResetReceive() {
  FPreviousByte = 0;
}

void TTerminal::ProcessReceived(std::string_view bytes) {
  for (const char c : bytes) {
    // Checked again for each byte, so the rest of a block is dropped once the port closes.
    if (!FPort.IsOpen()) return;
    ReceiveByte(static_cast<uint8_t>(c));
  }
}

void TTerminal::ReceiveByte(uint8_t byte) {
  if (Options.AddTimeReceive) {
    const int second = Clock();
    // The start value of -1 matches no second, so the first byte is stamped; after that a stamp
    // comes only with a byte in a different second.
    if (second != FPreviousSecond) {
      const std::string stamp = TimeText(second) + " ";
      if (FLog.Active()) {
        // The pending line has to be written before the stamp replaces it, or its text would be
        // lost.
        FLog.WriteLogLine();
        FLog.Pending = stamp;
      }
      FReceive.Add(stamp);
    }
    FPreviousSecond = second;
  }
  switch (Options.NewLine) {
    case TNewLineMode::CrLf:
      if (FPreviousByte == '\r' && byte == '\n') {
        // The CR was appended as an ordinary byte before its LF arrived, so its text is taken back
        // first.
        DropPendingCR();
        NewLine(FReceive);
      } else {
        AppendByte(FReceive, byte);
      }
      break;
    case TNewLineMode::Lf:
      if (byte == '\n')
        NewLine(FReceive);
      else
        AppendByte(FReceive, byte);
      break;
    case TNewLineMode::Cr:
      if (byte == '\r')
        NewLine(FReceive);
      else
        AppendByte(FReceive, byte);
      break;
  }
  FPreviousByte = byte;
}

// The log takes one CR where ASCII shows two.
void TTerminal::AppendByte(TTerminalLines& lines, uint8_t byte) {
  if (lines.Empty()) NewLine(lines);
  const std::string text = ByteText(Options.Format, byte, lines.Last().find('\r') != std::string::npos);
  lines.AppendToLast(text);
  if (&lines == &FReceive && FLog.Active()) FLog.Pending += text == "\r\r" ? std::string_view("\r") : text;
}

void TTerminal::DropPendingCR() {
  if (FReceive.Empty()) return;
  FReceive.ShortenLast(ByteTextLength(Options.Format));
  if (!FLog.Pending.empty()) FLog.Pending.pop_back();
}

void TTerminal::NewLine(TTerminalLines& lines) {
  if (&lines == &FSend) {
    lines.Add({});
    return;
  }
  if (Options.Format == TDataFormat::Ascii && FLog.Pending.ends_with('\r')) FLog.Pending += '\r';
  lines.Add({});
  if (FLog.Active()) FLog.WriteLogLine();
}

std::string TTerminal::SendText(std::string_view text, std::string* stream) {
  // A held CTS returns the same empty text as success, though nothing was sent or shown.
  if (!FPort.IsOpen() || (Options.HardwareFlow && !Cts)) return {};
  const std::string bytes = Options.SupportAscii ? ExpandAsciiCodes(text) : std::string(text);
  if (Options.AddTimeSend) {
    std::string stamp = TimeNow() + " ";
    if (!Options.AppendNewLine) stamp.insert(0, "\r\n");
    // The stamp goes to the send lines alone and never enters the buffer for the port.
    for (const char c : stamp) AppendByte(FSend, static_cast<uint8_t>(c));
  }
  std::string buffer;
  buffer.reserve(bytes.size() + 2);
  for (const char c : bytes) {
    buffer += c;
    AppendByte(FSend, static_cast<uint8_t>(c));
  }
  if (Options.AppendNewLine) {
    buffer += NewLineBytes(Options.NewLine);
    NewLine(FSend);
  }
  if (buffer.empty()) return {};
  if (stream != nullptr) {
    stream->append(buffer);
    return {};
  }
  return FPort.Write(buffer);
}

}  // namespace vel::ide
