/*
 * Keeps the dependent fields of symbols in step, copies symbols, walks their links and converts
 * their real constants. CopyTypeFrom and Assign go through some of the setters, then write the
 * fields those setters may have touched. The walkers follow Owner to what an alias stands for, or
 * TypeLink to a type with the wanted part. Real constants sit in Value as 32-bit PIC floats,
 * written by RealToPicFloat and read back by PicFloatToReal.
 */
#include "compiler/frontend/symbols/Symbol.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

void TArrayContent::SetHigh(int32_t high) {
  FHigh = high;
  // Unsigned arithmetic wraps where signed would overflow. Bounds 0 and 9 give 10; a high one
  // below the low gives 0.
  FCount = static_cast<int32_t>(static_cast<uint32_t>(high) - static_cast<uint32_t>(FLow) + 1u);
}

void TArrayContent::SetLow(int32_t low) {
  FLow = low;
  FCount = static_cast<int32_t>(static_cast<uint32_t>(FHigh) - static_cast<uint32_t>(low) + 1u);
}

// The space is remembered even without a parameter list; with one, it is also pushed to the
// parameters present now. Parameters listed later are not touched by this call.
void TFuncContent::SetParamSpace(TMemorySpace space) {
  FParamSpace = space;
  if (!Params) return;
  for (TSymbol* param : *Params)
    if (param) param->MemorySpace = space;
}

TSymbol::~TSymbol() = default;

void TSymbol::SetKind(TSymbolKind kind) {
  Kind = kind;
  // Setting the kind to none leaves Assignable as it was; another kind makes it true for variables
  // and false otherwise.
  if (kind != TSymbolKind::_skNone) Assignable = kind == TSymbolKind::_skVariable;
}

void TSymbol::SetTypeKind(TSymbolTypeKind kind) {
  TypeKind = kind;
  if (kind == TSymbolTypeKind::_tkNone) Alignment = -1;
}

void TSymbol::SetVolatile(bool flag) {
  Volatile = flag;
  // Clearing the flag does not restore the qualifier, so code that copies both must write
  // Qualifier after this call.
  if (flag) Qualifier = TTypeQualifier::_tqVolatile;
}

bool TSymbol::IsConst() const {
  return Kind == TSymbolKind::_skConstant || Kind == TSymbolKind::_skLiteralConstant;
}

bool TSymbol::IsSimpleType() const {
  // The ranges rest on the numeric order of TSymbolTypeKind: inserting or moving an enumerator
  // changes which types count as simple.
  const auto k = static_cast<uint8_t>(TypeKind);
  return (k >= 1 && k <= 8) || (k >= 18 && k <= 21);
}

bool TSymbol::IsRealType() const {
  return IsRealKind(TypeKind);
}

void TSymbol::SetValue(int32_t low, int32_t high) {
  // The low half passes through uint32_t so that its sign does not spread into the high half: low
  // -1 with high 0 gives 0xFFFFFFFF, not -1.
  Value = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                               static_cast<uint32_t>(low));
}

double TSymbol::GetRealValue() const {
  return PicFloatToReal(static_cast<uint32_t>(Value));
}

// Returns the item's position in the call list, appending it only when the index does not find it.
// The symbol must have a FuncPart with its call lists set.
int TSymbol::AddReferencedItem(TSymbol* item) {
  std::vector<TCallItem>& calls = *FuncPart->Calls;
  if (const int32_t found = FuncPart->CallIndex->Find(calls, item); found >= 0) {
    std::vector<int32_t>& sizes = *FuncPart->CallArgSizes;
    const auto at = static_cast<std::size_t>(found);
    // The routine was known only by its address; now it is referenced as an ordinary item, so the
    // mark gives way to a size of 0. The size list may be shorter than the call list, hence the
    // bounds check.
    if (at < sizes.size() && sizes[at] == AddressOnlyCallMark) sizes[at] = 0;
    return found;
  }
  calls.push_back({.Symbol = item});
  return static_cast<int>(calls.size() - 1);
}

int TSymbol::AddAddressReference(TSymbol* routine) {
  std::vector<TCallItem>& calls = *FuncPart->Calls;
  // An entry already listed keeps its state, so taking the address of a called routine does not
  // mark it address-only.
  if (const int32_t found = FuncPart->CallIndex->Find(calls, routine); found >= 0) return found;
  const int position = AddReferencedItem(routine);
  std::vector<int32_t>& sizes = *FuncPart->CallArgSizes;
  // Entries the size list had not reached yet are filled with 0 before the new one is marked.
  sizes.resize(calls.size());
  sizes[static_cast<std::size_t>(position)] = AddressOnlyCallMark;
  return position;
}

