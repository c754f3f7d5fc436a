#include "ide/debugger/icd/Pic18IcdDebugger.h"

#include <algorithm>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "ide/debugger/icd/FormDbg.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::icd {

namespace {

constexpr int32_t kRcall = Opc(TP18Op::RCALL);
constexpr int32_t kCall = Opc(TP18Op::CALL);
constexpr int32_t kGoto = Opc(TP18Op::GOTO);
constexpr int32_t kBra = Opc(TP18Op::BRA);

// The conditional branches BC .. BZ, BRA among them, and GOTO.
bool IsBranchKind(int32_t k) {
  return (k >= Opc(TP18Op::BC) && k <= Opc(TP18Op::BZ)) || k == kGoto;
}
bool IsCallKind(int32_t k) {
  return k == kCall || k == kRcall;
}
bool IsSkipKind(int32_t k) {
  return k == Opc(TP18Op::DECFSZ) || k == Opc(TP18Op::DCFSNZ) || k == Opc(TP18Op::INCFSZ) ||
         k == Opc(TP18Op::INFSNZ) || k == Opc(TP18Op::BTFSC) || k == Opc(TP18Op::BTFSS);
}
bool IsReturnKind(int32_t k) {
  return k == Opc(TP18Op::RETFIE) || k == Opc(TP18Op::RETLW) || k == Opc(TP18Op::RETURN);
}
bool IsFlowKind(int32_t k) {
  return IsSkipKind(k) || IsBranchKind(k) || IsCallKind(k) || IsReturnKind(k);
}
// A line this many bytes long is stepped with breakpoints even without loops or calls.
constexpr int64_t kLongLine = 512;
// Only the first rows of the breakpoints window reach the target.
constexpr std::size_t kBreakpointRows = 16;

}  // namespace

int64_t Pic18Target(const TDebugCodeStruct& record, int64_t address) {
  const int32_t word = record.Bytes[0] | record.Bytes[1] << 8;
  int32_t offset = 0;
  switch (record.Opcode) {
    case kBra:
    case kRcall:
      offset = word & 0x7FF;
      TAbstractDebuger::SignExtend(offset, 11);
      return address + 2 + 2 * int64_t{offset};
    case kCall:
    case kGoto:
      if (record.Count < 4) return 0;
      return int64_t{(record.Bytes[2] | record.Bytes[3] << 8) & 0xFFF} << 9 | int64_t{word & 0xFF} << 1;
    default:
      offset = word & 0xFF;
      TAbstractDebuger::SignExtend(offset, 8);
      return address + 2 + 2 * int64_t{offset};
  }
}

TPic18ICDDebugger::TPic18ICDDebugger(const TMcuInfoPIC18* mcu) : TPicSimulator(mcu) {
  FPCInBytes = true;
}

const TDebugCodeStruct* TPic18ICDDebugger::RecordAt(int64_t address) const {
  return RecordAtByte(address);
}

int32_t TPic18ICDDebugger::KindAt(int64_t address) const {
  const TDebugCodeStruct* r = RecordAt(address);
  return r == nullptr ? -1 : r->Opcode;
}

int64_t TPic18ICDDebugger::PrevInstruction(int64_t address) const {
  for (int64_t a = address - 2; a >= 0; a -= 2)
    if (RecordAt(a) != nullptr) return a;
  return -1;
}

int64_t TPic18ICDDebugger::NextInstruction(int64_t address) const {
  for (int64_t a = address + 2; a < static_cast<int64_t>(AddressMap.size()); a += 2)
    if (RecordAt(a) != nullptr) return a;
  return -1;
}

bool TPic18ICDDebugger::IsInFile(const TDebugCodeStruct& record, const std::string& fileName) const {
  return record.FileIndex < UnitNames.size() &&
         SameFileName(ExtractFileName(UnitNames[record.FileIndex]), ExtractFileName(fileName));
}

bool TPic18ICDDebugger::SameLine(int64_t address, const TDebugCodeStruct& line) const {
  const TDebugCodeStruct* r = RecordAt(address);
  return r != nullptr && r->FileIndex == line.FileIndex && r->Line == line.Line;
}

void TPic18ICDDebugger::Classify(const TDebugCodeStruct* record, int64_t address) {
  if (record == nullptr) return;
  if (IsBranchKind(record->Opcode)) BranchList.push_back({record, address});
  if (IsCallKind(record->Opcode)) CallList.push_back({record, address});
}

