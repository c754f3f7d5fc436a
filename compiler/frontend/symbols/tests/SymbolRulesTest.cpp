/*
 * Checks the free functions that answer questions about compiler symbols: constant tests, type
 * ranking, type indexes, chip name tests, address conversion, literal parsing, sort comparisons
 * and qualifier handling. Tests that need several linked symbols build them through a local helper
 * that creates a symbol and fills in its value, then set fields directly to shape the case. Larger
 * groups of inputs sit in tables whose loop names the current row with SCOPED_TRACE, so a failure
 * points at its row. Each test makes its own symbols and does not depend on another test having
 * run.
 */
#include "compiler/frontend/symbols/SymbolRules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "compiler/frontend/symbols/tests/TestSymbols.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/StringList.h"
#include "platform/Text.h"

using namespace vel;

namespace {

using K = TSymbolTypeKind;
using SK = TSymbolKind;

// Const writes Value straight into the symbol that New made, so a row can pair a value with a kind
// that is no constant at all, such as a variable holding 0.
struct TRuleSymbols : vel::testing::TTestSymbols {
  TSymbol* Const(K typeKind, int64_t value, SK kind = SK::_skConstant) {
    TSymbol* s = New(typeKind, kind);
    s->Value = value;
    return s;
  }
};

}  // namespace

TEST(SymbolRules, ZeroAndOneConstants) {
  TRuleSymbols t;
  TSymbol* literalPointer = t.Const(K::_tkPointer, 0, SK::_skLiteralConstant);
  TSymbol* externConst = t.Const(K::_tkByte, 0);
  // The value stays 0 and only the storage class changes, so this row shows that an extern
  // constant is not taken as zero even when its Value happens to be 0.
  externConst->StorageClass = TStorageClass::_scExtern;
  struct TCase {
    const char* Name;
    const TSymbol* S;
    bool Zero, One;
  };
  // A matching Value is not enough: pointer, record and char symbols holding 0 are all rejected,
  // while byte, bit, longint and real constants are accepted. The null row must give false for
  // both questions instead of being dereferenced.
  const TCase cases[] = {
      {"literal pointer 0", literalPointer, false, false},
      {"byte 0", t.Const(K::_tkByte, 0), true, false},
      {"longint 1 literal", t.Const(K::_tkLongint, 1, SK::_skLiteralConstant), false, true},
      {"bit 1", t.Const(K::_tkBit, 1), false, true},
      {"real 0.0", t.Own(CreateRealConstSymbol(0.0L)), true, false},
      {"real 1.0", t.Own(CreateRealConstSymbol(1.0L)), false, true},
      {"record", t.Const(K::_tkRecord, 0), false, false},
      {"char 0", t.Const(K::_tkChar, 0), false, false},
      {"extern byte 0", externConst, false, false},
      {"variable 0", t.Const(K::_tkByte, 0, SK::_skVariable), false, false},
      {"nil", nullptr, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IsZeroConstant(c.S), c.Zero);
    EXPECT_EQ(IsOneConstant(c.S), c.One);
  }
}

TEST(SymbolRules, ConstantValuePredicates) {
  TRuleSymbols t;
  TSymbol* address = t.Const(K::_tkPointer, 0, SK::_skLiteralConstant);
  address->TypeLink = t.New(K::_tkByte);
  // The three predicates differ on a literal of pointer kind: it is a constant and may be folded,
  // yet it has no constant value. Callers can't swap one predicate for another.
  EXPECT_FALSE(HasConstValue(address));
  EXPECT_TRUE(IsConstant(address));
  EXPECT_TRUE(IsFoldableConstant(address));
  TSymbol* externConst = t.Const(K::_tkWord, 3);
  externConst->StorageClass = TStorageClass::_scExtern;
  EXPECT_FALSE(IsFoldableConstant(externConst));
  EXPECT_FALSE(HasConstValue(externConst));
  // Same kind and value as the extern constant above, so the storage class alone accounts for the
  // different answer.
  EXPECT_TRUE(HasConstValue(t.Const(K::_tkWord, 3)));
}