static std::unique_ptr<TArrayContent> DuplicateArrayPart(const TArrayContent* source) {
  if (!source) return nullptr;
  auto copy = std::make_unique<TArrayContent>();
  copy->SetLow(source->Low());
  // The count is right only after this second setter, which recomputes it from both bounds.
  copy->SetHigh(source->High());
  return copy;
}

// Takes over the type but not the identity: name, kind, owner and address stay, as do Members and
// FuncPart. The memory space and storage class are reset, since they belong to the source's own
// placement.
void TSymbol::CopyTypeFrom(const TSymbol& source) {
  SetTypeKind(source.TypeKind);
  Size = source.Size;
  Alignment = source.Alignment;
  SetVolatile(source.Volatile);
  ByReference = source.ByReference;
  StorageType = source.StorageType;
  Signedness = source.Signedness;
  // Must follow SetVolatile, which would otherwise replace the source's qualifier with volatile.
  Qualifier = source.Qualifier;
  Placement = source.Placement;
  MemorySpace = TMemorySpace::_msNone;
  StorageClass = TStorageClass::_scNone;
  TypeLink = source.TypeLink;
  IsPointer = source.IsPointer;
  BitNumber = source.BitNumber;
  BitWidth = source.BitWidth;
  Value = source.Value;
  ArrayPart = DuplicateArrayPart(source.ArrayPart.get());
}

void TSymbol::Assign(const TSymbol& source) {
  if (&source == this) return;
  Kind = source.Kind;
  Name = source.Name;
  AsmName = source.AsmName;
  DeclLine = source.DeclLine;
  DeclColumn = source.DeclColumn;
  DeclFile = source.DeclFile;
  ScopeStartLine = source.ScopeStartLine;
  ScopeStartColumn = source.ScopeStartColumn;
  ScopeEndLine = source.ScopeEndLine;
  ScopeEndColumn = source.ScopeEndColumn;
  ExitLabel = source.ExitLabel;
  HintText = source.HintText;
  HintName = source.HintName;
  ParamHint = source.ParamHint;
  SetTypeKind(source.TypeKind);
  Size = source.Size;
  ResultUsed = source.ResultUsed;
  LibIndex = source.LibIndex;
  Address = source.Address;
  // Written after SetTypeKind, which sets -1 for a symbol without a type.
  Alignment = source.Alignment;
  SetVolatile(source.Volatile);
  IsPublic = source.IsPublic;
  Assignable = source.Assignable;
  Owner = source.Owner;
  ScopeClass = source.ScopeClass;
  ByReference = source.ByReference;
  StorageType = source.StorageType;
  Signedness = source.Signedness;
  Qualifier = source.Qualifier;
  Placement = source.Placement;
  MemorySpace = source.MemorySpace;
  StorageClass = source.StorageClass;
  TypeLink = source.TypeLink;
  IsPointer = source.IsPointer;
  ComplexValueHolder = source.ComplexValueHolder;
  Members = source.Members;
  PointerBase = source.PointerBase;
  MemberOffset = source.MemberOffset;
  FrameOffset = source.FrameOffset;
  BitNumber = source.BitNumber;
  BitWidth = source.BitWidth;
  EffectiveSize = source.EffectiveSize;
  WorkValue1 = source.WorkValue1;
  WorkValue2 = source.WorkValue2;
  Marker = source.Marker;
  FoundByAsmName = source.FoundByAsmName;
  Value = source.Value;
  ArrayPart = DuplicateArrayPart(source.ArrayPart.get());
  // The list itself is duplicated, so adding to one symbol's initial values leaves the other's
  // list alone.
  InitValues = source.InitValues ? std::make_unique<TSymbolList>(*source.InitValues) : nullptr;
  if (source.FuncPart) {
    const TFuncContent& from = *source.FuncPart;
    auto part = std::make_unique<TFuncContent>();
    part->Labels = from.Labels;
    part->Code = from.Code;
    part->LocalTypes = from.LocalTypes;
    part->Params = from.Params;
    part->Locals = from.Locals;
    part->Calls = from.Calls;
    part->CallIndex = from.CallIndex;
    part->UsedSymbols = from.UsedSymbols;
    part->CallArgSizes = from.CallArgSizes;
    part->InterruptLevel = from.InterruptLevel;
    FuncPart = std::move(part);
  } else {
    FuncPart.reset();
  }
}

