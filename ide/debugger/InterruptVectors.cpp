/*
 * Picks the vector list a device offers, formats its rows and sends the chosen number into the
 * simulator. The number must come from the Address of an offered vector, because for a PIC18 its
 * meaning follows from which list was picked.
 */
#include "ide/debugger/InterruptVectors.h"

#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "platform/Numbers.h"

namespace vel::ide {

bool OffersVectorTable(const TMcuInfoPIC& mcu) {
  // The family is tested first because the cast holds for that family alone.
  return mcu.Family == 2 && TPic18Simulator::UsesVectorTable(static_cast<const TMcuInfoPIC18*>(&mcu));
}

const std::vector<TMcuVector>& OfferedVectors(const TMcuInfoPIC& mcu) {
  if (OffersVectorTable(mcu)) return static_cast<const TMcuInfoPIC18&>(mcu).GetVectorList();
  return mcu.GetInterruptVectors();
}

std::optional<int64_t> OnlyOfferedVector(const TMcuInfoPIC& mcu) {
  const std::vector<TMcuVector>& vectors = OfferedVectors(mcu);
  if (vectors.size() != 1) return std::nullopt;
  return vectors.front().Address;
}

std::string InterruptRowText(const TMcuVector& vector) {
  return "0x" + IntToHex(vector.Address, 4) + " : " + vector.Name;
}

void JumpToInterrupt(TPicSimulator& simulator, int64_t number) {
  // A simulator of none of the three types is left untouched.
  if (auto* pic18 = dynamic_cast<TPic18Simulator*>(&simulator)) return pic18->JumpToInterrupt(number);
  if (auto* enhanced = dynamic_cast<TPIC16_Enh_Simulator*>(&simulator)) return enhanced->JumpToInterrupt();
  if (auto* pic16 = dynamic_cast<TPic16Simulator*>(&simulator)) pic16->JumpToInterrupt();
}

}  // namespace vel::ide