TEST(SymbolRules, DominantTypeOfMixedOperands) {
  TRuleSymbols t;
  struct TCase {
    K A, B;
    bool First;
  };
  // First says which operand must come back. A real kind wins over an integer kind on either side,
  // as in real with dword and longint with double. Dword wins over longint, and word over integer.
  // When both kinds are equal, the first operand is returned.
  constexpr TCase cases[] = {
      {K::_tkShort, K::_tkChar, false},    {K::_tkInteger, K::_tkWord, false},
      {K::_tkByte, K::_tkByte, true},      {K::_tkLongint, K::_tkDouble, false},
      {K::_tkReal, K::_tkDword, true},     {K::_tkDword, K::_tkLongint, true},
      {K::_tkByte, K::_tkInteger, false},  {K::_tkRecord, K::_tkString, true},
      {K::_tkPointer, K::_tkShort, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.A)) + " " + std::to_string(int(c.B)));
    TSymbol* a = t.New(c.A);
    TSymbol* b = t.New(c.B);
    // The result is compared by pointer, so the function has to hand back one of its two operands
    // and not an equal symbol; for byte with byte this is what tells a from b.
    EXPECT_EQ(DominantType(a, b), c.First ? a : b);
  }
}

TEST(SymbolRules, TypeIndexes) {
  // Several kinds share one index: real and double both give 7, char and byte both give 0. An
  // index therefore can't be turned back into a single kind.
  EXPECT_EQ(TypeKindIndex(K::_tkReal), 7);
  EXPECT_EQ(TypeKindIndex(K::_tkDouble), 7);
  EXPECT_EQ(TypeKindIndex(K::_tkChar), 0);
  EXPECT_EQ(TypeKindIndex(K::_tkByte), 0);
  EXPECT_EQ(TypeKindIndex(K::_tkPointer), 8);
  // TypeIndexOf is a different numbering from TypeKindIndex: char is 19 here but 0 above.
  EXPECT_EQ(TypeIndexOf(K::_tkChar), 19);
  EXPECT_EQ(NextIndex(TypeIndexOf(K::_tkString)), 22);
  EXPECT_EQ(UnsignedTypeForSize(0), K::_tkByte);
  // Sizes between the exact widths round up, so 3 bytes need a dword. Size 0 still gives byte, and
  // 5 is beyond the largest unsigned kind and gives none.
  EXPECT_EQ(UnsignedTypeForSize(3), K::_tkDword);
  EXPECT_EQ(UnsignedTypeForSize(5), K::_tkNone);
}

TEST(SymbolRules, MaskToBitIndex) {
  struct TCase {
    int64_t Mask;
    int Index;
  };
  // Only a mask with exactly one bit set in the low 32 bits has an index: 8 is bit 3, while 12 has
  // bits 2 and 3 set and gives -1. The mask with bit 40 and the negative mask both have a nonzero
  // high half, which also gives -1.
  constexpr TCase cases[] = {
      {8, 3}, {12, -1}, {int64_t{1} << 40, -1}, {0, -1}, {1, 0}, {int64_t{1} << 31, 31}, {-8, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mask);
    // The 64-bit mask is passed as low half, then high half. For bit 31 the low half becomes
    // INT32_MIN with a high half of 0, and the index must still be 31, so the sign of the low half
    // must not matter.
    EXPECT_EQ(MaskToBitIndex(static_cast<int32_t>(c.Mask), static_cast<int32_t>(c.Mask >> 32)), c.Index);
  }
}

TEST(SymbolRules, IsPic16Enhanced) {
  struct TCase {
    const char* Name;
    bool Enhanced;
  };
  // The leading P is required, since 1234 fails where P1234 passes. A LIN ending is accepted in
  // capitals but not in lower case, and a part number may have five digits, as in P16F18877.
  constexpr TCase cases[] = {
      {"P16F877A", false}, {"P16F1827", true},     {"P12F1822", true},     {"P18F4520", false},
      {"P16F84", false},   {"P16LF1829LIN", true}, {"P16F1829LIN", true},  {"P16F18877", true},
      {"P1234", true},     {"1234", false},        {"P16F1827lin", false}, {"P12F683", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IsPic16Enhanced(c.Name), c.Enhanced);
  }
}

TEST(SymbolRules, IsP18K42Family) {
  // The match ignores letter case.
  EXPECT_TRUE(IsP18K42Family("p18f26k83"));
  EXPECT_TRUE(IsP18K42Family("P18F27K42"));
  // This name contains both 18 and K42 but belongs to a P16 part, so finding the pieces anywhere
  // in the name is not enough.
  EXPECT_FALSE(IsP18K42Family("P16F18K42"));
  EXPECT_FALSE(IsP18K42Family("P18F4520"));
}

