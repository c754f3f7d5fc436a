// One velloran per user session. The first instance holds a lock file and listens on a local
// socket that only its user may reach; a second start hands its command line to it and ends.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace vel::ide {

// Messages between instances: [uint32 message][uint32 length][length bytes], little-endian; each
// is answered by an int32. A copy-data payload is the uint32 signature followed by the data.
inline constexpr uint32_t WM_COPYDATA = 0x004A;
inline constexpr uint32_t WM_RESTORE_INSTANCE = 1025;
inline constexpr uint32_t CopyDataSignature = 0xDE1F1DAB;

// Each parameter followed by a zero byte, then one more zero byte.
std::string EncodeCommandLine(const std::vector<std::string>& params);
// The zero-terminated strings up to the empty one that ends the list (or the end of the data).
std::vector<std::string> DecodeCommandLine(std::string_view data);

// The instance name: $VELLORAN_INSTANCE when set (tests run their own instances), else
// "Velloran"; lock and socket live in the user's runtime folder.
std::string InstanceName();

// What the running instance does with the two messages.
struct TInstanceHandlers {
  std::function<int(std::string_view data)> CopyData;  // answers 1 when handled
  std::function<void()> RestoreInstance;
};

class TSingleInstance final : public QObject {
 public:
  explicit TSingleInstance(std::string name);
  ~TSingleInstance() override;

  // True when this process is the first instance: it then keeps the lock for its life.
  bool TryLock();
  // Starts answering second instances (first instance only); false when the socket cannot be
  // created. Messages are handled in the event loop.
  bool Listen(TInstanceHandlers handlers);

  // Second instance: sends the parameters (when there are any) and, when they were accepted,
  // the restore request. False when no running instance answered.
  bool ForwardToRunningInstance(const std::vector<std::string>& params) const;

  // Where the first instance listens.
  std::string SocketPath() const;
  // The process holding the lock, 0 when unknown.
  qint64 LockHolder() const;

 private:
  void Accept();
  void Serve(QLocalSocket* socket);

  std::string FName;
  std::unique_ptr<QLockFile> FLock;
  QLocalServer* FServer = nullptr;  // child
  TInstanceHandlers FHandlers;
};

enum class TInstanceStart {
  First,       // keep `instance` alive and run
  HandedOver,  // the running instance took `params`: end with code 0
  NoAnswer,    // an instance holds the lock but does not answer: say so and end
};

// Decides at start-up; a second start hands over `params` (relative names made absolute).
TInstanceStart EnsureSingleInstance(TSingleInstance& instance, const std::vector<std::string>& params);
// The text for NoAnswer, naming the process that holds the lock when it is known.
std::string NoAnswerText(const TSingleInstance& instance);

}  // namespace vel::ide