void TPic18ICDDebugger::ClearLists() {
  BranchList.clear();
  CallList.clear();
}

void TPic18ICDDebugger::ClearLibraryLists() {
  Form->RemoveAllBuff1();
  Form->RemoveAllBuff2();
  Form->RemoveAllStdBreakpoints();
}

std::pair<int64_t, int64_t> TPic18ICDDebugger::LineRange() {
  const TDebugCodeStruct* here = RecordAt(PC);
  if (here == nullptr) return {PC, PC};
  int64_t low = PC;
  for (int64_t a = PrevInstruction(low); a >= 0 && SameLine(a, *here); a = PrevInstruction(a)) {
    Classify(RecordAt(a), a);
    low = a;
  }
  int64_t high = PC;
  for (int64_t a = NextInstruction(high); a >= 0 && SameLine(a, *here); a = NextInstruction(a)) {
    Classify(RecordAt(a), a);
    high = a;
  }
  return {low, high};
}

int32_t TPic18ICDDebugger::EnabledRowCount() const {
  if (FBreakpoints == nullptr) return 0;
  const std::size_t rows = std::min(FBreakpoints->size(), kBreakpointRows);
  return static_cast<int32_t>(std::count_if(FBreakpoints->begin(),
                                            FBreakpoints->begin() + static_cast<std::ptrdiff_t>(rows),
                                            [](const TBreakPoint& b) { return b.Enabled && b.Type != 2; }));
}

bool TPic18ICDDebugger::IsBreakpointHit() {
  if (FBreakpoints == nullptr) return false;
  const std::size_t rows = std::min(FBreakpoints->size(), kBreakpointRows);
  for (std::size_t i = 0; i < rows; ++i) {
    const TBreakPoint& b = (*FBreakpoints)[i];
    if (!b.Enabled || b.Type != 0) continue;
    for (std::size_t a = 0; a < AddressMap.size(); a += 2) {
      const TDebugCodeStruct* r = AddressMap[a];
      if (r != nullptr && r->Line == b.Line && IsInFile(*r, b.FileName)) {
        Form->AddStdBreakpoint(static_cast<int32_t>(a));
        break;
      }
    }
  }
  for (std::size_t i = 0; i < rows; ++i) {
    const TBreakPoint& b = (*FBreakpoints)[i];
    if (b.Enabled && b.Type == 1) Form->AddStdBreakpoint(static_cast<int32_t>(b.Address));
  }
  return false;
}

void TPic18ICDDebugger::WriteRam(int32_t address, uint8_t value) {
  if (address == PclAddress) return;
  if (Form != nullptr) Form->Exchange.WriteRamByte(address, value);
  TAbstractDebuger::WriteRam(address, value);
}

void TPic18ICDDebugger::BuildRamRanges() {
  RamRanges.clear();
  const int32_t gprEnd = static_cast<const TMcuInfoPIC18*>(Mcu)->GprEnd;
  std::vector<const TSymbol*> vars;
  for (const TSymbol* v : Variables)
    if (v->Address >= 0 && v->Address < gprEnd) vars.push_back(v);
  std::sort(vars.begin(), vars.end(),
            [](const TSymbol* a, const TSymbol* b) { return a->Address < b->Address; });
  for (const TSymbol* v : vars) {
    const int32_t last = v->Address + std::max(v->Size, 1) - 1;
    if (!RamRanges.empty() && v->Address <= RamRanges.back().second + 1)
      RamRanges.back().second = std::max(RamRanges.back().second, last);
    else
      RamRanges.emplace_back(v->Address, last);
  }
}

void TPic18ICDDebugger::MarkEarlyReturns() {
  EarlyReturn.clear();
  for (int64_t a = 0; a < static_cast<int64_t>(AddressMap.size()); a += 2) {
    if (!IsReturnKind(KindAt(a))) continue;
    TSymbol* r = FindRoutineAt(a);
    if (r == nullptr || int64_t{r->Address} + r->Size == a + 2) continue;
    EarlyReturn.insert(r);
    a = int64_t{r->Address} + r->Size - 2;
  }
}

