// Linked programs run: the HEX file is checked record by record, gpdasm must decode every word,
// and gpsim and our simulator (PIC16 and PIC18; the enhanced core's simulator belongs to the
// debugger) must leave the expected RAM.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/linker/tests/LinkFixture.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "compiler/simulator/tests/FamilySession.h"
#include "compiler/simulator/tests/GpsimFamilyHarness.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

using testing::Instr;
using testing::TUnitBuilder;
using K = TOperandKind;

// Every line a well-formed record with upper-case digits, CR LF, at most 16 data bytes and a
// valid checksum; the last one the end record.
void ExpectWellFormedHex(const std::string& text) {
  std::vector<std::string> lines;
  // Cuts the text at each CR LF. Text left after the last CR LF fails the assertion, so a file
  // whose end record lacks its line end is not accepted.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "line without CR LF at " << start;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), ":00000001FF");
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    // The shortest record has 11 characters: the colon, two digits of count, four of address, two
    // of type and two of checksum. The substr calls below rely on this length.
    ASSERT_GE(line.size(), 11u);
    ASSERT_EQ(line[0], ':');
    unsigned sum = 0;
    for (std::size_t i = 1; i < line.size(); i += 2) {
      for (char c : line.substr(i, 2)) ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
      sum += static_cast<unsigned>(std::stoul(line.substr(i, 2), nullptr, 16));
    }
    // The checksum is the two's complement of the other bytes, so the sum over the whole record is
    // 0 modulo 256. For the end record, 01 + FF = 0x100, whose low byte is 0.
    EXPECT_EQ(sum & 0xFF, 0u);
    const auto count = std::stoul(line.substr(1, 2), nullptr, 16);
    EXPECT_LE(count, 16u);
    // Each data byte adds two digits to the 11 fixed characters, so a full record of 16 bytes has
    // 43. This also catches an odd number of digits, which the loop above lets through.
    EXPECT_EQ(line.size(), 11 + 2 * count);
  }
}

// gpdasm's decoding of every program word below `limit` (a byte address): address -> mnemonic.
std::map<int32_t, std::string> Disassemble(const std::string& hex, const std::string& processor,
                                           int32_t limit) {
  const std::string out = hex + ".dis";
  const std::string cmd = "gpdasm -p " + processor + " '" + hex + "' >'" + out + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::map<int32_t, std::string> words;
  std::istringstream in(testing::ReadFileText(out));
  // The PIC18 listing counts addresses in bytes, the others in words, so only the latter are
  // doubled before the comparison with `limit`: word 0x1800 of a PIC16 is byte 0x3000.
  const bool bytes = processor.starts_with("p18");
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    const auto address = static_cast<int32_t>(std::stol(line.substr(0, colon), nullptr, 16));
    if ((bytes ? address : address * 2) >= limit) continue;
    std::istringstream fields(line.substr(colon + 1));
    std::string word, mnemonic;
    fields >> word >> mnemonic;
    // The key stays in the listing's own unit, bytes on PIC18 and words otherwise. Callers that
    // compare it with a fixed address must use the same unit.
    words[address] = mnemonic;
  }
  return words;
}

