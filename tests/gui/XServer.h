// The X server of a run of the Xvfb test: an Xvfb started on a display number it picks itself
// (so that runs started at the same moment on one machine never take the same one) and ended with
// the run.
#pragma once

#include <sys/types.h>

#include <string>

class TXServer {
 public:
  TXServer();
  ~TXServer();
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;

  // ":N", empty when the server did not start.
  const std::string& Display() const { return FDisplay; }

 private:
  pid_t FServer = 0;
  std::string FDisplay;
};
