// The PIC18 inner loop: the predecoded slots run through one switch with PC, WREG, STATUS, BSR
// and the cycle count in locals (Pic18Core.h).
#include <algorithm>
#include <iterator>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/simulator/Pic18Core.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "platform/Attributes.h"

namespace vel {

namespace {
// Family operations: the instruction kinds in their order, then the other operand forms of
// the register instructions (ADDWF to BTG); DECFSZ of a delay loop last.
enum TP18Exec : uint8_t {
  kAddwf = kFirstFamilyOp,
  kAddwfc,
  kAndwf,
  kClrf,
  kComf,
  kCpfseq,
  kCpfsgt,
  kCpfslt,
  kDecf,
  kDecfsz,
  kDcfsnz,
  kIncf,
  kIncfsz,
  kInfsnz,
  kIorwf,
  kMovf,
  kMovff,
  kMovwf,
  kMulwf,
  kNegf,
  kRlcf,
  kRlncf,
  kRrcf,
  kRrncf,
  kSetf,
  kSubfwb,
  kSubwf,
  kSubwfb,
  kSwapf,
  kTstfsz,
  kXorwf,
  kBcf,
  kBsf,
  kBtfsc,
  kBtfss,
  kBtg,
  kBc,
  kBn,
  kBnc,
  kBnn,
  kBnov,
  kBnz,
  kBov,
  kBra,
  kBz,
  kCall,
  kClrwdt,
  kDaw,
  kGoto,
  kNop,
  kNop2,
  kPop,
  kPush,
  kRcall,
  kReset,
  kRetfie,
  kRetlw,
  kReturn,
  kSleep,
  kAddlw,
  kAndlw,
  kIorlw,
  kLfsr,
  kMovlb,
  kMovlw,
  kMullw,
  kRetlw2,
  kSublw,
  kXorlw,
  kTblrd,
  kTblrdPostinc,
  kTblrdPostdec,
  kTblrdPreinc,
  kTblwt,
  kTblwtPostinc,
  kTblwtPostdec,
  kTblwtPreinc,
  kMovffl,
  kData,
  kEndOps,
};
static_assert(kData - kAddwf + 1 == Opc(TP18Op::Count), "one operation per PIC18 kind");
constexpr uint8_t kRegisterOps = kBtg - kAddwf + 1;
constexpr uint8_t Form(uint8_t op, uint8_t form) {
  return FormOp(op, form, kEndOps, kRegisterOps);
}
// Shapes the loop runs without the address map: a bit test of STATUS, MOVF INDFn,W.
constexpr uint8_t kBtfscStatus = kEndOps + 3 * kRegisterOps, kBtfssStatus = kBtfscStatus + 1,
                  kMovfIndf = kBtfscStatus + 2;
// The jumps from BC to RCALL whose target is near (see TPic18Core::JumpTo), one operation each
// beyond the others.
constexpr uint8_t kFirstNear = kMovfIndf + 1;
constexpr uint8_t NearOp(uint8_t op) {
  return static_cast<uint8_t>(kFirstNear + (op - kBc));
}
// RETURN with the fast bit.
constexpr uint8_t kReturnFast = NearOp(kRcall) + 1;
static_assert(kReturnFast < 0xFF, "every operation fits in a slot");
// DECFSZ of a delay loop takes the last byte value, so that the switch over the operations spans
// every value of the byte and its jump table needs no range test.
constexpr uint8_t kDecfszDelay = 0xFF;

// The target of a relative jump at `slot`: the word after it plus the signed offset, wrapping
// as PC's 32 bits do (a target below 0 lies outside the program).
int32_t RelativeTarget(uint32_t w, int bits, int64_t slot) {
  const auto v = static_cast<int32_t>(w & ((1u << bits) - 1));
  const int32_t offset = v >= (1 << (bits - 1)) ? v - (1 << bits) : v;
  return static_cast<int32_t>(static_cast<uint32_t>(slot + 1) + static_cast<uint32_t>(offset));
}
}  // namespace

// The two cases of a jump, handler<near>(s, ...).
#define VEL_P18_JUMP_FORMS(op, handler, ...)                \
  case op:                                                  \
    return handler<false>(s __VA_OPT__(, ) __VA_ARGS__);    \
  case NearOp(op):                                            \
    return handler<true>(s __VA_OPT__(, ) __VA_ARGS__)

// One switch over every operation.
inline void TPic18Core::Execute(uint8_t op, const TExecSlot& s) {
  // The slot's value as an unsigned operand.
  const auto k = [&s] { return static_cast<uint32_t>(s.Value); };
  switch (op) {
    case kOpEmpty:
      Event |= kEventStop;
      return;
      VEL_REGISTER_FORMS(kAddwf, AddFile, 0);
      VEL_REGISTER_FORMS(kAddwfc, AddFile, C());
      VEL_REGISTER_FORMS(kAndwf, FileZN, [](uint32_t f, uint32_t w) { return f & w; });
      VEL_FILE_FORMS(kClrf, Move, 0, true);
      VEL_REGISTER_FORMS(kComf, FileZN, [](uint32_t f, uint32_t) { return ~f; });
      VEL_FILE_FORMS(kCpfseq, Compare, 0);
      VEL_FILE_FORMS(kCpfsgt, Compare, 1);
      VEL_FILE_FORMS(kCpfslt, Compare, -1);
      VEL_REGISTER_FORMS(kDecf, Incf, false);
      VEL_REGISTER_FORMS(kDecfsz, CountSkip, false, true);
    case kDecfszDelay:
      if (DelayLoop(s)) return;
      return WithForm(s, [&]<uint8_t F>() { CountSkip<F>(s, false, true); });
      VEL_REGISTER_FORMS(kDcfsnz, CountSkip, false, false);
      VEL_REGISTER_FORMS(kIncf, Incf, true);
      VEL_REGISTER_FORMS(kIncfsz, CountSkip, true, true);
      VEL_REGISTER_FORMS(kInfsnz, CountSkip, true, false);
      VEL_REGISTER_FORMS(kIorwf, FileZN, [](uint32_t f, uint32_t w) { return f | w; });
      VEL_REGISTER_FORMS(
          kMovf, FileZN, [](uint32_t f, uint32_t) { return f; }, true);
    case kMovff:
      return MovFile(s.File, s.File2, 2);
      VEL_FILE_FORMS(kMovwf, Move, W, false);
      VEL_FILE_FORMS(kMulwf, Mulwf);
      VEL_FILE_FORMS(kNegf, Negf);
      VEL_REGISTER_FORMS(kRlcf, Rotate, true, true);
      VEL_REGISTER_FORMS(kRlncf, Rotate, true, false);
      VEL_REGISTER_FORMS(kRrcf, Rotate, false, true);
      VEL_REGISTER_FORMS(kRrncf, Rotate, false, false);
      VEL_FILE_FORMS(kSetf, Move, 0xFF, false);
      VEL_REGISTER_FORMS(kSubfwb, SubFile, false, C());
      VEL_REGISTER_FORMS(kSubwf, SubFile, true, 1);
      VEL_REGISTER_FORMS(kSubwfb, SubFile, true, C());
      VEL_REGISTER_FORMS(kSwapf, Swapf);
      VEL_FILE_FORMS(kTstfsz, SkipIf, 0xFF, true);
      VEL_REGISTER_FORMS(kXorwf, FileZN, [](uint32_t f, uint32_t w) { return f ^ w; });
      VEL_FILE_FORMS(kBcf, BitOp, s.Bit, 0, 0);
      VEL_FILE_FORMS(kBsf, BitOp, 0, s.Bit, 0);
      VEL_FILE_FORMS(kBtfsc, SkipIf, s.Bit, true);
      VEL_FILE_FORMS(kBtfss, SkipIf, s.Bit, false);
      VEL_FILE_FORMS(kBtg, BitOp, 0, 0, s.Bit);
    case kBtfscStatus:
      return Skip(s, (St & s.Bit) == 0);
    case kBtfssStatus:
      return Skip(s, (St & s.Bit) != 0);
    case kMovfIndf:
      return MovfIndf(s);
      VEL_P18_JUMP_FORMS(kBc, Branch, Flag(kFlagC));
      VEL_P18_JUMP_FORMS(kBn, Branch, Flag(kFlagN));
      VEL_P18_JUMP_FORMS(kBnc, Branch, !Flag(kFlagC));
      VEL_P18_JUMP_FORMS(kBnn, Branch, !Flag(kFlagN));
      VEL_P18_JUMP_FORMS(kBnov, Branch, !Flag(kFlagOV));
      VEL_P18_JUMP_FORMS(kBnz, Branch, !Flag(kFlagZ));
      VEL_P18_JUMP_FORMS(kBov, Branch, Flag(kFlagOV));
      VEL_P18_JUMP_FORMS(kBra, Goto);
      VEL_P18_JUMP_FORMS(kBz, Branch, Flag(kFlagZ));
      VEL_P18_JUMP_FORMS(kCall, CallFar);
    case kClrwdt:
    case kNop:
    case kNop2:
      return Next();
    case kDaw:
      return Daw();
      VEL_P18_JUMP_FORMS(kGoto, Goto);
    case kPop:
      return Stack(false);
    case kPush:
      return Stack(true);
      VEL_P18_JUMP_FORMS(kRcall, Rcall);
    case kReset:
      return Restart();
    case kRetfie:
      return Retfie(s.Dest != 0);
    case kRetlw:
      return Retlw(k());
    case kReturn:
      return Return(false);
    case kReturnFast:
      return Return(true);
    case kSleep:
      return Fail(Opc(TP18Op::SLEEP));
    case kAddlw:
      return Addlw(k());
    case kAndlw:
      return LiteralOp(
          k(), [](uint32_t l, uint32_t w) { return l & w; }, true);
    case kIorlw:
      return LiteralOp(
          k(), [](uint32_t l, uint32_t w) { return l | w; }, true);
    case kLfsr:
      return Lfsr(s);
    case kMovlb:
      return Movlb(k());
    case kMovlw:
      return LiteralOp(
          k(), [](uint32_t l, uint32_t) { return l; }, false);
    case kMullw:
      return Mullw(k());
    case kSublw:
      return Sublw(k());
    case kXorlw:
      return LiteralOp(
          k(), [](uint32_t l, uint32_t w) { return l ^ w; }, true);
    case kTblrd:
      return Table(true, 0, 0);
    case kTblrdPostinc:
      return Table(true, 0, 1);
    case kTblrdPostdec:
      return Table(true, 0, 0xFFFFFFFFu);
    case kTblrdPreinc:
      return Table(true, 1, 0);
    case kTblwt:
      return Table(false, 0, 0);
    case kTblwtPostinc:
      return Table(false, 0, 1);
    case kTblwtPostdec:
      return Table(false, 0, 0xFFFFFFFFu);
    case kTblwtPreinc:
      return Table(false, 1, 0);
    case kMovffl:
      return MovFile(s.File, s.File2, 3);
    default:  // kOpNoHandler: PC stays
      return Fail(TPic18Simulator::kNoHandlerStatus);
  }
}
#undef VEL_P18_JUMP_FORMS

// The whole loop is one function, so the registers stay in locals.
VEL_FLATTEN int64_t TPic18Simulator::ExecuteSlots(int64_t limit, const TStops& stops) {
  const TP18Flags flags = TPic18Core::kFlags;
  TPic18Core cold(*this, nullptr, flags);
  TPic18Core core(*this, &cold, flags);
  const int64_t done = RunSlots(core, limit, stops);
  core.Save();
  return done;
}

// oooo ooda ffff ffff: a = 1 selects the bank in BSR, a = 0 the access bank (its upper part the
// core registers); skips know the length of the instruction they may pass.
TExecSlot TPic18Simulator::DecodeRecord(const TDebugCodeStruct& record, int64_t slot) const {
  TExecSlot s;
  if (record.Opcode >= Opc(TP18Op::Count) || record.Opcode == Opc(TP18Op::RETLW2) ||
      record.Opcode == Opc(TP18Op::DATA)) {
    s.Op = kOpNoHandler;
    return s;
  }
  const uint32_t w = GetOpcodeUnsigned(record);
  s.Op = static_cast<uint8_t>(kAddwf + record.Opcode);
  const uint32_t f = w & 0xFF;
  const bool banked = (w & 0x100) != 0;
  s.File = static_cast<uint16_t>(
      banked || f < static_cast<uint32_t>(AccessSplit) ? f : f | 0xF00 | static_cast<uint32_t>(SfrBase));
  s.File2 = banked ? 0xFF00 : 0;
  s.Dest = static_cast<uint8_t>((w >> 9) & 1);
  // An access-bank register that is plain memory.
  const bool registerOperand = record.Opcode <= Opc(TP18Op::BTG) && record.Opcode != Opc(TP18Op::MOVFF);
  if (!banked && registerOperand && TDataMap::Code(FMap.Route(s.File)) == 0) s.Dest |= kDestFixed;
  // The kinds whose d bit sends the result to WREG.
  static constexpr TP18Op kToW[] = {
      TP18Op::ADDWF,  TP18Op::ADDWFC, TP18Op::ANDWF,  TP18Op::COMF,   TP18Op::DECF,   TP18Op::DECFSZ,
      TP18Op::DCFSNZ, TP18Op::INCF,   TP18Op::INCFSZ, TP18Op::INFSNZ, TP18Op::IORWF,  TP18Op::MOVF,
      TP18Op::RLCF,   TP18Op::RLNCF,  TP18Op::RRCF,   TP18Op::RRNCF,  TP18Op::SUBFWB, TP18Op::SUBWF,
      TP18Op::SUBWFB, TP18Op::SWAPF,  TP18Op::XORWF};
  const bool toW = std::ranges::find(kToW, static_cast<TP18Op>(record.Opcode)) != std::end(kToW);
  s.Bit = static_cast<uint8_t>(1u << ((w >> 9) & 7));
  s.Value = static_cast<int32_t>(f);
  switch (s.Op) {
    case kCpfseq:
    case kCpfsgt:
    case kCpfslt:
    case kDecfsz:
    case kDcfsnz:
    case kIncfsz:
    case kInfsnz:
    case kTstfsz:
    case kBtfsc:
    case kBtfss: {
      // Words passed by a skip, 0 when no instruction follows, plus the skip's own.
      const TDebugCodeStruct* next = RecordAtByte(2 * (slot + 1));
      s.Value = next == nullptr ? 1 : next->Count <= 2 ? 2 : 3;
      if (s.Op == kDecfsz)
        if (const int levels = DelayLevelsAt(slot); levels > 0) {
          s.Op = kDecfszDelay;
          s.Bit = static_cast<uint8_t>(levels);
        }
      break;
    }
    case kMovff:
      s.File = static_cast<uint16_t>(w & 0xFFF);
      s.File2 = static_cast<uint16_t>((w >> 16) & 0xFFF);
      break;
    case kBc:
    case kBn:
    case kBnc:
    case kBnn:
    case kBnov:
    case kBnz:
    case kBov:
    case kBz:
      s.Value = RelativeTarget(w, 8, slot);
      break;
    case kBra:
    case kRcall:
      s.Value = RelativeTarget(w, 11, slot);
      break;
    case kCall:
    case kGoto:
      s.Dest = static_cast<uint8_t>((w >> 8) & 1);
      s.Value = static_cast<int32_t>(((w >> 16) & 0xFFF) << 8 | (w & 0xFF));
      break;
    case kRetfie:
      s.Dest = static_cast<uint8_t>(w & 1);
      break;
    case kReturn:
      if ((w & 1) != 0) s.Op = kReturnFast;
      break;
    case kLfsr: {
      // 1110 1110 00ff kkkk, 1111 0000 kkkk kkkk; with the core registers higher up the
      // second word's bits 9-8 extend k to 14 bits.
      uint32_t high = w & 0xF;
      if (SfrBase != 0) high |= ((w >> 24) & 3) << 4;
      s.Dest = static_cast<uint8_t>((w >> 4) & 3);
      s.Value = static_cast<int32_t>(high << 8 | ((w >> 16) & 0xFF));
      break;
    }
    case kMovlb:
      s.Value = static_cast<int32_t>(f & BsrMask());
      break;
    case kMovffl: {
      // 0000 0000 0110 ssss, 1111 ssss ssss ssdd, then the third word (its own record) dddd.
      const TDebugCodeStruct* third = RecordAtByte(2 * (slot + 2));
      const uint32_t w3 =
          third != nullptr && third->Opcode == Opc(TP18Op::NOP2) ? GetOpcodeUnsigned(*third) : 0;
      s.File = static_cast<uint16_t>(((w & 0xF) << 10) | ((w >> 18) & 0x3FF));
      s.File2 = static_cast<uint16_t>((((w >> 16) & 3) << 12) | (w3 & 0xFFF));
      break;
    }
    default:
      break;
  }
  if (!banked && (s.Op == kBtfsc || s.Op == kBtfss || (s.Op == kMovf && s.Dest == 0))) {
    const uint8_t code = TDataMap::Code(FMap.Route(s.File));
    if (code == kCodeStatus && s.Op != kMovf) {
      s.Op = s.Op == kBtfsc ? kBtfscStatus : kBtfssStatus;
      return s;
    }
    if (s.Op == kMovf && IsIndirectCode(code) && IndirectKind(code) == 4) {
      s.Op = kMovfIndf;
      s.File2 = static_cast<uint16_t>(SfrBase + kFsrLow[static_cast<std::size_t>(IndirectFsr(code))]);
      return s;
    }
  }
  if ((s.Op >= kBc && s.Op <= kCall) || s.Op == kGoto || s.Op == kRcall) {
    // FOps has the program's size by now.
    const auto target = static_cast<uint32_t>(s.Value);
    if (target != 0 && target < FOps.size()) {
      s.Op = NearOp(s.Op);
      s.Value = static_cast<int32_t>((static_cast<int64_t>(target) - slot) * static_cast<int64_t>(sizeof(TExecSlot)));
    }
    return s;
  }
  if (registerOperand && s.Op != kDecfszDelay)
    s.Op = Form(s.Op, s.Dest & (toW ? kDestFile | kDestFixed : kDestFixed));
  return s;
}

}  // namespace vel
