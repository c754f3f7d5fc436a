// The terminal's serial port: settings, the receive queue its reader thread fills, and the
// operations the terminal uses. TQtSerialPort is the real one; tests put a fake in its place.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

enum class TStopBits { One, OneAndHalf, Two };
enum class TParity { None, Odd, Even, Mark, Space };
enum class TFlowControl { None, Hardware, Software };

struct TPortSettings {
  std::string Name;  // device path
  int32_t BaudRate = 9600;
  TStopBits StopBits = TStopBits::One;
  TParity Parity = TParity::None;
  bool ParityCheck = false;
  int DataBits = 8;
  int BufferSize = 1024;  // input and output
  TFlowControl FlowControl = TFlowControl::None;
};

struct TModemLines {
  bool Cts = false, Dsr = false, Dcd = false, Ring = false;
  bool operator==(const TModemLines&) const = default;
};

// Blocks of received bytes, handed from the reader thread to the GUI thread under one lock.
class TReceiveQueue {
 public:
  void QueuePush(std::string block);
  // False when the queue is empty.
  bool QueuePop(std::string& block);
  std::size_t QueueCount() const;
  void Clear();

 private:
  mutable std::mutex FLock;
  std::deque<std::string> FBlocks;
};

class TSerialPort {
 public:
  virtual ~TSerialPort() = default;

  // The machine's serial ports by device path, sorted.
  virtual std::vector<std::string> PortNames() const = 0;
  // Empty on success, else the reason.
  virtual std::string Open(const TPortSettings& settings) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual void SetFlowControl(TFlowControl flow) = 0;
  virtual void SetRts(bool on) = 0;
  virtual void SetDtr(bool on) = 0;
  // Waits until the bytes are written; empty on success, else the reason.
  virtual std::string Write(std::string_view bytes) = 0;

  // Filled by the port's own thread while it is open.
  TReceiveQueue Received;
  // Called on the GUI thread: a failure of the open port (it is closed then), the modem lines
  // when they change (all off for a device without them).
  std::function<void(const std::string& error)> OnError;
  std::function<void(const TModemLines& lines)> OnLines;
};

}  // namespace vel::ide
