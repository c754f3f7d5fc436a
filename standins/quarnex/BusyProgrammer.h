// A programmer application that reports itself busy: it connects to velloran's server of the
// application (a local socket named as velloran names it) and answers every query with 1.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace vel::standin {

class TBusyProgrammer {
 public:
  TBusyProgrammer() = default;
  ~TBusyProgrammer() { Stop(); }
  TBusyProgrammer(const TBusyProgrammer&) = delete;
  TBusyProgrammer& operator=(const TBusyProgrammer&) = delete;

  // Connects to the server of that name (in the temporary folder unless it is a path); false
  // when nobody listens there.
  bool Start(const std::string& serverName);
  void Stop();

 private:
  void Answer();

  int FSocket = -1;
  std::thread FThread;
};

}  // namespace vel::standin