TEST(SymbolRules, LinearAndBankedAddresses) {
  struct TCase {
    int32_t Linear, Banked;
  };
  // Linear memory starts at 8192 and takes 80 bytes from each 128-byte bank, beginning at offset
  // 32. Address 8271 is byte 79 of bank 0, hence 32 + 79 = 111; 8272 is the first byte of bank 1,
  // hence 128 + 32 = 160. The last row is byte 5 of bank 12.
  constexpr TCase cases[] = {
      {8192, 32},
      {8272, 160},
      {8271, 111},
      {8192 + 80 * 12 + 5, 12 * 128 + 37},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Linear);
    EXPECT_EQ(LinearToBankedAddress(c.Linear), c.Banked);
    // Each row is checked in both directions, so the two conversions must stay exact inverses at
    // the bank edges.
    EXPECT_EQ(BankedToLinearAddress(c.Banked), c.Linear);
  }
}

TEST(SymbolRules, IntegerLiterals) {
  struct TCase {
    const char* Text;
    bool Ok;
    int32_t Value;
  };
  // Binary may be written with % or 0b in either case, hexadecimal with $ or 0x. A digit that
  // doesn't fit the base, or a prefix with no digits, rejects the whole text. A binary literal
  // with 32 digits may set the sign bit, which yields INT32_MIN.
  constexpr TCase cases[] = {
      {"%101", true, 5},
      {"0B102", false, 0},
      {"0x1F", true, 31},
      {"$1F", true, 31},
      {"12a", false, 0},
      {"-12", true, -12},
      {"0b1", true, 1},
      {"%", false, 0},
      {"%10000000000000000000000000000000", true, INT32_MIN},
      {"%110000000000000000000000000000001", true, INT32_MIN + 1},  // bit 32 is lost
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // 77 is a marker: after a failed conversion it must still be there, so the function may write
    // its output only on success.
    int32_t value = 77;
    EXPECT_EQ(TryStrToIntLiteral(c.Text, value), c.Ok);
    EXPECT_EQ(value, c.Ok ? c.Value : 77);
  }
  // Blanks are skipped, so this reads as 101. Counting them as zeros would give 10001, which is
  // 17.
  EXPECT_EQ(BinStrToInt("1 0 1"), 5);
  // Unlike a blank, another character holds a digit position and counts as 0: 1x1 reads as 101, or
  // 5. Skipping it would give 3.
  EXPECT_EQ(BinStrToInt("1x1"), 5);
}

TEST(SymbolRules, BareFileNameStopsAtTheFirstDot) {
  // The directory is dropped first, then everything from the first dot on, so both endings of
  // lib.old.vrsc go.
  EXPECT_EQ(ExtractBareFileName("src/lib.old.vrsc"), "lib");
  EXPECT_EQ(ExtractBareFileName("main.vrsc"), "main");
}

TEST(SymbolRules, FileDateOf) {
  EXPECT_EQ(FileDateOf(std::string(VEL_BIN_DIR) + "/no-such-file.vrsc"), -1);
  const std::string path = std::string(VEL_BIN_DIR) + "/SymbolRulesTest.tmp";
  // An ASSERT, because the date check below means nothing if the file could not be written.
  ASSERT_TRUE(WriteFileBytes(path, "x"));
  EXPECT_NE(FileDateOf(path), -1);
  std::remove(path.c_str());
}

TEST(SymbolRules, SortByObjectValue) {
  TStringList list;
  // Only the first entry spells out std::pair; the element type is deduced from it and the other
  // braces convert to it.
  for (auto [name, value] : {std::pair{"c", 30}, {"a", 10}, {"d", 40}, {"b", 10}})
    list.AddObject(name, IntToObject(value));
  SortByObjectValue(list);
  // a and b tie at 10, and a comes first, which agrees with both their insertion order and their
  // names.
  EXPECT_EQ(list.CommaText(), "a,b,c,d");
}

