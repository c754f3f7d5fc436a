// The terminal's port over Qt Serial Port. The QSerialPort lives on a reader thread of its own:
// it queues each received block there, polls the modem lines there, and writes there while the
// caller waits; failures and line changes come back to the GUI thread.
#pragma once

#include <QObject>
#include <QThread>
#include <functional>

#include "ide/tools/SerialPort.h"

class QSerialPort;
class QTimer;

namespace vel::ide {

class TQtSerialPort final : public QObject, public TSerialPort {
 public:
  explicit TQtSerialPort(QObject* parent = nullptr);
  ~TQtSerialPort() override;
  TQtSerialPort(const TQtSerialPort&) = delete;
  TQtSerialPort& operator=(const TQtSerialPort&) = delete;

  std::vector<std::string> PortNames() const override;
  std::string Open(const TPortSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return FOpen; }
  void SetFlowControl(TFlowControl flow) override;
  void SetRts(bool on) override;
  void SetDtr(bool on) override;
  std::string Write(std::string_view bytes) override;

 private:
  // Runs `work` on the port's thread and waits for it.
  void OnPortThread(const std::function<void()>& work);
  // On the port's thread.
  void ReadBlock();
  void PortFailed();
  void PollLines();
  void CloseOnPortThread();
  void Report(std::string error);

  QThread FThread;
  QObject* FWorker = nullptr;    // on FThread; owns the port and the poll timer
  QSerialPort* FPort = nullptr;  // child of FWorker
  QTimer* FPoll = nullptr;       // child of FWorker
  bool FOpen = false;            // as the GUI thread sees it
  bool FFailed = false;          // on the port's thread: one failure reported per opening
  bool FProbing = false;         // on the port's thread: a modem-line call may fail quietly
  TModemLines FLines;            // on the port's thread
};

}  // namespace vel::ide
