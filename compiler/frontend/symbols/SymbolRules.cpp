/*
 * Decides what a symbol-table entry is from its kind, storage class and type links, and settles
 * which qualifiers, memory space and alignment a declared symbol ends up with. The tests build on
 * one another: the checks for zero and one go through HasConstValue, and GetPointerSpace asks
 * PointsToConst before it looks at memory spaces. ApplyTypeQualifiers first writes the specifiers
 * to the far end of the type chain and then reads the chain back to fill in the symbol, so those
 * two phases must keep their order. The remaining functions are independent helpers that order
 * lists, recognise MCU names, convert addresses and read numbers.
 */
#include "compiler/frontend/symbols/SymbolRules.h"

#include <algorithm>
#include <fstream>

#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/Numbers.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel {

using K = TSymbolTypeKind;

static bool IsConstQualifier(TTypeQualifier q) {
  return q == TTypeQualifier::_tqConst || q == TTypeQualifier::_tqConstVolatile;
}

static bool IsVolatileQualifier(TTypeQualifier q) {
  return q == TTypeQualifier::_tqVolatile || q == TTypeQualifier::_tqConstVolatile;
}

static bool IsLiteralPointer(const TSymbol* s) {
  return s->Kind == TSymbolKind::_skLiteralConstant && s->TypeKind == K::_tkPointer;
}

bool IsExtern(const TSymbol* symbol) {
  return symbol && symbol->StorageClass == TStorageClass::_scExtern;
}

bool IsStatic(const TSymbol* symbol) {
  return symbol && symbol->StorageClass == TStorageClass::_scStatic;
}

bool IsConstant(const TSymbol* symbol) {
  return symbol && symbol->IsConst();
}

// A literal folds whatever its storage class; a named constant folds only when it is not extern.
bool IsFoldableConstant(const TSymbol* symbol) {
  if (!symbol) return false;
  return symbol->Kind == TSymbolKind::_skLiteralConstant ||
         (symbol->Kind == TSymbolKind::_skConstant && !IsExtern(symbol));
}

bool HasConstValue(const TSymbol* symbol) {
  if (!IsConstant(symbol) || IsExtern(symbol)) return false;
  return !(IsLiteralPointer(symbol) && symbol->TypeLink);
}

// Integer and bit kinds compare the whole 64-bit Value, real types the decoded PIC real. Literal
// pointers and the remaining kinds, char among them, give false even when the stored value
// matches.
static bool HasConstValueOf(const TSymbol* symbol, int64_t integer, double real) {
  if (!HasConstValue(symbol) || IsLiteralPointer(symbol)) return false;
  if (IsIntegerKind(symbol->TypeKind) || IsBitKind(symbol->TypeKind)) return symbol->GetValue() == integer;
  if (symbol->IsRealType()) return symbol->GetRealValue() == real;
  return false;
}

bool IsZeroConstant(const TSymbol* symbol) {
  return HasConstValueOf(symbol, 0, 0.0);
}

bool IsOneConstant(const TSymbol* symbol) {
  return HasConstValueOf(symbol, 1, 1.0);
}

bool IsSignedType(const TSymbol* symbol) {
  return symbol && (symbol->TypeKind == K::_tkShort || symbol->TypeKind == K::_tkInteger ||
                    symbol->TypeKind == K::_tkLongint);
}

bool IsCharArray(TSymbol* symbol) {
  if (!symbol || symbol->TypeKind != K::_tkArray) return false;
  const TSymbol* array = FindArrayType(symbol);
  return array && array->TypeKind == K::_tkArray && array->TypeLink &&
         array->TypeLink->TypeKind == K::_tkChar;
}

bool PointsToConst(TSymbol* symbol) {
  if (!symbol || (symbol->TypeKind != K::_tkNone && symbol->TypeKind != K::_tkPointer)) return false;
  const TSymbol* definition = FindTypeDefinition(symbol);
  if (!definition) return false;
  // A pointer on the chain is itself the target when it is const: a pointer kept in program memory.
  for (const TSymbol* s = definition->TypeLink; s; s = s->TypeLink) {
    // Tested before the qualifier, so a qualifier on a function symbol is not taken for constant
    // data.
    if (s->TypeKind == K::_tkFunction) return false;
    if (IsConstQualifier(s->Qualifier)) return true;
    if (s->IsPointer) return false;
  }
  return false;
}

