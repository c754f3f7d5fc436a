// MIR: the three-address instructions of a unit, their listing text, basic blocks and the
// sorted insertion queue. Shared by the compiler core, the optimiser and the code generators.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vel {

class TSymbol;
struct TCodeStruct;

enum class TMirInstKind : uint8_t {
  _mkNone = 0,
  _mkOperation = 2,
  _mkGoto = 3,
  _mkCondGoto = 4,
  _mkCall = 5,
  _mkReturn = 6,
  _mkBoundary = 7,
  _mkLabel = 8,
  _mkRoutineBegin = 9,
  _mkRoutineEnd = 10,
  _mkAsm = 11,
  _mkLogicalEnd = 12,
  _mkPop = 13,
  _mkBlockEnd = 14,
  _mkInitDone = 15,
  _mkInitialize = 16,
  _mkTrailer = 17,
};

enum class TMirOperator : uint8_t {
  _moAdd = 0,
  _moSub = 1,
  _moMul = 2,
  _moDiv = 3,
  _moMod = 4,
  _moEq = 5,
  _moNe = 6,
  _moGt = 7,
  _moLt = 8,
  _moGe = 9,
  _moLe = 10,
  _moShr = 11,
  _moShl = 12,
  _moAnd = 13,
  _moOr = 14,
  _moXor = 15,
  _moNot = 16,
  _moBitNot = 17,
  _moAddr = 18,
  _moDeref = 19,
  _moCast = 20,
  _moCheck = 21,
  _moPush = 22,
  _moCopy = 23,
  _moNeg = 24,
  _moSetBit = 25,
  _moMember = 26,
  _moPtrMember = 27,
  _moOp28 = 28,
  _moNone = 29,
  _moPhi = 30,
};

// Type indexes (TinstMIR::Midx) the passes and the code generators test for.
inline constexpr int32_t WordTypeIndex = 1;
inline constexpr int32_t DwordTypeIndex = 2;
inline constexpr int32_t ShortTypeIndex = 3;
inline constexpr int32_t IntegerTypeIndex = 4;
inline constexpr int32_t LongintTypeIndex = 5;
inline constexpr int32_t RealTypeIndex = 7;
inline constexpr int32_t SbitTypeIndex = 17;
inline constexpr int32_t BitTypeIndex = 18;

// Dword and longint.
inline bool IsLongTypeIndex(int32_t index) {
  return index == DwordTypeIndex || index == LongintTypeIndex;
}
// Sbit and bit.
inline bool IsBitTypeIndex(int32_t index) {
  return index == SbitTypeIndex || index == BitTypeIndex;
}

// {0..15, 26, 27}: operators that read Src2.
bool IsBinaryOperator(TMirOperator op);
// {16..22, 24, 25}.
bool IsUnaryOperator(TMirOperator op);

// One operand of an inline-assembly instruction as the inline assembler fills it.
struct TAsmOpnd {
  TSymbol* Symbol = nullptr;  // the operand's symbol; nullptr for an absolute value
  int32_t Value = 0;          // the absolute value when there is no symbol
  int32_t Offset = 0;         // byte offset
  int32_t Form = 0;           // operand form (the inline assembler's default is 4, absolute)
  int32_t Flags = 0;          // low byte non-zero: the operand is given
  int32_t Extra = 0;
  bool Given() const { return (Flags & 0xFF) != 0; }
};

struct TMIRAsmOpnds {
  TMIRAsmOpnds(const TAsmOpnd& first, const TAsmOpnd& second) : First(first), Second(second) {}
  TAsmOpnd First;
  TAsmOpnd Second;
};

// One MIR instruction. It refers to its symbols and never owns them.
class TinstMIR {
 public:
  int32_t FileIndex = 0;  // index into the MIR machine's source-file list
  int32_t Line = 0;
  int32_t Midx = 0;    // type index; for inline assembly the code-record kind
  int32_t Value = -1;  // indirect call: call-site number; inline assembly: mnemonic index
  bool OwnResult = true;
  TMirInstKind Kind = TMirInstKind::_mkNone;
  int32_t Target = -1;  // label number (index into the label list)
  TSymbol* Dest = nullptr;
  TSymbol* Src1 = nullptr;  // calls: the routine; routine begin and end: the routine
  TSymbol* Src2 = nullptr;
  TSymbol* PtrSym = nullptr;    // dereference: the symbol standing for the object pointed to
  TSymbol* Src1Type = nullptr;  // read-as type of Src1
  TSymbol* Src2Type = nullptr;
  TMirOperator Op = TMirOperator::_moNone;
  // Owned until the code generator has translated the instruction; it releases them then.
  std::unique_ptr<TMIRAsmOpnds> AsmOpnds;
  std::vector<TSymbol*> PhiArgs;

  // Effective type index: Midx while OwnResult, else derived from Dest.
  int32_t GetMidx() const;
};

using TMirList = std::vector<std::unique_ptr<TinstMIR>>;

// Inclusive range of MIR indexes.
struct TBasicBlock {
  int32_t FirstIndex = 0;
  int32_t LastIndex = 0;
};

// One routine's stretch of a MIR list.
struct TOptimRoutine {
  TSymbol* RoutineSym = nullptr;
  TMirList* Code = nullptr;  // not owned
  int32_t BeginIndex = 0;    // its routine-begin instruction
  int32_t EndIndex = 0;      // its routine-end instruction
  std::vector<TBasicBlock> Blocks;
};

// Uses of one symbol in the PIC optimiser.
struct TDefUsesObjs {
  std::vector<TinstMIR*> Uses;     // each at most once
  std::vector<int32_t> Positions;  // MIR index of each use, parallel to Uses
  int32_t DefIndex = 0;
  void AddUse(TinstMIR* instr, int32_t index);
};

struct TInsertItem {
  virtual ~TInsertItem();
  std::unique_ptr<TinstMIR> Item;  // moved into the MIR list by InsertIntoMIR
  int32_t Position = 0;            // index in the target list before any insertion
};

struct TInsertItemBase : TInsertItem {
  TCodeStruct* Code = nullptr;  // the record to insert; its owner is the caller's
};

// Pending insertions in ascending position; equal positions keep the order they were added.
class TSortedInsertList {
 public:
  TSortedInsertList() = default;
  TSortedInsertList(const TSortedInsertList&) = delete;
  TSortedInsertList& operator=(const TSortedInsertList&) = delete;
  ~TSortedInsertList();

  void Add(std::unique_ptr<TInsertItem> item);
  // Applied from the last item to the first, so every lower position stays valid. The items
  // stay in the queue (their payload moved out) until Clear.
  void InsertInto(std::vector<TCodeStruct*>& list);
  void InsertIntoMIR(TMirList& list);
  void Clear();  // frees the items, last first
  int Count() const { return static_cast<int>(Items.size()); }

  std::vector<std::unique_ptr<TInsertItem>> Items;
};

std::string SymbolToMIRText(const TSymbol* symbol);
std::string SymbolListToMIRText(const std::vector<TSymbol*>& list);
std::string InstToMIRText(const TinstMIR& instr);
// Fills routine.Blocks (expected empty) from routine.Code between BeginIndex and EndIndex.
void BuildBasicBlocks(TOptimRoutine& routine);
// The routines of a MIR list (routine begin to routine end) with their basic blocks.
std::vector<std::unique_ptr<TOptimRoutine>> SplitIntoRoutines(TMirList& code);

}  // namespace vel
