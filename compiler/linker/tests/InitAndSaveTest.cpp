// Code the linker makes itself: the static-initialisation routine and the register saving of
// interrupt routines.
#include <algorithm>

#include "compiler/linker/tests/LinkFixture.h"

namespace vel {
namespace {

using testing::Instr;
using testing::TUnitBuilder;
using K = TOperandKind;

// The lines of `code` in order, without access bits and PIC16 bank selects.
std::vector<std::string> WithoutAccess(std::vector<std::string> code) {
  // The IRP writes "BCF 3,7" and "BSF 3,7" stay in, because the tests look for them; only the two
  // bank-select bits of STATUS are dropped. `code` is a copy, so the caller's listing keeps its
  // lines.
  std::erase_if(code, [](const std::string& line) {
    return line.starts_with("ACCESS") || line == "BCF 3,5" || line == "BCF 3,6" || line == "BSF 3,5" ||
           line == "BSF 3,6";
  });
  return code;
}

// Lines naming `value` as an operand.
std::size_t Mentions(const std::vector<std::string>& code, int32_t value) {
  // Operands are wrapped in commas so that only a whole operand matches: "MOVF 112,0" becomes
  // ",112,0," which contains ",112," but not ",12,". A line counts once even if both its operands
  // match, and one without a space has no operands to compare.
  return static_cast<std::size_t>(std::count_if(code.begin(), code.end(), [&](const std::string& line) {
    const std::string v = IntToStr(value);
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return false;
    std::string operands = ",";
    operands.append(line, space + 1).append(",");
    return operands.find("," + v + ",") != std::string::npos;
  }));
}

// The lines must be adjacent and in the same order; one extra instruction between them makes the
// search fail.
bool HasRun(const std::vector<std::string>& code, const std::vector<std::string>& run) {
  return std::search(code.begin(), code.end(), run.begin(), run.end()) != code.end();
}

// Tests describe a program through unit builders, call Link once, then read Errors and the linked
// listings from the fixture.
class InitAndSave : public testing::TLinkFixture {
 protected:
  // A main program with an initialised global of `size` bytes at `address` and the block copy.
  void InitProgram(const std::string& device, int32_t size, int32_t address) {
    UseDevice(device);
    const bool pic18 = FMcu->Family == 2;
    TUnitBuilder& unit = Unit("main.vrsc");
    unit.Register("STATUS", pic18 ? 0xFD8 : 3);
    unit.Register("PCLATH", pic18 ? 0xFFA : 10);
    if (pic18) unit.Register("TBLPTRL", 0xFF6);
    unit.Register("R0", pic18 ? 0 : 0x70);
    TSymbol* main = unit.Routine("main");
    TSymbol* copy = unit.Routine("__CC2DW");
    if (!pic18) {
      TSymbol* pointer = unit.Global("__DoICPAddr", 2);
      unit.Uses(copy, pointer);
    }
    // The address is fixed before linking, since the expected instructions are derived from it.
    TSymbol* data = unit.Initialised("data", std::vector<uint8_t>(static_cast<std::size_t>(size), 7));
    data->Address = address;
    unit.Uses(main, data);
    const auto family = static_cast<TPicFamily>(FMcu->Family);
    // Opcodes are looked up by mnemonic because InitProgram serves several families, each with its
    // own instruction table.
    const auto op = [&](const char* mnemonic) {
      for (const TInstrDef& def : InstructionTable(family))
        if (def.Mnemonic == mnemonic) return def.Op;
      return uint8_t{0};
    };
    unit.Code(main, Instr(op("GOTO"), K::_okRelative, 0));
    // The copy is only a stub that returns: the tests check how it is set up and called, not what
    // it copies. The PIC18 RETURN carries an operand, the others none.
    unit.Code(copy, pic18 ? Instr(op("RETURN"), K::_okLiteral, 0) : Instr(op("RETURN")));
  }
};

// Each family's code for one run, and the count loaded for the copy's two count bytes.
TEST_F(InitAndSave, StaticInitialisationLoadsEachRun) {
  struct TCase {
    const char* Device;
    int32_t Size;
    int32_t Address;
    std::vector<std::string> Run;
  };
  // The second count is the number of rounds of up to 256 bytes, a partial one included: 300 = 256
  // + 44 gives 44 and 2, while 256 gives 0 and 1. On the P16F877A, 0x120 splits into 32 for FSR
  // and bit 8 for IRP. On the P16F1825, 81 bytes overrun the 80 of one bank, so the linear address
  // is used: 0x0A0 is 0x2000 + 80 = 0x2050, loaded as 80 and 32.
  const TCase cases[] = {
      {"P16F877A", 40, 0x120, {"MOVLW 32", "BSF 3,7", "MOVWF 4", "MOVLW 40", "MOVWF 112"}},
      {"P18F4520", 300, 0x100, {"LFSR 1,256", "MOVLW 44", "MOVWF 0", "MOVLW 2", "MOVWF 1"}},
      {"P18F4520", 256, 0x100, {"LFSR 1,256", "MOVLW 0", "MOVWF 0", "MOVLW 1", "MOVWF 1"}},
      {"P16F1825", 81, 0x0A0, {"MOVLW 81", "MOVWF 112", "MOVLW 1", "MOVWF 113", "MOVLW 80", "MOVWF 6", "MOVLW 32",
                               "MOVWF 7"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device + std::string(" ") + IntToStr(c.Size));
    // The fixture is shared by all cases, so the previous case's unit has to go before the next is
    // built.
    FUnits.clear();
    InitProgram(c.Device, c.Size, c.Address);
    Link();
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    const std::vector<std::string> init = WithoutAccess(CodeOf("?InitStaticLink"));
    EXPECT_TRUE(HasRun(init, c.Run)) << ::testing::PrintToString(init);
    EXPECT_EQ(init.back(), c.Device[1] == '1' && c.Device[2] == '8' ? "RETURN 0" : "RETURN");
    const int32_t copyAt = Global("___CC2DW")->Address;
    EXPECT_GE(copyAt, 0);
    EXPECT_THAT(init, ::testing::Contains(::testing::StartsWith("CALL " + IntToStr(copyAt))));
    // main calls it before its body.
    EXPECT_THAT(CodeOf("main"), ::testing::Contains("CALL " + IntToStr(Linked("?InitStaticLink")->Address) +
                                                    (c.Device[2] == '8' ? ",0" : "")));
  }
  // The PIC16 IRP bit is cleared again after the copy.
  FUnits.clear();
  InitProgram("P16F877A", 40, 0x120);
  Link();
  const std::vector<std::string> init = WithoutAccess(CodeOf("?InitStaticLink"));
  const auto call = std::find_if(init.begin(), init.end(), [](const std::string& l) { return l.starts_with("CALL"); });
  ASSERT_NE(call, init.end());
  // Stores to arrays below 0x100 write no IRP and count on it being clear, so it must not stay set
  // once the copy returns.
  EXPECT_EQ(*(call + 1), "BCF 3,7");
}

TEST_F(InitAndSave, MissingBlockCopyIsError58) {
  UseDevice("P18F4520");
  TUnitBuilder& unit = Unit("main.vrsc");
  unit.Register("TBLPTRL", 0xFF6);
  // No "__CC2DW" is declared here, though main uses initialised data that needs it.
  TSymbol* main = unit.Routine("main");
  TSymbol* data = unit.Initialised("data", std::vector<uint8_t>(40, 1));
  unit.Uses(main, data);
  unit.Code(main, Instr(Opc(TP18Op::GOTO), K::_okRelative, 0));
  Link();
  EXPECT_THAT(Errors(), ::testing::ElementsAre("58 System routine is not found for initialization of: 'data'"));
  EXPECT_FALSE(FileExists(FProject.HexFileName));
}

// A PIC16 interrupt routine and main that both use R0..R3: the interrupt saves them after its
// context save and restores them after its restore label; main is unchanged.
TEST_F(InitAndSave, InterruptSavesSharedWorkingRegisters) {
  UseDevice("P16F877A");
  TUnitBuilder& unit = Unit("main.vrsc");
  unit.Register("STATUS", 3);
  unit.Register("PCLATH", 10);
  TSymbol* main = unit.Routine("main");
  TSymbol* isr = unit.Interrupt("interrupt", 4, 0);
  // The masks overlap in 0x0F & 0x1E = 0x0E, bits 1 to 3, so three registers are saved, at 0x71 to
  // 0x73. Bits 0 and 4 are each set on one side only and need no save.
  main->FuncPart->RxMask = 0x0F;
  isr->FuncPart->RxMask = 0x1E;
  const auto op = [](TP16Op o) { return Opc(o); };
  unit.Code(main, Instr(op(TP16Op::CLRF), K::_okAbsolute, 0x70));
  unit.Code(main, Instr(op(TP16Op::GOTO), K::_okRelative, 0));
  // These seven instructions stand in for the context save; the register saves are expected from
  // index 7 on.
  for (int i = 0; i < 7; ++i) unit.Code(isr, Instr(op(TP16Op::NOP)));
  unit.Code(isr, Instr(op(TP16Op::CLRF), K::_okAbsolute, 0x71));
  const int32_t restore = unit.NewLabel("L_restore");
  unit.PlaceLabel(isr, restore);
  unit.Code(isr, Instr(op(TP16Op::CLRW)));
  unit.Code(isr, Instr(op(TP16Op::RETFIE)));
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  EXPECT_EQ(WithoutAccess(CodeOf("main")), (std::vector<std::string>{"CLRF 112", "GOTO 0"}));
  const std::vector<std::string> code = WithoutAccess(CodeOf("interrupt"));
  // Seven NOPs, three save pairs, the CLRF body, three restore pairs, then CLRW and RETFIE. The
  // size is asserted first because the checks below index into the list.
  ASSERT_EQ(code.size(), 7u + 6 + 1 + 6 + 2);
  std::vector<int32_t> saves;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(code[7 + 2 * i], "MOVF " + IntToStr(0x71 + static_cast<int32_t>(i)) + ",0");
    // Skipping the six characters of "MOVWF " leaves the save address, which the matching restore
    // must read back.
    saves.push_back(std::stoi(code[8 + 2 * i].substr(6)));
    EXPECT_EQ(code[14 + 2 * i], "MOVF " + IntToStr(saves.back()) + ",0");
    EXPECT_EQ(code[15 + 2 * i], "MOVWF " + IntToStr(0x71 + static_cast<int32_t>(i)));
  }
  EXPECT_EQ(code[13], "CLRF 113");
  EXPECT_EQ(code[20], "CLRW");
  // Sorting brings equal addresses together for adjacent_find; two registers sharing a save would
  // overwrite each other.
  std::sort(saves.begin(), saves.end());
  EXPECT_EQ(std::adjacent_find(saves.begin(), saves.end()), saves.end());
  // Saves must lie above the special function registers, which end at 0x1F, and below the working
  // registers from 0x70.
  for (int32_t save : saves) EXPECT_TRUE(save < 0x70 && save >= 0x20) << save;
}

// PIC18 table pointer saves take "_LOW" names in a low-priority routine.
TEST_F(InitAndSave, Pic18LowPriorityTablePointerSaves) {
  UseDevice("P18F4520");
  TUnitBuilder& unit = Unit("main.vrsc");
  for (const auto& [name, address] : std::vector<std::pair<std::string, int32_t>>{
           {"STATUS", 0xFD8}, {"TABLAT", 0xFF5}, {"TBLPTRL", 0xFF6}, {"TBLPTRH", 0xFF7}, {"TBLPTRU", 0xFF8}})
    unit.Register(name, address);
  TSymbol* main = unit.Routine("main");
  TSymbol* low = unit.Interrupt("interrupt_low", 0x18, 0);
  unit.LowPrioritySaves();
  // Both routines are marked, so the interrupt would otherwise disturb a table access that main
  // has in progress.
  main->FuncPart->UsesTablePointer = true;
  low->FuncPart->UsesTablePointer = true;
  unit.Code(main, Instr(Opc(TP18Op::GOTO), K::_okRelative, 0));
  for (int i = 0; i < 5; ++i) unit.Code(low, Instr(Opc(TP18Op::NOP)));
  const int32_t restore = unit.NewLabel("L_restore");
  unit.PlaceLabel(low, restore);
  unit.Code(low, Instr(Opc(TP18Op::RETFIE), K::_okLiteral, 0));
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  for (const char* name : {"?TABLATSAVED_LOW", "?TBLPTRSAVED_2_LOW", "?TBLPTRSAVED_1_LOW", "?TBLPTRSAVED_0_LOW"}) {
    SCOPED_TRACE(name);
    const auto& variables = FLinker.Variables();
    const auto save = std::find_if(variables.begin(), variables.end(), [&](const TSymbol* v) { return v->Name == name; });
    ASSERT_NE(save, variables.end());
    const int32_t at = (*save)->Address;
    // One mention is the save on entry, the other the restore before RETFIE.
    EXPECT_EQ(Mentions(CodeOf("interrupt_low"), at), 2u);
  }
}

}  // namespace
}  // namespace vel
