// Folding of constant operations, constant type casts, algebraic simplification and strength
// reduction, and the pool of integer constants they create.
#include <cmath>
#include <cstring>
#include <iterator>

#include "compiler/mir/Optimizer.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

// Folded relations and the logical not give 255 for true and 0 for false, so a folded truth value
// must not be compared with 1.
constexpr int64_t TrueValue = 255;
// The PIC real format: exponent 255 is ordinary, exponent 0 is zero.
constexpr long double MaxPicReal = 6.80564774407e38L;
// The smallest nonzero magnitude that RealInRange accepts; an exact zero passes by its own test.
constexpr long double MinPicReal = 1.17549435082e-38L;

// FoldCast looks a row up by Kind. A kind without a row keeps the storage settings copied from the
// cast's destination.
struct TKindStorage {
  K Kind;
  TStorageType Storage;
  TSignedness Sign;
};

// What a cast constant of each target kind becomes.
constexpr TKindStorage CastStorage[] = {
    {.Kind = K::_tkByte, .Storage = TStorageType::_stChar, .Sign = TSignedness::_sgUnsigned},
    {.Kind = K::_tkWord, .Storage = TStorageType::_stWord, .Sign = TSignedness::_sgUnsigned},
    {.Kind = K::_tkDword, .Storage = TStorageType::_stDword, .Sign = TSignedness::_sgUnsigned},
    {.Kind = K::_tkShort, .Storage = TStorageType::_stShort, .Sign = TSignedness::_sgSigned},
    {.Kind = K::_tkInteger, .Storage = TStorageType::_stWord, .Sign = TSignedness::_sgSigned},
    {.Kind = K::_tkLongint, .Storage = TStorageType::_stDword, .Sign = TSignedness::_sgSigned},
    {.Kind = K::_tkDouble, .Storage = TStorageType::_stDouble, .Sign = TSignedness::_sgNotSet},
};

// Low is the inclusive lower bound of a range. The first row that fits wins, so the rows must stay
// in the order given or a value gets the wrong kind.
struct TPoolRange {
  int64_t Low;
  K Kind;
  int32_t Size;
};

// The smallest kind that holds a folded value, from the highest range down.
constexpr TPoolRange PoolRanges[] = {
    {.Low = 65536, .Kind = K::_tkDword, .Size = 4},    {.Low = 256, .Kind = K::_tkWord, .Size = 2},
    {.Low = 0, .Kind = K::_tkByte, .Size = 1},         {.Low = -128, .Kind = K::_tkShort, .Size = 1},
    {.Low = -32768, .Kind = K::_tkInteger, .Size = 2}, {.Low = INT64_MIN, .Kind = K::_tkLongint, .Size = 4},
};

bool IsUnsignedKind(K kind) {
  return kind == K::_tkByte || kind == K::_tkWord || kind == K::_tkDword;
}

bool IsSignedKind(K kind) {
  return kind == K::_tkShort || kind == K::_tkInteger || kind == K::_tkLongint;
}

// Pointer constants are refused, so their values do not enter the integer arithmetic below.
bool IsFoldable(const TSymbol* s) {
  return HasConstValue(s) && s->TypeKind != K::_tkPointer;
}

// An integer constant is widened here, which lets FoldReal take one real and one integer operand.
long double RealOf(const TSymbol* s) {
  return s->IsRealType() ? static_cast<long double>(s->GetRealValue()) : static_cast<long double>(s->Value);
}

bool IsZero(const TSymbol* s) {
  return RealOf(s) == 0;
}

// The value's bytes above `size` become 0xFF for a signed kind whose top kept bit is set, else 0.
int64_t CutToSize(int64_t value, int32_t size, bool isSigned) {
  // A size of 8 would shift a 64-bit one by 64 places, which is undefined, so a full-width value
  // is returned as it is, as is one whose size is not positive.
  if (size <= 0 || size >= 8) return value;
  const int bits = size * 8;
  const uint64_t mask = (uint64_t{1} << bits) - 1;
  uint64_t cut = static_cast<uint64_t>(value) & mask;
  // For 40000 cut to 2 signed bytes, bit 15 is set, so the upper bytes are filled with ones and
  // the result is 40000 - 65536 = -25536.
  if (isSigned && (cut >> (bits - 1)) & 1) cut |= ~mask;
  return static_cast<int64_t>(cut);
}

