// The MIR machine: emitter and owner of one unit's MIR list, with one class per PIC family.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compiler/mir/Mir.h"
#include "compiler/mir/Optimizer.h"
#include "platform/StringList.h"

namespace vel {

class TProjectInfo;
// The underlying type must match the enum's full definition. Knowing its size here is what lets
// ReferenceView take the enum by value.
enum class TScopeClass : uint8_t;

// PointerSizeOf and Optimize are pure virtual, so objects can only be made from a family class
// that supplies both. Instructions refer to their symbols by raw pointer, and two owners keep
// those temporaries alive: FTemps for the ones the machine makes, the optimiser's Owned list for
// the ones made while optimising. Both must last as long as anyone follows the operands in Items.
class TMIRmachine {
 public:
  // Returns the current source file name and line.
  using TSourcePosEvent = std::function<void(std::string& fileName, int32_t& line)>;

  TMIRmachine() = default;
  // The lists hold unique_ptrs, so a member-wise copy is impossible, and a deep copy would have to
  // redirect each operand that points to a temporary of the source machine.
  TMIRmachine(const TMIRmachine&) = delete;
  TMIRmachine& operator=(const TMIRmachine&) = delete;
  // Virtual so that a family machine can be destroyed through a base pointer.
  virtual ~TMIRmachine();

  // The instruction list; the machine owns the instructions.
  TMirList Items;
  // Narrowed to int because instruction indexes are signed throughout, in loops as well as in the
  // optimiser's notes.
  int Count() const { return static_cast<int>(Items.size()); }
  // The index is not checked and must lie in 0..Count()-1: -1 would turn into the largest size_t.
  // The machine being const does not make the instruction const, so callers can edit it in place.
  TinstMIR& operator[](int index) const { return *Items[static_cast<size_t>(index)]; }

  int32_t LabelCount = 0;  // last label number handed out
  int32_t DumpFile = 0;
  int32_t DumpLine = 0;
  // The prefix differs from the optimiser's "TI", so both counters can start at 0 without two
  // temporaries sharing a name: "TMI0" here, "TI0" there.
  int32_t TempCount = 0;                  // number of the next "TMI" temporary
  bool NoSplit = false;                   // leave operands passed by reference as they are
  // Keep it alive after optimising, until the instructions have been read for the last time:
  // operands may point to temporaries and constants in its Owned list.
  std::unique_ptr<Toptimizer> Optimizer;  // nullptr in the base class
  TProjectInfo* ProjectInfo = nullptr;    // not owned
  // Entries must keep their positions once instructions have been stamped. The optimiser's
  // messages look names up by FileIndex and leave the name out when the index is outside the list.
  TStringList SourceFiles;                // FileIndex of an instruction indexes it
  TStringList DumpLines;
  // The handler answers through the two references. Calling an empty std::function throws, so test
  // it before raising the event.
  TSourcePosEvent OnSourcePos;

