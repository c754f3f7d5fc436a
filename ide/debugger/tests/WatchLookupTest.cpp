// The watch look-ups of the editor: a variable and its member path added to a watch list, the
// member and dereference watches of a value hint with their offsets, and the hint texts.
#include "ide/debugger/WatchLookup.h"

#include <gtest/gtest.h>

#include "ide/debugger/tests/FakeWatchValues.h"

#include <memory>
#include <string>
#include <vector>

namespace vel::ide {
namespace {

// Symbols made by hand, owned here.
class TLookupSymbols {
 public:
  // Each symbol has its own allocation, so the returned pointers stay valid while the vector
  // grows. They live as long as this object, which must therefore outlast the watches that refer
  // to them.
  TSymbol* Make(std::string name, TSymbolTypeKind kind, int32_t size = 1, int32_t alignment = -1) {
    FSymbols.push_back(std::make_unique<TSymbol>());
    TSymbol* symbol = FSymbols.back().get();
    symbol->Name = std::move(name);
    symbol->TypeKind = kind;
    symbol->Size = size;
    symbol->Alignment = alignment;
    return symbol;
  }
  TSymbol* Record(std::string name, std::vector<TSymbol*> members,
                  TSymbolTypeKind kind = TSymbolTypeKind::_tkRecord) {
    // Starts at size 0 because the loop below adds up the members. The sum has no padding and is
    // the same for a union or bit field, so a test that needs another size sets it afterwards.
    TSymbol* record = Make(std::move(name), kind, 0);
    record->Members = std::make_shared<TSymbolList>(std::move(members));
    for (const TSymbol* member : *record->Members) record->Size += member->Size;
    return record;
  }

