// The code generator seen from the compiler core: the abstract frame that turns a unit's MIR
// into code records, the emitters every operator handler shares, and the one factory that picks
// the family's generator.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/codegen/Mnemonics.h"
#include "compiler/codegen/RuntimeRoutines.h"
#include "compiler/mir/Mir.h"

namespace vel {

class TLabelList;
class TMcuInfoPIC;
class TStringList;
class TVLBFile;
struct TCodeStruct;
struct TWCarry;
enum class TCodeRecordKind : uint8_t;
enum class TOperandKind : uint8_t;
enum class TSymbolTypeKind : uint8_t;

// An operand before it becomes part of a code record: a symbol (record index in the record)
// or a number, a byte offset and the operand kind.
struct TOperandDesc {
  TSymbol* Symbol = nullptr;
  int32_t Value = 0;
  int32_t Offset = 0;
  TOperandKind Kind{};  // _okNone
};

// The one-bit step of a shift: left, logical right or arithmetic right.
enum class TShiftKind : uint8_t { Left, Right, ArithmeticRight };

// What sets the families apart as plain data.
struct TFamilyTraits {
  TPicFamily Family = TPicFamily::PIC16;
  const TMnemonicTable* Mnemonics = nullptr;
  int64_t FixedAddressEnd = 0x7FFFFFFF;  // fixed addresses lie below
  int64_t ProgramMemoryFlag = 0;         // set in the data address of a constant in program memory
  TOperandKind BitNumberKind{};          // of the bit number of a placed sbit
  // Pointer register slot of source 1, source 2 and the destination (0 FSR0/FSR, 1 FSR1, 2 FSR2).
  std::array<int32_t, 3> IndirectSlot{};
  bool PostIncrement = false;  // every access through the indirect register advances the pointer
  int32_t StageAreaEnd = 16;   // StageOperands protects a first operand below this position
  int32_t SwapAreaEnd = 16;    // StageOperandsSwappable counts positions below this one
  int32_t FreeRegisters = 0;   // working registers from R0 that may hold a temporary of the generator
};

// How an operator handler uses the emitters. A handler is a virtual of this class whose base
// version reports the missing handler; the family overrides it in a file of its own folder, and
// FillHandlerTables puts the base member into FOpHandlers or the per-type table, so a call through
// the table reaches the override.
//   - the instruction's operands have been prepared (views, pointer registers) before it runs;
//   - MakeOperand(s, k) is the operand of byte k of s: a register address, a symbol plus offset,
//     a literal byte of a constant or the indirect register. An operand reached through a pointer
//     is stepped to the byte asked for (PIC18 reads through POSTINCn), so build each of its bytes
//     right before the instruction that uses it, in ascending order where the code allows;
//   - Emit(TMn::MOVF, MakeOperand(s, 0), W()) writes MOVF s,W; W() and F() select the
//     destination; Literal(v), LabelOperand(label) and BitPosOperand(bit) give the other operands;
//     family-only instructions go through EmitInstr2(Opc(TP18Op::MOVFF), ...);
//   - EmitFileOrLiteral turns MOVF/ADDWF/... of a constant into MOVLW/ADDLW/...;
//   - shared sequences: CopyWiden, ClearDest, LoadFillByte, EmitZeroFlagResult, StoreBit,
//     CopyValue (a copy through the copy handlers), StageOperands and CallRuntime(TRuntime::...)
//     for the run-time routines; NewConstSymbol for literal constants.
// The tests print generated records as assembly (tests/RecordPrinter.h) and run them in gpsim.
class TVirtualCodeGen {
 public:
  using TOperatorHandler = void (TVirtualCodeGen::*)(TinstMIR& instr);
  // Finds a routine by assembler name and records it in the calling routine's references.
  using TCallRoutineEvent = std::function<TSymbol*(TSymbol* caller, const std::string& asmName)>;
  using TFindSymbolEvent = std::function<TSymbol*(const std::string& name)>;
  // Reports the compiler's error 21 ("Internal error") with this text at the given position.
  using TInternalErrorEvent = std::function<void(const std::string& text, int32_t fileIndex, int32_t line)>;

  TVirtualCodeGen(const TVirtualCodeGen&) = delete;
  TVirtualCodeGen& operator=(const TVirtualCodeGen&) = delete;
  virtual ~TVirtualCodeGen();