// Debug records of the program words of a HEX file, as the simulators load them.
TVLBFile DebugModelOfHex(const std::string& text, TPicFamily family, const std::string& mcu, uint32_t limit) {
  std::map<int32_t, uint16_t> words;
  testing::detail::ReadHexProgram(text, limit, words);
  std::vector<TDebugCodeStruct> records;
  // The word address that follows the last record. The map holds only words present in the HEX
  // file, so a different key means a gap, and an address record (in bytes, hence doubled) has to
  // come before the next instruction.
  int32_t next = 0;
  for (auto it = words.begin(); it != words.end();) {
    if (it->first != next)
      records.push_back(testing::MakeAddressRecord(static_cast<uint32_t>(it->first) * 2));
    // A window of up to three consecutive words for the decoder. It stops at a gap, so a word from
    // elsewhere in memory is never taken for the second half of an instruction.
    uint16_t w[3] = {it->second, 0, 0};
    int available = 1;
    for (auto more = std::next(it);
         available < 3 && more != words.end() && more->first == it->first + available; ++more)
      w[available++] = more->second;
    const TDecodedInstr d = DecodeInstruction(family, std::span<const uint16_t>(w, available));
    // A word that does not decode has a negative index and becomes a record of one word, so the
    // walk still moves on. A two-word instruction such as MOVFF becomes one record, and its second
    // word is not decoded by itself.
    const int count = d.Index < 0 ? 1 : d.Words;
    records.push_back(testing::detail::MakeRecord(w, count, d.Index, 1, true));
    next = it->first + count;
    std::advance(it, count);
  }
  return testing::MakeDebugFile(records, "main.vrsc", {}, mcu);
}

// Fixture for hand-built programs. A test picks the device, fills its units, then calls Run;
// addresses from Global are read after that, once the linker has placed the symbols.
class LinkedProgram : public testing::TLinkFixture {
 protected:
  // Links, checks the HEX file and the disassembly, and runs `steps` instructions in gpsim and in
  // our simulator; the RAM the two leave must agree at `checked`.
  std::vector<int> Run(const std::string& processor, int steps, const std::vector<int32_t>& checked) {
    Link();
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    const std::string text = testing::ReadFileText(FProject.HexFileName);
    ExpectWellFormedHex(text);
    const TPicFamily family = static_cast<TPicFamily>(FMcu->Family);
    // Limits are in bytes: 0x4000 is 8K words, enough to reach a routine at word 0x1800.
    const uint32_t limit = family == TPicFamily::PIC18       ? 0x200000
                           : family == TPicFamily::PIC16_Enh ? 0x10000
                                                             : 0x4000;
    for (const auto& [address, mnemonic] :
         Disassemble(FProject.HexFileName, processor, static_cast<int32_t>(limit)))
      EXPECT_NE(mnemonic, "dw") << "word at " << address;
    // 0x200 bytes span the four 128-byte banks of a PIC16; the other families get 0x1000, which on
    // PIC18 includes the special function registers at the top.
    const int ramSize = family == TPicFamily::PIC16 ? 0x200 : 0x1000;
    const testing::TGpsimFamilyRun gpsim =
        testing::RunGpsimSteps(FProject.HexFileName, processor, steps, ramSize);
    EXPECT_EQ(gpsim.Error, "");
    // ASSERT macros cannot be used in a function that returns a value, so a failed simulation
    // yields an empty vector. Callers must check for that before they index it.
    if (gpsim.States.empty()) return {};
    const std::vector<int>& ram = gpsim.States.back().Ram;
    const TVLBFile model = DebugModelOfHex(text, family, FDevice, limit);
    std::unique_ptr<TMcuInfoPIC> mcu = CreateMcuInfo(FDevice);
    mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + FDevice + ".vdev");
    // Generic because the two sessions below are different types. Both simulators run the same
    // number of steps, and the RAM after the last one is compared.
    const auto compare = [&](auto& session) {
      session.Start(model, {"main.vrsc"});
      session.Steps(steps);
      EXPECT_TRUE(session.Errors.empty()) << session.Errors.front();
      for (int32_t a : checked)
        EXPECT_EQ(session.Sim->Ram.ReadByte(a), ram[static_cast<std::size_t>(a)]) << a;
    };
    // An enhanced PIC16 takes neither branch: `checked` is then unused, and the test rests on
    // gpsim's RAM alone. The casts hold because the family was read from the device selected for
    // the link; release() hands the object over to the session.
    if (family == TPicFamily::PIC18) {
      testing::TFamilySession<TPic18Simulator, TMcuInfoPIC18> session(
          std::unique_ptr<TMcuInfoPIC18>(static_cast<TMcuInfoPIC18*>(mcu.release())));
      compare(session);
    } else if (family == TPicFamily::PIC16) {
      testing::TFamilySession<TPic16Simulator, TMcuInfoPIC16> session(
          std::unique_ptr<TMcuInfoPIC16>(static_cast<TMcuInfoPIC16*>(mcu.release())));
      compare(session);
    }
    return ram;
  }
};