// Pointers to constant data are ruled out first. After that the first pointer on the chain decides
// alone, by the type it points to.
bool IsFunctionPointer(TSymbol* symbol) {
  if (!symbol || PointsToConst(symbol)) return false;
  for (const TSymbol* s = symbol; s; s = s->TypeLink)
    if (s->IsPointer) return IsFunctionTyped(s->TypeLink);
  return false;
}

bool IsWithoutAddress(TSymbol* symbol) {
  if (!symbol) return false;
  const TSymbol* tested = symbol;
  // An sbit is judged through the bit it aliases. When that bit has the same LibIndex as its
  // owner, or as the owner's alias target, the answer is false at once, even for a negative index;
  // otherwise the resolved bit is tested in place of the alias.
  if (symbol->TypeKind == K::_tkSbit) {
    TSymbol* bit = ResolveBitAlias(symbol);
    if (TSymbol* owner = bit->Owner) {
      if (owner->LibIndex == bit->LibIndex) return false;
      const TSymbol* target = ResolveAliasTarget(owner);
      if (target && target->LibIndex == bit->LibIndex) return false;
    }
    tested = bit;
  }
  return IsExtern(tested) || tested->LibIndex < 0;
}

// Real (code 7) would get index 6 and char (code 20) index 19 from TypeIndexOf; here they share
// the entries of double and byte instead.
int TypeKindIndex(TSymbolTypeKind kind) {
  if (kind == K::_tkReal) return 7;
  if (kind == K::_tkChar) return 0;
  return TypeIndexOf(kind);
}

// The index is the low seven bits of the kind's code less one: byte (1) gives 0, pointer (9) gives
// 8, and none gives -1.
int TypeIndexOf(TSymbolTypeKind kind) {
  return (static_cast<int>(kind) & 127) - 1;
}

// Sizes round up to the next type, so 0 gives byte and 3 gives dword; a negative size or one above
// 4 gives none.
TSymbolTypeKind UnsignedTypeForSize(int bytes) {
  switch (bytes) {
    case 0:
    case 1:
      return K::_tkByte;
    case 2:
      return K::_tkWord;
    case 3:
    case 4:
      return K::_tkDword;
    default:
      return K::_tkNone;
  }
}

// Returns the operand itself, not a new type. For an integer and a word the word is found first,
// so the unsigned kind wins at equal width. On a tie, or when neither kind is in the list, the
// result is a, which may be null.
TSymbol* DominantType(TSymbol* a, TSymbol* b) {
  // Wider and real kinds first; char ranks above short.
  constexpr K order[] = {K::_tkDouble,  K::_tkReal, K::_tkDword, K::_tkLongint, K::_tkWord,
                         K::_tkInteger, K::_tkByte, K::_tkChar,  K::_tkShort};
  for (K kind : order) {
    if (a && a->TypeKind == kind) return a;
    if (b && b->TypeKind == kind) return b;
  }
  return a;
}

int GetPointerSpace(TSymbol* symbol) {
  if (PointsToConst(symbol)) return PointerSpaceCData;
  if (!symbol || (symbol->TypeKind != K::_tkPointer && !symbol->IsPointer)) return PointerSpaceData;
  const TSymbol* definition = FindTypeDefinition(symbol);
  const TSymbol* target = definition ? definition->TypeLink : nullptr;
  if (!target) return PointerSpaceData;
  if (IsFunctionTyped(target)) return PointerSpaceFunction;
  // The first symbol from the target onward that names a memory space decides.
  for (const TSymbol* s = target; s; s = s->TypeLink) {
    switch (s->MemorySpace) {
      case TMemorySpace::_msRx:
      case TMemorySpace::_msSfr:
      case TMemorySpace::_msData:
      case TMemorySpace::_msLdm:
        return PointerSpaceData;
      case TMemorySpace::_msCode:
        return PointerSpaceCData;
      // This break leaves only the switch, so the walk goes on to the next link.
      case TMemorySpace::_msNone:
        break;
    }
    // What lies beyond an inner pointer describes that pointer's own target, so the walk must not
    // pass it.
    if (s->IsPointer) return PointerSpaceData;
  }
  return PointerSpaceData;
}

