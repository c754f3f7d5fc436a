// The programmer applications' bus: one local server per application, named after it with
// " App ICD Msg", to which the application connects. A message is two little-endian int32: the
// sender's id (its process id) and the value; velloran sends a message to every connection of
// the application's server and hears what the applications send it.
#pragma once

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace vel::icd {

class TProgrammerBus : public QObject {
  Q_OBJECT

 public:
  static constexpr int AppCount = 6;
  // The applications' names, 1 to 6.
  static const std::array<const char*, AppCount> AppNames;
  // The server name of application `app` (1-6): its name, " App ICD Msg" and the suffix.
  static std::string ServerName(int app, const std::string& suffix);

  // The suffix keeps the servers of one user, or one test, apart ("." and the user id).
  explicit TProgrammerBus(const std::string& suffix, QObject* parent = nullptr);
  ~TProgrammerBus() override;

  // The application's server is listening.
  bool IsRegistered(int app) const;
  // Sends the message to every connection of the application; false when nobody listens.
  bool Post(int app, int32_t value);
  int32_t OwnId() const { return FOwnId; }

  // A message that arrived by the application's server: (app, sender, value).
  std::function<void(int, int32_t, int32_t)> OnMessage;

 private:
  void Accept(int app);
  void Read(int app, QLocalSocket* socket);

  std::array<std::unique_ptr<QLocalServer>, AppCount> FServers;
  int32_t FOwnId;
};

}  // namespace vel::icd
