/*
 * Feeds single expressions to the expression parser and compares what it produces: the result
 * symbol, the MIR lines and the messages. Run takes declarations, the expression and, if wanted,
 * the name of a variable the value is meant for, whose type affects the code chosen. A message
 * starts with its number and then line:column, where an expression given to Run begins at 3:1.
 * Temporaries are numbered per compiler, so the table tests for MIR create a new one for each case
 * to start from T0 again.
 */
#include <gtest/gtest.h>

#include "compiler/core/tests/ExprCompiler.h"
#include "platform/Text.h"

namespace vel::test {
namespace {

using K = TSymbolTypeKind;

// One "var" section that ends in a semicolon, so a test can append further variables to it.
constexpr std::string_view TypicalVariables =
    "var b1, b2: byte; w1, w2: word; s1: short; i1: integer; l1: longint; d1: dword; r1, r2: real; c1: char;"
    " p1: ^word; f1: boolean;";

TEST(PascalCompilerExpr, ParsesLiterals) {
  struct TCase {
    std::string_view Expression;
    K Kind;
    int64_t Value;
    std::string_view Name;
    std::vector<std::string> Messages;
  };
  // A number takes the smallest type that holds its value, unsigned unless it is negative, and its
  // name is the decimal text whatever the notation. Sixteen F digits fill 64 bits and are read as
  // signed, giving -1. 4294967296 is one above the largest dword: it is reported, yet a literal
  // without a type still comes back.
  const TCase cases[] = {
      {"200", K::_tkByte, 200, "200", {}},
      {"$FFFFFFFFFFFFFFFF", K::_tkShort, -1, "-1", {}},
      {"$1234", K::_tkWord, 0x1234, "4660", {}},
      {"0x10000", K::_tkDword, 0x10000, "65536", {}},
      {"%11111111111111111111111111111111", K::_tkDword, 4294967295, "4294967295", {}},
      {"%101", K::_tkByte, 5, "5", {}},
      {"#65", K::_tkChar, 65, "65", {}},
      {"'A'", K::_tkChar, 65, "65", {}},
      {"''", K::_tkChar, 0, "0", {}},
      {"4294967295", K::_tkDword, 4294967295, "4294967295", {}},
      {"4294967296",
       K::_tkNone,
       4294967296,
       "4294967296",
       {"305 3:1 Argument is out of range \"4294967296\""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expression);
    TExprCompiler compiler;
    TSymbol* result = compiler.Run("", c.Expression);
    EXPECT_EQ(compiler.Messages, c.Messages);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Kind, TSymbolKind::_skLiteralConstant);
    EXPECT_EQ(result->TypeKind, c.Kind);
    EXPECT_EQ(result->GetValue(), c.Value);
    EXPECT_EQ(result->Name, c.Name);
    EXPECT_TRUE(compiler.Mir().empty());
  }
}

TEST(PascalCompilerExpr, RejectsLiteralsOutOfRange) {
  struct TCase {
    std::string_view Expression;
    std::string Message;
  };
  // All of these return null. 18446744073709551615 is the largest unsigned 64-bit value and still
  // counts as a number out of range, while ten times as much is reported as no integral constant
  // at all.
  const TCase cases[] = {
      {"#300", "305 3:1 Argument is out of range \"300\""},
      {"%111111111111111111111111111111111",
       "305 3:1 Argument is out of range \"111111111111111111111111111111111\""},
      {"18446744073709551615", "305 3:1 Argument is out of range \"18446744073709551615\""},
      {"184467440737095516150",
       "304 3:1 Syntax error: Expected \"integral constant\" but \"184467440737095516150\" found"},
      {"$10000000000000000", "305 3:1 Argument is out of range \"$10000000000000000\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expression);
    TExprCompiler compiler;
    EXPECT_EQ(compiler.Run("", c.Expression), nullptr);
    ASSERT_FALSE(compiler.Messages.empty());
    EXPECT_EQ(compiler.Messages.front(), c.Message);
  }
}

TEST(PascalCompilerExpr, StringLiteralHoldsCharactersAndZero) {
  TExprCompiler compiler;
  // Two characters are the least that make a string here, since 'A' alone is a char and '' a char
  // of value 0. The bounds 0..2 leave room for the closing zero that InitValues holds last.
  TSymbol* result = compiler.Run("", "'AB'");
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(compiler.Messages.empty());
  EXPECT_EQ(result->TypeKind, K::_tkString);
  EXPECT_EQ(result->Kind, TSymbolKind::_skLiteralConstant);
  EXPECT_EQ(result->TypeLink, compiler.Char());
  ASSERT_NE(result->ArrayPart, nullptr);
  EXPECT_EQ(result->ArrayPart->Low(), 0);
  EXPECT_EQ(result->ArrayPart->High(), 2);
  ASSERT_NE(result->InitValues, nullptr);
  std::vector<int64_t> values;
  for (const TSymbol* value : *result->InitValues) values.push_back(value->GetValue());
  EXPECT_EQ(values, (std::vector<int64_t>{65, 66, 0}));
  EXPECT_FALSE(result->IsPublic);
}

TEST(PascalCompilerExpr, PoolsIntegerLiteralsByValue) {
  struct TCase {
    int64_t Value;
    K Kind;
  };
  // The values stand on both sides of each change of type: 255 is a byte and 256 a word, -128 a
  // short and -129 an integer.
  constexpr TCase cases[] = {
      {0, K::_tkByte},
      {255, K::_tkByte},
      {256, K::_tkWord},
      {65535, K::_tkWord},
      {65536, K::_tkDword},
      {-1, K::_tkShort},
      {-128, K::_tkShort},
      {-129, K::_tkInteger},
      {-32768, K::_tkInteger},
      {-32769, K::_tkLongint},
      {-2147483648, K::_tkLongint},
  };
  TExprCompiler compiler;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    TSymbol* literal = compiler.NewIntegerConstant(c.Value);
    EXPECT_EQ(literal->TypeKind, c.Kind);
    EXPECT_EQ(literal->Name, std::to_string(c.Value));
    EXPECT_EQ(literal->AsmName, std::to_string(c.Value));
    EXPECT_FALSE(literal->Assignable);
    // The same value gives the same symbol again, so an assignment to it would change every use of
    // that literal.
    EXPECT_EQ(compiler.NewIntegerConstant(c.Value), literal);
  }
  EXPECT_TRUE(compiler.Messages.empty());
  compiler.NewIntegerConstant(-2147483649LL);
  EXPECT_EQ(compiler.Messages,
            (std::vector<std::string>{"305 1:1 Argument is out of range \"-2147483649\""}));
}

TEST(PascalCompilerExpr, NamesTemporariesInOrder) {
  TExprCompiler compiler;
  for (int n = 0; n < 3; ++n) {
    TSymbol* temp = compiler.NewTempSymbol();
    // "?" cannot occur in a Pascal identifier, so a temporary never clashes with a declared name.
    EXPECT_EQ(temp->Name, "?T" + std::to_string(n));
    EXPECT_EQ(temp->AsmName, Joined("T", std::to_string(n)));
    EXPECT_EQ(temp->ScopeClass, TScopeClass::_scpTemporary);
    EXPECT_EQ(temp->TypeKind, K::_tkByte);
  }
  // Reset starts the numbering again, so names are unique only up to the next call.
  compiler.Reset();
  EXPECT_EQ(compiler.NewTempSymbol()->Name, "?T0");
}

TEST(PascalCompilerExpr, MapsOperatorTexts) {
  const std::string_view texts[] = {"*",   "div", "mod", "+",  "-",  "xor", "or", "and", "shl",
                                    "shr", "<",   ">",   ">=", "<=", "=",   "<>", "/"};
  // The code of an operator is its position in the list, so the order of texts is part of the
  // check.
  for (int32_t code = 0; code < 17; ++code) EXPECT_EQ(TExprCompiler::OperatorCode(texts[code]), code);
  EXPECT_EQ(TExprCompiler::OperatorCode(">>"), -1);
  EXPECT_EQ(TExprCompiler::OperatorCode("<<"), -1);
}

TEST(PascalCompilerExpr, ReportsShiftSymbolsAsInvalidOperators) {
  for (std::string_view op : {">>", "<<"}) {
    SCOPED_TRACE(op);
    TExprCompiler compiler;
    TSymbol* result = compiler.Run("", "12 " + std::string(op) + " 2");
    ASSERT_FALSE(compiler.Messages.empty());
    EXPECT_EQ(compiler.Messages.front(), "354 3:4 Invalid operator \"" + std::string(op) + "\"");
    ASSERT_NE(result, nullptr);
    // The shift symbol is refused at its own place, column 4, and the left operand remains as the
    // result.
    EXPECT_EQ(result->GetValue(), 12);
  }
}

TEST(PascalCompilerExpr, ReportsAMissingFactor) {
  struct TCase {
    std::string_view Expression;
    std::string Message;
  };
  // A sign is consumed before its operand is looked for, so the last two cases report column 3.
  // Null and exactly one message show that the failure is not reported again on the way out.
  const TCase cases[] = {
      {")", "301 3:1 \")\"is not valid identifier"},
      {"foo + 1", "303 3:1 Identifier \"foo\" was not declared"},
      {"+ )", "301 3:3 \")\"is not valid identifier"},
      {"- )", "301 3:3 \")\"is not valid identifier"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expression);
    TExprCompiler compiler;
    EXPECT_EQ(compiler.Run("", c.Expression), nullptr);
    EXPECT_EQ(compiler.Messages, (std::vector<std::string>{c.Message}));
  }
}

TEST(PascalCompilerExpr, FoldsUnaryMinusAndNotOfConstants) {
  struct TCase {
    std::string_view Expression;
    int64_t Value;
    K Kind;
  };
  // The type follows from the folded value, so -5 is a short and its negation a byte again. "not"
  // works in the width of its operand: 255 - 5 = 250 for a byte, $FFFF - $1234 = $EDCB for a word.
  // A leading minus covers only the first operand: - -5 - 2 is 5 - 2 = 3, not -(-5 - 2) = 7.
  constexpr TCase cases[] = {
      {"-5", -5, K::_tkShort},           {"- -5", 5, K::_tkByte},     {"not 5", 250, K::_tkByte},
      {"not $1234", 0xEDCB, K::_tkWord}, {"not -1", 0, K::_tkShort},  {"+7", 7, K::_tkByte},
      {"- -5 - 2", 3, K::_tkByte},       {"- -5 + 2", 7, K::_tkByte},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expression);
    TExprCompiler compiler;
    TSymbol* result = compiler.Run("", c.Expression);
    EXPECT_TRUE(compiler.Messages.empty()) << compiler.Messages.front();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetValue(), c.Value);
    EXPECT_EQ(result->TypeKind, c.Kind);
    EXPECT_TRUE(compiler.Mir().empty());
  }
}

