/*
 * Checks the symbol record itself: its starting state, the setters that change more than one
 * field, copying, the walks along Owner and TypeLink chains, and the encoding of real constants.
 * Most tests build small graphs with the shared symbol helper and compare pointers, since identity
 * matters as much as content here. The copy tests separate what a copy shares with its source from
 * what it gets for itself. The real number tests convert values to the 32-bit form and back,
 * including its limits, where it differs from an IEEE single.
 */
#include "compiler/frontend/symbols/Symbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "compiler/frontend/symbols/tests/TestSymbols.h"

using namespace vel;

namespace {

using K = TSymbolTypeKind;

using TSymbols = vel::testing::TTestSymbols;

}  // namespace

TEST(Symbol, NewSymbolStartsCleared) {
  TSymbol s;
  EXPECT_EQ(s.StorageType, TStorageType::_stNotSet);
  // For address and alignment, -1 means not set, because 0 would be an ordinary value for an
  // address.
  EXPECT_EQ(s.Address, -1);
  EXPECT_EQ(s.Alignment, -1);
  EXPECT_EQ(s.EffectiveSize, 1000000);
  EXPECT_TRUE(s.Assignable);
  EXPECT_EQ(s.TypeKind, K::_tkNone);
  EXPECT_EQ(s.Kind, TSymbolKind::_skNone);
  EXPECT_EQ(s.Size, 0);
  EXPECT_EQ(s.GetValue(), 0);
  EXPECT_EQ(s.TypeLink, nullptr);
  EXPECT_EQ(s.Owner, nullptr);
  EXPECT_EQ(s.ArrayPart, nullptr);
  EXPECT_EQ(s.FuncPart, nullptr);
  EXPECT_EQ(s.Members, nullptr);
  EXPECT_EQ(s.InitValues, nullptr);
  EXPECT_TRUE(s.Name.empty());
}

