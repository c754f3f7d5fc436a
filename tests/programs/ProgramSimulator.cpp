#include "tests/programs/ProgramSimulator.h"

#include <cctype>
#include <sstream>

#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "ide/debugger/Pic16EnhSimulator.h"

namespace vel::testing {

namespace {

std::unique_ptr<TPicSimulator> CreateSimulator(const TMcuInfoPIC& mcu) {
  if (mcu.Family == 2) return std::make_unique<TPic18Simulator>(static_cast<const TMcuInfoPIC18*>(&mcu));
  if (mcu.Family == 1) return std::make_unique<TPIC16_Enh_Simulator>(static_cast<const TMcuInfoPIC16*>(&mcu));
  return std::make_unique<TPic16Simulator>(static_cast<const TMcuInfoPIC16*>(&mcu));
}

std::string Hex(int64_t value) {
  std::ostringstream s;
  s << "0x" << std::hex << std::uppercase << value;
  return s.str();
}

}  // namespace

TProgramSimulator::TProgramSimulator(const std::string& device, const std::string& debugFile)
    : FMcu(CreateMcuInfo(device)) {
  FMcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device + ".vdev");
  FSim = CreateSimulator(*FMcu);
  FSim->OnError = [this](const std::string& e) { FErrors.push_back(e); };
  FSim->SetBreakpointList(&FBreakpoints);
  FSim->LoadDebugInfo(debugFile);
}

TGlobals TProgramSimulator::Globals() const {
  TGlobals globals;
  for (const TSymbol* s : FSim->Variables) {
    if (s->Kind != TSymbolKind::_skVariable || !s->AsmName.starts_with("_")) continue;
    std::string name = s->AsmName.substr(1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool bit = s->TypeKind == TSymbolTypeKind::_tkBit;
    globals[name] = {
        .Address = s->Address, .Size = s->Size, .Bit = bit ? s->BitNumber : -1, .Kind = s->TypeKind};
  }
  return globals;
}

std::string TProgramSimulator::RunToEnd(int64_t endAddress, int64_t cycles) {
  TBreakPoint end;
  end.Address = endAddress;
  end.Type = 1;
  FBreakpoints = {end};
  FSim->Reset();
  while (FSim->PC != endAddress && FSim->CycleTotal < cycles && FErrors.empty()) {
    const int64_t before = FSim->CycleTotal;
    FSim->Run();
    if (FSim->CycleTotal == before && FSim->PC != endAddress) {
      FErrors.push_back("the simulator stopped");
      break;
    }
  }
  if (FSim->PC == endAddress) return {};
  std::string reason =
      FErrors.empty() ? "did not finish within " + std::to_string(cycles) + " cycles" : FErrors.front();
  return reason + " (PC " + Hex(FSim->PC) + ", cycle " + std::to_string(FSim->CycleTotal) + ")";
}

}  // namespace vel::testing
