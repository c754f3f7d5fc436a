#include <gtest/gtest.h>

#include <algorithm>

#include "compiler/core/tests/CompilerFixture.h"

namespace vel::test {
namespace {

class TScopes : public TCompilerFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(Compile("main.vrsc", "program main;\nvar g, h: byte;\nbegin\nend.\n", false), 0);
    Routine = Compiler.NewRoutineSymbol("r", "_r");
    Compiler.FCurrentRoutine = Routine;
  }

  TSymbol* AddLocal(TSymbolList& list, std::string_view name, TScopeClass scope) {
    TSymbol* symbol = Compiler.NewOwnedSymbol();
    symbol->Name = name;
    symbol->SetKind(TSymbolKind::_skVariable);
    symbol->ScopeClass = scope;
    list.push_back(symbol);
    return symbol;
  }

  bool Calls(const TSymbol* symbol) const {
    const auto& calls = *Routine->FuncPart->Calls;
    return std::any_of(calls.begin(), calls.end(),
                       [&](const TCallItem& item) { return item.Symbol == symbol; });
  }

  TSymbol* Routine = nullptr;
};

TEST_F(TScopes, LocalsHideParametersAndGlobals) {
  TSymbol* param = AddLocal(*Routine->FuncPart->Params, "g", TScopeClass::_scpParameter);
  EXPECT_EQ(Compiler.FindLocalSymbol("G"), param);
  TSymbol* local = AddLocal(*Routine->FuncPart->Locals, "g", TScopeClass::_scpLocal);
  EXPECT_EQ(Compiler.FindLocalSymbol("g"), local);
  EXPECT_EQ(Compiler.FindLocalSymbol("g", local), param);
  EXPECT_EQ(Compiler.FindLocalSymbol("nothing"), nullptr);
}

TEST_F(TScopes, GlobalUsedInsideARoutineIsItsReferencedItem) {
  TSymbol* h = Compiler.FindLocalSymbol("h");
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->Referenced);
  EXPECT_TRUE(Calls(h));
  EXPECT_TRUE(Compiler.FModuleUsedSymbols.empty());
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

TEST_F(TScopes, BuiltinTypesIgnoreCase) {
  TSymbol* real = Compiler.FindBuiltinType("real");
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(Compiler.FindBuiltinType("DoUbLe"), real);
  EXPECT_EQ(Compiler.FindBuiltinType("BYTE")->Name, "byte");
  EXPECT_EQ(Compiler.FindBuiltinType("int64"), nullptr);
}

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
  Messages.clear();
  Compiler.RegisterExternal(other);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Number, 314);
}

}  // namespace
}  // namespace vel::test
