#include <gtest/gtest.h>

#include "compiler/core/tests/ExprCompiler.h"
#include "compiler/frontend/symbols/SymbolTexts.h"

namespace vel::test {
namespace {

using K = TSymbolTypeKind;

TEST(PascalCompilerTypes, DeclaresStringsArraysPointersAndRecords) {
  struct TCase {
    std::string_view Declarations;
    std::string_view Name;
    K Kind;
    int32_t Low, High, Size;
  };
  // Character arrays and strings get one more element than declared, room for a closing zero:
  // string[10] spans 0 to 10 and array[1..10] of char spans 1 to 11, both 11 bytes. Other arrays
  // keep their count, and record fields are packed without gaps: 1 + 2 + 2 = 5.
  constexpr TCase cases[] = {
      {"var s: string[10];", "s", K::_tkArray, 0, 10, 11},
      {"var a: array[4] of byte;", "a", K::_tkArray, 0, 3, 4},
      {"var c: array[1..10] of char;", "c", K::_tkArray, 1, 11, 11},
      {"var w: array[2] of word;", "w", K::_tkArray, 0, 1, 4},
      {"type TR = record a: byte; b, c: word; end; var r: TR;", "r", K::_tkRecord, 0, 0, 5},
      {"type TA = array[3] of integer; var t: TA;", "t", K::_tkArray, 0, 2, 6},
      {"var l: longint;", "l", K::_tkLongint, 0, 0, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Declarations);
    TExprCompiler compiler;
    compiler.Declare(c.Declarations);
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list here.
    EXPECT_TRUE(compiler.Messages.empty()) << compiler.Messages.front();
    TSymbol* symbol = compiler.Find(c.Name);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->TypeKind, c.Kind);
    EXPECT_EQ(symbol->Size, c.Size);
    // Rows that are not arrays carry zeros as bounds, which are placeholders and not expectations.
    if (c.Kind != K::_tkArray) continue;
    // A variable such as "t" is declared through the named type TA, so the bounds are read from
    // the array type found for the symbol, not from the symbol itself.
    TSymbol* array = FindArrayType(symbol);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->ArrayPart->Low(), c.Low);
    EXPECT_EQ(array->ArrayPart->High(), c.High);
  }
}

TEST(PascalCompilerTypes, PointerTypesLinkToTheirTarget) {
  TExprCompiler compiler;
  // TR is named inside its own declaration, which a pointer field may do; a field of type TR
  // itself is an error, as the table of bad types below shows.
  compiler.Declare("type TR = record next: ^TR; v: byte; end; var p: ^word;");
  EXPECT_TRUE(compiler.Messages.empty()) << compiler.Messages.front();
  TSymbol* p = compiler.Find("p");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->TypeKind, K::_tkPointer);
  ASSERT_NE(p->TypeLink, nullptr);
  EXPECT_EQ(compiler.ResolveSymbolType(p->TypeLink), K::_tkWord);
  TSymbol* record = compiler.Type("TR");
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->Members->size(), 2u);
  // A field's assembler name is built from the record type and the field, so fields of the same
  // name in different records stay apart.
  EXPECT_EQ((*record->Members)[0]->AsmName, "_TR_next");
  EXPECT_EQ((*record->Members)[0]->TypeKind, K::_tkPointer);
}

// A field that points back at its record names it before its size is known: the target takes the
// whole record's size once the record is complete, so it matches the record's variables.
TEST(PascalCompilerTypes, RecordPointingAtItselfMatchesItsVariables) {
  TExprCompiler compiler;
  compiler.Declare("type TNode = record key: word; next: ^TNode; tag: byte; end; var n: TNode;");
  ASSERT_TRUE(compiler.Messages.empty()) << compiler.Messages.front();
  TSymbol* node = compiler.Type("TNode");
  ASSERT_NE(node, nullptr);
  // Member 1 is "next"; its link is the pointer's target, whose size must have been filled in
  // after "tag" was parsed.
  TSymbol* target = (*node->Members)[1]->TypeLink;
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->Size, node->Size);
  EXPECT_EQ(compiler.CompareRecordShapes(target, compiler.Find("n")), 0);
}

