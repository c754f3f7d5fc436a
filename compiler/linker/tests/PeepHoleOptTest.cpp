// The family peephole rules on short code lists.
#include <gtest/gtest.h>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/linker/PeepHoleOpt.h"
#include "compiler/linker/tests/LinkFixture.h"

namespace vel {
namespace {

using testing::Instr;
using testing::P16;
using testing::P18;
using K = TOperandKind;

// Runs the peephole rules of the PIC families on hand-made code lists and checks which records are
// deleted, rewritten or inserted. List is the sequence the optimizer works on, while Owned keeps
// the records alive, so a test can still look at one through its pointer after the run. Resolver,
// register addresses and protected registers are set on the optimizer before Run() starts it. Most
// tests are tables in which a row that matches the rule stands beside rows that differ from it in
// one condition.
struct TCodeList {
  std::vector<std::unique_ptr<TCodeStruct>> Owned;
  std::vector<TCodeStruct*> List;

  // The record is copied to the heap, so the returned pointer stays valid while both vectors grow.
  TCodeStruct* Add(const TCodeStruct& record) {
    Owned.push_back(std::make_unique<TCodeStruct>(record));
    List.push_back(Owned.back().get());
    return List.back();
  }
  void Run(TPeepHoleOpt& opt) {
    opt.SetCodeList(&List);
    // A rule may insert records, as the PIC18 increment repair does, and these need an owner too.
    opt.SetRecordOwner(&Owned);
    opt.Optimize();
  }
};

// MOVF x,W; MOVWF x stores what x holds: the store goes, where nothing else changes.
TEST(PeepHoleOpt, Pic16DropsAStoreOfTheValueJustLoaded) {
  struct TCase {
    const char* Name;
    TCodeStruct Before;  // a record before the pair, or NOP
    int32_t Destination;
    int32_t Stored;
    TCodeRecordKind LoadKind;
    bool Deleted;
  };
  const TCodeStruct nop = P16(TP16Op::NOP);
  // BTFSC 3,2 tests the zero flag in STATUS. Placed before the pair it may jump over the load, and
  // then W does not hold x when the store runs.
  const TCodeStruct skip = P16(TP16Op::BTFSC, K::_okAbsolute, 3, K::_okAbsolute, 2);
  // Destination 0 puts the value in W and 1 writes it back to the register. With 1, W keeps an
  // older value, so the store after it does real work. Inline assembly stays as it was written.
  const TCase cases[] = {
      {"same register", nop, 0, 0x20, TCodeRecordKind::_crInstruction, true},
      {"other register", nop, 0, 0x21, TCodeRecordKind::_crInstruction, false},
      {"load into the file", nop, 1, 0x20, TCodeRecordKind::_crInstruction, false},
      {"after a skip", skip, 0, 0x20, TCodeRecordKind::_crInstruction, false},
      {"inline assembly", nop, 0, 0x20, TCodeRecordKind::_crAsmInstruction, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCodeList code;
    code.Add(c.Before);
    TCodeStruct load = P16(TP16Op::MOVF, K::_okAbsolute, 0x20, K::_okLiteral, c.Destination);
    // The kind is set after building the record, so the same instruction can pose as inline
    // assembly.
    load.RecordKind = c.LoadKind;
    code.Add(load);
    TCodeStruct* store = code.Add(P16(TP16Op::MOVWF, K::_okAbsolute, c.Stored));
    TP16PeepHoleOpt opt;
    code.Run(opt);
    EXPECT_EQ(store->RecordKind == TCodeRecordKind::_crDeleted, c.Deleted);
  }
}

// MOVF x,W; MOVWF y...; MOVF x,W: W and the zero flag hold what the second load gives them, so it
// goes where x is a general-purpose register and no store acts on the flags or the program counter.
TEST(PeepHoleOpt, Pic16DropsALoadOfWhatWHolds) {
  struct TCase {
    const char* Name;
    TCodeStruct Before;  // a record before the first load, or NOP
    int32_t Loaded;
    std::vector<TCodeStruct> Between;
    int32_t Reloaded;
    bool Deleted;
  };
  const TCodeStruct nop = P16(TP16Op::NOP);
  const TCodeStruct skip = P16(TP16Op::BTFSC, K::_okAbsolute, 3, K::_okAbsolute, 2);
  const TCodeStruct store = P16(TP16Op::MOVWF, K::_okAbsolute, 0x21);
  // Address 0 is INDF, a store through the pointer register. Even if it hits x, it writes W, which
  // equals x, so the reload stays redundant.
  const TCodeStruct indirect = P16(TP16Op::MOVWF, K::_okAbsolute, 0);
  // 0x06 is a port, where a second read may give another value. A store into STATUS changes the
  // flags, and one into PCL (0x82, its address in bank 1) is a jump. ADDLW changes W, and at a
  // label other code may arrive with a different W. With nothing between the loads, this rule does
  // not apply.
  const TCase cases[] = {
      {"one store between", nop, 0x20, {store}, 0x20, true},
      {"stores between, one through INDF", nop, 0xA0, {store, indirect}, 0xA0, true},
      {"a source line between",
       nop,
       0x20,
       {store, {.RecordKind = TCodeRecordKind::_crSourcePos}},
       0x20,
       true},
      {"nothing between", nop, 0x20, {}, 0x20, false},
      {"another register loaded", nop, 0x20, {store}, 0x22, false},
      {"first load after a skip", skip, 0x20, {store}, 0x20, false},
      {"a special function register", nop, 0x06, {store}, 0x06, false},
      {"one in the last bank", nop, 0xFE4, {store}, 0xFE4, false},
      {"a store into STATUS", nop, 0x20, {P16(TP16Op::MOVWF, K::_okAbsolute, 3)}, 0x20, false},
      {"a store into PCL", nop, 0x20, {P16(TP16Op::MOVWF, K::_okAbsolute, 0x82)}, 0x20, false},
      {"another instruction between", nop, 0x20, {P16(TP16Op::ADDLW, K::_okLiteral, 1)}, 0x20, false},
      {"a label between",
       nop,
       0x20,
       {store, {.RecordKind = TCodeRecordKind::_crLabel, .Value1 = 7}},
       0x20,
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCodeList code;
    code.Add(c.Before);
    code.Add(P16(TP16Op::MOVF, K::_okAbsolute, c.Loaded, K::_okLiteral, 0));
    for (const TCodeStruct& r : c.Between) code.Add(r);
    TCodeStruct* reload = code.Add(P16(TP16Op::MOVF, K::_okAbsolute, c.Reloaded, K::_okLiteral, 0));
    TP16PeepHoleOpt opt;
    // The operands are absolute addresses already, so the resolver returns the stored value
    // unchanged.
    opt.SetAddressResolver(
        [](const TCodeStruct& r, int operand) { return operand == 1 ? r.Value1 : r.Value2; });
    // The first address is that of W, which has none in the register file of this family, hence
    // -1; the second is STATUS.
    opt.SetRegisterAddresses(-1, 3);
    code.Run(opt);
    EXPECT_EQ(reload->RecordKind == TCodeRecordKind::_crDeleted, c.Deleted);
  }
}

// MOVWF x; MOVF x,W: the load only sets the zero flag, so it goes where the flag is written again
// before anything reads it, jumps, skips or ends the code.
TEST(PeepHoleOpt, Pic16DropsALoadOfTheStoreWhereTheZeroFlagIsWrittenFirst) {
  struct TCase {
    const char* Name;
    TCodeStruct Before;  // a record before the store, or NOP
    int32_t Stored;
    std::vector<TCodeStruct> After;
    bool Deleted;
  };
  const TCodeStruct nop = P16(TP16Op::NOP);
  const TCodeStruct skip = P16(TP16Op::BTFSC, K::_okAbsolute, 3, K::_okAbsolute, 2);
  // ADDLW writes the zero flag without reading it, so what the load left there no longer matters.
  const TCodeStruct add = P16(TP16Op::ADDLW, K::_okLiteral, 7);
  const TCodeStruct store = P16(TP16Op::MOVWF, K::_okAbsolute, 0x21);
  // BSF 3,5 sets a bank bit of STATUS and leaves the zero flag alone, so the search may go on past
  // it.
  const TCodeStruct bank = P16(TP16Op::BSF, K::_okAbsolute, 3, K::_okLiteral, 5);
  // A jump, a return, a label or the end of the code stops the search, because the flag could be
  // read where it cannot be followed. After a skip the store may not run, and then the load is
  // what brings x into W. A port may read back differently from what was written. A store into the
  // whole of STATUS also keeps the load.
  const TCase cases[] = {
      {"written next", nop, 0x20, {add}, true},
      {"written after stores and a bank select",
       nop,
       0x20,
       {store, bank, P16(TP16Op::XORWF, K::_okAbsolute, 0x21, K::_okLiteral, 0)},
       true},
      {"read by a skip", nop, 0x20, {skip, add}, false},
      {"a jump first", nop, 0x20, {P16(TP16Op::GOTO, K::_okLabel, 7), add}, false},
      {"a return first", nop, 0x20, {P16(TP16Op::RETURN), add}, false},
      {"a label first", nop, 0x20, {{.RecordKind = TCodeRecordKind::_crLabel, .Value1 = 7}, add}, false},
      {"the end of the code", nop, 0x20, {}, false},
      {"STATUS written whole", nop, 0x20, {P16(TP16Op::MOVWF, K::_okAbsolute, 3), add}, false},
      {"the store after a skip", skip, 0x20, {add}, false},
      {"a special function register", nop, 0x06, {add}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCodeList code;
    code.Add(c.Before);
    code.Add(P16(TP16Op::MOVWF, K::_okAbsolute, c.Stored));
    // The load names the register just stored, so the pair itself matches in every row and only
    // the surroundings decide.
    TCodeStruct* load = code.Add(P16(TP16Op::MOVF, K::_okAbsolute, c.Stored, K::_okLiteral, 0));
    for (const TCodeStruct& r : c.After) code.Add(r);
    TP16PeepHoleOpt opt;
    opt.SetAddressResolver(
        [](const TCodeStruct& r, int operand) { return operand == 1 ? r.Value1 : r.Value2; });
    opt.SetRegisterAddresses(-1, 3);
    code.Run(opt);
    EXPECT_EQ(load->RecordKind == TCodeRecordKind::_crDeleted, c.Deleted);
  }
}

// The rules compare a load with the records after it. Here there are none, so the search has to
// stop at the end of the list and leave both opcode and length unchanged.
TEST(PeepHoleOpt, LoadAtTheEndOfTheListIsLeftAlone) {
  TCodeList code;
  TCodeStruct* load = code.Add(Instr(Opc(TP16EnhOp::MOVF), K::_okAbsolute, 0x20, K::_okLiteral, 0));
  TP16_Enh_PeepHoleOpt opt;
  code.Run(opt);
  EXPECT_EQ(load->Opcode, Opc(TP16EnhOp::MOVF));
  EXPECT_EQ(code.List.size(), 1u);
}

// MOVF x,W; MOVWF y becomes MOVFF x,y only where neither W nor the flags are read before they
// are written again, and never into a register an interrupt routine shares.
TEST(PeepHoleOpt, Pic18MergesALoadAndStoreIntoMovff) {
  struct TCase {
    const char* Name;
    std::vector<TCodeStruct> After;
    int32_t Stored;
    bool Merged;
  };
  // This load overwrites W and the zero and negative flags, the same things the first MOVF sets,
  // without reading any of them.
  const TCodeStruct reload = P18(TP18Op::MOVF, K::_okAbsolute, 0x30, K::_okLiteral, 0);
  // MOVLW replaces W but not the flags, so a following BZ still reads the old ones. After RETURN
  // the caller might read W. GOTO with relative 0 jumps to itself, so nothing later can read the
  // flags. In both rows with a jump to label 7 a reload follows the GOTO, but it is not on the
  // path; only the record after the label decides.
  const TCase cases[] = {
      {"W and flags written again", {reload}, 0x21, true},
      {"W read", {P18(TP18Op::ADDWF, K::_okAbsolute, 0x30, K::_okLiteral, 1), reload}, 0x21, false},
      {"flags read", {P18(TP18Op::BTFSC, K::_okAbsolute, 0xFD8, K::_okLiteral, 2), reload}, 0x21, false},
      {"W written, flags read by a branch",
       {P18(TP18Op::MOVLW, K::_okLiteral, 1), P18(TP18Op::BZ)},
       0x21,
       false},
      {"return follows", {P18(TP18Op::RETURN, K::_okLiteral, 0)}, 0x21, false},
      {"endless loop follows",
       {P18(TP18Op::MOVLW, K::_okLiteral, 9), P18(TP18Op::GOTO, K::_okRelative, 0)},
       0x21,
       true},
      {"jump to a reload",
       {P18(TP18Op::GOTO, K::_okLabel, 7),
        reload,
        {.RecordKind = TCodeRecordKind::_crLabel, .Value1 = 7},
        reload},
       0x21,
       true},
      {"jump to a read",
       {P18(TP18Op::GOTO, K::_okLabel, 7),
        reload,
        {.RecordKind = TCodeRecordKind::_crLabel, .Value1 = 7},
        P18(TP18Op::ADDLW, K::_okLiteral, 1)},
       0x21,
       false},
      {"protected register", {reload}, 0xFD8, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCodeList code;
    TCodeStruct* load = code.Add(P18(TP18Op::MOVF, K::_okAbsolute, 0x20, K::_okLiteral, 0));
    TCodeStruct* store = code.Add(P18(TP18Op::MOVWF, K::_okAbsolute, c.Stored));
    for (const TCodeStruct& r : c.After) code.Add(r);
    // A symbol at 0xFD8 plays the shared register; the last row stores there and must stay
    // unmerged although a reload follows.
    TSymbol status;
    status.Address = 0xFD8;
    const TSymbolList protectedRegisters{&status};
    TP18PeepHoleOpt opt;
    opt.SetAddressResolver(
        [](const TCodeStruct& r, int operand) { return operand == 1 ? r.Value1 : r.Value2; });
    opt.SetProtectedRegisters(&protectedRegisters);
    // On PIC18 W has an address of its own, 0xFE8, and STATUS is at 0xFD8.
    opt.SetRegisterAddresses(0xFE8, 0xFD8);
    code.Run(opt);
    // The load record itself becomes the MOVFF, taking the store's address as its second operand,
    // and the store is marked deleted.
    EXPECT_EQ(load->Opcode == Opc(TP18Op::MOVFF), c.Merged);
    EXPECT_EQ(store->RecordKind == TCodeRecordKind::_crDeleted, c.Merged);
    if (c.Merged) {
      EXPECT_EQ(load->Kind2(), K::_okAbsolute);
      EXPECT_EQ(load->Value2, c.Stored);
    }
  }
}

// INFSNZ a; MOVLB b; INCF c: the bank select broke the skip, so the carry is added instead.
TEST(PeepHoleOpt, Pic18RepairsAnIncrementSplitByABankSelect) {
  for (const bool selected : {true, false}) {
    SCOPED_TRACE(selected);
    TCodeList code;
    // INFSNZ raises the low byte and skips the next instruction unless the result is zero, so the
    // high byte should rise only on a wrap. With MOVLB between them the skip passes over the bank
    // select, and INCF runs every time.
    TCodeStruct* low = code.Add(P18(TP18Op::INFSNZ, K::_okAbsolute, 0x20, K::_okLiteral, 1));
    // This record lies between the two increments in both rounds, and on its own it must not
    // trigger the repair.
    code.Add({.OperandKinds = 10, .RecordKind = TCodeRecordKind::_crAccessBit, .Value1 = 1});
    if (selected) code.Add(P18(TP18Op::MOVLB, K::_okLiteral, 2));
    // Address 0x221 is in bank 2, the bank the MOVLB selects.
    TCodeStruct* high = code.Add(P18(TP18Op::INCF, K::_okAbsolute, 0x221, K::_okLiteral, 1));
    TP18PeepHoleOpt opt;
    code.Run(opt);
    // Without a bank select the skip still reaches the INCF, so the three records stay as they
    // are.
    if (!selected) {
      EXPECT_EQ(low->Opcode, Opc(TP18Op::INFSNZ));
      EXPECT_EQ(code.List.size(), 3u);
      continue;
    }
    // The four records gain one, a MOVLW 0 in front of the last.
    ASSERT_EQ(code.List.size(), 5u);
    EXPECT_EQ(low->Opcode, Opc(TP18Op::INCF));
    EXPECT_EQ(code.List[3]->Opcode, Opc(TP18Op::MOVLW));
    EXPECT_EQ(code.List[3]->Value1, 0);
    // ADDWFC adds W, which is 0, and the carry. If the low byte goes from 0xFF to 0x00, INCF sets
    // the carry and the high byte rises by 1; from 0x10 to 0x11 it adds 0. MOVLB and MOVLW leave
    // the carry alone, so it survives until here.
    EXPECT_EQ(high->Opcode, Opc(TP18Op::ADDWFC));
    // The old INCF record is rewritten in place, so the pointer kept from before the run still
    // finds it at the end of the list.
    EXPECT_EQ(code.List[4], high);
  }
}

}  // namespace
}  // namespace vel