  // Set by the compiler core.
  TCallRoutineEvent FOnCallRoutine;
  TFindSymbolEvent FFindLocal;
  TFindSymbolEvent FFindGlobal;
  TInternalErrorEvent FOnInternalError;
  TMcuInfoPIC* FMcu = nullptr;                       // not owned
  TLabelList* FLabels = nullptr;                     // not owned; becomes the unit's string table
  TStringList* FSourceFiles = nullptr;               // the MIR machine's source files; not owned
  const std::vector<TSymbol*>* FUnitRefs = nullptr;  // data used outside routines; not owned
  bool FNoContextSaving = false;
  bool FEmitSourcePos = true;
  std::string FIndirectRegName;     // "INDF" or "POSTINC0"
  std::unique_ptr<TVLBFile> FCode;  // the unit's compiled library

  // Translates the unit's whole MIR list into code records appended to FCode.
  virtual void GenerateRoutine(TMirList& list);
  // Returns the generator to its state after construction.
  virtual void ResetUnit();

  int32_t NewLabel();                            // "L_" + prefix + counter
  int32_t LabelByName(const std::string& name);  // "L_" + prefix + "_" + name
  int32_t CurrentLabel();                        // "L_end_" + prefix
  // Appends a label record; returns its index in the code list.
  int32_t PlaceLabel(int32_t label);

  TSymbol* FindSymbol(const std::string& name) const;
  // True when a and b denote the same storage.
  bool SameLocation(TSymbol* a, TSymbol* b) const;
  // Follows alias links while the target is not a function.
  static TSymbol* FollowAlias(TSymbol* symbol);

  // The emitters of every handler (and of the tests).
  // ---- Records and operands ----
  int32_t AppendRecord(TCodeRecordKind recordKind, uint8_t operandKinds, int32_t value1, int32_t value2);
  int32_t EmitInstr0(uint8_t opcode);
  int32_t EmitInstr1(uint8_t opcode, const TOperandDesc& op1);
  int32_t EmitInstr2(uint8_t opcode, const TOperandDesc& op1, const TOperandDesc& op2);
  uint8_t Op(TMn mn);
  int32_t Emit(TMn mn) { return EmitInstr0(Op(mn)); }
  int32_t Emit(TMn mn, const TOperandDesc& op1) { return EmitInstr1(Op(mn), op1); }
  int32_t Emit(TMn mn, const TOperandDesc& op1, const TOperandDesc& op2) {
    return EmitInstr2(Op(mn), op1, op2);
  }
  // The file form with its destination, or for a constant operand the literal form without it.
  int32_t EmitFileOrLiteral(TMn fileOp, const TOperandDesc& operand, bool isConstant,
                            const TOperandDesc& dest);
  TOperandDesc MakeOperand(TSymbol* symbol, int32_t k);
  TOperandDesc W() { return MakeOperand(FDestW, 0); }
  TOperandDesc F() { return MakeOperand(FDestF, 0); }
  static TOperandDesc Literal(int32_t value);
  static TOperandDesc LabelOperand(int32_t label);
  // The bit-number operand of a bit or sbit.
  TOperandDesc BitPosOperand(TSymbol* symbol);
  // Byte k of the symbol's address.
  TOperandDesc AddressByte(TSymbol* symbol, int32_t k);
  TOperandDesc FixedAddressByte(const TSymbol* symbol, int64_t address, int32_t k) const;
  bool IsFixedAddress(int64_t address) const { return address >= 0 && address < FTraits.FixedAddressEnd; }
  // Looks each name up with FindSymbol into the slot of the same index (nullptr when not found).
  void FindSymbols(std::span<const std::string_view> names, std::span<TSymbol*> symbols) const;
  // A looked-up register (or, with `runtime`, a symbol of the run-time library), or when it is
  // not declared a stand-in, reported by name once per run.
  TSymbol* Need(TSymbol* symbol, std::string_view name, bool runtime = false);
  TSymbol* Status() { return Need(FStatus, "STATUS"); }
  TSymbol* ZeroBit() { return Need(FZ, "Z"); }
  // FScratch1 placed on a register: `size` bytes of the given type kind.
  TSymbol* ScratchOn(TSymbol* reg, int32_t size, TSymbolTypeKind kind);
  // view := the address of target.
  void AddressInto(TSymbol* view, TSymbol* target);
  // The symbol whose address an initialisation run copies from: the first variable's initial value.
  static TSymbol* InitialValueOf(TSymbol* variable);
  TSymbol* NewConstSymbol(int64_t value);
  TSymbol* MakeConstSymbol(TSymbol* symbol, int64_t value);
  static void SetLiteralValue(TSymbol* symbol, int64_t value, int32_t size);
  TSymbol* NewTempSymbol();