// An alias of an alias links to the type behind it, so long chains of aliases stay cheap to walk;
// variables keep the name they were declared with.
TEST(PascalCompilerTypes, AliasesOfAliasesLinkPastThePlainOnes) {
  TExprCompiler compiler;
  compiler.Declare(
      "type T0 = word; T1 = T0; T2 = T1; TP = ^T2; T3 = TP; T4 = T3; TR = record a: T2; end; T5 = TR; T6 = "
      "T5;"
      " var v: T2; w: T1; p: T4; r: T6;");
  ASSERT_TRUE(compiler.Messages.empty()) << compiler.Messages.front();
  // T2 skips T1 and links straight to T0. The skipping stops at a type that defines something new:
  // T4 reaches TP, which is a pointer, and T6 reaches TR, which is a record.
  EXPECT_EQ(compiler.Type("T2")->TypeLink, compiler.Type("T0"));
  EXPECT_EQ(compiler.Type("T4")->TypeLink, compiler.Type("TP"));
  EXPECT_EQ(compiler.Type("T6")->TypeLink, compiler.Type("TR"));
  EXPECT_EQ(compiler.Find("v")->TypeLink, compiler.Type("T2"));
  EXPECT_EQ(compiler.Find("v")->TypeKind, K::_tkWord);
  EXPECT_EQ(compiler.Find("v")->Size, 2);
  // Both variables come down to word, but they were declared as T2 and T1, and SameType tells them
  // apart.
  EXPECT_FALSE(compiler.SameType(compiler.Find("v"), compiler.Find("w")));
  EXPECT_EQ(compiler.Find("p")->TypeKind, K::_tkPointer);
  // From p the path goes through T4 to the definition TP, whose link is the pointer's target T2,
  // and that resolves to word.
  EXPECT_EQ(compiler.ResolveSymbolType(FindTypeDefinition(compiler.Find("p"))->TypeLink), K::_tkWord);
  EXPECT_EQ(compiler.Find("r")->TypeKind, K::_tkRecord);
  EXPECT_EQ(compiler.Find("r")->Size, 2);
}

