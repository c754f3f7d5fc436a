// The symbol-table entry shared by every stage: its byte codes, array and function parts,
// the walks along its owner and type links, and the PIC 32-bit real encoding.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/symbols/CallIndex.h"
#include "compiler/frontend/symbols/RecordPool.h"
#include "platform/StringList.h"

namespace vel {

// Byte codes below are stored in compiled libraries: the values are fixed.

enum class TSymbolTypeKind : uint8_t {
  _tkNone = 0,
  _tkByte = 1,
  _tkWord = 2,
  _tkDword = 3,
  _tkShort = 4,
  _tkInteger = 5,
  _tkLongint = 6,
  _tkReal = 7,
  _tkDouble = 8,
  _tkPointer = 9,
  _tkArray = 10,
  _tkRecord = 11,
  _tkUnion = 12,
  _tkBitfield = 13,
  _tkField = 14,
  _tkEllipsis = 15,
  _tkFunction = 16,
  _tkVoid = 17,
  _tkSbit = 18,  // a named bit of a register
  _tkBit = 19,   // a bit variable
  _tkChar = 20,
  _tkBoolean = 21,
  _tkString = 22,
};

enum class TSymbolKind : uint8_t {
  _skNone = 0,
  _skVariable = 1,
  _skConstant = 2,
  _skLiteralConstant = 3,
  _skFunction = 4,
  _skType = 5,
  _skTag = 6,
  _skDirective = 7,
  _skUnit = 8,
};

enum class TTypeQualifier : uint8_t {
  _tqNone = 0,
  _tqConst = 1,
  _tqVolatile = 2,
  _tqConstVolatile = 3,
};

enum class TMemorySpace : uint8_t {
  _msNone = 0,
  _msRx = 1,  // working registers
  _msSfr = 2,
  _msData = 3,
  _msCode = 4,
  _msLdm = 5,  // linear data memory
};

enum class TStorageClass : uint8_t {
  _scNone = 0,
  _scAuto = 1,  // locals and temporaries
  _scRegister = 2,
  _scStatic = 3,
  _scExtern = 4,
  _scTypedef = 5,  // declared in a type section
};

// The basic type specifier of a declaration. 11 is not used.
enum class TStorageType : uint8_t {
  _stVoid = 0,
  _stChar = 1,
  _stByte = 2,
  _stShort = 3,
  _stWord = 4,   // word or integer
  _stDword = 5,  // dword or longint
  _stReal = 6,
  _stDouble = 7,
  _stBoolean = 8,
  _stRecord = 9,
  _stUnion = 10,
  _stNamedType = 12,  // the type link points at the named type
  _stString = 13,
  _stBitfield = 14,
  _stBit = 15,
  _stSbit = 16,
  _stField = 17,  // a member of a bitfield
  _stNotSet = 255,
};

enum class TScopeClass : uint8_t {
  _scpNone = 0,
  _scpGlobal = 1,
  _scpLocal = 2,
  _scpParameter = 3,
  _scpTemporary = 4,
  _scpReturnValue = 5,      // the hidden "<routine>_return_val" variable
  _scpMemoryTemporary = 6,  // a temporary kept out of the working registers (address -1)
  _scpBitVariable = 7,
};

enum class TSignedness : uint8_t {
  _sgNotSet = 0,
  _sgUnsigned = 1,
  _sgSigned = 2,
};

class TSymbol;
struct TCodeStruct;  // a code record of a compiled library

using TSymbolList = std::vector<TSymbol*>;  // never owns the symbols

// Array bounds; setting either bound recomputes Count = High - Low + 1.
class TArrayContent : public TObject {
 public:
  int32_t High() const { return FHigh; }
  int32_t Low() const { return FLow; }
  int32_t Count() const { return FCount; }
  void SetHigh(int32_t high);
  void SetLow(int32_t low);

 private:
  int32_t FHigh = 0;
  int32_t FLow = 0;
  int32_t FCount = 0;
};

// The lists of a function part, made in one allocation.
struct TFuncLists {
  TStringList Labels;
  std::vector<TCodeStruct*> Code;
  TSymbolList LocalTypes;
  TSymbolList Params;
  TSymbolList Locals;
  std::vector<TCallItem> Calls;
  TCallIndex CallIndex;
  TSymbolList UsedSymbols;
  std::vector<int32_t> CallArgSizes;
};

// The function part of a routine or routine type. Its lists are shared with the copies that
// TSymbol::Assign makes, hence the shared pointers; the list entries are never owned.
class TFuncContent : public TObject {
 public:
  TFuncContent() : TFuncContent(std::make_shared<TFuncLists>()) {}