// The kind the instruction works in: its type index read back as a kind (char as byte).
K InstructionKind(const TinstMIR& instr) {
  const int32_t index = instr.GetMidx();
  // An index outside 0 to 7 gives _tkNone, which neither the signed nor the unsigned test accepts.
  return index >= 0 && index <= 7 ? static_cast<K>(index + 1) : K::_tkNone;
}

// Bytes of the integer kinds byte to longint; 0 for the others.
int32_t IntegerKindSize(K kind) {
  // The table is indexed by the numeric value of the kind, so it depends on the order of the
  // enumerators. Size 0 makes CutToSize leave a value whole.
  constexpr int32_t Sizes[] = {0, 1, 2, 4, 1, 2, 4};
  const auto index = static_cast<std::size_t>(kind);
  return index < std::size(Sizes) ? Sizes[index] : 0;
}

// A compared operand as the generated code reads it: cut to the width of the comparison's kind
// and extended by its sign, so that 200 compared as a short is -56.
int64_t AsCompared(const TinstMIR& instr, int64_t value) {
  const K kind = InstructionKind(instr);
  return CutToSize(value, IntegerKindSize(kind), IsSignedKind(kind));
}

// This relies on the six relations standing together in the enumeration, from _moEq to _moLe.
bool IsRelation(TMirOperator op) {
  return op >= TMirOperator::_moEq && op <= TMirOperator::_moLe;
}

}  // namespace

// One symbol serves all requests for the same value, so a caller must not alter what it gets back;
// ReduceStrength copies the constant before it sets a marker. The value alone is the key, not the
// kind of the instruction.
TSymbol* Toptimizer::NewIntConst(const TinstMIR& at, int64_t value) {
  if (auto found = ConstPool.find(value); found != ConstPool.end()) return found->second;
  auto constant = std::make_unique<TSymbol>();
  constant->SetKind(TSymbolKind::_skLiteralConstant);
  constant->Assignable = false;
  constant->Name = std::to_string(value);
  constant->AsmName = constant->Name;
  constant->Value = value;
  // The limits are the top of a dword and the bottom of a longint. A value outside them gets no
  // kind or size here, and the message comes when the symbol is created, not when it is found in
  // the pool again.
  if (value > 4294967295LL || value < -2147483648LL) {
    // A warning: the code stores the value's low bytes, as the unoptimised code wraps around.
    Message(OptimizerRangeMessage, at, "", "", TMessageKind::Warning);
  } else {
    // For 300 the row at 65536 is skipped and the row at 256 makes it a word. For -5 the rows down
    // to 0 are skipped and the row at -128 makes it a short.
    for (const TPoolRange& range : PoolRanges) {
      if (value < range.Low) continue;
      constant->SetTypeKind(range.Kind);
      constant->Size = range.Size;
      UpdateStorageType(*constant);
      break;
    }
  }
  // Own takes the symbol over, and the pool keeps just the raw pointer.
  TSymbol* pooled = Own(std::move(constant));
  ConstPool.emplace(value, pooled);
  return pooled;
}

// Reports a value the target format cannot hold, such as 1e39, an infinity or a NaN, and returns
// false so that the caller drops the fold.
bool Toptimizer::RealInRange(const TinstMIR& at, long double value) {
  const long double magnitude = std::fabs(value);
  if (std::isfinite(value) && magnitude <= MaxPicReal && (magnitude == 0 || magnitude >= MinPicReal))
    return true;
  Message(OptimizerRangeMessage, at, "", "");
  return false;
}

// Returns null when the value is out of range, after RealInRange has reported it. If the
// NewRealConst hook is set, it supplies the symbol in place of the local creation.
TSymbol* Toptimizer::NewRealConstant(const TinstMIR& at, bool isDouble, long double value) {
  if (!RealInRange(at, value)) return nullptr;
  if (NewRealConst) return NewRealConst(isDouble, value);
  return Own(CreateRealConstSymbol(value));
}