TEST(PascalCompilerTypes, ReportsBadTypesAtTheirPosition) {
  struct TCase {
    std::string_view Declarations;
    std::string_view Message;
  };
  // Each position marks the offending token: in array[10..1] it is the upper bound at column 18.
  // The last two rows guard against size arithmetic that wraps: 2147483647 words take 4294967294
  // bytes, which is -2 as a signed 32-bit number, and 1073741824 longints take exactly 2^32 bytes,
  // which would wrap to 0 and look small.
  constexpr TCase cases[] = {
      {"var s: string[0];", "376 2:15 String dimension must be greater than zero"},
      {"var a: array[0] of byte;", "304 2:14 Syntax error: Expected \"..\" but \"]\" found"},
      {"var a: array[] of byte;", "304 2:13 Syntax error: Expected \"array dimension\" but \"]\" found"},
      {"type TR = record end;", "336 2:18 Record is empty"},
      {"type TR = record f: bit; end;", "365 2:21 Record elements cannot be of bit type"},
      {"type TR = record n: TR; end;", "345 2:21 Recursive types are not allowed"},
      {"type TR = record a, a: byte; end;",
       "314 2:21 Identifier \"a\" has been already declared in \"t.vrsc\""},
      {"var x: nothing;", "337 2:8 Unknown type \"nothing\""},
      {"var v: byte; b: sbit at v.8;", "305 2:27 Argument is out of range \"8\""},
      {"var v: byte; b: sbit at w.1;", "303 2:25 Identifier \"w\" was not declared"},
      {"var a: array[2] of sbit;", "366 2:20 Array of bits can not be declared"},
      {"type byte = word;", "314 2:6 Identifier \"byte\" has been already declared in \"\""},
      {"var b: byte; procedure p; var x: byte at b; begin end;",
       "373 2:39 'at' not allowed in local declarations"},
      {"var p: ^nothing;", "337 2:9 Unknown type \"nothing\""},
      // Bounds whose size does not fit the 32-bit sizes of symbols.
      {"var a: array[10..1] of byte;", "305 2:18 Argument is out of range \"1\""},
      {"var a: array[0..4294967295] of byte;", "305 2:17 Argument is out of range \"4294967295\""},
      {"var a: array[0..2147483646] of word;", "369 2:32 Object must be smaller than 64kb in size: \"a\""},
      {"type T = array[0..1073741823] of longint;",
       "369 2:34 Object must be smaller than 64kb in size: \"T\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Declarations);
    TExprCompiler compiler;
    compiler.Declare(c.Declarations);
    ASSERT_FALSE(compiler.Messages.empty());
    // Only the first message is compared, as one bad declaration may lead to further errors.
    EXPECT_EQ(compiler.Messages.front(), c.Message);
  }
}

TEST(PascalCompilerTypes, PlacesBitsOnVariables) {
  TExprCompiler compiler;
  // The bit number may be a named constant, and a bit may be placed on another bit: "c" takes over
  // bit 3 from "b".
  compiler.Declare("const Three = 3; var v: byte; b: sbit at v.Three; c: sbit at b;");
  EXPECT_TRUE(compiler.Messages.empty()) << compiler.Messages.front();
  TSymbol* v = compiler.Find("v");
  for (std::string_view name : {"b", "c"}) {
    SCOPED_TRACE(name);
    TSymbol* bit = compiler.Find(name);
    ASSERT_NE(bit, nullptr);
    EXPECT_EQ(bit->TypeKind, K::_tkSbit);
    EXPECT_EQ(bit->BitNumber, 3);
    EXPECT_EQ(bit->BitWidth, 1);
  }
  EXPECT_EQ(compiler.Find("b")->Owner, v);
}

TEST(PascalCompilerTypes, PadsStringAndArrayInitialisers) {
  struct TCase {
    std::string_view Declarations;
    std::vector<int32_t> Sizes;  // of the initial values
    std::vector<std::string> Messages;
  };
  // String and char array sizes add up to the declared length plus the closing zero: 'ab' in
  // string[9] gives 1 + 1 + 1 + 7 = 10, with all the padding in one value. For the byte array and
  // the record the warning counts missing elements, not bytes: the record lacks one of two fields,
  // though the value added for "b" is 2 bytes long. Those two cases also give the warning twice.
  const TCase cases[] = {
      {"const s: string[9] = 'ab';",
       {1, 1, 1, 7},
       {"1017 2:22 Warning: Aggregate padded with zeros (7) in order to match declared size (9)"}},
      {"const s: string[2] = 'ab';", {1, 1, 1}, {}},
      {"const s: string[3] = 'x';",
       {1, 1, 2},
       {"1017 2:22 Warning: Aggregate padded with zeros (2) in order to match declared size (3)"}},
      {"const a: array[3] of byte = (1, 2);",
       {1, 1, 1},
       {"1017 2:34 Warning: Aggregate padded with zeros (1) in order to match declared size (3)",
        "1017 2:34 Warning: Aggregate padded with zeros (1) in order to match declared size (3)"}},
      {"const a: array[2] of word = (1, 2);", {2, 2}, {}},
      {"const a: array[3] of char = ('a', 'b');",
       {1, 1, 2},
       {"1017 2:38 Warning: Aggregate padded with zeros (1) in order to match declared size (3)"}},
      {"const a: array[3] of char = ('a', 'b', 'c');", {1, 1, 1, 1}, {}},
      {"type TR = record a: byte; b: word; end; const r: TR = (1, 2);", {1, 2}, {}},
      {"type TR = record a: byte; b: word; end; const r: TR = (7);",
       {1, 2},
       {"1017 2:57 Warning: Aggregate padded with zeros (1) in order to match declared size (2)",
        "1017 2:57 Warning: Aggregate padded with zeros (1) in order to match declared size (2)"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Declarations);
    TExprCompiler compiler;
    compiler.Declare(c.Declarations);
    EXPECT_EQ(compiler.Messages, c.Messages);
    // Each row declares a single constant, so its name can be told from the text; the record rows
    // start with a type declaration and fall through to "r".
    TSymbol* constant = compiler.Find(c.Declarations.find("const s") != std::string_view::npos   ? "s"
                                      : c.Declarations.find("const a") != std::string_view::npos ? "a"
                                                                                                 : "r");
    ASSERT_NE(constant, nullptr);
    ASSERT_NE(constant->InitValues, nullptr);
    std::vector<int32_t> sizes;
    for (const TSymbol* value : *constant->InitValues) sizes.push_back(value->Size);
    EXPECT_EQ(sizes, c.Sizes);
  }
}

TEST(PascalCompilerTypes, StringInitialiserKeepsCharactersAndZero) {
  TExprCompiler compiler;
  compiler.Declare("const s: string[9] = 'ab';");
  const TSymbolList& values = *compiler.Find("s")->InitValues;
  // The values are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0]->GetValue(), 'a');
  EXPECT_EQ(values[1]->GetValue(), 'b');
  EXPECT_EQ(values[2]->GetValue(), 0);
  // The seven padding bytes are one value of size 7, which is why ten bytes need only four values.
  EXPECT_EQ(values[3]->Size, 7);
}

TEST(PascalCompilerTypes, ReportsTooManyElements) {
  struct TCase {
    std::string_view Declarations;
    std::vector<std::string> Messages;
  };
  // For the string, the expected 3 is the declared length without the closing zero. The array's
  // list ends once its two elements are filled, so the second comma, at column 34, is met where
  // ")" should be, and the excess is reported at that same place.
  const TCase cases[] = {
      {"const s: string[3] = 'abcdef';", {"359 2:22 Too many elements: expected 3 (found 6) elements"}},
      {"const a: array[2] of byte = (1, 2, 3);",
       {"304 2:34 Syntax error: Expected \")\" but \",\" found",
        "359 2:34 Too many elements: expected 2 elements"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Declarations);
    TExprCompiler compiler;
    compiler.Declare(c.Declarations);
    // Further messages may follow the listed ones, so only the leading part is compared; this
    // check also keeps the end of that range within the list.
    ASSERT_GE(compiler.Messages.size(), c.Messages.size());
    EXPECT_EQ(
        std::vector<std::string>(compiler.Messages.begin(), compiler.Messages.begin() + c.Messages.size()),
        c.Messages);
  }
}

TEST(PascalCompilerTypes, ComparesArrayElementsAndRecordShapes) {
  TExprCompiler compiler;
  compiler.Declare(
      "type B4 = array[4] of byte; C4 = array[4] of byte; W2 = array[2] of word;"
      " AA = array[2] of array[2] of byte; AW = array[2] of array[2] of word;"
      " R2 = record a, b: word; end; R3 = record a, b: byte; c: word; end; R4 = record x, y: word; end;");
  ASSERT_TRUE(compiler.Messages.empty()) << compiler.Messages.front();
  // Zero means alike. B4 and W2 both take 4 bytes, as do R2 and R3, and still differ, so equal
  // size is not enough. Arrays whose difference lies in the inner element type give 50 instead of
  // 1. Field names play no part: R2 and R4 match with a, b against x, y.
  EXPECT_EQ(compiler.CompareArrayElements(compiler.Type("B4"), compiler.Type("C4")), 0);
  EXPECT_EQ(compiler.CompareArrayElements(compiler.Type("B4"), compiler.Type("W2")), 1);
  EXPECT_EQ(compiler.CompareArrayElements(compiler.Type("AA"), compiler.Type("AW")), 50);
  EXPECT_EQ(compiler.CompareRecordShapes(compiler.Type("R2"), compiler.Type("R3")), 1);
  EXPECT_EQ(compiler.CompareRecordShapes(compiler.Type("R2"), compiler.Type("R4")), 0);
  EXPECT_TRUE(compiler.SameType(compiler.Type("B4"), compiler.Type("C4")));
  EXPECT_FALSE(compiler.SameType(compiler.Type("B4"), compiler.Type("W2")));
  EXPECT_TRUE(compiler.SameType(compiler.Type("R2"), compiler.Type("R4")));
  EXPECT_FALSE(compiler.SameType(compiler.Type("R2"), compiler.Type("R3")));
  // Nested types are counted down to their scalars: 2 * 2 for the array of arrays, one for each
  // field of R3.
  EXPECT_EQ(compiler.GetScalarCount(compiler.Type("AA")), 4);
  EXPECT_EQ(compiler.GetScalarCount(compiler.Type("R3")), 3);
}

TEST(PascalCompilerTypes, SettlesKindsFromStorageTypes) {
  struct TCase {
    TStorageType Storage;
    TSignedness Sign;
    int64_t Value;
    K Kind;
    int32_t Size;
  };
  // The sign matters for the kind: the same short storage gives byte when unsigned and short when
  // signed. For a bitfield the Value decides the size: 8 still fits one byte, 9 takes two.
  constexpr TCase cases[] = {
      {TStorageType::_stChar, TSignedness::_sgUnsigned, 0, K::_tkChar, 1},
      {TStorageType::_stShort, TSignedness::_sgUnsigned, 0, K::_tkByte, 1},
      {TStorageType::_stShort, TSignedness::_sgSigned, 0, K::_tkShort, 1},
      {TStorageType::_stWord, TSignedness::_sgSigned, 0, K::_tkInteger, 2},
      {TStorageType::_stDword, TSignedness::_sgUnsigned, 0, K::_tkDword, 4},
      {TStorageType::_stBoolean, TSignedness::_sgUnsigned, 0, K::_tkBoolean, 1},
      {TStorageType::_stBitfield, TSignedness::_sgUnsigned, 9, K::_tkBitfield, 2},
      {TStorageType::_stBitfield, TSignedness::_sgUnsigned, 8, K::_tkBitfield, 1},
      {TStorageType::_stField, TSignedness::_sgUnsigned, 305, K::_tkByte, 1},
      {TStorageType::_stField, TSignedness::_sgUnsigned, 407, K::_tkWord, 2},
      {TStorageType::_stField, TSignedness::_sgUnsigned, 809, K::_tkByte, 1},
  };
  TExprCompiler compiler;
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Storage) * 1000 + c.Value);
    // The symbol is new for each row and its Size is not set here, so the size checked below is
    // the one ResolveSymbolType stores as it works out the kind.
    TSymbol symbol;
    symbol.StorageType = c.Storage;
    symbol.Signedness = c.Sign;
    symbol.Value = c.Value;
    EXPECT_EQ(compiler.ResolveSymbolType(&symbol), c.Kind);
    EXPECT_EQ(symbol.Size, c.Size);
  }
}

TEST(PascalCompilerTypes, ProceduralTypeLinksToItsHeading) {
  TExprCompiler compiler;
  compiler.Declare("type TProc = procedure(x: byte); var p: ^TProc;");
  EXPECT_TRUE(compiler.Messages.empty()) << compiler.Messages.front();
  TSymbol* type = compiler.Type("TProc");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->TypeKind, K::_tkFunction);
  // The type is of function kind itself but remains a typedef; the heading with its parameters
  // hangs on the linked symbol, which is where FuncPart must be looked for.
  EXPECT_EQ(type->StorageClass, TStorageClass::_scTypedef);
  ASSERT_NE(type->TypeLink, nullptr);
  EXPECT_NE(type->TypeLink->FuncPart, nullptr);
  EXPECT_EQ(compiler.Find("p")->TypeKind, K::_tkPointer);
}

}  // namespace
}  // namespace vel::test