  // ---- Indirect operands ----
  // Makes the operand stand for the indirect register of the slot, its pointer loaded already.
  void BindIndirect(TSymbol* operand, int32_t slot);
  // Loads the slot's pointer register from the pointer (unless it holds it) and binds the operand.
  void ReachThrough(TSymbol* operand, TSymbol* pointer, int32_t slot);
  void MarkIndirectUse(int32_t slot);
  // Forgets every loaded pointer register and bound operand.
  void ResetIndirect() {
    FIndirect = {};
    FBound.clear();
  }

  // ---- Shared sequences ----
  void LoadZeroByte();
  void LoadSignByte(TSymbol* symbol);
  void LoadConstFillByte(TSymbol* constant);
  void LoadFillByte(TSymbol* symbol);
  static bool IsSignedOperand(const TSymbol* symbol);
  void CopyWiden(TSymbol* dest, TSymbol* source);
  void ClearDest(TSymbol* dest);
  void EmitZeroFlagResult(TinstMIR& instr);
  virtual void EmitNotZeroFlagResult(TinstMIR& instr);
  void StoreBit(TinstMIR& instr);
  static void SwapSources(TinstMIR& instr);
  // CALL of a run-time routine, announced to the compiler; nothing when it is not declared.
  void CallRuntime(TRuntime routine) { CallByName(std::string(RuntimeName(routine))); }
  void CallByName(const std::string& asmName);
  // dest := source through the copy handlers, without folding into the next instruction.
  void CopyValue(TSymbol* dest, TSymbol* source);
  // The generator's own operation on one source, built in the scratch instruction.
  TinstMIR& ScratchOperation(TMirOperator op, TSymbol* dest, TSymbol* source);
  // Runs `generate` with no next instruction: the generator's own operations never fold into it.
  template <class F>
  void WithoutNextInstr(F&& generate) {
    TinstMIR* next = FNextInstr;
    FNextInstr = nullptr;
    generate();
    FNextInstr = next;
  }
  void CopyToR0(TSymbol* source, int32_t size);
  void CopyToR4(TSymbol* source, int32_t size);
  void StageOperands(int32_t size, TinstMIR& instr);
  void StageOperandsSwappable(int32_t size, TinstMIR& instr);
  // Appends the signature data records of the routine; returns the byte count.
  int32_t AppendSignature(TSymbol* routine);
  void EmitBitTestJump(TinstMIR& instr);
  void EmitBitCompareJump(TinstMIR& instr);
  bool IsInPlaceBitOp(const TinstMIR& previous) const;

 protected:
  explicit TVirtualCodeGen(const TFamilyTraits& traits);

  // Kind-2 handlers by MIR operator; an empty entry has no code generator yet.
  std::array<TOperatorHandler, 26> FOpHandlers{};
  // Per-type handlers, indexed by the type index (logical not, shl: by size class).
  std::array<TOperatorHandler, 9> FAddHandlers{}, FSubHandlers{}, FGtHandlers{}, FGeHandlers{}, FLtHandlers{},
      FLeHandlers{}, FEqHandlers{}, FNeHandlers{};
  std::array<TOperatorHandler, 8> FMulHandlers{}, FDivHandlers{};
  std::array<TOperatorHandler, 6> FModHandlers{}, FBitNotHandlers{}, FAndHandlers{}, FOrHandlers{},
      FXorHandlers{}, FCopyHandlers{}, FShrHandlers{}, FTestZeroHandlers{}, FToRealHandlers{},
      FFromRealHandlers{};
  std::array<TOperatorHandler, 3> FNotHandlers{}, FShlHandlers{};

  const TFamilyTraits FTraits;

  // State of a run.
  std::vector<std::unique_ptr<TSymbol>> FTemps;  // temporaries and constants made by the generator
  TMirList* FInstrs = nullptr;
  int32_t FInstrIndex = 0;
  TinstMIR* FNextInstr = nullptr;
  int32_t FCurFile = 0;
  int32_t FCurLine = 0;
  int32_t FLastFile = -1;
  int32_t FLastLine = -1;
  bool FZeroValid = false;
  TSymbol* FCurRoutine = nullptr;
  int32_t FCurDetails = -1;  // the current routine's details record in FCode, -1 when unknown
  int32_t FEndLabel = 0;
  int32_t FRestoreLabel = 0;
  std::unique_ptr<TSymbol> FImmConst;  // "imoConst", dword, size 4
  std::unique_ptr<TSymbol> FScratch1;
  std::unique_ptr<TSymbol> FScratch2;
  TSymbol* FView1 = nullptr;  // the last views made by PrepareOperands
  TSymbol* FView2 = nullptr;
  std::unique_ptr<TinstMIR> FScratchInstr;
  TSymbol* FDestW = nullptr;  // destination selectors 0 and 1, made per run
  TSymbol* FDestF = nullptr;
  TSymbol* FConstZero = nullptr;
  TSymbol* FConstOne = nullptr;
  TSymbol* FConstMinusOne = nullptr;
  TSymbol* FStatus = nullptr;  // "STATUS", with the bit-number constants "Z" and "C"
  TSymbol* FZ = nullptr;
  TSymbol* FC = nullptr;

