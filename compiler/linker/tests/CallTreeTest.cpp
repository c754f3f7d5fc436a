// Threads and call depths: the call-stack check, recursion, shared routines, routine pointers,
// call signatures and fixed routine addresses.
#include <gtest/gtest.h>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/linker/LinkSymbolFields.h"
#include "compiler/linker/tests/LinkFixture.h"

namespace vel {
namespace {

using ::testing::ElementsAre;
using testing::TUnitBuilder;

// Builds call graphs through the unit builder, links them and looks at the errors, the threads and
// the depth the linker leaves on each routine.
class CallTree : public testing::TLinkFixture {
 protected:
  // caller -> R1 -> ... -> Rn; returns Rn.
  TSymbol* Chain(TUnitBuilder& unit, TSymbol* caller, const std::string& prefix, int length) {
    // A length of 0 adds no routine and gives back the caller itself, so a case can hang the next
    // call straight on the entry routine.
    for (int i = 1; i <= length; ++i) {
      TSymbol* next = unit.Routine(prefix + IntToStr(i));
      unit.Call(caller, next);
      caller = next;
    }
    return caller;
  }
};

// Every interrupt can arrive while the threads of lower priority are at their deepest.
TEST_F(CallTree, CallStackHoldsTheDeepestChainOfEveryThread) {
  struct TCase {
    int MainChain;
    int IsrChain;  // -1: no interrupt routine
    bool Fits;
  };
  // The chain of main and that of the interrupt add up, and the arrival of the interrupt takes a
  // level of its own: 5 + 1 + 2 = 8 just fits the 8 levels, 6 + 1 + 2 = 9 does not. Without an
  // interrupt only the chain counts, so 8 fits and 9 fails.
  constexpr TCase cases[] = {{8, -1, true}, {9, -1, false}, {5, 2, true}, {6, 2, false}};
  UseDevice("P16F877A");  // 8 levels
  for (const TCase& c : cases) {
    SCOPED_TRACE(IntToStr(c.MainChain) + " " + IntToStr(c.IsrChain));
    // The units of the previous case hold a main and a P chain of the same names, so they have to
    // go before the new ones are built.
    FUnits.clear();
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* deepest = Chain(unit, unit.Routine("main"), "P", c.MainChain);
    if (c.IsrChain >= 0) Chain(unit, unit.Interrupt("interrupt", 4, 0), "Q", c.IsrChain);
    Link();
    if (c.Fits) {
      EXPECT_TRUE(Errors().empty()) << Errors().front();
    } else {
      EXPECT_THAT(Errors(), ElementsAre("133 Not enough RAM for call stack"));
      ASSERT_FALSE(Records.empty());
      EXPECT_EQ(Records.front()->FileName, "main.vrsc");
      // With main as the only thread, the error has to point at the declaration of the last
      // routine in the chain. With an interrupt the excess comes from two chains, and just the
      // message and the file are checked.
      if (c.IsrChain < 0) {
        EXPECT_EQ(Records.front()->Line, deepest->DeclLine);
      }
    }
  }
}

TEST_F(CallTree, EveryLibraryMayBringEntryRoutines) {
  UseDevice("P16F877A");
  Unit("main.vrsc").Routine("main");
  TUnitBuilder& isr = Unit("isr.vrsc");
  // No call leads from main to this unit: the interrupt routine gets its thread for being an entry
  // routine, and brings Handler along.
  isr.Call(isr.Interrupt("interrupt", 4, 0), isr.Routine("Handler"));
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  // There is one thread per entry routine, main's first, and the entry routine stands at index 0
  // of its thread. The second thread has two members, the interrupt routine and Handler.
  ASSERT_EQ(FLinker.Threads().size(), 2u);
  EXPECT_EQ(FLinker.Threads()[0][0]->Name, "main");
  EXPECT_EQ(FLinker.Threads()[1][0]->Name, "interrupt");
  EXPECT_EQ(FLinker.Threads()[1].size(), 2u);
}

TEST_F(CallTree, RecursionIsError64NamingTheRoutine) {
  UseDevice("P16F877A");
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* self = unit.Routine("Self");
  unit.Call(unit.Routine("main"), self);
  unit.Call(self, self);
  Link();
  // ElementsAre asks for exactly one error, so the cycle may not be reported once for the call
  // from main and again for the call Self makes to itself.
  EXPECT_THAT(Errors(), ElementsAre("64 Recursion or cross-calling of 'Self'"));
}

TEST_F(CallTree, CrossCallingAndCallingAnInterruptRoutineAreError64) {
  UseDevice("P16F877A");
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  TSymbol* a = unit.Routine("A");
  TSymbol* b = unit.Routine("B");
  TSymbol* isr = unit.Interrupt("interrupt", 4, 0);
  unit.Call(main, a);
  unit.Call(a, b);
  unit.Call(b, a);
  // An interrupt routine is the root of a thread of its own; a call to it from main is reported
  // with the same error as a cycle, although no cycle exists here.
  unit.Call(main, isr);
  Link();
  const std::vector<std::string> errors = Errors();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(std::find(errors.begin(), errors.end(), "64 Recursion or cross-calling of 'interrupt'"),
            errors.end());
  // The cycle A, B, A may be reported under either name, so the check does not depend on which of
  // the two the linker names.
  EXPECT_TRUE(
      std::find(errors.begin(), errors.end(), "64 Recursion or cross-calling of 'A'") != errors.end() ||
      std::find(errors.begin(), errors.end(), "64 Recursion or cross-calling of 'B'") != errors.end());
}

// A routine of two threads is kept in the first, at the greater of its two depths.
TEST_F(CallTree, SharedRoutineKeepsItsGreatestDepthInTheFirstThread) {
  struct TCase {
    int MainChain;  // routines between main and the shared routine
    int IsrChain;
    int Depth;
  };
  // Entry routines count as depth 0 in both threads. In the first case main, P1, P2, Shared gives
  // 3 against 1 from the interrupt; in the second main gives 1 and the interrupt's chain 3. The
  // second case shows that the depth may come from the interrupt while the routine still stays in
  // main's thread.
  constexpr TCase cases[] = {{2, 0, 3}, {0, 2, 3}};
  UseDevice("P16F877A");
  for (const TCase& c : cases) {
    SCOPED_TRACE(IntToStr(c.MainChain) + " " + IntToStr(c.IsrChain));
    FUnits.clear();
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* shared = unit.Routine("Shared");
    unit.Call(Chain(unit, unit.Routine("main"), "P", c.MainChain), shared);
    unit.Call(Chain(unit, unit.Interrupt("interrupt", 4, 0), "Q", c.IsrChain), shared);
    Link();
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    const std::vector<TSymbolList>& threads = FLinker.Threads();
    ASSERT_EQ(threads.size(), 2u);
    const auto in = [](const TSymbolList& thread, const std::string& name) {
      return std::any_of(thread.begin(), thread.end(), [&](const TSymbol* r) { return r->Name == name; });
    };
    EXPECT_TRUE(in(threads[0], "Shared"));
    EXPECT_FALSE(in(threads[1], "Shared"));
    // For a linked routine MemberOffset holds its call depth.
    EXPECT_EQ(Linked("Shared")->MemberOffset, c.Depth);
  }
}

// A call through a routine pointer reaches every routine whose address is taken and whose
// signature matches, one level deeper on PIC16 and two on the other families; also when the
// pointer's routine type is reached through a named type, and when the routine is called
// directly as well.
TEST_F(CallTree, PointerCallReachesAddressTakenRoutinesOfItsSignature) {
  struct TCase {
    const char* Device;
    int32_t Depth;
    bool ThroughNamedType;
    bool CalledDirectly;
  };
  // The last case also calls Matching directly, which alone would put it at depth 1; the greater
  // depth of 2 through the pointer has to win.
  constexpr TCase cases[] = {
      {"P16F877A", 1, false, false}, {"P18F4520", 2, false, false}, {"P16F1827", 2, false, false},
      {"P16F877A", 1, true, false},  {"P18F4520", 2, true, false},  {"P18F4520", 2, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + (c.ThroughNamedType ? " through a named type" : "") +
                 (c.CalledDirectly ? ", called directly" : ""));
    UseDevice(c.Device);
    FUnits.clear();
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* main = unit.Routine("main");
    TSymbol* matching = unit.Routine("Matching");
    unit.Param(matching, "v", 1);
    TSymbol* other = unit.Routine("Other");
    // Both routines have their address taken below, so only the parameter, a word here and a
    // single byte in Matching, keeps Other out of the pointer's reach.
    unit.Param(other, "w", 2)->TypeKind = TSymbolTypeKind::_tkWord;
    unit.TakeAddress(matching);
    unit.TakeAddress(other);
    TSymbol* pointer = unit.Global("fp", 2);
    pointer->TypeKind = TSymbolTypeKind::_tkPointer;
    UpdateStorageType(*pointer);
    pointer->IsPointer = true;
    TSymbol* type = unit.RoutineType();
    unit.Param(type, "a", 1);
    // Two links are wrapped around the routine type, so following a single one does not arrive at
    // the signature.
    pointer->TypeLink = c.ThroughNamedType ? unit.TypeLinkTo(unit.TypeLinkTo(type)) : type;
    if (c.CalledDirectly) unit.Call(main, matching);
    // The callee is the variable, not a routine: this reference is what the linker has to replace
    // by the matching routines.
    unit.Call(main, pointer);
    Link();
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    // Linked gives null for a routine that did not get into the program, so this has to hold
    // before the depth is read. For Other that null is the expected result.
    ASSERT_NE(Linked("Matching"), nullptr);
    EXPECT_EQ(Linked("Matching")->MemberOffset, c.Depth);
    EXPECT_EQ(Linked("Other"), nullptr);
  }
}

// Data whose fields or elements are routine pointers reaches the address-taken routines of
// their signatures as a routine pointer does, from a routine that calls through a pointer: a
// record, an array of records, an array of routine pointers; a record holding only a pointer to
// data reaches none, nor does a record used by a routine that makes no call through a pointer
// (it only reads the record or hands its address on).
TEST_F(CallTree, FieldsAndElementsHoldingRoutinePointersReachTheirRoutines) {
  enum class THolder { Record, ArrayOfRecords, ArrayOfPointers, DataPointerRecord };
  struct TCase {
    THolder Holder;
    const char* Name;
    bool CallsThrough;
    bool Reaches;
  };
  // The first and the last case use the same record and differ only in the call through a pointer,
  // so that call alone decides whether Handler is linked.
  constexpr TCase cases[] = {{THolder::Record, "record", true, true},
                             {THolder::ArrayOfRecords, "array of records", true, true},
                             {THolder::ArrayOfPointers, "array of routine pointers", true, true},
                             {THolder::DataPointerRecord, "record with a data pointer", true, false},
                             {THolder::Record, "record without a call through a pointer", false, false}};
  using K = TSymbolTypeKind;
  UseDevice("P18F4520");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FUnits.clear();
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* main = unit.Routine("main");
    TSymbol* handler = unit.Routine("Handler");
    unit.Param(handler, "v", 1);
    TSymbol* other = unit.Routine("Other");
    unit.Param(other, "w", 2)->TypeKind = K::_tkWord;
    unit.TakeAddress(handler);
    unit.TakeAddress(other);
    TSymbol* routineType = unit.RoutineType();
    unit.Param(routineType, "a", 1);

    TSymbol* pointer = unit.Type(K::_tkPointer, 4);
    pointer->IsPointer = true;
    // The pointer to a byte keeps the record's layout the same, so only the type it leads to makes
    // the difference.
    pointer->TypeLink = c.Holder == THolder::DataPointerRecord ? unit.Type(K::_tkByte, 1) : routineType;
    TSymbol* id = unit.Type(K::_tkByte, 1);
    // On a field MemberOffset is its place in the record, not a call depth: the id takes byte 0
    // and the pointer bytes 1 to 4, which makes the record's size of 5.
    pointer->MemberOffset = 1;
    TSymbol* record = unit.Type(K::_tkRecord, 5);
    record->Members = std::make_shared<TSymbolList>(TSymbolList{id, pointer});
    TSymbol* array = unit.Type(K::_tkArray, 0);
    array->ArrayPart = std::make_unique<TArrayContent>();
    array->ArrayPart->SetHigh(2);
    array->TypeLink = c.Holder == THolder::ArrayOfPointers ? pointer : record;
    // The size can be set only once the element type is chosen. A high bound of 2 means three
    // elements, so it is 3 * 4 = 12 for the routine pointers and 3 * 5 = 15 for the records.
    array->Size = 3 * array->TypeLink->Size;

    const bool isArray = c.Holder == THolder::ArrayOfRecords || c.Holder == THolder::ArrayOfPointers;
    TSymbol* data = unit.Global("objects", isArray ? array->Size : record->Size);
    data->TypeKind = isArray ? K::_tkArray : K::_tkRecord;
    UpdateStorageType(*data);
    data->TypeLink = isArray ? array : record;
    unit.Call(main, data);
    // Calling ____DoIFC is what shows that main calls through a pointer. In the case without it
    // main still refers to the data, yet Handler must stay out of the program.
    if (c.CallsThrough) unit.Call(main, unit.Routine("____DoIFC"));
    Link();
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_EQ(Linked("Handler") != nullptr, c.Reaches);
    if (c.Reaches) {
      // The depth is the one a plain routine pointer gives on this device, two levels below main,
      // whether the pointer sits in a record or in an array.
      EXPECT_EQ(Linked("Handler")->MemberOffset, 2);
    }
    EXPECT_EQ(Linked("Other"), nullptr);
  }
}

// A routine whose address a routine only takes is linked one level below it; reaching a routine of
// the tree again through a taken address is no recursion, calls among the routines below still are.
TEST_F(CallTree, TakenAddressLinksTheRoutineWithoutCountingAsACall) {
  enum class TBack { Address, Call, RecursionBelow };
  struct TCase {
    const char* Name;
    TBack Back;
    int32_t FirstDepth;
  };
  // First starts at depth 1, called by main, and Second follows at 2. When Second only takes the
  // address of First, First stays at 1; when it calls First, that call puts First at 3. The 0 of
  // the last case is not compared, as that link has to fail.
  constexpr TCase cases[] = {{"addresses both ways", TBack::Address, 1},
                             {"address, then a call back", TBack::Call, 3},
                             {"recursion below the address", TBack::RecursionBelow, 0}};
  UseDevice("P16F877A");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FUnits.clear();
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* main = unit.Routine("main");
    TSymbol* first = unit.Routine("First");
    TSymbol* second = unit.Routine("Second");
    unit.Call(main, first);
    first->AddAddressReference(second);
    if (c.Back == TBack::Address) second->AddAddressReference(first);
    if (c.Back == TBack::Call) unit.Call(second, first);
    if (c.Back == TBack::RecursionBelow) {
      TSymbol* third = unit.Routine("Third");
      // Second is reached only through its address, but Second and Third call each other, and this
      // cycle of real calls must still be found.
      unit.Call(second, third);
      unit.Call(third, second);
    }
    Link();
    if (c.Back == TBack::RecursionBelow) {
      ASSERT_FALSE(Errors().empty());
      EXPECT_NE(Errors().front().find("Recursion or cross-calling"), std::string::npos) << Errors().front();
      continue;
    }
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    ASSERT_NE(Linked("Second"), nullptr);
    EXPECT_EQ(Linked("First")->MemberOffset, c.FirstDepth);
    // Second stays at 2 even where First is moved down to 3: the address reference from First is
    // not followed a second time, which would push both routines down without end.
    EXPECT_EQ(Linked("Second")->MemberOffset, 2);
  }
}

