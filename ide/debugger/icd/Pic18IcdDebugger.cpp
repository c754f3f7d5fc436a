/*
 * Decodes PIC18 instructions and memory for the debugging session, with PC and targets as byte
 * addresses. The kind predicates classify an opcode, and Pic18Target turns a branch, call or GOTO
 * record into its destination, both for TargetOf and for finding the start behind the reset
 * vector. PrepareStart rebuilds the RAM ranges from the program's variables, and the read after a
 * halt uses those ranges, so they must be built before the first halt.
 */
#include "ide/debugger/icd/Pic18IcdDebugger.h"

#include <algorithm>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "ide/debugger/icd/FormDbg.h"

namespace vel::icd {

namespace {

constexpr int32_t kRcall = Opc(TP18Op::RCALL);
constexpr int32_t kCall = Opc(TP18Op::CALL);
constexpr int32_t kGoto = Opc(TP18Op::GOTO);
constexpr int32_t kBra = Opc(TP18Op::BRA);

}  // namespace

int64_t Pic18Target(const TDebugCodeStruct& record, int64_t address) {
  const int32_t word = record.Bytes[0] | record.Bytes[1] << 8;
  int32_t offset = 0;
  switch (record.Opcode) {
    case kBra:
    case kRcall:
      offset = word & 0x7FF;
      // The offset counts words from the next instruction. With all 11 bits set it becomes -1, so
      // a BRA at 0x100 gives 0x102 - 2 = 0x100, a jump to itself.
      TAbstractDebuger::SignExtend(offset, 11);
      return address + 2 + 2 * int64_t{offset};
    case kCall:
    case kGoto:
      if (record.Count < 4) return 0;
      // The first word holds the low 8 bits of the word address and the second word the upper 12.
      // Words 0xEF12 and 0xF001 give 0x001 << 9 | 0x12 << 1 = 0x224.
      return int64_t{(record.Bytes[2] | record.Bytes[3] << 8) & 0xFFF} << 9 | int64_t{word & 0xFF} << 1;
    // Every other opcode is decoded as a conditional branch with an 8-bit offset, so callers check
    // the kind first. An offset of 0xFE at 0x100 is -2 and leads to 0xFE.
    default:
      offset = word & 0xFF;
      TAbstractDebuger::SignExtend(offset, 8);
      return address + 2 + 2 * int64_t{offset};
  }
}

TPic18ICDDebugger::TPic18ICDDebugger(const TMcuInfoPIC18* mcu) : TIcdSession(mcu) {
  FPCInBytes = true;
}

// The conditional branches BC .. BZ, BRA among them, and GOTO.
bool TPic18ICDDebugger::IsBranchKind(int32_t k) const {
  return (k >= Opc(TP18Op::BC) && k <= Opc(TP18Op::BZ)) || k == kGoto;
}
bool TPic18ICDDebugger::IsCallKind(int32_t k) const {
  return k == kCall || k == kRcall;
}
bool TPic18ICDDebugger::IsSkipKind(int32_t k) const {
  return k == Opc(TP18Op::DECFSZ) || k == Opc(TP18Op::DCFSNZ) || k == Opc(TP18Op::INCFSZ) ||
         k == Opc(TP18Op::INFSNZ) || k == Opc(TP18Op::BTFSC) || k == Opc(TP18Op::BTFSS);
}
bool TPic18ICDDebugger::IsReturnKind(int32_t k) const {
  return k == Opc(TP18Op::RETFIE) || k == Opc(TP18Op::RETLW) || k == Opc(TP18Op::RETURN);
}
bool TPic18ICDDebugger::IsRelativeCall(int32_t k) const {
  return k == kRcall;
}

int64_t TPic18ICDDebugger::TargetOf(const TDebugCodeStruct& record, int64_t address) const {
  return Pic18Target(record, address);
}

void TPic18ICDDebugger::WriteRam(int32_t address, uint8_t value) {
  // A write to PCL is dropped before it reaches either the target or the local image.
  if (address == PclAddress) return;
  if (Form != nullptr) Form->Exchange.WriteRamByte(address, value);
  TAbstractDebuger::WriteRam(address, value);
}

void TPic18ICDDebugger::BuildRamRanges() {
  RamRanges.clear();
  // The downcast holds because the constructor accepts only a TMcuInfoPIC18.
  const int32_t gprEnd = static_cast<const TMcuInfoPIC18*>(Mcu)->GprEnd;
  std::vector<const TSymbol*> vars;
  for (const TSymbol* v : Variables)
    if (v->Address >= 0 && v->Address < gprEnd) vars.push_back(v);
  std::sort(vars.begin(), vars.end(),
            [](const TSymbol* a, const TSymbol* b) { return a->Address < b->Address; });
  for (const TSymbol* v : vars) {
    const int32_t last = v->Address + std::max(v->Size, 1) - 1;
    // Sorting by address means only the last range can touch the next variable. Variables at 0x10
    // (2 bytes) and 0x12 (1 byte) join as 0x10-0x12, while one at 0x14 opens a new range. The
    // maximum keeps the end when a variable lies inside an earlier, longer one.
    if (!RamRanges.empty() && v->Address <= RamRanges.back().second + 1)
      RamRanges.back().second = std::max(RamRanges.back().second, last);
    else
      RamRanges.emplace_back(v->Address, last);
  }
}

void TPic18ICDDebugger::PrepareStart() {
  // Clearing comes first so that a build without ICD support keeps no ranges from an earlier
  // start.
  RamRanges.clear();
  if (IcdBuild) BuildRamRanges();
}

// The reset vector's GOTO leads to the start; the target runs there first.
int32_t TPic18ICDDebugger::FindStart() {
  const TDebugCodeStruct* first = RecordAt(0);
  // Without a GOTO at address 0, PC keeps the value it had.
  if (first != nullptr && first->Opcode == kGoto) PC = Pic18Target(*first, 0);
  ShowRecord(first);
  return static_cast<int32_t>(PC);
}

void TPic18ICDDebugger::BeforeRun() {
  Form->WaitSeconds(0.1);
}

const TDebugCodeStruct* TPic18ICDDebugger::RecordBetweenWords(int64_t address, bool& stepAgain) const {
  const TDebugCodeStruct* before = address >= 2 ? RecordAt(address - 2) : nullptr;
  if (before == nullptr || before->Count != 4) return before;
  stepAgain = DisassemblyMode;
  return RecordAt(address + 2) != nullptr ? RecordAt(address + 2) : before;
}

int64_t TPic18ICDDebugger::ReadProgramByte(int64_t index) {
  // Walks down to the nearest record starting at or below the index; an index past the map starts
  // at its last slot. With a 4-byte record at 0x20, index 0x23 yields its last byte, and 0x24
  // yields -1 if no record starts there.
  for (int64_t a = std::min<int64_t>(index, static_cast<int64_t>(AddressMap.size()) - 1); a >= 0; --a) {
    const TDebugCodeStruct* r = AddressMap[static_cast<std::size_t>(a)];
    if (r == nullptr) continue;
    return index - a < r->Count ? r->Bytes[static_cast<std::size_t>(index - a)] : -1;
  }
  return -1;
}

}  // namespace vel::icd
