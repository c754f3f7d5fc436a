// Addresses of array elements the PIC layer computes at run time.
#include <gtest/gtest.h>

#include <string>

#include "compiler/core/tests/CompilerTestSupport.h"

namespace vel {
namespace {

using testing::TCompileRun;

// The address of a row reached by a variable index is a temporary of its own. Owned by the row,
// it passed for a view: the allocator gave it no place and the linker took the unit's first
// variable for it.
TEST(PascalCompilerPICAddress, RowOfATwoDimensionalArrayGetsAPlace) {
  for (const char* device : {"P16F887", "P16F1825", "P18F4520"}) {
    SCOPED_TRACE(device);
    TCompileRun<> run(device);
    run.Compile(
        "program p;\nvar first: array[5] of byte; ii, jj: byte;\n"
        "grid: array[3] of array[4] of byte;\n"
        "begin\n  ii := first[0]; jj := first[1];\n  grid[ii][jj] := 7;\nend.\n");
    ASSERT_EQ(run.CompileErrors(), "");
    int copies = 0;
    for (const auto& instr : run.Compiler.Mir().Items) {
      const TSymbol* dest = instr->Dest;
      if (instr->Op != TMirOperator::_moCopy || !dest || !dest->IsPointer ||
          dest->ScopeClass != TScopeClass::_scpTemporary)
        continue;
      ++copies;
      EXPECT_EQ(dest->Owner, nullptr) << InstToMIRText(*instr);
    }
    EXPECT_GT(copies, 0);
  }
}

// The address of a local array indexed by a variable is computed at run time into a temporary
// of its own; owned by the array, it was placed on the array itself and overwrote its first
// element.
TEST(PascalCompilerPICAddress, LocalArrayAddressGetsAPlace) {
  for (const char* device : {"P16F887", "P16F1825", "P18F4520"}) {
    SCOPED_TRACE(device);
    TCompileRun<> run(device);
    run.Compile(
        "program p;\nvar res: word;\n"
        "function F(n: byte): word;\nvar tmp: array[4] of word; jj: byte;\nbegin\n"
        "  for jj := 0 to 3 do tmp[jj] := n;\n  Result := tmp[n];\nend;\n"
        "begin\n  res := F(2);\nend.\n");
    ASSERT_EQ(run.CompileErrors(), "");
    int addresses = 0;
    for (const auto& instr : run.Compiler.Mir().Items) {
      if (instr->Op != TMirOperator::_moAddr || !instr->Dest) continue;
      ++addresses;
      EXPECT_EQ(instr->Dest->Owner, nullptr) << InstToMIRText(*instr);
    }
    EXPECT_GT(addresses, 0);
  }
}

// A field of a record passed by reference is reached through the address the parameter holds:
// the parameter is copied as it is, never dereferenced as a whole record.
TEST(PascalCompilerPICAddress, FieldOfAVarRecordUsesTheParameterAsPointer) {
  for (const char* device : {"P16F887", "P16F1825", "P18F4520"}) {
    SCOPED_TRACE(device);
    TCompileRun<> run(device);
    run.Compile(
        "program p;\ntype TPair = record lo: byte; hi: word; end;\nvar pair: TPair; res: word;\n"
        "function HighOf(var q: TPair): word;\nbegin\n  Result := q.hi;\nend;\n"
        "begin\n  res := HighOf(pair);\nend.\n");
    ASSERT_EQ(run.CompileErrors(), "");
    int copies = 0;
    for (const auto& instr : run.Compiler.Mir().Items) {
      const TSymbol* src = instr->Src1;
      if (!src || src->Name != "q") continue;
      EXPECT_EQ(instr->Op, TMirOperator::_moCopy) << InstToMIRText(*instr);
      EXPECT_TRUE(instr->Dest && instr->Dest->IsPointer) << InstToMIRText(*instr);
      ++copies;
    }
    EXPECT_EQ(copies, 1);
  }
}

}  // namespace
}  // namespace vel
