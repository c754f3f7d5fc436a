/*
 * Drives a serial port from a thread of its own while callers use it as if it were synchronous.
 * Open, Close, Write and the line setters pass their work to OnPortThread and wait, so that work
 * may capture locals by reference. In the other direction ReadBlock fills the Received queue,
 * while errors and line changes are posted to this object's thread and dropped if FOpen is false
 * when they arrive. FOpen belongs to the calling side; FFailed, FProbing and FLines are touched
 * only on the port's thread.
 */
#include "ide/tools/QtSerialPort.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>
#include <algorithm>

#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

constexpr int LinePollInterval = 50;    // ms
constexpr int MinimumWriteWait = 2000;  // ms

QSerialPort::StopBits ToQt(TStopBits bits) {
  switch (bits) {
    case TStopBits::One:
      return QSerialPort::OneStop;
    case TStopBits::OneAndHalf:
      return QSerialPort::OneAndHalfStop;
    case TStopBits::Two:
      return QSerialPort::TwoStop;
  }
  return QSerialPort::OneStop;
}

QSerialPort::Parity ToQt(TParity parity) {
  switch (parity) {
    case TParity::None:
      return QSerialPort::NoParity;
    case TParity::Odd:
      return QSerialPort::OddParity;
    case TParity::Even:
      return QSerialPort::EvenParity;
    case TParity::Mark:
      return QSerialPort::MarkParity;
    case TParity::Space:
      return QSerialPort::SpaceParity;
  }
  return QSerialPort::NoParity;
}

QSerialPort::FlowControl ToQt(TFlowControl flow) {
  switch (flow) {
    case TFlowControl::None:
      return QSerialPort::NoFlowControl;
    case TFlowControl::Hardware:
      return QSerialPort::HardwareControl;
    case TFlowControl::Software:
      return QSerialPort::SoftwareControl;
  }
  return QSerialPort::NoFlowControl;
}

}  // namespace

TQtSerialPort::TQtSerialPort(QObject* parent) : QObject(parent) {
  // Has no parent, because Qt cannot move an object with a parent to another thread.
  FWorker = new QObject;
  FWorker->moveToThread(&FThread);
  connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
  FThread.setObjectName("Serial port");
  FThread.start();
  OnPortThread([this] {
    // Port and timer are made on the port's thread, so their signals and the timer's ticks are
    // handled there.
    FPort = new QSerialPort(FWorker);
    FPoll = new QTimer(FWorker);
    FPoll->setInterval(LinePollInterval);
    connect(FPoll, &QTimer::timeout, FWorker, [this] { PollLines(); });
    connect(FPort, &QSerialPort::readyRead, FWorker, [this] { ReadBlock(); });
    connect(FPort, &QSerialPort::errorOccurred, FWorker, [this](QSerialPort::SerialPortError error) {
      if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError && !FProbing) PortFailed();
    });
  });
}

TQtSerialPort::~TQtSerialPort() {
  // Must come before quit: Close waits for work on the port's thread, which needs its event loop
  // still running.
  Close();
  FThread.quit();
  FThread.wait();
}

void TQtSerialPort::OnPortThread(const std::function<void()>& work) {
  // Must not be called from the port's own thread, which would wait for itself forever. Methods
  // already there call CloseOnPortThread directly.
  QMetaObject::invokeMethod(FWorker, work, Qt::BlockingQueuedConnection);
}

std::vector<std::string> TQtSerialPort::PortNames() const {
  std::vector<std::string> names;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    names.push_back(FromQ(info.systemLocation()));
  // Plain text order, so "/dev/ttyS10" comes before "/dev/ttyS2".
  std::sort(names.begin(), names.end());
  return names;
}

std::string TQtSerialPort::Open(const TPortSettings& settings) {
  Close();
  std::string error;
  OnPortThread([&] {
    FPort->setPortName(ToQ(settings.Name));
    FPort->setReadBufferSize(0);  // the queue holds what the GUI has not taken yet
    FFailed = false;
    FProbing = true;  // a refused setting is reported by open
    FPort->setBaudRate(settings.BaudRate);
    FPort->setDataBits(static_cast<QSerialPort::DataBits>(settings.DataBits));
    FPort->setParity(ToQt(settings.Parity));
    FPort->setStopBits(ToQt(settings.StopBits));
    FPort->setFlowControl(ToQt(settings.FlowControl));
    FProbing = false;
    if (!FPort->open(QIODevice::ReadWrite)) {
      error = FromQ(FPort->errorString());
      FPort->clearError();
      return;
    }
    // Forgets the lines of the last opening, so the first poll reports whatever differs from the
    // default state.
    FLines = {};
    FPoll->start();
  });
  // Reports posted meanwhile wait in the event queue until this thread gets back to it, so they
  // already see the new value.
  FOpen = error.empty();
  return error;
}

