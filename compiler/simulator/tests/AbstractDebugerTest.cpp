/*
 * Tests a debug session through TPic16Simulator, together with the range list on its own. The RAM
 * and cycle tests drive a bare simulator. The model tests first fill Symbols and Variables by hand
 * or build code records, then call LoadDebugModel, and only then look at watches, scopes, offsets
 * and the address map. That order matters, because the load works on the symbols present when it
 * is called. MakeDebugFile supplies the device name and records, so no assembler has to run.
 */
#include "compiler/simulator/AbstractDebuger.h"

#include <gtest/gtest.h>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/RamArrayList.h"
#include "compiler/simulator/tests/GpasmProgram.h"

namespace vel {
namespace {

TEST(RamArrayList, FirstRangeWinsAndOutsideIsZero) {
  TRamArrayList ram;
  ram.AddRange(0x10, 0x1F);
  ram.AddRange(0x00, 0x3F);
  ram.WriteByte(0x10, 7);
  ram.WriteByte(0x40, 9);  // outside: ignored
  EXPECT_EQ(ram.ReadByte(0x10), 7);
  // The second range starts at 0, so its index 0x10 is also address 0x10, which both ranges hold.
  EXPECT_EQ(ram.Range(1).Bytes[0x10], 0) << "the overlapping second range is not written";
  EXPECT_EQ(ram.ReadByte(0x40), 0);
  // As unsigned, -1 is 0xFFFFFFFF and lies above both ranges.
  EXPECT_EQ(ram.ReadByte(-1), 0) << "addresses compare unsigned";
  ram.Clear();
  EXPECT_EQ(ram.ReadByte(0x10), 0);
}

TEST(AbstractDebuger, KeepsPreviousValuesOfWrites) {
  TPic16Simulator sim;
  sim.WriteRam(0x20, 5);
  sim.WriteRam(0x20, 9);
  EXPECT_EQ(sim.ReadPreviousRam(0x20), 5);
  EXPECT_TRUE(sim.IsRamChanged(0x20));
  // Writing 9 over 9 ends the changed state, since the value before this write was 9 as well.
  sim.WriteRam(0x20, 9);
  EXPECT_FALSE(sim.IsRamChanged(0x20));
}

TEST(AbstractDebuger, ReadRamBlock) {
  TPic16Simulator sim;
  sim.WriteRam(0x30, 1);
  sim.WriteRam(0x31, 2);
  sim.WriteRam(0x32, 3);
  uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  // A count of zero is refused with -1 and the buffer keeps its fill.
  EXPECT_EQ(sim.ReadRamBlock(0x30, 0, buffer), -1);
  EXPECT_EQ(buffer[0], 0xEE);
  EXPECT_EQ(sim.ReadRamBlock(0x30, 3, buffer), 0);
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[2], 3);
  // The 0xEE fill shows that a read of three bytes does not touch the fourth.
  EXPECT_EQ(buffer[3], 0xEE);
}

TEST(AbstractDebuger, SignExtendAndCycles) {
  struct TCase {
    int32_t Value;
    int Bits;
    int32_t Result;
  };
  // The top bit of the given width is the sign: 0xFE in 8 bits is 254 - 256 = -2, and 0x400 in 11
  // bits is 1024 - 2048 = -1024. 0x7F and 0x3FF are the largest values that stay positive.
  constexpr TCase cases[] = {{0xFE, 8, -2}, {0x7F, 8, 127}, {0x400, 11, -1024}, {0x3FF, 11, 1023}};
  for (const TCase& c : cases) {
    int32_t v = c.Value;
    TAbstractDebuger::SignExtend(v, c.Bits);
    EXPECT_EQ(v, c.Result) << c.Value;
  }
  TPic16Simulator sim;
  sim.AddCycles(1);
  // The result is the running total, 1 + 2 = 3, while LastCycles holds just the latest amount.
  EXPECT_EQ(sim.AddCycles(2), 3);
  EXPECT_EQ(sim.LastCycles, 2);
  EXPECT_EQ(sim.CycleTotal, 3);
}

TEST(AbstractDebuger, OperationsOfHardwareSessionsRaise) {
  TPic16Simulator sim;
  EXPECT_THROW(sim.ReadEeprom(), EAbstractError);
  EXPECT_THROW(sim.WriteEeprom(), EAbstractError);
  EXPECT_TRUE(sim.CanAddBreakpoint());
  EXPECT_FALSE(sim.IsBusy());
}

// A debug-file model with symbols: what the reader leaves in Symbols and Variables.
struct TSymbolsFixture {
  TPic16Simulator Sim;
  TSymbol* Add(std::string name, TSymbolKind kind, TSymbolTypeKind type, int32_t address = -1,
               bool variable = true) {
    Sim.Symbols.push_back(std::make_unique<TSymbol>());
    // Symbols owns the object through a unique_ptr, so this raw pointer stays valid when the
    // vector grows.
    TSymbol* s = Sim.Symbols.back().get();
    // Copied here because the next statement moves the string away.
    s->Name = name;
    s->AsmName = std::move(name);
    s->Kind = kind;
    s->TypeKind = type;
    s->Address = address;
    if (variable) Sim.Variables.push_back(s);
    return s;
  }
};

TEST(AbstractDebuger, WatchEntriesForVariablesAndStructuredConstants) {
  TSymbolsFixture f;
  f.Add("Counter", TSymbolKind::_skVariable, TSymbolTypeKind::_tkByte, 0x20);
  f.Add("Table", TSymbolKind::_skConstant, TSymbolTypeKind::_tkArray, 0x100);
  f.Add("Limit", TSymbolKind::_skConstant, TSymbolTypeKind::_tkByte);
  f.Add("Main", TSymbolKind::_skFunction, TSymbolTypeKind::_tkFunction, 0x10, false);
  f.Add("TPoint", TSymbolKind::_skType, TSymbolTypeKind::_tkRecord, -1, false);
  f.Sim.LoadDebugModel(testing::MakeDebugFile({}), {"main.vrsc"});
  // The two are Counter and the array constant Table. The byte constant Limit gets no entry, and
  // Main and TPoint were not put in Variables.
  EXPECT_EQ(f.Sim.Watches->Count(), 2);
  EXPECT_NE(f.Sim.FindWatch("TABLE"), nullptr) << "found whatever the case";
  EXPECT_EQ(f.Sim.FindWatch("Limit"), nullptr);
  EXPECT_EQ(f.Sim.FindWatch("Nothing"), nullptr);
  // The address lookup ignores case too: the symbol was added as Counter.
  EXPECT_EQ(f.Sim.GetVariableAddress("counter"), 0x20);
  ASSERT_EQ(f.Sim.Routines.size(), 1u);
  EXPECT_EQ(f.Sim.Types.IndexOf("TPoint"), 0);
  // This name is the default device of MakeDebugFile.
  EXPECT_EQ(f.Sim.McuName, "P16F877A");
}

TEST(AbstractDebuger, LocalsGetFrameOffsetsAndScopes) {
  TSymbolsFixture f;
  TSymbol* routine = f.Add("Sum", TSymbolKind::_skFunction, TSymbolTypeKind::_tkFunction, 0x40);
  routine->Size = 0x10;
  routine->FuncPart = std::make_unique<TFuncContent>();
  TSymbol* a = f.Add("Sum_a", TSymbolKind::_skVariable, TSymbolTypeKind::_tkWord, 0x30);
  TSymbol* p = f.Add("Sum_p", TSymbolKind::_skVariable, TSymbolTypeKind::_tkByte, 0x32);
  // The owner ties both variables to the routine, whose code range becomes their scope.
  for (TSymbol* v : {a, p}) v->Owner = routine;
  a->StorageClass = TStorageClass::_scAuto;
  a->Size = 2;
  p->Size = 1;
  routine->FuncPart->Locals->push_back(a);
  routine->FuncPart->Params->push_back(p);
  TSymbol* linear = f.Add("Big", TSymbolKind::_skVariable, TSymbolTypeKind::_tkArray, 0xA0);
  linear->MemorySpace = TMemorySpace::_msLdm;
  f.Sim.LoadDebugModel(testing::MakeDebugFile({}), {"main.vrsc"});
  // Offset 2 is the size of the auto local a, which takes the first two bytes of the frame.
  EXPECT_EQ(p->FrameOffset, 2);
  const TWatchClass* w = f.Sim.Watches->FindEntry("Sum_p");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ScopeStart, 0x40);
  // The end is inclusive: start 0x40 plus size 0x10 minus 1 is 0x4F.
  EXPECT_EQ(w->ScopeEnd, 0x4F);
  EXPECT_EQ(f.Sim.Watches->FindEntry("Counter"), nullptr);
  EXPECT_EQ(linear->Address, 0x2000 + 80);  // 0xA0 is the first byte of bank 1's 80
}

