// An HTTPS server on 127.0.0.1 for the update check's tests, with the test certificates of
// tests/fixtures/update. It answers GET requests from a table of paths (404 for the rest) and
// counts the requests per path. It runs on the thread that made it, whose event loop must run.
#pragma once

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <map>
#include <string>
#include <utility>

namespace vel::ide::testing {

// VEL_SOURCE_DIR must be defined by the build as a string literal.
inline std::string UpdateFixture(const std::string& name) {
  return std::string(VEL_SOURCE_DIR) + "/tests/fixtures/update/" + name;
}

class TUpdateServer {
 public:
  // `certificate` names the fixture pair "<name>.pem" / "<name>.key".
  explicit TUpdateServer(const std::string& certificate = "server") {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // value(0) gives a null certificate when the file is missing or empty, so a wrong fixture name
    // shows up only when a client connects.
    config.setLocalCertificate(
        QSslCertificate::fromPath(QString::fromStdString(UpdateFixture(certificate + ".pem"))).value(0));
    QFile keyFile(QString::fromStdString(UpdateFixture(certificate + ".key")));
    // The key is read as RSA, so a fixture pair must use an RSA key.
    if (keyFile.open(QIODevice::ReadOnly)) config.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    FServer.setSslConfiguration(config);
    // This signal comes once the connection is queued, which for a TLS server is after the
    // handshake, so Accept finds a socket ready for plain reads.
    QObject::connect(&FServer, &QTcpServer::pendingConnectionAvailable, &FServer, [this] { Accept(); });
    // Port 0 lets the system pick a free port, which Url reads back. Take the URL before Stop,
    // because a closed server reports port 0.
    FServer.listen(QHostAddress::LocalHost, 0);
  }

  // A second call for the same path replaces the answer, so a test can change it between requests.
  void Serve(const std::string& path, std::string body, int status = 200) {
    FRoutes[path] = {status, std::move(body)};
  }
  std::string Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(FServer.serverPort()) + path;
  }
  int Requests(const std::string& path) const {
    const auto found = FCounts.find(path);
    return found == FCounts.end() ? 0 : found->second;
  }
  void Stop() { FServer.close(); }

 private:
  void Accept() {
    while (FServer.hasPendingConnections()) {
      QTcpSocket* socket = FServer.nextPendingConnection();
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(*socket); });
    }
  }

  // A request may arrive in pieces, so they are gathered per socket until the blank line that ends
  // the head.
  void Answer(QTcpSocket& socket) {
    QByteArray& request = FPending[&socket];
    request += socket.readAll();
    if (!request.contains("\r\n\r\n")) return;
    // The words are copies, which lets the next line erase the entry `request` refers to. "GET /a
    // HTTP/1.1" gives "/a" as the second word.
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    FPending.erase(&socket);
    const std::string path = words.size() >= 2 ? words[1].toStdString() : std::string();
    // Counted before the lookup, so paths answered with 404 are counted too.
    ++FCounts[path];
    const auto found = FRoutes.find(path);
    const std::pair<int, std::string> route =
        found == FRoutes.end() ? std::pair{404, std::string("not found")} : found->second;
    const std::string head =
        "HTTP/1.1 " + std::to_string(route.first) + (route.first == 200 ? " OK" : " Error") +
        "\r\nContent-Length: " + std::to_string(route.second.size()) + "\r\nConnection: close\r\n\r\n";
    socket.write(QByteArray::fromStdString(head + route.second));
    // Closes only after the pending bytes are written, so the answer is not cut short.
    socket.disconnectFromHost();
  }

  QSslServer FServer;
  std::map<std::string, std::pair<int, std::string>> FRoutes;
  std::map<std::string, int> FCounts;
  std::map<QTcpSocket*, QByteArray> FPending;
};

}  // namespace vel::ide::testing
