// The linker's family peephole rules over a routine's code records.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "compiler/frontend/symbols/Symbol.h"

namespace vel {

enum class TPicFamily : uint8_t;
struct TCodeStruct;

class TPeepHoleOpt {
 public:
  using TResolver = std::function<int64_t(const TCodeStruct& record, int operand)>;

  virtual ~TPeepHoleOpt() = default;

  void SetCodeList(std::vector<TCodeStruct*>* list) { CodeList = list; }
  void SetRecordOwner(std::vector<std::unique_ptr<TCodeStruct>>* owner) { Owner = owner; }
  // The data address of an operand of a record.
  void SetAddressResolver(TResolver resolver) { Resolver = std::move(resolver); }
  // WREG (-1 where the family has none) and STATUS, whose reads and bits the rules look at.
  void SetRegisterAddresses(int64_t wreg, int64_t status) {
    FWreg = wreg;
    FStatus = status;
  }
  // Runs the family's rules over the list: records are changed in place, marked deleted or
  // inserted. A rule applies only to plain code records (not inline assembly) and only where
  // the program keeps its meaning. It runs before the bank selection and again after it, where
  // the rules for a skip followed by a bank select find their work.
  virtual void Optimize() = 0;
  // A bank select stands where the plain skip instruction before it passes over it.
  bool SelectInSkipShadow() const;
  // MOVLB, or on PIC16 a BSF or BCF of the bank bits RP0 and RP1 of STATUS.
  bool IsBankSelect(const TCodeStruct* record) const;

 protected:
  using TRule = void (TPeepHoleOpt::*)();

  // Calls the rule of each instruction's opcode; a rule may advance CurrentIndex.
  void RunRules(const std::vector<TRule>& rulesByOpcode);
  void NoRule() {}
  TCodeStruct* RecordAt(std::size_t index) const;
  // The record at CurrentIndex is a plain MOVF with destination W that no skip instruction
  // before it may pass over, and the record after it a plain MOVWF.
  bool IsLoadStorePair(uint8_t movf, uint8_t movwf) const;
  bool FollowsSkip(std::size_t index) const;
  // The first record after `index` that is code or a label; the size of the list when none is.
  std::size_t NextCode(std::size_t index) const;
  // The last record before `index` that is code or a label; the size of the list when none is.
  std::size_t PreviousCode(std::size_t index) const;
  // Past the plain bank selects that stand from `index` on (`index` itself when none does).
  std::size_t PastSelects(std::size_t index) const;
  // A plain bit instruction `opcode` (BTFSC, BSF, ...) on STATUS bit `bit`.
  bool IsStatusBit(const TCodeStruct* record, uint8_t opcode, int32_t bit) const;

  std::vector<TCodeStruct*>* CodeList = nullptr;               // not owned
  std::vector<std::unique_ptr<TCodeStruct>>* Owner = nullptr;  // takes the records a rule inserts
  std::size_t CurrentIndex = 0;
  TPicFamily FFamily{};
  TResolver Resolver;
  int64_t FWreg = -1;
  int64_t FStatus = -1;
};

// PIC16 and enhanced PIC16: MOVF x,W; MOVWF x loses its store, MOVF x,W; MOVWF y...; MOVF x,W
// of a general-purpose register its second load (W and the zero flag hold what it would give
// them), MOVWF x; MOVF x,W its load where the zero flag is written before it is read, and the
// carry chain
// MOVF e,W; BTFSC|BTFSS STATUS,C; INCFSZ e,W; <bank select>; ADDWF|SUBWF d,F, whose select the
// INCFSZ would pass over, becomes ...; INCF e,W; <bank select>; BTFSS STATUS,Z; ADDWF|SUBWF d,F.
class TP16PeepHoleOpt : public TPeepHoleOpt {
 public:
  TP16PeepHoleOpt();
  void Optimize() override;

 protected:
  explicit TP16PeepHoleOpt(TPicFamily family);
  void RepeatedStore();
  void RepeatedLoad();
  void Loads();
  void LoadOfTheStore();
  // Straight on from the record after `index`, an instruction writes the zero flag before any
  // reads it, jumps, skips or ends the code.
  bool ZeroFlagWrittenFirst(std::size_t index) const;
  void CarryIntoOtherBank();
  // The data address of the record's first operand is a general-purpose register of the core:
  // no special function register, which the hardware may change or a store into may act on.
  bool IsGeneralRegister(const TCodeStruct& record) const;

  uint8_t FMovf = 0;
  uint8_t FMovwf = 0;
  uint8_t FBcf = 0;
  uint8_t FBsf = 0;
  std::vector<uint8_t> FZeroWriters;  // opcodes that set the zero flag from their result only
  std::vector<uint8_t> FZeroKeepers;  // opcodes that neither read nor write it, nor jump or skip
  std::vector<TRule> FRules;
};

class TP16_Enh_PeepHoleOpt final : public TP16PeepHoleOpt {
 public:
  TP16_Enh_PeepHoleOpt();
};

// PIC18: MOVF x,W; MOVWF y becomes MOVFF x,y where W and the flags are not read afterwards, and
// INFSNZ a; MOVLB b; INCF c is repaired into INCF a; MOVLB b; MOVLW 0; ADDWFC c.
class TP18PeepHoleOpt final : public TPeepHoleOpt {
 public:
  TP18PeepHoleOpt();
  void Optimize() override;
  void SetProtectedRegisters(const TSymbolList* registers) { ProtectedRegisters = registers; }
  bool IsProtected(int64_t address) const;

 private:
  void StoreMerge();
  void IncrementRepair();
  bool WAndFlagsDeadAfter(std::size_t index) const;
  bool Touches(const TCodeStruct& record, int64_t address) const;

  const TSymbolList* ProtectedRegisters = nullptr;  // not owned
  std::vector<TRule> FRules;
};

std::unique_ptr<TPeepHoleOpt> CreatePeepHoleOpt(TPicFamily family);

}  // namespace vel
