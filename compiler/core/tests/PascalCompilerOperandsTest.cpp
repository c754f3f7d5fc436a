/*
 * Checks how the compiler settles the types of a binary operation before code is generated for it.
 * Operands are built by hand and passed by reference, so the compiler may swap them for converted
 * temporaries while it fills in the destination and returns a type index. The type on top of
 * FExpectedTypes influences the outcome, so tests push it before the call and pop it afterwards.
 * Rejected operands show up as messages, in some cases with an index of -1.
 */
#include <gtest/gtest.h>

#include "compiler/core/tests/OperandTestCompiler.h"
#include "compiler/frontend/symbols/SymbolTexts.h"

namespace vel {
namespace {

using K = TSymbolTypeKind;
using C_ = TPascalCompiler;

class PascalCompilerOperandsTest : public ::testing::Test {
 protected:
  int32_t SizeOf(K kind) {
    switch (kind) {
      case K::_tkWord:
      case K::_tkInteger:
        return 2;
      case K::_tkDword:
      case K::_tkLongint:
      case K::_tkReal:
      case K::_tkDouble:
        return 4;
      // Covers the one-byte kinds byte, short and char. The tests size pointers and bits
      // themselves.
      default:
        return 1;
    }
  }
  // Prepares `left op right` and returns the destination.
  TSymbol* Prepare(int32_t code, TSymbol* left, TSymbol* right, int32_t* index = nullptr) {
    TSymbol* dest = nullptr;
    // The call can replace left and right, so the symbols it leaves behind are stored for the test
    // to compare with the ones it passed in.
    const int32_t result = C.PrepareBinaryOperands(code, dest, left, right);
    if (index) *index = result;
    FLeft = left;
    FRight = right;
    return dest;
  }

  TOperandTestCompiler C;
  TSymbol* FLeft = nullptr;
  TSymbol* FRight = nullptr;
};

// Result kinds of arithmetic without an expected type (rows: left, columns: right).
TEST_F(PascalCompilerOperandsTest, ResultKindTable) {
  const K kinds[] = {K::_tkByte,    K::_tkWord, K::_tkDword, K::_tkShort, K::_tkInteger,
                     K::_tkLongint, K::_tkChar, K::_tkReal,  K::_tkDouble};
  const K b = K::_tkByte, w = K::_tkWord, d = K::_tkDword, s = K::_tkShort, i = K::_tkInteger,
          l = K::_tkLongint, c = K::_tkChar, r = K::_tkReal, x = K::_tkDouble;
  // Mixing signed and unsigned gives the signed kind at the wider of the two widths: byte with
  // short is short, word with short is integer, dword with short is longint. A char acts like a
  // byte unless both sides are char. Real survives only with another real; every other pair with a
  // real or double becomes double.
  const K table[9][9] = {
      {b, w, d, s, i, l, b, x, x},  // byte
      {w, w, d, i, i, l, w, x, x},  // word
      {d, d, d, l, l, l, d, x, x},  // dword
      {s, i, l, s, i, l, s, x, x},  // short
      {i, i, l, i, i, l, i, x, x},  // integer
      {l, l, l, l, l, l, l, x, x},  // longint
      {b, w, d, s, i, l, c, x, x},  // char
      {x, x, x, x, x, x, x, r, x},  // real
      {x, x, x, x, x, x, x, x, x},  // double
  };
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      SCOPED_TRACE(TypeKindName(kinds[row]) + " + " + TypeKindName(kinds[col]));
      // The operands are rebuilt for each pair because the call may have replaced the previous
      // ones.
      TSymbol* dest = C.NewTempSymbol();
      TSymbol* left = C.Var(kinds[row], SizeOf(kinds[row]), "a");
      TSymbol* right = C.Var(kinds[col], SizeOf(kinds[col]), "b");
      const int32_t index = C.ArithmeticResultType(C_::OpAdd, dest, left, right);
      EXPECT_EQ(dest->TypeKind, table[row][col]);
      EXPECT_EQ(index, TypeKindIndex(table[row][col]));
      // Nothing is expected here, so there is no target size to narrow to.
      EXPECT_EQ(dest->EffectiveSize, NotNarrowedSize);
    }
  }
  EXPECT_EQ(C.ErrorCount, 0);
}