// Variables in all four banks, a call into the same page and one into page 3.
TEST_F(LinkedProgram, Pic16SelectsBanksAndPages) {
  UseDevice("P16F877A");
  TUnitBuilder& unit = Unit("main.vrsc");
  // The bank bits live in STATUS and the page bits in PCLATH, so the selects need both registers.
  // They are declared by hand because no device library is linked here.
  unit.Register("STATUS", 3);
  unit.Register("PCLATH", 10);
  TSymbol* main = unit.Routine("main");
  TSymbol* setC = unit.Routine("SetC");
  TSymbol* far = unit.Routine("Far");
  // A fixed word address. Pages have 0x800 words, so 0x1800 is the start of page 3, and a call
  // that leaves the page bits at 0 would miss it.
  far->Address = 0x1800;
  TSymbol* a = unit.Global("a", 1);
  TSymbol* e = unit.Global("e", 1);
  unit.Uses(main, a);
  unit.Uses(main, e);
  unit.Call(main, setC);
  unit.Call(main, far);
  const auto op = [](TP16Op o) { return Opc(o); };
  unit.Code(main, Instr(op(TP16Op::MOVLW), K::_okLiteral, 0x11));
  unit.Code(main, Instr(op(TP16Op::MOVWF), K::_okRamSymbol), a);
  unit.Code(main, Instr(op(TP16Op::MOVLW), K::_okLiteral, 0x22));
  // Banks have 0x80 bytes: 0xA0 lies in bank 1, 0x110 in bank 2, 0x190 and 0x191 in bank 3.
  // Consecutive stores thus keep changing bank, also across the calls.
  unit.Code(main, Instr(op(TP16Op::MOVWF), K::_okAbsolute, 0xA0));
  unit.Code(main, Instr(op(TP16Op::CALL), K::_okRamSymbol), setC);
  unit.Code(main, Instr(op(TP16Op::MOVLW), K::_okLiteral, 0x44));
  unit.Code(main, Instr(op(TP16Op::MOVWF), K::_okAbsolute, 0x190));
  unit.Code(main, Instr(op(TP16Op::CALL), K::_okRamSymbol), far);
  // Far has left bank 3 selected. Reading `a` back and storing 0x11 + 1 = 0x12 in `e` shows that
  // the bank is right again after the return.
  unit.Code(main, Instr(op(TP16Op::MOVF), K::_okRamSymbol, 0, K::_okLiteral, 0), a);
  unit.Code(main, Instr(op(TP16Op::ADDLW), K::_okLiteral, 1));
  unit.Code(main, Instr(op(TP16Op::MOVWF), K::_okRamSymbol), e);
  // A jump to itself holds the program here for the rest of the steps, so the step count needs
  // only to be large enough.
  unit.Code(main, Instr(op(TP16Op::GOTO), K::_okRelative, 0));
  unit.Code(setC, Instr(op(TP16Op::MOVLW), K::_okLiteral, 0x33));
  unit.Code(setC, Instr(op(TP16Op::MOVWF), K::_okAbsolute, 0x110));
  unit.Code(setC, Instr(op(TP16Op::RETURN)));
  unit.Code(far, Instr(op(TP16Op::MOVLW), K::_okLiteral, 0x55));
  unit.Code(far, Instr(op(TP16Op::MOVWF), K::_okAbsolute, 0x191));
  unit.Code(far, Instr(op(TP16Op::RETURN)));
  const std::vector<int> ram = Run("p16f877a", 80, {0x20, 0x21, 0xA0, 0x110, 0x190, 0x191});
  ASSERT_FALSE(ram.empty());
  const int32_t aAt = Global("_a")->Address;
  const int32_t eAt = Global("_e")->Address;
  EXPECT_EQ(ram[static_cast<std::size_t>(aAt)], 0x11);
  EXPECT_EQ(ram[0xA0], 0x22);
  EXPECT_EQ(ram[0x110], 0x33);
  EXPECT_EQ(ram[0x190], 0x44);
  EXPECT_EQ(ram[0x191], 0x55);
  EXPECT_EQ(ram[static_cast<std::size_t>(eAt)], 0x12);
}

