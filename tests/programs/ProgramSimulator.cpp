/*
 * Runs a built program on the simulator of its device's family and reports in words why it did not
 * get to its end. Construction chooses the simulator, hooks up error collection and loads the
 * debug file; after that the program can be run at full speed to a breakpoint or stepped line by
 * line. Both ways start with a reset and share the breakpoint list and the collected errors. An
 * error stays for the life of the object and also ends a later run, so a fresh start needs a new
 * object.
 */
#include "tests/programs/ProgramSimulator.h"

#include <cctype>
#include <map>
#include <sstream>

#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"

namespace vel::testing {

namespace {

// The casts are unchecked, so Family has to agree with the real type of the description.
std::unique_ptr<TPicSimulator> CreateSimulator(const TMcuInfoPIC& mcu) {
  if (mcu.Family == 2) return std::make_unique<TPic18Simulator>(static_cast<const TMcuInfoPIC18*>(&mcu));
  if (mcu.Family == 1) return std::make_unique<TPIC16_Enh_Simulator>(static_cast<const TMcuInfoPIC16*>(&mcu));
  return std::make_unique<TPic16Simulator>(static_cast<const TMcuInfoPIC16*>(&mcu));
}

// A PIC18 with a vector table dispatches its interrupts through it when `vectorTable` is set.
const TMcuInfoPIC& DeviceDescription(const std::string& device, bool vectorTable) {
  // Descriptions are kept until the process ends, which lets simulators hold plain references to
  // them. The vector setting is part of the key because it changes the description itself.
  static std::map<std::pair<std::string, bool>, std::unique_ptr<TMcuInfoPIC>> loaded;
  std::unique_ptr<TMcuInfoPIC>& mcu = loaded[{device, vectorTable}];
  if (!mcu) {
    mcu = CreateMcuInfo(device);
    mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device + ".vdev");
    if (auto* pic18 = dynamic_cast<TMcuInfoPIC18*>(mcu.get()); pic18 && vectorTable) pic18->SetVectorMode(1);
  }
  return *mcu;
}

std::string Hex(int64_t value) {
  std::ostringstream s;
  s << "0x" << std::hex << std::uppercase << value;
  return s.str();
}

}  // namespace

// A label stays pending over blank and source lines until the next address line takes it: "loop:"
// followed later by "0x0012 ..." gives 0x12. Several labels in a row give one address.
std::set<int64_t> LabelledAddresses(const std::string& listing) {
  std::set<int64_t> labels;
  std::istringstream in(listing);
  bool labelled = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("0x")) {
      if (labelled) labels.insert(std::stoll(line.substr(0, 10), nullptr, 16));
      labelled = false;
    } else if (!line.empty() && line.back() == ':' && line.find(' ') == std::string::npos) {
      labelled = true;
    }
  }
  return labels;
}

TProgramSimulator::TProgramSimulator(const std::string& device, const std::string& debugFile,
                                     bool vectorTable)
    : FMcu(DeviceDescription(device, vectorTable)), FSim(CreateSimulator(FMcu)) {
  // The callback holds this object's address, so the object must not be moved. It is set before
  // the load so that an error reported by the load is kept.
  FSim->OnError = [this](const std::string& e) { FErrors.push_back(e); };
  FSim->SetBreakpointList(&FBreakpoints);
  FSim->LoadDebugInfo(debugFile);
}

TGlobals TProgramSimulator::Globals() const {
  TGlobals globals;
  for (const TSymbol* s : FSim->Variables) {
    // "_Count" becomes "count", the lower-case form in which the expected values are named too.
    // Symbols without the underscore are left out.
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
  // The list is refilled in place: the simulator was given its address once, at construction.
  FBreakpoints = {end};
  FSim->Reset();
  while (FSim->PC != endAddress && FSim->CycleTotal < cycles && FErrors.empty()) {
    const int64_t before = FSim->CycleTotal;
    FSim->Run();
    // A run that used no cycles would repeat forever, as the cycle limit could never be reached.
    if (FSim->CycleTotal == before && FSim->PC != endAddress) {
      FErrors.push_back("the simulator stopped");
      break;
    }
  }
  if (FSim->PC == endAddress) return {};
  std::string reason =
      FErrors.empty() ? "did not finish within " + std::to_string(cycles) + " cycles" : FErrors.front();
  return reason + " (" + Position() + ")";
}

std::string TProgramSimulator::Position() const {
  std::string at = "PC " + Hex(FSim->PC) + ", cycle " + std::to_string(FSim->CycleTotal);
  if (const TDebugCodeStruct* r = FSim->CurrentRecord; r != nullptr)
    at += ", file " + std::to_string(r->FileIndex) + " line " + std::to_string(r->Line) +
          (AtLineStart() ? " (line start)" : " (inside the line)");
  return at;
}

bool TProgramSimulator::AtLineStart() const {
  const TDebugCodeStruct* r = FSim->CurrentRecord;
  const int64_t byte = FSim->GetPCByteAddress();
  if (r == nullptr || byte < 0 || byte >= static_cast<int64_t>(FSim->AddressMap.size()) ||
      FSim->AddressMap[static_cast<std::size_t>(byte)] != r)
    return false;
  for (int64_t b = byte - 1; b >= 0; --b) {
    const TDebugCodeStruct* before = FSim->AddressMap[static_cast<std::size_t>(b)];
    // Bytes of the same record and bytes without a record say nothing about the line before, so
    // the walk goes on.
    if (before == nullptr || before == r) continue;
    return before->FileIndex != r->FileIndex || before->Line != r->Line;
  }
  // With no record before it, PC's record is the first of the program and so starts its line.
  return true;
}

std::string TProgramSimulator::StepLinesToEnd(int64_t endAddress, int64_t cycles,
                                              const std::set<int64_t>& labels, int& lines) {
  lines = 0;
  FBreakpoints.clear();
  FSim->Reset();
  const TDebugCodeStruct* first = FSim->CurrentRecord;
  if (first == nullptr || !AtLineStart()) return "reset stopped outside a line start (" + Position() + ")";
  // The file where reset stops is taken as main's; later stops must lie in it.
  const uint16_t mainFile = first->FileIndex;
  FSim->Running = true;  // as the debugger runs its commands
  while (FSim->PC != endAddress) {
    if (!FErrors.empty() || !FSim->Running)
      return (FErrors.empty() ? "the run stopped" : FErrors.front()) + " (" + Position() + ")";
    if (FSim->CycleTotal >= cycles) return "did not finish within " + std::to_string(cycles) + " cycles";
    if (FSim->StepOver() != 0) continue;  // the command goes on after its quota
    ++lines;
    const TDebugCodeStruct* r = FSim->CurrentRecord;
    // Tested before the position, since the end address need not be the start of a line.
    if (FSim->PC == endAddress) break;
    if (r == nullptr || r->FileIndex != mainFile || (!AtLineStart() && !labels.contains(FSim->PC)))
      return "step " + std::to_string(lines) + " stopped outside a line start of file " +
             std::to_string(mainFile) + " (" + Position() + ")";
  }
  return {};
}

}  // namespace vel::testing