TEST(SymbolRules, Comparisons) {
  TRuleSymbols t;
  TSymbol* a = t.New();
  TSymbol* b = t.New();
  // INT32_MIN minus 1 doesn't fit in 32 bits, so a comparison done by plain subtraction could come
  // out with the wrong sign.
  a->MemberOffset = INT32_MIN;
  b->MemberOffset = 1;
  EXPECT_LT(CompareMemberOffset(a, b), 0);  // no overflow at the extremes
  EXPECT_GT(CompareMemberOffsetDesc(a, b), 0);
  a->DeclFile = "Main.vrsc";
  b->DeclFile = "main.VRSC";
  // File names that differ only in letter case compare as equal, so such declarations sort
  // together.
  EXPECT_EQ(CompareDeclFile(a, b), 0);
  EXPECT_EQ(CompareInterruptLevel(a, b), 0);
  a->Size = 1;
  b->Size = 2;
  EXPECT_GT(CompareSizeDesc(a, b), 0);
  EXPECT_TRUE(SameNameText("_Main", "_MAIN"));
}

TEST(SymbolRules, PointerClasses) {
  TRuleSymbols t;
  TSymbol* byteType = t.New(K::_tkByte, SK::_skType);
  TSymbol* constByte = t.New(K::_tkByte);
  constByte->Qualifier = TTypeQualifier::_tqConst;
  // constByte carries the const itself and links to the bare byte type, so the qualifier has to be
  // read from the pointer's direct target, not from the end of the chain.
  constByte->TypeLink = byteType;

  TSymbol* toConst = t.Pointer(constByte);
  EXPECT_TRUE(PointsToConst(toConst));
  EXPECT_EQ(GetPointerSpace(toConst), PointerSpaceCData);

  TSymbol* codeByte = t.New(K::_tkByte);
  codeByte->MemorySpace = TMemorySpace::_msCode;
  TSymbol* toCode = t.Pointer(codeByte);
  // Code space without const still selects program memory for the pointer, but it doesn't make the
  // target const. The two questions are answered separately.
  EXPECT_FALSE(PointsToConst(toCode));
  EXPECT_EQ(GetPointerSpace(toCode), PointerSpaceCData);

  TSymbol* routineType = t.New(K::_tkFunction, SK::_skType);
  routineType->FuncPart = std::make_unique<TFuncContent>();
  TSymbol* toRoutine = t.Pointer(routineType);
  EXPECT_TRUE(IsFunctionPointer(toRoutine));
  EXPECT_EQ(GetPointerSpace(toRoutine), PointerSpaceFunction);

  // A const behind a second pointer belongs to the inner pointer's target.
  TSymbol* inner = t.Pointer(constByte, SK::_skNone);
  TSymbol* outer = t.Pointer(inner);
  EXPECT_FALSE(PointsToConst(outer));
  EXPECT_EQ(GetPointerSpace(outer), PointerSpaceData);
  // A const inner pointer is kept in program memory: the outer pointer reads from there.
  inner->Qualifier = TTypeQualifier::_tqConst;
  EXPECT_TRUE(PointsToConst(outer));
  EXPECT_EQ(GetPointerSpace(outer), PointerSpaceCData);

  // A symbol that is no pointer at all gets the data space as its answer.
  EXPECT_EQ(GetPointerSpace(byteType), PointerSpaceData);
}

TEST(SymbolRules, CharArrayAndSignedTypes) {
  TRuleSymbols t;
  TSymbol* array = t.New(K::_tkArray);
  array->ArrayPart = std::make_unique<TArrayContent>();
  array->TypeLink = t.New(K::_tkChar);
  EXPECT_TRUE(IsCharArray(array));
  // Only the element type is swapped here, so the element kind decides, not the array kind or its
  // bounds.
  array->TypeLink = t.New(K::_tkByte);
  EXPECT_FALSE(IsCharArray(array));
  EXPECT_TRUE(IsSignedType(t.New(K::_tkShort)));
  EXPECT_FALSE(IsSignedType(t.New(K::_tkWord)));
}

TEST(SymbolRules, WithoutAddress) {
  TRuleSymbols t;
  TSymbol* own = t.New(K::_tkByte, SK::_skVariable);
  own->LibIndex = 3;
  EXPECT_FALSE(IsWithoutAddress(own));
  own->LibIndex = -2;
  EXPECT_TRUE(IsWithoutAddress(own));
  TSymbol* ext = t.New(K::_tkByte, SK::_skVariable);
  ext->StorageClass = TStorageClass::_scExtern;
  EXPECT_TRUE(IsWithoutAddress(ext));

  // An sbit on a register of the same unit has an address even when it is referenced.
  TSymbol* reg = t.New(K::_tkByte, SK::_skVariable);
  reg->LibIndex = -1;
  TSymbol* bit = t.New(K::_tkSbit, SK::_skVariable);
  bit->Owner = reg;
  bit->LibIndex = -1;
  EXPECT_FALSE(IsWithoutAddress(bit));
  // The bit keeps its own LibIndex of -1; changing only the register it is placed on flips the
  // answer, so the check has to follow Owner.
  reg->LibIndex = 4;
  EXPECT_TRUE(IsWithoutAddress(bit));
}

