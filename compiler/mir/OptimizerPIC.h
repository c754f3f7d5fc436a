// The PIC optimiser: the framework's passes plus compare fusion, result forwarding, pointer
// registers, dereference folding, operand loads and the allocation of temporaries.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/mir/Optimizer.h"

namespace vel {

class TMcuInfoPIC;
struct TPointerRegister;

// The uses of one temporary of a routine.
struct TTempRecord {
  TSymbol* Sym = nullptr;
  TDefUsesObjs DU;
  std::vector<int32_t> ExtraDefs;  // definitions after the first
  bool MultiDef() const { return !ExtraDefs.empty(); }
  int32_t LastUse() const;
};

// Def-use records in the order they were made. Clear keeps the records and the index slots for
// the next build: a routine's tables are rebuilt after every pass.
class TDefUseTable {
 public:
  std::vector<TTempRecord*> Records;
  TTempRecord* Find(const TSymbol* symbol) const;
  TTempRecord* Create(TSymbol* symbol, int32_t defIndex);
  void Drop(const TSymbol* symbol);
  void Clear();

 private:
  TTempRecord* NextRecord();
  void Index(TTempRecord* record);
  void Reindex(size_t slots);
  size_t SlotOf(const TSymbol* symbol) const;

  std::vector<std::unique_ptr<TTempRecord>> FPool;  // records handed out: the first FUsed
  size_t FUsed = 0;
  std::vector<TTempRecord*> FSlots;  // open addressing by symbol; the size is a power of two
  size_t FIndexed = 0;
};

class ToptimizerPIC final : public Toptimizer {
 public:
  // The compiler's symbol lookup by name.
  using TFindSymbolEvent = std::function<TSymbol*(const std::string& name)>;

  int32_t FirstRx = 0;  // first and last address of the working registers the pass may use
  int32_t LastRx = -1;
  TFindSymbolEvent FindSymbol;
  TMcuInfoPIC* Mcu = nullptr;  // not owned

  // The unit entry of the family MIR machines' Optimize.
  void OptimizeUnit(TMirList& code);
  void RunPipeline(TOptimRoutine& routine);

  void BuildDefUse(const TOptimRoutine& routine);
  void FuseCompares(TOptimRoutine& routine);
  void NarrowShiftSources(TOptimRoutine& routine);
  void NarrowProductSources(TOptimRoutine& routine);
  void FoldShiftedOperands(TOptimRoutine& routine);
  void NarrowTemporaries(TOptimRoutine& routine);
  void ForwardResults(TOptimRoutine& routine);
  void PlacePointerRegisters(TOptimRoutine& routine);
  void FoldDereferences(TOptimRoutine& routine);
  void LoadOperands(TOptimRoutine& routine);
  void AllocateTemporaries(TOptimRoutine& routine);

  std::vector<int32_t> CallPoints;  // instructions that call code

 protected:
  bool UsesSymbol(const TinstMIR& instr, TSymbol* symbol) const override;
  void RecordCopy(TinstMIR& instr) override;
  bool RunsCode(const TinstMIR& instr) const override { return CallsCode(instr); }

 private:
  struct TAllocation;

  int Family() const;
  bool IsPic18() const;
  // Calls, and what the code generators hand to a run-time routine (operations and jumps on real
  // comparisons).
  bool CallsCode(const TinstMIR& instr) const;

  // Def-use.
  void AddUse(TDefUseTable& table, TSymbol* symbol, TinstMIR& instr, int32_t index);
  void AddSourceUses(TinstMIR& instr, int32_t index);
  void DefineOperation(TinstMIR& instr, int32_t index);
  void DefineTemp(TinstMIR& instr, int32_t index);
  void DefineCallOrReturn(TinstMIR& instr, int32_t index);
  bool JumpBetween(int32_t from, int32_t to) const;

  // Narrowed temporaries.
  using TNarrowTest = bool (*)(const TinstMIR& instr, const TSymbol* temp);
  std::vector<int32_t> NarrowTemporaries(TOptimRoutine& routine, TNarrowTest defines, TNarrowTest reads,
                                         TSymbolTypeKind kind, int32_t size);
  void ReadHighByteInPlace(const TOptimRoutine& routine, int32_t def);

  // Shifted operands.
  TSymbol* BytesOf(TSymbol* s, int32_t offset, int32_t size);
  bool KeepsValue(const TSymbol* x, int32_t from, int32_t to) const;

  // Compare fusion.
  void FuseJump(int32_t index);
  bool FuseDefinition(TinstMIR& jump, const TinstMIR& def);
  bool KeepsOperands(const TinstMIR& def, int32_t from, int32_t to) const;
  void ResolveConstantJump(TinstMIR& jump, int32_t index);