int32_t TPic18ICDDebugger::Reset() {
  HardwareActive = true;
  ReenterStep = false;
  ReenterAtEnd = -1;
  Stepping = false;
  RamRanges.clear();
  if (!IcdBuild) return 2;
  BuildRamRanges();
  PC = 0;
  CycleTotal = 0;
  MarkEarlyReturns();
  CurrentRecord = RecordAt(0);
  if (CurrentRecord != nullptr) {
    if (CurrentRecord->Opcode == kGoto) PC = Pic18Target(*CurrentRecord, 0);
    CurrentFile = CurrentRecord->FileIndex < UnitNames.size() ? UnitNames[CurrentRecord->FileIndex] : "";
    CurrentLine = CurrentRecord->Line;
  }
  Ram.Clear();
  PreviousRam.Clear();
  ClearLibraryLists();
  std::string name = McuName;
  if (const std::size_t p = name.find_first_of("Pp"); p != std::string::npos) name.replace(p, 1, "PIC");
  if (!Form->InitDebugger(name)) return 1;
  Form->WaitSeconds(0.1);
  if (const int32_t started = Form->StartDebugger(); started < 0) return started;
  Form->WaitSeconds(0.1);
  Form->AddStdBreakpoint(static_cast<int32_t>(PC));
  Form->RunPause(true);
  return Started();
}

int32_t TPic18ICDDebugger::Started() {
  Running = true;
  return 0;
}

bool TPic18ICDDebugger::HasBackwardBranch(int64_t low, int64_t high) const {
  return std::any_of(BranchList.begin(), BranchList.end(), [&](const TDebugAndPC& b) {
    const int64_t t = Pic18Target(*b.Record, b.PC);
    return t >= low && t <= high && t <= b.PC;
  });
}

std::vector<int64_t> TPic18ICDDebugger::ExitTargets(int64_t low, int64_t high) const {
  std::vector<int64_t> targets;
  for (const TDebugAndPC& b : BranchList) {
    const int64_t t = Pic18Target(*b.Record, b.PC);
    if (t < low || t > high) targets.push_back(t);
  }
  return targets;
}

int64_t TPic18ICDDebugger::LineEnd(int64_t high, bool intoCalls) {
  const int64_t before = PrevInstruction(high);
  if (before >= PC && before != high && IsSkipKind(KindAt(before))) return high + 2;
  if (IsBranchKind(KindAt(high))) return high + 2;
  if (intoCalls || !IsCallKind(KindAt(high))) return high;
  const TDebugAndPC& last = CallList.back();
  TSymbol* routine = FindRoutineAt(Pic18Target(*last.Record, last.PC));
  if (routine == nullptr || EarlyReturn.contains(routine)) return high + 2;
  ReenterAtEnd = int64_t{routine->Address} + routine->Size - 2;
  return ReenterAtEnd;
}

bool TPic18ICDDebugger::BreakpointStepOver(int64_t low, int64_t high) {
  if (high < PC) return false;
  if (!HasBackwardBranch(low, high) && CallList.empty() && high - PC < kLongLine) return false;
  if (high == PC && !IsCallKind(KindAt(high))) return false;
  ClearLibraryLists();
  const std::vector<int64_t> exits = ExitTargets(low, high);
  // The user's breakpoints are set as well, whether or not the line calls anything.
  const int32_t needed = static_cast<int32_t>(exits.size()) + EnabledRowCount();
  if (needed >= Form->GetHwBreakpointCount()) return false;
  IsBreakpointHit();
  for (const int64_t t : exits) {
    if (t == 0) return false;
    Form->AddStdBreakpoint(static_cast<int32_t>(t));
  }
  Form->AddStdBreakpoint(static_cast<int32_t>(LineEnd(high, false)));
  if (!ReenterStep) {
    ReenterStep = true;
    ReenterLow = low;
    ReenterHigh = high;
  }
  Form->RunPause(false);
  Started();
  return true;
}

