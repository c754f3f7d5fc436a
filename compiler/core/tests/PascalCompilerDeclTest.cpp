/*
 * Compiles small Pascal sources through the shared fixture and checks what their declarations
 * leave behind: symbols in the compiler's global tables, or messages with a number, a text and a
 * place. Compile gives an error count, so accepted sources are held to 0 before any symbol is
 * read, while rejected ones are judged mainly by the entry that Find gives for a number. Tests
 * that compile in a loop clear Messages first, so that each search sees one run alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "compiler/core/tests/CompilerFixture.h"
#include "platform/FileNames.h"

namespace vel::test {
namespace {

using TDeclarations = TCompilerFixture;

// A negative index becomes null, so a test can tell a missing symbol from a wrong one. External
// symbols are looked up in FExternalGlobals by their own test, not here.
TSymbol* Global(TTestCompiler& compiler, std::string_view name) {
  const int index = compiler.FGlobals.IndexOf(name);
  return index < 0 ? nullptr : static_cast<TSymbol*>(compiler.FGlobals.Objects(index));
}

TEST_F(TDeclarations, SectionsRepeatInAnyOrder) {
  const int32_t errors = Compile("U.vrsc",
                                 "unit U;\nconst a = 1;\nvar x: byte;\nconst b = 2;\nvar y: word;\n"
                                 "implementation\nvar z: byte;\nend.\n",
                                 true);
  ASSERT_EQ(errors, 0) << Messages.front().Text;
  for (std::string_view name : {"a", "b", "x", "y", "z"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(Global(Compiler, name), nullptr);
  }
  EXPECT_EQ(Global(Compiler, "x")->AsmName, "_x");
  EXPECT_TRUE(Global(Compiler, "x")->IsPublic);
  // z is declared after "implementation": its assembler name carries the unit name instead of the
  // bare underscore of x, and it is not public.
  EXPECT_EQ(Global(Compiler, "z")->AsmName, "U_z");
  EXPECT_FALSE(Global(Compiler, "z")->IsPublic);
  EXPECT_EQ(Global(Compiler, "b")->Value, 2);
  EXPECT_EQ(Global(Compiler, "y")->MemorySpace, TMemorySpace::_msData);
}

// An external declaration names a symbol of another module: in the implementation part too it
// takes the public name, under which that module exports it.
TEST_F(TDeclarations, ExternalGlobalsKeepThePublicName) {
  ASSERT_EQ(Compile("U.vrsc",
                    "unit U;\nconst a: word; external;\nimplementation\nconst b: word; external;\n"
                    "var c: byte; external;\nend.\n",
                    true),
            0)
      << Messages.front().Text;
  for (const char* name : {"a", "b", "c"}) {
    SCOPED_TRACE(name);
    const int index = Compiler.FExternalGlobals.IndexOf(name);
    ASSERT_GE(index, 0);
    EXPECT_EQ(static_cast<TSymbol*>(Compiler.FExternalGlobals.Objects(index))->AsmName,
              std::string("_") + name);
  }
}

TEST_F(TDeclarations, ErrorsAtTheirLineAndColumn) {
  struct TCase {
    std::string_view Source;
    int32_t Number;
    int32_t Line;
    int32_t Column;
    std::string_view Text;
  };
  // Columns count from 1 and point at the offending token: in "var  x: byte;" the second x stands
  // after three letters and two blanks, at column 6. The array 0..65535 holds 65,536 bytes, one
  // more than the largest accepted object, and is reported at its name rather than at its type.
  constexpr TCase cases[] = {
      {"program main;\nvar x: byte;\nvar  x: byte;\nbegin\nend.\n", 314, 3, 6,
       "Identifier \"x\" has been already declared in \"main.vrsc\""},
      {"program main;\nvar big: array[0..65535] of byte;\nbegin\nend.\n", 369, 2, 5,
       "Object must be smaller than 64kb in size: \"big\""},
      {"program main;\nconst c;\nbegin\nend.\n", 304, 2, 8, "Syntax error: Expected \"=\" but \";\" found"},
      {"program main;\nlabel l1, l1;\nbegin\nend.\n", 314, 2, 11,
       "Identifier \"l1\" has been already declared in \"main.vrsc\""},
      {"program main;\nvar x: nothing;\nbegin\nend.\n", 337, 2, 8, "Unknown type \"nothing\""},
      {"program main;\nvar 1x: byte;\nbegin\nend.\n", 301, 2, 5, "\"1\"is not valid identifier"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    Messages.clear();
    Compile("main.vrsc", std::string(c.Source), false);
    const TErrorStructure* error = Find(c.Number);
    ASSERT_NE(error, nullptr) << (Messages.size() > 1 ? Messages[1].Text : "");
    EXPECT_EQ(error->Line, c.Line);
    EXPECT_EQ(error->Column, c.Column);
    EXPECT_EQ(error->Text, c.Text);
    EXPECT_EQ(error->FileName, "main.vrsc");
  }
}

// Past line 65,535 and column 65,535 a message still names its place.
TEST_F(TDeclarations, ErrorsFarDownAndFarRightKeepTheirPlace) {
  const std::string farDown = "program main;\n" + std::string(69'996, '\n') + "var x: nothing;\nbegin\nend.\n";
  const std::string farRight = "program main;\nvar" + std::string(70'000, ' ') + "x: nothing;\nbegin\nend.\n";
  for (const auto& [source, line, column] : {std::tuple{farDown, 69'998, 8}, std::tuple{farRight, 2, 70'007}}) {
    Messages.clear();
    Compile("main.vrsc", source, false);
    const TErrorStructure* error = Find(337);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Line, line);
    EXPECT_EQ(error->Column, column);
  }
}

TEST_F(TDeclarations, UntypedConstantWithoutValueReportsBothErrors) {
  Compile("main.vrsc", "program main;\nconst c;\nbegin\nend.\n", false);
  // The parser goes on after the missing "=" and also reports the missing value, in this order.
  // Number 373 serves the forward variable below too, so the text is compared as well.
  ASSERT_GE(Messages.size(), 3u);
  EXPECT_EQ(Messages[1].Number, 304);
  EXPECT_EQ(Messages[2].Number, 373);
  EXPECT_EQ(Messages[2].Text, "Untyped constants must have values specified");
}

// A real given to an integer constant loses its fraction toward zero, as casts and folding do.
TEST_F(TDeclarations, RealToIntegerConstantTruncatesTowardZero) {
  Compiler.StandIns = false;
  ASSERT_EQ(Compile("U.vrsc",
                    "unit U;\nconst\n  a: integer = -7.75;\n  b: integer = 7.75;\n  c: longint = -0.5;\n"
                    "  d: integer = -8.0;\nimplementation\nend.\n",
                    true),
            0)
      << Messages.front().Text;
  struct TCase {
    std::string_view Name;
    int64_t Value;
  };
  // The values tell truncation from its neighbours: rounding down would give -8 for a and -1 for
  // c, rounding to nearest 8 for b. d shows that a whole negative number stays as it is.
  constexpr TCase cases[] = {{"a", -7}, {"b", 7}, {"c", 0}, {"d", -8}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NE(Global(Compiler, c.Name), nullptr);
    EXPECT_EQ(Global(Compiler, c.Name)->GetValue(), c.Value);
  }
}

TEST_F(TDeclarations, LargestObjectIsAccepted) {
  EXPECT_EQ(Compile("main.vrsc", "program main;\nvar big: array[1..65535] of byte;\nbegin\nend.\n", false), 0)
      << Messages.back().Text;
}

TEST_F(TDeclarations, GroupSharesItsAbsoluteAddress) {
  ASSERT_EQ(Compile("main.vrsc", "program main;\nvar a, b: byte; absolute 32;\nbegin\nend.\n", false), 0)
      << Messages.back().Text;
  // The specifier follows the whole group, and b is not moved on by the size of a.
  EXPECT_EQ(Global(Compiler, "a")->Address, 32);
  EXPECT_EQ(Global(Compiler, "b")->Address, 32);
}

TEST_F(TDeclarations, MemorySpecifiersFollowTheType) {
  ASSERT_EQ(Compile("main.vrsc",
                    "program main;\nvar r: byte; volatile; sfr;\nvar q: byte; rx;\nbegin\nend.\n", false),
            0)
      << Messages.back().Text;
  TSymbol* r = Global(Compiler, "r");
  EXPECT_EQ(r->MemorySpace, TMemorySpace::_msSfr);
  EXPECT_TRUE(r->Volatile);
  EXPECT_EQ(r->AsmName, "r");  // sfr before the implementation part keeps its plain name
  EXPECT_EQ(Global(Compiler, "q")->MemorySpace, TMemorySpace::_msRx);
}

TEST_F(TDeclarations, SpecifierAfterAnIncompatibleSpaceIsError377) {
  // "data" has already chosen a space when "code" arrives. In the test above, "volatile; sfr" may
  // stand together because only one of them names a space.
  Compile("main.vrsc", "program main;\nvar r: byte; data; code;\nbegin\nend.\n", false);
  const TErrorStructure* error = Find(377);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Text, "Inconsistent type");
}

// Typed constants are in code space already: "code" after one, and "const code" on a pointer's
// target, name that space again.
TEST_F(TDeclarations, CodeRepeatsTheSpaceOfTypedConstants) {
  Compiler.StandIns = false;
  ASSERT_EQ(Compile("main.vrsc",
                    "program main;\ntype TR = record a: byte; b: word; end;\n"
                    "const t: array[0..1] of byte = (1, 2); code;\nconst s: string[2] = 'OK'; code;\n"
                    "const r: TR = (1, 2); code;\nvar p: ^const code byte;\nvar q: ^const code ^byte;\n"
                    "begin\nend.\n",
                    false),
            0)
      << Messages.front().Text;
  for (std::string_view name : {"t", "s", "r"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Global(Compiler, name)->MemorySpace, TMemorySpace::_msCode);
    EXPECT_EQ(Global(Compiler, name)->Qualifier, TTypeQualifier::_tqConst);
  }
  for (std::string_view name : {"p", "q"}) {
    SCOPED_TRACE(name);
    // The qualifiers in "^const code" belong to what the pointer points at, reached through
    // TypeLink; the pointer variable itself stays in data space. For q that target is again a
    // pointer.
    const TSymbol* target = Global(Compiler, name)->TypeLink;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->MemorySpace, TMemorySpace::_msCode);
    EXPECT_EQ(Global(Compiler, name)->MemorySpace, TMemorySpace::_msData);
  }
}

TEST_F(TDeclarations, ForwardVariableWithoutDeclarationIsAnError) {
  Compile("main.vrsc", "program main;\nvar v: byte; forward;\nbegin\nend.\n", false);
  const TErrorStructure* error = Find(373);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Text, "Forward variable 'v' is missing implementation");
  EXPECT_EQ(error->Line, 2);
  // A compile that fails must leave no main.vlb in the folder.
  EXPECT_FALSE(FileExists(Folder / "main.vlb"));
}

}  // namespace
}  // namespace vel::test
