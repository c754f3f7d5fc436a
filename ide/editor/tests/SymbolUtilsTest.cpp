/*
 * Checks the helpers that collect the members of a record into a flat list and that write hint
 * texts for listed symbols. The symbols are built by hand through a small owning factory, so no
 * compiler has to run. It hands out plain pointers that are linked as members and types of one
 * another, and these stay valid only as long as the factory object lives. For that reason each
 * test creates its factory before any list or symbol that refers to it.
 */
#include "ide/editor/SymbolUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/StringList.h"

namespace vel::ide {
namespace {

class TSymbols {
 public:
  TSymbol* Make(std::string name, TStorageType storage = TStorageType::_stByte) {
    auto symbol = std::make_unique<TSymbol>();
    symbol->Name = std::move(name);
    symbol->StorageType = storage;
    // Moving the owning pointer does not move the symbol, so addresses handed out earlier stay
    // valid when the vector grows.
    FOwned.push_back(std::move(symbol));
    return FOwned.back().get();
  }
  TSymbol* Struct(std::string name, TStorageType storage, std::vector<TSymbol*> members) {
    // Members are plain pointers held through a shared list, while the symbols themselves still
    // belong to FOwned.
    TSymbol* s = Make(std::move(name), storage);
    s->Members = std::make_shared<TSymbolList>(std::move(members));
    return s;
  }

 private:
  std::vector<std::unique_ptr<TSymbol>> FOwned;
};

std::vector<std::string> Names(const TSymbolList& list) {
  std::vector<std::string> names;
  for (const TSymbol* s : list) names.push_back(s->Name);
  return names;
}

TEST(SymbolUtils, MembersFlattenAnonymousPartsInPlace) {
  TSymbols s;
  // A generated name of this form counts as anonymous, as does the name of blanks below. The
  // members of both take the place of the part itself.
  TSymbol* anonymousUnion = s.Struct("?au?1", TStorageType::_stUnion, {s.Make("W"), s.Make("B")});
  TSymbol* blankRecord = s.Struct("  ", TStorageType::_stRecord, {s.Make("Deep")});
  // A bitfield is flattened although it has a name, and its unnamed entry is dropped.
  TSymbol* flags =
      s.Struct("Flags", TStorageType::_stBitfield, {s.Make("Ready"), s.Make(""), s.Make("Busy")});
  // A named record stays a single entry, so "Hidden" must not show up in the result.
  TSymbol* named = s.Struct("Inner", TStorageType::_stRecord, {s.Make("Hidden")});
  TSymbol* record = s.Struct("TRec", TStorageType::_stRecord,
                             {s.Make("First"), anonymousUnion, blankRecord, flags, named, s.Make("")});
  TSymbol* variable = s.Make("V", TStorageType::_stNamedType);
  // The variable has no members of its own. They are reached through its type link.
  variable->TypeLink = record;

  // The list starts with an entry to show that members are appended and that earlier contents
  // stay. The same list is returned, which allows chained calls.
  TSymbolList list{s.Make("Before")};
  EXPECT_EQ(&CollectMemberSymbols(variable, list), &list);
  EXPECT_EQ(Names(list),
            (std::vector<std::string>{"Before", "First", "W", "B", "Deep", "Ready", "Busy", "Inner"}));

  TSymbolList none;
  // A null symbol and one without members both add nothing.
  CollectMemberSymbols(nullptr, none);
  CollectMemberSymbols(s.Make("Plain"), none);
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(IsAnonymousStructSymbol(anonymousUnion));
  EXPECT_FALSE(IsAnonymousStructSymbol(named));
  EXPECT_FALSE(IsAnonymousStructSymbol(s.Make("", TStorageType::_stByte)));  // only records and unions
}

TEST(SymbolUtils, ListHintsByKind) {
  TSymbols s;
  TSymbol* unit = s.Make("Delays");
  unit->Kind = TSymbolKind::_skUnit;
  TSymbol* variable = s.Make("Counter");
  variable->Kind = TSymbolKind::_skVariable;
  TSymbol* kept = s.Make("Kept");
  kept->Kind = TSymbolKind::_skUnit;
  // A hint that is already set must survive, so this text differs from anything that would be
  // built for a unit.
  kept->HintText = "as it was";
  TStringList list;
  list.AddObject("Delays", unit);
  list.AddObject("Counter", variable);
  list.AddObject("Kept", kept);
  // An entry without an object has no symbol to write to and must be passed over.
  list.Add("no symbol");
  BuildListHints(list);
  EXPECT_EQ(unit->HintText,
            " \\color{6324324}unit  \\color{-6324324} \\column{}\\style{+B}Delays\\style{-B}");
  EXPECT_FALSE(variable->HintText.empty());
  EXPECT_EQ(kept->HintText, "as it was");
}

}  // namespace
}  // namespace vel::ide
