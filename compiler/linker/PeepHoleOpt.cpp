/*
 * Rewrites short instruction sequences in a linked list of PIC code records, either dropping
 * redundant loads and stores or repairing increments whose skip lands on a bank select. Optimize
 * hands a table of rules indexed by opcode to RunRules, which walks CodeList and calls the rule
 * for the record at CurrentIndex. Rules look around that index, mark records as deleted rather
 * than erasing them, and may insert new ones behind it. CodeList, Resolver, Owner and the special
 * register addresses are not set here and must be in place before Optimize. A null CodeList ends
 * the run at once, and a null Owner turns off the rules that insert.
 */
#include "compiler/linker/PeepHoleOpt.h"

#include <algorithm>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/linker/LinkHelpers.h"

namespace vel {

namespace {

// Accepts null, so the result of RecordAt can be passed in directly. Labels and records already
// marked _crDeleted fail the test, which keeps a rule from matching an instruction that an earlier
// rule removed.
bool IsPlain(const TCodeStruct* record) {
  return record && record->RecordKind == TCodeRecordKind::_crInstruction;
}

// Compares the operand as written, not its resolved address: x+1 differs from x, and two symbols
// at one address count as different. Such a mismatch costs only a missed rewrite.
bool SameOperand1(const TCodeStruct& a, const TCodeStruct& b) {
  return a.Kind1() == b.Kind1() && a.Value1 == b.Value1 && a.Offset1 == b.Offset1;
}

// Operand 2 of a file instruction selects the destination: 0 is W.
bool DestinationIsW(const TCodeStruct& record) {
  // Only a numeric operand is judged. A destination given in another form yields false, so rules
  // that need W leave the instruction alone.
  const TOperandKind kind = record.Kind2();
  return (kind == TOperandKind::_okLiteral || kind == TOperandKind::_okAbsolute) && record.Value2 == 0;
}

// STATUS bits, alike in the three families.
constexpr int32_t CarryBit = 0;
constexpr int32_t ZeroBit = 2;
// The PIC16 program counter's low byte, in every bank.
constexpr int64_t Pcl = 2;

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
// With destination W these put a new value in W. Those that also read W, such as ADDWF, are caught
// by the P18ReadW test first while the old W still matters. CLRF is missing from the flag list
// above because it sets Z but not N.
constexpr std::array<TP18Op, 15> P18FileDest{TP18Op::ADDWF, TP18Op::ADDWFC, TP18Op::ANDWF, TP18Op::COMF,
                                             TP18Op::DECF,  TP18Op::INCF,   TP18Op::IORWF, TP18Op::MOVF,
                                             TP18Op::RLCF,  TP18Op::RLNCF,  TP18Op::RRCF,  TP18Op::RRNCF,
                                             TP18Op::SUBWF, TP18Op::SWAPF,  TP18Op::XORWF};

}  // namespace

// ---- shared driver ----

TCodeStruct* TPeepHoleOpt::RecordAt(std::size_t index) const {
  // Null past the end lets rules probe neighbours without checking bounds themselves.
  return index < CodeList->size() ? (*CodeList)[index] : nullptr;
}

void TPeepHoleOpt::RunRules(const std::vector<TRule>& rulesByOpcode) {
  if (!CodeList) return;
  // The size is read again on each pass because a rule may insert records. Insertions land after
  // CurrentIndex, so the index stays valid and the new records are visited too.
  for (CurrentIndex = 0; CurrentIndex < CodeList->size(); ++CurrentIndex) {
    const TCodeStruct* record = (*CodeList)[CurrentIndex];
    // The table is indexed by opcode without a further check, so an opcode beyond its end has to
    // be dropped here.
    if (!IsCodeInstruction(record) || record->Opcode >= rulesByOpcode.size()) continue;
    (this->*rulesByOpcode[record->Opcode])();
  }
}

// A skip instruction right before would pass over only part of a rewritten pair.
bool TPeepHoleOpt::FollowsSkip(std::size_t index) const {
  for (std::size_t k = index; k-- > 0;) {
    const TCodeStruct* record = (*CodeList)[k];
    if (IsCodeInstruction(record)) return IsSkipInstruction(FFamily, record->Opcode);
  }
  // Nothing executable lies before the index, so no skip in this list can reach it.
  return false;
}

std::size_t TPeepHoleOpt::NextCode(std::size_t index) const {
  return NextCodeOrLabel(*CodeList, index);
}

std::size_t TPeepHoleOpt::PreviousCode(std::size_t index) const {
  return PreviousCodeOrLabel(*CodeList, index);
}

// Returns the index unchanged when it is not on a bank select. The repair rules compare the two
// values to learn whether a select was there at all. The end of the list stops the loop, since
// RecordAt then gives null.
std::size_t TPeepHoleOpt::PastSelects(std::size_t index) const {
  while (IsBankSelect(RecordAt(index))) index = NextCode(index);
  return index;
}

bool TPeepHoleOpt::IsBankSelect(const TCodeStruct* record) const {
  if (!IsPlain(record)) return false;
  switch (FFamily) {
    case TPicFamily::PIC16:
      // The classic core picks its bank with STATUS bits 5 and 6 (RP0 and RP1), so a select may be
      // one or two bit instructions. The other cores do it with a single MOVLB.
      return IsStatusBit(record, Opc(TP16Op::BSF), 5) || IsStatusBit(record, Opc(TP16Op::BSF), 6) ||
             IsStatusBit(record, Opc(TP16Op::BCF), 5) || IsStatusBit(record, Opc(TP16Op::BCF), 6);
    case TPicFamily::PIC16_Enh:
      return record->Opcode == Opc(TP16EnhOp::MOVLB);
    case TPicFamily::PIC18:
      return record->Opcode == Opc(TP18Op::MOVLB);
  }
  return false;
}

bool TPeepHoleOpt::IsStatusBit(const TCodeStruct* record, uint8_t opcode, int32_t bit) const {
  // This runs before IsPlain has ruled out null, hence its own test of the record.
  const bool number =
      record && (record->Kind2() == TOperandKind::_okLiteral || record->Kind2() == TOperandKind::_okAbsolute);
  // Operand 1 is compared by resolved address, so STATUS is recognised however it is written.
  // Without a Resolver or a known FStatus the answer is false.
  return IsPlain(record) && record->Opcode == opcode && number && record->Value2 == bit && Resolver &&
         FStatus >= 0 && Resolver(*record, 1) == FStatus;
}

bool TPeepHoleOpt::SelectInSkipShadow() const {
  // Tests CodeList itself because this query does not pass through RunRules.
  if (!CodeList) return false;
  // A skip passes over one instruction. If that is a bank select, the access behind it runs either
  // way, but with the wrong bank in one of the two cases.
  for (std::size_t i = 0; i < CodeList->size(); ++i)
    if (IsPlain((*CodeList)[i]) && IsSkipInstruction(FFamily, (*CodeList)[i]->Opcode) &&
        IsBankSelect(RecordAt(NextCode(i))))
      return true;
  return false;
}

bool TPeepHoleOpt::IsLoadStorePair(uint8_t movf, uint8_t movwf) const {
  const TCodeStruct* load = RecordAt(CurrentIndex);
  // Takes the very next list entry instead of NextCode, so a label or any other record between the
  // two breaks the pair. A jump to such a label would reach the store with a different W.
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
  // Each slot gets NoRule first, so RunRules never calls through a null member pointer.
  FRules.assign(enhanced ? Opc(TP16EnhOp::Count) : Opc(TP16Op::Count), &TP16PeepHoleOpt::NoRule);
  FRules[FMovf] = static_cast<TRule>(&TP16PeepHoleOpt::Loads);
  FRules[FMovwf] = static_cast<TRule>(&TP16PeepHoleOpt::LoadOfTheStore);
  FBcf = enhanced ? Opc(TP16EnhOp::BCF) : Opc(TP16Op::BCF);
  FBsf = enhanced ? Opc(TP16EnhOp::BSF) : Opc(TP16Op::BSF);
  if (enhanced) {
    // Opcodes that set Z whatever their operands are. Together with the keepers below they drive
    // ZeroFlagWrittenFirst. An opcode in neither list, such as a skip, jump or call, ends that
    // search with false, so leaving one out is harmless while a wrong entry is not.
    for (TP16EnhOp op :
         {TP16EnhOp::ADDWF, TP16EnhOp::ADDWFC, TP16EnhOp::ANDWF,    TP16EnhOp::ASRF,  TP16EnhOp::LSLF,
          TP16EnhOp::LSRF,  TP16EnhOp::CLRF,   TP16EnhOp::CLRW,     TP16EnhOp::COMF,  TP16EnhOp::DECF,
          TP16EnhOp::INCF,  TP16EnhOp::IORWF,  TP16EnhOp::MOVF,     TP16EnhOp::SUBWF, TP16EnhOp::SUBWFB,
          TP16EnhOp::XORWF, TP16EnhOp::ADDLW,  TP16EnhOp::ANDLW,    TP16EnhOp::IORLW, TP16EnhOp::SUBLW,
          TP16EnhOp::XORLW, TP16EnhOp::MOVIW,  TP16EnhOp::MOVIW_IDX})
      FZeroWriters.push_back(Opc(op));
    // These neither write nor read Z by themselves; RLF and RRF touch only the carry. A file
    // operand that is STATUS is handled separately before the lists are consulted.
    for (TP16EnhOp op : {TP16EnhOp::MOVWF, TP16EnhOp::MOVLW, TP16EnhOp::NOP, TP16EnhOp::RLF, TP16EnhOp::RRF,
                         TP16EnhOp::SWAPF, TP16EnhOp::BCF, TP16EnhOp::BSF, TP16EnhOp::MOVLB, TP16EnhOp::MOVLP,
                         TP16EnhOp::MOVWI, TP16EnhOp::MOVWI_IDX, TP16EnhOp::ADDFSR})
      FZeroKeepers.push_back(Opc(op));
  } else {
    for (TP16Op op : {TP16Op::ADDWF, TP16Op::ANDWF, TP16Op::CLRF, TP16Op::CLRW, TP16Op::COMF, TP16Op::DECF,
                      TP16Op::INCF, TP16Op::IORWF, TP16Op::MOVF, TP16Op::SUBWF, TP16Op::XORWF, TP16Op::ADDLW,
                      TP16Op::ANDLW, TP16Op::IORLW, TP16Op::SUBLW, TP16Op::XORLW})
      FZeroWriters.push_back(Opc(op));
    for (TP16Op op : {TP16Op::MOVWF, TP16Op::MOVLW, TP16Op::NOP, TP16Op::RLF, TP16Op::RRF, TP16Op::SWAPF,
                      TP16Op::BCF, TP16Op::BSF})
      FZeroKeepers.push_back(Opc(op));
  }
  FRules[enhanced ? Opc(TP16EnhOp::INCFSZ) : Opc(TP16Op::INCFSZ)] =
      static_cast<TRule>(&TP16PeepHoleOpt::CarryIntoOtherBank);
}

void TP16PeepHoleOpt::Optimize() {
  RunRules(FRules);
}

void TP16PeepHoleOpt::RepeatedStore() {
  if (!IsLoadStorePair(FMovf, FMovwf)) return;
  TCodeStruct& store = *RecordAt(CurrentIndex + 1);
  // MOVF x,W followed by MOVWF x writes back what was just read. The load stays, since later code
  // may use W or the zero flag.
  if (SameOperand1(*RecordAt(CurrentIndex), store)) store.RecordKind = TCodeRecordKind::_crDeleted;
}

void TP16PeepHoleOpt::Loads() {
  RepeatedStore();
  RepeatedLoad();
}

bool TP16PeepHoleOpt::IsGeneralRegister(const TCodeStruct& record) const {
  if (!Resolver) return false;
  // A bank has 128 bytes, so the low seven bits give the offset in it: 0xA5 gives 0x25, which is
  // general, while 0x8C gives 0x0C, which is special. Hardware can change special registers
  // between two accesses, so a value in W could not stand in for them. An unresolved, negative
  // address is refused.
  const int64_t address = Resolver(record, 1);
  // Each bank's first 32 bytes are special function registers, and all of the enhanced core's
  // last bank.
  return address >= 0 && (address & 0x7F) >= 0x20 && address < 0xF80;
}

// A store writes W, so W still holds x after it even where the store reaches x itself; MOVF sets
// only the zero flag, which the stores leave alone.
void TP16PeepHoleOpt::RepeatedLoad() {
  const TCodeStruct* load = RecordAt(CurrentIndex);
  if (!IsPlain(load) || !DestinationIsW(*load) ||
      (load->Kind1() != TOperandKind::_okRamSymbol && load->Kind1() != TOperandKind::_okAbsolute) ||
      FollowsSkip(CurrentIndex) || !IsGeneralRegister(*load))
    return;
  std::size_t at = NextCode(CurrentIndex);
  bool stored = false;
  // Follows the run of stores in MOVF x,W, MOVWF a, MOVWF b, MOVF x,W. A label fails IsPlain and
  // ends the run, because code jumping there may bring another W.
  for (; IsPlain(RecordAt(at)) && RecordAt(at)->Opcode == FMovwf; at = NextCode(at)) {
    const int64_t target = Resolver(*RecordAt(at), 1);
    // A store to STATUS can replace the zero flag the first load set, and a store to the program
    // counter's low byte is a jump, so the second load must stay.
    if (target == FStatus || (target & 0x7F) == Pcl) return;
    stored = true;
  }
  TCodeStruct* again = RecordAt(at);
  if (stored && IsPlain(again) && again->Opcode == FMovf && DestinationIsW(*again) &&
      SameOperand1(*load, *again))
    again->RecordKind = TCodeRecordKind::_crDeleted;
}

// After MOVWF x, x holds W: the load gives W nothing, only the zero flag, which must then be
// written again before anything reads it.
void TP16PeepHoleOpt::LoadOfTheStore() {
  const TCodeStruct* store = RecordAt(CurrentIndex);
  // If a skip could pass over the store, x might not hold W and the load would be needed.
  if (!IsPlain(store) ||
      (store->Kind1() != TOperandKind::_okRamSymbol && store->Kind1() != TOperandKind::_okAbsolute) ||
      FollowsSkip(CurrentIndex) || !IsGeneralRegister(*store))
    return;
  const std::size_t at = NextCode(CurrentIndex);
  TCodeStruct* load = RecordAt(at);
  if (IsPlain(load) && load->Opcode == FMovf && DestinationIsW(*load) && SameOperand1(*store, *load) &&
      ZeroFlagWrittenFirst(at))
    load->RecordKind = TCodeRecordKind::_crDeleted;
}

bool TP16PeepHoleOpt::ZeroFlagWrittenFirst(std::size_t index) const {
  // A short look ahead keeps the rule linear in the code.
  constexpr int Reach = 16;
  std::size_t at = index;
  for (int step = 0; step < Reach; ++step) {
    at = NextCode(at);
    const TCodeStruct* record = RecordAt(at);
    // A label or the end of the list gives up: the flag's later use is then no longer known from
    // this straight run.
    if (!IsPlain(record)) return false;
    const bool file =
        record->Kind1() == TOperandKind::_okRamSymbol || record->Kind1() == TOperandKind::_okAbsolute;
    if (file && Resolver) {
      const int64_t address = Resolver(*record, 1);
      // Writing this register jumps, so the records that follow may not be the ones executed next.
      if ((address & 0x7F) == Pcl) return false;
      // Of STATUS only the bank bits may be set or cleared on the way.
      const bool bitWrite = record->Opcode == FBcf || record->Opcode == FBsf;
      // This comes before the writer list because MOVF STATUS,W sets Z but reads the old one
      // first. Changing bit 7 leaves Z alone, and so do the bank bits; bitWrite keeps a skip that
      // tests bit 7 from passing as well.
      if (address == FStatus && !IsBankSelect(record) &&
          !(bitWrite && IsStatusBit(record, record->Opcode, 7)))
        return false;
    } else if (file) {
      return false;
    }
    const auto has = [&](const std::vector<uint8_t>& ops) {
      return std::find(ops.begin(), ops.end(), record->Opcode) != ops.end();
    };
    if (has(FZeroWriters)) return true;
    if (!has(FZeroKeepers)) return false;
  }
  return false;
}

// The carry test passes over the increment only with the carry that the sum of W = e would give
// (clear before ADDWF, set before SUBWF), so a zero e, whose sum is then skipped, changes nothing.
void TP16PeepHoleOpt::CarryIntoOtherBank() {
  // Matches MOVF e,W, a carry test, INCFSZ e,W, at least one bank select, then ADDWF or SUBWF. The
  // skip of INCFSZ should pass over the sum but would hit the select. With e = 0xFF and a carry
  // in, the increment gives 0 and sets Z, so the new BTFSS skips the sum and the carry stays set,
  // as 0xFF + 1 requires.
  const bool enhanced = FFamily == TPicFamily::PIC16_Enh;
  const auto op = [&](TP16Op classic, TP16EnhOp enh) { return enhanced ? Opc(enh) : Opc(classic); };
  TCodeStruct* increment = RecordAt(CurrentIndex);
  const std::size_t select = NextCode(CurrentIndex);
  const std::size_t sumAt = PastSelects(select);
  const TCodeStruct* sum = RecordAt(sumAt);
  if (!IsPlain(increment) || !DestinationIsW(*increment) || sumAt == select || !IsPlain(sum) || !Owner)
    return;
  const bool add = sum->Opcode == op(TP16Op::ADDWF, TP16EnhOp::ADDWF);
  if (!add && sum->Opcode != op(TP16Op::SUBWF, TP16EnhOp::SUBWF)) return;
  const std::size_t test = PreviousCode(CurrentIndex);
  const TCodeStruct* load = RecordAt(PreviousCode(test));
  // SUBWF leaves the carry clear on a borrow, so the subtraction uses the opposite test: it
  // increments when the carry is clear.
  const uint8_t carryTest = add ? op(TP16Op::BTFSC, TP16EnhOp::BTFSC) : op(TP16Op::BTFSS, TP16EnhOp::BTFSS);
  if (!IsStatusBit(RecordAt(test), carryTest, CarryBit) || !IsPlain(load) || load->Opcode != FMovf ||
      !DestinationIsW(*load) || !SameOperand1(*load, *increment))
    return;
  // INCFSZ leaves Z untouched, while INCF sets it for the new test. When the carry test skips the
  // increment, Z still comes from the load of e. All matching is done by now, so a failed match
  // changes nothing.
  increment->Opcode = op(TP16Op::INCF, TP16EnhOp::INCF);
  auto zeroTest = std::make_unique<TCodeStruct>(*sum);
  zeroTest->Opcode = op(TP16Op::BTFSS, TP16EnhOp::BTFSS);
  zeroTest->SetKinds(TOperandKind::_okAbsolute, TOperandKind::_okLiteral);
  zeroTest->Value1 = static_cast<int32_t>(FStatus);
  zeroTest->Value2 = ZeroBit;
  zeroTest->Offset1 = zeroTest->Offset2 = 0;
  // The test goes behind the selects, directly before the sum, so its skip covers only the sum.
  // Bank selects leave Z alone and STATUS is reachable in every bank. The list holds plain
  // pointers and Owner keeps the record alive.
  CodeList->insert(CodeList->begin() + static_cast<std::ptrdiff_t>(sumAt), zeroTest.get());
  Owner->push_back(std::move(zeroTest));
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
  // A protected target rules out both rewrites below, even the removal of a store to the same
  // register.
  if (IsProtected(target)) return;
  if (SameOperand1(load, store)) {
    store.RecordKind = TCodeRecordKind::_crDeleted;
    return;
  }
  // MOVFF neither loads W nor sets the flags.
  if (!WAndFlagsDeadAfter(CurrentIndex + 1)) return;
  // MOVFF takes the source as operand 1 and the target as operand 2, so the store's operand
  // replaces the load's W destination. MOVF x,W and MOVWF y become MOVFF x,y.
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
    if (!IsCodeInstruction(&record)) continue;
    const uint8_t op = record.Opcode;
    const bool jump = op == Opc(TP18Op::GOTO) || op == Opc(TP18Op::BRA);
    if (record.RecordKind == TCodeRecordKind::_crInstruction && jump) {
      // A relative jump of 0 is treated as a jump to itself, after which nothing else runs.
      if (record.Kind1() == TOperandKind::_okRelative && record.Value1 == 0) return true;
      if (record.Kind1() != TOperandKind::_okLabel) return false;
      // Reaching a label a second time means the path loops without having read W or the flags.
      // The list also guarantees that the search ends.
      if (std::find(followed.begin(), followed.end(), record.Value1) != followed.end()) return true;
      followed.push_back(record.Value1);
      const auto target = std::find_if(CodeList->begin(), CodeList->end(), [&](const TCodeStruct* r) {
        return r->RecordKind == TCodeRecordKind::_crLabel && r->Value1 == record.Value1;
      });
      if (target == CodeList->end()) return false;
      // The loop's own increment then moves on to the record after the label.
      k = static_cast<std::size_t>(target - CodeList->begin());
      continue;
    }
    if (record.RecordKind != TCodeRecordKind::_crInstruction || IsSkipInstruction(FFamily, op) ||
        (op >= Opc(TP18Op::BC) && op <= Opc(TP18Op::RETURN)))
      return false;
    // Reads are checked before writes because one instruction can do both: ADDWF y,W needs the old
    // W even though it replaces it. WREG also has an address, so naming it as an operand counts as
    // well.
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
  // A negative address means the register is unknown; without this test it would equal an operand
  // that also failed to resolve.
  if (!Resolver || address < 0) return false;
  const bool both = record.Opcode == Opc(TP18Op::MOVFF) || record.Opcode == Opc(TP18Op::MOVFFL);
  if (both) return Resolver(record, 1) == address || Resolver(record, 2) == address;
  return IsRegisterOperand(TPicFamily::PIC18, record.Opcode) && Resolver(record, 1) == address;
}

void TP18PeepHoleOpt::IncrementRepair() {
  TCodeStruct* increment = RecordAt(CurrentIndex);
  const std::size_t select = NextCode(CurrentIndex);
  // INFSNZ skips the high byte's INCF when the low byte is not zero, but a select in between would
  // take the skip instead. Without a select the pair works and is left alone.
  const std::size_t carryAt = PastSelects(select);
  TCodeStruct* carry = RecordAt(carryAt);
  if (!IsPlain(increment) || carryAt == select || !IsPlain(carry) || carry->Opcode != Opc(TP18Op::INCF) ||
      !Owner)
    return;
  // INCF sets the carry on overflow, which replaces the skip. A low byte of 0xFF becomes 0 with
  // carry 1, and ADDWFC adds 0 + 1 to the high byte; 0x12 becomes 0x13 with carry 0 and the high
  // byte keeps its value.
  increment->Opcode = Opc(TP18Op::INCF);
  auto zero = std::make_unique<TCodeStruct>(*carry);
  zero->Opcode = Opc(TP18Op::MOVLW);
  zero->SetKinds(TOperandKind::_okAbsolute);
  zero->Value1 = 0;
  zero->Offset1 = 0;
  // The zero must be loaded before the ADDWFC. Neither MOVLW nor MOVLB changes the carry, so it
  // survives from the increment to the addition.
  CodeList->insert(CodeList->begin() + static_cast<std::ptrdiff_t>(carryAt), zero.get());
  Owner->push_back(std::move(zero));
  // Only the opcode changes, so the high byte's operand and destination carry over from the INCF.
  carry->Opcode = Opc(TP18Op::ADDWFC);
}

std::unique_ptr<TPeepHoleOpt> CreatePeepHoleOpt(TPicFamily family) {
  switch (family) {
    case TPicFamily::PIC18:
      return std::make_unique<TP18PeepHoleOpt>();
    case TPicFamily::PIC16_Enh:
      return std::make_unique<TP16_Enh_PeepHoleOpt>();
    // Any family other than the two above gets the classic PIC16 rules, so the result is never
    // null.
    default:
      return std::make_unique<TP16PeepHoleOpt>();
  }
}

}  // namespace vel
