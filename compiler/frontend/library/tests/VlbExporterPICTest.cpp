/*
 * Checks the assembly text that TVlbExporterPIC writes for a library. Each test adds code records
 * to the fixture's model; Export saves it as unit1.vlb, runs the exporter and returns the lines of
 * the unit1.asm written next to it. Operands refer to the model by index or to registers by
 * address, so the fixture's symbols, extern, strings and register list decide the names in the
 * expected lines. The MCU name picks the instruction table, and with it the meaning of an opcode
 * number.
 */
#include "compiler/frontend/library/VlbExporterPIC.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {
namespace {

TCodeStruct Code(TCodeRecordKind kind, int32_t value1 = 0, int32_t value2 = 0) {
  return {.RecordKind = kind, .Value1 = value1, .Value2 = value2};
}

// The low four bits of kinds tell how value1 is written and the high four how value2 is. 0xA1 with
// the values 0 and 1 and an offset1 of 1 gives _X+1, 1: kind 1 is a symbol index with the offset
// added, kind 10 a plain number.
TCodeStruct Instr(int opcode, uint8_t kinds, int32_t value1 = 0, int32_t value2 = 0, int16_t offset1 = 0) {
  return {.Opcode = static_cast<uint8_t>(opcode),
          .OperandKinds = kinds,
          .Offset1 = offset1,
          .Value1 = value1,
          .Value2 = value2};
}

// A unit with one variable "_X" (index 0), the routine "_main" (index 1) and the extern "_Delay_ms".
class VlbExporter : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test has a folder named after it, so tests that run side by side do not touch each
    // other's files.
    FDir = std::filesystem::temp_directory_path() /
           ("vel_export_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(FDir);
    Model.AddSymbol({.RecordKind = TVlbSymKind::SourceName, .Name = "unit1.vrsc", .Name2 = ""});
    Model.AddSymbol({.Flags = VlbFlag::Global,
                     .RecordKind = TVlbSymKind::Variable,
                     .Size = 2,
                     .Value = 0x20,
                     .Link = -1,
                     .Name = "X",
                     .Name2 = "_X"});
    // A routine takes three records in a row: the routine, its details and its result type.
    Model.AddSymbol(
        {.RecordKind = TVlbSymKind::Routine, .TypeCode = 15, .Link = -1, .Name = "main", .Name2 = "_main"});
    Model.AddSymbol(
        {.RecordKind = TVlbSymKind::RoutineDetails, .A = 0xFFFF, .Line = 0xFFFF, .Name = "", .Name2 = ""});
    Model.AddSymbol({.RecordKind = TVlbSymKind::Type, .TypeCode = 16, .Name = "", .Name2 = ""});
    Model.AddExtern({.TypeCode = 15, .Name = "Delay_ms", .Name2 = "_Delay_ms"});
    Model.Strings = {"_main", "L__main0"};
    FStatus.AsmName = "STATUS";
    FStatus.Address = 3;
    // Lets an operand at address 3 be written as STATUS.
    Registers.AddObject("STATUS", &FStatus);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }

  std::vector<std::string> Export(const std::string& mcu, bool withSource) {
    const std::string lib = (FDir / "unit1.vlb").string();
    EXPECT_EQ(Model.SaveToFile(lib), 0);
    TVlbExporterPIC exporter;
    exporter.DataSymbols = &Registers;
    // Folder and name are joined as they are, so each entry of SearchPaths must end with a slash.
    // An empty result means that the source was not found.
    exporter.FindSource = [this](std::string_view name) {
      for (const std::string& folder : SearchPaths)
        if (FileExists(folder + std::string(name))) return folder + std::string(name);
      return std::string();
    };
    EXPECT_TRUE(exporter.Export(lib, withSource, mcu));
    TStringList lines;
    EXPECT_TRUE(lines.LoadFromFile((FDir / "unit1.asm").string()));
    std::vector<std::string> out;
    for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
    return out;
  }

  std::filesystem::path FDir;
  TVLBFile Model;
  TSymbol FStatus;
  TVlbDataNames Registers;
  std::vector<std::string> SearchPaths;  // where the sources are found
};

