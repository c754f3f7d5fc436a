/*
 * Checks the texts made from symbols: name tables, qualifier and type descriptions, and the
 * marked-up hints for variables, routines and their parameters. A local helper builds linked
 * symbols for types, arrays, parameters and routines, and the tests compare the resulting text in
 * full or by its fixed parts. Type texts are returned to the caller, while the hint builders write
 * into fields of the symbols they are given. Some calls also fill fields of related symbols, such
 * as record members and labels, and the tests check those too.
 */
#include "compiler/frontend/symbols/SymbolTexts.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/frontend/symbols/tests/TestSymbols.h"
#include "platform/IntObject.h"
#include "platform/StringList.h"

using namespace vel;

namespace {

using K = TSymbolTypeKind;
using SK = TSymbolKind;

// Builds the usual shapes.
struct TTextSymbols : vel::testing::TTestSymbols {
  // The name is the same for every kind, so an expected text like byte or word shows that the
  // wording comes from the type kind and not from Name.
  TSymbol* Builtin(K typeKind) { return New(typeKind, SK::_skType, "builtin"); }
  TSymbol* Array(int32_t low, int32_t high, TSymbol* element) {
    TSymbol* s = New(K::_tkArray);
    s->ArrayPart = std::make_unique<TArrayContent>();
    s->ArrayPart->SetLow(low);
    s->ArrayPart->SetHigh(high);
    s->TypeLink = element;
    return s;
  }
  TSymbol* Param(std::string name, K typeKind, bool byReference = false) {
    TSymbol* p = New(typeKind, SK::_skVariable, std::move(name));
    p->ScopeClass = TScopeClass::_scpParameter;
    p->ByReference = byReference;
    // The parameter links to a separate builtin type symbol of the same kind, as the type text is
    // read from there.
    p->TypeLink = Builtin(typeKind);
    return p;
  }
  TSymbol* Routine(std::string name, K result, std::initializer_list<TSymbol*> params) {
    TSymbol* r = New(K::_tkFunction, SK::_skFunction, std::move(name));
    r->FuncPart = std::make_unique<TFuncContent>();
    r->FuncPart->Params->assign(params);
    // The link of a routine symbol leads to its result type. A result of void makes the texts say
    // procedure instead of function.
    r->TypeLink = Builtin(result);
    return r;
  }
};

}  // namespace

TEST(SymbolTexts, NameTables) {
  EXPECT_EQ(SymbolKindName(SK::_skNone), "variable");
  EXPECT_EQ(SymbolKindName(SK::_skLiteralConstant), "literal constant");
  // Numbers outside a table give an empty text instead of reading past its end, so callers can
  // pass a raw value.
  EXPECT_EQ(SymbolKindName(static_cast<SK>(9)), "");
  EXPECT_EQ(MemorySpaceName(5), "cdata");
  EXPECT_EQ(MemorySpaceName(8), "data");
  EXPECT_EQ(MemorySpaceName(15), "");
  EXPECT_EQ(TypeKindName(K::_tkReal), "real");
  // This table calls both real kinds real, while GetSimpleTypeName below does tell double apart.
  EXPECT_EQ(TypeKindName(K::_tkDouble), "real");
  EXPECT_EQ(TypeKindName(K::_tkNone), "");
  EXPECT_EQ(TypeKindName(K::_tkString), "string");
  EXPECT_EQ(OperatorName(16), "/");
  EXPECT_EQ(OperatorName(17), "");

  TTextSymbols t;
  EXPECT_EQ(GetSimpleTypeName(t.New(K::_tkDouble)), "double");
  EXPECT_EQ(GetSimpleTypeName(t.New(K::_tkBoolean)), "");
  TSymbol* fake = t.New(K::_tkRecord, SK::_skType, "anon");
  fake->AsmName = "?fake_1";
  EXPECT_EQ(GetSimpleTypeName(fake), "anon");
}

TEST(SymbolTexts, QualifierTexts) {
  using Q = TTypeQualifier;
  using M = TMemorySpace;
  struct TCase {
    Q Qualifier;
    M Space;
    const char* Short;
    const char* Long;
  };
  // The short form leaves out what the reader can assume: const goes with code and non-const with
  // data, so those two pairs print nothing. Const data and non-const code break the pattern, so
  // their space is printed. Volatile is always kept in these rows, while the short form drops the
  // const beside it.
  constexpr TCase cases[] = {
      {Q::_tqConst, M::_msCode, "", "const code "},
      {Q::_tqNone, M::_msCode, "code ", "code "},
      {Q::_tqConst, M::_msData, "data ", "const data "},
      {Q::_tqNone, M::_msData, "", "data "},
      {Q::_tqConstVolatile, M::_msRx, "volatile rx ", "const volatile rx "},
      {Q::_tqVolatile, M::_msLdm, "volatile ldm ", "volatile ldm "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Long);
    TSymbol s;
    s.Qualifier = c.Qualifier;
    s.MemorySpace = c.Space;
    EXPECT_EQ(GetQualifierText(&s, true), c.Short);
    EXPECT_EQ(GetQualifierText(&s, false), c.Long);
  }
}