 private:
  std::vector<std::unique_ptr<TSymbol>> FSymbols;
};

TEST(WatchLookup, AddsTheVariableAndExpandsItDownThePath) {
  TLookupSymbols symbols;
  TSymbol* inner = symbols.Record("Inner", {symbols.Make("Low", TSymbolTypeKind::_tkByte),
                                            symbols.Make("High", TSymbolTypeKind::_tkByte)});
  TSymbol* rec = symbols.Record("Rec", {symbols.Make("First", TSymbolTypeKind::_tkByte), inner});
  rec->AsmName = "_rec";
  TSymbol* pointer = symbols.Make("P", TSymbolTypeKind::_tkPointer, 2);
  pointer->AsmName = "_p";
  pointer->TypeLink = rec;
  pointer->IsPointer = true;
  // This symbol is not added to the watch values, so looking it up must give NoNode and add
  // nothing.
  TSymbol* unknown = symbols.Make("Unknown", TSymbolTypeKind::_tkByte);
  unknown->AsmName = "_unknown";

  TFakeWatchValues watches;
  watches.AddVariable(rec);
  watches.AddVariable(pointer);
  struct TCase {
    const TSymbol* Symbol;
    std::vector<std::string> Parts;  // after the variable's own name, last first
    std::string Reached;             // the watch of the last node; empty when none was added
  };
  // Parts are taken from the back: for "high", "inner" the walk goes from Rec to Inner to High.
  // The parts are in lower case and still match the names. A part that is not found ends the walk
  // at the node reached so far, so "missing" leaves Rec.
  const TCase cases[] = {
      {rec, {"high", "inner"}, "High"},
      {rec, {"first"}, "First"},
      {rec, {"missing"}, "Rec"},
      {pointer, {"inner", "^"}, "Inner"},
      {pointer, {"inner"}, "P"},  // a pointer goes on only through "^"
      {unknown, {}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Symbol->Name);
    // Counted anew for each case, because the cases share one tree and the earlier ones have
    // already added nodes to it.
    const std::size_t before = watches.Nodes.size();
    const IWatchValues::TNode reached = AddToWatchList(watches, *c.Symbol, c.Parts);
    if (c.Reached.empty()) {
      EXPECT_EQ(reached, IWatchValues::NoNode);
      EXPECT_EQ(watches.Nodes.size(), before);
      continue;
    }
    ASSERT_NE(reached, IWatchValues::NoNode);
    EXPECT_EQ(watches.NodeWatch(reached)->Symbol->Name, c.Reached);
    // Every node on the way is expanded.
    for (IWatchValues::TNode node = reached; node != IWatchValues::NoNode;
         node = watches.Nodes[static_cast<std::size_t>(node)].Parent)
      EXPECT_TRUE(watches.Nodes[static_cast<std::size_t>(node)].Expanded);
  }
}

TEST(WatchLookup, MemberWatchesFollowAlignmentUnionsBitsAndPointers) {
  TLookupSymbols symbols;
  TSymbol* bits = symbols.Record("Flags",
                                 {symbols.Make("Ready", TSymbolTypeKind::_tkField, 0),
                                  symbols.Make("Mode", TSymbolTypeKind::_tkField, 0)},
                                 TSymbolTypeKind::_tkBitfield);
  // Its fields have size 0, so the sum made by Record is 0. With one byte here the next member
  // moves on from offset 4 to 5.
  bits->Size = 1;
  (*bits->Members)[1]->BitNumber = 6;
  (*bits->Members)[1]->BitWidth = 3;
  // The union has no name, so its member must be found by asking the record around it. It needs an
  // alignment of its own, since Record leaves the default of -1.
  TSymbol* anonymous =
      symbols.Record("", {symbols.Make("AsWord", TSymbolTypeKind::_tkWord, 2, 2)}, TSymbolTypeKind::_tkUnion);
  anonymous->Alignment = 2;
  // Expected layout: Tag at 0, Count aligned from 1 to 2, Flags at 4, and the union aligned from 5
  // to 6.
  TSymbol* rec =
      symbols.Record("Rec", {symbols.Make("Tag", TSymbolTypeKind::_tkByte),
                             symbols.Make("Count", TSymbolTypeKind::_tkWord, 2, 2), bits, anonymous});
  rec->MemorySpace = TMemorySpace::_msData;
  TSymbol* pointer = symbols.Make("P", TSymbolTypeKind::_tkPointer, 2);
  pointer->TypeLink = rec;
  pointer->IsPointer = true;

  TWatchLookup lookup;
  TWatchClass recWatch(rec);
  // A distinct value, so that the check on the member's watch shows it was carried over from the
  // parent.
  recWatch.Flag = 3;
  TWatchClass* count = lookup.MemberWatch(&recWatch, "count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->OffsetInParent, 2);  // after a byte, aligned to 2
  EXPECT_EQ(count->Parent, &recWatch);
  EXPECT_EQ(count->Flag, 3);
  EXPECT_EQ(count->Symbol->MemorySpace, TMemorySpace::_msData);

  // Mode is not a direct member of Rec: the search goes down into Flags, and the watch returned
  // hangs from a watch for Flags.
  TWatchClass* mode = lookup.MemberWatch(&recWatch, "Mode");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->Symbol->Name, "Mode");
  // Bits 6 to 8 cross into a second byte, so the field's watch needs 2 bytes although Flags itself
  // has 1.
  EXPECT_EQ(mode->Symbol->Size, 2);  // bits 6 to 8
  EXPECT_EQ(mode->Parent->Symbol->Name, "Flags");
  EXPECT_EQ(mode->Parent->OffsetInParent, 4);

  TWatchClass* asWord = lookup.MemberWatch(&recWatch, "AsWord");
  ASSERT_NE(asWord, nullptr);
  EXPECT_EQ(asWord->OffsetInParent, 0);  // inside the union
  // The nameless union gets this name in its watch.
  EXPECT_EQ(asWord->Parent->Symbol->Name, "union");
  EXPECT_EQ(asWord->Parent->OffsetInParent, 6);
  EXPECT_EQ(lookup.MemberWatch(&recWatch, "Missing"), nullptr);

  TWatchClass pointerWatch(pointer);
  EXPECT_EQ(lookup.DereferenceWatch(&pointerWatch, "Missing"), nullptr);
  // "[value]" asks for the object pointed to, not for one of its members. Its address is -1
  // because the symbol cannot hold a fixed one: the place depends on what the pointer contains.
  TWatchClass* whole = lookup.DereferenceWatch(&pointerWatch, "[value]");
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->Symbol->Address, -1);
  EXPECT_EQ(whole->Symbol->Name, "[value]");
  TWatchClass* throughPointer = lookup.DereferenceWatch(&pointerWatch, "Count");
  ASSERT_NE(throughPointer, nullptr);
  // The offset counts from the start of the object, so it equals the one found through recWatch,
  // and the parent is the "[value]" watch rather than the pointer's.
  EXPECT_EQ(throughPointer->OffsetInParent, 2);
  EXPECT_EQ(throughPointer->Parent->Symbol->Name, "[value]");

