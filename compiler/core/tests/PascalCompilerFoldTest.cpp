/*
 * Checks how the compiler evaluates constant expressions ahead of time: two literal symbols and an
 * operator text go into FoldConstants, and a literal symbol or null comes back. Reading an element
 * of a constant array takes a second path, through ConstantElement, which also covers pointers
 * into another unit. The fixture builds operands and typed arrays by hand, so no source text is
 * parsed. GoogleTest creates a new fixture object for each test, so messages, externs and expected
 * types start afresh there. Inside one test they accumulate, which makes the position of a message
 * check among the calls significant.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "compiler/core/tests/OperandTestCompiler.h"

namespace vel {
namespace {

using K = TSymbolTypeKind;

class PascalCompilerFoldTest : public ::testing::Test {
 protected:
  TSymbol* Int(int64_t value) { return C.NewIntegerConstant(value); }
  TSymbol* Real(double value) { return C.NewRealConstant(value); }
  TSymbol* Char(char c) {
    // The cast through uint8_t keeps codes above 127 positive on platforms where char is signed.
    TSymbol* s = Int(static_cast<uint8_t>(c));
    s->SetTypeKind(K::_tkChar);
    // The storage type follows from the kind, so it is refreshed after the kind has changed.
    UpdateStorageType(*s);
    return s;
  }
  std::vector<int64_t> Values(const TSymbol* s) {
    std::vector<int64_t> values;
    // There is no null check, so the symbol must own an initialiser list, as string constants do
    // here.
    for (const TSymbol* v : *s->InitValues) values.push_back(v->Value);
    return values;
  }
  // A typed constant array of `kind` elements with the given initial values.
  TSymbol* ConstArray(K kind, int32_t elementSize, std::vector<int64_t> values, int32_t count) {
    TSymbol* element = C.Var(kind, elementSize, "t");
    TSymbol* array = C.Var(K::_tkArray, elementSize * count, "ca");
    array->SetKind(TSymbolKind::_skConstant);
    array->TypeLink = element;
    array->ArrayPart = std::make_unique<TArrayContent>();
    // High is an inclusive index counted from 0, so 6 elements give 5.
    array->ArrayPart->SetHigh(count - 1);
    array->InitValues = std::make_unique<TSymbolList>();
    // The list may be shorter than count. The trailing elements then exist in the array but have
    // no stored value, which ConstantElements relies on.
    for (int64_t v : values) {
      TSymbol* value = Int(v);
      value->SetTypeKind(kind);
      value->Size = elementSize;
      UpdateStorageType(*value);
      array->InitValues->push_back(value);
    }
    return array;
  }
  TSymbol* Element(TSymbol* array, int32_t index) { return C.NewElementSymbol(array, index); }

  TOperandTestCompiler C;
};

TEST_F(PascalCompilerFoldTest, IntegerFoldingTable) {
  struct TCase {
    int64_t Left;
    std::string_view Op;
    int64_t Right;
    int64_t Result;
  };
  // Integer quotients truncate toward zero and mod takes the sign of the dividend: -7 div 2 is -3,
  // and -7 - (-3 * 2) leaves -1. With no expected type on the stack, "/" gives the same quotients
  // as "div". 1 shl 31 stays positive because values are held in 64 bits.
  const TCase cases[] = {
      {7, "div", 2, 3},
      {-7, "div", 2, -3},
      {-7, "mod", 2, -1},
      {7, "mod", 2, 1},
      {7, "/", 2, 3},
      {-7, "/", 2, -3},
      {5, "-", 7, -2},
      {6, "*", 7, 42},
      {300, "+", 5, 305},
      {0x1234, "and", 0xFF, 0x34},
      {0x1234, "shr", 8, 0x12},
      {0x12, "or", 0x3400, 0x3412},
      {0xF0, "xor", 0xFF, 0x0F},
      {1, "shl", 31, 2147483648LL},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Left) + " " + std::string(c.Op) + " " + std::to_string(c.Right));
    TSymbol* folded = C.FoldConstants(c.Op, Int(c.Left), Int(c.Right));
    ASSERT_NE(folded, nullptr);
    EXPECT_EQ(folded->Kind, TSymbolKind::_skLiteralConstant);
    EXPECT_EQ(folded->Value, c.Result);
  }
  // Checked once after the loop, so a message from any of the rows fails the test.
  EXPECT_TRUE(C.Messages.empty());
}

// Constant shr works in the left operand's width, as the generated code does.
TEST_F(PascalCompilerFoldTest, ShiftsInEachWidth) {
  struct TCase {
    K Kind;
    int32_t Size;
    int64_t Value;
    std::string_view Op;
    int64_t Count;
    int64_t Result;
  };
  // A signed value is shifted as the bit pattern of its own width: a one-byte -1 is 0xFF, so shr 1
  // gives 0x7F, and a two-byte -2 is 0xFFFE, which gives 0x7FFF. A count of 0 returns the signed
  // value unchanged, so -128 stays -128. A count past the width, such as a byte shifted by 9,
  // gives 0.
  const TCase cases[] = {
      {K::_tkByte, 1, 0x81, "shr", 1, 0x40},    {K::_tkShort, 1, -1, "shr", 1, 0x7F},
      {K::_tkShort, 1, -128, "shr", 0, -128},   {K::_tkWord, 2, 0x8001, "shr", 15, 1},
      {K::_tkInteger, 2, -2, "shr", 1, 0x7FFF}, {K::_tkDword, 4, 0xFFFFFFFFLL, "shr", 4, 0x0FFFFFFF},
      {K::_tkLongint, 4, -1, "shr", 31, 1},     {K::_tkLongint, 4, -1, "shr", 0, -1},
      {K::_tkByte, 1, 0xFF, "shr", 9, 0},       {K::_tkByte, 1, 1, "shl", 7, 128},
      {K::_tkWord, 2, 1, "shl", 15, 0x8000},    {K::_tkDword, 4, 1, "shl", 31, 0x80000000LL},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Value) + " " + std::string(c.Op) + " " + std::to_string(c.Count));
    TSymbol* left = Int(c.Value);
    // Kind and size together set the width the shift works in, so both are in place before the
    // storage type is refreshed and the fold runs.
    left->SetTypeKind(c.Kind);
    left->Size = c.Size;
    UpdateStorageType(*left);
    TSymbol* folded = C.FoldConstants(c.Op, left, Int(c.Count));
    ASSERT_NE(folded, nullptr);
    EXPECT_EQ(folded->Value, c.Result);
  }
}

TEST_F(PascalCompilerFoldTest, ShlBeyondTheLiteralRangeIsRejectedByTheLiteralMaker) {
  // The fold still returns a symbol holding the full 64-bit result, 1099511627776. The range
  // problem shows up only as message 305, so a caller that tests for null alone would miss it.
  TSymbol* folded = C.FoldConstants("shl", Int(1), Int(40));
  ASSERT_NE(folded, nullptr);
  EXPECT_EQ(folded->Value, int64_t{1} << 40);
  ASSERT_EQ(C.Messages.size(), 1u);
  EXPECT_EQ(C.Messages[0].Number, 305);
}

TEST_F(PascalCompilerFoldTest, HiAndLoOfAWord) {
  // The high byte is a shift by 8 and the low byte a mask with 0xFF.
  EXPECT_EQ(C.FoldConstants("shr", Int(0x1234), Int(8))->Value, 0x12);
  EXPECT_EQ(C.FoldConstants("and", Int(0x1234), Int(0xFF))->Value, 0x34);
}

TEST_F(PascalCompilerFoldTest, DivisionFollowsTheExpectedType) {
  TSymbol* integral = C.FoldConstants("/", Int(7), Int(2));
  EXPECT_EQ(integral->Value, 3);
  // A real type on top of the expected types turns "/" from an integer quotient into a real one,
  // so 7 / 2 changes from 3 to 3.5. The stack is compiler state, hence the matching Pop straight
  // after the fold.
  C.FExpectedTypes.Push(C.Var(K::_tkReal, 4));
  TSymbol* real = C.FoldConstants("/", Int(7), Int(2));
  C.FExpectedTypes.Pop();
  ASSERT_TRUE(real->IsRealType());
  EXPECT_DOUBLE_EQ(C.GetRealConstantValue(real), 3.5);
}

TEST_F(PascalCompilerFoldTest, MixedRealOperandsGiveReals) {
  // One real operand on either side is enough: the integer 3 joins 2.5 to give 5.5, and 2.5 * 2
  // gives 5.0.
  TSymbol* sum = C.FoldConstants("+", Int(3), Real(2.5));
  ASSERT_TRUE(sum->IsRealType());
  EXPECT_DOUBLE_EQ(C.GetRealConstantValue(sum), 5.5);
  TSymbol* product = C.FoldConstants("*", Real(2.5), Int(2));
  EXPECT_DOUBLE_EQ(C.GetRealConstantValue(product), 5.0);
}

TEST_F(PascalCompilerFoldTest, OperationsThatDoNotFold) {
  // Null is the answer for zero divisors, for a comparison, for an operand that is not a constant
  // and for strings under operators other than "+". None of these calls leaves a message.
  EXPECT_EQ(C.FoldConstants("div", Int(5), Int(0)), nullptr);
  EXPECT_EQ(C.FoldConstants("/", Int(5), Int(0)), nullptr);
  EXPECT_EQ(C.FoldConstants("mod", Int(5), Int(0)), nullptr);
  EXPECT_EQ(C.FoldConstants("/", Real(1.5), Real(0.0)), nullptr);
  EXPECT_EQ(C.FoldConstants("<", Int(1), Int(2)), nullptr);
  EXPECT_EQ(C.FoldConstants("+", Int(1), C.Var(K::_tkByte, 1)), nullptr);
  EXPECT_EQ(C.FoldConstants("*", C.NewStringConstant("ab"), Int(2)), nullptr);
  EXPECT_EQ(C.FoldConstants("-", C.NewStringConstant("ab"), C.NewStringConstant("ab")), nullptr);
  EXPECT_EQ(C.FoldConstants("and", Int(1), C.NewStringConstant("ab")), nullptr);
  // This check has to come before the real "div" below, which returns null and also reports 341.
  EXPECT_TRUE(C.Messages.empty());
  EXPECT_EQ(C.FoldConstants("div", Real(1.5), Real(2.0)), nullptr);
  EXPECT_EQ(C.Texts(),
            (std::vector<std::string>{"341 Operator \"div\" not applicable to these operands \"\""}));
}

TEST_F(PascalCompilerFoldTest, CharactersAndStringsJoin) {
  TSymbol* ab = C.FoldConstants("+", Char('a'), Char('b'));
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(ab->Name, "ab");
  // Index 2 is the terminator: two characters plus a zero occupy 0 to 2.
  EXPECT_EQ(ab->ArrayPart->High(), 2);
  EXPECT_EQ(Values(ab), (std::vector<int64_t>{97, 98, 0}));
  EXPECT_EQ(ab->TypeLink->TypeKind, K::_tkChar);

  // The left operand's terminator is dropped before joining, so {97, 98, 0} and 'c' give one
  // trailing zero, not one in the middle.
  TSymbol* abc = C.FoldConstants("+", ab, Char('c'));
  EXPECT_EQ(Values(abc), (std::vector<int64_t>{97, 98, 99, 0}));
  // Reusing ab as an operand also shows that the previous join left it unchanged, since no 'c'
  // turns up here.
  TSymbol* xab = C.FoldConstants("+", Char('x'), ab);
  EXPECT_EQ(Values(xab), (std::vector<int64_t>{120, 97, 98, 0}));
  TSymbol* abcd = C.FoldConstants("+", ab, C.NewStringConstant("cd"));
  EXPECT_EQ(abcd->Name, "abcd");
  EXPECT_EQ(Values(abcd), (std::vector<int64_t>{97, 98, 99, 100, 0}));
  EXPECT_TRUE(C.Messages.empty());
}

TEST_F(PascalCompilerFoldTest, StringConstantTerminators) {
  EXPECT_EQ(Values(C.NewStringConstant("")), (std::vector<int64_t>{0}));
  // The explicit length keeps the embedded zero in the std::string. A text that already ends in
  // zero gets no second terminator.
  EXPECT_EQ(Values(C.NewStringConstant(std::string("a\0", 2))), (std::vector<int64_t>{97, 0}));
}

TEST_F(PascalCompilerFoldTest, ArrayWithANonStringOperandDoesNotFold) {
  // Unlike "*" or "-" on strings, "+" with a string and a number reports 341 besides returning
  // null.
  EXPECT_EQ(C.FoldConstants("+", C.NewStringConstant("ab"), Int(1)), nullptr);
  EXPECT_EQ(C.Messages.size(), 1u);
  EXPECT_EQ(C.Messages[0].Number, 341);
}

TEST_F(PascalCompilerFoldTest, ConstantElements) {
  // Four values for six elements: indices 4 and 5 are valid but have nothing stored, and index 5
  // reads as 0 without a message. Index 7 is above the high bound of 5 and reports 370.
  TSymbol* bytes = ConstArray(K::_tkByte, 1, {10, 20, 30, 40}, 6);
  EXPECT_EQ(C.ConstantElement(Element(bytes, 3))->Value, 40);
  EXPECT_EQ(C.ConstantElement(Element(bytes, 0))->Value, 10);
  EXPECT_EQ(C.ConstantElement(Element(bytes, 5))->Value, 0);  // past the initialiser
  EXPECT_TRUE(C.Messages.empty());
  C.ConstantElement(Element(bytes, 7));
  EXPECT_EQ(C.Texts(), (std::vector<std::string>{"370 Index out of bounds"}));
}

TEST_F(PascalCompilerFoldTest, WordElements) {
  TSymbol* words = ConstArray(K::_tkWord, 2, {0x1234, 0x8000}, 2);
  // Element 1 of a word array starts at byte offset 2, which selects the second stored value.
  TSymbol* second = C.ConstantElement(Element(words, 1));
  EXPECT_EQ(second->Kind, TSymbolKind::_skLiteralConstant);
  EXPECT_EQ(second->Value, 0x8000);
  EXPECT_EQ(second->Size, 2);
  // Offset 1 is not the start of a value: a literal copy of the element symbol.
  TSymbol* inside = Element(words, 0);
  // Element 0 covers bytes 0 and 1, so this offset points into its middle. The copy keeps the
  // offset in its assembler name instead of yielding a value.
  C.AddNameOffset(inside, 1);
  TSymbol* copy = C.ConstantElement(inside);
  EXPECT_EQ(copy->Kind, TSymbolKind::_skLiteralConstant);
  EXPECT_EQ(copy->AsmName, "_ca+1");
}

TEST_F(PascalCompilerFoldTest, SignedElementsAreSignExtended) {
  TSymbol* shorts = ConstArray(K::_tkShort, 1, {-5, 0x7F}, 2);
  EXPECT_EQ(C.ConstantElement(Element(shorts, 0))->Value, -5);
  TSymbol* raw = ConstArray(K::_tkByte, 1, {0xFB}, 1);
  TSymbol* element = Element(raw, 0);
  // Only the element symbol is retyped, while the table still stores 0xFB as a byte. The element's
  // kind decides the extension: 0xFB - 0x100 is -5.
  element->SetTypeKind(K::_tkShort);
  UpdateStorageType(*element);
  EXPECT_EQ(C.ConstantElement(element)->Value, -5);
}

// A constant pointer read from another unit's constant: what it points to is listed in this
// unit's externs.
TEST_F(PascalCompilerFoldTest, ConstantPointersFromAnotherUnit) {
  // Builds a one-entry pointer table declared in other.vrsc and reads its entry. The target hangs
  // on the value's TypeLink. Whether the table counts as foreign depends on FCurrentFileName at
  // the time of the call, so that name must be set first.
  auto readFromTable = [&](TSymbol* target) {
    TSymbol* value = C.Var(K::_tkPointer, 2, "v");
    value->SetKind(TSymbolKind::_skLiteralConstant);
    value->TypeLink = target;
    TSymbol* table = C.Var(K::_tkArray, 2, "table");
    table->SetKind(TSymbolKind::_skConstant);
    table->TypeLink = C.Var(K::_tkPointer, 2, "t");
    table->ArrayPart = std::make_unique<TArrayContent>();
    table->ArrayPart->SetHigh(0);
    table->InitValues = std::make_unique<TSymbolList>(TSymbolList{value});
    table->DeclFile = "other.vrsc";
    return C.ConstantElement(Element(table, 0));
  };
  C.FCurrentFileName = "main.vrsc";
  TSymbol* routine = C.Var(K::_tkFunction, 0, "f");
  routine->SetKind(TSymbolKind::_skFunction);
  routine->FuncPart = std::make_unique<TFuncContent>();
  TSymbol* param = C.Var(K::_tkByte, 1, "x");
  param->AsmName = "FARG_f_x";
  // A listed routine brings its parameters along, each as a separate extern right after it.
  routine->FuncPart->Params->push_back(param);
  EXPECT_EQ(readFromTable(routine)->TypeLink, routine);
  TSymbol* buffer = C.Var(K::_tkByte, 1, "buffer");
  readFromTable(buffer);
  TSymbol* missing = C.Var(K::_tkFunction, 0, "g");
  missing->SetKind(TSymbolKind::_skFunction);
  // This routine is still extern and has no FuncPart. Reading it reports 373 and adds no extern,
  // so the count below stays at 3.
  missing->StorageClass = TStorageClass::_scExtern;
  readFromTable(missing);
  ASSERT_EQ(C.FExterns.Count(), 3);
  EXPECT_EQ(C.FExterns[0], "f");
  EXPECT_EQ(C.FExterns[1], "FARG_f_x");
  EXPECT_EQ(C.FExterns[2], "_buffer");
  // LibIndex is the negated one-based position in the externs: entry 0 gives -1, entry 2 gives -3.
  EXPECT_EQ(routine->LibIndex, -1);
  EXPECT_EQ(param->LibIndex, -2);
  EXPECT_EQ(buffer->LibIndex, -3);
  EXPECT_GE(C.FAddressTaken.IndexOf("f"), 0);
  EXPECT_EQ(C.Texts(), (std::vector<std::string>{"373 Func not found: g"}));
  // Read in the unit that declares the table: nothing to list.
  C.FCurrentFileName = "OTHER.vrsc";
  readFromTable(C.Var(K::_tkByte, 1, "local"));
  EXPECT_EQ(C.FExterns.Count(), 3);
}

TEST_F(PascalCompilerFoldTest, ExternOwnersAreListedOnce) {
  TSymbol* owner = C.Var(K::_tkByte, 1, "port");
  owner->StorageClass = TStorageClass::_scExtern;
  TSymbol* bit = C.NewBitSymbol(C.Var(K::_tkByte, 1, "x"), 3);
  bit->Owner = owner;
  bit->SetTypeKind(K::_tkBit);
  C.BindExternalOwner(bit);
  ASSERT_EQ(C.FExterns.Count(), 1);
  EXPECT_EQ(C.FExterns[0], "_port");
  EXPECT_EQ(owner->LibIndex, -1);
  // A separate symbol with the same name. Externs are matched by name, so it takes over the
  // existing entry and its index of -1 instead of adding another.
  TSymbol* other = C.Var(K::_tkByte, 1, "port");
  other->StorageClass = TStorageClass::_scExtern;
  TSymbol* second = C.Var(K::_tkByte, 1, "y");
  second->Owner = other;
  C.BindExternalOwner(second);
  EXPECT_EQ(C.FExterns.Count(), 1);
  EXPECT_EQ(other->LibIndex, -1);
  // An sbit loses its owner and binds nothing.
  TSymbol* sbit = C.Var(K::_tkSbit, 0, "s");
  sbit->Owner = owner;
  C.BindExternalOwner(sbit);
  EXPECT_EQ(sbit->Owner, nullptr);
}

}  // namespace
}  // namespace vel
