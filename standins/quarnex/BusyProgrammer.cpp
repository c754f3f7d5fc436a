/*
 * Connects to a local stream socket and answers the queries that arrive there from a thread of its
 * own. Messages and replies are 8 bytes each, and a reply holds a sender id and a value, both
 * little-endian. Stop ends the thread before it closes the socket that the thread reads.
 */
#include "standins/quarnex/BusyProgrammer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vel::standin {

namespace {

// The sender id of the busy programmer's messages: never velloran's own.
constexpr int32_t kProgrammerId = -2;

// A stream may deliver a message in pieces, so reading goes on until it is complete; 0 bytes means
// the other side has closed.
bool ReadAll(int socket, uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t got = read(socket, bytes, count);
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

bool TBusyProgrammer::Start(const std::string& serverName) {
  Stop();
  std::string path = serverName;
  if (!path.starts_with("/")) {
    const char* folder = std::getenv("TMPDIR");
    path = std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") + "/" + serverName;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Equal length is refused too, since the terminating zero needs a place.
  if (path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  FSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (FSocket < 0) return false;
  if (connect(FSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    close(FSocket);
    FSocket = -1;
    return false;
  }
  FThread = std::thread([this] { Answer(); });
  return true;
}

void TBusyProgrammer::Stop() {
  // Shutting down wakes the thread from its blocking read, so the join can end. The descriptor is
  // closed only after that, when the thread no longer uses it.
  if (FSocket >= 0) shutdown(FSocket, SHUT_RDWR);
  if (FThread.joinable()) FThread.join();
  if (FSocket >= 0) close(FSocket);
  FSocket = -1;
}

void TBusyProgrammer::Answer() {
  uint8_t message[8];
  while (ReadAll(FSocket, message, sizeof(message))) {
    if (message[4] != 63 || message[5] != 0 || message[6] != 0 || message[7] != 0) continue;
    uint8_t reply[8];
    for (int b = 0; b < 4; ++b) {
      // -2 goes out as FE FF FF FF, followed by the value 1 as 01 00 00 00.
      reply[b] = static_cast<uint8_t>(static_cast<uint32_t>(kProgrammerId) >> (8 * b));
      reply[4 + b] = b == 0 ? 1 : 0;
    }
    if (write(FSocket, reply, sizeof(reply)) != static_cast<ssize_t>(sizeof(reply))) return;
  }
}

}  // namespace vel::standin
