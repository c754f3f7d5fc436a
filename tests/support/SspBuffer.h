// The PIC18 MSSP's buffer as the test models of its modes see it: a model learns after each
// instruction whether the program wrote SSPBUF.
#pragma once

#include <cstdint>

#include "compiler/simulator/PicSimulator.h"

namespace vel::testing {

constexpr int32_t kSspBuf = 0xFC9, kSspStat = 0xFC7, kSspCon1 = 0xFC6, kSspCon2 = 0xFC5, kPir1 = 0xF9E;

class TSspBufferWatch {
 public:
  // True when the last instruction wrote SSPBUF, whatever the value. A write stores the
  // register's old value as its previous one; the mark left by Rearm differs from that old value.
  bool Written(const TPicSimulator& sim) const { return sim.PreviousRam.ReadByte(kSspBuf) != FMark; }

  // Call after each instruction, once the model has put its own answer into SSPBUF.
  void Rearm(TPicSimulator& sim) {
    FMark = static_cast<uint8_t>(sim.Ram.ReadByte(kSspBuf) ^ 0xFF);
    sim.PreviousRam.WriteByte(kSspBuf, FMark);
  }

 private:
  uint8_t FMark = 0;
};

}  // namespace vel::testing