  // Result forwarding.
  bool Touches(const TinstMIR& instr, TSymbol* symbol) const;
  bool ForwardBit(int32_t index, bool rerun, bool& firstIsBit);
  bool ForwardResult(int32_t index, bool secondPass, bool& readTemp);
  bool RefusesStoreThroughPointer(const TinstMIR& x, const TinstMIR& def) const;
  bool DefinitionTakes(const TinstMIR& def, const TSymbol* v) const;
  bool LeavesPast(int32_t from, int32_t to) const;

  // Element addresses.
  bool FoldIndexOffset(TTempRecord& record);
  void FoldIndexOffsets(TOptimRoutine& routine);
  bool SinksToItsUse(const TTempRecord& record) const;
  void SinkElementAddresses(TOptimRoutine& routine);
  void StepElementAddresses(TOptimRoutine& routine);
  bool CopiesOnlyThroughSecond(int32_t i, int32_t end, const std::array<int32_t, 2>& registers) const;
  int32_t UnusedWorkRegister() const;
  TSymbol* LowByteOf(TSymbol* pointer);
  void MoveThroughFirst(int32_t i, int32_t step, TSymbol* first, int32_t start,
                        std::vector<std::pair<int32_t, std::unique_ptr<TinstMIR>>>& moves);

  // Pointer registers and dereference folding.
  bool NamesRegister(const TinstMIR& instr, int32_t low, int32_t high) const;
  bool PlainRunBetween(int32_t from, int32_t to, const TPointerRegister& reg, bool derefAtEnd) const;
  void MakePointerRegister(TSymbol* temp, const TPointerRegister& reg);
  void PlaceForStore(TTempRecord& record);
  void PlaceForDereference(TTempRecord& record);
  bool Fsr2RunBetween(int32_t from, int32_t to) const;
  bool AcceptsPointerOperand(const TinstMIR& user, const TSymbol* t, const TSymbol* pointer,
                             const TSymbol* object) const;
  int32_t DereferenceWeight(const TinstMIR& x, const TTempRecord& folded) const;
  bool FoldDereference(TTempRecord& record);
  void PlaceForTableRead(TTempRecord& record);

  // Operand loads.
  struct TLoadState;
  TSymbol* Template(TSymbolTypeKind kind, int32_t size);
  TSymbol* InstructionTemplate(const TinstMIR& x);
  // Copies an operand into a new temporary before the instruction; `shape` gives its type.
  void Load(TLoadState& state, TinstMIR& x, int32_t index, bool second, const TSymbol* shape);
  void MarkPointerRegisters(const TinstMIR& x);
  void LoadLongArithmetic(TLoadState& state, TinstMIR& x, int32_t index);
  void LoadInstruction(TLoadState& state, TinstMIR& x, int32_t index);

  // Allocation.
  void BuildInterference(TAllocation& alloc);
  // A temporary (`ending`) whose last use defines another may share its bytes with it.
  bool MayShare(const TinstMIR& last, const TSymbol* ending) const;
  void MarkCallCrossings(TAllocation& alloc);
  void SetRuntimeHints(TAllocation& alloc);
  void ColourSlots(TAllocation& alloc);
  void PlaceRegisters(TAllocation& alloc);
  int32_t FindStart(const std::vector<bool>& freeBytes, int32_t from, int32_t size) const;
  void PlaceOne(TAllocation& alloc, size_t t);
  void NameRegister(TSymbol* s, int32_t start);
  void BindToRegister(TSymbol* s, int32_t n);
  void PlaceFrame(TAllocation& alloc);
  // `s` becomes the frame's member at `offset`.
  void PutInFrame(const TAllocation& alloc, TSymbol* s, int32_t offset) const;
  void PlaceViews(const TAllocation& alloc);
  TSymbol* FrameArray(TAllocation& alloc, int32_t growth);
  void InsertReloads(TAllocation& alloc);
  void PlaceBits(TAllocation& alloc);
  void PlaceFrameBits(TAllocation& alloc, const std::vector<size_t>& spilled);
  void MakeCarry(TSymbol* bit);
  void PlaceLocals(TAllocation& alloc);
  TinstMIR* ResultCopyIntoReturnRegisters(TAllocation& alloc);
  TSymbol* PlainResult() const;
  // n for working register Rn, else -1.
  int32_t RegisterNumber(const TSymbol* s) const;
  int32_t LocalsFrameSize() const;
  std::string FrameName() const;

  TDefUseTable FTemps;
  TDefUseTable FBits;
};

}  // namespace vel
