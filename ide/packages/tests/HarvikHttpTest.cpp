// The package library over an http repository: a server on 127.0.0.1 in the test that answers,
// fails, cuts a body short, drops the connection or answers late.
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <future>
#include <map>

#include "ide/packages/tests/PackageFixture.h"
#include "ide/packages/tests/ZipBuilder.h"

namespace vel::ide::testing {
namespace {

struct TRoute {
  std::string Body;
  int Status = 200;
  bool Truncate = false;  // Content-Length says more than comes
  bool Drop = false;      // the connection closes without an answer
  int DelayMs = 0;
};

class THttpRepository {
 public:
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

 private:
  void Serve(std::promise<quint16>& port) {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    port.set_value(server.serverPort());
    while (!FStop) {
      if (!server.waitForNewConnection(20)) continue;
      std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
      QByteArray request;
      while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(2000)) request += socket->readAll();
      Answer(*socket, request.split(' ').value(1).toStdString());
      socket->disconnectFromHost();
      if (socket->state() != QAbstractSocket::UnconnectedState) socket->waitForDisconnected(2000);
    }
  }
  void Answer(QTcpSocket& socket, const std::string& path) {
    const auto found = FRoutes.find(path);
    if (found == FRoutes.end()) {
      socket.write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
      socket.waitForBytesWritten(2000);
      return;
    }
    const TRoute& route = found->second;
    if (route.Drop) return;
    QThread::msleep(static_cast<unsigned long>(route.DelayMs));
    const std::size_t length = route.Body.size() + (route.Truncate ? 1000 : 0);
    socket.write(QByteArray::fromStdString("HTTP/1.0 " + std::to_string(route.Status) + " OK\r\nContent-Length: " +
                                           std::to_string(length) + "\r\n\r\n" + route.Body));
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(2000)) {
    }
  }

  std::map<std::string, TRoute> FRoutes;
  std::unique_ptr<QThread> FThread;
  std::atomic<bool> FStop = false;
  quint16 FPort = 0;
};

const std::string HttpDisplayZip = MakeZip({Entry("Uses/Display.vlb", "unit code")});

class HarvikHttp : public THarvikFixture {};

TEST_F(HarvikHttp, SyncAndInstallFromAnAddressAnsweringLate) {
  THttpRepository server({{"/repo/index.xml", {.Body = IndexXml({Pkg(3, "1.0", "Display", "Display.vpkg")}), .DelayMs = 200}},
                          {"/repo/Display.vpkg", {.Body = HttpDisplayZip}}});
  SetRepository(server.Address());
  Load();
  Sync();
  Run([&] { return FEntries.installPackage(3); }, "install 1 3");
  EXPECT_EQ(vel::testing::ReadFileText(Packages() + "Display/Uses/Display.vlb"), "unit code");
}

// A failed download says why, still ends with its callbacks, and changes nothing.
TEST_F(HarvikHttp, FailedDownloadsChangeNothing) {
  const std::string index = IndexXml({Pkg(4, "1.0", "Missing", "Missing.vpkg"), Pkg(5, "1.0", "Short", "Short.vpkg"),
                                      Pkg(6, "1.0", "Dropped", "Dropped.vpkg")});
  THttpRepository server({{"/repo/index.xml", {.Body = index}},
                          {"/repo/Short.vpkg", {.Body = HttpDisplayZip, .Truncate = true}},
                          {"/repo/Dropped.vpkg", {.Body = "", .Status = 200, .Truncate = false, .Drop = true, .DelayMs = 0}}});
  SetRepository(server.Address());
  Load();
  Sync();
  const auto before = Tree(Packages());
  const struct {
    int Id;
    std::string Why;
  } cases[] = {{4, "404 Not Found"}, {5, "Incomplete download"}, {6, "No answer"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    const auto events = Run([&] { return FEntries.installPackage(c.Id); }, "install 1 " + std::to_string(c.Id));
    const auto status =
        std::find_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("status "); });
    ASSERT_NE(status, events.end());
    EXPECT_NE(status->find(c.Why), std::string::npos) << *status;
    EXPECT_EQ(Tree(Packages()), before);
  }
}

TEST_F(HarvikHttp, SyncFromAnAddressThatFailsTellsFalse) {
  THttpRepository server({});
  SetRepository(server.Address());
  Load();
  Sync("loaded 0");
  EXPECT_FALSE(std::filesystem::exists(Packages() + "parcelon_api/packages.snapling"));
}

}  // namespace
}  // namespace vel::ide::testing