// 0 or 1 of the instruction's kind: a pooled integer or a real of the destination's size.
TSymbol* Toptimizer::SizedConstant(const TinstMIR& instr, int64_t value) {
  if (!IsRealKind(InstructionKind(instr))) return NewIntConst(instr, value);
  TSymbol* real = Own(CreateRealConstSymbol(static_cast<long double>(value)));
  // The size is overridden only by a destination that has one; a missing destination or one of
  // size 0 leaves the size the symbol was created with.
  if (instr.Dest && instr.Dest->Size > 0) real->Size = instr.Dest->Size;
  return real;
}

// Relations return a pooled integer at once, while arithmetic results go on to the range check. A
// null result means the operation stays as it is. FoldValue has already refused a zero divisor.
TSymbol* Toptimizer::FoldReal(TinstMIR& instr, TMirOperator op, long double a, long double b) {
  using O = TMirOperator;
  auto relation = [&](bool holds) { return NewIntConst(instr, holds ? TrueValue : 0); };
  long double result = 0;
  switch (op) {
    case O::_moAdd:
      result = a + b;
      break;
    case O::_moSub:
      result = a - b;
      break;
    case O::_moMul:
      result = a * b;
      break;
    case O::_moDiv:
      result = a / b;
      break;
    case O::_moEq:
      return relation(a == b);
    case O::_moNe:
      return relation(a != b);
    case O::_moGt:
      return relation(a > b);
    case O::_moLt:
      return relation(a < b);
    case O::_moGe:
      return relation(a >= b);
    case O::_moLe:
      return relation(a <= b);
    default:
      return nullptr;
  }
  if (!RealInRange(instr, result)) return nullptr;
  TSymbol* real = Own(CreateRealConstSymbol(result));
  // The result takes the size of the larger operand, so operands of 4 and 2 bytes give a 4-byte
  // real.
  real->Size = std::max(instr.Src1->Size, instr.Src2 ? instr.Src2->Size : 0);
  return real;
}