  // ---- Family hooks ----
  virtual void LookupRegisters() = 0;
  virtual void EmitGotoLabel(int32_t label) = 0;
  virtual void EmitGotoSelf() = 0;     // GOTO $
  virtual void EmitReturnInstr() = 0;  // RETURN
  virtual void EmitCallInstr(const TOperandDesc& target) = 0;
  virtual void SaveInterruptContext(TSymbol* routine) = 0;
  virtual void RestoreInterruptContext(TSymbol* routine) = 0;
  // The jump of a return inside an interrupt routine.
  virtual int32_t InterruptRestoreLabel(TSymbol* routine) const;
  virtual bool SkipUnitReference(const TSymbol* symbol) const;
  // Call through a procedure variable holding a program address.
  virtual void GenIndirectCall(TSymbol* pointer) = 0;
  // The pointer register of a slot, and the register through which its target is reached.
  virtual TSymbol* PointerRegister(int32_t slot) = 0;
  virtual TSymbol* IndirectRegister(int32_t slot) = 0;
  // Loads the pointer register of a slot from a pointer operand.
  virtual void LoadPointer(int32_t slot, TSymbol* pointer) = 0;
  // Moves the pointer of a slot by delta bytes without touching W or the flags.
  virtual void StepIndirect(int32_t slot, int32_t delta) = 0;
  // Position of the operand in the working-register area, -1 outside it.
  virtual int32_t WorkAreaPosition(TSymbol* symbol) = 0;
  // The working register Rn as the device definitions declare it.
  virtual TSymbol* WorkRegister(int32_t n) = 0;
  // W := the constant's value, then a test that skips when its bit 0 is clear.
  virtual void TestLiteralBit0(TSymbol* constant);
  // MOVWF d+k, and CLRF of bytes first..last of d: the stores of the copy handlers.
  virtual void StoreW(TSymbol* dest, int32_t k);
  virtual void ClearBytes(TSymbol* dest, int32_t first, int32_t last);
  // Byte k of source into byte k of dest through W; a constant's byte known to be zero is cleared.
  void CopySourceByte(TSymbol* dest, TSymbol* source, int32_t k);
  // Byte k (a constant's fill byte at its size) is known here to be zero.
  bool IsZeroConstantByte(TSymbol* source, int32_t k);
  // Bytes first..last of a constant with a value into dest: a zero byte is cleared, a byte of ones
  // set where the core can, a byte equal to the one stored before it reuses W. False (nothing
  // emitted) for other sources.
  bool StoreConstantBytes(TSymbol* dest, TSymbol* source, int32_t first, int32_t last);
  // Sets byte k of dest to 0xFF without W; false where the core has no such instruction.
  virtual bool SetOnes(TSymbol* dest, int32_t k);
  // Whether a copy onto the same operand may be left out.
  virtual bool OmitsSelfCopy(const TSymbol* dest) const;
  // dest := the value that instr's pointer (source 1) points to (instr.PtrSym).
  virtual void DerefRam(const TinstMIR& instr, TSymbol* dest) = 0;
  virtual void DerefRom(const TinstMIR& instr, TSymbol* dest) = 0;
  virtual bool DerefReadsProgramMemory(const TinstMIR& instr);
  // Byte k of dest := address + an unsigned offset narrower than k bytes is zero with no carry
  // into it.
  virtual bool AddressByteIsZero(TSymbol* dest, const TSymbol* address, int32_t k);
  // Block copy of an initialisation run of `total` bytes with `zeros` zero bytes.
  virtual bool UsesBlockCopy(int32_t total, int32_t zeros) const = 0;
  virtual void InitBlockCopy(TSymbol* first, int32_t total) = 0;
  // Loads the pointer registers of the operands reached through a pointer (before each handler).
  virtual void SetupIndirectOperands(TinstMIR& instr);
  // Around each MIR instruction (the one at the index, with the instructions its handler consumed
  // after it, whose records start at firstRecord) and after each pointer register load or reuse:
  // where the family selects the data bank that indirect access reaches (the PIC16 IRP).
  virtual void BeforeInstruction(const TinstMIR&) {}
  virtual void AfterInstruction(const TinstMIR& /*instr*/, std::size_t /*index*/, std::size_t /*firstRecord*/) {}
  virtual void SelectIndirectBank(TSymbol*) {}

