// The enhanced PIC16 inner loop: the predecoded slots run through one switch with PC, W,
// STATUS, BSR and the cycle count in locals (Pic16EnhCore.h).
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/simulator/Pic16EnhCore.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "platform/Attributes.h"

namespace vel {

namespace {
// Family operations: the instruction kinds in their order, then the other operand forms of
// the register instructions (ADDWF to BTFSS); DECFSZ of a delay loop last.
enum TEnhExec : uint8_t {
  kAddwf = kFirstFamilyOp,
  kAddwfc,
  kAndwf,
  kAsrf,
  kLslf,
  kLsrf,
  kClrf,
  kClrw,
  kComf,
  kDecf,
  kIncf,
  kIorwf,
  kMovf,
  kMovwf,
  kRlf,
  kRrf,
  kSubwf,
  kSubwfb,
  kSwapf,
  kXorwf,
  kDecfsz,
  kIncfsz,
  kBcf,
  kBsf,
  kBtfsc,
  kBtfss,
  kAddlw,
  kAndlw,
  kIorlw,
  kMovlb,
  kMovlp,
  kMovlw,
  kSublw,
  kXorlw,
  kBra,
  kBrw,
  kCall,
  kCallw,
  kGoto,
  kRetfie,
  kRetlw,
  kReturn,
  kClrwdt,
  kNop,
  kOption,
  kReset,
  kSleep,
  kTris,
  kAddfsr,
  kMoviw,
  kMoviwIdx,
  kMovwi,
  kMovwiIdx,
  kEndOps,
};
static_assert(kMovwiIdx - kAddwf + 1 == Opc(TP16EnhOp::Count), "one operation per enhanced PIC16 kind");
constexpr uint8_t kRegisterOps = kBtfss - kAddwf + 1;
constexpr uint8_t Form(uint8_t op, uint8_t form) {
  return FormOp(op, form, kEndOps, kRegisterOps);
}
// Shapes the loop runs without the address map: a bit test of STATUS, MOVF INDFn,W.
constexpr uint8_t kBtfscStatus = kEndOps + 5 * kRegisterOps, kBtfssStatus = kBtfscStatus + 1,
                  kMovfIndf = kBtfscStatus + 2;
static_assert(kMovfIndf < 0xFF, "every operation fits in a slot");
// DECFSZ of a delay loop takes the last byte value, so that the switch over the operations spans
// every value of the byte and its jump table needs no range test.
constexpr uint8_t kDecfszDelay = 0xFF;

int32_t SignedField(uint32_t w, int bits) {
  const auto v = static_cast<int32_t>(w & ((1u << bits) - 1));
  return v >= (1 << (bits - 1)) ? v - (1 << bits) : v;
}
}  // namespace

inline void TEnhCore::Execute(uint8_t op, const TExecSlot& s) {
  // The slot's value as an unsigned operand.
  const auto k = [&s] { return static_cast<uint32_t>(s.Value); };
  switch (op) {
    case kOpEmpty:
      Event |= kEventStop;
      return;
      VEL_BANK_REGISTER_FORMS(kAddwf, AddFile, 0);
      VEL_BANK_REGISTER_FORMS(kAddwfc, AddFile, St & kFlagC);
      VEL_BANK_REGISTER_FORMS(kAndwf, FileZ, [](uint32_t f, uint32_t w) { return f & w; });
      VEL_BANK_REGISTER_FORMS(kAsrf, Shift, false, kInSign);
      VEL_BANK_REGISTER_FORMS(kLslf, Shift, true, kInZero);
      VEL_BANK_REGISTER_FORMS(kLsrf, Shift, false, kInZero);
      VEL_BANK_FILE_FORMS(kClrf, Clrf);
    case kClrw:
      return Clrw();
      VEL_BANK_REGISTER_FORMS(kComf, FileZ, [](uint32_t f, uint32_t) { return ~f; });
      VEL_BANK_REGISTER_FORMS(kDecf, FileZ, [](uint32_t f, uint32_t) { return f - 1; });
      VEL_BANK_REGISTER_FORMS(kIncf, FileZ, [](uint32_t f, uint32_t) { return f + 1; });
      VEL_BANK_REGISTER_FORMS(kIorwf, FileZ, [](uint32_t f, uint32_t w) { return f | w; });
      VEL_BANK_REGISTER_FORMS(kMovf, FileZ, [](uint32_t f, uint32_t) { return f; });
      VEL_BANK_FILE_FORMS(kMovwf, Movwf);
      VEL_BANK_REGISTER_FORMS(kRlf, Shift, true, kInCarry);
      VEL_BANK_REGISTER_FORMS(kRrf, Shift, false, kInCarry);
      VEL_BANK_REGISTER_FORMS(kSubwf, SubFile, 0);
      VEL_BANK_REGISTER_FORMS(kSubwfb, SubFile, (St & kFlagC) == 0 ? 1 : 0);
      VEL_BANK_REGISTER_FORMS(kSwapf, Swapf);
      VEL_BANK_REGISTER_FORMS(kXorwf, FileZ, [](uint32_t f, uint32_t w) { return f ^ w; });
      VEL_BANK_REGISTER_FORMS(kDecfsz, Decfsz);
    case kDecfszDelay:
      return DecfszDelay(s);
      VEL_BANK_REGISTER_FORMS(kIncfsz, CountSkip, 1, 0xFF);
      VEL_BANK_FILE_FORMS(kBcf, BitSet, false);
      VEL_BANK_FILE_FORMS(kBsf, BitSet, true);
      VEL_BANK_FILE_FORMS(kBtfsc, BitTest, false);
      VEL_BANK_FILE_FORMS(kBtfss, BitTest, true);
    case kBtfscStatus:
      return Skip((St & s.Bit) == 0);
    case kBtfssStatus:
      return Skip((St & s.Bit) != 0);
    case kMovfIndf:
      return MovfIndf(s);
    case kAddlw:
      return Addlw(k());
    case kAndlw:
      return LiteralOp(
          k(), [](uint32_t l, uint32_t w) { return l & w; }, true);
    case kIorlw:
      return LiteralOp(
          k(), [](uint32_t l, uint32_t w) { return l | w; }, true);
    case kMovlb:
      return Movlb(k());
    case kMovlp:
      return Movlp(k());
    case kMovlw:
      return LiteralOp(
          k(), [](uint32_t l, uint32_t) { return l; }, false);
    case kSublw:
      return Sublw(k());
    case kXorlw:
      return LiteralOp(
          k(), [](uint32_t l, uint32_t w) { return l ^ w; }, true);
    case kBra:
      return Jump(static_cast<uint32_t>(PcValue() + 1 + k()));
    case kBrw:
      return Jump(static_cast<uint32_t>(PcValue() + 1 + W));
    case kCall:
      return Call(Page() | k());
    case kCallw:
      return Call(uint32_t{Ram[E::kPclath]} << 8 | W);
    case kGoto:
      return Jump(Page() | k());
    case kRetfie:
      return Retfie();
    case kRetlw:
      return Retlw(k());
    case kReturn:
      return Return();
    case kClrwdt:
      return Power(kFlagTO | kFlagPD);
    case kNop:
      return Next();
    case kOption:
      return Raw(E::kOptionReg);
    case kReset:
      return Restart();
    case kSleep:
      return Power(kFlagTO);
    case kTris:
      return Tris(k());
    case kAddfsr:
      return Addfsr(s);
    case kMoviw:
      return Moviw(s, false);
    case kMoviwIdx:
      return Moviw(s, true);
    case kMovwi:
      return Movwi(s, false);
    case kMovwiIdx:
      return Movwi(s, true);
    default:  // kOpNoHandler: PC stays
      return Fail(E::kNoHandlerStatus);
  }
}

// The whole loop is one function, so the registers stay in locals.
VEL_FLATTEN int64_t TPIC16_Enh_Simulator::ExecuteSlots(int64_t limit, const TStops& stops) {
  TEnhCore cold(*this, nullptr, stops.Leave);
  TEnhCore core(*this, &cold, stops.Leave);
  const int64_t done = RunSlots(core, limit, stops);
  core.Save();
  return done;
}

// 00 oooo dfff ffff (f register, d destination), 01 oobb bfff ffff (b bit), 11 oooo kkkk kkkk
// (k literal), 10 okkk kkkk kkkk (k address in the page), 11 001k kkkk kkkk (BRA),
// 11 0001 0nkk kkkk (ADDFSR), 00 0000 0001 0nmm (MOVIW/MOVWI), 11 1111 0nkk kkkk (indexed).
TExecSlot TPIC16_Enh_Simulator::DecodeRecord(const TDebugCodeStruct& record, int64_t slot) const {
  TExecSlot s;
  if (record.Opcode >= Opc(TP16EnhOp::Count)) {
    s.Op = kOpNoHandler;
    return s;
  }
  const uint32_t w = GetOpcodeUnsigned(record);
  s.Op = static_cast<uint8_t>(kAddwf + record.Opcode);
  s.File = static_cast<uint16_t>(w & 0x7F);
  s.Dest = static_cast<uint8_t>((w >> 7) & 1);
  s.Bit = static_cast<uint8_t>(1u << ((w >> 7) & 7));
  s.Value = static_cast<int32_t>(w & 0xFF);
  // A register that is plain memory and the same in every bank.
  const bool registerOperand =
      record.Opcode <= Opc(TP16EnhOp::BTFSS) && record.Opcode != Opc(TP16EnhOp::CLRW);
  const uint32_t route = FMap.Route(s.File);
  bool fixed = registerOperand && TDataMap::Code(route) == 0, banked = registerOperand;
  for (int32_t bank = 1; bank <= BsrMask() && fixed; ++bank)
    fixed = FMap.Route(s.File | (bank * 128)) == route;
  for (uint32_t bank = 0; bank <= BsrMask() && banked; ++bank)
    banked = FMap.Route(s.File | (bank * 128)) == (s.File | (bank * 128));
  if (fixed) {
    s.Dest |= kDestFixed;
    s.File = static_cast<uint16_t>(TDataMap::Home(route));
  } else if (banked) {
    s.Dest |= kDestBanked;
  }
  switch (s.Op) {
    case kCall:
    case kGoto:
      s.Value = static_cast<int32_t>(w & 0x7FF);
      break;
    case kBra:
      s.Value = SignedField(w, 9);
      break;
    case kMovlb:
      s.Value = static_cast<int32_t>(w & BsrMask());
      break;
    case kTris:
      s.Value = static_cast<int32_t>(w & 7);
      break;
    case kAddfsr:
    case kMoviwIdx:
    case kMovwiIdx:
      s.Dest = static_cast<uint8_t>((w >> 6) & 1);
      s.Value = SignedField(w, 6);
      break;
    case kMoviw:
    case kMovwi:
      s.Dest = static_cast<uint8_t>((w >> 2) & 1);
      s.Bit = static_cast<uint8_t>(w & 3);
      break;
    case kDecfsz:
      if (const int levels = DelayLevelsAt(slot); levels > 0) {
        s.Op = kDecfszDelay;
        s.Value = levels;
      }
      break;
    default:
      break;
  }
  // CLRF and MOVWF always write the register, the bit instructions have no destination.
  const bool toW = record.Opcode < Opc(TP16EnhOp::BCF) && record.Opcode != Opc(TP16EnhOp::CLRF) &&
                   record.Opcode != Opc(TP16EnhOp::MOVWF);
  const uint8_t code = TDataMap::Code(route);
  if (code == kCodeStatus && (s.Op == kBtfsc || s.Op == kBtfss)) {
    s.Op = s.Op == kBtfsc ? kBtfscStatus : kBtfssStatus;
    return s;
  }
  if ((code == kCodeIndf0 || code == kCodeIndf1) && s.Op == kMovf && s.Dest == 0) {
    s.Op = kMovfIndf;
    s.File = code == kCodeIndf0 ? kFsr0L : kFsr1L;
    return s;
  }
  if (registerOperand && s.Op != kDecfszDelay)
    s.Op = Form(s.Op, s.Dest & (toW ? kDestFile | kDestFixed | kDestBanked : kDestFixed | kDestBanked));
  return s;
}

}  // namespace vel