TEST_F(VlbExporter, WritesPic16AssemblyWithSourceLines) {
  ASSERT_TRUE(WriteFileBytes((FDir / "unit1.vrsc").string(), "program unit1;\r\n   X := 5;   \r\nend.\r\n"));
  SearchPaths.push_back(FDir.string() + "/");
  for (const TCodeStruct& c : {
           Code(TCodeRecordKind::_crRoutineBegin, 1),
           Code(TCodeRecordKind::_crLabel, 0),
           Code(TCodeRecordKind::_crRefVariable, 0),
           Code(TCodeRecordKind::_crBodyStart),
           Code(TCodeRecordKind::_crSourcePos, 0, 2),
           Instr(28, 0x0A, 5),       // MOVLW 5
           Instr(11, 0x01, 0),       // MOVWF _X+0
           Instr(11, 0x04, 3),       // MOVWF at a register's address
           Instr(11, 0x04, 127),     // MOVWF at an address without a name
           Instr(0, 0xA1, 0, 1, 1),  // ADDWF _X+1, 1
           Instr(0, 0x01, 0),        // ADDWF with the destination missing
           Instr(18, 0x44, 3, 5),    // BCF STATUS, 5
           Instr(24, 0x02, -1),      // CALL extern
           Instr(26, 0x08, 1),       // GOTO label
           Instr(28, 0x09, 1),       // MOVLW hi_addr(label)
           Instr(28, 0x0B, -4),      // MOVLW with a distance
           Instr(3, 0x00),           // CLRW
           Code(TCodeRecordKind::_crSourcePos, 0, 99),
           Code(TCodeRecordKind::_crSignature),
           Instr(31, 0x00),  // RETURN
           Code(TCodeRecordKind::_crRoutineEnd, 1),
           Code(TCodeRecordKind::_crDeleted),
           Instr(40, 0x00),  // outside the PIC16 table
       })
    Model.AddCode(c);
  const std::vector<std::string> expected = {
      "",
      "_main:",
      "",
      ";unit1.vrsc,2 :: \t\tX := 5;",
      "\tMOVLW      5",
      "\tMOVWF      _X+0",
      "\tMOVWF      STATUS",
      "\tMOVWF      127",
      "\tADDWF      _X+1, 1",
      "\tADDWF      _X+0 ",
      "\tBCF        STATUS, 5",
      "\tCALL       _Delay_ms",
      "\tGOTO       L__main0",
      "\tMOVLW      hi_addr(L__main0)",
      "\tMOVLW      $-4",
      "CLRW",
      ";unit1.vrsc,99 :: \t\tunresolved line",
      "RETURN",
      "; end of _main",
  };
  EXPECT_EQ(Export("P16F877A", true), expected);
  // Without source the source lines are left out.
  const auto plain = Export("P16F877A", false);
  // The two source comments go while the blank lines stay: 19 - 2 = 17.
  EXPECT_EQ(plain.size(), expected.size() - 2);
}

// This MCU uses another table: CLRW is opcode 7 here and 3 for the P16F877A. The indirect forms
// take an FSR number and a mode from the two values: 1 and 0 give ++FSR1, 0 and 3 give FSR0--. In
// the indexed form value1 is the distance and value2 the FSR number.
TEST_F(VlbExporter, EnhancedPic16IndirectForms) {
  Model.AddCode(Instr(49, 0xAA, 1, 0));   // MOVIW ++FSR1
  Model.AddCode(Instr(51, 0xAA, 0, 3));   // MOVWI FSR0--
  Model.AddCode(Instr(52, 0xAA, -3, 0));  // MOVWI -3[FSR0]
  Model.AddCode(Instr(7, 0x00));          // CLRW, whose format has two places
  Model.AddCode(Instr(13, 0x04, 3));      // MOVWF STATUS
  const std::vector<std::string> expected = {"\tMOVIW      ++FSR1 ", "\tMOVWI      FSR0-- ",
                                             "\tMOVWI      -3[FSR0]", "CLRW", "\tMOVWF      STATUS"};
  EXPECT_EQ(Export("P16F1827", false), expected);
}

TEST_F(VlbExporter, Pic18ThirdOperandComesFromTheAccessRecord) {
  Model.AddCode(Instr(0, 0xA1, 0, 1));  // ADDWF _X+0, 1, 0
  Model.AddCode(Instr(0, 0x0A, 0));
  // Instr makes an ordinary instruction, so the kind is changed in the stored record. The record
  // gives no line of its own; its value 0 becomes the third operand of the ADDWF before it.
  Model.Codes.back()->RecordKind = TCodeRecordKind::_crAccessBit;
  Model.AddCode(Instr(16, 0x44, 3, 127));       // MOVFF STATUS, 127
  Model.AddCode(Instr(43, 0x0B, -4));           // BRA $-4
  Model.AddCode(Instr(64, 0x0E, 1));            // MOVLW higher_addr(L__main0)
  Model.AddCode(Instr(45, 0x0A | 0xF0, 7, 0));  // an operand-kinds byte of 240 or more has no second operand
  const std::vector<std::string> expected = {"\tADDWF       _X+0, 1, 0", "\tMOVFF       STATUS, 127",
                                             "\tBRA         $-4", "\tMOVLW       higher_addr(L__main0)",
                                             "\tCALL        7 "};
  EXPECT_EQ(Export("P18F4520", false), expected);
}

// An index past its table must not stop the export: the label operand is left out, and the symbol
// operand shrinks to its offset, +0.
TEST_F(VlbExporter, DamagedLibraryGivesTheLinesItCouldRead) {
  Model.AddCode(Instr(28, 0x0A, 5));
  Model.AddCode(Instr(26, 0x08, 77));  // a label index beyond the table
  Model.AddCode(Instr(24, 0x01, 55));  // a symbol index beyond the symbols
  const std::vector<std::string> expected = {"\tMOVLW      5", "\tGOTO", "\tCALL       +0"};
  EXPECT_EQ(Export("P16F877A", false), expected);
}

}  // namespace
}  // namespace vel
