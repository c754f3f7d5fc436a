// Predicates and type rules over symbols, qualifier propagation along type chains, the list
// comparisons of the linker, and small helpers on MCU names, addresses and number texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/frontend/symbols/Symbol.h"

namespace vel {

class TStringList;

// The six qualifier bytes of a declaration, in the order of a symbol's own.
struct TQualifierRecord {
  TStorageType StorageType = TStorageType::_stNotSet;
  TSignedness Signedness = TSignedness::_sgNotSet;
  TTypeQualifier Qualifier = TTypeQualifier::_tqNone;
  uint8_t Placement = 0;
  TMemorySpace MemorySpace = TMemorySpace::_msNone;
  TStorageClass StorageClass = TStorageClass::_scNone;
};

// The qualifier bytes of a symbol, read and written as one record.
inline TQualifierRecord QualifiersOf(const TSymbol* symbol) {
  return {.StorageType = symbol->StorageType,
          .Signedness = symbol->Signedness,
          .Qualifier = symbol->Qualifier,
          .Placement = symbol->Placement,
          .MemorySpace = symbol->MemorySpace,
          .StorageClass = symbol->StorageClass};
}

inline void SetQualifiers(TSymbol* symbol, const TQualifierRecord& record) {
  symbol->StorageType = record.StorageType;
  symbol->Signedness = record.Signedness;
  symbol->Qualifier = record.Qualifier;
  symbol->Placement = record.Placement;
  symbol->MemorySpace = record.MemorySpace;
  symbol->StorageClass = record.StorageClass;
}

// Type-kind groups.
// byte, word, dword, short, integer, longint
constexpr bool IsIntegerKind(TSymbolTypeKind kind) {
  return kind >= TSymbolTypeKind::_tkByte && kind <= TSymbolTypeKind::_tkLongint;
}

// The integer kinds and char.
constexpr bool IsIntegralKind(TSymbolTypeKind kind) {
  return IsIntegerKind(kind) || kind == TSymbolTypeKind::_tkChar;
}

constexpr bool IsRealKind(TSymbolTypeKind kind) {
  return kind == TSymbolTypeKind::_tkReal || kind == TSymbolTypeKind::_tkDouble;
}

// The integer and real kinds and char.
constexpr bool IsNumericOrCharKind(TSymbolTypeKind kind) {
  return IsIntegralKind(kind) || IsRealKind(kind);
}

// The numeric kinds, char and pointer.
constexpr bool IsScalarValueKind(TSymbolTypeKind kind) {
  return IsNumericOrCharKind(kind) || kind == TSymbolTypeKind::_tkPointer;
}

constexpr bool IsAggregateKind(TSymbolTypeKind kind) {
  return kind == TSymbolTypeKind::_tkArray || kind == TSymbolTypeKind::_tkRecord ||
         kind == TSymbolTypeKind::_tkUnion;
}

// String constants are arrays of chars of their own kind.
constexpr bool IsArrayOrStringKind(TSymbolTypeKind kind) {
  return kind == TSymbolTypeKind::_tkArray || kind == TSymbolTypeKind::_tkString;
}

constexpr bool IsBitKind(TSymbolTypeKind kind) {
  return kind == TSymbolTypeKind::_tkSbit || kind == TSymbolTypeKind::_tkBit;
}

bool IsExtern(const TSymbol* symbol);
bool IsStatic(const TSymbol* symbol);
bool IsConstant(const TSymbol* symbol);
bool IsFoldableConstant(const TSymbol* symbol);
// A constant of this unit; a literal pointer with a type link (a constant address) has none.
bool HasConstValue(const TSymbol* symbol);
bool IsZeroConstant(const TSymbol* symbol);
bool IsOneConstant(const TSymbol* symbol);
bool IsSignedType(const TSymbol* symbol);
bool IsCharArray(TSymbol* symbol);
bool PointsToConst(TSymbol* symbol);
bool IsFunctionPointer(TSymbol* symbol);
// Extern, or referenced from another unit (negative library number).
bool IsWithoutAddress(TSymbol* symbol);

// Index in the code generators' per-type tables: real and double 7, char 0 (as byte).
int TypeKindIndex(TSymbolTypeKind kind);
// The type index stored in compiled libraries, and back.
int TypeIndexOf(TSymbolTypeKind kind);
inline int NextIndex(int index) {
  return index + 1;
}
TSymbolTypeKind UnsignedTypeForSize(int bytes);
// The operand whose type decides a mixed arithmetic operation.
TSymbol* DominantType(TSymbol* a, TSymbol* b);

// Pointer classes; their names are those of MemorySpaceName.
inline constexpr int PointerSpaceFunction = 1;
inline constexpr int PointerSpaceCData = 5;
inline constexpr int PointerSpaceData = 8;
int GetPointerSpace(TSymbol* symbol);

// n when the mask is 2^n with n from 0 to 31, else -1.
int MaskToBitIndex(int32_t low, int32_t high);

void ApplyTypeQualifiers(TSymbol* symbol, const TQualifierRecord& specifiers);
void CopyMemoryQualifiers(TSymbol* target, TSymbol* source);

// List comparisons: negative, zero or positive.
int CompareMemberOffset(const TSymbol* a, const TSymbol* b);
int CompareMemberOffsetDesc(const TSymbol* a, const TSymbol* b);
int CompareAddress(const TSymbol* a, const TSymbol* b);
int CompareDeclFile(const TSymbol* a, const TSymbol* b);
int CompareInterruptLevel(const TSymbol* a, const TSymbol* b);
int CompareSizeDesc(const TSymbol* a, const TSymbol* b);
bool SameNameText(std::string_view a, std::string_view b);
// A function's Result variable: its assembler name is the routine's name + "_local_result".
std::string ResultVariableAsmName(const TSymbol& routine);
bool IsResultVariable(const TSymbol& local, const TSymbol& routine);
// Ascending by the integers attached to the entries (IntToObject).
void SortByObjectValue(TStringList& list);

// Enhanced PIC16: after removing every "LIN", the name ends in four digits. PIC18 names are not.
bool IsPic16Enhanced(std::string_view mcuName);
bool IsP18K42Family(std::string_view mcuName);
// Enhanced PIC16 linear data space (from 8192) to banked addresses, 80 bytes a bank from offset 32.
int32_t LinearToBankedAddress(int32_t address);
int32_t BankedToLinearAddress(int32_t address);

// "%", "0b", "0B": binary; "0x", "0X", "$": hexadecimal; else decimal; an optional sign.
bool TryStrToIntLiteral(std::string_view text, int32_t& value);
// Blanks are skipped and every character but "1" counts as 0.
int32_t BinStrToInt(std::string_view text);
// Last write as a DOS date-time; -1 when the file is missing or cannot be opened for reading.
int32_t FileDateOf(std::string_view fileName);

}  // namespace vel