int MaskToBitIndex(int32_t low, int32_t high) {
  // Low is made unsigned before widening; otherwise a set bit 31 would extend into the high half.
  // Low 0x80000000 with high 0 gives 31, while low 0 with high 1 is 2^32 and gives -1.
  const auto mask = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                                         static_cast<uint32_t>(low));
  if (mask <= 0) return -1;
  for (int n = 0; n <= 31; ++n)
    if (mask == (int64_t{1} << n)) return n;
  return -1;
}

// Steps 3 of the declaration rule: the symbol that receives the specifier bytes.
static TSymbol* QualifiedEnd(TSymbol* symbol) {
  TSymbol* s = symbol;
  // The walk halts before a tag, so the specifier bytes are not written over the tag's own.
  while (s->StorageType != TStorageType::_stNamedType && s->TypeLink &&
         s->TypeLink->Kind != TSymbolKind::_skTag)
    s = s->TypeLink;
  return s;
}

static void MergeNamedTypeQualifiers(TSymbol* named, const TSymbol* link) {
  const bool isVolatile = IsVolatileQualifier(named->Qualifier) || IsVolatileQualifier(link->Qualifier);
  const bool isConst = IsConstQualifier(named->Qualifier) || IsConstQualifier(link->Qualifier);
  // Const is written last, so it prevails when the two symbols together are both const and
  // volatile.
  if (isVolatile) named->Qualifier = TTypeQualifier::_tqVolatile;
  if (isConst) named->Qualifier = TTypeQualifier::_tqConst;
  if (named->MemorySpace == TMemorySpace::_msNone && link->MemorySpace != TMemorySpace::_msNone) {
    named->MemorySpace = link->MemorySpace;
    named->Placement = link->Placement;
  }
  // An alignment of -1 means none is set, and only then is the link's taken over.
  if (named->Alignment == -1 && link->Alignment != -1) named->Alignment = link->Alignment;
}

void ApplyTypeQualifiers(TSymbol* symbol, const TQualifierRecord& specifiers) {
  if (!symbol || symbol->ByReference) return;
  symbol->StorageClass = specifiers.StorageClass;

  TSymbol* end = QualifiedEnd(symbol);
  // A named-type end keeps its storage type, because that value is what marks its link as the
  // named type and is what the later walks look for.
  if (end->StorageType != TStorageType::_stNamedType) {
    end->StorageType = specifiers.StorageType;
    end->StorageClass = specifiers.StorageClass;
  }
  end->Signedness = specifiers.Signedness;
  end->Qualifier = specifiers.Qualifier;
  end->Placement = specifiers.Placement;
  end->MemorySpace = specifiers.MemorySpace;

  if (IsFunctionTyped(symbol)) {
    symbol->SetKind(TSymbolKind::_skFunction);
    // Assign shares the function part's lists with its source, so a fresh part replaces the copy.
    // Without it, routines declared from the same type would all add to the same lists.
    if (!symbol->FuncPart && symbol->TypeLink && symbol->TypeLink->FuncPart) {
      symbol->Assign(*symbol->TypeLink);
      symbol->FuncPart = std::make_unique<TFuncContent>();
    }
    return;
  }

  bool isConst = false;
  bool isVolatile = false;
  if (const TSymbol* definition = FindTypeDefinition(symbol)) {
    symbol->MemorySpace = definition->MemorySpace;
    symbol->Placement = definition->Placement;
    symbol->Alignment = std::max(symbol->Alignment, definition->Alignment);
    isConst = IsConstQualifier(definition->Qualifier);
    isVolatile = IsVolatileQualifier(definition->Qualifier);
    // If a pointer comes before any array on the chain, const means that the symbol cannot be
    // assigned. Clearing isConst then keeps the last step from also marking the symbol const. An
    // array met first leaves isConst set.
    if (isConst) {
      for (const TSymbol* s = symbol; s->TypeLink; s = s->TypeLink) {
        if (s->IsPointer) {
          symbol->Assignable = false;
          isConst = false;
          break;
        }
        if (s->ArrayPart) break;
      }
    }
    // The symbol has already taken its values from the definition, so this merge changes only the
    // named-type entry further along.
    TSymbol* named = definition->TypeLink;
    if (named && named->StorageType == TStorageType::_stNamedType && !named->IsPointer && named->TypeLink)
      MergeNamedTypeQualifiers(named, named->TypeLink);
  } else {
    symbol->MemorySpace = specifiers.MemorySpace;
    symbol->Placement = specifiers.Placement;
    isConst = IsConstQualifier(specifiers.Qualifier);
    isVolatile = IsVolatileQualifier(specifiers.Qualifier);
    TSymbol* named = symbol;
    while (named && named->StorageType != TStorageType::_stNamedType) named = named->TypeLink;
    if (named && named->TypeLink) {
      const TSymbol* link = named->TypeLink;
      for (TTypeQualifier q : {named->Qualifier, link->Qualifier}) {
        if (q == TTypeQualifier::_tqConst) isConst = true;
        if (q == TTypeQualifier::_tqConstVolatile) isConst = isVolatile = true;
        if (q == TTypeQualifier::_tqVolatile) isVolatile = true;
      }
      // The symbol takes the link's space first and the named entry's after it, so the later one
      // wins. With code in the specifiers and data on the link, the symbol becomes data and then
      // code.
      if (specifiers.MemorySpace != TMemorySpace::_msNone) {
        named->MemorySpace = specifiers.MemorySpace;
        named->Placement = specifiers.Placement;
      }
      if (isVolatile) named->Qualifier = TTypeQualifier::_tqVolatile;
      if (isConst) named->Qualifier = TTypeQualifier::_tqConst;
      if (link->MemorySpace != TMemorySpace::_msNone) {
        symbol->MemorySpace = link->MemorySpace;
        symbol->Placement = link->Placement;
      }
      if (named->MemorySpace != TMemorySpace::_msNone) {
        symbol->MemorySpace = named->MemorySpace;
        symbol->Placement = named->Placement;
      }
      // The larger alignment goes to both symbols; a link with 2 and a symbol with -1 both end at
      // 2.
      if (link->Alignment >= 0) {
        named->Alignment = std::max(link->Alignment, symbol->Alignment);
        symbol->Alignment = named->Alignment;
      }
    }
  }
  // The order matters: SetVolatile(true) replaces a const qualifier, so a symbol that is both ends
  // up volatile.
  if (isConst) symbol->Qualifier = TTypeQualifier::_tqConst;
  if (isVolatile) symbol->SetVolatile(true);
}

