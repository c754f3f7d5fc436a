/*
 * Checks which source types may be assigned to which destinations and what the user is told.
 * Symbols are built by hand through TOperandTestCompiler, without parsing, and passed to
 * CheckTypeCompatibility as source, then destination. The result says whether the assignment is
 * allowed, while Messages shows errors and warnings, so a true result can still come with a
 * warning. Messages pile up between calls, so a test clears them before it starts a new
 * comparison.
 */
#include <gtest/gtest.h>

#include "compiler/core/ConstantRanges.h"
#include "compiler/core/tests/OperandTestCompiler.h"

namespace vel {
namespace {

using K = TSymbolTypeKind;

// GoogleTest builds a new fixture for each test, so messages, FParamDepth and PointerSpaceCode
// start fresh every time.
class PascalCompilerCompatTest : public ::testing::Test {
 protected:
  TSymbol* Literal(int64_t value) {
    TSymbol* s = C.NewIntegerConstant(value);
    s->Value = value;
    return s;
  }
  // Builds an array with indexes up to count - 1: a count of 10 gives a high bound of 9. The
  // element type is a symbol of size 1 whatever its kind, and the array's own size is the count,
  // so these sizes are no true byte sizes for wider elements.
  TSymbol* Array(K element, int32_t count, const std::string& name) {
    TSymbol* type = C.Var(element, 1, "e");
    TSymbol* array = C.Var(K::_tkArray, count, name);
    array->TypeLink = type;
    array->ArrayPart = std::make_unique<TArrayContent>();
    array->ArrayPart->SetHigh(count - 1);
    return array;
  }
  // A two-byte pointer whose target, a byte, hangs on TypeLink; this is where the "pointer to
  // byte" in the messages comes from.
  TSymbol* Pointer(const std::string& name) {
    TSymbol* p = C.Var(K::_tkPointer, 2, name);
    p->TypeLink = C.Var(K::_tkByte, 1, "t");
    return p;
  }