TSymbol* Toptimizer::FoldInteger(TinstMIR& instr, TMirOperator op, int64_t a, int64_t b) {
  using O = TMirOperator;
  // Sums, differences and products are made in unsigned arithmetic, where overflow wraps; in
  // int64_t it would be undefined.
  const auto ua = static_cast<uint64_t>(a);
  const auto ub = static_cast<uint64_t>(b);
  // A negative count turns into a large one: -1 becomes 4294967295, and the shifts below then give
  // 0.
  const auto count = static_cast<uint32_t>(ub);
  int64_t r = 0;
  switch (op) {
    case O::_moAdd:
      r = static_cast<int64_t>(ua + ub);
      break;
    case O::_moSub:
      r = static_cast<int64_t>(ua - ub);
      break;
    case O::_moMul:
      r = static_cast<int64_t>(ua * ub);
      break;
    case O::_moDiv:
      // Dividing INT64_MIN by -1 overflows, so that divisor is handled by a wrapping negation. The
      // remainder by -1 has the same problem and is simply 0.
      r = b == -1 ? static_cast<int64_t>(0 - ua) : a / b;
      break;
    case O::_moMod:
      r = b == -1 ? 0 : a % b;
      break;
    case O::_moEq:
      r = a == b ? TrueValue : 0;
      break;
    case O::_moNe:
      r = a != b ? TrueValue : 0;
      break;
    case O::_moGt:
      r = a > b ? TrueValue : 0;
      break;
    case O::_moLt:
      r = a < b ? TrueValue : 0;
      break;
    case O::_moGe:
      r = a >= b ? TrueValue : 0;
      break;
    case O::_moLe:
      r = a <= b ? TrueValue : 0;
      break;
    case O::_moShr:
      // The mark is set by ReduceStrength on a signed division by 2. Folding it as a / 2 keeps the
      // rounding toward zero: -3 gives -1, where an arithmetic shift would give -2.
      if (instr.Src2->Marker == SignedHalvingShiftMark) {
        r = a / 2;
      } else {
        // A negative operand shifts as the unsigned value of its own width.
        const uint64_t bits = static_cast<uint64_t>(CutToSize(a, instr.Src1->Size, false));
        // For -1 held in one byte the bits are 0xFF, and a shift by 1 gives 127. Counts from 64 on
        // are answered with 0 because C++ leaves such a shift undefined.
        r = count >= 64 ? 0 : static_cast<int64_t>(bits >> count);
      }
      break;
    case O::_moShl:
      r = count >= 64 ? 0 : static_cast<int64_t>(ua << count);
      break;
    case O::_moAnd:
      r = a & b;
      break;
    case O::_moOr:
      r = a | b;
      break;
    case O::_moXor:
      r = a ^ b;
      break;
    case O::_moNot:
      r = a == 0 ? TrueValue : 0;
      break;
    case O::_moBitNot: {
      // The complement has 64 bits, so for unsigned operands it is masked to their width: the byte
      // 5 gives 250. For a signed operand the full complement is already right: 5 gives -6.
      const uint64_t complement = ~ua;
      switch (instr.Src1->TypeKind) {
        case K::_tkByte:
          r = static_cast<int64_t>(complement & 0xFF);
          break;
        case K::_tkWord:
          r = static_cast<int64_t>(complement & 0xFFFF);
          break;
        case K::_tkDword:
          r = static_cast<int64_t>(complement & 0xFFFFFFFF);
          break;
        default:
          r = static_cast<int64_t>(complement);
          break;
      }
      break;
    }
    default:
      return nullptr;
  }
  // The result is not cut to the instruction's width here. Two bytes 200 and 100 add up to 300,
  // pooled as a word; RecordConstant makes the cut when it notes what a destination holds.
  return NewIntConst(instr, r);
}

TSymbol* Toptimizer::FoldValue(TinstMIR& instr) {
  const TMirOperator op = instr.Op;
  const bool binary = IsBinaryOperator(op);
  if (!IsFoldable(instr.Src1) || (binary && !IsFoldable(instr.Src2))) return nullptr;
  if (binary && (op == TMirOperator::_moDiv || op == TMirOperator::_moMod)) {
    // A division or modulo by a constant zero has no value to fold to and stays in the code.
    if (IsZero(instr.Src2)) return nullptr;
  }
  // One real operand is enough to send a binary operation to FoldReal. A unary operation on a real
  // is not folded.
  if (instr.Src1->IsRealType()) {
    if (!binary) return nullptr;
    return FoldReal(instr, op, RealOf(instr.Src1), RealOf(instr.Src2));
  }
  if (binary && instr.Src2->IsRealType()) return FoldReal(instr, op, RealOf(instr.Src1), RealOf(instr.Src2));
  // Relations compare the operands at the width of the instruction: in a byte comparison 256 is
  // cut to 0 and equals 0. Other operators take the values whole.
  if (IsRelation(op))
    return FoldInteger(instr, op, AsCompared(instr, instr.Src1->Value), AsCompared(instr, instr.Src2->Value));
  return FoldInteger(instr, op, instr.Src1->Value, binary ? instr.Src2->Value : 0);
}

bool Toptimizer::Fold(TinstMIR& instr) {
  if ((instr.Kind != TMirInstKind::_mkOperation && instr.Kind != TMirInstKind::_mkCondGoto) ||
      instr.Op == TMirOperator::_moPhi || !instr.Src1)
    return false;
  // A cast needs the destination's kind and size, which FoldValue does not look at, so it has its
  // own path.
  if (instr.Op == TMirOperator::_moCast) return FoldCast(instr);
  TSymbol* result = FoldValue(instr);
  if (!result) return false;
  MakeCopy(instr, result);
  return true;
}

