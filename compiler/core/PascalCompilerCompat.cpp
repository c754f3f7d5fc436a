// Whether a source may be stored into a destination, with the messages that explain it.
#include <algorithm>
#include <exception>

#include "compiler/core/ConstantRanges.h"
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "platform/Text.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

bool IsConcatTemporary(const TSymbol* s) {
  return s->ScopeClass == TScopeClass::_scpLocal && s->WorkValue1 == ConcatTemporaryMark;
}

bool IsConstantKind(const TSymbol* s) {
  return s->Kind == TSymbolKind::_skConstant || s->Kind == TSymbolKind::_skLiteralConstant;
}

std::string Described(const std::string& prefix, const std::string& what, const TSymbol* s) {
  return prefix + what + " (" + s->Name + ")";
}

}  // namespace

// The symbol a compatibility rule looks at: the referenced type, a pointer's definition, or itself.
TSymbol* TPascalCompiler::ComparedType(TSymbol* symbol) {
  TSymbol* type = symbol;
  // By-reference wins over pointer: a by-reference symbol with a TypeLink is judged by that type
  // even when it is itself a pointer.
  if (symbol->ByReference && symbol->TypeLink)
    type = symbol->TypeLink;
  else if (symbol->TypeKind == K::_tkPointer || symbol->IsPointer)
    type = FindTypeDefinition(symbol);
  // FindTypeDefinition may find nothing; the symbol then stands for itself, so callers can read
  // TypeKind from the result without a null test.
  if (!type) type = symbol;
  ResolveSymbolType(type);
  return type;
}

// Picks the rule by the destination's compared type and hands on both the symbols and their
// compared types: the types decide the kinds, the symbols supply names, by-reference flags and
// constant values. A standard exception from any step counts as incompatible.
bool TPascalCompiler::CheckTypeCompatibility(TSymbol* source, TSymbol* dest) {
  try {
    ResolveSymbolType(source);
    ResolveSymbolType(dest);
    TSymbol* st = ComparedType(source);
    TSymbol* dt = ComparedType(dest);
    switch (dt->TypeKind) {
      case K::_tkReal:
        return st->TypeKind != K::_tkArray && st->TypeKind != K::_tkRecord && st->TypeKind != K::_tkString;
      case K::_tkPointer:
        return CheckPointerCompatibility(source, dest, st, dt);
      case K::_tkArray:
        return CheckArrayCompatibility(source, dest, st, dt);
      case K::_tkRecord: {
        // Records are matched by size alone, not by type name or fields; a by-reference symbol is
        // measured by the type it links to.
        const int32_t size = source->ByReference && source->TypeLink ? source->TypeLink->Size : source->Size;
        const int32_t destSize = dest->ByReference && dest->TypeLink ? dest->TypeLink->Size : dest->Size;
        return st->TypeKind == K::_tkRecord && size == destSize;
      }
      default:
        return CheckScalarCompatibility(source, dest, st, dt);
    }
  } catch (const std::exception&) {
    return false;
  }
}

bool TPascalCompiler::CheckPointerCompatibility(TSymbol* source, TSymbol* dest, TSymbol* st, TSymbol* dt) {
  if (st->TypeKind == K::_tkPointer) {
    // The value of g chooses the outcome: below 0 is accepted with a possible hint, 0 is accepted
    // silently, 1 to 4 is a memory space mismatch, 20 a prototype mismatch, and the rest above 4 a
    // different pointed-to kind.
    const int32_t g = ComparePointerSpaces(dt, st);
    if (g < 0) {
      const bool charToByte = st->TypeLink && dt->TypeLink && st->TypeLink->TypeKind == K::_tkChar &&
                              dt->TypeLink->TypeKind == K::_tkByte;
      if (FParamDepth == 0 && !charToByte && !FExplicitCast && !FChosenPointers.contains(source))
        Hint(18, CurrentPosition());
    } else if (g == 20) {
      Error(73, CurrentPosition(),
            "Incompatible function pointers (function prototypes do not match): " + dest->Name + " vs " +
                source->Name);
    } else if (g > 4) {
      const auto kindOf = [](TSymbol* t) {
        return TypeKindName(t->TypeLink ? t->TypeLink->TypeKind : K::_tkNone);
      };
      Error(4, CurrentPosition(), Described("pointer to ", kindOf(dt), dest),
            Described("pointer to ", kindOf(st), source));
    } else if (g > 0) {
      Error(4, CurrentPosition(), Described("pointer to ", MemorySpaceName(GetPointerSpace(dest)), dest),
            Described("pointer to ", MemorySpaceName(GetPointerSpace(source)), source));
    }
    return g <= 0;
  }
  if (IsIntegerKind(st->TypeKind) || st->TypeKind == K::_tkChar) {
    // A constant 0 turns into a pointer silently, while 5 or a variable draws hint 12 unless it is
    // cast or FParamDepth is above 0; all of them are accepted.
    if (FParamDepth == 0 && !FExplicitCast && (!IsConstantKind(source) || source->Value != 0))
      Hint(12, CurrentPosition());
    return true;
  }
  return false;
}