  TMemorySpace ParamSpace() const { return FParamSpace; }
  // Also stores the space into the MemorySpace of every parameter.
  void SetParamSpace(TMemorySpace space);

  bool UsesProduct = false;       // PRODL, PRODH
  int32_t FsrMask = 0;            // bit 0 FSR0 (FSR on PIC16), bit 1 FSR1, bit 2 FSR2
  bool UsesTablePointer = false;  // TBLPTRL/H/U or a pointer into code space
  uint32_t RxMask = 0;            // bit n = the n-th byte of the MCU's RX range
  // Labels by name; the object is a label number (IntToObject) or a label symbol of kind tag.
  std::shared_ptr<TStringList> Labels;
  std::shared_ptr<std::vector<TCodeStruct*>> Code;
  std::shared_ptr<TSymbolList> LocalTypes;
  std::shared_ptr<TSymbolList> Params;
  std::shared_ptr<TSymbolList> Locals;
  // Each item once; an item's position is how the routine's code records name it.
  std::shared_ptr<std::vector<TCallItem>> Calls;
  // Finds an item of Calls; told to forget when entries are replaced or removed.
  std::shared_ptr<TCallIndex> CallIndex;
  std::shared_ptr<TSymbolList> UsedSymbols;
  // Per entry of Calls: above 0, the size the call passes for the callee's last parameter.
  std::shared_ptr<std::vector<int32_t>> CallArgSizes;
  int32_t InterruptLevel = -1;  // "ilevel" 0 or 1; -1 for an ordinary routine
  int32_t ContextSave = 0;      // "ics" 0 or 3
  int64_t VectorAddress = -1;   // "iv"; -1 when none
  // First entry of an extern's Calls that the library writer writes as call records.
  int32_t FirstCallEntry = 0;

 private:
  // Each list pointer shares the ownership of the whole block.
  explicit TFuncContent(const std::shared_ptr<TFuncLists>& lists)
      : Labels(lists, &lists->Labels),
        Code(lists, &lists->Code),
        LocalTypes(lists, &lists->LocalTypes),
        Params(lists, &lists->Params),
        Locals(lists, &lists->Locals),
        Calls(lists, &lists->Calls),
        CallIndex(lists, &lists->CallIndex),
        UsedSymbols(lists, &lists->UsedSymbols),
        CallArgSizes(lists, &lists->CallArgSizes) {}

  TMemorySpace FParamSpace = TMemorySpace::_msData;
};

// One symbol-table entry. Symbols belong to the list of the stage that created them; the
// references below (type link, owner, pointer base, list entries) are never owned.
class TSymbol : public TObject {
 public:
  VEL_POOL_ALLOCATED
  // User-provided: every member has its initialiser, so `new TSymbol()` need not zero the object first.
  TSymbol() {}
  TSymbol(const TSymbol&) = delete;
  TSymbol& operator=(const TSymbol&) = delete;
  ~TSymbol() override;

  // Any kind but none also sets Assignable to (kind = variable).
  void SetKind(TSymbolKind kind);
  // None also resets Alignment to -1.
  void SetTypeKind(TSymbolTypeKind kind);
  // True also makes the qualifier volatile, replacing a const qualifier.
  void SetVolatile(bool flag);

  bool IsConst() const;  // constant or literal constant
  bool IsSimpleType() const;
  bool IsComplexType() const { return !IsSimpleType(); }
  bool IsRealType() const;

  int64_t GetValue() const { return Value; }
  void SetValue(int32_t low, int32_t high);
  // The low 32 bits read as a PIC floating-point number.
  double GetRealValue() const;

  // Adds the item to FuncPart's Calls unless already there (identity); returns its position.
  // An entry that only held a routine's address becomes a call. The symbol must have a function
  // part.
  int AddReferencedItem(TSymbol* item);
  // Adds a routine whose address this routine takes, marked (AddressOnlyCallMark) unless already
  // listed; returns its position.
  int AddAddressReference(TSymbol* routine);

  // Takes the source's type: kind, size, qualifiers, links, bits and value; memory space and
  // storage class become none. The array part is duplicated.
  void CopyTypeFrom(const TSymbol& source);
  // Copies everything but ResultTypeText, SavedCallDepth and Referenced. The member list and the
  // function part's lists are shared with the source.
  void Assign(const TSymbol& source);