TEST(SymbolRules, ApplyTypeQualifiersToANamedType) {
  TRuleSymbols t;
  TSymbol* base = t.New(K::_tkByte, SK::_skType);
  base->MemorySpace = TMemorySpace::_msCode;
  base->Qualifier = TTypeQualifier::_tqConst;
  base->Alignment = 1;
  TSymbol* named = t.New(K::_tkByte, SK::_skVariable);
  // This storage type, together with TypeLink, marks the symbol as declared through a named type,
  // from which the memory space and alignment below are taken.
  named->StorageType = TStorageType::_stNamedType;
  named->TypeLink = base;

  TQualifierRecord specifiers;
  specifiers.StorageClass = TStorageClass::_scStatic;
  specifiers.Qualifier = TTypeQualifier::_tqVolatile;
  ApplyTypeQualifiers(named, specifiers);
  EXPECT_EQ(named->StorageClass, TStorageClass::_scStatic);
  EXPECT_EQ(named->MemorySpace, TMemorySpace::_msCode);  // taken from the named type
  EXPECT_EQ(named->Alignment, 1);
  // Const and volatile both: the symbol ends volatile.
  EXPECT_EQ(named->Qualifier, TTypeQualifier::_tqVolatile);
  EXPECT_TRUE(named->Volatile);
}

TEST(SymbolRules, ApplyTypeQualifiersMakesAConstPointerUnassignable) {
  TRuleSymbols t;
  TSymbol* target = t.New(K::_tkByte);
  TSymbol* pointer = t.Pointer(target);
  pointer->Qualifier = TTypeQualifier::_tqConst;
  // The record is empty, so the pointer's own const must survive the call and is what clears
  // Assignable.
  ApplyTypeQualifiers(pointer, TQualifierRecord{});
  EXPECT_FALSE(pointer->Assignable);
  EXPECT_EQ(pointer->Qualifier, TTypeQualifier::_tqConst);
  EXPECT_EQ(target->Qualifier, TTypeQualifier::_tqNone);  // the record's bytes land on the chain's end
}

TEST(SymbolRules, ByReferenceSymbolIsLeftAlone) {
  TSymbol s;
  // This early exit leaves the symbol untouched: the extern storage class given below must not
  // reach it.
  s.ByReference = true;
  TQualifierRecord specifiers;
  specifiers.StorageClass = TStorageClass::_scExtern;
  ApplyTypeQualifiers(&s, specifiers);
  EXPECT_EQ(s.StorageClass, TStorageClass::_scNone);
}

TEST(SymbolRules, CopyMemoryQualifiers) {
  TRuleSymbols t;
  TSymbol* base = t.New(K::_tkByte, SK::_skType);
  base->MemorySpace = TMemorySpace::_msCode;
  base->Placement = 2;
  TSymbol* named = t.New(K::_tkByte);
  named->StorageType = TStorageType::_stNamedType;
  named->TypeLink = base;
  TSymbol* source = t.New(K::_tkByte, SK::_skVariable);
  // The source itself has no memory space set; the values have to be found by walking source to
  // named to base.
  source->TypeLink = named;

  TSymbol* target = t.New();
  CopyMemoryQualifiers(target, source);
  EXPECT_EQ(target->MemorySpace, TMemorySpace::_msCode);
  EXPECT_EQ(target->Placement, 2);
  // Nothing in the chain was set const by this test, so the const comes with the code memory
  // space.
  EXPECT_EQ(target->Qualifier, TTypeQualifier::_tqConst);

  TSymbol* plain = t.New(K::_tkWord, SK::_skVariable);
  plain->MemorySpace = TMemorySpace::_msRx;
  TSymbol* target2 = t.New();
  CopyMemoryQualifiers(target2, plain);
  EXPECT_EQ(target2->MemorySpace, TMemorySpace::_msRx);
  // The rx space is copied without adding const, in contrast to the code space above.
  EXPECT_EQ(target2->Qualifier, TTypeQualifier::_tqNone);
}
