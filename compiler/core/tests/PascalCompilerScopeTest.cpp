/*
 * Checks how the compiler resolves names, by calling its lookup functions directly on symbols that
 * the tests add by hand. The first fixture compiles a small program to fill the global scope and
 * then makes an extra routine current, so that a lookup behaves as if it came from inside that
 * routine. Tests compare the returned symbol pointers and also what a lookup leaves behind, such
 * as reference marks and entries in the routine's list. The second fixture works with whole
 * sources and checks that forward declarations find their implementations.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "compiler/core/tests/CompilerFixture.h"

namespace vel::test {
namespace {

class TScopes : public TCompilerFixture {
 protected:
  void SetUp() override {
    // The compile supplies the globals g and h and the routine main that the tests look up. It has
    // to come before the routine below is made current. If it fails, the assertion ends SetUp and
    // the test body does not run.
    ASSERT_EQ(Compile("main.vrsc", "program main;\nvar g, h: byte;\nbegin\nend.\n", false), 0);
    Routine = Compiler.NewRoutineSymbol("r", "_r");
    Compiler.FCurrentRoutine = Routine;
  }

  // Appends a variable to the given list of the routine, its parameters or its locals. The scope
  // class is set separately, so the caller must pass the one that matches the list.
  TSymbol* AddLocal(TSymbolList& list, std::string_view name, TScopeClass scope) {
    TSymbol* symbol = Compiler.NewOwnedSymbol();
    symbol->Name = name;
    symbol->SetKind(TSymbolKind::_skVariable);
    symbol->ScopeClass = scope;
    list.push_back(symbol);
    return symbol;
  }

  // The Calls list holds the globals a routine uses as well as the routines it calls, so the tests
  // ask it about variables.
  bool Calls(const TSymbol* symbol) const {
    const auto& calls = *Routine->FuncPart->Calls;
    return std::any_of(calls.begin(), calls.end(),
                       [&](const TCallItem& item) { return item.Symbol == symbol; });
  }

  TSymbol* Routine = nullptr;
};

// The search goes through locals, then parameters, then globals. A symbol given as the second
// argument makes it continue behind that symbol: after the local g it finds the parameter g.
TEST_F(TScopes, LocalsHideParametersAndGlobals) {
  TSymbol* param = AddLocal(*Routine->FuncPart->Params, "g", TScopeClass::_scpParameter);
  EXPECT_EQ(Compiler.FindLocalSymbol("G"), param);
  TSymbol* local = AddLocal(*Routine->FuncPart->Locals, "g", TScopeClass::_scpLocal);
  EXPECT_EQ(Compiler.FindLocalSymbol("g"), local);
  EXPECT_EQ(Compiler.FindLocalSymbol("g", local), param);
  EXPECT_EQ(Compiler.FindLocalSymbol("nothing"), nullptr);
}

// A global found while a routine is current is recorded in that routine's list and not among the
// symbols used by the module.
TEST_F(TScopes, GlobalUsedInsideARoutineIsItsReferencedItem) {
  TSymbol* h = Compiler.FindLocalSymbol("h");
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->Referenced);
  EXPECT_TRUE(Calls(h));
  EXPECT_TRUE(Compiler.FModuleUsedSymbols.empty());
  // A second lookup must not add a second entry.
  Compiler.FindLocalSymbol("h");
  EXPECT_EQ(Routine->FuncPart->Calls->size(), 1u);
}

TEST_F(TScopes, QuietLookupRecordsNothing) {
  Compiler.FQuietLookup = true;
  TSymbol* g = Compiler.FindLocalSymbol("g");
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->Referenced);
  EXPECT_FALSE(Calls(g));
}

// The names real and double give the very same symbol, not two equal ones. An unknown type name
// gives null and no error is needed to see it.
TEST_F(TScopes, BuiltinTypesIgnoreCase) {
  TSymbol* real = Compiler.FindBuiltinType("real");
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(Compiler.FindBuiltinType("DoUbLe"), real);
  EXPECT_EQ(Compiler.FindBuiltinType("BYTE")->Name, "byte");
  EXPECT_EQ(Compiler.FindBuiltinType("int64"), nullptr);
}

// A symbol from the unit data enters the externals at its first lookup, and looking it up again
// leaves the count at 1.
TEST_F(TScopes, UnitSymbolsAreEnteredOnceInTheExternals) {
  TSymbol* shared = Compiler.NewOwnedSymbol();
  shared->Name = "shared";
  shared->SetKind(TSymbolKind::_skVariable);
  shared->SetTypeKind(TSymbolTypeKind::_tkByte);
  shared->ScopeClass = TScopeClass::_scpGlobal;
  Compiler.FUnitData.AddObject("shared", shared);
  EXPECT_EQ(Compiler.FindLocalSymbol("shared"), shared);
  EXPECT_EQ(Compiler.FindLocalSymbol("shared"), shared);
  EXPECT_EQ(Compiler.FExterns.Count(), 1);
  EXPECT_EQ(shared->LibIndex, ~0);

  TSymbol* other = Compiler.NewOwnedSymbol();
  other->Name = "shared";
  other->SetKind(TSymbolKind::_skVariable);
  other->SetTypeKind(TSymbolTypeKind::_tkWord);
  // Cleared so that the count below covers the registration alone. A different symbol under a name
  // already entered is reported with 314.
  Messages.clear();
  Compiler.RegisterExternal(other);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Number, 314);
}

// Names are found without regard to case, and the declaration entered last wins.
TEST_F(TScopes, LatestDeclarationOfANameWins) {
  auto unitSymbol = [&](std::string_view name, TSymbolTypeKind kind) {
    TSymbol* symbol = Compiler.NewOwnedSymbol();
    symbol->Name = name;
    symbol->SetKind(TSymbolKind::_skVariable);
    symbol->SetTypeKind(kind);
    symbol->ScopeClass = TScopeClass::_scpGlobal;
    Compiler.FUnitData.AddObject(std::string(name), symbol);
    return symbol;
  };
  // The two names differ in case alone and so compete. The later one is found first, and a search
  // continued behind it reaches the earlier one.
  TSymbol* first = unitSymbol("Shared", TSymbolTypeKind::_tkByte);
  TSymbol* second = unitSymbol("SHARED", TSymbolTypeKind::_tkByte);
  EXPECT_EQ(Compiler.FindLocalSymbol("shared"), second);
  EXPECT_EQ(Compiler.FindLocalSymbol("shared", second), first);
  EXPECT_EQ(Compiler.FindLocalSymbol("g"), Compiler.FindLocalSymbol("G"));
}

// Routines are found by their assembler names without regard to case: the routine entered last
// wins, also when it came after an earlier lookup; a new compile forgets the routines of the last.
TEST_F(TScopes, RoutinesByAsmNameLatestFirst) {
  TSymbol* main = Compiler.FindRoutineByAsmName("_MAIN");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Name, "main");
  TSymbol* first = Compiler.NewRoutineSymbol("helper", "_Helper");
  Compiler.AddRoutine(first);
  EXPECT_EQ(Compiler.FindRoutineByAsmName("_helper"), first);
  // The whole name must match; a shorter beginning of it finds nothing.
  EXPECT_EQ(Compiler.FindRoutineByAsmName("_helpe"), nullptr);
  TSymbol* second = Compiler.NewRoutineSymbol("other", "_HELPER");
  Compiler.AddRoutine(second);
  // The name was already looked up before this routine was added, so a remembered result from that
  // lookup would be out of date here.
  EXPECT_EQ(Compiler.FindRoutineByAsmName("_Helper"), second);
  EXPECT_EQ(Compiler.FindRoutineByAsmName("_main"), main);
  ASSERT_EQ(Compile("next.vrsc", "program next;\nbegin\nend.\n", false), 0);
  EXPECT_EQ(Compiler.FindRoutineByAsmName("_helper"), nullptr);
  EXPECT_NE(Compiler.FindRoutineByAsmName("_main"), nullptr);
}

class TForwardRoutines : public TCompilerFixture {
 protected:
  // Returns the messages of kind Error, except internal errors whose text starts with "no. The
  // pointers lead into Messages and are valid until that list changes, so the checks call this
  // again each time.
  std::vector<const TErrorStructure*> Errors() const {
    std::vector<const TErrorStructure*> errors;
    for (const TErrorStructure& m : Messages)
      if (m.Kind == TMessageKind::Error && !m.Text.starts_with("Internal error: \"no ")) errors.push_back(&m);
    return errors;
  }
};

TEST_F(TForwardRoutines, ImplementationsResolveTheirForwardDeclarations) {
  const std::string unit =
      "unit u;\nprocedure Later;\nprocedure Never;\nimplementation\nprocedure First;\nbegin\n  later;\nend;\n"
      "procedure LATER;\nbegin\n  first;\nend;\nend.\n";
  Compile("u.vrsc", unit, true);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0]->Number, 356);
  EXPECT_EQ(Errors()[0]->Line, 3);
  EXPECT_EQ(Errors()[0]->Text, "Forward routine \"Never\" is missing implementation");

  // Drops the error of the first compile, so the check below sees the messages of the second one.
  Messages.clear();
  const std::string program =
      "program p;\nprocedure Later; forward;\nprocedure First;\nbegin\n  later;\nend;\n"
      "procedure LATER;\nbegin\nend;\nbegin\n  First;\nend.\n";
  Compile("p.vrsc", program, false);
  // The text after << is evaluated when the check fails, so the index is never used on an empty
  // list.
  EXPECT_TRUE(Errors().empty()) << Errors()[0]->Text;
}

}  // namespace
}  // namespace vel::test
