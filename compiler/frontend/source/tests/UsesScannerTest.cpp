/*
 * Checks the quick scan that reads the used units out of a source's head, together with the symbol
 * scanner and the error texts that go with it. Execute fills Uses with a name and a symbol holding
 * its position, and Errors with what went wrong. The tests compare both, since a syntax error does
 * not discard the names already found. Lines and columns count from 1.
 */
#include "compiler/frontend/source/UsesScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/frontend/symbols/Symbol.h"

namespace vel {
namespace {

// "name@line:column" for every used unit.
std::vector<std::string> UsedUnits(const TUsesScanner& scanner) {
  std::vector<std::string> out;
  for (int i = 0; i < scanner.Uses.Count(); ++i) {
    // The list stores plain objects, so the cast relies on the scanner adding nothing but symbols.
    const auto* s = static_cast<const TSymbol*>(scanner.Uses.Objects(i));
    EXPECT_EQ(s->Name, scanner.Uses[i]);
    out.push_back(s->Name + "@" + std::to_string(s->DeclLine) + ":" + std::to_string(s->DeclColumn));
  }
  return out;
}

TEST(UsesScanner, ReturnsUsedUnitsWithTheirPositions) {
  struct TCase {
    std::string_view In;
    std::vector<std::string> Uses;
    std::size_t Errors;
  };
  const TCase cases[] = {
      {"unit A; uses B, C;", {"B@1:14", "C@1:17"}, 0},
      {"program P(input, output);\r\nuses\r\n  Lcd, Uart;\r\nbegin end.", {"Lcd@3:3", "Uart@3:8"}, 0},
      {"unit A;\r\ninterface\r\nuses X;", {}, 0},
      {"unit A;", {}, 0},
      {"UnIt a; USES FooBar, dEf;", {"FooBar@1:14", "dEf@1:22"}, 0},
      {"unit A;\n{ c }\nuses (* x *) B, // y\n  {$IFDEF Q}C,\n//:ps:f.inc\nD;",
       {"B@3:14", "C@4:13", "D@6:1"},
       0},
      {"unit A;\ruses\rB;", {"B@3:1"}, 0},
      {"unit A; uses Ports absolute $10, Timers absolute -1, Adc;",
       {"Ports@1:14", "Timers@1:34", "Adc@1:54"},
       0},
      {"unit A; uses B C;", {"B@1:14"}, 1},
      {"x; uses B;", {}, 1},
      {"unit A; uses B, , C;", {"B@1:14", "C@1:19"}, 1},
      {"unit A; uses B; uses C;", {"B@1:14"}, 0},
      {"", {}, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.In);
    TUsesScanner scanner;
    scanner.Execute(c.In);
    EXPECT_EQ(UsedUnits(scanner), c.Uses);
    EXPECT_EQ(scanner.Errors.size(), c.Errors);
  }
}

TEST(UsesScanner, RecordsTheExpectedTokenOfAnError) {
  TUsesScanner scanner;
  scanner.Execute("unit A;\r\nuses B C;");
  ASSERT_EQ(scanner.Errors.size(), 1u);
  EXPECT_EQ(scanner.Errors[0].ErrorCode, 8);
  EXPECT_EQ(scanner.Errors[0].Text, "\";\" expected");
  EXPECT_EQ(scanner.Errors[0].Line, 2);
  // The position is that of the token found instead, the "C" in "uses B C;", not of the place
  // where the semicolon was missing.
  EXPECT_EQ(scanner.Errors[0].Column, 8);
}

TEST(UsesScanner, CutsNamesAt255Bytes) {
  const std::string longName(300, 'n');
  TUsesScanner scanner;
  // The unit after the long name shows that the cut bytes are skipped and not read as a second
  // name.
  scanner.Execute("unit A; uses " + longName + ", Z;");
  ASSERT_EQ(scanner.Uses.Count(), 2);
  EXPECT_EQ(scanner.Uses[0], longName.substr(0, 255));
  EXPECT_EQ(scanner.Uses[1], "Z");
}

TEST(UsesScanner, ScansNumbersStringsAndSymbols) {
  struct TCase {
    std::string_view In;
    std::vector<int32_t> Symbols;
  };
  // "1.E2" is one real, but "1..2" gives 4, 27, 4. A string broken by a line end gives 92, while
  // one still open at the end of text gives just 0. Byte 0x1A ends the scan, so "y" is not seen.
  const TCase cases[] = {
      {"$1F 0x2a %101 12 1.5 2E3 1.E2 1..2", {2, 2, 3, 4, 5, 5, 5, 4, 27, 4, 0}},
      {"$ % 1E+ 'a''b' 'c\r\n'", {92, 92, 92, 6, 92, 0}},
      {"'open", {0}},
      {":= <= >= <> < > .. . ^ @ * /", {60, 76, 77, 78, 74, 75, 27, 9, 21, 90, 82, 83, 0}},
      {"x\x1A y", {1, 0}},
      {"{ open", {0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.In);
    TPascalScanner scanner(c.In);
    std::vector<int32_t> symbols;
    // The guard ends the loop if psEof never comes, and the list then fails the comparison.
    for (int guard = 0; guard < 100; ++guard) {
      symbols.push_back(scanner.ScanSymbol());
      if (symbols.back() == psEof) break;
    }
    EXPECT_EQ(symbols, c.Symbols);
  }
}

TEST(UsesScanner, NamesEveryErrorNumber) {
  struct TCase {
    int32_t Number;
    std::string_view Text;
  };
  // 117 is the last number with a text of its own here; 118 falls back to the bare number.
  const TCase cases[] = {
      {0, "EOF expected"},
      {6, "sstring expected"},
      {7, "\"USES\" expected"},
      {60, "\":=\" expected"},
      {91, "\"NIL\" expected"},
      {92, "not expected"},
      {93, "invalid UnsignedLiteral"},
      {112, "invalid Constant"},
      {117, "invalid NameSection"},
      {118, "Error: 118"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Number);
    EXPECT_EQ(TUsesScanner::ErrorMessage(c.Number), c.Text);
  }
}

}  // namespace
}  // namespace vel