int32_t TPic18ICDDebugger::StepOver() {
  Stepping = true;
  ReenterAtEnd = -1;
  ClearLists();
  int64_t low = PC;
  int64_t high = PC;
  int64_t s = PC;
  if (RecordAt(PC) != nullptr)
    Classify(RecordAt(PC), PC);
  else
    s = PC + 2;
  Form->RemoveAllBuff2();
  if (DisassemblyMode) {
    if (IsCallKind(KindAt(PC))) {
      ClearLibraryLists();
      if (BreakpointStepOver(PC, PC)) return 0;
    }
  } else {
    std::tie(low, high) = LineRange();
    ClearLibraryLists();
    if (BreakpointStepOver(low, high)) return 0;
  }
  Form->RemoveAllBuff2();
  Form->AddBuff2(static_cast<int32_t>(low));
  const int64_t next = NextInstruction(high);
  if (high == PC || KindAt(high) != kRcall) {
    Form->AddBuff2(static_cast<int32_t>(high));
  } else if (next >= 0 && next == high + 2 && IsFlowKind(KindAt(next))) {
    Form->AddBuff2(static_cast<int32_t>(high - 2));
    ReenterStep = true;
    ReenterLow = ReenterHigh = high;
    high -= 2;
  } else {
    Form->AddBuff2(static_cast<int32_t>(high));
  }
  Form->RemoveAllBuff1();
  Form->RemoveAllStdBreakpoints();
  if (IsCallKind(KindAt(s))) Form->AddBuff1(static_cast<int32_t>(s));
  for (int64_t a = low; a <= high; a += 2)
    if (IsCallKind(KindAt(a))) Form->AddBuff1(static_cast<int32_t>(a));
  IsBreakpointHit();
  const int32_t kind = KindAt(s);
  if (!IsCallKind(kind))
    Form->StepOver();
  else
    Form->RunToFirstAfter(kind == kRcall);
  return Started();
}

bool TPic18ICDDebugger::BreakpointStepInto(int64_t low, int64_t high) {
  if (!HasBackwardBranch(low, high) && high - PC < kLongLine) return false;
  if (high == PC && !IsCallKind(KindAt(high))) return false;
  ClearLibraryLists();
  std::vector<int64_t> targets;
  for (const TDebugAndPC& c : CallList) targets.push_back(Pic18Target(*c.Record, c.PC));
  const std::vector<int64_t> exits = ExitTargets(low, high);
  targets.insert(targets.end(), exits.begin(), exits.end());
  if (static_cast<int32_t>(targets.size()) >= Form->GetHwBreakpointCount()) return false;
  Form->AddStdBreakpoint(static_cast<int32_t>(LineEnd(high, true)));
  for (const int64_t t : targets) {
    if (t == 0) return false;
    Form->AddStdBreakpoint(static_cast<int32_t>(t));
  }
  Form->RunToCursor();
  Started();
  return true;
}

int32_t TPic18ICDDebugger::StepInto() {
  Stepping = false;
  ClearLists();
  Classify(RecordAt(PC) != nullptr ? RecordAt(PC) : RecordAt(PC + 2), RecordAt(PC) != nullptr ? PC : PC + 2);
  int64_t low = PC;
  int64_t high = PC;
  Form->RemoveAllBuff2();
  if (!DisassemblyMode) {
    std::tie(low, high) = LineRange();
    ClearLibraryLists();
    if (BreakpointStepInto(low, high)) return 0;
  }
  Form->AddBuff2(static_cast<int32_t>(low));
  Form->AddBuff2(static_cast<int32_t>(high));
  Form->StepInto();
  return Started();
}

bool TPic18ICDDebugger::CanStepOut() {
  if (Form->CanStepOut()) return true;
  TSymbol* routine = FindRoutineAt(PC);
  return routine != nullptr && !EarlyReturn.contains(routine) &&
         EnabledRowCount() < Form->GetHwBreakpointCount();
}

int32_t TPic18ICDDebugger::StepOut() {
  TSymbol* routine = FindRoutineAt(PC);
  ClearLibraryLists();
  if (routine != nullptr && !EarlyReturn.contains(routine) &&
      EnabledRowCount() < Form->GetHwBreakpointCount()) {
    ReenterStep = true;
    ReenterLow = ReenterHigh = -1;
    ReenterAtEnd = int64_t{routine->Address} + routine->Size - 2;
    Form->AddStdBreakpoint(static_cast<int32_t>(ReenterAtEnd));
    IsBreakpointHit();
    Form->RunPause(false);
  } else {
    Stepping = false;
    IsBreakpointHit();
    Form->StepOut();
  }
  return Started();
}

int32_t TPic18ICDDebugger::Run() {
  ReenterStep = false;
  ReenterAtEnd = -1;
  if (Form->Exchange.ExchangeBusy) return 0;
  Stepping = true;
  if (Running) {
    Form->RunPause(false);
    return 0;
  }
  Form->WaitSeconds(0.1);
  ClearLibraryLists();
  IsBreakpointHit();
  Form->RunPause(false);
  return Started();
}