// Banked and access-bank variables, a load-store pair that becomes MOVFF, a flag test that
// becomes a conditional branch, a near CALL that becomes RCALL and GOTO $ that becomes BRA.
TEST_F(LinkedProgram, Pic18SelectsBanksAndShortensJumps) {
  UseDevice("P18F4520");
  TUnitBuilder& unit = Unit("main.vrsc");
  unit.Register("STATUS", 0xFD8);
  TSymbol* main = unit.Routine("main");
  TSymbol* sub = unit.Routine("Sub");
  TSymbol* x = unit.Global("x", 1);
  unit.Uses(main, x);
  unit.Call(main, sub);
  const auto op = [](TP18Op o) { return Opc(o); };
  const int32_t loop = unit.NewLabel("L_main_loop");
  unit.Code(main, Instr(op(TP18Op::MOVLW), K::_okLiteral, 7));
  unit.Code(main, Instr(op(TP18Op::MOVWF), K::_okRamSymbol), x);
  // Destination 0 is W. The MOVLW after the store loads W anew, so nothing depends on the value
  // the pair leaves there, and a MOVFF, which bypasses W, can replace it.
  unit.Code(main, Instr(op(TP18Op::MOVF), K::_okRamSymbol, 0, K::_okLiteral, 0), x);
  unit.Code(main, Instr(op(TP18Op::MOVWF), K::_okAbsolute, 0x150));
  unit.Code(main, Instr(op(TP18Op::MOVLW), K::_okLiteral, 3));
  unit.Code(main, Instr(op(TP18Op::MOVWF), K::_okAbsolute, 0x260));
  unit.PlaceLabel(main, loop);
  // Counts 0x260 from 3 down to 0. Bit 2 of STATUS is Z: while it is clear the GOTO runs, and on
  // the third pass it is set and the GOTO is skipped.
  unit.Code(main, Instr(op(TP18Op::DECF), K::_okAbsolute, 0x260, K::_okLiteral, 1));
  unit.Code(main, Instr(op(TP18Op::BTFSS), K::_okAbsolute, 0xFD8, K::_okLiteral, 2));
  unit.Code(main, Instr(op(TP18Op::GOTO), K::_okLabel, loop));
  unit.Code(main, Instr(op(TP18Op::CALL), K::_okRamSymbol, 0, K::_okLiteral, 0), sub);
  unit.Code(main, Instr(op(TP18Op::GOTO), K::_okRelative, 0));
  // Raises the copied 7 to 8, which proves both that the copy reached bank 1 and that the call was
  // made once.
  unit.Code(sub, Instr(op(TP18Op::INCF), K::_okAbsolute, 0x150, K::_okLiteral, 1));
  unit.Code(sub, Instr(op(TP18Op::RETURN), K::_okLiteral, 0));
  const std::vector<int> ram = Run("p18f4520", 60, {0x150, 0x260});
  ASSERT_FALSE(ram.empty());
  EXPECT_EQ(ram[static_cast<std::size_t>(Global("_x")->Address)], 7);
  EXPECT_EQ(ram[0x150], 8);
  EXPECT_EQ(ram[0x260], 0);
  // No near GOTO or CALL is left where a relative form reaches.
  for (const auto& [address, mnemonic] : Disassemble(FProject.HexFileName, "p18f4520", 0x8000)) {
    // Addresses are bytes here. The low-priority vector is at 0x18 and a GOTO takes four bytes, so
    // the table ends before 0x1C.
    if (address < 0x1C) continue;  // the vector table
    EXPECT_NE(mnemonic, "goto") << address;
    EXPECT_NE(mnemonic, "call") << address;
  }
}