void TQtSerialPort::Close() {
  if (!FOpen) return;
  // Cleared first, so reports still in the queue are dropped. Received is emptied only after the
  // port has closed, when no further block can come in.
  FOpen = false;
  OnPortThread([this] { CloseOnPortThread(); });
  Received.Clear();
}

void TQtSerialPort::CloseOnPortThread() {
  FPoll->stop();
  // PortFailed may have closed the port already while FOpen was still true, so a second close is
  // avoided.
  if (FPort->isOpen()) FPort->close();
  FPort->clearError();
}

void TQtSerialPort::SetFlowControl(TFlowControl flow) {
  OnPortThread([&] {
    FProbing = true;
    FPort->setFlowControl(ToQt(flow));
    // Drops the error of a refused call; otherwise PollLines would take it for its own and stop
    // polling.
    FPort->clearError();
    FProbing = false;
  });
}

void TQtSerialPort::SetRts(bool on) {
  OnPortThread([&] {
    FProbing = true;
    if (FPort->isOpen()) FPort->setRequestToSend(on);
    FPort->clearError();
    FProbing = false;
  });
}

void TQtSerialPort::SetDtr(bool on) {
  OnPortThread([&] {
    FProbing = true;
    if (FPort->isOpen()) FPort->setDataTerminalReady(on);
    FPort->clearError();
    FProbing = false;
  });
}

// Waits as long as the bytes take at the baud rate, twice over, and at least two seconds.
std::string TQtSerialPort::Write(std::string_view bytes) {
  std::string error;
  OnPortThread([&] {
    if (!FPort->isOpen()) {
      error = "The port is closed";
      return;
    }
    // Counts 11 bits a byte, in milliseconds and doubled. For 1000 bytes at 9600 baud this is
    // 22000000 / 9600 = 2291, so the wait is 2000 + 2291 = 4291 ms. The lower limit of 1 on the
    // rate avoids a division by zero.
    const qint64 bits = static_cast<qint64>(bytes.size()) * 11 * 1000 * 2;
    const int wait = MinimumWriteWait + static_cast<int>(bits / std::max<qint32>(FPort->baudRate(), 1));
    if (FPort->write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
      error = FromQ(FPort->errorString());
      return;
    }
    // One wait may send only part of the bytes, so it is repeated, with the full time each round.
    // The port is checked again because an error during the wait can run PortFailed on this same
    // thread and close it.
    while (FPort->isOpen() && FPort->bytesToWrite() > 0)
      if (!FPort->waitForBytesWritten(wait)) {
        error = FPort->error() == QSerialPort::TimeoutError ? "Write timed out" : FromQ(FPort->errorString());
        return;
      }
    if (!FPort->isOpen()) error = "The port was closed while writing";
  });
  return error;
}

void TQtSerialPort::ReadBlock() {
  const QByteArray bytes = FPort->readAll();
  if (!bytes.isEmpty())
    Received.QueuePush(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The port closes at once: a vanished device would report again and again.
void TQtSerialPort::PortFailed() {
  if (FFailed || !FPort->isOpen()) return;
  FFailed = true;
  // The text is taken before closing, which clears the error.
  std::string error = FromQ(FPort->errorString());
  CloseOnPortThread();
  Report(std::move(error));
}

void TQtSerialPort::Report(std::string error) {
  QMetaObject::invokeMethod(
      this,
      [this, error = std::move(error)] {
        if (FOpen && OnError) OnError(error);
      },
      Qt::QueuedConnection);
}

// A device without modem lines (a pseudo-terminal) leaves them off and is not polled again.
void TQtSerialPort::PollLines() {
  if (!FPort->isOpen()) return;
  FProbing = true;
  const QSerialPort::PinoutSignals pins = FPort->pinoutSignals();
  const bool failed = FPort->error() != QSerialPort::NoError;
  FPort->clearError();
  FProbing = false;
  if (failed) {
    FPoll->stop();
    return;
  }
  const TModemLines lines{.Cts = pins.testFlag(QSerialPort::ClearToSendSignal),
                          .Dsr = pins.testFlag(QSerialPort::DataSetReadySignal),
                          .Dcd = pins.testFlag(QSerialPort::DataCarrierDetectSignal),
                          .Ring = pins.testFlag(QSerialPort::RingIndicatorSignal)};
  // Only a change is posted, not each tick of the timer.
  if (lines == FLines) return;
  FLines = lines;
  QMetaObject::invokeMethod(
      this,
      [this, lines] {
        if (FOpen && OnLines) OnLines(lines);
      },
      Qt::QueuedConnection);
}

}  // namespace vel::ide
