/*
 * Decides through a lock file which process is the first instance, and carries messages from later
 * starts to it over a local socket. EnsureSingleInstance tries the lock; a process that does not
 * get it connects, sends its parameters as one framed message, waits for the 32-bit answer and
 * then sends the restore request. In the first instance Listen passes each connection to Serve,
 * which cuts the byte stream back into frames and calls the handlers. TryLock must succeed before
 * Listen is called, because Listen removes the socket it finds under the name.
 */
#include "ide/shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <cstdlib>

#include "platform/FileNames.h"

namespace vel::ide {

namespace {

// 16,777,216 bytes, counted without the 8-byte header; Serve aborts a connection that announces
// more.
constexpr uint32_t MaxMessageBytes = 16U << 20;
constexpr int ConnectWaitMs = 5000;   // a first instance may still be starting
constexpr int AnswerWaitMs = 120000;  // the receiver opens the files before it answers

// Lowest byte first whatever the machine's byte order: 1025 (0x401) is written as 01 04 00 00.
void PutUint32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFU);
}

uint32_t GetUint32(const char* bytes) {
  uint32_t value = 0;
  // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and overwrite
  // the higher bytes already gathered.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

// The user's private runtime folder (made with mode 0700 when missing).
std::string RuntimePath(const std::string& name) {
  // Worked out once per process; the temporary folder serves when the platform reports no runtime
  // folder.
  static const QString folder = [] {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
  }();
  return QDir(folder).filePath(QString::fromLocal8Bit(name.c_str())).toLocal8Bit().toStdString();
}

bool ReadExactly(QLocalSocket& socket, char* out, qint64 count) {
  qint64 done = 0;
  while (done < count) {
    // Waits only while nothing is buffered, since bytes that have already arrived would not be
    // signalled again. The time limit starts anew at each wait, so it does not bound the whole
    // read.
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(AnswerWaitMs)) return false;
    const qint64 got = socket.read(out + done, count - done);
    if (got < 0) return false;
    done += got;
  }
  return true;
}

// Sends one message and returns its answer; -1 when the exchange fails.
int SendMessage(QLocalSocket& socket, uint32_t message, std::string_view payload) {
  std::string frame;
  PutUint32(frame, message);
  PutUint32(frame, static_cast<uint32_t>(payload.size()));
  frame += payload;
  socket.write(frame.data(), static_cast<qint64>(frame.size()));
  if (!socket.waitForBytesWritten(AnswerWaitMs)) return -1;
  char answer[4];
  if (!ReadExactly(socket, answer, 4)) return -1;
  // An answer with its top bit set turns negative, so a handler's -1 looks the same as a failed
  // exchange.
  return static_cast<int>(GetUint32(answer));
}

// Polls, because connecting to a socket that does not exist yet fails at once instead of waiting
// for it. At least one attempt is made, even when the time is 0.
bool ConnectWithin(QLocalSocket& socket, const QString& name, int ms) {
  QElapsedTimer timer;
  timer.start();
  for (;;) {
    socket.connectToServer(name);
    if (socket.waitForConnected(ms)) return true;
    if (timer.elapsed() >= ms) return false;
    QThread::msleep(50);
  }
}

}  // namespace

// The parameters "a.c" and "b" give seven bytes: a.c, zero, b, zero, zero.
std::string EncodeCommandLine(const std::vector<std::string>& params) {
  std::string data;
  for (const std::string& p : params) {
    data += p;
    data += '\0';
  }
  data += '\0';
  return data;
}

std::vector<std::string> DecodeCommandLine(std::string_view data) {
  std::vector<std::string> params;
  while (!data.empty() && data.front() != '\0') {
    const std::size_t end = data.find('\0');
    params.emplace_back(data.substr(0, end));
    // A last string without its zero byte is still taken whole; the view then becomes empty, which
    // ends the loop.
    data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
  }
  return params;
}

std::string InstanceName() {
  const char* name = std::getenv("VELLORAN_INSTANCE");
  return name != nullptr && *name != '\0' ? name : "Velloran";
}

TSingleInstance::TSingleInstance(std::string name) : FName(std::move(name)) {}

std::string TSingleInstance::SocketPath() const {
  return RuntimePath(FName);
}

// Defined here because unique_ptr needs the complete QLockFile to delete it, and the header only
// declares that class.
TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::TryLock() {
  FLock = std::make_unique<QLockFile>(QString::fromLocal8Bit((RuntimePath(FName) + ".lock").c_str()));
  FLock->setStaleLockTime(0);  // only a lock whose process is gone is stale
  if (FLock->tryLock(0)) return true;
  // FLock is set only while the lock is held.
  FLock.reset();
  return false;
}