TEST(Symbol, SetKindDecidesAssignable) {
  struct TCase {
    TSymbolKind Kind;
    bool Before, After;
  };
  // The constant, variable and function rows start with the opposite of the expected flag, so they
  // pass only if SetKind writes it. The kind none is tried with both values to show that it writes
  // nothing.
  constexpr TCase cases[] = {
      {TSymbolKind::_skNone, false, false},  // none leaves the flag alone
      {TSymbolKind::_skNone, true, true},      {TSymbolKind::_skConstant, true, false},
      {TSymbolKind::_skVariable, false, true}, {TSymbolKind::_skFunction, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    TSymbol s;
    s.Assignable = c.Before;
    s.SetKind(c.Kind);
    EXPECT_EQ(s.Assignable, c.After);
  }
}

TEST(Symbol, SetTypeKindNoneResetsAlignment) {
  TSymbol s;
  s.Alignment = 2;
  // Setting a real kind keeps an alignment that was chosen earlier; only going back to none clears
  // it.
  s.SetTypeKind(K::_tkWord);
  EXPECT_EQ(s.Alignment, 2);
  s.SetTypeKind(K::_tkNone);
  EXPECT_EQ(s.Alignment, -1);
}

TEST(Symbol, SetVolatileReplacesConst) {
  TSymbol s;
  s.Qualifier = TTypeQualifier::_tqConst;
  s.SetVolatile(true);
  EXPECT_EQ(s.Qualifier, TTypeQualifier::_tqVolatile);
  // Clearing is not the reverse of setting: the flag goes to false, but the qualifier stays
  // volatile and the earlier const is not restored.
  s.SetVolatile(false);
  EXPECT_FALSE(s.Volatile);
  EXPECT_EQ(s.Qualifier, TTypeQualifier::_tqVolatile);
}

TEST(Symbol, SimpleTypeKinds) {
  for (int k = 0; k <= 22; ++k) {
    SCOPED_TRACE(k);
    TSymbol s;
    s.SetTypeKind(static_cast<K>(k));
    // The test is written against the numeric order of the enum, so reordering the kinds or adding
    // one in the middle breaks it. Kind 0, none, falls outside both ranges and therefore counts as
    // complex.
    const bool simple = (k >= 1 && k <= 8) || (k >= 18 && k <= 21);
    EXPECT_EQ(s.IsSimpleType(), simple);
    EXPECT_EQ(s.IsComplexType(), !simple);
    EXPECT_EQ(s.IsRealType(), k == 7 || k == 8);
  }
}

TEST(Symbol, SetValueStoresHalvesLowFirst) {
  TSymbol s;
  // The first argument is the low half. A low half of -1 must not be sign-extended into the high
  // half, so the value is 4294967295 and not -1.
  s.SetValue(-1, 0);
  EXPECT_EQ(s.GetValue(), 0xFFFFFFFFLL);
  // Here the high half carries the sign: the low word holds 5 and the upper 32 bits are all ones,
  // which makes the whole value negative.
  s.SetValue(5, -1);
  EXPECT_EQ(s.GetValue(), static_cast<int64_t>(0xFFFFFFFF00000005ULL));
}

TEST(Symbol, ArrayCountFollowsEitherBoundOrder) {
  // Both bounds are inclusive, so 1 to 10 gives 10 - 1 + 1 = 10. The count must come out the same
  // whichever setter runs last.
  TArrayContent lowFirst;
  lowFirst.SetLow(1);
  lowFirst.SetHigh(10);
  EXPECT_EQ(lowFirst.Count(), 10);
  TArrayContent highFirst;
  highFirst.SetHigh(10);
  highFirst.SetLow(1);
  EXPECT_EQ(highFirst.Count(), 10);
}

TEST(Symbol, CopyTypeFromClearsMemorySpaceAndStorageClass) {
  TSymbols t;
  TSymbol* element = t.New(K::_tkByte);
  TSymbol* source = t.New(K::_tkArray);
  source->MemorySpace = TMemorySpace::_msCode;
  source->StorageClass = TStorageClass::_scExtern;
  source->Size = 10;
  source->Qualifier = TTypeQualifier::_tqConst;
  source->TypeLink = element;
  source->ArrayPart = std::make_unique<TArrayContent>();
  source->ArrayPart->SetLow(0);
  source->ArrayPart->SetHigh(9);
  source->Value = 77;

  TSymbol* copy = t.New();
  copy->Name = "keep";
  // The target gets a memory space of its own beforehand, so finding none afterwards shows that
  // the copy clears the field and doesn't merely skip it.
  copy->MemorySpace = TMemorySpace::_msData;
  copy->CopyTypeFrom(*source);
  EXPECT_EQ(copy->MemorySpace, TMemorySpace::_msNone);
  EXPECT_EQ(copy->StorageClass, TStorageClass::_scNone);
  EXPECT_EQ(copy->TypeKind, K::_tkArray);
  EXPECT_EQ(copy->Size, 10);
  EXPECT_EQ(copy->Qualifier, TTypeQualifier::_tqConst);
  // The element type is shared by pointer, while the array part below is a separate object with
  // equal bounds. Changing the bounds of the copy therefore leaves the source alone.
  EXPECT_EQ(copy->TypeLink, element);
  EXPECT_EQ(copy->Value, 77);
  EXPECT_EQ(copy->Name, "keep");
  ASSERT_NE(copy->ArrayPart, nullptr);
  EXPECT_NE(copy->ArrayPart.get(), source->ArrayPart.get());
  EXPECT_EQ(copy->ArrayPart->Count(), 10);
}

TEST(Symbol, AssignSharesListsThatOutliveTheSource) {
  TSymbols t;
  TSymbol* param = t.New(K::_tkWord, TSymbolKind::_skVariable);
  TSymbol* member = t.New(K::_tkByte);
  // The source is held apart from the helper's symbols so that the test can destroy it while the
  // copy is still in use.
  auto source = std::make_unique<TSymbol>();
  source->Name = "f";
  source->Referenced = true;
  source->SavedCallDepth = 4;
  source->Members = std::make_shared<TSymbolList>(TSymbolList{member});
  source->FuncPart = std::make_unique<TFuncContent>();
  source->FuncPart->Params->push_back(param);
  source->FuncPart->InterruptLevel = 1;
  source->FuncPart->ContextSave = 3;
  source->InitValues = std::make_unique<TSymbolList>(TSymbolList{member});

  TSymbol copy;
  copy.Assign(*source);
  EXPECT_EQ(copy.Name, "f");
  // The reference mark and saved call depth belong to one particular symbol, so Assign starts them
  // afresh instead of carrying over true and 4.
  EXPECT_FALSE(copy.Referenced);
  EXPECT_EQ(copy.SavedCallDepth, 0);
  // Comparing the shared pointers proves that both symbols use the same member list, so a member
  // added through one shows up in the other.
  EXPECT_EQ(copy.Members, source->Members);
  ASSERT_NE(copy.FuncPart, nullptr);
  EXPECT_EQ(copy.FuncPart->Params, source->FuncPart->Params);
  EXPECT_EQ(copy.FuncPart->InterruptLevel, 1);
  EXPECT_EQ(copy.FuncPart->ContextSave, 0);  // only the interrupt level is taken by value
  ASSERT_NE(copy.InitValues, nullptr);
  // The outer list of initial values is a new object, unlike the shared member and parameter
  // lists.
  EXPECT_NE(copy.InitValues.get(), source->InitValues.get());

  // From here the shared lists live on only through the copy. The symbols in them were created
  // separately through t, so they are not destroyed with the source.
  source.reset();
  ASSERT_EQ(copy.FuncPart->Params->size(), 1u);
  EXPECT_EQ(copy.FuncPart->Params->front(), param);
  EXPECT_EQ(copy.Members->front(), member);
}

TEST(Symbol, ParamSpaceReachesEveryParameter) {
  TSymbols t;
  TFuncContent part;
  EXPECT_EQ(part.ParamSpace(), TMemorySpace::_msData);
  EXPECT_EQ(part.InterruptLevel, -1);
  EXPECT_EQ(part.VectorAddress, -1);
  part.Params->push_back(t.New());
  part.Params->push_back(t.New());
  // Setting the space after the parameters were added writes it into the symbols already in the
  // list, not just into the routine part.
  part.SetParamSpace(TMemorySpace::_msRx);
  for (TSymbol* p : *part.Params) EXPECT_EQ(p->MemorySpace, TMemorySpace::_msRx);
}

TEST(Symbol, AddReferencedItemAddsEachItemOnce) {
  TSymbols t;
  TSymbol* routine = t.New(K::_tkFunction, TSymbolKind::_skFunction);
  routine->FuncPart = std::make_unique<TFuncContent>();
  TSymbol* a = t.New();
  TSymbol* b = t.New();
  // The return value is the item's position in the call list, and asking again for an item already
  // there returns the old position.
  EXPECT_EQ(routine->AddReferencedItem(a), 0);
  EXPECT_EQ(routine->AddReferencedItem(b), 1);
  EXPECT_EQ(routine->AddReferencedItem(a), 0);
  EXPECT_EQ(routine->FuncPart->Calls->size(), 2u);
}

// The list changed by other hands (a library reader appends, the compiler removes and replaces
// entries): the item is still found where it stands, and added once.
TEST(Symbol, AddReferencedItemFollowsTheListChangedElsewhere) {
  TSymbols t;
  TSymbol* routine = t.New(K::_tkFunction, TSymbolKind::_skFunction);
  routine->FuncPart = std::make_unique<TFuncContent>();
  // This refers to the routine's own list, so the changes below bypass AddReferencedItem and
  // whatever it remembers about positions.
  std::vector<TCallItem>& calls = *routine->FuncPart->Calls;
  TSymbol* a = t.New();
  TSymbol* b = t.New();
  TSymbol* c = t.New();
  EXPECT_EQ(routine->AddReferencedItem(a), 0);
  calls.push_back({.Symbol = b});
  EXPECT_EQ(routine->AddReferencedItem(b), 1);
  // With a removed, b moves from position 1 to 0. A remembered position of 1 would now be wrong,
  // and a itself has to be appended again, at 1.
  calls.erase(calls.begin());
  EXPECT_EQ(routine->AddReferencedItem(b), 0);
  EXPECT_EQ(routine->AddReferencedItem(a), 1);
  calls[0].Symbol = c;
  // Replacing an entry in place leaves the list length unchanged, unlike the append and the erase
  // above, so the index is told to drop what it knows before the next lookup.
  routine->FuncPart->CallIndex->Forget();
  EXPECT_EQ(routine->AddReferencedItem(c), 0);
  // b was overwritten by c, so it is no longer in the list and is appended after c and a, at
  // position 2.
  EXPECT_EQ(routine->AddReferencedItem(b), 2);
  EXPECT_EQ(calls.size(), 3u);
}

// A routine whose address is taken is marked as such; a call of it, before or after, leaves an
// unmarked entry.
TEST(Symbol, AddressReferenceIsMarkedUntilTheRoutineIsCalled) {
  TSymbols t;
  TSymbol* routine = t.New(K::_tkFunction, TSymbolKind::_skFunction);
  routine->FuncPart = std::make_unique<TFuncContent>();
  // The sizes run parallel to the call list: entry i describes call i. The reference is taken
  // before anything is added, so it shows the final state below.
  const std::vector<int32_t>& sizes = *routine->FuncPart->CallArgSizes;
  TSymbol* called = t.New();
  TSymbol* addressed = t.New();
  TSymbol* both = t.New();
  // called is entered by a call, and the later address reference doesn't mark it. both goes the
  // other way: its address reference marks entry 2, the call removes the mark, and the next
  // address reference doesn't bring it back. Only addressed keeps its mark.
  EXPECT_EQ(routine->AddReferencedItem(called), 0);
  EXPECT_EQ(routine->AddAddressReference(called), 0);
  EXPECT_EQ(routine->AddAddressReference(addressed), 1);
  EXPECT_EQ(routine->AddAddressReference(both), 2);
  EXPECT_EQ(routine->AddReferencedItem(both), 2);
  EXPECT_EQ(routine->AddAddressReference(both), 2);
  EXPECT_EQ(sizes, (std::vector<int32_t>{0, AddressOnlyCallMark, 0}));
  EXPECT_EQ(routine->FuncPart->Calls->size(), 3u);
}

TEST(Symbol, UpdateStorageTypeFromTypeKind) {
  using S = TStorageType;
  using G = TSignedness;
  struct TCase {
    K Kind;
    S Storage;
    G Sign;
  };
  // Integer shares its storage type with word, and longint with dword, so only the signedness
  // separates them. Short has a storage type of its own. Pointer, array and function kinds stay
  // not set, as their kind alone doesn't name a storage type.
  constexpr TCase cases[] = {
      {K::_tkByte, S::_stByte, G::_sgUnsigned},       {K::_tkWord, S::_stWord, G::_sgUnsigned},
      {K::_tkDword, S::_stDword, G::_sgUnsigned},     {K::_tkShort, S::_stShort, G::_sgSigned},
      {K::_tkInteger, S::_stWord, G::_sgSigned},      {K::_tkLongint, S::_stDword, G::_sgSigned},
      {K::_tkReal, S::_stReal, G::_sgNotSet},         {K::_tkDouble, S::_stDouble, G::_sgNotSet},
      {K::_tkRecord, S::_stRecord, G::_sgNotSet},     {K::_tkUnion, S::_stUnion, G::_sgNotSet},
      {K::_tkBitfield, S::_stBitfield, G::_sgNotSet}, {K::_tkField, S::_stField, G::_sgNotSet},
      {K::_tkVoid, S::_stVoid, G::_sgNotSet},         {K::_tkSbit, S::_stSbit, G::_sgNotSet},
      {K::_tkBit, S::_stBit, G::_sgNotSet},           {K::_tkChar, S::_stChar, G::_sgNotSet},
      {K::_tkBoolean, S::_stBoolean, G::_sgNotSet},   {K::_tkString, S::_stString, G::_sgNotSet},
      {K::_tkPointer, S::_stNotSet, G::_sgNotSet},    {K::_tkArray, S::_stNotSet, G::_sgNotSet},
      {K::_tkFunction, S::_stNotSet, G::_sgNotSet},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    TSymbol s;
    s.SetTypeKind(c.Kind);
    UpdateStorageType(s);
    EXPECT_EQ(s.StorageType, c.Storage);
    EXPECT_EQ(s.Signedness, c.Sign);
  }
}

TEST(Symbol, ResolveBitAliasStopsAtTheLastBit) {
  TSymbols t;
  TSymbol* v = t.New(K::_tkByte, TSymbolKind::_skVariable);
  TSymbol* b2 = t.New(K::_tkBit);
  TSymbol* b1 = t.New(K::_tkBit);
  b2->Owner = v;
  b1->Owner = b2;
  // The chain is b1 to b2 to v. The walk ends at b2, the last symbol of bit kind, and not at the
  // variable that holds it.
  EXPECT_EQ(ResolveBitAlias(b1), b2);
  EXPECT_EQ(ResolveBitAlias(v), v);
  EXPECT_EQ(ResolveBitAlias(nullptr), nullptr);
}

TEST(Symbol, OwnerWalksEndOnCycles) {
  TSymbols t;
  TSymbol* a = t.New(K::_tkBit, TSymbolKind::_skVariable);
  TSymbol* b = t.New(K::_tkBit, TSymbolKind::_skVariable);
  a->Owner = b;
  // The two symbols now own each other, so a walk without a step limit would never end. Each step
  // swaps a and b, so an even number of steps ends where it began; an odd limit would return b.
  b->Owner = a;
  // 10000 steps from a land back on a.
  EXPECT_EQ(ResolveBitAlias(a), a);
  EXPECT_EQ(ResolveAliasTarget(a), a);
}

TEST(Symbol, ResolveAliasTargetFollowsPlacementsButNotRoutines) {
  TSymbols t;
  TSymbol* routine = t.New(K::_tkFunction, TSymbolKind::_skFunction);
  TSymbol* local = t.New(K::_tkByte, TSymbolKind::_skVariable);
  // Owner also records the routine a local belongs to. Following it would give the routine instead
  // of the variable, so the walk has to stop there.
  local->Owner = routine;
  EXPECT_EQ(ResolveAliasTarget(local), local);

  TSymbol* storage = t.New(K::_tkWord, TSymbolKind::_skVariable);
  TSymbol* middle = t.New(K::_tkWord, TSymbolKind::_skVariable);
  TSymbol* placed = t.New(K::_tkWord, TSymbolKind::_skVariable);
  middle->Owner = storage;
  placed->Owner = middle;
  // Unlike the bit walk, this one goes on through every placement, from placed over middle to
  // storage.
  EXPECT_EQ(ResolveAliasTarget(placed), storage);

  TSymbol* literal = t.New(K::_tkWord, TSymbolKind::_skLiteralConstant);
  literal->Owner = storage;
  // A literal has an owner here too, but it isn't a variable placed on other storage, so it
  // resolves to itself.
  EXPECT_EQ(ResolveAliasTarget(literal), literal);
  EXPECT_EQ(ResolveAliasTarget(nullptr), nullptr);
}

TEST(Symbol, TypeLinkWalks) {
  TSymbols t;
  TSymbol* byteType = t.New(K::_tkByte, TSymbolKind::_skType);
  TSymbol* named = t.New(K::_tkByte, TSymbolKind::_skType);
  named->TypeLink = byteType;
  TSymbol* var = t.New(K::_tkByte, TSymbolKind::_skVariable);
  var->TypeLink = named;
  // Watch the different results when nothing is found: this walk returns the last type in the
  // chain, while the array and member searches return null. A caller must check for a routine part
  // before using the result.
  EXPECT_EQ(FindFunctionType(var), byteType);  // no function part: the chain's end
  EXPECT_EQ(FindArrayType(var), nullptr);
  EXPECT_EQ(GetMemberList(var), nullptr);

  TSymbol* rec = t.New(K::_tkRecord, TSymbolKind::_skType);
  // An empty list is enough to be found; the search asks whether a member list exists, not whether
  // it has entries.
  rec->Members = std::make_shared<TSymbolList>();
  var->TypeLink = rec;
  EXPECT_EQ(FindMemberListType(var), rec);
  EXPECT_EQ(GetMemberList(var), rec->Members.get());

  TSymbol* routineType = t.New(K::_tkFunction, TSymbolKind::_skType);
  routineType->FuncPart = std::make_unique<TFuncContent>();
  routineType->TypeLink = byteType;
  TSymbol* pointer = t.Pointer(routineType);
  EXPECT_TRUE(IsFunctionTyped(routineType));
  EXPECT_FALSE(IsFunctionTyped(pointer));  // a pointer to a routine is not a routine type
  EXPECT_FALSE(IsFunctionTyped(nullptr));
  EXPECT_EQ(GetRoutineResultType(routineType), byteType);
  EXPECT_EQ(FindTypeDefinition(pointer), pointer);

  TSymbol* varParam = t.New(K::_tkWord, TSymbolKind::_skVariable);
  varParam->ByReference = true;
  // A by-reference symbol is its own type definition, just like the pointer above. The ordinary
  // variable below gives null although it links to a record type.
  EXPECT_EQ(FindTypeDefinition(varParam), varParam);
  EXPECT_EQ(FindTypeDefinition(var), nullptr);
}

TEST(Symbol, RealEncoding) {
  struct TCase {
    long double X;
    uint32_t Bits;
  };
  // The exponent fills the top byte, the sign is bit 23 and the fraction takes the low 23 bits.
  // For 3.0, which is 1.5 times 2, the exponent is 127 + 1 = 0x80 and the fraction one half sets
  // bit 22, giving 0x80400000. For -1.0, bit 23 is added to 0x7F000000.
  constexpr TCase cases[] = {
      {1.0L, 0x7F000000u},
      {-1.0L, 0x7F800000u},
      {0.5L, 0x7E000000u},
      {0.0L, 0x00000000u},
      {2.0L, 0x80000000u},
      {3.0L, 0x80400000u},
      {0x1p-126L, 0x01000000u},        // smallest normal
      {0x1.fffffep127L, 0xFE7FFFFFu},  // largest IEEE single
      {0x1p128L, 0xFF000000u},         // exponent 255 is ordinary
      {0x1.fffffep128L, 0xFF7FFFFFu},  // largest PIC value
      {-0x1.fffffep128L, 0xFFFFFFFFu},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.X));
    auto s = CreateRealConstSymbol(c.X);
    EXPECT_EQ(static_cast<uint32_t>(s->GetValue()), c.Bits);
    // The encoding must leave the upper half of the 64-bit value at zero, even when its own top
    // bit is set as in 0xFF7FFFFF, so it can't be stored as a signed 32-bit number.
    EXPECT_EQ(s->GetValue() >> 32, 0);
    EXPECT_EQ(s->GetRealValue(), static_cast<double>(c.X));
  }
}