// Enhanced PIC16: MOVLB for banked variables, MOVLP around a call into page 2.
TEST_F(LinkedProgram, EnhancedPic16SelectsBanksAndPages) {
  UseDevice("P16F1825");
  TUnitBuilder& unit = Unit("main.vrsc");
  unit.Register("STATUS", 3);
  TSymbol* main = unit.Routine("main");
  TSymbol* far = unit.Routine("Far");
  // Word 0x1000 is the start of page 2.
  far->Address = 0x1000;
  TSymbol* a = unit.Global("a", 1);
  unit.Uses(main, a);
  unit.Call(main, far);
  const auto op = [](TP16EnhOp o) { return Opc(o); };
  unit.Code(main, Instr(op(TP16EnhOp::MOVLW), K::_okLiteral, 0x5A));
  unit.Code(main, Instr(op(TP16EnhOp::MOVWF), K::_okRamSymbol), a);
  unit.Code(main, Instr(op(TP16EnhOp::MOVLW), K::_okLiteral, 0x66));
  unit.Code(main, Instr(op(TP16EnhOp::MOVWF), K::_okAbsolute, 0xA0));
  unit.Code(main, Instr(op(TP16EnhOp::CALL), K::_okRamSymbol), far);
  unit.Code(main, Instr(op(TP16EnhOp::MOVLW), K::_okLiteral, 0x77));
  unit.Code(main, Instr(op(TP16EnhOp::MOVWF), K::_okAbsolute, 0x120));
  // GOTO takes its page from PCLATH, so after the call into page 2 main's own page must be
  // selected again for this jump to stay in place.
  unit.Code(main, Instr(op(TP16EnhOp::GOTO), K::_okRelative, 0));
  unit.Code(far, Instr(op(TP16EnhOp::MOVLW), K::_okLiteral, 0x11));
  unit.Code(far, Instr(op(TP16EnhOp::MOVWF), K::_okAbsolute, 0x121));
  unit.Code(far, Instr(op(TP16EnhOp::RETURN)));
  const std::vector<int> ram = Run("p16f1825", 40, {0xA0, 0x120, 0x121});
  ASSERT_FALSE(ram.empty());
  EXPECT_EQ(ram[static_cast<std::size_t>(Global("_a")->Address)], 0x5A);
  EXPECT_EQ(ram[0xA0], 0x66);
  EXPECT_EQ(ram[0x120], 0x77);
  EXPECT_EQ(ram[0x121], 0x11);
}