// Derives StorageType from TypeKind. Signedness is written only for the kinds that go through
// setInt; the rest keep what they had.
void UpdateStorageType(TSymbol& symbol) {
  using K = TSymbolTypeKind;
  using S = TStorageType;
  auto set = [&symbol](S storage) { symbol.StorageType = storage; };
  auto setInt = [&symbol](S storage, bool isSigned) {
    symbol.StorageType = storage;
    symbol.Signedness = isSigned ? TSignedness::_sgSigned : TSignedness::_sgUnsigned;
  };
  switch (symbol.TypeKind) {
    case K::_tkByte:
      setInt(S::_stByte, false);
      break;
    case K::_tkWord:
      setInt(S::_stWord, false);
      break;
    case K::_tkDword:
      setInt(S::_stDword, false);
      break;
    case K::_tkShort:
      setInt(S::_stShort, true);
      break;
    case K::_tkInteger:
      // Integer has the storage of a word and longint that of a dword; only Signedness tells the
      // pairs apart.
      setInt(S::_stWord, true);
      break;
    case K::_tkLongint:
      setInt(S::_stDword, true);
      break;
    case K::_tkReal:
      set(S::_stReal);
      break;
    case K::_tkDouble:
      set(S::_stDouble);
      break;
    case K::_tkRecord:
      set(S::_stRecord);
      break;
    case K::_tkUnion:
      set(S::_stUnion);
      break;
    case K::_tkBitfield:
      set(S::_stBitfield);
      break;
    case K::_tkField:
      set(S::_stField);
      break;
    case K::_tkVoid:
      set(S::_stVoid);
      break;
    case K::_tkSbit:
      set(S::_stSbit);
      break;
    case K::_tkBit:
      set(S::_stBit);
      break;
    case K::_tkChar:
      set(S::_stChar);
      break;
    case K::_tkBoolean:
      set(S::_stBoolean);
      break;
    case K::_tkString:
      set(S::_stString);
      break;
    case K::_tkNone:
    case K::_tkPointer:
    case K::_tkArray:
    case K::_tkEllipsis:
    case K::_tkFunction:
      // These kinds have no storage of their own here: the symbol keeps its earlier StorageType.
      break;
  }
}

// Climbs Owner links while the owner is of a bit kind. The step limit ends the walk if the owners
// form a cycle; the symbol reached by then is returned.
TSymbol* ResolveBitAlias(TSymbol* symbol) {
  for (int steps = 0; symbol && steps < AliasWalkLimit; ++steps) {
    if (!symbol->Owner || !IsBitKind(symbol->Owner->TypeKind)) break;
    symbol = symbol->Owner;
  }
  return symbol;
}

TSymbol* ResolveAliasTarget(TSymbol* symbol) {
  for (int steps = 0; symbol && steps < AliasWalkLimit; ++steps) {
    if (symbol->Kind == TSymbolKind::_skLiteralConstant) break;
    const TSymbol* owner = symbol->Owner;
    // Ownership by a function means scope, not aliasing, so a local or parameter resolves to
    // itself.
    if (!owner || owner->TypeKind == TSymbolTypeKind::_tkFunction || owner->Kind == TSymbolKind::_skFunction)
      break;
    symbol = symbol->Owner;
  }
  return symbol;
}

// Starts at the symbol itself and has no step limit, so TypeLink chains must end in null.
TSymbol* FindArrayType(TSymbol* symbol) {
  for (TSymbol* s = symbol; s; s = s->TypeLink)
    if (s->ArrayPart) return s;
  return nullptr;
}

TSymbol* FindMemberListType(TSymbol* symbol) {
  for (TSymbol* s = symbol; s; s = s->TypeLink)
    if (s->Members) return s;
  return nullptr;
}

TSymbolList* GetMemberList(TSymbol* symbol) {
  TSymbol* type = FindMemberListType(symbol);
  return type ? type->Members.get() : nullptr;
}

// Without a routine part in the chain, this gives the last type rather than null; only a null
// symbol gives null.
TSymbol* FindFunctionType(TSymbol* symbol) {
  for (TSymbol* s = symbol; s; s = s->TypeLink)
    if (s->FuncPart || !s->TypeLink) return s;
  return nullptr;
}

TSymbol* GetRoutineResultType(TSymbol* symbol) {
  TSymbol* type = FindFunctionType(symbol);
  // In a chain without a routine part the last type has no TypeLink, so the result is null there
  // as well.
  return type ? type->TypeLink : nullptr;
}

bool IsTypedInstance(const TSymbol* symbol) {
  return symbol && symbol->ByReference && symbol->TypeKind != TSymbolTypeKind::_tkPointer;
}

TSymbol* FindTypeDefinition(TSymbol* symbol) {
  // A by-reference symbol that is not a pointer counts as its own definition, before any link is
  // followed.
  if (IsTypedInstance(symbol)) return symbol;
  for (TSymbol* s = symbol; s; s = s->TypeLink)
    if (s->IsPointer) return s;
  return nullptr;
}