  TOperandTestCompiler C;
};

// Which destination kinds accept an integer constant, by value.
TEST_F(PascalCompilerCompatTest, ConstantRangeTable) {
  const K kinds[] = {K::_tkByte, K::_tkWord,    K::_tkDword, K::_tkShort, K::_tkInteger, K::_tkLongint,
                     K::_tkChar, K::_tkBoolean, K::_tkBit,   K::_tkSbit,  K::_tkDouble,  K::_tkNone};
  struct TRow {
    int64_t Value;
    std::string_view Accepts;  // one letter per kind above
  };
  // Values stand on both sides of each range limit. 127 fits a short and 128 does not, which
  // clears the fourth letter; 256 also loses byte, char and boolean. A bit takes 0 and 1, and the
  // last two kinds take no integer constant at all.
  const TRow rows[] = {
      {0, "111111111100"},
      {1, "111111111100"},
      {2, "111111110000"},
      {127, "111111110000"},
      {128, "111011110000"},
      {255, "111011110000"},
      {256, "011011000000"},
      {32767, "011011000000"},
      {32768, "011001000000"},
      {65535, "011001000000"},
      {65536, "001001000000"},
      {2147483647, "001001000000"},
      {2147483648LL, "001000000000"},
      {4294967295LL, "001000000000"},
      {-1, "000111000000"},
      {-128, "000111000000"},
      {-129, "000011000000"},
      {-32768, "000011000000"},
      {-32769, "000001000000"},
      {-2147483648LL, "000001000000"},
  };
  for (const TRow& row : rows) {
    for (size_t k = 0; k < std::size(kinds); ++k) {
      SCOPED_TRACE(std::to_string(row.Value) + " into " + std::to_string(static_cast<int>(kinds[k])));
      EXPECT_EQ(ConstantFits(row.Value, kinds[k]), row.Accepts[k] == '1');
    }
  }
}

TEST_F(PascalCompilerCompatTest, OutOfRangeConstantsReportError5) {
  struct TCase {
    int64_t Value;
    K Kind;
    std::string Text;
  };
  const TCase cases[] = {
      {300, K::_tkByte, "305 Argument is out of range \"300\" to \"byte\""},
      {40000, K::_tkInteger, "305 Argument is out of range \"40000\" to \"integer\""},
      {-1, K::_tkWord, "305 Argument is out of range \"-1\" to \"word\""},
      {2, K::_tkBit, "305 Argument is out of range \"2\" to \"bit\""},
      {1, K::_tkDouble, "305 Argument is out of range \"1\" to \"real\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // The compiler is shared by all cases, so old messages must go before the exact comparison
    // below.
    C.Messages.clear();
    EXPECT_FALSE(C.CheckTypeCompatibility(Literal(c.Value), C.Var(c.Kind, 1, "d")));
    EXPECT_EQ(C.Texts(), (std::vector<std::string>{c.Text}));
  }
  // The accepted limits, 1 into a bit and 255 into a byte, must pass without any message.
  C.Messages.clear();
  EXPECT_TRUE(C.CheckTypeCompatibility(Literal(1), C.Var(K::_tkBit, 0, "flag")));
  EXPECT_TRUE(C.CheckTypeCompatibility(Literal(255), C.Var(K::_tkByte, 1, "b")));
  EXPECT_TRUE(C.Messages.empty());
}

TEST_F(PascalCompilerCompatTest, RealDestinationAcceptsSimpleSources) {
  // The destination kind matters: _tkReal takes an integer constant such as 300, whereas _tkDouble
  // in the test above refuses even 1.
  TSymbol* r = C.Var(K::_tkReal, 4, "r");
  EXPECT_TRUE(C.CheckTypeCompatibility(Literal(300), r));
  EXPECT_TRUE(C.CheckTypeCompatibility(C.Var(K::_tkWord, 2, "w"), r));
  EXPECT_FALSE(C.CheckTypeCompatibility(Array(K::_tkByte, 3, "a"), r));
}

TEST_F(PascalCompilerCompatTest, IntegralValuesIntoPointers) {
  TSymbol* p = Pointer("p");
  // Zero goes into a pointer silently. The constant 5 and the word variable are accepted too, but
  // each gives a warning, hence the two equal texts expected below.
  EXPECT_TRUE(C.CheckTypeCompatibility(Literal(0), p));
  EXPECT_TRUE(C.Messages.empty());
  EXPECT_TRUE(C.CheckTypeCompatibility(Literal(5), p));
  EXPECT_TRUE(C.CheckTypeCompatibility(C.Var(K::_tkWord, 2, "q"), p));
  EXPECT_EQ(C.Texts(),
            (std::vector<std::string>(2, "1012 Warning: Implicit typecast of integral value to pointer")));
  C.Messages.clear();
  // With a parameter depth above zero the same assignment of 5 is accepted without the warning.
  C.FParamDepth = 1;
  EXPECT_TRUE(C.CheckTypeCompatibility(Literal(5), p));
  EXPECT_TRUE(C.Messages.empty());
}

TEST_F(PascalCompilerCompatTest, PointerToPointerFollowsTheSpaceCode) {
  // The code set here decides the outcome: 0 passes silently, -1 passes with a warning, and 20 and
  // 6 are refused with different errors. The messages are not cleared in between, so the final
  // list shows them in call order, with nothing for code 0.
  C.PointerSpaceCode = 0;
  EXPECT_TRUE(C.CheckTypeCompatibility(Pointer("q"), Pointer("p")));
  C.PointerSpaceCode = -1;
  EXPECT_TRUE(C.CheckTypeCompatibility(Pointer("q"), Pointer("p")));
  C.PointerSpaceCode = 20;
  EXPECT_FALSE(C.CheckTypeCompatibility(Pointer("q"), Pointer("p")));
  C.PointerSpaceCode = 6;
  EXPECT_FALSE(C.CheckTypeCompatibility(Pointer("q"), Pointer("p")));
  EXPECT_EQ(C.Texts(),
            (std::vector<std::string>{
                "1018 Warning: Suspicious pointer conversion",
                "373 Incompatible function pointers (function prototypes do not match): p vs q",
                "304 Syntax error: Expected \"pointer to byte (p)\" but \"pointer to byte (q)\" found"}));
}

TEST_F(PascalCompilerCompatTest, ArrayLengthsGiveHints) {
  // A longer source is still accepted, with one warning for the two lengths and one for the 5
  // elements that are copied.
  EXPECT_TRUE(C.CheckTypeCompatibility(Array(K::_tkByte, 10, "s"), Array(K::_tkByte, 5, "d")));
  EXPECT_EQ(C.Texts(),
            (std::vector<std::string>{"1016 Warning: Source size (10) does not match destination size (5)",
                                      "1020 Warning: 5 elements copied"}));
  C.Messages.clear();
  // Strings: the terminators are not counted.
  EXPECT_TRUE(C.CheckTypeCompatibility(Array(K::_tkChar, 11, "s"), Array(K::_tkChar, 6, "d")));
  // 11 and 6 characters are reported as 10 and 5, and the warning about copied elements is not
  // given for strings.
  EXPECT_EQ(C.Texts(),
            (std::vector<std::string>{"1016 Warning: Source size (10) does not match destination size (5)"}));
  C.Messages.clear();
  // Equal lengths do not help when the element types differ, as with word and byte. Char and byte
  // elements, below, go together without a message.
  EXPECT_FALSE(C.CheckTypeCompatibility(Array(K::_tkWord, 3, "s"), Array(K::_tkByte, 3, "d")));
  EXPECT_EQ(C.Texts(),
            (std::vector<std::string>{"327 Incompatible types (\"array of word\" to \"array of byte\")"}));
  C.Messages.clear();
  EXPECT_TRUE(C.CheckTypeCompatibility(Array(K::_tkChar, 3, "s"), Array(K::_tkByte, 3, "d")));
  EXPECT_TRUE(C.Messages.empty());
}

TEST_F(PascalCompilerCompatTest, RecordsMustHaveTheSameSize) {
  // The two records have no fields or type link, so size alone decides here.
  EXPECT_TRUE(C.CheckTypeCompatibility(C.Var(K::_tkRecord, 4, "a"), C.Var(K::_tkRecord, 4, "b")));
  EXPECT_FALSE(C.CheckTypeCompatibility(C.Var(K::_tkRecord, 3, "a"), C.Var(K::_tkRecord, 4, "b")));
}

TEST_F(PascalCompilerCompatTest, PointerIntoAnIntegerWarns) {
  // The opposite direction of the integer-to-pointer test: allowed as well, but with the warning
  // for suspicious conversions.
  EXPECT_TRUE(C.CheckTypeCompatibility(Pointer("p"), C.Var(K::_tkWord, 2, "w")));
  EXPECT_EQ(C.Texts(), (std::vector<std::string>{"1018 Warning: Suspicious pointer conversion"}));
}

}  // namespace
}  // namespace vel