TEST(AbstractDebuger, ReloadLeavesNoWatchOfTheFirstFile) {
  TSymbolsFixture f;
  f.Add("Old", TSymbolKind::_skVariable, TSymbolTypeKind::_tkByte, 0x20);
  f.Sim.LoadDebugModel(testing::MakeDebugFile({}), {"a.vrsc"});
  // Drops the pointers but leaves Symbols alone. Without this the second load would still find Old
  // among the variables and the test would prove nothing.
  f.Sim.Variables.clear();
  f.Add("New", TSymbolKind::_skVariable, TSymbolTypeKind::_tkByte, 0x21);
  f.Sim.LoadDebugModel(testing::MakeDebugFile({}), {"b.vrsc"});
  EXPECT_EQ(f.Sim.FindWatch("Old"), nullptr);
  EXPECT_NE(f.Sim.FindWatch("New"), nullptr);
}

TEST(AbstractDebuger, AddressMapFromRecords) {
  using testing::MakeAddressRecord;
  using testing::MakeP16Record;
  TPic16Simulator sim;
  // The address record moves to byte 0x100, and each instruction record after it takes two bytes.
  // The last one names unit 5 although two unit names are passed.
  const std::vector<TDebugCodeStruct> records = {MakeAddressRecord(0x100), MakeP16Record(0x0000, 7, 256, 0),
                                                 MakeP16Record(0x0000, 8, 256, 5)};
  sim.LoadDebugModel(testing::MakeDebugFile(records), {"main.vrsc", "lib.vrsc"});
  // The map is indexed by byte address: two instructions from 0x100 end at 0x104. Each is entered
  // at its first byte, so 0x101 stays null like the gap below 0x100.
  ASSERT_EQ(sim.AddressMap.size(), 0x104u);
  for (int i = 0; i < 0x100; ++i) ASSERT_EQ(sim.AddressMap[static_cast<std::size_t>(i)], nullptr) << i;
  EXPECT_NE(sim.AddressMap[0x100], nullptr);
  EXPECT_EQ(sim.AddressMap[0x101], nullptr);
  EXPECT_EQ(sim.AddressMap[0x102]->Line, 8);
  ASSERT_EQ(sim.LineIndex.size(), 2u);
  EXPECT_EQ(sim.LineIndex[1], (std::pair<std::string, int32_t>{"main.vrsc", 8}))
      << "a unit index beyond the names is filed under the first name";
}

TEST(AbstractDebuger, DamagedAddressRecordsStayInsideProgramMemory) {
  using testing::MakeAddressRecord;
  using testing::MakeP16Record;
  TPic16Simulator sim;
  std::string error;
  sim.OnError = [&](const std::string& text) { error = text; };
  const std::vector<TDebugCodeStruct> records = {
      MakeP16Record(0x0000, 1, 256, 0), MakeAddressRecord(0x7FFFFFFF), MakeP16Record(0x0000, 2, 256, 0)};
  sim.LoadDebugModel(testing::MakeDebugFile(records), {"main.vrsc"});
  // The first instruction alone is mapped, at bytes 0 and 1. The jump to 0x7FFFFFFF must not grow
  // the map to that size; it is reported through OnError instead.
  EXPECT_EQ(sim.AddressMap.size(), 2u);
  EXPECT_EQ(error, "Simulator Error: the debug file places code outside program memory");
}

}  // namespace
}  // namespace vel
