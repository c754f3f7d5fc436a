// A serial port in memory: open as told, records what is written, lists the ports it is given.
#pragma once

#include <string>
#include <vector>

#include "ide/tools/SerialPort.h"

namespace vel::ide {

class TFakeSerialPort final : public TSerialPort {
 public:
  std::vector<std::string> Ports;
  std::string OpenError;  // Open fails with it when set
  TPortSettings Settings;
  std::string Written;
  int Writes = 0;
  bool Rts = false, Dtr = false;

  std::vector<std::string> PortNames() const override { return Ports; }
  std::string Open(const TPortSettings& settings) override {
    Settings = settings;
    FOpen = OpenError.empty();
    return OpenError;
  }
  void Close() override { FOpen = false; }
  bool IsOpen() const override { return FOpen; }
  void SetFlowControl(TFlowControl flow) override { Settings.FlowControl = flow; }
  void SetRts(bool on) override { Rts = on; }
  void SetDtr(bool on) override { Dtr = on; }
  std::string Write(std::string_view bytes) override {
    Written.append(bytes);
    ++Writes;
    return {};
  }

 private:
  bool FOpen = false;
};

}  // namespace vel::ide
