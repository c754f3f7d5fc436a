#include "ide/debugger/icd/Pic16IcdDebugger.h"

#include <algorithm>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "ide/debugger/icd/FormDbg.h"

namespace vel::icd {

namespace {

// GOTO and CALL: the word address from the instruction's 11 bits and PCLATH's page bits
// (bits 3-4 on PIC16, 3-6 on the enhanced core), as a byte address.
int64_t PagedTarget(const TDebugCodeStruct& record, uint8_t pclath, int32_t pageMask) {
  const int32_t word = record.Bytes[0] | record.Bytes[1] << 8;
  return 2 * (int64_t{(pclath & pageMask) >> 3} << 11 | (word & 0x7FF));
}

int32_t InstructionWord(const TDebugCodeStruct& record) {
  return record.Bytes[0] | record.Bytes[1] << 8;
}

// A BSF or BCF of a PCLATH bit.
bool ChangesPclathBit(const TDebugCodeStruct* record) {
  return record != nullptr && (record->Opcode == Opc(TP16Op::BSF) || record->Opcode == Opc(TP16Op::BCF)) &&
         (InstructionWord(*record) & 0x7F) == TPic16ICDDebugger::PclathAddress;
}

}  // namespace

// ---- PIC16

TPic16ICDDebugger::TPic16ICDDebugger(const TMcuInfoPIC16* mcu) : TIcdSession(mcu) {}

bool TPic16ICDDebugger::IsBranchKind(int32_t k) const {
  return k == Opc(TP16Op::GOTO);
}
bool TPic16ICDDebugger::IsCallKind(int32_t k) const {
  return k == Opc(TP16Op::CALL);
}
// DECFSZ and INCFSZ skip as well: an end breakpoint on the instruction they may skip is missed.
bool TPic16ICDDebugger::IsSkipKind(int32_t k) const {
  return k == Opc(TP16Op::BTFSC) || k == Opc(TP16Op::BTFSS) || k == Opc(TP16Op::DECFSZ) ||
         k == Opc(TP16Op::INCFSZ);
}
bool TPic16ICDDebugger::IsReturnKind(int32_t k) const {
  return k == Opc(TP16Op::RETFIE) || k == Opc(TP16Op::RETLW) || k == Opc(TP16Op::RETURN);
}

int64_t TPic16ICDDebugger::TargetOf(const TDebugCodeStruct& record, int64_t address) const {
  if (!IsBranchKind(record.Opcode) && !IsCallKind(record.Opcode)) return 0;
  // The page bits set or cleared right before a far jump or call select its page; when the line
  // starts before them, PCLATH on the target does not hold that page yet.
  int64_t first = address;
  while (first >= 2 && address - first < 4 && ChangesPclathBit(RecordAt(first - 2))) first -= 2;
  auto pclath = Ram.ReadByte(PclathAddress);
  for (int64_t a = first; a < address; a += 2) {
    const TDebugCodeStruct& r = *RecordAt(a);
    const auto bit = static_cast<uint8_t>(1 << ((InstructionWord(r) >> 7) & 7));
    pclath = r.Opcode == Opc(TP16Op::BSF) ? pclath | bit : pclath & ~bit;
  }
  return PagedTarget(record, static_cast<uint8_t>(pclath), 0x18);
}

// The target runs to where the reset vector's GOTO leads, with the page bits written to PCLATH
// before it.
int32_t TPic16ICDDebugger::FindStart() {
  const TDebugCodeStruct* shown = nullptr;
  int32_t literal = 0;
  int32_t pclath = 0;
  for (int64_t a = 0; a <= 6; a += 2) {
    const TDebugCodeStruct* r = RecordAt(a);
    if (r == nullptr) continue;
    shown = r;
    const int32_t word = InstructionWord(*r);
    const bool onPclath = (word & 0x7F) == PclathAddress;
    const int32_t bit = 1 << ((word >> 7) & 7);
    if (r->Opcode == Opc(TP16Op::MOVLW)) literal = word & 0xFF;
    if (r->Opcode == Opc(TP16Op::MOVWF) && onPclath) pclath = literal;
    if (r->Opcode == Opc(TP16Op::BSF) && onPclath) pclath |= bit;
    if (r->Opcode == Opc(TP16Op::BCF) && onPclath) pclath &= ~bit;
    if (r->Opcode == Opc(TP16Op::GOTO)) {
      PC = PagedTarget(*r, static_cast<uint8_t>(pclath), 0x18) / 2;
      if (RecordAt(Here()) != nullptr) shown = RecordAt(Here());
      break;
    }
  }
  ShowRecord(shown);
  return static_cast<int32_t>(PC);
}

void TPic16ICDDebugger::WriteRam(int32_t address, uint8_t value) {
  if (address == PclAddress) return;
  if (Form != nullptr) Form->Exchange.WriteRamByte(address, value);
  TAbstractDebuger::WriteRam(address, value);
}

void TPic16ICDDebugger::ReadRamAfterHalt() {
  Form->Exchange.ReadRam();
}

// ---- enhanced PIC16

TPIC16EnhICDDebugger::TPIC16EnhICDDebugger(const TMcuInfoPIC16* mcu) : TIcdSession(mcu) {}

int32_t TPIC16EnhICDDebugger::Banked(int32_t address) {
  if (address < TPIC16_Enh_Simulator::kLinearFirst || address > TPIC16_Enh_Simulator::kLinearLast)
    return address;
  return TPIC16_Enh_Simulator::LinearToBanked(address);
}

bool TPIC16EnhICDDebugger::IsBranchKind(int32_t k) const {
  return k == Opc(TP16EnhOp::GOTO) || k == Opc(TP16EnhOp::BRA);
}
bool TPIC16EnhICDDebugger::IsCallKind(int32_t k) const {
  return k == Opc(TP16EnhOp::CALL);
}
bool TPIC16EnhICDDebugger::IsSkipKind(int32_t k) const {
  return k == Opc(TP16EnhOp::BTFSC) || k == Opc(TP16EnhOp::BTFSS) || k == Opc(TP16EnhOp::DECFSZ) ||
         k == Opc(TP16EnhOp::INCFSZ);
}
bool TPIC16EnhICDDebugger::IsReturnKind(int32_t k) const {
  return k == Opc(TP16EnhOp::RETFIE) || k == Opc(TP16EnhOp::RETLW) || k == Opc(TP16EnhOp::RETURN);
}

int64_t TPIC16EnhICDDebugger::TargetOf(const TDebugCodeStruct& record, int64_t address) const {
  if (record.Opcode == Opc(TP16EnhOp::BRA)) {
    int32_t offset = InstructionWord(record) & 0x1FF;
    SignExtend(offset, 9);
    return address + 2 + 2 * int64_t{offset};
  }
  if (record.Opcode != Opc(TP16EnhOp::GOTO) && !IsCallKind(record.Opcode)) return 0;
  // The MOVLP right before a far jump or call selects its page; when the line starts before it,
  // PCLATH on the target does not hold that page yet.
  const TDebugCodeStruct* before = address >= 2 ? RecordAt(address - 2) : nullptr;
  if (before != nullptr && before->Opcode == Opc(TP16EnhOp::MOVLP))
    return PagedTarget(record, static_cast<uint8_t>(InstructionWord(*before)), 0x78);
  return PagedTarget(record, Ram.ReadByte(TPic16ICDDebugger::PclathAddress), 0x78);
}

// The target runs to where the reset vector's GOTO leads, with the page of a MOVLP before it.
int32_t TPIC16EnhICDDebugger::FindStart() {
  int32_t page = 0;
  for (int64_t a = 0; a <= 4; a += 2) {
    const TDebugCodeStruct* r = RecordAt(a);
    if (r == nullptr) continue;
    if (r->Opcode == Opc(TP16EnhOp::MOVLP)) page = (InstructionWord(*r) & 0x78) << 8;
    if (r->Opcode == Opc(TP16EnhOp::GOTO)) {
      PC = page | (InstructionWord(*r) & 0x7FF);
      break;
    }
  }
  ShowRecord(RecordAt(Here()));
  return static_cast<int32_t>(PC);
}

void TPIC16EnhICDDebugger::PrepareStart() {
  StepIntoAfterHalt = false;
  BuildRamRanges();
}

// Variables in linear data memory become their banked pieces; the rest but special registers
// and the FSRs' low bytes stay. Ranges less than 81 bytes apart are read as one.
void TPIC16EnhICDDebugger::BuildRamRanges() {
  RamRanges.clear();
  std::vector<std::pair<int32_t, int32_t>> pieces;
  for (const TSymbol* v : Variables) {
    const int32_t size = std::max(v->Size, 1);
    if (v->MemorySpace == TMemorySpace::_msLdm) {
      for (int32_t a = v->Address; a < v->Address + size;) {
        const int32_t bankEnd = a + 80 - (a - TPIC16_Enh_Simulator::kLinearFirst) % 80;
        const int32_t last = std::min(v->Address + size, bankEnd) - 1;
        pieces.emplace_back(Banked(a), Banked(last));
        a = last + 1;
      }
    } else if (v->MemorySpace != TMemorySpace::_msSfr && v->Address != 4 && v->Address != 6 &&
               v->Address >= 0) {
      pieces.emplace_back(v->Address, v->Address + size - 1);
    }
  }
  std::erase_if(pieces, [](const auto& p) { return p.first < 0 || p.second >= 4096; });
  std::sort(pieces.begin(), pieces.end());
  for (const auto& p : pieces) {
    if (!RamRanges.empty() && p.first <= RamRanges.back().second + 81)
      RamRanges.back().second = std::max(RamRanges.back().second, p.second);
    else
      RamRanges.push_back(p);
  }
}

void TPIC16EnhICDDebugger::ReadRamAfterHalt() {
  if (RamRanges.size() > 1 || RamWindowVisible) {
    Form->Exchange.ReadRequest = TReadRequest{1, 1, 0, 0, 0};
    Form->Exchange.ReadRam();
    return;
  }
  ReadRamRanges(RamRanges);
}

bool TPIC16EnhICDDebugger::OverEndsOnLine() const {
  return Form->GetHwBreakpointCount() < 3;
}

bool TPIC16EnhICDDebugger::IntoEndsOnLine() const {
  return Form->GetHwBreakpointCount() != 3;
}

void TPIC16EnhICDDebugger::SteppingOut() {
  if (Form->GetHwBreakpointCount() > 2) StepIntoAfterHalt = true;
}

int32_t TPIC16EnhICDDebugger::CheckAfterHalt() {
  if (!Running || !StepIntoAfterHalt) return TIcdSession::CheckAfterHalt();
  StepIntoAfterHalt = false;
  PC = Form->GetBreakAddress();
  ShowRecord(RecordAt(Here()));
  Running = false;
  StepInto();
  return 0;
}

void TPIC16EnhICDDebugger::WriteRam(int32_t address, uint8_t value) {
  if (address == TPic16ICDDebugger::PclAddress) return;
  address = Banked(address);
  if (Form != nullptr) Form->Exchange.WriteRamByte(address, value);
  TAbstractDebuger::WriteRam(address, value);
}

uint8_t TPIC16EnhICDDebugger::ReadRam(int32_t address) {
  return TAbstractDebuger::ReadRam(Banked(address));
}

uint8_t TPIC16EnhICDDebugger::ReadRamForInstruction(int32_t address) {
  return TAbstractDebuger::ReadRamForInstruction(Banked(address));
}

bool TPIC16EnhICDDebugger::IsRamChanged(int32_t address) const {
  return TAbstractDebuger::IsRamChanged(Banked(address));
}

int64_t TPIC16EnhICDDebugger::ReadProgramByte(int64_t index) {
  const TDebugCodeStruct* r = RecordAt(index & ~int64_t{1});
  return r != nullptr && r->Count > (index & 1) ? r->Bytes[static_cast<std::size_t>(index & 1)] : 0x3F;
}

TReadRequest TPIC16EnhICDDebugger::EepromRequest() const {
  const TRange& range = Mcu->EepromRange;
  return TReadRequest{0, 0, 0, static_cast<int32_t>(range.RangeStart & 0xFFFF),
                      static_cast<int32_t>(range.RangeEnd & 0xFFFF)};
}

}  // namespace vel::icd