  // A parameter passed by reference stands for the object at the address it holds, in the
  // object's memory space.
  TSymbol* reference = symbols.Make("R", TSymbolTypeKind::_tkNone, 2);
  reference->ByReference = true;
  reference->TypeLink = rec;
  // Differs from the record's _msData on purpose of the check below: the object's watch must take
  // the space of the record, not that of the parameter.
  reference->MemorySpace = TMemorySpace::_msRx;
  TWatchClass referenceWatch(reference);
  TWatchClass* object = lookup.DereferenceWatch(&referenceWatch, "[value]");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Symbol->Address, -1);
  EXPECT_EQ(object->Symbol->MemorySpace, TMemorySpace::_msData);
  TWatchClass* throughReference = lookup.DereferenceWatch(&referenceWatch, "Count");
  ASSERT_NE(throughReference, nullptr);
  EXPECT_EQ(throughReference->OffsetInParent, 2);
  // MemberWatch does not follow a reference; its members are reached only through
  // DereferenceWatch.
  EXPECT_EQ(lookup.MemberWatch(&referenceWatch, "Count"), nullptr);
}

TEST(WatchLookup, HintTexts) {
  TLookupSymbols symbols;
  // This symbol is owned by the test itself, not by the symbols object, and must live until the
  // loop has used it.
  std::unique_ptr<TSymbol> real = CreateRealConstSymbol(3.25L);
  real->Name = "Ratio";
  TSymbol* count = symbols.Make("Count", TSymbolTypeKind::_tkShort);
  count->Value = -5;
  TSymbol* table = symbols.Make("Table", TSymbolTypeKind::_tkArray, 4);
  table->Address = 288;
  TSymbol* external = symbols.Make("Shared", TSymbolTypeKind::_tkByte);
  external->StorageClass = TStorageClass::_scExtern;
  struct TCase {
    const TSymbol* Constant;
    std::string Text;
  };
  // The bracket shows the address in decimal when one is set, as 288 for Table, "extern const" for
  // an external symbol and "const" otherwise. The array and the external symbol show {...} in
  // place of a value. In the markup a colour is ended by its negative number and bold by -B.
  const TCase cases[] = {
      {real.get(), "\\color{4227140}[const]\\color{-4227140} \\style{+B}Ratio\\style{-B} = 3.2500000e+00"},
      {count, "\\color{4227140}[const]\\color{-4227140} \\style{+B}Count\\style{-B} = -5"},
      {table, "\\color{4227140}[288]\\color{-4227140} \\style{+B}Table\\style{-B} = {...}"},
      {external, "\\color{4227140}[extern const]\\color{-4227140} \\style{+B}Shared\\style{-B} = {...}"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Constant->Name);
    EXPECT_EQ(ConstantHintText(*c.Constant), c.Text);
  }
  // The address and value are passed as finished texts and appear unchanged.
  EXPECT_EQ(VariableHintText("Counter", "0x20", "7"),
            "\\color{4227140}[0x20]\\color{-4227140} \\style{+B}Counter\\style{-B} = 7");
}

}  // namespace
}  // namespace vel::ide
