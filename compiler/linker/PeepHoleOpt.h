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
  virtual ~TPeepHoleOpt() = default;

  void SetCodeList(std::vector<TCodeStruct*>* list) { CodeList = list; }
  void SetRecordOwner(std::vector<std::unique_ptr<TCodeStruct>>* owner) { Owner = owner; }
  // Runs the family's rules over the list: records are changed in place, marked deleted or
  // inserted. A rule applies only to plain code records (not inline assembly) and only where
  // the program keeps its meaning.
  virtual void Optimize() = 0;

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

  std::vector<TCodeStruct*>* CodeList = nullptr;               // not owned
  std::vector<std::unique_ptr<TCodeStruct>>* Owner = nullptr;  // takes the records a rule inserts
  std::size_t CurrentIndex = 0;
  TPicFamily FFamily{};
};

// PIC16 and enhanced PIC16: MOVF x,W; MOVWF x loses its store.
class TP16PeepHoleOpt : public TPeepHoleOpt {
 public:
  TP16PeepHoleOpt();
  void Optimize() override;

 protected:
  explicit TP16PeepHoleOpt(TPicFamily family);
  void RepeatedStore();

  uint8_t FMovf = 0;
  uint8_t FMovwf = 0;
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
  using TResolver = std::function<int64_t(const TCodeStruct& record, int operand)>;

  TP18PeepHoleOpt();
  void Optimize() override;
  void SetAddressResolver(TResolver resolver) { Resolver = std::move(resolver); }
  void SetProtectedRegisters(const TSymbolList* registers) { ProtectedRegisters = registers; }
  bool IsProtected(int64_t address) const;
  // WREG and STATUS, whose reads the store merge must see.
  void SetRegisterAddresses(int64_t wreg, int64_t status) {
    FWreg = wreg;
    FStatus = status;
  }

 private:
  void StoreMerge();
  void IncrementRepair();
  bool WAndFlagsDeadAfter(std::size_t index) const;
  bool Touches(const TCodeStruct& record, int64_t address) const;

  TResolver Resolver;
  const TSymbolList* ProtectedRegisters = nullptr;  // not owned
  std::vector<TRule> FRules;
  int64_t FWreg = -1;
  int64_t FStatus = -1;
};

std::unique_ptr<TPeepHoleOpt> CreatePeepHoleOpt(TPicFamily family);

}  // namespace vel