bool IsFunctionTyped(const TSymbol* symbol) {
  for (const TSymbol* s = symbol; s; s = s->TypeLink) {
    // Tested before IsPointer, so a type with both counts as a function, while a pointer that
    // merely leads to one does not.
    if (s->FuncPart) return true;
    if (s->IsPointer) return false;
  }
  return false;
}

// IEEE single: sign | exponent (8) | fraction (23). The PIC layout moves the sign to bit 23 and
// the whole exponent into byte 3; exponent 255 is an ordinary exponent there.
double PicFloatToReal(uint32_t bits) {
  uint32_t exponent = bits >> 24;
  const uint32_t byte2 = (bits >> 16) & 0xFFu;
  const bool doubled = exponent == 255;
  // Exponent 255 would read as infinity or NaN in an IEEE single, so it is decoded as 254 and the
  // result doubled: 0xFF000000 gives 2^128.
  if (doubled) exponent = 254;
  // The exponent's low bit moves down into byte 2: 0x7F000000 has exponent 127, giving bytes 0x3F
  // and 0x80, which is 0x3F800000, or 1.0.
  const uint32_t ieee3 = (byte2 & 0x80u) | (exponent >> 1);
  const uint32_t ieee2 = ((exponent & 1u) << 7) | (byte2 & 0x7Fu);
  const uint32_t ieee = (ieee3 << 24) | (ieee2 << 16) | (bits & 0xFFFFu);
  const double value = std::bit_cast<float>(ieee);
  return doubled ? value * 2 : value;
}

// Rounds to a single and rearranges its bits. For -2.5 the magnitude is 0x40200000; byte 3 becomes
// 0x80 and byte 2, with the sign, 0xA0, giving 0x80A00000. NaN and both zeros give 0.
uint32_t RealToPicFloat(long double x) {
  constexpr uint32_t largestPic = 0xFF7FFFFFu;  // exponent 255, every fraction bit set
  if (std::isnan(x) || x == 0) return 0;
  const bool negative = x < 0;
  long double m = negative ? -x : x;
  uint32_t carry = 0;
  if (m > 3.402823872035e38L) {
    // Halving brings the magnitude back into the range of a single; the carry later adds the lost
    // 1 to the exponent. For 4e38 the half has exponent 254, stored as 255.
    m /= 2;
    carry = 1;
  }
  // The first value that rounds past the largest single: half an ulp above FLT_MAX.
  const long double overflow = static_cast<long double>(FLT_MAX) + std::ldexp(1.0L, 103);
  uint32_t ieee;
  if (m >= overflow) {
    // Too large even when halved, infinity included: the result is held at the largest magnitude,
    // 0xFF7FFFFF, or 0xFFFFFFFF when negative.
    if (carry) return largestPic | (negative ? 0x00800000u : 0u);
    ieee = 0x7F800000u;  // 2^128: exponent 255, a valid PIC value
  } else {
    ieee = std::bit_cast<uint32_t>(static_cast<float>(m));
  }
  const uint32_t byte3 = ieee >> 24;
  const uint32_t byte2 = (ieee >> 16) & 0xFFu;
  uint32_t picByte3 = ((byte3 << 1) | (byte2 >> 7)) & 0xFFu;
  const uint32_t picByte2 = (byte2 & 0x7Fu) | (negative ? 0x80u : 0u);
  // Cannot overflow the byte: a halved value that gets here has an exponent of at most 254.
  picByte3 += carry;
  return (picByte3 << 24) | (picByte2 << 16) | (ieee & 0xFFFFu);
}

double GetSymbolRealValue(const TSymbol& symbol) {
  return symbol.GetRealValue();
}

// The constant has type double but holds a 32-bit PIC float, hence Size 4. Reading it back gives x
// rounded to that format, so 0.1 returns as the nearest single.
std::unique_ptr<TSymbol> CreateRealConstSymbol(long double x) {
  auto symbol = std::make_unique<TSymbol>();
  symbol->SetKind(TSymbolKind::_skLiteralConstant);
  symbol->Assignable = false;
  symbol->StorageType = TStorageType::_stDouble;
  symbol->Signedness = TSignedness::_sgNotSet;
  symbol->Qualifier = TTypeQualifier::_tqNone;
  symbol->MemorySpace = TMemorySpace::_msNone;
  symbol->StorageClass = TStorageClass::_scNone;
  symbol->SetTypeKind(TSymbolTypeKind::_tkDouble);
  symbol->Size = 4;
  symbol->Value = RealToPicFloat(x);
  return symbol;
}

}  // namespace vel
