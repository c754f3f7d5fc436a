/*
 * Runs one local socket server per programmer application and exchanges 8-byte messages with
 * whatever connects. The constructor opens the servers, Accept hooks up each new socket, and Read
 * cuts the incoming bytes into messages for OnMessage. Post goes the other way and writes one
 * message to the application's connected sockets. Application numbers start at 1, while the server
 * array is indexed from 0.
 */
#include "ide/debugger/icd/ProgrammerBus.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace vel::icd {

const std::array<const char*, TProgrammerBus::AppCount> TProgrammerBus::AppNames = {
    "Pindrel Prog", "Pindrel Prog24", "Pindrel Prog30", "Pindrel ProgJK", "Pindrel Prog32", "Pindrel Suite"};

std::string TProgrammerBus::ServerName(int app, const std::string& suffix) {
  return std::string(AppNames[static_cast<std::size_t>(app - 1)]) + " App ICD Msg" + suffix;
}

TProgrammerBus::TProgrammerBus(const std::string& suffix, QObject* parent)
    : QObject(parent), FOwnId(static_cast<int32_t>(getpid())) {
  for (int app = 1; app <= AppCount; ++app) {
    auto server = std::make_unique<QLocalServer>();
    // The option takes effect when the server starts listening, so it is set before listen().
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A failed listen leaves this slot null; IsRegistered and Post then report false for that
    // application, and the others still start.
    if (!server->listen(QString::fromStdString(ServerName(app, suffix)))) continue;
    connect(server.get(), &QLocalServer::newConnection, this, [this, app] { Accept(app); });
    FServers[static_cast<std::size_t>(app - 1)] = std::move(server);
  }
}

TProgrammerBus::~TProgrammerBus() = default;

bool TProgrammerBus::IsRegistered(int app) const {
  return FServers[static_cast<std::size_t>(app - 1)] != nullptr;
}

void TProgrammerBus::Accept(int app) {
  QLocalServer* server = FServers[static_cast<std::size_t>(app - 1)].get();
  while (QLocalSocket* socket = server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, app, socket] { Read(app, socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void TProgrammerBus::Read(int app, QLocalSocket* socket) {
  // One readyRead can cover several messages, hence the loop. Fewer than 8 bytes stay buffered in
  // the socket until the rest arrives.
  while (socket->bytesAvailable() >= 8) {
    const QByteArray bytes = socket->read(8);
    auto at = [&](int i) {
      uint32_t v = 0;
      // The uint8_t cast stops a byte such as 0xFF from being sign-extended over the higher bytes.
      for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + b])) << (8 * b);
      return static_cast<int32_t>(v);
    };
    if (OnMessage) OnMessage(app, at(0), at(4));
  }
}

bool TProgrammerBus::Post(int app, int32_t value) {
  QLocalServer* server = FServers[static_cast<std::size_t>(app - 1)].get();
  if (server == nullptr) return false;
  // Connections made since the events were last processed take part as well.
  for (int n = 0; n < AppCount * 4 && server->waitForNewConnection(0); ++n) Accept(app);
  QByteArray bytes(8, 0);
  for (int b = 0; b < 4; ++b) {
    bytes[b] = static_cast<char>(static_cast<uint32_t>(FOwnId) >> (8 * b));
    bytes[4 + b] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * b));
  }
  bool sent = false;
  // Qt makes accepted sockets children of their server, so no separate list is kept. A closed
  // socket may still be among them until its deleteLater runs, which is why the state is checked.
  for (QLocalSocket* socket : server->findChildren<QLocalSocket*>()) {
    if (socket->state() != QLocalSocket::ConnectedState) continue;
    socket->write(bytes);
    socket->flush();
    sent = true;
  }
  return sent;
}

}  // namespace vel::icd