  TSymbolTypeKind TypeKind = TSymbolTypeKind::_tkNone;
  TSymbolKind Kind = TSymbolKind::_skNone;
  bool Volatile = false;
  std::string Name;
  // "_name" for a global, "routine_name" for a local or parameter; "?fake..." marks internals.
  std::string AsmName;
  int32_t DeclLine = 0;  // from 1
  int32_t DeclColumn = 0;
  std::string DeclFile;
  int32_t ScopeStartLine = 0;  // heading of the routine the symbol was declared in
  int32_t ScopeStartColumn = 0;
  int32_t ScopeEndLine = 0;
  int32_t ScopeEndColumn = 0;
  int32_t ExitLabel = 0;
  std::string HintText;  // code-insight text with completion-list markup
  std::string HintName;
  std::string ParamHint;
  int32_t Size = 0;
  bool ResultUsed = false;  // also the initialised mark of a variable
  int32_t LibIndex = 0;     // negative: complement of the unit's extern index
  int32_t Address = -1;
  int32_t Alignment = -1;
  std::string ResultTypeText;
  bool IsPublic = false;
  bool Assignable = true;
  TSymbol* Owner = nullptr;  // alias target, owning routine, or the holder of a bit
  TScopeClass ScopeClass = TScopeClass::_scpNone;
  bool ByReference = false;
  TStorageType StorageType = TStorageType::_stNotSet;
  TSignedness Signedness = TSignedness::_sgNotSet;
  TTypeQualifier Qualifier = TTypeQualifier::_tqNone;
  uint8_t Placement = 0;
  TMemorySpace MemorySpace = TMemorySpace::_msNone;
  TStorageClass StorageClass = TStorageClass::_scNone;
  TSymbol* TypeLink = nullptr;
  bool IsPointer = false;  // the type link is the pointed-to type
  bool ComplexValueHolder = false;
  std::unique_ptr<TArrayContent> ArrayPart;
  std::unique_ptr<TFuncContent> FuncPart;
  std::shared_ptr<TSymbolList> Members;  // record, union or bitfield members, in order
  TSymbol* PointerBase = nullptr;
  int32_t MemberOffset = 0;  // for a routine the linker keeps the call depth here
  int32_t SavedCallDepth = 0;
  int32_t FrameOffset = 0;  // of a local or parameter inside its routine's frame; set by the simulator
  std::unique_ptr<TSymbolList> InitValues;
  // 64-bit little-endian integer, or a PIC real in the low four bytes.
  int64_t Value = 0;
  int32_t BitNumber = 0;
  int32_t BitWidth = 0;
  int32_t EffectiveSize = 1000000;  // 1000000: not narrowed
  int32_t WorkValue1 = 0;
  int32_t WorkValue2 = 0;
  int32_t Marker = 0;
  bool FoundByAsmName = false;
  bool Referenced = false;
};

// Marks that stages write into symbols.
inline constexpr int32_t NotNarrowedSize = 1000000;          // EffectiveSize
inline constexpr int32_t PostIncrementCopyMark = 11223311;   // EffectiveSize
inline constexpr int32_t SignedHalvingShiftMark = 20171214;  // Marker
inline constexpr int32_t ConcatTemporaryMark = 131518;       // WorkValue1
inline constexpr int AliasWalkLimit = 10000;
// CallArgSizes: the routine's address is taken, the routine is not called.
inline constexpr int32_t AddressOnlyCallMark = 0xFFFF;

// Sets StorageType (and Signedness for the integer kinds) from the type kind.
void UpdateStorageType(TSymbol& symbol);

// Owner walks, at most AliasWalkLimit steps.
TSymbol* ResolveBitAlias(TSymbol* symbol);
TSymbol* ResolveAliasTarget(TSymbol* symbol);

// Type-link walks starting at the symbol itself.
TSymbol* FindArrayType(TSymbol* symbol);
TSymbol* FindMemberListType(TSymbol* symbol);
TSymbolList* GetMemberList(TSymbol* symbol);
TSymbol* FindFunctionType(TSymbol* symbol);  // the chain's last symbol when none has a function part
TSymbol* GetRoutineResultType(TSymbol* symbol);
TSymbol* FindTypeDefinition(TSymbol* symbol);
// A typed instance: passed by reference and not itself a pointer; it holds the address of an
// object whose type is its type link, where look-ups continue.
bool IsTypedInstance(const TSymbol* symbol);
bool IsFunctionTyped(const TSymbol* symbol);

// PIC 32-bit real: byte 3 exponent (bias 127, 255 is ordinary), byte 2 bit 7 sign,
// 23 fraction bits in byte 2 bits 6..0, byte 1, byte 0.
double PicFloatToReal(uint32_t bits);
uint32_t RealToPicFloat(long double x);
double GetSymbolRealValue(const TSymbol& symbol);
// A literal constant of type double, size 4, holding x as a PIC real.
std::unique_ptr<TSymbol> CreateRealConstSymbol(long double x);

}  // namespace vel