TEST(PascalCompilerExpr, CompilesTypicalExpressionsToMir) {
  struct TCase {
    std::string_view Expression;
    std::string_view Dest;  // the variable the expression is compiled for; none when empty
    std::vector<std::string> Mir;
    std::vector<std::string> Messages;
  };
  // The number in angle brackets is the size of the temporary in bytes. A wider destination widens
  // a sum or a left shift, whose high bits would otherwise be lost, but not a right shift or "not"
  // of a byte. Unary minus is a subtraction from zero. Temporaries are numbered as they are
  // created, not as they are filled: in p1^ + 1 the load into T1 comes before the sum in T0. "div"
  // by the constant 0 is reported and still emitted.
  const TCase cases[] = {
      {"b1 + b2", "", {"\tT0 <1> <-  _b1 + _b2   (midx: 0)"}, {}},
      {"b1 + b2", "w1", {"\tT0 <2> <-  _b1 + _b2   (midx: 1)"}, {}},
      {"w1 + w2", "b1", {"\tT0 <2> <-  _w1 + _w2  [Optimized To Dest]   (midx: 0)"}, {}},
      {"s1 + b1", "", {"\tT0 <1> <-  _s1 + _b1   (midx: 3)"}, {}},
      {"i1 * l1", "", {"\tT0 <4> <-  _i1 * _l1   (midx: 5)"}, {}},
      {"d1 xor l1", "", {"\tT0 <4> <-  _d1 ^ _l1   (midx: 5)"}, {}},
      {"r1 / r2", "", {"\tT0 <4> <-  _r1 / _r2   (midx: 7)"}, {}},
      {"c1 = 'A'", "", {"\tT1 <1> <-  _c1 = 65   (midx: 0)"}, {}},
      {"b1 < b2 < c1", "", {"\tT1 <1> <-  _b1 < _b2   (midx: 0)"}, {}},
      {"p1^ + 1", "w1", {"\tT1 <2> <- *_p1   (midx: 0)", "\tT0 <2> <-  T1 + 1   (midx: 1)"}, {}},
      {"p1 = 0", "", {"\tT1 <1> <-  _p1 = 0   (midx: 0)"}, {}},
      {"not f1", "", {"\tT0 <1> <- ~_f1   (midx: 0)"}, {}},
      {"not b1", "w1", {"\tT0 <1> <- ~_b1   (midx: 0)"}, {}},
      {"-i1", "", {"\tT0 <2> <-  0 - _i1   (midx: 4)"}, {}},
      {"-r1", "", {"\tT0 <4> <-  0.000000E+000 - _r1   (midx: 7)"}, {}},
      {"b1 shl 4", "w1", {"\tT0 <2> <-  _b1 shl 4   (midx: 1)"}, {}},
      {"b1 shr 4", "w1", {"\tT0 <1> <-  _b1 shr 4   (midx: 0)"}, {}},
      {"(b1 + b2) div 3",
       "b1",
       {"\tT0 <1> <-  _b1 + _b2   (midx: 0)", "\tT1 <1> <-  T0 / 3   (midx: 0)"},
       {}},
      {"b1 div 0", "", {"\tT0 <1> <-  _b1 / 0   (midx: 0)"}, {"363 3:8 Division by zero"}},
      {"b1 mod 0", "", {"\tT0 <1> <-  _b1 mod 0   (midx: 0)"}, {}},
      {"4 div 0", "", {"\tT0 <1> <-  4 / 0   (midx: 0)"}, {"363 3:7 Division by zero"}},
      {"b1 and $0F or b2",
       "",
       {"\tT0 <1> <-  _b1 & 15   (midx: 0)", "\tT1 <1> <-  T0 | _b2   (midx: 0)"},
       {}},
      {"w1 - 2 * b1", "w2", {"\tT0 <2> <-  2 * _b1   (midx: 1)", "\tT1 <2> <-  _w1 - T0   (midx: 1)"}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Expression) + " for " + std::string(c.Dest));
    TExprCompiler compiler;
    EXPECT_NE(compiler.Run(TypicalVariables, c.Expression, c.Dest), nullptr);
    EXPECT_EQ(compiler.Mir(), c.Mir);
    EXPECT_EQ(compiler.Messages, c.Messages);
  }
}

