#include <gtest/gtest.h>

#include "compiler/core/tests/CompilerFixture.h"
#include "compiler/frontend/mcu/McuInfo.h"

namespace vel::test {
namespace {

class TPicLayer : public testing::Test {
 protected:
  TPicLayer() {
    Compiler.SetOnMessage([this](std::unique_ptr<TErrorStructure> record) { Records.push_back(*record); });
  }

  std::array<uint8_t, 4> Bytes(long double x) {
    const auto value = static_cast<uint64_t>(Compiler.NewRealConstant(x)->Value);
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
  }

  TTestCompiler Compiler;
  std::vector<TErrorStructure> Records;
};

TEST_F(TPicLayer, RealConstantsUseThePicLayout) {
  EXPECT_EQ(Bytes(0), (std::array<uint8_t, 4>{0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Bytes(1.0L), (std::array<uint8_t, 4>{0x00, 0x00, 0x00, 0x7F}));
  EXPECT_EQ(Bytes(-1.0L), (std::array<uint8_t, 4>{0x00, 0x00, 0x80, 0x7F}));
  EXPECT_TRUE(Records.empty());
}

TEST_F(TPicLayer, RealConstantsRoundTrip) {
  for (long double x : {1.0L, -2.5L, 0.15625L, 3.0e38L, 5e38L, -6.5e38L, 1.2e-38L}) {
    SCOPED_TRACE(static_cast<double>(x));
    TSymbol* constant = Compiler.NewRealConstant(x);
    constant->SetTypeKind(TSymbolTypeKind::_tkReal);
    const double back = Compiler.GetRealConstantValue(constant);
    EXPECT_NEAR(back / static_cast<double>(x), 1.0, 1e-7);
  }
  // Above the single-precision range the exponent byte is one higher than for half the value.
  EXPECT_EQ(Bytes(5e38L)[3], Bytes(2.5e38L)[3] + 1);
  EXPECT_TRUE(Records.empty());
}

TEST_F(TPicLayer, RealConstantsOutOfRangeAreError305) {
  for (long double x : {1e-39L, 7e38L, -7e38L}) {
    SCOPED_TRACE(static_cast<double>(x));
    Records.clear();
    EXPECT_EQ(Compiler.NewRealConstant(x)->Value, 0);
    ASSERT_EQ(Records.size(), 1u);
    EXPECT_EQ(Records[0].Number, 305);
    EXPECT_EQ(Records[0].Text, "Argument is out of range \"\"");
  }
}

// Just above the single-precision maximum the value rounds to exponent 255; past the largest
// value the layout holds it is out of range rather than a wrapped exponent byte.
TEST_F(TPicLayer, RealConstantsAtTheTopOfTheRange) {
  EXPECT_EQ(Bytes(3.4028237e38L), (std::array<uint8_t, 4>{0x00, 0x00, 0x00, 0xFF}));
  EXPECT_EQ(Bytes(-3.4028237e38L), (std::array<uint8_t, 4>{0x00, 0x00, 0x80, 0xFF}));
  EXPECT_EQ(Bytes(6.8056469e38L), (std::array<uint8_t, 4>{0xFF, 0xFF, 0x7F, 0xFF}));
  EXPECT_TRUE(Records.empty());
  EXPECT_EQ(Bytes(6.8056472e38L), (std::array<uint8_t, 4>{0x00, 0x00, 0x00, 0x00}));
  ASSERT_EQ(Records.size(), 1u);
  EXPECT_EQ(Records[0].Number, 305);
}

TEST_F(TPicLayer, MergeMemorySpaceFollowsTheTable) {
  using M = TMemorySpace;
  struct TCase {
    M Requested;
    M Current;
    bool Force;
    M Result;
    bool Error;
  };
  constexpr TCase cases[] = {
      {M::_msRx, M::_msNone, false, M::_msRx, false},    {M::_msRx, M::_msData, false, M::_msData, true},
      {M::_msSfr, M::_msData, true, M::_msSfr, false},   {M::_msSfr, M::_msData, false, M::_msData, false},
      {M::_msSfr, M::_msCode, false, M::_msCode, true},  {M::_msData, M::_msSfr, false, M::_msSfr, false},
      {M::_msData, M::_msRx, false, M::_msRx, true},     {M::_msCode, M::_msNone, false, M::_msCode, false},
      {M::_msCode, M::_msData, false, M::_msData, true}, {M::_msLdm, M::_msData, false, M::_msData, false},
      {M::_msLdm, M::_msSfr, false, M::_msSfr, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Requested) * 10 + static_cast<int>(c.Current));
    Records.clear();
    TQualifierRecord record;
    record.MemorySpace = c.Current;
    Compiler.MergeMemorySpace(c.Requested, record, c.Force);
    EXPECT_EQ(record.MemorySpace, c.Result);
    EXPECT_EQ(!Records.empty(), c.Error);
    if (c.Error) {
      EXPECT_EQ(Records[0].Number, 377);
    }
    EXPECT_EQ(record.Qualifier,
              c.Requested == M::_msCode ? TTypeQualifier::_tqConst : TTypeQualifier::_tqNone);
  }
}

TEST_F(TPicLayer, VarParameterSizeDependsOnTheFamily) {
  TSymbol param;
  param.ByReference = true;
  TMcuInfoPIC16 pic16;
  pic16.Family = 0;
  Compiler.SetMcuInfo(&pic16);
  EXPECT_EQ(Compiler.SizeOfSymbol(&param, TSymbolTypeKind::_tkByte), 1);
  TMcuInfoPIC18 pic18;
  pic18.Family = 2;
  Compiler.SetMcuInfo(&pic18);
  EXPECT_EQ(Compiler.SizeOfSymbol(&param, TSymbolTypeKind::_tkByte), 2);
}

TEST_F(TPicLayer, LargeVariablesMoveToLinearMemoryOnEnhancedPic16) {
  struct TCase {
    uint8_t Family;
    int32_t Size;
    TMemorySpace Space;
  };
  constexpr TCase cases[] = {
      {1, 100, TMemorySpace::_msLdm},
      {1, 80, TMemorySpace::_msData},
      {0, 100, TMemorySpace::_msData},
      {2, 100, TMemorySpace::_msData},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Family * 1000 + c.Size);
    TMcuInfoPIC16 mcu;
    mcu.Family = c.Family;
    Compiler.SetMcuInfo(&mcu);
    TSymbol type;
    type.MemorySpace = TMemorySpace::_msData;
    TSymbol variable;
    variable.SetKind(TSymbolKind::_skVariable);
    variable.AsmName = "_buffer";
    variable.Size = c.Size;
    variable.MemorySpace = TMemorySpace::_msData;
    variable.TypeLink = &type;
    EXPECT_EQ(Compiler.SizeOfSymbol(&variable, TSymbolTypeKind::_tkArray), c.Size);
    EXPECT_EQ(variable.MemorySpace, c.Space);
    EXPECT_EQ(type.MemorySpace, c.Space);
  }
}

TEST_F(TPicLayer, RoutineDirectivesFillTheRoutine) {
  TMcuInfoPIC16 mcu;
  mcu.Vectors.push_back({.Name = "INT", .Address = 4});
  Compiler.SetMcuInfo(&mcu);
  struct TCase {
    std::string_view Text;
    int32_t Address;
    int64_t Vector;
    int32_t ContextSave;
    int32_t Level;
    std::vector<std::string> Errors;
  };
  const TCase cases[] = {
      {"r; org 512;", 512, -1, 0, -1, {}},
      {"r; iv 4; ics 3; ilevel 1;", -1, 4, 3, 1, {}},
      {"r; iv 5;", -1, 5, 0, -1, {"Org address must be even number", "Invalid interrupt address: 5"}},
      {"r; ics 2;", -1, -1, 0, -1, {"Argument is out of range \"2\""}},
      {"r; ilevel 2;", -1, -1, 0, 2, {"Argument is out of range \"ilevel\""}},
      {"r;", -1, -1, 0, -1, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Records.clear();
    Compiler.ErrorCount = 0;
    Compiler.StartTokens(c.Text);
    TSymbol* routine = Compiler.NewRoutineSymbol("r", "_r");
    EXPECT_EQ(Compiler.ParseRoutineDirectives(routine), c.Errors.empty() ? 0 : 1);
    EXPECT_EQ(routine->Address, c.Address);
    EXPECT_EQ(routine->FuncPart->VectorAddress, c.Vector);
    EXPECT_EQ(routine->FuncPart->ContextSave, c.ContextSave);
    EXPECT_EQ(routine->FuncPart->InterruptLevel, c.Level);
    std::vector<std::string> errors;
    for (const TErrorStructure& r : Records) errors.push_back(r.Text);
    EXPECT_EQ(errors, c.Errors);
  }
}

}  // namespace
}  // namespace vel::test
