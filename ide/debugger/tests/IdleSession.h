// A debug session for tests whose commands do nothing: tests set its fields as a halt would.
#pragma once

#include <string>

#include "compiler/simulator/AbstractDebuger.h"

namespace vel::ide {

class TIdleSession : public TAbstractDebuger {
 public:
  int32_t Step() override { return 0; }
  void SyncDisplayMode() override {}
  int32_t Reset() override { return 0; }
  int32_t StepOver() override { return 0; }
  int32_t StepInto() override { return 0; }
  int32_t StepOut() override { return 0; }
  int32_t Run() override { return 0; }
  int32_t RunToCursor(const std::string&, int32_t) override { return 0; }
  int32_t Stop(int32_t) override { return 0; }
  int32_t CheckAfterHalt() override { return 0; }
};

}  // namespace vel::ide