TEST_F(CallTree, CallSignatureMustMatchTheCalledRoutine) {
  struct TCase {
    uint8_t ParamCode;
    bool Matches;
  };
  // void(byte) in data space: result 16 (void), parameter 0 (byte), space 3.
  constexpr TCase cases[] = {{0, true}, {1, false}};
  UseDevice("P16F877A");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ParamCode);
    FUnits.clear();
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* main = unit.Routine("main");
    TSymbol* helper = unit.Routine("Helper");
    unit.Param(helper, "v", 1);
    unit.Call(main, helper);
    // The line is set so that the error can be traced to the call; a mismatch is expected there
    // and not at the declaration of Helper.
    TCodeStruct call{.Opcode = Opc(TP16Op::CALL), .Line = 7};
    call.SetKinds(TOperandKind::_okRamSymbol);
    unit.Code(main, call, helper);
    // The signature follows its call as records of its own. After this head, the next record
    // carries the codes in its Opcode, OperandKinds and FileIndex fields: result 16, the parameter
    // under test and space 3. Helper takes a byte, code 0, so a parameter code of 1 must not
    // match.
    unit.Code(main, {.RecordKind = TCodeRecordKind::_crSignature, .Value2 = 3});
    unit.Code(main, {.Opcode = 16,
                     .OperandKinds = c.ParamCode,
                     .RecordKind = TCodeRecordKind::_crSignature,
                     .FileIndex = 3});
    Link();
    if (c.Matches) {
      EXPECT_TRUE(Errors().empty()) << Errors().front();
    } else {
      EXPECT_THAT(
          Errors(),
          ElementsAre("138 Call signature does not match the function definition signature 'Helper'"));
      EXPECT_EQ(Records.front()->Line, 7);
    }
  }
}