  // ---- Handlers of the MIR kinds other than operations ----
  virtual void GenConditionalJump(TinstMIR& instr);
  virtual void GenCall(TinstMIR& instr);
  virtual void GenReturn(TSymbol* routine);
  virtual void GenAsm(TinstMIR& instr);
  virtual void GenRoutineBegin(TSymbol* routine);
  virtual void GenRoutineEnd(TSymbol* routine);
  virtual void PrepareOperands(TinstMIR& instr);
  void GenInitialise();

  // ---- Operator handlers of this frame ----
  virtual void GenCopy(TinstMIR& instr);
  virtual void GenCopyByte(TinstMIR& instr);
  virtual void GenCopyWord(TinstMIR& instr);
  virtual void GenCopyDWord(TinstMIR& instr);
  virtual void GenSetBit(TinstMIR& instr);
  virtual void GenAddressOf(TinstMIR& instr);
  virtual void GenAddressOfValue(TinstMIR& instr);
  virtual void GenDereference(TinstMIR& instr);
  void GenPush(TinstMIR& instr);
  void CopyFromBit(TinstMIR& instr);
  // dest := source through the copy handlers, as the instruction (its result flags) copies.
  void CopyAs(const TinstMIR& instr, TSymbol* dest, TSymbol* source);

  // ---- Arithmetic: addition and subtraction by type index, multiplication, division, modulo
  // and real conversions through the run-time routines (the result then stays in R0) ----
  virtual void GenAdd(TinstMIR& instr);
  virtual void GenSub(TinstMIR& instr);
  virtual void GenAddByte(TinstMIR& instr);
  virtual void GenAddWord(TinstMIR& instr);
  virtual void GenAddDWord(TinstMIR& instr);
  virtual void GenAddShort(TinstMIR& instr);
  virtual void GenAddInteger(TinstMIR& instr);
  virtual void GenAddLongInt(TinstMIR& instr);
  virtual void GenAddIndex6(TinstMIR& instr);
  virtual void GenAddReal(TinstMIR& instr);
  virtual void GenAddPointer(TinstMIR& instr);
  virtual void GenSubByte(TinstMIR& instr);
  virtual void GenSubWord(TinstMIR& instr);
  virtual void GenSubDWord(TinstMIR& instr);
  virtual void GenSubShort(TinstMIR& instr);
  virtual void GenSubInteger(TinstMIR& instr);
  virtual void GenSubLongInt(TinstMIR& instr);
  virtual void GenSubIndex6(TinstMIR& instr);
  virtual void GenSubReal(TinstMIR& instr);
  virtual void GenSubPointer(TinstMIR& instr);
  // The word and integer workers.
  virtual void EmitAddWord(TinstMIR& instr);
  static bool IsZeroFilledByte(const TSymbol* s);
  bool AddBytesIntoWord(TSymbol* a, TSymbol* b, TSymbol* d);
  void FillInPlace(TSymbol* dest, TSymbol* source, int32_t last);
  virtual void EmitSubWord(TinstMIR& instr);
  virtual void GenMul(TinstMIR& instr);
  virtual void GenDiv(TinstMIR& instr);
  virtual void GenMod(TinstMIR& instr);
  virtual void GenMulByte(TinstMIR& instr);
  virtual void GenMulWord(TinstMIR& instr);
  virtual void GenMulDWord(TinstMIR& instr);
  virtual void GenMulShort(TinstMIR& instr);
  virtual void GenMulInteger(TinstMIR& instr);
  virtual void GenMulLongInt(TinstMIR& instr);
  virtual void GenMulIndex6(TinstMIR& instr);
  virtual void GenMulReal(TinstMIR& instr);
  virtual void GenDivByte(TinstMIR& instr);
  virtual void GenDivWord(TinstMIR& instr);
  virtual void GenDivDWord(TinstMIR& instr);
  virtual void GenDivShort(TinstMIR& instr);
  virtual void GenDivInteger(TinstMIR& instr);
  virtual void GenDivLongInt(TinstMIR& instr);
  virtual void GenDivIndex6(TinstMIR& instr);
  virtual void GenDivReal(TinstMIR& instr);
  virtual void GenModByte(TinstMIR& instr);
  virtual void GenModWord(TinstMIR& instr);
  virtual void GenModDWord(TinstMIR& instr);
  virtual void GenModShort(TinstMIR& instr);
  virtual void GenModInteger(TinstMIR& instr);
  virtual void GenModLongInt(TinstMIR& instr);
  virtual void GenTypeCast(TinstMIR& instr);
  virtual void GenByteToReal(TinstMIR& instr);
  virtual void GenWordToReal(TinstMIR& instr);
  virtual void GenDWordToReal(TinstMIR& instr);
  virtual void GenIntToReal(TinstMIR& instr);
  virtual void GenLongIntToReal(TinstMIR& instr);
  virtual void GenRealToByte(TinstMIR& instr);
  virtual void GenRealToWord(TinstMIR& instr);
  virtual void GenRealToDWord(TinstMIR& instr);
  virtual void GenRealToInt(TinstMIR& instr);
  virtual void GenRealToLongInt(TinstMIR& instr);
  // The shared arithmetic sequences behind the handlers.
  // The zero operands of an integer addition or subtraction, and a - a when `clearsSame` holds.
  bool AddSubDegenerate(TinstMIR& instr, bool add, bool clearsSame);
  // dest := source through the word (or with `fourBytes` the dword) copy handler.
  void WidenInto(TSymbol* dest, TSymbol* source, bool fourBytes);
  // W := byte k of the operand, its fill byte at k == size, nothing above (W keeps the fill).
  void LoadByteOrFill(TSymbol* operand, int32_t k);
  // W := byte 0 of a + byte 0 of b, the carry out in C.
  void AddLowBytesIntoW(TSymbol* a, TSymbol* b);
  // dest op= operand over bytes 0..last of dest: `first` on byte 0, then `next` with the carry.
  void CarryChainInto(TSymbol* dest, TSymbol* operand, TMn first, TMn next, int32_t last);
  // Byte k of dest += (with `add` false: -=) the extension byte of a signed one-byte operand.
  void AddSignByteTo(TSymbol* operand, TSymbol* dest, int32_t k, bool add);
  // 1 + b into b itself (source 1 the constant 1): the family's word increment.
  bool WordIncrementInPlace(TinstMIR& instr);
  bool AddressInBlock(TinstMIR& instr);
  // W holds the operand, a temporary it carries to this instruction (CodeGenCarry.cpp).
  bool CarriedInW(const TSymbol* symbol) const;
  void AddDWordWithCarry(TinstMIR& instr);
  void SubDWordWithBorrow(TinstMIR& instr);
  // dest := 0 - dest: every byte complemented, then the increment carried through.
  void NegateInPlace(TSymbol* dest);
  void MulByRuntime(TinstMIR& instr, TRuntime routine, int32_t size);
  bool MulByShiftsAndAdds(TinstMIR& instr, int32_t width);
  bool MulNarrow(TinstMIR& instr, TRuntime routine, int32_t size);
  // A view of the working registers from Rn, `size` bytes, unsigned.
  TSymbol* WorkRegisterView(TSymbol* view, int32_t n, int32_t size);
  void DivByRuntime(TinstMIR& instr, TRuntime routine, int32_t size);
  void ModByRuntime(TinstMIR& instr, TRuntime routine, int32_t size);
  void ConvertByRuntime(TinstMIR& instr, TRuntime routine, int32_t size);
  TSymbol* CarryBit() { return Need(FC, "C"); }
  // ---- Comparisons ----
  // An ordered compare primitive leaves C set exactly when source 1 >= source 2 (an integer one
  // also Z when they are equal); an equality primitive leaves Z set exactly when they are equal.
  // Both may use byte 0 of the destination as a scratch byte. Booleans are 00 and FF.
  void GenGt(TinstMIR& instr);
  void GenLt(TinstMIR& instr);
  void GenGe(TinstMIR& instr);
  void GenLe(TinstMIR& instr);
  void GenEq(TinstMIR& instr);
  void GenNe(TinstMIR& instr);
  void GenCompareByte(TinstMIR& instr);
  void GenCompareShort(TinstMIR& instr);
  virtual void GenCompareWord(TinstMIR& instr);
  void GenCompareDWord(TinstMIR& instr);
  void GenCompareInteger(TinstMIR& instr);
  void GenCompareLongInt(TinstMIR& instr);
  void GenCompareReal(TinstMIR& instr);
  void GenComparePointer(TinstMIR& instr);
  void GenEqualsCompareByte(TinstMIR& instr);
  void GenEqualsCompareWord(TinstMIR& instr);
  void GenEqualsCompareDWord(TinstMIR& instr);
  void GenEqualsCompareReal(TinstMIR& instr);
  void GenEqualsComparePointer(TinstMIR& instr);
  // The boolean of lt (W := FF when C is clear) and of ge (W := FF when C is set), or the jump.
  void EmitCarryClearResult(TinstMIR& instr);
  virtual void EmitCarrySetResult(TinstMIR& instr);
  // Stores a comparison's boolean from W.
  virtual void StoreResultW(TSymbol* dest);
  // Bit destinations: D := not A, D := A op B (and, or, xor), D := (A = B), D := (A <> B).
  virtual void StoreBitNot(TinstMIR& instr);
  void StoreBitLogic(TinstMIR& instr, TMirOperator operation);
  void StoreBitEqual(TinstMIR& instr);
  void StoreBitNotEqual(TinstMIR& instr);
  // The mask of a bit operand (1 shl its bit number), or `otherwise` for other types.
  TOperandDesc BitMaskOperand(TSymbol* symbol, const TOperandDesc& otherwise);