// Skips of bank-0 registers over increments in bank 1, taken and not taken: each skip jumps
// around the select its increment needs (BTFSC and BTFSS inverted, DECFSZ twice), and both ways
// go on in bank 1, where the last store lands without a select of its own.
TEST_F(LinkedProgram, Pic16SkipsJumpAroundTheSelectsTheyWouldPassOver) {
  UseDevice("P16F877A");
  TUnitBuilder& unit = Unit("main.vrsc");
  unit.Register("STATUS", 3);
  unit.Register("PCLATH", 10);
  TSymbol* main = unit.Routine("main");
  const auto op = [](TP16Op o) { return Opc(o); };
  const auto put = [&](int32_t address, int32_t value) {
    unit.Code(main, Instr(op(TP16Op::MOVLW), K::_okLiteral, value));
    unit.Code(main, Instr(op(TP16Op::MOVWF), K::_okAbsolute, address));
  };
  // The last operand depends on the instruction: a bit number for BTFSC and BTFSS, the destination
  // for INCF and DECFSZ, where 1 writes the result back to the register.
  const auto file = [&](TP16Op o, int32_t address, int32_t second) {
    unit.Code(main, Instr(op(o), K::_okAbsolute, address, K::_okLiteral, second));
  };
  put(0xA0, 5);
  put(0xA1, 7);
  put(0xA2, 3);
  put(0xA3, 4);
  // The bank-0 values are set last, so the first skip is reached with bank 0 selected and its
  // increment needs a switch to bank 1.
  put(0x20, 1);
  put(0x21, 1);
  put(0x22, 2);
  // Bit 0 of 0x20 is 1, so BTFSC falls through and 0xA0 goes from 5 to 6, while BTFSS skips and
  // 0xA1 stays 7. DECFSZ takes 0x21 from 1 to 0 and skips, leaving 0xA2 at 3; it takes 0x22 from 2
  // to 1 and falls through, so 0xA3 becomes 5.
  file(TP16Op::BTFSC, 0x20, 0);  // not taken
  file(TP16Op::INCF, 0xA0, 1);
  file(TP16Op::BTFSS, 0x20, 0);  // taken
  file(TP16Op::INCF, 0xA1, 1);
  file(TP16Op::DECFSZ, 0x21, 1);  // taken
  file(TP16Op::INCF, 0xA2, 1);
  file(TP16Op::DECFSZ, 0x22, 1);  // not taken
  file(TP16Op::INCF, 0xA3, 1);
  unit.Code(main, Instr(op(TP16Op::MOVLW), K::_okLiteral, 9));
  unit.Code(main, Instr(op(TP16Op::MOVWF), K::_okAbsolute, 0xA4));
  unit.Code(main, Instr(op(TP16Op::GOTO), K::_okRelative, 0));
  const std::vector<int> ram = Run("p16f877a", 80, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0x24});
  ASSERT_FALSE(ram.empty());
  EXPECT_EQ(ram[0xA0], 6);
  EXPECT_EQ(ram[0xA1], 7);
  EXPECT_EQ(ram[0xA2], 3);
  EXPECT_EQ(ram[0xA3], 5);
  EXPECT_EQ(ram[0xA4], 9);
  // 0x24 is the bank-0 counterpart of 0xA4 (0xA4 - 0x80). If either way through the last skip
  // ended in bank 0, the 9 would land here.
  EXPECT_EQ(ram[0x24], 0);
}

// PIC18: skips of bank 1 over increments in bank 2; the increment skip is inverted, the compare
// jumps twice.
TEST_F(LinkedProgram, Pic18SkipsJumpAroundTheSelectsTheyWouldPassOver) {
  UseDevice("P18F4520");
  TUnitBuilder& unit = Unit("main.vrsc");
  unit.Register("STATUS", 0xFD8);
  TSymbol* main = unit.Routine("main");
  const auto op = [](TP18Op o) { return Opc(o); };
  const auto put = [&](int32_t address, int32_t value) {
    unit.Code(main, Instr(op(TP18Op::MOVLW), K::_okLiteral, value));
    unit.Code(main, Instr(op(TP18Op::MOVWF), K::_okAbsolute, address));
  };
  const auto increment = [&](int32_t address) {
    unit.Code(main, Instr(op(TP18Op::INCF), K::_okAbsolute, address, K::_okLiteral, 1));
  };
  put(0x260, 5);
  put(0x261, 7);
  put(0x262, 3);
  // Banks have 0x100 bytes on PIC18: the tested registers are in bank 1, the incremented ones in
  // bank 2. 0xFF is chosen so that one increment wraps to 0 and makes INCFSZ skip.
  put(0x151, 0xFF);
  put(0x150, 1);
  unit.Code(main, Instr(op(TP18Op::BTFSC), K::_okAbsolute, 0x150, K::_okLiteral, 0));  // not taken
  increment(0x260);
  // CPFSEQ compares the register with W and skips when they are equal; 0x150 holds 1, so 0x261
  // keeps its 7.
  unit.Code(main, Instr(op(TP18Op::MOVLW), K::_okLiteral, 1));
  unit.Code(main, Instr(op(TP18Op::CPFSEQ), K::_okAbsolute, 0x150));  // taken
  increment(0x261);
  unit.Code(main, Instr(op(TP18Op::INCFSZ), K::_okAbsolute, 0x151, K::_okLiteral, 1));  // taken
  increment(0x262);
  put(0x263, 9);
  unit.Code(main, Instr(op(TP18Op::GOTO), K::_okRelative, 0));
  const std::vector<int> ram = Run("p18f4520", 60, {0x260, 0x261, 0x262, 0x263, 0x163});
  ASSERT_FALSE(ram.empty());
  EXPECT_EQ(ram[0x260], 6);
  EXPECT_EQ(ram[0x261], 7);
  EXPECT_EQ(ram[0x262], 3);
  EXPECT_EQ(ram[0x263], 9);
  // 0x163 is what the store to 0x263 would hit if bank 1 were still selected.
  EXPECT_EQ(ram[0x163], 0);
}