bool Toptimizer::FoldCast(TinstMIR& instr) {
  TSymbol* source = instr.Src1;
  TSymbol* dest = instr.Dest;
  if (!dest || !IsFoldableConstant(source) || !IsNumericKind(source->TypeKind) ||
      !IsNumericKind(dest->TypeKind))
    return false;
  // The new constant starts as a copy of the destination to get its kind and size, and then loses
  // what made it a variable: its symbol kind, assignability, scope, pointer base and owner.
  TSymbol* converted = Own(std::make_unique<TSymbol>());
  converted->Assign(*dest);
  converted->SetKind(TSymbolKind::_skLiteralConstant);
  converted->Assignable = false;
  converted->ScopeClass = TScopeClass::_scpGlobal;
  converted->PointerBase = nullptr;
  converted->Owner = nullptr;
  const bool toReal = IsRealKind(dest->TypeKind);
  if (source->IsRealType() && !toReal) {
    const long double real = RealOf(source);
    converted->Value = source->Value;
    // The bound lies just below the int64_t limit of about 9.22e18, so the conversion is defined.
    // Truncation goes toward zero: -3.7 gives -3. Going through NewIntConst brings its warning for
    // values beyond 32 bits.
    if (std::isfinite(real) && std::fabs(real) < 9.2e18L)
      converted->Value = NewIntConst(instr, static_cast<int64_t>(std::trunc(real)))->Value;
  } else if (!source->IsRealType() && toReal) {
    TSymbol* real =
        NewRealConstant(instr, IsRealKind(dest->TypeKind), static_cast<long double>(source->Value));
    // The value does not fit the real format, so the cast is left in place.
    if (!real) return false;
    converted->Value = real->Value;
  } else {
    // Neither side changes between real and integer; a narrower integer destination is served by
    // the cut further down.
    converted->Value = source->Value;
  }
  if (converted->TypeLink) converted->TypeLink = nullptr;
  for (const TKindStorage& row : CastStorage) {
    if (row.Kind != converted->TypeKind) continue;
    converted->StorageType = row.Storage;
    converted->Signedness = row.Sign;
    converted->Qualifier = TTypeQualifier::_tqNone;
    converted->MemorySpace = TMemorySpace::_msNone;
    converted->StorageClass = TStorageClass::_scNone;
  }
  // This is where an integer cast narrows: 300 cast to a byte gives 44. The bytes of a real must
  // not be cut this way.
  if (!toReal)
    converted->Value = CutToSize(converted->Value, converted->Size, IsSignedKind(converted->TypeKind));
  MakeCopy(instr, converted);
  return true;
}

// Notes in FKnown that the destination now holds the constant. The instruction must have both a
// destination and a first source, as neither is tested for null.
void Toptimizer::RecordConstant(TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  TSymbol* constant = instr.Src1;
  // Destinations of size 0, stores through a pointer and volatile symbols are not recorded; a
  // volatile one may change between two reads.
  if (dest->Size == 0 || ThroughPointer(dest) || IsVolatileSymbol(dest)) return;
  TSymbol* value = constant;
  // With differing kinds the note gets its own copy, shaped as the store leaves it: 300 stored in
  // a byte is known as 44. The original may be pooled and shared, so it is not changed.
  if (constant->TypeKind != dest->TypeKind) {
    value = Own(std::make_unique<TSymbol>());
    value->Assign(*constant);
    value->SetTypeKind(dest->TypeKind);
    value->Size = dest->Size;
    if (!IsRealKind(dest->TypeKind))
      value->Value = CutToSize(constant->Value, dest->Size, IsSignedKind(dest->TypeKind));
  }
  FKnown.emplace_back(dest, value);
}