TEST(Symbol, RealConstantSymbolShape) {
  auto s = CreateRealConstSymbol(1.0L);
  EXPECT_EQ(s->Kind, TSymbolKind::_skLiteralConstant);
  EXPECT_FALSE(s->Assignable);
  // The kind is double although the stored form takes only 4 bytes; the size follows the 32-bit
  // encoding.
  EXPECT_EQ(s->TypeKind, K::_tkDouble);
  EXPECT_EQ(s->StorageType, TStorageType::_stDouble);
  EXPECT_EQ(s->Size, 4);
  EXPECT_EQ(s->MemorySpace, TMemorySpace::_msNone);
  // Byte 0 first: 00 00 00 7F.
  const uint64_t v = static_cast<uint64_t>(s->GetValue());
  EXPECT_EQ(v & 0xFF, 0x00u);
  EXPECT_EQ((v >> 24) & 0xFF, 0x7Fu);
}

TEST(Symbol, RealEncodingOutsideTheNormalRange) {
  // Beyond the largest PIC value the encoding saturates instead of wrapping the exponent.
  EXPECT_EQ(RealToPicFloat(1e39L), 0xFF7FFFFFu);
  // Saturation keeps the sign: this is the largest magnitude, 0xFF7FFFFF, with bit 23 set as well.
  EXPECT_EQ(RealToPicFloat(-1e39L), 0xFFFFFFFFu);
  EXPECT_EQ(RealToPicFloat(HUGE_VALL), 0xFF7FFFFFu);
  // The format has no code for NaN, so it is stored as plain zero.
  EXPECT_EQ(RealToPicFloat(NAN), 0u);
  // Below the smallest normal the value keeps its magnitude (exponent 0, as a subnormal).
  for (long double x : {4e-39L, 1e-40L, 0x1p-149L}) {
    SCOPED_TRACE(static_cast<double>(x));
    // The expected value is rounded to an IEEE single first, because subnormals have fewer
    // fraction bits and 1e-40 can't survive exactly.
    EXPECT_EQ(PicFloatToReal(RealToPicFloat(x)), static_cast<double>(static_cast<float>(x)));
    EXPECT_EQ(RealToPicFloat(x) >> 24, 0u);
  }
}

TEST(Symbol, PicExponent255ReadsAsTwiceExponent254) {
  // Equal fractions with neighbouring exponents differ by a factor of two. In an IEEE single,
  // exponent 255 would mean infinity or NaN, so decoding through a host float would break this.
  EXPECT_EQ(PicFloatToReal(0xFF000000u), 2 * PicFloatToReal(0xFE000000u));
  EXPECT_EQ(PicFloatToReal(0xFF400000u), 2 * PicFloatToReal(0xFE400000u));
  // The stored exponent 254 less the bias of 127 gives 2 to the power 127.
  EXPECT_EQ(PicFloatToReal(0xFE000000u), std::ldexp(1.0, 127));
}
