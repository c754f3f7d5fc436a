// A repository served over http (or https, with a certificate and its key) on 127.0.0.1 by a
// thread of the test: each route answers with its body, a status, a body cut short, a dropped
// connection, late or a byte at a time.
#pragma once

#include <unistd.h>
#include <QHostAddress>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vel::ide::testing {

struct TRoute {
  std::string Body;
  int Status = 200;
  bool Truncate = false;  // Content-Length says more than comes
  bool Drop = false;      // the connection closes without an answer
  int DelayMs = 0;
  int TrickleMs = 0;  // the body a byte at a time, this long apart
};

// The server's certificate and key files for https; none for http.
struct TServerTls {
  std::string Certificate, Key;
};

class THttpRepository {
 public:
  // The routes by path ("/repo/index.xml"); any other path answers 404.
  explicit THttpRepository(std::map<std::string, TRoute> routes, TServerTls tls = {})
      : FRoutes(std::move(routes)), FTls(std::move(tls)) {
    std::promise<quint16> port;
    FThread.reset(QThread::create([this, &port] { Serve(port); }));
    FThread->start();
    FPort = port.get_future().get();
  }
  ~THttpRepository() {
    FStop = true;
    FThread->wait();
  }
  std::string Address() const {
    return (FTls.Certificate.empty() ? "http" : "https") + std::string("://127.0.0.1:") +
           std::to_string(FPort) + "/repo";
  }
  // Sets or replaces a route while the server runs.
  void SetRoute(const std::string& path, TRoute route) {
    std::lock_guard lock(FLock);
    FRoutes[path] = std::move(route);
  }
  // How many requests came, answered or not.
  int Requests() const { return FRequests; }

 private:
  void Serve(std::promise<quint16>& port) {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    port.set_value(server.serverPort());
    while (!FStop) {
      if (!server.waitForNewConnection(20)) continue;
      std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
      ++FRequests;
      if (!FTls.Certificate.empty()) {
        socket = Encrypted(std::move(socket));
        if (!socket) continue;
      }
      QByteArray request = socket->readAll();  // what came with the handshake
      while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(2000)) request += socket->readAll();
      Answer(*socket, request.split(' ').value(1).toStdString());
      socket->disconnectFromHost();
      if (socket->state() != QAbstractSocket::UnconnectedState) socket->waitForDisconnected(2000);
    }
  }
  // The connection over TLS with the server's certificate; null when the handshake fails (a
  // client that does not trust it).
  std::unique_ptr<QTcpSocket> Encrypted(std::unique_ptr<QTcpSocket> plain) {
    auto tls = std::make_unique<QSslSocket>();
    // The TLS socket takes a copy of the connection; the plain one closes its own.
    const int descriptor = ::dup(static_cast<int>(plain->socketDescriptor()));
    plain.reset();
    if (descriptor < 0 || !tls->setSocketDescriptor(descriptor)) return nullptr;
    tls->setLocalCertificate(QString::fromStdString(FTls.Certificate));
    tls->setPrivateKey(QString::fromStdString(FTls.Key), QSsl::Ec);
    tls->setPeerVerifyMode(QSslSocket::VerifyNone);
    tls->startServerEncryption();
    if (!tls->waitForEncrypted(5000)) return nullptr;
    return tls;
  }

  void Answer(QTcpSocket& socket, const std::string& path) {
    std::unique_lock lock(FLock);
    const auto found = FRoutes.find(path);
    if (found == FRoutes.end()) {
      socket.write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
      socket.waitForBytesWritten(2000);
      return;
    }
    const TRoute route = found->second;
    lock.unlock();
    if (route.Drop) return;
    QThread::msleep(static_cast<unsigned long>(route.DelayMs));
    const std::size_t length = route.Body.size() + (route.Truncate ? 1000 : 0);
    const std::string head = "HTTP/1.0 " + std::to_string(route.Status) +
                             " OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
    if (route.TrickleMs > 0) {
      socket.write(QByteArray::fromStdString(head));
      for (std::size_t i = 0;
           i < route.Body.size() && !FStop && socket.state() == QAbstractSocket::ConnectedState; ++i) {
        socket.write(route.Body.data() + i, 1);
        socket.waitForBytesWritten(2000);
        QThread::msleep(static_cast<unsigned long>(route.TrickleMs));
      }
      return;
    }
    socket.write(QByteArray::fromStdString(head + route.Body));
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(2000)) {
    }
  }

  std::mutex FLock;
  std::map<std::string, TRoute> FRoutes;
  TServerTls FTls;
  std::unique_ptr<QThread> FThread;
  std::atomic<bool> FStop = false;
  std::atomic<int> FRequests = 0;
  quint16 FPort = 0;
};

}  // namespace vel::ide::testing
