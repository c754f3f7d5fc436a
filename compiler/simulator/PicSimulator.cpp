#include "compiler/simulator/PicSimulator.h"

#include <cstdio>

#include "compiler/frontend/symbols/Symbol.h"
#include "platform/Text.h"

namespace vel {

int32_t TPicSimulator::GetOpcode(const TDebugCodeStruct& record) {
  return static_cast<int32_t>(GetOpcodeUnsigned(record));
}

uint32_t TPicSimulator::GetOpcodeUnsigned(const TDebugCodeStruct& record) {
  uint32_t w = 0;
  const int n = record.Count > 4 ? 4 : record.Count;
  for (int i = n - 1; i >= 0; --i) w = (w << 8) | record.Bytes[static_cast<std::size_t>(i)];
  return w;
}

const TDebugCodeStruct* TPicSimulator::RecordAtByte(int64_t byteAddress) const {
  if (byteAddress < 0 || byteAddress >= static_cast<int64_t>(AddressMap.size())) return nullptr;
  return AddressMap[static_cast<std::size_t>(byteAddress)];
}

void TPicSimulator::SetRegisterBit(int32_t address, int bit, bool value) {
  const uint8_t s = ReadRam(address);
  const auto mask = static_cast<uint8_t>(1u << bit);
  WriteRam(address, value ? (s | mask) : (s & ~mask));
}

int64_t TPicSimulator::ReadWordProgramByte(int64_t index) const {
  const TDebugCodeStruct* r = RecordAtByte(index & ~int64_t{1});
  if (r != nullptr && r->Count > (index & 1)) return r->Bytes[static_cast<std::size_t>(index & 1)];
  return (index & 1) != 0 ? 0x3F : 0xFF;
}

void TPicSimulator::ReportOutOfScope() {
  char hex[32];
  std::snprintf(hex, sizeof hex, "%06llX", static_cast<unsigned long long>(PC));
  ShowError(std::string("Simulator Error: PC out of scope [0x") + hex + "]");
  Running = false;
}

// Runs the instruction at PC: empty map entries are passed one slot at a time, the handler of
// the record's kind executes it, and CurrentRecord follows the new PC. An exception stops the
// run with its message instead of letting a command retry the same instruction for ever.
int32_t TPicSimulator::Step() {
  try {
    auto inMap = [this](int64_t i) { return i >= 0 && i < static_cast<int64_t>(AddressMap.size()); };
    int64_t index = GetPCByteAddress();
    while (inMap(index) && AddressMap[static_cast<std::size_t>(index)] == nullptr) {
      NextInstructionSlot();
      index = GetPCByteAddress();
    }
    if (!inMap(index)) {
      ReportOutOfScope();
      return 0;
    }
    const int32_t status = ExecuteRecord(*AddressMap[static_cast<std::size_t>(index)]);
    if (!IsQuietStatus(status)) {
      ShowError("Simulator Error: " + std::to_string(status));
      Running = false;
    }
    AfterInstruction();
    index = GetPCByteAddress();
    if (!inMap(index)) {
      ReportOutOfScope();
      return 0;
    }
    // A jump may land on an address without a record; the next step skips forward from there.
    if (const TDebugCodeStruct* r = AddressMap[static_cast<std::size_t>(index)]) {
      CurrentRecord = r;
      CurrentFile = r->FileIndex < UnitNames.size() ? UnitNames[r->FileIndex] : std::string();
      CurrentLine = r->Line;
    }
    return 0;
  } catch (const std::exception& e) {
    ShowError(std::string("Simulator Error: ") + e.what());
    Running = false;
    return 1;
  }
}

void TPicSimulator::LoadDebugModel(const TVLBFile& file, const std::vector<std::string>& unitNames) {
  CurrentRecord = nullptr;  // it pointed into the records being replaced
  TAbstractDebuger::LoadDebugModel(file, unitNames);
  PrepareWatchSymbols();
}

int32_t TPicSimulator::ToLinearAddress(int32_t address) {
  return 0x2000 + (address - 0x20) / 128 * 80 + (address - 0x20) % 128;
}

void TPicSimulator::PrepareWatchSymbols() {
  for (TSymbol* s : Variables) {
    if (s->MemorySpace == TMemorySpace::_msLdm) s->Address = ToLinearAddress(s->Address);
    if (s->TypeKind == TSymbolTypeKind::_tkSbit && s->Owner != nullptr) s->Address = s->Owner->Address;
    if (s->TypeKind == TSymbolTypeKind::_tkFunction && s->FuncPart) LayOutFrame(*s);
  }
}

// Locals first, then parameters, each at the running offset; a local of size 0 is a bit, eight
// to a byte. A watched local or parameter is valid inside its routine's code.
void TPicSimulator::LayOutFrame(const TSymbol& routine) {
  int32_t offset = 0;
  int bits = 0;
  auto place = [&](TSymbol* v) {
    v->FrameOffset = offset;
    if (TWatchClass* w = Watches->FindEntry(v->AsmName)) {
      w->ScopeStart = routine.Address;
      w->ScopeEnd = int64_t{routine.Address} + (v->Owner == nullptr ? 0 : v->Owner->Size) - 1;
    }
    offset += v->Size;
  };
  for (TSymbol* v : *routine.FuncPart->Locals) {
    if (v->Kind != TSymbolKind::_skVariable || v->StorageClass != TStorageClass::_scAuto ||
        v->TypeKind == TSymbolTypeKind::_tkNone)
      continue;
    place(v);
    if (v->Size == 0) {
      if (bits == 7) ++offset;
      bits = (bits + 1) % 8;
    }
  }
  for (TSymbol* v : *routine.FuncPart->Params)
    if (v->Kind == TSymbolKind::_skVariable) place(v);
}

int32_t TPicSimulator::GetVariableAddress(std::string_view name) const {
  const TSymbol* s = FindWatch(name);
  return s == nullptr ? -1 : s->Address;
}

int32_t TPicSimulator::Stop(int32_t result) {
  Running = false;
  return result;
}

int32_t TPicSimulator::Reset() {
  HardwareActive = false;
  FreshCommand = true;
  PC = 0;
  Ram.Clear();
  PreviousRam.Clear();
  // After the images are cleared, so a family may give registers their power-on values.
  ClearFamilyState();
  Step();
  SkipStartupJumps();
  if (CurrentRecord != nullptr && CurrentRecord->Flags != 256) {
    Running = true;
    SessionActive = true;
    const int32_t unit = CurrentRecord->FileIndex;
    // Start-up code may wait for something the simulator never does (a hardware flag).
    constexpr int32_t kResetStepLimit = 1000000;
    for (int32_t steps = 0; steps < kResetStepLimit; ++steps) {
      Step();
      if (DisassemblyMode || !Running || IsBreakpointHit()) break;
      if (CurrentRecord->FileIndex == unit && CurrentRecord->Flags == 256) break;
    }
    Running = false;
  }
  return 0;
}

// Delay loops of the compiler count down R13 (innermost) to R10; level k is the pair
// DECFSZ R(13-k),F / GOTO PC at slots 2k and 2k+1 after PC, loaded by MOVLW/MOVWF pairs before.
bool TPicSimulator::TryFastForwardDelay() {
  if (!IsCounterDecrement(0, "R13") || !IsBranchBackToPC(1)) return false;
  int64_t init[4] = {FindCounterInit(13), 0, 0, 0};
  if (init[0] < 0) return false;
  int levels = 1;
  for (int k = 1; k <= 3; ++k) {
    const int counter = 13 - k;
    if (!IsCounterDecrement(2 * k, "R" + std::to_string(counter)) || !IsBranchBackToPC(2 * k + 1)) break;
    const int32_t v = FindCounterInit(counter);
    if (v < 0) break;
    init[k] = v;
    ++levels;
  }
  // A counter loaded with 0 counts 256.
  for (int64_t& v : init)
    if (v == 0) v = 256;
  constexpr int64_t kLevelCycles[4] = {3, 770, 197122, 50463234};
  int64_t cycles = 2 * levels;
  for (int k = 0; k < levels; ++k) cycles += kLevelCycles[k] * (init[k] - 1);
  AdvanceInstructions(2 * levels);
  // The executed loop leaves every counter at 0.
  for (int k = 0; k < levels; ++k) WriteRam(GetVariableAddress("R" + std::to_string(13 - k)), 0);
  AddCycles(cycles);
  return true;
}

}  // namespace vel
