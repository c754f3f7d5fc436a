// The unit optimiser: routines and blocks, unreachable code, rounds of constant and copy
// propagation, folding and subexpression sharing, dead code and gotos to the next label.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/frontend/symbols/ErrorStructure.h"
#include "compiler/mir/Mir.h"

namespace vel {

class TLabelList;
class TStringList;
class TSymbol;
enum class TScopeClass : uint8_t;

// Message 23 of the linker's table, the only one the optimiser reports.
inline constexpr int32_t OptimizerRangeMessage = 23;

class Toptimizer {
 public:
  // The compiler's real constant: double wanted, value.
  using TRealConstEvent = std::function<TSymbol*(bool isDouble, long double value)>;

  Toptimizer();
  Toptimizer(const Toptimizer&) = delete;
  Toptimizer& operator=(const Toptimizer&) = delete;
  virtual ~Toptimizer();

  TMessageHandler OnMessage;
  TRealConstEvent NewRealConst;
  int32_t Level1 = 3;  // optimisation level minus one
  int32_t InternalErrors = 0;
  int32_t TempCount = 0;  // number of the next "TI" temporary
  int32_t MessageCount = 0;  // messages reported
  TSymbol* CurRoutine = nullptr;
  TMirList* Code = nullptr;                              // the MIR being optimised; not owned
  TLabelList* Labels = nullptr;                          // the code generator's; not owned
  const TStringList* SourceFiles = nullptr;              // the MIR machine's; not owned
  std::vector<std::unique_ptr<TSymbol>> Owned;           // temporaries and constants made here
  std::vector<std::unique_ptr<TOptimRoutine>> Routines;  // in MIR order
  std::unordered_map<int64_t, TSymbol*> ConstPool;       // integer constants made by folding
  std::vector<int32_t> DeleteIndexes;                    // instructions noted for deletion

  void SetLevel(int32_t level) { Level1 = level - 1; }
  int32_t ErrorCount() const { return InternalErrors; }
  void ClearRoutines() { Routines.clear(); }
  // Reports message `number` of the linker's table at the instruction's line and file.
  void Message(int32_t number, const TinstMIR& at, std::string_view arg1, std::string_view arg2,
               TMessageKind kind = TMessageKind::Error);

  // Cuts Code into routines (routine begin to routine end) and builds their basic blocks.
  void SplitRoutines();
  // After a pass: fresh blocks, begin and end found again around BeginIndex.
  void Refresh(TOptimRoutine& routine);
  // Deletes the noted instructions, highest index first, and forgets the notes.
  void DeleteNoted();

  // Passes over one routine.
  void RemoveUnreachable(TOptimRoutine& routine);
  void RemoveGotosToNext(TOptimRoutine& routine);
  void RunRounds(TOptimRoutine& routine);
  void RemoveDeadCode(TOptimRoutine& routine);
  void RunLogicalEnds(TOptimRoutine& routine);

  // Per-block passes.
  void PropagateConstants(const TBasicBlock& block);
  void PropagateCopies(const TBasicBlock& block);
  void ShareSubexpressions(const TBasicBlock& block);

  // Per-instruction steps.
  TSymbol* NewIntConst(const TinstMIR& at, int64_t value);
  bool Fold(TinstMIR& instr);
  bool FoldCast(TinstMIR& instr);
  void Simplify(TinstMIR& instr);
  void Propagate(TinstMIR& instr);

  virtual TSymbol* NewTemp();

 protected:
  using TPairs = std::vector<std::pair<TSymbol*, TSymbol*>>;

  virtual bool ClobbersAll(const TinstMIR& instr) const;
  // Whether the operation runs code that reuses the working registers, so that a temporary
  // read after it has to wait in the routine's frame.
  virtual bool RunsCode(const TinstMIR& instr) const;
  // Notes the objects whose address the routine takes: a called routine may change them.
  void NoteAddressTaken(const TOptimRoutine& routine);
  virtual void ReplaceCopies(TinstMIR& instr);
  virtual bool UsesSymbol(const TinstMIR& instr, TSymbol* symbol) const;
  virtual void RecordConstant(TinstMIR& instr);
  virtual void RecordCopy(TinstMIR& instr);
  virtual void KillCopies(TSymbol* symbol);

  TinstMIR& At(int32_t index) const { return *(*Code)[static_cast<size_t>(index)]; }
  int32_t CodeCount() const { return static_cast<int32_t>(Code->size()); }
  std::string LabelName(int32_t target) const;
  int32_t NewLabel();
  TSymbol* Own(std::unique_ptr<TSymbol> symbol);
  // The instruction becomes a copy of `source`.
  static void MakeCopy(TinstMIR& instr, TSymbol* source);

  TPairs FKnown;                              // constants and copies known in the current block: key, value
  std::vector<const TSymbol*> FAddressTaken;  // objects of the routine whose address is taken
  int32_t FCurrentIndex = 0;                  // the instruction copy propagation is at

 private:
  bool RealInRange(const TinstMIR& at, long double value);
  TSymbol* NewRealConstant(const TinstMIR& at, bool isDouble, long double value);
  TSymbol* SizedConstant(const TinstMIR& instr, int64_t value);
  TSymbol* FoldValue(TinstMIR& instr);
  TSymbol* FoldReal(TinstMIR& instr, TMirOperator op, long double a, long double b);
  TSymbol* FoldInteger(TinstMIR& instr, TMirOperator op, int64_t a, int64_t b);
  bool SimplifyShift(TinstMIR& instr);
  bool ReduceStrength(TinstMIR& instr, TSymbol* other, int64_t value, int exponent);
  bool SimplifyByValue(TinstMIR& instr, TSymbol* constant, TSymbol* other, int64_t value, bool known);
  void ForgetDestination(TSymbol* dest, bool aggregateCopy);
  void ForgetPairsOf(TSymbol* symbol);
  // A plain local or parameter of the routine that no called routine can reach.
  bool KeptAcrossCalls(const TSymbol* s) const;
  // What a call or inline assembly leaves known: facts about the routine's own plain locals.
  void ForgetAt(const TinstMIR& instr);
  TSymbol* Substitute(TSymbol* operand, TSymbol*& readAs);
  void ReplaceOperand(TSymbol*& operand, TSymbol*& readAs, bool deref, TinstMIR& instr);

  // What the block passes may change in one instruction: its fields, its operands and the
  // owner and pointer links they set in the operands.
  struct TRoundState {
    TMirInstKind Kind;
    TMirOperator Op;
    int32_t Target, Value, Midx;
    bool OwnResult;
    std::array<TSymbol*, 6> Operands;
    std::array<TSymbol*, 5> Links;
    TScopeClass DestScope;
    bool operator==(const TRoundState&) const = default;
  };
  std::vector<TRoundState> RoundStates(const TOptimRoutine& routine) const;

  // Dead code.
  struct TDeadCodeState;
  void TakeRoot(TDeadCodeState& state, TinstMIR* root);
  void MarkSource(TDeadCodeState& state, TSymbol* source);
  void KeepOwners(TDeadCodeState& state, TSymbol* symbol);

  // Unreachable code.
  struct TReachState;
  void WalkFrom(TReachState& state, size_t block);
};

}  // namespace vel