// Expects value to be 2 to the power of exponent, with exponent at least 1. The kind tested is
// that of the instruction, not of an operand.
bool Toptimizer::ReduceStrength(TinstMIR& instr, TSymbol* other, int64_t value, int exponent) {
  using O = TMirOperator;
  const K kind = InstructionKind(instr);
  // Division and modulo can be reduced only when the power of two is the divisor: x / 8 qualifies,
  // 8 / x does not. Multiplication commutes, so both x * 8 and 8 * x become x shl 3.
  const bool constantSecond = instr.Src2 && IsFoldable(instr.Src2) && other == instr.Src1;
  if (instr.Op == O::_moMul) {
    instr.Op = O::_moShl;
    instr.Src1 = other;
    instr.Src2 = NewIntConst(instr, exponent);
    return true;
  }
  if (instr.Op == O::_moDiv && constantSecond && IsUnsignedKind(kind)) {
    instr.Op = O::_moShr;
    instr.Src2 = NewIntConst(instr, exponent);
    return true;
  }
  if (instr.Op == O::_moDiv && constantSecond && IsSignedKind(kind) && exponent == 1) {
    // The code generators divide by 2 rounding toward zero when the count carries the mark.
    TSymbol* one = Own(std::make_unique<TSymbol>());
    // The marker goes on a private copy, since marking the pooled 1 would change the meaning of
    // the other shifts by 1.
    one->Assign(*NewIntConst(instr, 1));
    one->Marker = SignedHalvingShiftMark;
    instr.Op = O::_moShr;
    instr.Src2 = one;
    return true;
  }
  // x mod 8 becomes x and 7. This holds for unsigned kinds only: -3 mod 8 is -3, but -3 and 7 is
  // 5.
  if (instr.Op == O::_moMod && constantSecond && IsUnsignedKind(kind)) {
    instr.Op = O::_moAnd;
    instr.Src2 = NewIntConst(instr, value - 1);
    return true;
  }
  return false;
}

bool Toptimizer::SimplifyShift(TinstMIR& instr) {
  if (!instr.Src2 || !IsFoldable(instr.Src2) || instr.Src2->IsRealType()) return false;
  const int64_t count = instr.Src2->Value;
  if (count == 0) {
    MakeCopy(instr, instr.Src1);
    return true;
  }
  if (instr.Op == TMirOperator::_moShr) {
    // An unsigned value shifted right by its full width or more is 0, for example a word by 16.
    // For other kinds the shift is kept.
    if (IsUnsignedKind(instr.Src1->TypeKind) && count >= int64_t{instr.Src1->Size} * 8) {
      MakeCopy(instr, NewIntConst(instr, 0));
      return true;
    }
    return false;
  }
  // The effective size of the destination counts only for an operation narrowed to it: a value
  // kept whole may feed an operation that reads every byte (a modulo, a comparison).
  int32_t size = instr.Dest ? instr.Dest->Size : 0;
  if (instr.Dest && !instr.OwnResult) size = std::min(size, instr.Dest->EffectiveSize);
  struct TLimit {
    int64_t From;
    int32_t Needs;  // bytes the destination needs to keep a value shifted this far
  };
  // The first row whose From does not exceed the count decides. A count of 10 meets the row for 8:
  // a 1-byte destination gets 0, a 2-byte one keeps the shift. Needs is 9 for counts from 64 on,
  // so even 8 bytes get 0.
  constexpr TLimit limits[] = {{64, 9}, {32, 8}, {24, 4}, {16, 3}, {8, 2}};
  for (const TLimit& limit : limits) {
    if (count < limit.From) continue;
    if (size >= limit.Needs) return false;
    MakeCopy(instr, NewIntConst(instr, 0));
    return true;
  }
  return false;
}

bool Toptimizer::SimplifyByValue(TinstMIR& instr, TSymbol* constant, TSymbol* other, int64_t v, bool known) {
  using O = TMirOperator;
  // For a real other than 0 and 1, v is only the truncated value: 0.5 would arrive as 0 and pass
  // for a zero.
  if (!known) return false;
  const bool first = constant == instr.Src1;
  switch (instr.Op) {
    case O::_moAdd:
    case O::_moOr:
    case O::_moXor:
      if (v != 0) return false;
      MakeCopy(instr, other);
      return true;
    case O::_moSub:
      // Only x - 0 is a copy of x; 0 - x is a negation and has to be computed.
      if (first || v != 0) return false;
      MakeCopy(instr, instr.Src1);
      return true;
    case O::_moMul:
      if (v != 0 && v != 1) return false;
      // SizedConstant supplies a real zero when the multiplication is a real one, and a pooled
      // integer otherwise.
      MakeCopy(instr, v == 0 ? SizedConstant(instr, 0) : other);
      return true;
    case O::_moDiv:
      if (first && v == 0)
        MakeCopy(instr, SizedConstant(instr, 0));
      else if (!first && v == 1)
        MakeCopy(instr, instr.Src1);
      else
        return false;
      return true;
    case O::_moMod:
      if ((first && v == 0) || (!first && v == 1)) {
        MakeCopy(instr, NewIntConst(instr, 0));
        return true;
      }
      return false;
    default:
      return false;
  }
}