TEST(PascalCompilerExpr, RelationTakesOneComparison) {
  TExprCompiler compiler;
  TSymbol* result = compiler.Run(TypicalVariables, "b1 < b2 < c1");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->Name, "?T1");
  // The second "<" is left unread for the caller, which is why b1 < b2 < c1 above emits a single
  // comparison.
  EXPECT_EQ(compiler.Next().Text, "<");
}

TEST(PascalCompilerExpr, FailedMultiplicationWithExpectedTypeIsError15) {
  TExprCompiler compiler;
  // Because a type is expected, the refused product is followed by error 315. The same expression
  // without a destination gives the 341 alone, as the next test shows.
  EXPECT_EQ(compiler.Run(TypicalVariables, "p1 * p1", "w1"), nullptr);
  ASSERT_GE(compiler.Messages.size(), 2u);
  EXPECT_EQ(compiler.Messages.front(), "341 3:6 Operator \"*\" not applicable to these operands \"p1\"");
  EXPECT_EQ(compiler.Messages.back(), "315 3:6 Syntax error in multiplicative expression");
  EXPECT_TRUE(compiler.Mir().empty());
}

TEST(PascalCompilerExpr, RejectedOperandsGiveOneMessage) {
  struct TCase {
    std::string_view Expression;
    std::string Message;
  };
  const TCase cases[] = {
      {"t1 = t2", "341 3:6 Operator \"=\" not applicable to these operands \"t1\""},
      {"t1 < 'ab'", "341 3:6 Operator \"<\" not applicable to these operands \"t1\""},
      {"p1 * p1", "341 3:6 Operator \"*\" not applicable to these operands \"p1\""},
      {"r1 div b1", "341 3:8 Operator \"div\" not applicable to these operands \"r1\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expression);
    TExprCompiler compiler;
    compiler.Run(std::string(TypicalVariables) + " t1, t2: string[4];", c.Expression);
    EXPECT_EQ(compiler.Messages, std::vector<std::string>{c.Message});
  }
}

TEST(PascalCompilerExpr, ProcedureAsFactor) {
  constexpr std::string_view declarations = "procedure p; begin end; var w: word;";
  TExprCompiler typed;
  // With a type expected, the procedure is compared with it and a symbol still comes back. Without
  // one nothing is returned, and the parser has moved on to the ";" behind p at column 2.
  EXPECT_NE(typed.Run(declarations, "p", "w"), nullptr);
  EXPECT_EQ(typed.Messages,
            (std::vector<std::string>{"327 3:1 Incompatible types (\"procedure\" to \"word\")"}));
  TExprCompiler untyped;
  EXPECT_EQ(untyped.Run(declarations, "p"), nullptr);
  EXPECT_EQ(untyped.Messages, (std::vector<std::string>{"301 3:2 \";\"is not valid identifier"}));
}

TEST(PascalCompilerExpr, UnaryOperatorsAfterAnErrorYieldNothing) {
  for (std::string_view expression : {"-b", "not b"}) {
    SCOPED_TRACE(expression);
    TExprCompiler compiler;
    // The unknown type leaves one message before the expression is reached. The count must stay at
    // 1: once an error exists, a unary operator neither adds a message nor emits code.
    compiler.Run("var b: byte; x: nothing;", expression);
    ASSERT_EQ(compiler.Messages.size(), 1u);
    EXPECT_TRUE(compiler.Mir().empty());
  }
}

TEST(PascalCompilerExpr, StringLiteralIsNamedByItsTextAndHash) {
  TExprCompiler compiler;
  TSymbol* result = compiler.Run("var w: word;", "'abc'");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->Name, "?abc-317513893");
  EXPECT_EQ(result->AsmName, "abc");
  EXPECT_EQ(result->Size, 3);
}

TEST(PascalCompilerExpr, ReportsSemicolonBeforeElse) {
  TExprCompiler compiler;
  compiler.Declare("var b: byte; begin", "b := ; else");
  for (int i = 0; i < 3; ++i) compiler.NextToken();  // begin b :=
  EXPECT_EQ(compiler.ParseExpression(nullptr), nullptr);
  // The failed call leaves the ";" unread, so it is skipped here. The next call then meets "else"
  // right behind a semicolon and gives 357 in place of the general 301.
  compiler.NextToken();  // ;
  EXPECT_EQ(compiler.ParseExpression(nullptr), nullptr);
  EXPECT_EQ(compiler.Messages, (std::vector<std::string>{"301 3:6 \";\"is not valid identifier",
                                                         "357 3:8 \";\" is not allowed before \"else\""}));
}

}  // namespace
}  // namespace vel::test
