/*
 * Calls the PIC layer's own functions one at a time on hand-made symbols and token strings, and
 * checks real constants, memory spaces, sizes, directives, result registers, library settings and
 * register addresses. The tests share a fixture with one compiler and a list that receives its
 * messages. Most answers depend on the device family, so the MCU or project data is set before the
 * call under test. These objects often live on the stack of a loop, and such loops detach them
 * with nullptr before they go out of scope. Messages and the error count outlast a case, so loops
 * that expect errors clear them first.
 */
#include <gtest/gtest.h>

#include "compiler/codegen/p16/P16CodeGen.h"
#include "compiler/codegen/p16enh/P16EnhCodeGen.h"
#include "compiler/codegen/p18/P18CodeGen.h"
#include "compiler/core/tests/CompilerFixture.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/mir/MirMachine.h"

namespace vel::test {
namespace {

class TPicLayer : public ::testing::Test {
 protected:
  TPicLayer() {
    // The handler receives ownership of the record and releases it on return, so the test keeps a
    // copy.
    Compiler.SetOnMessage([this](std::unique_ptr<TErrorStructure> record) { Records.push_back(*record); });
  }

  // The 32-bit pattern is split with the lowest byte first, so index 3 holds the exponent and bit
  // 7 of index 2 the sign.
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
  // The exponent fills the top byte by itself: 1.0 has exponent 127, which is 0x7F, and an empty
  // mantissa. In the IEEE layout the sign would stand above the exponent; here it sits just below,
  // so -1.0 only changes byte 2 to 0x80.
  EXPECT_EQ(Bytes(1.0L), (std::array<uint8_t, 4>{0x00, 0x00, 0x00, 0x7F}));
  EXPECT_EQ(Bytes(-1.0L), (std::array<uint8_t, 4>{0x00, 0x00, 0x80, 0x7F}));
  EXPECT_TRUE(Records.empty());
}

TEST_F(TPicLayer, RealConstantsRoundTrip) {
  // The values include fractions that are exact in binary, numbers above the IEEE single maximum
  // of about 3.4e38, and 1.2e-38, which lies just above the smallest normal value.
  for (long double x : {1.0L, -2.5L, 0.15625L, 3.0e38L, 5e38L, -6.5e38L, 1.2e-38L}) {
    SCOPED_TRACE(static_cast<double>(x));
    TSymbol* constant = Compiler.NewRealConstant(x);
    // The stored pattern is the same for any kind, so the constant is marked as real before it is
    // read back as one.
    constant->SetTypeKind(TSymbolTypeKind::_tkReal);
    const double back = Compiler.GetRealConstantValue(constant);
    // The check is relative because the values span many powers of ten. A 24-bit mantissa rounds
    // to within about 6e-8 of the value, which stays inside 1e-7.
    EXPECT_NEAR(back / static_cast<double>(x), 1.0, 1e-7);
  }
  // Above the single-precision range the exponent byte is one higher than for half the value.
  EXPECT_EQ(Bytes(5e38L)[3], Bytes(2.5e38L)[3] + 1);
  EXPECT_TRUE(Records.empty());
}

TEST_F(TPicLayer, RealConstantsOutOfRangeAreError305) {
  struct TCase {
    long double Value;
    const char* Text;
  };
  // 1e-39 lies below the smallest normal value, about 1.18e-38, and 7e38 lies above the largest
  // value of the layout, about 6.8e38. Such a constant becomes 0 with one message, which quotes
  // the number in exponent form and keeps its sign.
  constexpr TCase cases[] = {{1e-39L, "1E-39"}, {7e38L, "7E38"}, {-7e38L, "-7E38"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Records.clear();
    EXPECT_EQ(Compiler.NewRealConstant(c.Value)->Value, 0);
    ASSERT_EQ(Records.size(), 1u);
    EXPECT_EQ(Records[0].Number, 305);
    EXPECT_EQ(Records[0].Text, "Argument is out of range \"" + std::string(c.Text) + "\"");
  }
}

// Just above the single-precision maximum the value rounds to exponent 255; past the largest
// value the layout holds it is out of range rather than a wrapped exponent byte.
TEST_F(TPicLayer, RealConstantsAtTheTopOfTheRange) {
  // The value rounds up to 2^128, so the mantissa is empty and the exponent is 128 + 127 = 255.
  // IEEE reserves that exponent for infinity, but here it is an ordinary number.
  EXPECT_EQ(Bytes(3.4028237e38L), (std::array<uint8_t, 4>{0x00, 0x00, 0x00, 0xFF}));
  EXPECT_EQ(Bytes(-3.4028237e38L), (std::array<uint8_t, 4>{0x00, 0x00, 0x80, 0xFF}));
  // This is the largest value: exponent 255 with all 23 mantissa bits set. The value tested next
  // rounds up to 2^129, whose exponent of 256 no longer fits a byte.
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
  // An empty space takes whatever is requested. A conflict keeps the current space and reports
  // 377, except for pairs that get along: data and sfr stay as they were without a message, sfr
  // replaces data only when forced, and ldm requested on top of data leaves data.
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
    // Asking for code makes the object constant even when the space itself is refused, as in the
    // case of code on top of data.
    EXPECT_EQ(record.Qualifier,
              c.Requested == M::_msCode ? TTypeQualifier::_tqConst : TTypeQualifier::_tqNone);
  }
}

// A parameter passed by reference is an address, so the byte it refers to does not count: the size
// is that of a data pointer, 1 byte on family 0 and 2 on family 2.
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
  // Only family 1 has linear memory, and the move depends on size: 80 bytes stay in data and 100
  // are moved.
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
    // Asking for the size is what moves the variable, so callers must expect MemorySpace to
    // change. The type must change together with its variable, or the two would name different
    // spaces.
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
  // The value -1 means that nothing was given. Vector 5 breaks two rules, being odd and not in the
  // device's list, yet it is stored all the same. "ics 2" is reported and leaves the default 0,
  // while "ilevel 2" is reported and still stored.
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
    // The error count stays with the compiler between cases, so it is cleared along with the
    // records to keep one case's errors out of the next.
    Compiler.ErrorCount = 0;
    Compiler.StartTokens(c.Text);
    TSymbol* routine = Compiler.NewRoutineSymbol("r", "_r");
    // The result only tells whether anything was wrong: "iv 5" gives two messages but still
    // returns 1.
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

// In vector-table mode a PIC18 vector is a table entry, not an address that must be even.
TEST_F(TPicLayer, VectorTableDirectivesOnPic18) {
  TMcuInfoPIC18 mcu;
  mcu.Family = 2;
  mcu.VectorMode = 1;
  mcu.MivtVectors.push_back({.Name = "INT0", .Address = 8});
  mcu.MivtVectors.push_back({.Name = "INT1", .Address = 9});
  Compiler.SetMcuInfo(&mcu);
  struct TCase {
    std::string_view Text;
    int64_t Vector;
    std::vector<std::string> Errors;
  };
  // Vector 9 is odd and passes without a message. Vector 10 is not in the table's list, so it is
  // reported, but the routine keeps it.
  const TCase cases[] = {
      {"r; iv 9;", 9, {}},
      {"r; iv 10;", 10, {"Invalid interrupt vector number: 10"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Records.clear();
    Compiler.ErrorCount = 0;
    Compiler.StartTokens(c.Text);
    TSymbol* routine = Compiler.NewRoutineSymbol("r", "_r");
    Compiler.ParseRoutineDirectives(routine);
    EXPECT_EQ(routine->FuncPart->VectorAddress, c.Vector);
    // A handler in this mode is aligned to 4, and that holds even for the rejected vector.
    EXPECT_EQ(routine->Alignment, 4);
    std::vector<std::string> errors;
    for (const TErrorStructure& r : Records) errors.push_back(r.Text);
    EXPECT_EQ(errors, c.Errors);
  }
  Compiler.SetMcuInfo(nullptr);
}

TEST_F(TPicLayer, FamilyObjectsFollowTheDeviceName) {
  struct TCase {
    const char* Device;
    int Family;
  };
  // A name that matches neither of the other patterns, such as "X12", gets the objects of family
  // 0.
  const TCase cases[] = {{"P18F45K22", 2}, {"P16F1827", 1}, {"P16F877A", 0}, {"X12", 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    TProjectInfo project;
    project.DeviceName = c.Device;
    Compiler.SetProjectInfo(&project);
    // Each check works both ways: the right class must be present and the other two absent. The
    // enhanced classes therefore must not derive from the plain PIC16 ones, or the casts for
    // family 0 would succeed for them too.
    EXPECT_EQ(dynamic_cast<TMIRmachinePIC18*>(Compiler.FMir.get()) != nullptr, c.Family == 2);
    EXPECT_EQ(dynamic_cast<TMIRmachinePIC16_Enh*>(Compiler.FMir.get()) != nullptr, c.Family == 1);
    EXPECT_EQ(dynamic_cast<TMIRmachinePIC16*>(Compiler.FMir.get()) != nullptr, c.Family == 0);
    EXPECT_EQ(dynamic_cast<TP18CodeGen*>(Compiler.FCodeGen.get()) != nullptr, c.Family == 2);
    EXPECT_EQ(dynamic_cast<TP16EnhCodeGen*>(Compiler.FCodeGen.get()) != nullptr, c.Family == 1);
    EXPECT_EQ(dynamic_cast<TP16CodeGen*>(Compiler.FCodeGen.get()) != nullptr, c.Family == 0);
    Compiler.SetProjectInfo(nullptr);
  }
}

// Sizes of the scalar kinds and of the three pointer classes, per family.
TEST_F(TPicLayer, SizeOfSymbolPerFamilyAndKind) {
  using K = TSymbolTypeKind;
  struct TFamily {
    const char* Device;
    uint8_t Code;
    int32_t Data, Constant, Routine;
  };
  // A routine pointer is a 2-byte code address followed by the address of the parameter area,
  // which has the size of a data pointer: 2 + 1 = 3 on family 0 and 2 + 2 = 4 on the others.
  const TFamily families[] = {{"P16F877A", 0, 1, 2, 3}, {"P16F1827", 1, 2, 2, 4}, {"P18F4520", 2, 2, 3, 4}};
  const std::pair<K, int32_t> scalars[] = {
      {K::_tkByte, 1},    {K::_tkChar, 1},  {K::_tkBoolean, 1}, {K::_tkShort, 1}, {K::_tkWord, 2},
      {K::_tkInteger, 2}, {K::_tkDword, 4}, {K::_tkLongint, 4}, {K::_tkReal, 4},  {K::_tkDouble, 4},
      {K::_tkUnion, 0},   {K::_tkBit, 0},   {K::_tkSbit, 0}};
  for (const TFamily& f : families) {
    SCOPED_TRACE(f.Device);
    TProjectInfo project;
    project.DeviceName = f.Device;
    Compiler.SetProjectInfo(&project);
    // The same MCU class serves all three families, because the sizes depend on its Family field.
    TMcuInfoPIC16 mcu;
    mcu.Family = f.Code;
    Compiler.SetMcuInfo(&mcu);
    for (const auto& [kind, size] : scalars) {
      TSymbol symbol;
      EXPECT_EQ(Compiler.SizeOfSymbol(&symbol, kind), size) << static_cast<int>(kind);
      EXPECT_EQ(symbol.Alignment, 1);
    }
    TSymbol data, constant, routine;
    // A pointer's class comes from what it leads to: a const qualifier marks program memory and a
    // FuncPart marks a routine. The plain symbol stands for data.
    constant.Qualifier = TTypeQualifier::_tqConst;
    routine.FuncPart = std::make_unique<TFuncContent>();
    for (const auto& [target, size] :
         {std::pair{&data, f.Data}, {&constant, f.Constant}, {&routine, f.Routine}}) {
      TSymbol pointer;
      pointer.IsPointer = true;
      pointer.TypeLink = target;
      EXPECT_EQ(Compiler.SizeOfSymbol(&pointer, K::_tkPointer), size);
    }
    TSymbol routineType;
    EXPECT_EQ(Compiler.SizeOfSymbol(&routineType, K::_tkFunction), 1);
    // PIC18 instructions occupy two bytes, so a routine there must start at an even address.
    EXPECT_EQ(routineType.Alignment, f.Code == 2 ? 2 : 1);
    Compiler.SetMcuInfo(nullptr);
    Compiler.SetProjectInfo(nullptr);
  }
}

TEST_F(TPicLayer, ArraysAndRecordsAddUpTheirParts) {
  using K = TSymbolTypeKind;
  TSymbol word;
  word.SetTypeKind(K::_tkWord);
  word.Size = 2;
  TSymbol array;
  array.ArrayPart = std::make_unique<TArrayContent>();
  array.ArrayPart->SetLow(1);
  array.ArrayPart->SetHigh(5);
  array.TypeLink = &word;
  TSymbol named;  // a name for the array type
  named.TypeLink = &array;
  // Bounds 1 to 5 include both ends, so the array has 5 elements of 2 bytes. The size is found
  // through the name's TypeLink, and the array itself receives its size and kind along the way.
  EXPECT_EQ(Compiler.SizeOfSymbol(&named, K::_tkArray), 10);
  EXPECT_EQ(array.Size, 10);
  EXPECT_EQ(array.TypeKind, K::_tkArray);

  TSymbol record;
  TSymbol first, second, self;
  first.SetTypeKind(K::_tkByte);
  first.Size = 1;
  second.TypeLink = &array;
  self.TypeLink = &record;
  record.Members = std::make_shared<TSymbolList>(TSymbolList{&first, &second});
  // The byte and the linked array are added without padding, 1 + 10 = 11. The second member has no
  // size of its own and gets it through its link.
  EXPECT_EQ(Compiler.SizeOfSymbol(&record, K::_tkRecord), 11);
  EXPECT_TRUE(Records.empty());
  // The third member is of the record's own type. Following it would never end, so it is reported
  // and adds nothing, which leaves the size at 11.
  record.Members->push_back(&self);
  EXPECT_EQ(Compiler.SizeOfSymbol(&record, K::_tkRecord), 11);
  ASSERT_EQ(Records.size(), 1u);
  EXPECT_EQ(Records[0].Number, 345);
  EXPECT_EQ(Records[0].Text, "Recursive types are not allowed");
}

// Once an error has been counted, a size that is not yet known is given as 0 instead of being
// worked out. A size already stored in the symbol is still returned.
TEST_F(TPicLayer, SizeIsZeroAfterErrors) {
  Compiler.ErrorCount = 1;
  TSymbol symbol;
  EXPECT_EQ(Compiler.SizeOfSymbol(&symbol, TSymbolTypeKind::_tkWord), 0);
  symbol.Size = 3;
  EXPECT_EQ(Compiler.SizeOfSymbol(&symbol, TSymbolTypeKind::_tkWord), 3);
}

TEST_F(TPicLayer, FunctionResultsLiveInTheWorkingRegisters) {
  TSymbol* routine = Compiler.NewRoutineSymbol("f", "_f");
  // The registers are marked on the current routine, so it has to be set before a result is
  // placed.
  Compiler.FCurrentRoutine = routine;
  for (int32_t size : {1, 2}) {
    SCOPED_TRACE(size);
    TSymbol result;
    result.Name = "f";
    result.Size = size;
    Compiler.SetupResultLocation(&result);
    EXPECT_EQ(result.Name, "R0");
    EXPECT_EQ(result.AsmName, "R0");
    EXPECT_EQ(result.ScopeClass, TScopeClass::_scpGlobal);
    EXPECT_EQ(result.MemorySpace, TMemorySpace::_msRx);
    EXPECT_EQ(result.Qualifier, TTypeQualifier::_tqVolatile);
    // Bit n stands for register Rn: a result of 1 byte uses R0, mask 1, and one of 2 bytes uses R0
    // and R1, mask 3. The symbol is named R0 in both cases, since it is addressed by its first
    // byte.
    EXPECT_EQ(routine->FuncPart->RxMask, size == 2 ? 3u : 1u);
  }
}

TEST_F(TPicLayer, LibraryHeaderCarriesThePicSettings) {
  struct TCase {
    bool ContextSavingOff, ReentrancyCheckOff, Icd;
    std::vector<std::pair<int32_t, int32_t>> Records;  // kind, value after the base records
  };
  // Kinds 7 and 11 carry their meaning by being there, with value 0, and are written only when
  // their setting is on. Kind 8 is written in every case and holds the debugger setting as 0 or 1.
  const TCase cases[] = {
      {false, false, false, {{8, 0}}},
      {true, true, true, {{7, 0}, {11, 0}, {8, 1}}},
      {false, true, false, {{11, 0}, {8, 0}}},
  };
  for (const TCase& c : cases) {
    // The header records would otherwise pile up from case to case, so the compiler is reset
    // before the settings are made.
    Compiler.Reset();
    Compiler.ContextSavingOff = c.ContextSavingOff;
    Compiler.ReentrancyCheckOff = c.ReentrancyCheckOff;
    Compiler.IcdBuild = c.Icd;
    Compiler.WriteLibraryHeader();
    std::vector<std::pair<int32_t, int32_t>> records;
    for (const auto& info : Compiler.FCodeGen->FCode->GeneralInfos)
      if (info->Kind == 7 || info->Kind == 8 || info->Kind == 11)
        records.emplace_back(info->Kind, info->Value);
    EXPECT_EQ(records, c.Records);
  }
}

// Registers the inline assembler names get their addresses; on PIC18 in the 4K block of RAM's top.
TEST_F(TPicLayer, RegisterAddressesOfTheFamily) {
  struct TCase {
    const char* Device;
    uint8_t Family;
    int64_t RamTop;
    const char* Register;
    int32_t Address;
  };
  // On PIC18 the register offset is added to the start of the last 4K block: RAM up to 0x3FFF
  // gives 0x3000, so FSR0 at 0xFE9 becomes 0x3FE9. With RAM ending at 0xFFF the block starts at 0
  // and the offset is the address.
  const TCase cases[] = {
      {"P16F877A", 0, 0x1FF, "FSR", 4},
      {"P16F1827", 1, 0x2FF, "FSR1H", 7},
      {"P18F4520", 2, 0x0FFF, "FSR0", 0xFE9},
      {"P18F47K42", 2, 0x3FFF, "FSR0", 0x3FE9},
      {"P18F47K42", 2, 0x3FFF, "TBLPTRU", 0x3FF8},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + " " + c.Register);
    TProjectInfo project;
    project.DeviceName = c.Device;
    TMcuInfoPIC18 mcu18;
    TMcuInfoPIC16 mcu16;
    // The cast gives both branches the common base type; without it the conditional would have no
    // single type to bind to.
    TMcuInfoPIC& mcu = c.Family == 2 ? static_cast<TMcuInfoPIC&>(mcu18) : mcu16;
    mcu.Family = c.Family;
    mcu.RamRanges.emplace_back();
    mcu.RamRanges.back().SetRange(0, c.RamTop);
    mcu.CurrentRanges = &mcu.RamRanges;
    TProcessor processor;
    // The list is switched to hashed lookup before the name is added, so that the name is entered
    // in the hash.
    processor.DataNames.SetHashed(true);
    TSymbol reg;
    reg.Name = c.Register;
    processor.DataNames.AddObject(c.Register, &reg);
    Compiler.Reset();
    Compiler.SetProjectInfo(&project);
    Compiler.SetMcuInfo(&mcu);
    Compiler.SetProcessor(&processor);
    Compiler.StartTokens("program p; begin end.");
    // The address is filled in during compilation and not when the processor is set, so even this
    // empty program has to be compiled.
    Compiler.Compile(false);
    EXPECT_EQ(reg.Address, c.Address);
    Compiler.SetProcessor(nullptr);
    Compiler.SetMcuInfo(nullptr);
    Compiler.SetProjectInfo(nullptr);
  }
}

TEST_F(TPicLayer, MemorySpecifiersFillTheRecord) {
  using M = TMemorySpace;
  using Q = TTypeQualifier;
  using S = TStorageClass;
  // Each bit admits one kind of word. The case with 0x3EF clears bit 4, 0x10, which turns "rx"
  // into an error.
  constexpr uint16_t All = 0x3FF;
  struct TCase {
    const char* Text;
    uint16_t Allowed;
    uint8_t Family;
    M Space;
    Q Qualifier;
    S Class;
    bool Forward;
    std::vector<int32_t> Errors;
    const char* Stop;
  };
  // The last column is the word where parsing stopped: the first one that is no specifier, or the
  // one that was refused. A refused word may still leave its mark: "data code" keeps data but
  // becomes const, and "ldm" on family 2 is reported with 373 while the space is set. "forward" is
  // stored as extern with its own flag besides.
  const TCase cases[] = {
      {"const ;", All, 0, M::_msCode, Q::_tqConst, S::_scNone, false, {}, ";"},
      {"volatile const ;", All, 0, M::_msCode, Q::_tqConstVolatile, S::_scNone, false, {}, ";"},
      {"data sfr x", All, 0, M::_msSfr, Q::_tqNone, S::_scNone, false, {}, "x"},
      {"sfr data ;", All, 0, M::_msSfr, Q::_tqNone, S::_scNone, false, {}, ";"},
      {"data code ;", All, 0, M::_msData, Q::_tqConst, S::_scNone, false, {377}, "code"},
      {"code ;", All, 0, M::_msCode, Q::_tqConst, S::_scNone, false, {}, ";"},
      {"const code ;", All, 0, M::_msCode, Q::_tqConst, S::_scNone, false, {}, ";"},
      {"code const volatile ;", All, 0, M::_msCode, Q::_tqConstVolatile, S::_scNone, false, {}, ";"},
      {"rx code ;", All, 0, M::_msRx, Q::_tqConst, S::_scNone, false, {377}, "code"},
      {"rx ;", 0x3EF, 0, M::_msRx, Q::_tqNone, S::_scNone, false, {377}, "rx"},
      {"ldm ;", All, 1, M::_msLdm, Q::_tqNone, S::_scNone, false, {}, ";"},
      {"ldm ;", All, 2, M::_msLdm, Q::_tqNone, S::_scNone, false, {373}, "ldm"},
      {"data ldm ;", All, 1, M::_msData, Q::_tqNone, S::_scNone, false, {}, ";"},
      {"external ;", All, 0, M::_msNone, Q::_tqNone, S::_scExtern, false, {}, ";"},
      {"register ;", All, 0, M::_msNone, Q::_tqNone, S::_scRegister, false, {}, ";"},
      {"forward ;", All, 0, M::_msNone, Q::_tqNone, S::_scExtern, true, {}, ";"},
      {"external register ;", All, 0, M::_msNone, Q::_tqNone, S::_scExtern, false, {377}, "register"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " family " + std::to_string(c.Family));
    Compiler.Reset();
    Records.clear();
    TMcuInfoPIC16 mcu;
    mcu.Family = c.Family;
    Compiler.SetMcuInfo(&mcu);
    Compiler.StartTokens(c.Text);
    TSpecifiers specifiers;
    std::string stop;
    Compiler.ParseMemorySpecifier(specifiers, c.Allowed, stop, 0);
    EXPECT_EQ(specifiers.Qualifiers.MemorySpace, c.Space);
    EXPECT_EQ(specifiers.Qualifiers.Qualifier, c.Qualifier);
    EXPECT_EQ(specifiers.Qualifiers.StorageClass, c.Class);
    EXPECT_EQ(specifiers.Forward, c.Forward);
    std::vector<int32_t> errors;
    for (const TErrorStructure& r : Records) errors.push_back(r.Number);
    EXPECT_EQ(errors, c.Errors);
    EXPECT_EQ(stop, c.Stop);
    Compiler.SetMcuInfo(nullptr);
  }
  // The records still hold the messages of the last case, "external register", so this check
  // depends on that case staying at the end of the table.
  EXPECT_EQ(Records.empty() ? std::string() : Records[0].Text, "Inconsistent type");
}

// Mode 1 reads the words behind a separator; "const" there starts a section instead.
TEST_F(TPicLayer, MemorySpecifiersBehindASeparator) {
  struct TCase {
    const char* Text;
    TMemorySpace Space;
    const char* Stop;
  };
  // Here the stop word is the last one that belongs to the declaration. After "x ; sfr" that is
  // "sfr", and in "x ; const" nothing is taken, so it stays "x" and the space stays empty.
  const TCase cases[] = {{"x ; sfr ; y", TMemorySpace::_msSfr, "sfr"},
                         {"x ; const", TMemorySpace::_msNone, "x"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Compiler.StartTokens(c.Text);
    TSpecifiers specifiers;
    std::string stop;
    Compiler.ParseMemorySpecifier(specifiers, 0x3FF, stop, 1);
    EXPECT_EQ(specifiers.Qualifiers.MemorySpace, c.Space);
    EXPECT_EQ(stop, c.Stop);
  }
}

}  // namespace
}  // namespace vel::test