  virtual TinstMIR* NewBinary(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* NewUnary(TSymbol* dest, TSymbol* src);
  virtual TinstMIR* EmitBlockBoundary();
  virtual TinstMIR* EmitInitialize(TSymbol* var);
  virtual TinstMIR* EmitSetBit(TSymbol* dest, TSymbol* src);
  virtual TinstMIR* EmitRoutineEnd(TSymbol* routine);
  virtual TinstMIR* EmitRoutineBegin(TSymbol* routine);
  virtual TinstMIR* EmitCall(TSymbol* dest, TSymbol* routine, const std::string& name);
  virtual TinstMIR* EmitCallIndirect(TSymbol* dest, TSymbol* routine, const std::string& name,
                                     int32_t number);
  virtual TinstMIR* EmitCompareJump(TSymbol* src1, TSymbol* src2, TMirOperator op, int32_t label);
  virtual TinstMIR* EmitLabel(int32_t label);
  virtual TinstMIR* EmitGoto(int32_t label);
  virtual TinstMIR* EmitReturn(TSymbol* sym);
  virtual TinstMIR* EmitJumpIfFalse(TSymbol* cond, int32_t label);
  virtual TinstMIR* EmitJumpIfTrue(TSymbol* cond, int32_t label);
  virtual TinstMIR* EmitLogicalEnd();
  virtual TinstMIR* EmitAsm(int32_t mnemonic, const TAsmOpnd& first, const TAsmOpnd& second,
                            int32_t recordKind);
  virtual TinstMIR* EmitAsmEx(int32_t mnemonic, const TAsmOpnd& first, const TAsmOpnd& second,
                              const TAsmOpnd& third, int32_t recordKind);
  virtual TinstMIR* EmitAsmList(int32_t mnemonic, const std::array<TAsmOpnd, 5>& operands,
                                int32_t recordKind);
  virtual TinstMIR* EmitCopy(TSymbol* dest, TSymbol* src);
  virtual TinstMIR* EmitTypeCast(TSymbol* dest, TSymbol* src);
  virtual TinstMIR* EmitCheck(TSymbol* dest, TSymbol* src);
  virtual TinstMIR* EmitAddressOf(TSymbol* dest, TSymbol* src);
  virtual TinstMIR* EmitBitNot(TSymbol* dest, TSymbol* src);
  virtual TinstMIR* EmitNot(TSymbol* dest, TSymbol* src);
  virtual TinstMIR* EmitLe(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitGe(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitNe(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitEq(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitLt(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitGt(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitSub(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitAdd(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitShl(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitShr(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitMod(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitDiv(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitMul(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitAnd(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitOr(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  virtual TinstMIR* EmitXor(TSymbol* dest, TSymbol* src1, TSymbol* src2);
  // `target` stands for the object reached through its pointer base.
  virtual TinstMIR* EmitDereference(TSymbol* dest, TSymbol* target);
  virtual TinstMIR* EmitOp28(TSymbol* dest, TSymbol* src);
  // Adds the listing of one routine to DumpLines.
  virtual void DumpRoutine(const TOptimRoutine& routine);
  // Lists every routine of the optimiser, saves DumpLines to the file and clears them.
  virtual bool SaveDump(const std::string& fileName);
  // Takes the symbol and not just the family, so an implementation can give different sizes to
  // different pointers.
  virtual int32_t PointerSizeOf(const TSymbol* sym) const = 0;
  virtual void Optimize() = 0;
  virtual void Reset();

  // Increments first: with LabelCount at 0 the first label is 1 and the next 2, so LabelCount
  // itself is a label already in use.
  int32_t NewLabel() { return ++LabelCount; }
  TSymbol* NewTemp();

 private:
  // Ownership passes to the list and the caller gets a plain pointer. Growing the list moves the
  // unique_ptrs and not the instructions, so that pointer holds until the instruction is deleted.
  TinstMIR* Append(std::unique_ptr<TinstMIR> instr);
  std::unique_ptr<TinstMIR> Create(TMirInstKind kind);
  TinstMIR* AppendSimple(TMirInstKind kind);
  TinstMIR* Binary(TMirOperator op, TSymbol* dest, TSymbol* src1, TSymbol* src2);
  TinstMIR* Unary(TMirOperator op, TSymbol* dest, TSymbol* src);
  TinstMIR* Operation(TSymbol* dest, TSymbol* src1, TSymbol* src2, bool binary);
  void StampSourcePos(TinstMIR& instr);
  TSymbol* ReferenceView(TSymbol* param, TScopeClass scopeClass);
  void RewriteByReference(TinstMIR& instr);

  // Temporaries made by the machine; the instructions only refer to them.
  std::vector<std::unique_ptr<TSymbol>> FTemps;
};

// The address stepping pass gives PIC16 a single one-byte pointer register, at address 4.
class TMIRmachinePIC16 final : public TMIRmachine {
 public:
  TMIRmachinePIC16();
  int32_t PointerSizeOf(const TSymbol* sym) const override;
  void Optimize() override;
};

// The address stepping pass returns at once for PIC18, which reads through post-incrementing
// registers instead.
class TMIRmachinePIC18 final : public TMIRmachine {
 public:
  TMIRmachinePIC18();
  int32_t PointerSizeOf(const TSymbol* sym) const override;
  void Optimize() override;
};

// Here the stepping pass tracks two pointer registers of two bytes each, at 4 and 6: reads go
// through the first, stores through the second.
class TMIRmachinePIC16_Enh final : public TMIRmachine {
 public:
  TMIRmachinePIC16_Enh();
  int32_t PointerSizeOf(const TSymbol* sym) const override;
  void Optimize() override;
};

}  // namespace vel
