#include "compiler/linker/PeepHoleOpt.h"

#include <algorithm>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"

namespace vel {

namespace {

bool IsPlain(const TCodeStruct* record) {
  return record && record->RecordKind == TCodeRecordKind::_crInstruction;
}

bool IsInstruction(const TCodeStruct* record) {
  return record->RecordKind == TCodeRecordKind::_crInstruction ||
         record->RecordKind == TCodeRecordKind::_crAsmInstruction;
}

bool SameOperand1(const TCodeStruct& a, const TCodeStruct& b) {
  return a.Kind1() == b.Kind1() && a.Value1 == b.Value1 && a.Offset1 == b.Offset1;
}

// Operand 2 of a file instruction selects the destination: 0 is W.
bool DestinationIsW(const TCodeStruct& record) {
  const TOperandKind kind = record.Kind2();
  return (kind == TOperandKind::_okLiteral || kind == TOperandKind::_okAbsolute) && record.Value2 == 0;
}

constexpr std::array<TP16Op, 4> P16Skips{TP16Op::DECFSZ, TP16Op::INCFSZ, TP16Op::BTFSC, TP16Op::BTFSS};
constexpr std::array<TP16EnhOp, 4> P16EnhSkips{TP16EnhOp::DECFSZ, TP16EnhOp::INCFSZ, TP16EnhOp::BTFSC,
                                               TP16EnhOp::BTFSS};
constexpr std::array<TP18Op, 10> P18Skips{TP18Op::CPFSEQ, TP18Op::CPFSGT, TP18Op::CPFSLT, TP18Op::DECFSZ,
                                          TP18Op::DCFSNZ, TP18Op::INCFSZ, TP18Op::INFSNZ, TP18Op::TSTFSZ,
                                          TP18Op::BTFSC,  TP18Op::BTFSS};

template <typename TOp, std::size_t N>
bool OneOf(uint8_t opcode, const std::array<TOp, N>& ops) {
  return std::any_of(ops.begin(), ops.end(), [&](TOp op) { return Opc(op) == opcode; });
}

// PIC18 instructions by what they do to W and the flags, for the store merge.
constexpr std::array<TP18Op, 20> P18ReadW{TP18Op::ADDWF,  TP18Op::ADDWFC, TP18Op::ANDWF, TP18Op::CPFSEQ,
                                          TP18Op::CPFSGT, TP18Op::CPFSLT, TP18Op::IORWF, TP18Op::MOVWF,
                                          TP18Op::MULWF,  TP18Op::SUBFWB, TP18Op::SUBWF, TP18Op::SUBWFB,
                                          TP18Op::XORWF,  TP18Op::ADDLW,  TP18Op::ANDLW, TP18Op::IORLW,
                                          TP18Op::MULLW,  TP18Op::SUBLW,  TP18Op::XORLW, TP18Op::DAW};
// These set N and Z from their result.
constexpr std::array<TP18Op, 15> P18SetFlags{TP18Op::COMF,  TP18Op::DECF,  TP18Op::INCF,  TP18Op::MOVF,
                                             TP18Op::NEGF,  TP18Op::RLCF,  TP18Op::RLNCF, TP18Op::RRCF,
                                             TP18Op::RRNCF, TP18Op::ADDWF, TP18Op::ANDWF, TP18Op::IORWF,
                                             TP18Op::XORWF, TP18Op::SUBWF, TP18Op::ADDLW};
constexpr std::array<TP18Op, 15> P18FileDest{TP18Op::ADDWF, TP18Op::ADDWFC, TP18Op::ANDWF, TP18Op::COMF,
                                             TP18Op::DECF,  TP18Op::INCF,   TP18Op::IORWF, TP18Op::MOVF,
                                             TP18Op::RLCF,  TP18Op::RLNCF,  TP18Op::RRCF,  TP18Op::RRNCF,
                                             TP18Op::SUBWF, TP18Op::SWAPF,  TP18Op::XORWF};

}  // namespace

// ---- shared driver ----

TCodeStruct* TPeepHoleOpt::RecordAt(std::size_t index) const {
  return index < CodeList->size() ? (*CodeList)[index] : nullptr;
}

void TPeepHoleOpt::RunRules(const std::vector<TRule>& rulesByOpcode) {
  if (!CodeList) return;
  for (CurrentIndex = 0; CurrentIndex < CodeList->size(); ++CurrentIndex) {
    const TCodeStruct* record = (*CodeList)[CurrentIndex];
    if (!IsInstruction(record) || record->Opcode >= rulesByOpcode.size()) continue;
    (this->*rulesByOpcode[record->Opcode])();
  }
}

// A skip instruction right before would pass over only part of a rewritten pair.
bool TPeepHoleOpt::FollowsSkip(std::size_t index) const {
  for (std::size_t k = index; k-- > 0;) {
    const TCodeStruct* record = (*CodeList)[k];
    if (!IsInstruction(record)) continue;
    switch (FFamily) {
      case TPicFamily::PIC16:
        return OneOf(record->Opcode, P16Skips);
      case TPicFamily::PIC16_Enh:
        return OneOf(record->Opcode, P16EnhSkips);
      case TPicFamily::PIC18:
        return OneOf(record->Opcode, P18Skips);
    }
  }
  return false;
}

bool TPeepHoleOpt::IsLoadStorePair(uint8_t movf, uint8_t movwf) const {
  const TCodeStruct* load = RecordAt(CurrentIndex);
  const TCodeStruct* store = RecordAt(CurrentIndex + 1);
  return IsPlain(load) && load->Opcode == movf && DestinationIsW(*load) && IsPlain(store) &&
         store->Opcode == movwf && !FollowsSkip(CurrentIndex);
}

// ---- PIC16 and enhanced PIC16 ----

TP16PeepHoleOpt::TP16PeepHoleOpt() : TP16PeepHoleOpt(TPicFamily::PIC16) {}

TP16PeepHoleOpt::TP16PeepHoleOpt(TPicFamily family) {
  FFamily = family;
  const bool enhanced = family == TPicFamily::PIC16_Enh;
  FMovf = enhanced ? Opc(TP16EnhOp::MOVF) : Opc(TP16Op::MOVF);
  FMovwf = enhanced ? Opc(TP16EnhOp::MOVWF) : Opc(TP16Op::MOVWF);
  FRules.assign(enhanced ? Opc(TP16EnhOp::Count) : Opc(TP16Op::Count), &TP16PeepHoleOpt::NoRule);
  FRules[FMovf] = static_cast<TRule>(&TP16PeepHoleOpt::RepeatedStore);
}

void TP16PeepHoleOpt::Optimize() {
  RunRules(FRules);
}

void TP16PeepHoleOpt::RepeatedStore() {
  if (!IsLoadStorePair(FMovf, FMovwf)) return;
  TCodeStruct& store = *RecordAt(CurrentIndex + 1);
  if (SameOperand1(*RecordAt(CurrentIndex), store)) store.RecordKind = TCodeRecordKind::_crDeleted;
}

TP16_Enh_PeepHoleOpt::TP16_Enh_PeepHoleOpt() : TP16PeepHoleOpt(TPicFamily::PIC16_Enh) {}

// ---- PIC18 ----

TP18PeepHoleOpt::TP18PeepHoleOpt() {
  FFamily = TPicFamily::PIC18;
  FRules.assign(Opc(TP18Op::Count), &TP18PeepHoleOpt::NoRule);
  FRules[Opc(TP18Op::MOVF)] = static_cast<TRule>(&TP18PeepHoleOpt::StoreMerge);
  FRules[Opc(TP18Op::INFSNZ)] = static_cast<TRule>(&TP18PeepHoleOpt::IncrementRepair);
}

void TP18PeepHoleOpt::Optimize() {
  RunRules(FRules);
}

bool TP18PeepHoleOpt::IsProtected(int64_t address) const {
  if (!ProtectedRegisters) return false;
  return std::any_of(ProtectedRegisters->begin(), ProtectedRegisters->end(),
                     [&](const TSymbol* r) { return r->Address == address; });
}

void TP18PeepHoleOpt::StoreMerge() {
  if (!IsLoadStorePair(Opc(TP18Op::MOVF), Opc(TP18Op::MOVWF))) return;
  TCodeStruct& load = *RecordAt(CurrentIndex);
  TCodeStruct& store = *RecordAt(CurrentIndex + 1);
  const int64_t target = Resolver ? Resolver(store, 1) : -1;
  if (IsProtected(target)) return;
  if (SameOperand1(load, store)) {
    store.RecordKind = TCodeRecordKind::_crDeleted;
    return;
  }
  // MOVFF neither loads W nor sets the flags.
  if (!WAndFlagsDeadAfter(CurrentIndex + 1)) return;
  load.Opcode = Opc(TP18Op::MOVFF);
  load.Value2 = store.Value1;
  load.Offset2 = store.Offset1;
  load.SetKinds(load.Kind1(), store.Kind1());
  store.RecordKind = TCodeRecordKind::_crDeleted;
}

// W and the N and Z flags are written again before anything reads them on the path after the
// record. Jumps to labels of the routine are followed; an endless loop reads nothing. A call,
// return, skip or conditional branch on the way counts as a read.
bool TP18PeepHoleOpt::WAndFlagsDeadAfter(std::size_t index) const {
  bool wDead = false;
  bool flagsDead = false;
  std::vector<int32_t> followed;
  for (std::size_t k = index + 1; k < CodeList->size(); ++k) {
    const TCodeStruct& record = *(*CodeList)[k];
    if (!IsInstruction(&record)) continue;
    const uint8_t op = record.Opcode;
    const bool jump = op == Opc(TP18Op::GOTO) || op == Opc(TP18Op::BRA);
    if (record.RecordKind == TCodeRecordKind::_crInstruction && jump) {
      if (record.Kind1() == TOperandKind::_okRelative && record.Value1 == 0) return true;
      if (record.Kind1() != TOperandKind::_okLabel) return false;
      if (std::find(followed.begin(), followed.end(), record.Value1) != followed.end()) return true;
      followed.push_back(record.Value1);
      const auto target = std::find_if(CodeList->begin(), CodeList->end(), [&](const TCodeStruct* r) {
        return r->RecordKind == TCodeRecordKind::_crLabel && r->Value1 == record.Value1;
      });
      if (target == CodeList->end()) return false;
      k = static_cast<std::size_t>(target - CodeList->begin());
      continue;
    }
    if (record.RecordKind != TCodeRecordKind::_crInstruction || OneOf(op, P18Skips) ||
        (op >= Opc(TP18Op::BC) && op <= Opc(TP18Op::RETURN)))
      return false;
    if (!wDead && (OneOf(op, P18ReadW) || Touches(record, FWreg))) return false;
    if (!flagsDead && Touches(record, FStatus)) return false;
    if (op == Opc(TP18Op::MOVLW) || (OneOf(op, P18FileDest) && DestinationIsW(record))) wDead = true;
    if (OneOf(op, P18SetFlags)) flagsDead = true;
    if (wDead && flagsDead) return true;
  }
  return false;
}

// A register operand of the record lies at the address.
bool TP18PeepHoleOpt::Touches(const TCodeStruct& record, int64_t address) const {
  if (!Resolver || address < 0) return false;
  const bool both = record.Opcode == Opc(TP18Op::MOVFF) || record.Opcode == Opc(TP18Op::MOVFFL);
  if (both) return Resolver(record, 1) == address || Resolver(record, 2) == address;
  return IsRegisterOperand(TPicFamily::PIC18, record.Opcode) && Resolver(record, 1) == address;
}

void TP18PeepHoleOpt::IncrementRepair() {
  TCodeStruct* increment = RecordAt(CurrentIndex);
  if (!IsPlain(increment)) return;
  std::size_t next = CurrentIndex + 1;
  if (RecordAt(next) && RecordAt(next)->RecordKind == TCodeRecordKind::_crAccessBit) {
    ++CurrentIndex;
    ++next;
  }
  const TCodeStruct* select = RecordAt(next);
  TCodeStruct* carry = RecordAt(next + 1);
  if (!IsPlain(select) || select->Opcode != Opc(TP18Op::MOVLB) || !IsPlain(carry) ||
      carry->Opcode != Opc(TP18Op::INCF) || !Owner)
    return;
  increment->Opcode = Opc(TP18Op::INCF);
  auto zero = std::make_unique<TCodeStruct>(*carry);
  zero->Opcode = Opc(TP18Op::MOVLW);
  zero->SetKinds(TOperandKind::_okAbsolute);
  zero->Value1 = 0;
  zero->Offset1 = 0;
  CodeList->insert(CodeList->begin() + static_cast<std::ptrdiff_t>(next + 1), zero.get());
  Owner->push_back(std::move(zero));
  carry->Opcode = Opc(TP18Op::ADDWFC);
}

std::unique_ptr<TPeepHoleOpt> CreatePeepHoleOpt(TPicFamily family) {
  switch (family) {
    case TPicFamily::PIC18:
      return std::make_unique<TP18PeepHoleOpt>();
    case TPicFamily::PIC16_Enh:
      return std::make_unique<TP16_Enh_PeepHoleOpt>();
    default:
      return std::make_unique<TP16PeepHoleOpt>();
  }
}

}  // namespace vel
