/*
 * Checks that the chip classes sort each family's opcodes into returns, jumps, calls and
 * file-operand instructions, with the expected classes spelled out here by mnemonic, and that they
 * tell which addresses are the same in all banks. For the PIC16 chip the second answer rests on
 * registers found through a callback, so FindRegister must be set before ResolveRegisters runs.
 */
#include "compiler/frontend/mcu/Chip.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/symbols/Symbol.h"

namespace vel {
namespace {

// Each family's instruction classes, checked against the family's instruction table.
TEST(Chip, ClassifiesEveryInstructionOfEachFamily) {
  TP16Chip p16;
  for (const TInstrDef& def : P16Instructions) {
    SCOPED_TRACE(def.Mnemonic);
    const std::string_view m = def.Mnemonic;
    const bool ret = m == "RETFIE" || m == "RETLW" || m == "RETURN";
    EXPECT_EQ(p16.IsReturn(def.Op), ret);
    EXPECT_EQ(p16.IsJump(def.Op), m == "GOTO");
    EXPECT_EQ(p16.IsFlowChange(def.Op), ret || m == "GOTO");
    EXPECT_EQ(p16.IsCall(def.Op), m == "CALL");
    EXPECT_EQ(p16.HasFileOperand(def.Op), def.RegisterOperand);
  }
  TP16_EnhChip enh;
  for (const TInstrDef& def : P16EnhInstructions) {
    SCOPED_TRACE(def.Mnemonic);
    const std::string_view m = def.Mnemonic;
    const bool ret = m == "RETFIE" || m == "RETLW" || m == "RETURN";
    const bool jump = m == "BRA" || m == "BRW" || m == "GOTO";
    EXPECT_EQ(enh.IsReturn(def.Op), ret);
    EXPECT_EQ(enh.IsJump(def.Op), jump);
    EXPECT_EQ(enh.IsFlowChange(def.Op), ret || jump);
    EXPECT_EQ(enh.IsCall(def.Op), m == "CALL" || m == "CALLW");
    // Relies on the opcode order: the file-register instructions come first, up to BTFSS, and CLRW
    // is the one among them without a file operand.
    EXPECT_EQ(enh.HasFileOperand(def.Op), def.Op <= Opc(TP16EnhOp::BTFSS) && m != "CLRW");
  }
  TP18Chip p18;
  for (const TInstrDef& def : P18Instructions) {
    SCOPED_TRACE(def.Op);
    const std::string_view m = def.Mnemonic;
    const bool ret = m == "RESET" || m == "RETFIE" || m == "RETLW" || m == "RETURN";
    bool jump = false;
    for (std::string_view j : {"BC", "BN", "BNC", "BNN", "BNOV", "BNZ", "BOV", "BRA", "BZ", "GOTO"})
      jump |= m == j;
    // The second RETLW form must not count as a return, and since the flow-change check below
    // builds on IsReturn, it must not count there either.
    EXPECT_EQ(p18.IsReturn(def.Op), ret && def.Op != Opc(TP18Op::RETLW2));
    EXPECT_EQ(p18.IsJump(def.Op), jump);
    EXPECT_EQ(p18.IsFlowChange(def.Op), p18.IsReturn(def.Op) || jump);
    EXPECT_EQ(p18.IsCall(def.Op), m == "CALL" || m == "RCALL");
    EXPECT_EQ(p18.HasFileOperand(def.Op), def.Op <= Opc(TP18Op::BTG) && m != "MOVFF");
  }
}

TEST(Chip, UnbankedAddresses) {
  TP16_EnhChip enh;
  // With 128-byte banks, 0x08B is offset 0x0B of bank 1 and 0x1F5 is offset 0x75 of bank 3, both
  // mirrored in every bank; 0x0A0 is offset 0x20, which is banked.
  EXPECT_TRUE(enh.IsUnbankedAddress(0x08B));
  EXPECT_TRUE(enh.IsUnbankedAddress(0x1F5));
  EXPECT_FALSE(enh.IsUnbankedAddress(0x0A0));
  EXPECT_FALSE(enh.IsUnbankedAddress(-1));

  // The transparent comparator std::less<> lets the lookup below call find with a string_view
  // without building a std::string.
  std::map<std::string, std::unique_ptr<TSymbol>, std::less<>> registers;
  for (auto [name, address] : {std::pair{"STATUS", 3}, {"FSR", 4}, {"PCL", 2}, {"INTCON", 0x0B}}) {
    auto symbol = std::make_unique<TSymbol>();
    symbol->Name = name;
    symbol->Address = address;
    registers[name] = std::move(symbol);
  }
  TP16Chip p16;
  EXPECT_FALSE(p16.IsUnbankedAddress(3));  // nothing resolved without a lookup
  p16.ResolveRegisters();
  EXPECT_EQ(p16.StatusReg, nullptr);
  p16.FindRegister = [&](std::string_view name) -> TSymbol* {
    auto it = registers.find(name);
    return it == registers.end() ? nullptr : it->second.get();
  };
  p16.ResolveRegisters();
  EXPECT_EQ(p16.StatusReg, registers["STATUS"].get());
  EXPECT_EQ(p16.Register("PCLATH"), nullptr);
  EXPECT_TRUE(p16.IsUnbankedAddress(0x0B));
  EXPECT_TRUE(p16.IsUnbankedAddress(4));
  EXPECT_FALSE(p16.IsUnbankedAddress(0x0A));  // PCLATH was not found
  EXPECT_FALSE(p16.IsUnbankedAddress(0x20));

  TP18Chip p18;
  p18.ResolveRegisters();  // no lookup set: nothing to resolve
  EXPECT_EQ(p18.StatusReg, nullptr);
}

}  // namespace
}  // namespace vel