bool TPascalCompiler::CheckArrayCompatibility(TSymbol* source, TSymbol* dest, TSymbol* st, TSymbol* dt) {
  TSymbol* da = FindArrayType(dt);
  TSymbol* sa = FindArrayType(st);
  if ((st->TypeKind == K::_tkArray || st->TypeKind == K::_tkString) && sa && da) {
    TSymbol* se = sa->TypeLink;
    TSymbol* de = da->TypeLink;
    if (!se || !de) return false;
    // Simple elements need equal kinds, except that char goes into byte; byte into char fails.
    // Other elements, such as inner arrays, recurse through CheckTypeCompatibility, so nested
    // arrays are checked level by level.
    const bool elementsMatch =
        se->IsSimpleType()
            ? se->TypeKind == de->TypeKind || (se->TypeKind == K::_tkChar && de->TypeKind == K::_tkByte)
            : CheckTypeCompatibility(se, de);
    if (!elementsMatch) {
      Error(27, CurrentPosition(), "array of " + TypeKindName(se->TypeKind),
            "array of " + TypeKindName(de->TypeKind));
      return false;
    }
    const int32_t sl = sa->ArrayPart ? sa->ArrayPart->Count() : 0;
    const int32_t dl = da->ArrayPart ? da->ArrayPart->Count() : 0;
    if (se->TypeKind == K::_tkChar && de->TypeKind == K::_tkChar)
      CheckStringLengths(source, dest, sl, dl);
    else
      CheckArrayLengths(dest, se->TypeKind == K::_tkChar, sl, dl);
    return true;
  }
  // A pointer can stand for a by-reference array when it points to the element kind, again with
  // char accepted for byte. No lengths are compared on this path.
  if ((st->TypeKind == K::_tkPointer || source->IsPointer) && dest->ByReference && da && da->TypeLink) {
    const K element = da->TypeLink->TypeKind;
    TSymbol* target = st->TypeLink;
    const K targetKind = target ? target->TypeKind : K::_tkNone;
    if (targetKind == element || (element == K::_tkByte && targetKind == K::_tkChar)) {
      // Matching kinds are not enough: a target that is a constant or const qualified is refused,
      // and the message then says "pointer to const".
      if (!IsConstantKind(target) && target->Qualifier != TTypeQualifier::_tqConst &&
          target->Qualifier != TTypeQualifier::_tqConstVolatile)
        return true;
      Error(4, CurrentPosition(), Described("pointer to ", TypeKindName(element), dest),
            Described("pointer to const ", TypeKindName(targetKind), source));
      return false;
    }
    Error(4, CurrentPosition(), Described("pointer to ", TypeKindName(element), dest),
          Described("pointer to ", TypeKindName(targetKind), source));
    return false;
  }
  return false;
}

void TPascalCompiler::CheckArrayLengths(TSymbol* dest, bool charSource, int32_t sl, int32_t dl) {
  // With 10 source and 6 destination elements this reports 10 and 6, then "6 elements copied". A
  // by-reference destination gets these hints just when FParamDepth is 0 and the source elements
  // are not char.
  if (dl < sl && (!dest->ByReference || (FParamDepth == 0 && !charSource))) {
    Hint(16, CurrentPosition(), std::to_string(sl), std::to_string(dl));
    Hint(20, CurrentPosition(), std::to_string(std::min(sl, dl)) + " elements copied");
  }
  if (sl < dl && dest->ByReference && FParamDepth > 0)
    Hint(16, CurrentPosition(), std::to_string(sl), std::to_string(dl));
}

void TPascalCompiler::CheckStringLengths(TSymbol* source, TSymbol* dest, int32_t sl, int32_t dl) {
  const bool concat = IsConcatTemporary(source);
  // The hints show one less than the element counts, so arrays of 21 and 11 chars are reported as
  // 20 and 10.
  const std::string lengths[2] = {std::to_string(sl - 1), std::to_string(dl - 1)};
  if (dl < sl) {
    if (!dest->ByReference) {
      if (!concat) Hint(16, CurrentPosition(), lengths[0], lengths[1]);
    } else if (dl > 0) {
      if (FParamDepth == 0 && !concat) Hint(16, CurrentPosition(), lengths[0], lengths[1]);
    } else if (FParamDepth == 0 && !FSizeWarningGiven) {
      // The destination has no positive length here, so there is nothing to compare; the flag
      // keeps this hint from being repeated.
      Hint(19, CurrentPosition());
      FSizeWarningGiven = true;
    }
  }
  if (sl < dl && dest->ByReference && FParamDepth > 0 && !concat)
    Hint(16, CurrentPosition(), lengths[0], lengths[1]);
}

bool TPascalCompiler::CheckScalarCompatibility(TSymbol* source, TSymbol* dest, TSymbol* st, TSymbol* dt) {
  // Pointers and functions are settled first, so the by-reference rule below cannot accept them
  // for, say, a boolean destination.
  if (st->TypeKind == K::_tkPointer || st->TypeKind == K::_tkFunction) {
    if (!IsIntegerKind(dt->TypeKind) && dt->TypeKind != K::_tkChar) return false;
    if (!FExplicitCast) Hint(18, CurrentPosition());
    return true;
  }
  if (dest->ByReference && !st->IsSimpleType()) return true;
  if (!st->IsSimpleType()) return false;
  if (!IsConstantKind(source)) return true;
  if (source->IsRealType() || SameText(source->Name, "TRUE")) return true;
  if (ConstantFits(source->Value, dt->TypeKind)) return true;
  Error(5, CurrentPosition(), source->Name + "\" to \"" + TypeKindName(dt->TypeKind));
  return false;
}

bool ConstantFits(int64_t value, TSymbolTypeKind kind) {
  // Keeps the low 32 bits and reads them as signed: 4294967295 becomes -1. Rows without FullValue
  // are tested against this form.
  const int64_t low32 = static_cast<int32_t>(static_cast<uint32_t>(value));
  for (const TConstantRange& range : ConstantRanges) {
    const int64_t v = range.FullValue ? value : low32;
    // The first row that contains the value decides, even when it does not accept the kind, so the
    // order of ConstantRanges matters wherever rows overlap.
    if (v >= range.Low && v <= range.High) return range.Accepts.Contains(kind);
  }
  return false;
}

}  // namespace vel