TEST_F(CallTree, SignatureAfterACallToAFixedAddressIsDropped) {
  UseDevice("P16F877A");
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  // The call goes to a bare address without a symbol, so there is no definition whose signature
  // could be compared. The link has to succeed, and the signature record must be gone from main's
  // code afterwards.
  TCodeStruct call{.Opcode = Opc(TP16Op::CALL), .Value1 = 0x123};
  call.SetKinds(TOperandKind::_okAbsolute);
  unit.Code(main, call);
  unit.Code(main, {.RecordKind = TCodeRecordKind::_crSignature, .Value2 = 2});
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  const std::vector<TCodeStruct*>& code = *Linked("main")->FuncPart->Code;
  EXPECT_EQ(
      std::count_if(code.begin(), code.end(),
                    [](const TCodeStruct* r) { return r->RecordKind == TCodeRecordKind::_crSignature; }),
      0);
}

TEST_F(CallTree, OrgPlacesARoutineAndMayNotMoveAPlacedOne) {
  UseDevice("P16F877A");
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  TSymbol* placed = unit.Routine("Placed");
  TSymbol* fixed = unit.Routine("Fixed");
  // An address set before the link makes the routine a placed one, which the origin of 0x400 below
  // contradicts; Placed has none yet and may take its origin.
  fixed->Address = 0x300;
  unit.Call(main, placed);
  unit.Call(main, fixed);
  unit.Origin("Placed", 0x200);
  unit.Origin("Fixed", 0x400);
  Link();
  EXPECT_THAT(Errors(), ElementsAre("11 'attempt to change org for function Fixed' ''"));
  // The error about Fixed does not keep the other origin from being applied.
  EXPECT_EQ(Linked("Placed")->Address, 0x200);
}

}  // namespace
}  // namespace vel
