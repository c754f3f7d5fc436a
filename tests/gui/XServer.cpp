#include "tests/gui/XServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

// The screen every scenario is laid out for.
constexpr const char* ScreenSize = "1280x800x24";

}  // namespace

// Xvfb takes the first free display number and writes it to the descriptor named by -displayfd.
TXServer::TXServer() {
  int fds[2];
  if (pipe(fds) != 0) return;
  FServer = fork();
  if (FServer == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", ScreenSize, "-nolisten", "tcp", nullptr);
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c = 0;
  while (FServer > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) FDisplay = ":" + number;
}

TXServer::~TXServer() {
  if (FServer <= 0) return;
  kill(FServer, SIGTERM);
  waitpid(FServer, nullptr, 0);
}