  // ---- Bitwise and logical operations ----
  void GenAnd(TinstMIR& instr);
  void GenOr(TinstMIR& instr);
  void GenXor(TinstMIR& instr);
  void GenBitNot(TinstMIR& instr);
  void GenNot(TinstMIR& instr);
  // Sets Z from source 1 being zero; the next conditional jump reads it.
  void GenCheck(TinstMIR& instr);
  // op is ANDWF, IORWF or XORWF.
  void GenLogicByte(TinstMIR& instr, TMn op);
  void GenLogicWord(TinstMIR& instr, TMn op);
  void GenLogicDWord(TinstMIR& instr, TMn op);
  // Leaves Z set exactly when the first `width` bytes of the operand are zero.
  void GenTestZero(TSymbol* symbol, int32_t width);
  virtual void GenTestZeroByte(TSymbol* symbol);
  // A one-byte and with 2^n whose result is shifted right by n at once: a bit test.
  bool TryBitExtract();
  // Bytes 2 and 3 of a four-byte destination of a narrower operation (PIC18).
  void FillHighBytes(TSymbol* dest);

  // ---- Shifts (source 1 by the count in source 2) ----
  void GenShl(TinstMIR& instr);
  void GenShr(TinstMIR& instr);
  // destination := source 1 before a shift in place.
  void CopyShiftSource(TinstMIR& instr);
  // One step in place on `bytes` bytes of dest, for an operation `width` bytes wide.
  virtual void EmitShiftStep(TSymbol* dest, int32_t width, int32_t bytes, TShiftKind kind, bool inLoop);
  // The counting loop's exit: to the label when Z is set.
  virtual void EmitJumpIfZero(int32_t label);
  // After a signed shift right by one that replaces a division by two: round toward zero.
  void CorrectSignedHalving(TinstMIR& instr, int32_t width);