TEST(SymbolTexts, ArrayTypeTexts) {
  TTextSymbols t;
  TSymbol* chr = t.Builtin(K::_tkChar);
  TSymbol* byte = t.Builtin(K::_tkByte);
  struct TCase {
    const char* Name;
    TSymbol* S;
    const char* Text;
  };
  // An array of char prints one less than its count, so 0 to 9 gives 9, while other elements print
  // the full count of 10. An empty range has no length to print: for char it becomes string, for
  // byte it becomes error.
  const TCase cases[] = {
      {"ten chars", t.Array(0, 9, chr), "array[9] of char"},
      {"ten bytes", t.Array(0, 9, byte), "array[10] of byte"},
      {"nested", t.Array(1, 2, t.Array(0, 2, byte)), "array[2] of array[3] of byte"},
      {"empty chars", t.Array(0, -1, chr), "string"},
      {"empty bytes", t.Array(0, -1, byte), "error"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(GetTypeText(c.S), c.Text);
  }
}

TEST(SymbolTexts, NamedAndPointerTypeTexts) {
  TTextSymbols t;
  TSymbol* named = t.New(K::_tkWord, SK::_skType, "TCount");
  TSymbol* var = t.New(K::_tkWord, SK::_skVariable, "n");
  var->StorageType = TStorageType::_stNamedType;
  var->TypeLink = named;
  // A named type is printed with a trailing blank, and so is the error text for a link that is
  // null; code that joins these texts must expect it.
  EXPECT_EQ(GetTypeText(var), "TCount ");
  var->TypeLink = nullptr;
  EXPECT_EQ(GetTypeText(var), "error ");

  TSymbol* target = t.New(K::_tkByte);
  target->Qualifier = TTypeQualifier::_tqConst;
  target->MemorySpace = TMemorySpace::_msCode;
  target->TypeLink = t.Builtin(K::_tkByte);
  TSymbol* pointer = t.Pointer(target, SK::_skVariable, "p");
  // The target is written with the long qualifier form. The short form would print nothing for
  // const code.
  EXPECT_EQ(GetTypeText(pointer), "^const code byte");

  // A pointer kind with no pointer mark along its chain names no target; it must not recurse.
  TSymbol* unmarked = t.New(K::_tkPointer, SK::_skVariable, "q");
  EXPECT_EQ(GetTypeText(unmarked), "pointer");

  EXPECT_EQ(GetTypeText(t.New(K::_tkRecord)), "record");
}

TEST(SymbolTexts, RoutineTypeInATypeSection) {
  TTextSymbols t;
  TSymbol* proc = t.Routine("TProc", K::_tkVoid, {t.Param("a", K::_tkByte)});
  proc->Kind = SK::_skType;
  proc->StorageClass = TStorageClass::_scTypedef;
  EXPECT_EQ(GetTypeText(proc), "procedure (\\style{+B}a\\style{-B} : byte)");
  // Asking for the type text also stores the result type in the symbol. A procedure leaves that
  // field empty, while the function below stores word.
  EXPECT_EQ(proc->ResultTypeText, "");

  TSymbol* func = t.Routine("TFunc", K::_tkWord, {});
  // The symbol keeps its function kind here, so the typedef storage class alone is enough to get
  // the type form without a routine name.
  func->StorageClass = TStorageClass::_scTypedef;
  EXPECT_EQ(GetTypeText(func), "function () : word");
  EXPECT_EQ(func->ResultTypeText, "word");
}

TEST(SymbolTexts, VariableHints) {
  TTextSymbols t;
  TSymbol* byRef = t.Param("w", K::_tkWord, true);
  BuildVariableHint(byRef);
  EXPECT_EQ(byRef->HintText,
            " \\color{4227140}variable  \\color{-4227140} \\column{} var \\style{+B}w\\style{-B} : word");
  EXPECT_EQ(byRef->HintName, "w");

  TSymbol* global = t.New(K::_tkByte, SK::_skVariable, "g");
  global->TypeLink = t.Builtin(K::_tkByte);
  global->MemorySpace = TMemorySpace::_msRx;
  BuildVariableHint(global);
  // The rx space is printed after the type. The data space of an ordinary variable would not be
  // worth a word in the short form.
  EXPECT_EQ(global->HintText,
            " \\color{4227140}variable  \\color{-4227140} \\column{} var \\style{+B}g\\style{-B} : byte rx");

  TSymbol* five = t.New(K::_tkByte, SK::_skConstant, "five");
  five->Value = 5;
  BuildVariableHint(five);
  EXPECT_EQ(
      five->HintText,
      " \\color{2763429}constant  \\color{-2763429} \\column{} const \\style{+B}five\\style{-B} : byte = 5");

  auto real = CreateRealConstSymbol(1.5L);
  // The symbol is created as a literal constant, so its kind is changed to get the hint of a
  // declared constant. A real value is shown only as (...), unlike the integer 5 above.
  real->SetKind(SK::_skConstant);
  real->Name = std::string("r");
  BuildVariableHint(real.get());
  EXPECT_TRUE(real->HintText.ends_with(" : double = (...)")) << real->HintText;

  TSymbol* type = t.New(K::_tkWord, SK::_skType, "TW");
  type->TypeLink = t.Builtin(K::_tkWord);
  BuildVariableHint(type);
  EXPECT_EQ(type->HintText,
            " \\color{16394784}type  \\color{-16394784} \\column{}\\style{+B}TW\\style{-B} = word");
}

TEST(SymbolTexts, RecordMembersAreBuiltFirst) {
  TTextSymbols t;
  TSymbol* rec = t.New(K::_tkRecord, SK::_skType, "TRec");
  TSymbol* field = t.New(K::_tkByte, SK::_skVariable, "f");
  field->TypeLink = t.Builtin(K::_tkByte);
  rec->Members = std::make_shared<TSymbolList>(TSymbolList{field});
  // Only the record is passed in, yet the field's hint must be filled as well, so the builder goes
  // through the member list itself.
  BuildVariableHint(rec);
  EXPECT_EQ(field->HintName, "f");
  EXPECT_FALSE(field->HintText.empty());
}

TEST(SymbolTexts, RoutineHintAndParamHint) {
  TTextSymbols t;
  TSymbol* a = t.Param("a", K::_tkByte);
  TSymbol* b = t.Param("b", K::_tkWord, true);
  TSymbol* f = t.Routine("Add", K::_tkWord, {a, b});
  TSymbol* label = t.New(K::_tkNone, SK::_skTag, "again");
  f->FuncPart->Labels->AddObject("again", label);
  // This entry carries a number in place of a symbol pointer. The builder must tell the two apart,
  // as following the number as a pointer would crash.
  f->FuncPart->Labels->AddObject("numbered", IntToObject(3));  // the compiler's form

  BuildRoutineHint(f);
  EXPECT_EQ(f->HintText,
            " \\color{8405060}function \\color{-8405060} \\column{}\\style{+B}Add\\style{-B} "
            "(\\style{+B}a\\style{-B} : byte; var \\style{+B}b\\style{-B} : word) : word");
  // Each parameter is a quoted item followed by a comma. The comma inside the quotes separates
  // parameters for the reader, so the last one, var b : word, has none.
  EXPECT_EQ(f->ParamHint, "\"a : byte,\",\"var b : word\",");
  EXPECT_EQ(f->ResultTypeText, "word");
  EXPECT_EQ(label->HintText,
            " \\color{9470064}label \\color{-9470064} \\column{}\\style{+B}again\\style{-B} ");

  TSymbol* p = t.Routine("Stop", K::_tkVoid, {});
  BuildRoutineHint(p);
  EXPECT_TRUE(p->HintText.starts_with(" \\color{2763429}procedure \\color{-2763429} \\column{}"));
  EXPECT_TRUE(p->HintText.ends_with("\\style{-B} ()"));
  // An empty parameter list still yields one item, so the reader sees a message rather than an
  // empty hint.
  EXPECT_EQ(p->ParamHint, "\"*no parameters expected*\",");
}

TEST(SymbolTexts, BuildSymbolHintsKeepsTextsAlreadyBuilt) {
  TTextSymbols t;
  TSymbol* g = t.New(K::_tkByte, SK::_skVariable, "g");
  TSymbol* kept = t.New(K::_tkByte, SK::_skVariable, "kept");
  // Any text already present stops the builder from making a new one, so a symbol changed later
  // keeps its old hint until the text is cleared.
  kept->HintText = "mine";
  TSymbol* r = t.Routine("R", K::_tkVoid, {});
  TSymbol* ty = t.New(K::_tkByte, SK::_skType, "T");
  TStringList symbols, routines, types;
  symbols.AddObject("g", g);
  symbols.AddObject("kept", kept);
  routines.AddObject("R", r);
  types.AddObject("T", ty);
  BuildSymbolHints(&symbols, &routines, &types);
  EXPECT_FALSE(g->HintText.empty());
  EXPECT_EQ(kept->HintText, "mine");
  EXPECT_FALSE(r->HintText.empty());
  EXPECT_FALSE(ty->HintText.empty());
  // Each of the three lists may be null, and the call then has nothing to do.
  BuildSymbolHints(nullptr, nullptr, nullptr);
}
