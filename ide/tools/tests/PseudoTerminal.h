// A pseudo-terminal pair for the terminal's tests: the window opens the slave's path, the test
// plays the board on the master.
#pragma once

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "tests/support/StateWait.h"

namespace vel::ide::testing {

class TPty {
 public:
  TPty() {
    int slave = -1;
    std::array<char, 128> name{};
    if (openpty(&FMaster, &slave, name.data(), nullptr, nullptr) != 0) return;
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    ::close(slave);
    SlavePath = name.data();
  }
  ~TPty() { CloseMaster(); }
  TPty(const TPty&) = delete;
  TPty& operator=(const TPty&) = delete;

  int Master() const { return FMaster; }
  void CloseMaster() {
    if (FMaster >= 0) ::close(FMaster);
    FMaster = -1;
  }
  void Write(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t n = ::write(FMaster, bytes.data(), bytes.size());
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // What the master reads until `count` bytes came or the time is up, the GUI running meanwhile;
  // a limit shorter than the state wait only where no more bytes are what is checked.
  std::string Read(std::size_t count, std::chrono::milliseconds limit = vel::testing::StateWait) const {
    std::string bytes;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (bytes.size() < count && std::chrono::steady_clock::now() < end) {
      pollfd p{.fd = FMaster, .events = POLLIN, .revents = 0};
      if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN) != 0) {
        std::array<char, 4096> block{};
        const ssize_t n = ::read(FMaster, block.data(), block.size());
        if (n > 0) bytes.append(block.data(), static_cast<std::size_t>(n));
      }
      QCoreApplication::processEvents();
    }
    return bytes;
  }

  std::string SlavePath;

 private:
  int FMaster = -1;
};

}  // namespace vel::ide::testing