  bool IsInterruptRoutine(const TSymbol* routine) const;
  // Reports an instruction that no handler translates as the compiler's internal error.
  void ReportMissingHandler(const TinstMIR& instr);
  void ReportInternalError(const std::string& text);

 private:
  // Where the pointer register of a slot stands, relative to the operand it reaches.
  struct TIndirectSlot {
    TSymbol* Pointer = nullptr;  // loaded during the current instruction
    int32_t Byte = 0;            // the byte reached (PIC18: the byte the next access reads)
  };

  void GenerateAll(TMirList& list);
  void Dispatch(TinstMIR& instr);
  void GenOperation(TinstMIR& instr);
  void EmitSourcePosition(const TinstMIR& instr);
  void EmitUnitReferences();
  void EmitReference(const TSymbol* symbol);
  void MakeUnitConstants();
  void FillHandlerTables();
  void FillArithHandlers();
  void RunTypeHandler(std::span<const TOperatorHandler> table, TinstMIR& instr);
  bool ByteIncrement(TSymbol* b, TSymbol* d, bool widens);
  void ByteWidenDifference(TinstMIR& instr, bool early);
  void LoadExtension(TSymbol* source, TSymbol* dest);
  int32_t PointerRegisterNumber(TSymbol* dest);
  bool MainEndReachable() const;
  void PatchRoutineDetails(TSymbol* routine);
  TOperandDesc ConstOperand(TSymbol* symbol, int32_t k);
  TOperandDesc IndirectOperand(TSymbol* symbol, int32_t k);
  TOperandDesc SymbolOperand(TSymbol* symbol, int32_t k);
  int32_t SlotOf(const TSymbol* operand) const;
  void CopyIndirectToWorkRegister(TSymbol*& operand, int32_t slot);
  int32_t ReachingSlot(const std::array<TSymbol**, 3>& operands, size_t i);
  // A working-register run of `size` bytes that the routine does not use yet, or nullptr.
  TSymbol* FreeWorkRegister(int32_t size);
  bool StageInOrder(int32_t sizeOne, int32_t sizeTwo, TinstMIR& instr, bool sourceOneFirst, bool report);
  void CopyToView(TSymbol* view, TSymbol* source);
  void SwapMathRegisters(int32_t size);
  bool CountFoldsIntoShift(TinstMIR& instr);
  void CopyWordShared(TinstMIR& instr);
  void CopyDWordShared(TinstMIR& instr);
  void FillFromSign(TSymbol* dest, TSymbol* signByte, int32_t bit, int32_t first, int32_t last);
  void FillCompareTables();
  void FillLogicTables();
  void FillShiftTables();
  // Operand bytes of the comparisons and logic operations: W := X.k, where X has no byte k its
  // fill (a constant: byte k of its value), loaded again at every k; SUBWF/XORWF/... X.k,W.
  void LoadExtendedByte(TSymbol* symbol, int32_t k);
  void EmitWithByte(TMn fileOp, TSymbol* symbol, int32_t k);
  void OrderedResult(TinstMIR& instr, bool swap, bool carrySet);
  void EqualityResult(TinstMIR& instr, bool equal);
  // The byte a compare parks a value in: byte 0 of the destination unless a source shares it.
  TSymbol* CompareScratch(TinstMIR& instr);
  void CompareUnsigned(TinstMIR& instr, int32_t width);
  void CompareSigned(TinstMIR& instr, int32_t width);
  void ByteStep(TinstMIR& instr, int32_t k, TSymbol* scratch);
  void FlippedStep(TinstMIR& instr, int32_t k, TSymbol* scratch);
  void LoadFlipped(TSymbol* symbol, int32_t k);
  void EqualsCompare(TinstMIR& instr, int32_t width);
  void GenLogic(TinstMIR& instr, TMn op);
  // BSF, BCF or (PIC18) BTG for an in-place operation with a one-bit constant.
  bool TrySingleBitForm(TinstMIR& instr, TMn op, int32_t bound);
  void WidenByteResult(TinstMIR& instr, TMn op);
  void LogicWordInPlace(TinstMIR& instr, TMn op);
  void LogicDWordInPlace(TinstMIR& instr, TMn op);
  void LogicDWordApart(TinstMIR& instr, TMn op);
  // d.k op= W, and W op= x.k into W.
  void OpInto(TMn op, TSymbol* dest, int32_t k);
  void OpWith(TMn op, TSymbol* symbol, int32_t k);
  void GenBitNotWidth(TinstMIR& instr, int32_t width);
  void ShiftByConstant(TinstMIR& instr, bool left, int32_t index, int64_t count);
  void ShiftSteps(TinstMIR& instr, bool left, int32_t index, int32_t count);
  void ShiftLoop(TinstMIR& instr, bool left, int32_t index);
  void ShiftLeftBytes(TinstMIR& instr, int32_t width, int32_t bytes, bool fillWithSign);
  void ShiftRightBytes(TinstMIR& instr, int32_t width, int32_t bytes, bool fillWithSign);
  void FillWithSign(TinstMIR& instr);
  // A following copy of the destination onto itself is left out.
  void DropSelfCopy(const TinstMIR& instr);