// Ten initialised bytes of the main unit and forty of another unit are copied from program memory
// by the block copy before main's body runs.
TEST_F(LinkedProgram, Pic18InitialisedGlobalsHoldTheirValuesWhenMainStarts) {
  UseDevice("P18F4520");
  TUnitBuilder& unit = Unit("main.vrsc");
  for (const auto& [name, address] : std::vector<std::pair<std::string, int32_t>>{
           {"STATUS", 0xFD8}, {"TABLAT", 0xFF5}, {"TBLPTRL", 0xFF6}, {"POSTINC1", 0xFE6}})
    unit.Register(name, address);
  std::vector<uint8_t> ten, forty;
  // The values rise from 0x10 to 0x19 and from 0x80 to 0xA7. No byte repeats, so a copy that is
  // shifted or mixes the two blocks shows up.
  for (uint8_t i = 0; i < 40; ++i) {
    if (i < 10) ten.push_back(static_cast<uint8_t>(0x10 + i));
    forty.push_back(static_cast<uint8_t>(0x80 + i));
  }
  TSymbol* main = unit.Routine("main");
  unit.Uses(main, unit.Initialised("a", ten));
  unit.Uses(main, unit.Extern("b", TSymbolTypeKind::_tkByte));
  // Main writes nothing, so the values found in RAM can only come from the copy before it.
  unit.Code(main, Instr(Opc(TP18Op::GOTO), K::_okRelative, 0));
  // The block copy: FSR1 the destination, R0 and R1 the count, TBLPTR the source.
  TSymbol* copy = unit.Routine("__CC2DW");
  const int32_t loop = unit.NewLabel("L_copy");
  unit.PlaceLabel(copy, loop);
  // The table read puts a byte in TABLAT and advances TBLPTR; the MOVFF stores it through
  // POSTINC1, which advances FSR1. Neither changes the flags that BNZ tests after the DECF.
  unit.Code(copy, Instr(Opc(TP18Op::TBLRD_POSTINC)));
  unit.Code(copy, Instr(Opc(TP18Op::MOVFF), K::_okAbsolute, 0xFF5, K::_okAbsolute, 0xFE6));
  unit.Code(copy, Instr(Opc(TP18Op::DECF), K::_okAbsolute, 0, K::_okLiteral, 1));
  unit.Code(copy, Instr(Opc(TP18Op::BNZ), K::_okLabel, loop));
  // R1 counts rounds, the first of R0 bytes and later ones of 256, since R0 is then 0 and wraps.
  // R1 must therefore be one above the full blocks: 300 bytes need R0 = 44 and R1 = 2, as 44 + 256
  // = 300.
  unit.Code(copy, Instr(Opc(TP18Op::DECF), K::_okAbsolute, 1, K::_okLiteral, 1));
  unit.Code(copy, Instr(Opc(TP18Op::BNZ), K::_okLabel, loop));
  unit.Code(copy, Instr(Opc(TP18Op::RETURN), K::_okLiteral, 0));
  TUnitBuilder& other = Unit("other.vrsc");
  other.Initialised("b", forty);
  // The loop takes four instructions a byte, about 200 for the fifty bytes, so 600 steps leave
  // ample room for the start-up. With no addresses to compare, our simulator must still run
  // without errors.
  const std::vector<int> ram = Run("p18f4520", 600, {});
  ASSERT_FALSE(ram.empty());
  const int32_t a = Global("_a")->Address;
  const int32_t b = Global("_b")->Address;
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(ram[static_cast<std::size_t>(a + i)], 0x10 + i) << i;
  for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(ram[static_cast<std::size_t>(b + i)], 0x80 + i) << i;
}