void CopyMemoryQualifiers(TSymbol* target, TSymbol* source) {
  if (!target || !source) return;
  const TSymbol* q = source;
  // A pointer stops the walk, since the links after it describe the pointed-to object and not the
  // pointer's own storage.
  while (q->TypeLink && q->TypeLink->Kind != TSymbolKind::_skTag && !q->IsPointer &&
         q->StorageType != TStorageType::_stNamedType)
    q = q->TypeLink;
  target->Placement = q->Placement;
  target->MemorySpace = q->MemorySpace;
  if (q->Placement == 0 && source->Placement != 0) target->Placement = source->Placement;
  if (q->MemorySpace == TMemorySpace::_msNone && source->MemorySpace != TMemorySpace::_msNone)
    target->MemorySpace = source->MemorySpace;
  // These tests look at q and not at target, so for a named type the link's values replace
  // anything taken from source just above.
  if (q->StorageType == TStorageType::_stNamedType && !q->IsPointer && q->TypeLink) {
    const TSymbol* link = q->TypeLink;
    if (q->Placement == 0) target->Placement = link->Placement;
    if (q->MemorySpace == TMemorySpace::_msNone) {
      target->MemorySpace = link->MemorySpace;
      // Code space inherited from the named type also makes the target const; code space found on
      // q or source leaves the qualifier alone.
      if (target->MemorySpace == TMemorySpace::_msCode) target->Qualifier = TTypeQualifier::_tqConst;
    }
  }
}

// Sign of a - b without overflow.
static int CompareInt(int64_t a, int64_t b) {
  return (a > b) - (a < b);
}

int CompareMemberOffset(const TSymbol* a, const TSymbol* b) {
  return CompareInt(a->MemberOffset, b->MemberOffset);
}

int CompareMemberOffsetDesc(const TSymbol* a, const TSymbol* b) {
  return CompareInt(b->MemberOffset, a->MemberOffset);
}

int CompareAddress(const TSymbol* a, const TSymbol* b) {
  return CompareInt(a->Address, b->Address);
}

int CompareDeclFile(const TSymbol* a, const TSymbol* b) {
  return CompareText(a->DeclFile, b->DeclFile);
}