int32_t TPic18ICDDebugger::RunToCursor(const std::string& fileName, int32_t line) {
  Stepping = true;
  int64_t target = line;
  if (!DisassemblyMode) {
    target = -1;
    for (int64_t a = NextInstruction(0); a >= 0; a = NextInstruction(a)) {
      const TDebugCodeStruct* r = RecordAt(a);
      if (r->Line == line && IsInFile(*r, fileName)) {
        target = a;
        break;
      }
    }
    if (target < 0) return 0;
  }
  ClearLibraryLists();
  Form->AddStdBreakpoint(static_cast<int32_t>(target));
  IsBreakpointHit();
  Form->RunToCursor();
  return Started();
}

int32_t TPic18ICDDebugger::Stop(int32_t result) {
  Form->StopDebugger();
  Running = false;
  return result;
}

int32_t TPic18ICDDebugger::CheckAfterHalt() {
  if (!Running) return 0;
  PC = Form->GetBreakAddress();
  if (PC < 0 || PC >= static_cast<int64_t>(AddressMap.size())) {
    Running = false;
    return 1;
  }
  CurrentRecord = RecordAt(PC);
  if (CurrentRecord == nullptr) {
    const TDebugCodeStruct* before = PC >= 2 ? RecordAt(PC - 2) : nullptr;
    if (before == nullptr) {
      Running = false;
      return 1;
    }
    CurrentRecord = before;
    if (before->Count == 4) {
      CurrentRecord = RecordAt(PC + 2) != nullptr ? RecordAt(PC + 2) : before;
      if (DisassemblyMode) {
        Running = false;
        StepInto();
        return 0;
      }
    }
  }
  CurrentFile = CurrentRecord->FileIndex < UnitNames.size() ? UnitNames[CurrentRecord->FileIndex] : "";
  CurrentLine = CurrentRecord->Line;
  for (std::size_t i = 0; i < RamRanges.size(); ++i) {
    const auto [lower, upper] = RamRanges[i];
    Form->Exchange.ReadRequest =
        TReadRequest{static_cast<uint8_t>(i == 0 ? 1 : 0), 0, 0, lower, upper == lower ? lower + 1 : upper};
    Form->Exchange.ReadRam();
  }
  PreviousRam.CopyFrom(Ram);
  for (int32_t a = 0; a < 4096; ++a) {
    const uint8_t mirror = Form->Exchange.Mirrors.Ram[static_cast<std::size_t>(a)];
    if (Ram.ReadByte(a) != mirror) Ram.WriteByte(a, mirror);
  }
  if (ReenterStep && ((PC >= ReenterLow && PC <= ReenterHigh) || PC == ReenterAtEnd)) {
    StepOver();
    return 0;
  }
  ReenterStep = false;
  ReenterAtEnd = -1;
  Running = false;
  return 0;
}

void TPic18ICDDebugger::SyncDisplayMode() {
  if (!Stepping) return;
  Form->Exchange.ReadDebugRecord();
  auto here = [this](int64_t address) { return address == PC || address == PC - 2; };
  const bool listingRow = FBreakpoints != nullptr &&
                          std::any_of(FBreakpoints->begin(), FBreakpoints->end(),
                                      [&](const TBreakPoint& b) { return b.Type == 1 && here(b.Address); });
  if (!DisassemblyMode) {
    DisassemblyMode = listingRow;
    return;
  }
  const auto& group = Form->Exchange.DebugRecord.Groups[0];
  if (!listingRow &&
      std::any_of(group.begin(), group.end(), [&](const TBreakRec& b) { return here(b.Address); }))
    DisassemblyMode = false;
}

int64_t TPic18ICDDebugger::ReadProgramByte(int64_t index) {
  for (int64_t a = std::min<int64_t>(index, static_cast<int64_t>(AddressMap.size()) - 1); a >= 0; --a) {
    const TDebugCodeStruct* r = AddressMap[static_cast<std::size_t>(a)];
    if (r == nullptr) continue;
    return index - a < r->Count ? r->Bytes[static_cast<std::size_t>(index - a)] : -1;
  }
  return -1;
}

}  // namespace vel::icd