// The same with the device's definitions and the run-time library of each family: the copy
// routine and its program-memory reads are the ones tallix links.
TEST_F(LinkedProgram, InitialisedGlobalsHoldTheirValuesWithTheRunTimeCopy) {
  struct TCase {
    const char* Device;
    const char* Processor;
    const char* Family;
    // Each family has its own opcode enumeration, so the number of its GOTO is kept with the case.
    uint8_t Goto;
  };
  const TCase cases[] = {
      {"P16F877A", "p16f877a", "P16", Opc(TP16Op::GOTO)},
      {"P16F1825", "p16f1825", "P16_Enh", Opc(TP16EnhOp::GOTO)},
      {"P18F4520", "p18f4520", "P18", Opc(TP18Op::GOTO)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    // The three cases share one fixture object; without this the units of the previous device
    // would be saved and linked again.
    FUnits.clear();
    UseDevice(c.Device);
    std::vector<uint8_t> ten, forty;
    for (uint8_t i = 0; i < 40; ++i) {
      if (i < 10) ten.push_back(static_cast<uint8_t>(0x10 + i));
      // Falls by 3 from 0xC0 to 0x4B, which stays within a byte and differs from the rising values
      // of the other block.
      forty.push_back(static_cast<uint8_t>(0xC0 - 3 * i));
    }
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* main = unit.Routine("main");
    unit.Uses(main, unit.Initialised("a", ten));
    unit.Uses(main, unit.Extern("b", TSymbolTypeKind::_tkByte));
    unit.Code(main, Instr(c.Goto, K::_okRelative, 0));
    Unit("other.vrsc").Initialised("b", forty);
    TStringList files;
    // The device's definitions stand in for the Register calls of the other tests, and the
    // run-time library at the end brings the copy routine.
    files.Add(std::string(VEL_BIN_DIR) + "/Defs/" + c.Device + ".vlb");
    for (auto& u : FUnits) files.Add(u->Save(FFolder.Path(), FDevice));
    files.Add(std::string(VEL_BIN_DIR) + "/Uses/" + c.Family + "/__Lib_System.vlb");
    LinkFiles(files);
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    // Run is bypassed because it links only through Link(); here the file list is given
    // explicitly, and all three families are judged by gpsim alone.
    const testing::TGpsimFamilyRun gpsim = testing::RunGpsimSteps(FProject.HexFileName, c.Processor, 1200, 0x1000);
    ASSERT_EQ(gpsim.Error, "");
    ASSERT_FALSE(gpsim.States.empty());
    const std::vector<int>& ram = gpsim.States.back().Ram;
    const auto at = [&](const char* name, int32_t i) {
      return ram[static_cast<std::size_t>(Global(name)->Address + i)];
    };
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(at("_a", i), 0x10 + i) << i;
    for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(at("_b", i), 0xC0 - 3 * i) << i;
  }
}

}  // namespace
}  // namespace vel