// The same kinds are compared; the comparison's destination is a boolean.
TEST_F(PascalCompilerOperandsTest, ComparedKinds) {
  TSymbol* dest = Prepare(C_::OpLess, C.Var(K::_tkShort, 1, "s"), C.Var(K::_tkByte, 1, "b"));
  (void)dest;
  int32_t index = 0;
  TSymbol* flag = Prepare(C_::OpEqual, C.Var(K::_tkWord, 2, "w"), C.Var(K::_tkShort, 1, "s"), &index);
  // The index names the kind in which the values are compared, here integer for word against
  // short. The destination only holds the yes or no answer and is an unsigned byte.
  EXPECT_EQ(index, TypeKindIndex(K::_tkInteger));
  EXPECT_EQ(flag->StorageType, TStorageType::_stByte);
  EXPECT_EQ(flag->Signedness, TSignedness::_sgUnsigned);
  Prepare(C_::OpGreater, C.Var(K::_tkInteger, 2, "i"), C.Var(K::_tkReal, 4, "r"), &index);
  EXPECT_EQ(index, TypeKindIndex(K::_tkDouble));
}

TEST_F(PascalCompilerOperandsTest, ExpectedTypeWidensAndNarrows) {
  // Result and EffectiveSize move independently: word + word into a byte keeps the kind word, but
  // its effective size drops to 1.
  struct TCase {
    K Expected;
    int32_t ExpectedSize;
    int32_t Code;
    K Left, Right;
    K Result;
    int32_t EffectiveSize;
  };
  // A wider expected type lifts additions and multiplications, so byte + byte into a word is done
  // as word, while "and" keeps the kind byte. Short - short into a longint rises only to integer,
  // with an effective size of 4. For an expected real, byte + byte gives integer and longint +
  // byte gives double, whereas OpDivide gives double for each pair listed.
  const TCase cases[] = {
      {K::_tkWord, 2, C_::OpAdd, K::_tkByte, K::_tkByte, K::_tkWord, 2},
      {K::_tkByte, 1, C_::OpAdd, K::_tkWord, K::_tkWord, K::_tkWord, 1},
      {K::_tkDword, 4, C_::OpMul, K::_tkWord, K::_tkByte, K::_tkDword, 4},
      {K::_tkLongint, 4, C_::OpSub, K::_tkShort, K::_tkShort, K::_tkInteger, 4},
      {K::_tkWord, 2, C_::OpAnd, K::_tkByte, K::_tkByte, K::_tkByte, 2},
      {K::_tkReal, 4, C_::OpAdd, K::_tkByte, K::_tkByte, K::_tkInteger, NotNarrowedSize},
      {K::_tkReal, 4, C_::OpAdd, K::_tkLongint, K::_tkByte, K::_tkDouble, NotNarrowedSize},
      // A real quotient of integers of any width.
      {K::_tkReal, 4, C_::OpDivide, K::_tkInteger, K::_tkInteger, K::_tkDouble, NotNarrowedSize},
      {K::_tkReal, 4, C_::OpDivide, K::_tkByte, K::_tkWord, K::_tkDouble, NotNarrowedSize},
      {K::_tkDouble, 4, C_::OpDivide, K::_tkShort, K::_tkDword, K::_tkDouble, NotNarrowedSize},
      {K::_tkBit, 0, C_::OpOr, K::_tkByte, K::_tkByte, K::_tkByte, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(TypeKindName(c.Left) + " op " + TypeKindName(c.Right) + " into " + TypeKindName(c.Expected));
    C.FExpectedTypes.Push(C.Var(c.Expected, c.ExpectedSize, "e"));
    TSymbol* dest = C.NewTempSymbol();
    TSymbol* left = C.Var(c.Left, SizeOf(c.Left), "a");
    TSymbol* right = C.Var(c.Right, SizeOf(c.Right), "b");
    C.ArithmeticResultType(c.Code, dest, left, right);
    // Removes this case's type so that the next pass sees only its own.
    C.FExpectedTypes.Pop();
    EXPECT_EQ(dest->TypeKind, c.Result);
    EXPECT_EQ(dest->EffectiveSize, c.EffectiveSize);
  }
}

TEST_F(PascalCompilerOperandsTest, ShiftResults) {
  C.FExpectedTypes.Push(C.Var(K::_tkWord, 2, "w"));
  // Shifting left can push bits out of a byte, so shl takes the expected word. Shifting right
  // cannot enlarge the value, so shr stays a byte.
  TSymbol* shl = Prepare(C_::OpShl, C.Var(K::_tkByte, 1, "b"), C.NewIntegerConstant(4));
  TSymbol* shr = Prepare(C_::OpShr, C.Var(K::_tkByte, 1, "b"), C.NewIntegerConstant(4));
  C.FExpectedTypes.Pop();
  EXPECT_EQ(shl->TypeKind, K::_tkWord);
  EXPECT_EQ(shl->EffectiveSize, 2);
  EXPECT_EQ(shr->TypeKind, K::_tkByte);
  TSymbol* dest = C.NewTempSymbol();
  TSymbol* left = C.Var(K::_tkReal, 4, "r");
  TSymbol* right = C.NewIntegerConstant(1);
  // A real cannot be shifted: message 341 is reported and the index of byte is returned, not -1.
  EXPECT_EQ(C.ShiftResultType(C_::OpShl, dest, left, right), TypeKindIndex(K::_tkByte));
  EXPECT_EQ(C.Texts(), (std::vector<std::string>{
                           "341 Operator \"\"shl\" and \"shr\"\" not applicable to these operands \"\""}));
}

TEST_F(PascalCompilerOperandsTest, RealOperandsConvertIntegersFirst) {
  TSymbol* dest = C.NewTempSymbol();
  TSymbol* left = C.Var(K::_tkWord, 2, "w");
  TSymbol* right = C.Var(K::_tkReal, 4, "r");
  // Remembered because left is replaced by its converted form, while the operand that is already
  // real keeps its symbol.
  TSymbol* original = left;
  C.ArithmeticResultType(C_::OpAdd, dest, left, right);
  EXPECT_NE(left, original);
  EXPECT_EQ(right->Name, "r");
  EXPECT_EQ(dest->TypeKind, K::_tkDouble);
}

// p + i scales i by the size of p's target into an index temporary of the pointer's width, or of
// i's when i is wider and signed; bytes need no multiplication.
TEST_F(PascalCompilerOperandsTest, PointerArithmeticScalesTheIndex) {
  struct TCase {
    int32_t PointerSize;
    K Target;
    int32_t TargetSize;
    K Index;
    std::vector<std::string> Code;
  };
  // The multiplier is the target's size, 2 for a word and 4 for a longint. In the third row the
  // pointer has one byte but the index is a two-byte integer, so the temporary still gets two
  // bytes.
  const TCase cases[] = {
      {2, K::_tkWord, 2, K::_tkByte, {"\tT1 <2> <-  2 * _i   (midx: 1)"}},
      {2, K::_tkLongint, 4, K::_tkByte, {"\tT1 <2> <-  4 * _i   (midx: 1)"}},
      {1, K::_tkWord, 2, K::_tkInteger, {"\tT1 <2> <-  2 * _i   (midx: 4)"}},
      {2, K::_tkByte, 1, K::_tkByte, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(TypeKindName(c.Target) + " by " + TypeKindName(c.Index));
    // A separate compiler per case starts with an empty instruction list and temporary numbering
    // at T1, which the expected texts depend on.
    TOperandTestCompiler compiler;
    TSymbol* p = compiler.Var(K::_tkPointer, c.PointerSize, "p");
    p->IsPointer = true;
    p->TypeLink = compiler.Var(c.Target, c.TargetSize, "t");
    TSymbol* dest = compiler.NewTempSymbol();
    TSymbol* left = p;
    TSymbol* right = compiler.Var(c.Index, c.Index == K::_tkByte ? 1 : 2, "i");
    compiler.ArithmeticResultType(C_::OpAdd, dest, left, right);
    EXPECT_EQ(dest->TypeKind, K::_tkPointer);
    std::vector<std::string> code;
    // The whole list is compared, so one extra instruction fails the case.
    for (int n = 0; n < compiler.FMir->Count(); ++n) code.push_back(InstToMIRText((*compiler.FMir)[n]));
    EXPECT_EQ(code, c.Code);
    // After scaling, the right operand is the temporary; without a multiplication it is still the
    // original i.
    EXPECT_EQ(right->Name, c.Code.empty() ? "i" : "?T1");
  }
  // Two pointers: the difference takes the unsigned kind of the left pointer's size.
  TSymbol* dest = C.NewTempSymbol();
  TSymbol* left = C.Var(K::_tkPointer, 2, "p");
  TSymbol* right = C.Var(K::_tkPointer, 2, "q");
  EXPECT_EQ(C.ArithmeticResultType(C_::OpSub, dest, left, right), TypeKindIndex(K::_tkWord));
  EXPECT_EQ(dest->TypeKind, K::_tkWord);
}

TEST_F(PascalCompilerOperandsTest, OperatorsRejectKindsOutsideTheirSet) {
  int32_t index = 0;
  Prepare(C_::OpDiv, C.Var(K::_tkReal, 4, "r"), C.Var(K::_tkByte, 1, "b"), &index);
  EXPECT_EQ(index, -1);
  // The refused operand is replaced by a placeholder symbol, but the message still names the
  // original r.
  EXPECT_EQ(FLeft->AsmName, "?fake");
  EXPECT_EQ(C.Texts(),
            (std::vector<std::string>{"341 Operator \"div\" not applicable to these operands \"r\""}));
  // Cleared so that the next message is at index 0.
  C.Messages.clear();
  TSymbol* voidOperand = C.Var(K::_tkVoid, 0, "p");
  Prepare(C_::OpAdd, voidOperand, C.Var(K::_tkByte, 1, "b"), &index);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(C.Messages[0].Text, "Expression is too complicated");
}

TEST_F(PascalCompilerOperandsTest, PointerComparedWithConstants) {
  TSymbol* p = C.Var(K::_tkPointer, 2, "p");
  p->TypeLink = C.Var(K::_tkByte, 1, "t");
  int32_t index = 0;
  // Zero is the one constant accepted against a pointer. The comparison then runs in the unsigned
  // kind of the pointer's two bytes, word.
  Prepare(C_::OpEqual, p, C.NewIntegerConstant(0), &index);
  EXPECT_EQ(index, TypeKindIndex(K::_tkWord));
  EXPECT_TRUE(C.Messages.empty());
  // A nonzero constant and a variable fail with different messages, 373 and 304. Both are
  // collected before the check, so their order matters.
  Prepare(C_::OpEqual, p, C.NewIntegerConstant(5));
  Prepare(C_::OpEqual, p, C.Var(K::_tkByte, 1, "v"));
  EXPECT_EQ(C.Texts(), (std::vector<std::string>{
                           "373 Pointers can be compared to compatible pointers or zero value",
                           "304 Syntax error: Expected \"Compile time know constant\" but \"v\" found"}));
}

TEST_F(PascalCompilerOperandsTest, BitOperands) {
  TSymbol* a = C.Var(K::_tkBit, 0, "a");
  TSymbol* b = C.Var(K::_tkBit, 0, "b");
  TSymbol* dest = Prepare(C_::OpAnd, a, b);
  ASSERT_NE(dest, nullptr);
  // Two bits need no conversion, so the very same symbols come back.
  EXPECT_EQ(FLeft, a);
  EXPECT_EQ(FRight, b);
  // With a bit expected type, the constant 1 becomes a bit constant.
  C.FExpectedTypes.Push(C.Var(K::_tkBit, 0, "e"));
  TSymbol* left = a;
  TSymbol* right = C.NewIntegerConstant(1);
  // The result is false although the constant is converted. StringOperandChecks also gets false,
  // but with an error, so the return value alone does not tell the two apart.
  EXPECT_FALSE(C.CheckOperands(C_::OpAnd, left, right));
  C.FExpectedTypes.Pop();
  EXPECT_EQ(right->TypeKind, K::_tkBit);
  EXPECT_EQ(right->Size, 0);
  EXPECT_EQ(right->Value, 1);
  // A bit with a sized operand is copied into a byte temporary.
  TSymbol* sized = Prepare(C_::OpAdd, a, C.Var(K::_tkByte, 1, "n"));
  ASSERT_NE(sized, nullptr);
  EXPECT_NE(FLeft, a);
  EXPECT_EQ(FLeft->Size, 1);
}

TEST_F(PascalCompilerOperandsTest, StringOperandChecks) {
  TSymbol* s = C.NewStringConstant("ab");
  TSymbol* left = s;
  TSymbol* right = C.NewIntegerConstant(1);
  TSymbol* word = C.Var(K::_tkWord, 2, "w");
  C.FExpectedTypes.Push(word);
  TSymbol* ch = C.Var(K::_tkChar, 1, "c");
  TSymbol* ch2 = C.Var(K::_tkChar, 1, "d");
  // The word expected here clashes with the char operands, and the message names the expected
  // symbol first, then the left operand.
  C.CheckOperands(C_::OpAdd, ch, ch2);
  C.FExpectedTypes.Pop();
  EXPECT_EQ(C.Texts(), (std::vector<std::string>{"327 Incompatible types (\"w\" to \"c\")"}));
  C.Messages.clear();
  // The expected type has been popped by now, so this addition fails for another reason: a string
  // constant with a char variable gives 306.
  EXPECT_FALSE(C.CheckOperands(C_::OpAdd, left, ch));
  EXPECT_EQ(C.Texts(), (std::vector<std::string>{"306 Syntax error in additive expression"}));
  (void)right;
}

}  // namespace
}  // namespace vel
