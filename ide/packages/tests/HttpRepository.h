// A repository served over http on 127.0.0.1 by a thread of the test: each route answers with
// its body, a status, a body cut short, a dropped connection or late.
#pragma once

#include <QHostAddress>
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
};

class THttpRepository {
 public:
  // The routes by path ("/repo/index.xml"); any other path answers 404.
  explicit THttpRepository(std::map<std::string, TRoute> routes) : FRoutes(std::move(routes)) {
    std::promise<quint16> port;
    FThread.reset(QThread::create([this, &port] { Serve(port); }));
    FThread->start();
    FPort = port.get_future().get();
  }
  ~THttpRepository() {
    FStop = true;
    FThread->wait();
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(FPort) + "/repo"; }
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
      QByteArray request;
      while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(2000)) request += socket->readAll();
      Answer(*socket, request.split(' ').value(1).toStdString());
      socket->disconnectFromHost();
      if (socket->state() != QAbstractSocket::UnconnectedState) socket->waitForDisconnected(2000);
    }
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
    socket.write(QByteArray::fromStdString("HTTP/1.0 " + std::to_string(route.Status) + " OK\r\nContent-Length: " +
                                           std::to_string(length) + "\r\n\r\n" + route.Body));
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(2000)) {
    }
  }

  std::mutex FLock;
  std::map<std::string, TRoute> FRoutes;
  std::unique_ptr<QThread> FThread;
  std::atomic<bool> FStop = false;
  std::atomic<int> FRequests = 0;
  quint16 FPort = 0;
};

}  // namespace vel::ide::testing