void Toptimizer::Simplify(TinstMIR& instr) {
  using O = TMirOperator;
  if ((instr.Kind != TMirInstKind::_mkOperation && instr.Kind != TMirInstKind::_mkCondGoto) ||
      !IsBinaryOperator(instr.Op) || !instr.Src1 || !instr.Src2)
    return;
  // The same symbol stands on both sides, so the result can follow without its value being known.
  if (instr.Src1 == instr.Src2) {
    switch (instr.Op) {
      case O::_moSub:
        MakeCopy(instr, SizedConstant(instr, 0));
        return;
      case O::_moDiv:
        // A value divided by itself is 1 only where it cannot be zero.
        if (!IsFoldable(instr.Src1) || IsZero(instr.Src1)) break;
        MakeCopy(instr, SizedConstant(instr, 1));
        return;
      case O::_moEq:
        MakeCopy(instr, NewIntConst(instr, TrueValue));
        return;
      case O::_moNe:
        MakeCopy(instr, NewIntConst(instr, 0));
        return;
      default:
        break;
    }
  }
  if (IsShift(instr.Op) && SimplifyShift(instr)) return;
  // If both operands are constant, the first one is taken as the constant and the second as the
  // other.
  TSymbol* constant = IsFoldable(instr.Src1) ? instr.Src1 : IsFoldable(instr.Src2) ? instr.Src2 : nullptr;
  if (!constant) return;
  TSymbol* other = constant == instr.Src1 ? instr.Src2 : instr.Src1;
  int64_t v = constant->Value;
  bool known = true;
  if (constant->IsRealType()) {
    const long double real = RealOf(constant);
    known = real == 0 || real == 1;
    v = static_cast<int64_t>(real);
  }
  // Stays -1 for reals, for unknown values and for values below 1. The constant is passed as two
  // 32-bit halves because the whole 64-bit value has to be examined.
  const int exponent = known && !constant->IsRealType() && v > 0
                           ? MaskToBitIndex(static_cast<int32_t>(v), static_cast<int32_t>(v >> 32))
                           : -1;
  const bool bits = instr.GetMidx() == BitTypeIndex;
  if (bits && known) {
    // On bits, b and 0 is 0, b or 1 is 1, and b xor 1 is the inverse of b. True is 1 here, not
    // TrueValue.
    if (instr.Op == O::_moAnd && v == 0) return MakeCopy(instr, NewIntConst(instr, 0));
    if (instr.Op == O::_moOr && v == 1) return MakeCopy(instr, NewIntConst(instr, 1));
    if (instr.Op == O::_moXor && v == 1) {
      instr.Op = O::_moNot;
      instr.Src1 = other;
      instr.Src2 = nullptr;
      return;
    }
  }
  const bool arithmetic = instr.Op == O::_moMul || instr.Op == O::_moDiv || instr.Op == O::_moMod;
  // An exponent of 0 means the constant is 1, which SimplifyByValue handles as an identity. From 2
  // upward no identity applies, so the method returns even if ReduceStrength declines.
  if (exponent >= 1 && arithmetic) {
    ReduceStrength(instr, other, v, exponent);
    return;
  }
  // Valid for bits alone: on a wider operand, and with 1 extracts the lowest bit.
  if (bits && known && instr.Op == O::_moAnd && v == 1) return MakeCopy(instr, other);
  SimplifyByValue(instr, constant, other, v, known);
}

}  // namespace vel