// Ordinary routines hold level -1 and so come before levels 0 and 1. A symbol without a function
// part compares equal to any other.
int CompareInterruptLevel(const TSymbol* a, const TSymbol* b) {
  if (!a->FuncPart || !b->FuncPart) return 0;
  return CompareInt(a->FuncPart->InterruptLevel, b->FuncPart->InterruptLevel);
}

int CompareSizeDesc(const TSymbol* a, const TSymbol* b) {
  return CompareInt(b->Size, a->Size);
}

bool SameNameText(std::string_view a, std::string_view b) {
  return SameText(a, b);
}

std::string ResultVariableAsmName(const TSymbol& routine) {
  return routine.Name + "_local_result";
}

bool IsResultVariable(const TSymbol& local, const TSymbol& routine) {
  return SameText(local.AsmName, ResultVariableAsmName(routine));
}

// After each outer pass, position i holds the smallest remaining value: 3, 1, 2 becomes 1, 3, 2
// and then 1, 2, 3. Entries with equal values may change their relative order.
void SortByObjectValue(TStringList& list) {
  for (int i = 0; i < list.Count(); ++i)
    for (int j = i + 1; j < list.Count(); ++j)
      if (ObjectToInt(list.Objects(j)) < ObjectToInt(list.Objects(i))) list.Exchange(i, j);
}

bool IsPic16Enhanced(std::string_view mcuName) {
  if (mcuName.size() < 5 || StartsText("P18", mcuName)) return false;
  const std::string bare = StringReplaceAll(mcuName, "LIN", "");
  // Removing "LIN" can shorten the name, so the length is checked again before end() - 4 is
  // formed.
  if (bare.size() < 4) return false;
  return std::all_of(bare.end() - 4, bare.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsP18K42Family(std::string_view mcuName) {
  if (!StartsText("P18", mcuName)) return false;
  const std::string upper = UpperCase(mcuName);
  return upper.find("K42") != std::string::npos || upper.find("K83") != std::string::npos;
}

// Each bank adds 80 linear bytes but 128 banked ones. For 8292 the offset is 100, which is byte 20
// of bank 1, so the result is 20 + 128 + 32 = 180.
int32_t LinearToBankedAddress(int32_t address) {
  const int32_t a = address - 8192;
  return a % 80 + a / 80 * 128 + 32;
}

// Undoes LinearToBankedAddress: 180 gives offset 148, then 20 + 80 + 8192 = 8292. The address must
// lie at offset 32 to 111 of its bank; 112 would give 8272, the same as 160.
int32_t BankedToLinearAddress(int32_t address) {
  const int32_t a = address - 32;
  return a % 128 + a / 128 * 80 + 8192;
}

// Each "1" adds 2 to the power of its position from the right; bits above 31 are lost.
static uint32_t BinaryDigits(std::string_view digits) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const std::size_t position = digits.size() - 1 - i;
    // The position is tested before the shift because shifting a 32-bit value by 32 or more is
    // undefined.
    if (digits[i] == '1' && position < 32) value |= uint32_t{1} << position;
  }
  return value;
}

bool TryStrToIntLiteral(std::string_view text, int32_t& value) {
  std::string_view digits;
  if (text.starts_with('%'))
    digits = text.substr(1);
  else if (text.starts_with("0b") || text.starts_with("0B"))
    digits = text.substr(2);
  else if (text.starts_with("0x") || text.starts_with("0X"))
    return TryStrToInt(Joined("$", text.substr(2)), value);
  else
    return TryStrToInt(text, value);
  // BinaryDigits would read a stray character as 0, so such text is refused here, as is a prefix
  // with no digits; value is then left unchanged. "%101" gives 5, and 32 ones give -1.
  if (digits.empty() || digits.find_first_not_of("01") != std::string_view::npos) return false;
  value = static_cast<int32_t>(BinaryDigits(digits));
  return true;
}

int32_t BinStrToInt(std::string_view text) {
  // Blanks are dropped before the conversion because a digit's weight depends on its distance from
  // the right end: "1010 0000" must give 160.
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  return static_cast<int32_t>(BinaryDigits(digits));
}

int32_t FileDateOf(std::string_view fileName) {
  const int32_t age = FileAge(fileName);
  if (age == -1) return -1;
  // A file can have a date and still be unreadable, so it is opened once as a test; the stream
  // closes itself on return.
  std::ifstream file(ResolvePathCase(fileName), std::ios::binary);
  return file.is_open() ? age : -1;
}

}  // namespace vel