  void InitOneByOne(std::span<TSymbol* const> run);
  void InitAggregate(TSymbol* variable);

  // W carrying a temporary to its one read (CodeGenCarry.cpp).
  TCodeStruct InstructionRecord(uint8_t opcode, const TOperandDesc& op1, const TOperandDesc& op2) const;
  void CountReferences(const TMirList& list, std::size_t begin);
  void PlanCarry(const TMirList& list, std::size_t i);
  // True when the record is held back or left out.
  bool CarryTakes(const TCodeStruct& record);
  bool IntoTemp(const TCodeStruct& record, TSymbol* temp);
  bool NamesTemp(const TCodeStruct& record, uint8_t opcode, TSymbol* temp, const TOperandDesc& op2);
  void FlushCarry();
  void EndCarry(std::size_t index);
  std::unique_ptr<TWCarry> FCarry;
  int32_t FLoopIndex = -1;  // the instruction the main loop dispatches

  std::array<TIndirectSlot, 3> FIndirect{};
  std::vector<std::pair<TSymbol*, int32_t>> FBound;  // operands reached through a slot
  std::vector<std::string> FMissing;                 // registers reported as missing in this run
};

// A literal pointer that stands for the address of a symbol (its type link).
bool IsAddressLiteral(const TSymbol* s);
// Zero-initialised bytes of a variable's initial value, as the PIC18 block-copy choice counts them.
int32_t ZeroInitBytes(const TSymbol* variable);
// The count word of the block-copy routine: low byte total mod 256, high byte the rounded-up pages.
int32_t BlockCopyCount(int32_t total);

// The generator of the family; it owns a new compiled-library model.
std::unique_ptr<TVirtualCodeGen> CreateCodeGen(TPicFamily family);

}  // namespace vel