bool TSingleInstance::Listen(TInstanceHandlers handlers) {
  FHandlers = std::move(handlers);
  const QString path = QString::fromLocal8Bit(RuntimePath(FName).c_str());
  QLocalServer::removeServer(path);  // we hold the lock: a socket left there is stale
  FServer = new QLocalServer(this);
  // Must come before listen, which creates the socket with these access rights.
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  connect(FServer, &QLocalServer::newConnection, this, [this] { Accept(); });
  return FServer->listen(path);
}

void TSingleInstance::Accept() {
  while (QLocalSocket* socket = FServer->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Serve(socket); });
    // Data may have arrived before readyRead was connected, so the first look is made directly.
    Serve(socket);
  }
}

// A read can bring part of a frame or several frames. The header is only peeked at, so an
// incomplete frame stays in the buffer until the next readyRead, and the loop takes every complete
// one.
void TSingleInstance::Serve(QLocalSocket* socket) {
  while (socket->bytesAvailable() >= 8) {
    char head[8];
    socket->peek(head, 8);
    const uint32_t message = GetUint32(head);
    const uint32_t length = GetUint32(head + 4);
    if (length > MaxMessageBytes) {
      socket->abort();
      return;
    }
    if (socket->bytesAvailable() < 8 + static_cast<qint64>(length)) return;
    socket->skip(8);
    const QByteArray payload = socket->read(length);
    // Stays 0 for a restore request or an unknown message; the sender takes 0 as a refusal of copy
    // data but as success for a restore.
    int answer = 0;
    if (message == WM_COPYDATA && payload.size() >= 4 && FHandlers.CopyData) {
      answer = FHandlers.CopyData(std::string_view(payload.constData() + 4, payload.size() - 4));
    } else if (message == WM_RESTORE_INSTANCE && FHandlers.RestoreInstance) {
      FHandlers.RestoreInstance();
    }
    std::string reply;
    PutUint32(reply, static_cast<uint32_t>(answer));
    socket->write(reply.data(), 4);
    socket->flush();
  }
}

bool TSingleInstance::ForwardToRunningInstance(const std::vector<std::string>& params) const {
  QLocalSocket socket;
  if (!ConnectWithin(socket, QString::fromLocal8Bit(RuntimePath(FName).c_str()), ConnectWaitMs)) return false;
  bool ok = true;
  if (!params.empty()) {
    std::string payload;
    PutUint32(payload, CopyDataSignature);
    payload += EncodeCommandLine(params);
    ok = SendMessage(socket, WM_COPYDATA, payload) == 1;
  }
  if (ok) ok = SendMessage(socket, WM_RESTORE_INSTANCE, "") >= 0;
  socket.disconnectFromServer();
  return ok;
}

qint64 TSingleInstance::LockHolder() const {
  // A separate object reads the lock file's contents without locking, as FLock is empty in a
  // process that failed to get the lock.
  QLockFile lock(QString::fromLocal8Bit((RuntimePath(FName) + ".lock").c_str()));
  qint64 pid = 0;
  QString host, application;
  return lock.getLockInfo(&pid, &host, &application) ? pid : 0;
}

std::string NoAnswerText(const TSingleInstance& instance) {
  const qint64 pid = instance.LockHolder();
  return "Velloran is already running" +
         (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
         " but does not answer. End that process, then start Velloran again.";
}

TInstanceStart EnsureSingleInstance(TSingleInstance& instance, const std::vector<std::string>& params) {
  if (instance.TryLock()) return TInstanceStart::First;
  // The hand-over needs no display: a core application is enough.
  static int argc = 1;
  static char name[] = "velloran";
  static char* argv[] = {name, nullptr};
  // Destroyed on return, which leaves room for the caller to create its QApplication; only one
  // application object may exist at a time.
  std::unique_ptr<QCoreApplication> app;
  if (QCoreApplication::instance() == nullptr) app = std::make_unique<QCoreApplication>(argc, argv);
  // The running instance has its own working folder: hand over full names.
  std::vector<std::string> absolute;
  for (const std::string& p : params) absolute.push_back(p.empty() ? p : ExpandFileName(p));
  return instance.ForwardToRunningInstance(absolute) ? TInstanceStart::HandedOver : TInstanceStart::NoAnswer;
}

}  // namespace vel::ide
