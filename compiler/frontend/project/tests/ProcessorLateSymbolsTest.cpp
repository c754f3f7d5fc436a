// The data symbols of a device library made when first asked for equal those read at once.
#include <gtest/gtest.h>

#include <string>

#include "compiler/frontend/library/VlbDataNames.h"
#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/library/tests/SameSymbol.h"
#include "compiler/frontend/project/Processor.h"

namespace vel {
namespace {

// The literals are joined at compile time, so VEL_BIN_DIR has to expand to a string literal.
const std::string DefsFolder = VEL_BIN_DIR "/Defs/";

TEST(ProcessorLateSymbols, DeviceLibrarySymbolsMadeLateEqualThoseReadAtOnce) {
  struct TCase {
    const char* Device;
    bool Unallocate;
  };
  for (const TCase& c : {TCase{"P16F877A", false}, TCase{"P16F1825", true}, TCase{"P18F4520", false},
                         TCase{"P18F4520", true}}) {
    SCOPED_TRACE(std::string(c.Device) + (c.Unallocate ? " unallocated" : ""));
    const std::string path = DefsFolder + c.Device + ".vlb";
    // Each reader fills its own owner list, so equal symbols have different addresses in the two
    // sets and have to be compared by content.
    TSymbolOwnerList eagerOwner, lateOwner;
    TVlbReader eager(eagerOwner), late(lateOwner);
    eager.BuildHints = late.BuildHints = false;
    TStringList eagerData, eagerTypes, eagerRoutines, lateTypes, lateRoutines;
    TVlbDataNames lateData;
    lateData.SetHashed(true);
    // The readers get the same settings and differ only in the data list: a plain string list
    // makes the symbols at once, a TVlbDataNames leaves them for later.
    eager.SetNameLists(&eagerData, &eagerTypes, &eagerRoutines);
    late.SetNameLists(&lateData, &lateTypes, &lateRoutines);
    ASSERT_EQ(eager.LoadSymbols(path, c.Unallocate), 0);
    ASSERT_EQ(late.LoadSymbols(path, c.Unallocate), 0);
    EXPECT_EQ(late.MismatchCount, eager.MismatchCount);
    EXPECT_EQ(lateRoutines.Count(), eagerRoutines.Count());
    EXPECT_EQ(lateTypes.Count(), eagerTypes.Count());
    ASSERT_EQ(lateData.Count(), eagerData.Count());

    // A null object marks an entry whose symbol has not been made yet. The count goes up here and
    // down again after the link names are read, so it returns to 0 only if AsmName made no symbol.
    int deferred = 0;
    for (int i = 0; i < eagerData.Count(); ++i)
      if (!lateData.Objects(i)) ++deferred;
    // Most of a device's registers and bits wait; looking up link names makes none of them.
    EXPECT_GT(deferred, eagerData.Count() / 2);
    for (int i = 0; i < eagerData.Count(); ++i)
      EXPECT_EQ(lateData.AsmName(i), static_cast<const TSymbol*>(eagerData.Objects(i))->AsmName);
    for (int i = 0; i < eagerData.Count(); ++i)
      if (!lateData.Objects(i)) --deferred;
    EXPECT_EQ(deferred, 0);

    // Going from last to first asks for symbols against the list order, so an entry may already
    // have been made as the owner of a later one.
    for (int i = eagerData.Count() - 1; i >= 0; --i) {
      SCOPED_TRACE(eagerData[i]);
      const auto* eagerSymbol = static_cast<const TSymbol*>(eagerData.Objects(i));
      EXPECT_EQ(lateData[i], eagerData[i]);
      TSymbol* s = lateData.Symbol(i);
      ASSERT_NE(s, nullptr);
      // The same pointer from a second call and from Objects shows that the symbol was stored, not
      // made again.
      EXPECT_EQ(lateData.Symbol(i), s);
      EXPECT_EQ(lateData.Objects(i), s);
      testing::ExpectSameSymbol(*s, *eagerSymbol);
      // An owner that is itself a public name is that entry's symbol, made once.
      if (!s->Owner) continue;
      const int owner = eagerData.IndexOf(eagerSymbol->Owner->Name);
      // The name alone does not prove that the entry is the owner, so the eager pointers are
      // compared before the late ones are expected to match.
      if (owner >= 0 && eagerData.Objects(owner) == eagerSymbol->Owner) {
        EXPECT_EQ(lateData.Symbol(owner), s->Owner);
      }
    }
  }
}

TEST(ProcessorLateSymbols, ReloadedDefinitionMakesItsSymbolsAfresh) {
  TProcessor processor;
  processor.ProgramFolder = VEL_BIN_DIR "/";
  processor.SetMcuName("P18F4520");
  processor.CodeInsight = false;
  // The second round needs the same processor: the null object expected after each load shows that
  // the symbol made in the first round was dropped.
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(processor.LoadMcuDefinition());
    const int index = processor.DataNames.IndexOf("INTCON");
    ASSERT_GE(index, 0);
    EXPECT_EQ(processor.DataNames.Objects(index), nullptr);
    const TSymbol* s = processor.DataNames.Symbol(index);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name, "INTCON");
    EXPECT_EQ(s->Address, 0xFF2);
  }
}

}  // namespace
}  // namespace vel
