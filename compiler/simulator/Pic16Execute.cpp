// The PIC16 inner loop: the predecoded slots run through one switch with PC, W, STATUS and the
// cycle count in locals; plain registers are read and written straight in the image, and only
// INDF, PCL, STATUS and PCLATH take a longer way.
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/simulator/ExecSteps.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "platform/Attributes.h"

namespace vel {

namespace {
// Family operations: the instruction kinds in their order, then the other operand forms of
// the register instructions (ADDWF to BTFSS); DECFSZ of a delay loop last.
enum TP16Exec : uint8_t {
  kAddwf = kFirstFamilyOp,
  kAndwf,
  kClrf,
  kClrw,
  kComf,
  kDecf,
  kDecfsz,
  kIncf,
  kIncfsz,
  kIorwf,
  kMovf,
  kMovwf,
  kNop,
  kRlf,
  kRrf,
  kSubwf,
  kSwapf,
  kXorwf,
  kBcf,
  kBsf,
  kBtfsc,
  kBtfss,
  kAddlw,
  kAndlw,
  kCall,
  kClrwdt,
  kGoto,
  kIorlw,
  kMovlw,
  kRetfie,
  kRetlw,
  kReturn,
  kSleep,
  kSublw,
  kXorlw,
  kEndOps,
};
static_assert(kXorlw - kAddwf + 1 == Opc(TP16Op::Count), "one operation per PIC16 kind");
constexpr uint8_t kRegisterOps = kBtfss - kAddwf + 1;
constexpr uint8_t Form(uint8_t op, uint8_t form) {
  return FormOp(op, form, kEndOps, kRegisterOps);
}
static_assert(kEndOps + 5 * kRegisterOps <= 0xFF, "every operation fits in a slot");
// DECFSZ of a delay loop takes the last byte value, so that the switch over the operations spans
// every value of the byte and its jump table needs no range test.
constexpr uint8_t kDecfszDelay = 0xFF;

constexpr uint8_t kFlagC = 1, kFlagDC = 2, kFlagZ = 4, kFlagPD = 8, kFlagTO = 16;
constexpr TZeroNegative kZero(kFlagZ, 0);
constexpr uint32_t kEventPcl = kFirstFamilyEvent;  // PCL was written: PC follows PCLATH:PCL
}  // namespace

struct TPic16Core : TMidrangeSteps<TPic16Core> {
  using S = TPic16Simulator;
  static constexpr uint32_t kPageBits = 0x1800;

  explicit TPic16Core(S& sim)
      : Sim(sim),
        Ram(sim.Ram.DirectBytes()),
        Prev(sim.PreviousRam.DirectBytes()),
        Routes(sim.FMap.Routes()),
        Slots(sim.FSlots.data()),
        Ops(sim.FOps.data()),
        SlotCount(static_cast<uint32_t>(sim.FOps.size())),
        End(Slots + SlotCount),
        Outside(sim.PC < 0 || sim.PC >= SlotCount),
        At(Outside ? End : Slots + sim.PC),
        Cycles(sim.CycleTotal),
        Last(sim.LastCycles),
        W(Ram[S::kW]),
        St(Ram[S::kStatus]),
        Bank((St & 0x60u) << 2),
        Vector(sim.Timers.Pending(Ram)) {}

  void Save() {
    if (!Outside) Sim.PC = static_cast<int64_t>(PcValue());
    Ram[S::kW] = W;
    Ram[S::kStatus] = St;
    Sim.CycleTotal = Cycles;
    Sim.LastCycles = Last;
    Sim.FMap.SyncCopies(Ram, Prev);
    Sim.FEvents = Reported;
    Sim.FStatus = ErrorStatus;
  }

  // ---- registers ----
  // The bank follows RP1:RP0 in its own local, so that flag updates do not hold up addresses.
  uint32_t Addr(const TExecSlot& s) const { return s.File | Bank; }
  // IRP:FSR, or 0 for a pointer at INDF itself.
  uint32_t Indirect() const {
    const uint8_t fsr = Ram[S::kFsr];
    return (fsr & 0x7F) == 0 ? 0 : ((St & 0x80u) << 1) | fsr;
  }
  // A register other than INDF.
  uint8_t ReadReg(uint32_t r) const {
    if (r < TDataMap::kFirstSpecial) return Ram[r & 0xFFFF];
    switch (TDataMap::Code(r)) {
      case S::kCodeStatus:
        return St;
      case S::kCodePcl:
        return static_cast<uint8_t>(PcValue());
      default:
        return Ram[TDataMap::Home(r)];
    }
  }
  uint8_t Read(uint32_t a) const {
    const uint32_t r = Routes[a];
    if (r < TDataMap::kFirstSpecial) return Ram[r & 0xFFFF];
    if (TDataMap::Code(r) != S::kCodeIndf) return ReadReg(r);
    const uint32_t t = Indirect();
    return t == 0 ? 0 : ReadReg(Routes[t]);
  }
  // A register other than INDF; the copies of shared registers follow in Save.
  void WriteReg(uint32_t r, uint8_t v) {
    switch (TDataMap::Code(r)) {
      case S::kCodeStatus:  // TO and PD cannot be written
        SetStatus(static_cast<uint8_t>(~(kFlagTO | kFlagPD)), v & ~uint32_t{kFlagTO | kFlagPD});
        return;
      case S::kCodePcl:
        Event |= kEventPcl;
        break;
      case S::kCodePclath:
        v &= S::kPclathBits;
        break;
      case S::kCodeTmr0:
        Sim.Timers.Tmr0Written();
        [[fallthrough]];
      case S::kCodeTimerControl:
        WakePeripherals(*this);
        break;
      default:
        break;
    }
    const int32_t h = TDataMap::Home(r);
    Prev[h] = Ram[h];
    Ram[h] = v;
  }
  void Write(uint32_t a, uint8_t v) {
    const uint32_t r = Routes[a];
    if (r < TDataMap::kShared) {
      Prev[r] = Ram[r];
      Ram[r] = v;
    } else if (TDataMap::Code(r) != S::kCodeIndf) {
      WriteReg(r, v);
    } else if (const uint32_t t = Indirect(); t != 0) {
      WriteReg(Routes[t], v);
    }
  }
  void SetW(uint32_t v) {
    Prev[S::kW] = W;
    W = static_cast<uint8_t>(v);
  }
  // The register operand of form F: its home when the decoder could fix it, else by its address.
  template <uint8_t F>
  uint8_t Get(const TExecSlot& s) const {
    if constexpr ((F & kDestFixed) != 0)
      return Ram[s.File];
    else if constexpr ((F & kDestBanked) != 0)
      return Ram[Addr(s)];
    else
      return Read(Addr(s));
  }
  template <uint8_t F>
  void Put(const TExecSlot& s, uint32_t v) {
    if constexpr ((F & (kDestFixed | kDestBanked)) == 0) {
      Write(Addr(s), static_cast<uint8_t>(v));
    } else {
      const uint32_t a = (F & kDestFixed) != 0 ? s.File : Addr(s);
      Prev[a] = Ram[a];
      Ram[a] = static_cast<uint8_t>(v);
    }
  }
  // d = 1: the register, d = 0: W.
  template <uint8_t F>
  void Result(const TExecSlot& s, uint32_t v) {
    if constexpr ((F & kDestFile) != 0)
      Put<F>(s, v);
    else
      SetW(v);
  }

  // ---- flags and time ----
  void SetStatus(uint8_t mask, uint32_t bits) {
    Prev[S::kStatus] = St;
    St = static_cast<uint8_t>((St & ~mask) | bits);
    if ((mask & 0x60) != 0) Bank = (St & 0x60u) << 2;
  }
  uint32_t ZeroFlag(uint32_t r) const { return Zero(r); }
  void FlagsZ(uint32_t r) { SetStatus(kFlagZ, ZeroFlag(r)); }
  // Bit 4 of x ^ y ^ r is the carry into bit 4 (DC), bit 8 of r the carry out (C).
  void FlagsAdd(uint32_t x, uint32_t y) {
    const uint32_t r = x + y;
    SetStatus(kFlagC | kFlagDC | kFlagZ, ((r >> 8) & kFlagC) | (((x ^ y ^ r) >> 3) & kFlagDC) | ZeroFlag(r));
  }
  // C and DC are "no borrow" bits: the same bits of a difference are the borrows.
  void FlagsSub(uint32_t x, uint32_t y) {
    const uint32_t r = x - y;
    SetStatus(kFlagC | kFlagDC | kFlagZ,
              (~(r >> 8) & kFlagC) | ((~(x ^ y ^ r) >> 3) & kFlagDC) | ZeroFlag(r));
  }
  // An instruction of n cycles; the loop counts the first (RunQuiet).
  void Tick(int64_t n) {
    Cycles += n - 1;
    Last = n;
    LastAt = Left;
  }
  // PC past a one-cycle instruction.
  void Next() { ++At; }
  void Skip(bool skip) {
    const int n = skip ? 2 : 1;
    At += n;
    Tick(n);
  }
  const TExecSlot& Here() const { return *At; }
  bool PastEnd() const { return At >= End; }
  void StepPc(int64_t n) { At += n; }
  uint64_t PcValue() const { return PcOf(*this); }
  bool SetPc(uint64_t pc) { return SetPcOf(*this, pc); }
  uint32_t Page() const { return ((Ram[S::kPclath] >> 3) & 3u) << 11; }

  // ---- instructions ----
  // dest := op(F, W) with the Z flag of the result (COMF, DECF, INCF, MOVF and the logic ones).
  template <uint8_t F, class TOp>
  void FileZ(const TExecSlot& s, TOp op) {
    Next();
    const uint32_t v = op(Get<F>(s), W) & 0xFF;
    Result<F>(s, v);
    FlagsZ(v);
  }
  // W := op(k, W) with the Z flag of the result.
  template <class TOp>
  void LiteralZ(uint32_t k, TOp op) {
    Next();
    SetW(op(k, W));
    FlagsZ(W);
  }
  template <uint8_t F>
  void Addwf(const TExecSlot& s) {
    Next();
    const uint32_t f = Get<F>(s), w = W;
    Result<F>(s, w + f);
    FlagsAdd(w, f);
  }
  template <uint8_t F>
  void Subwf(const TExecSlot& s) {
    Next();
    const uint32_t f = Get<F>(s), w = W;
    Result<F>(s, f - w);
    FlagsSub(f, w);
  }
  void Addlw(uint32_t k) {
    Next();
    const uint32_t w = W;
    SetW(k + w);
    FlagsAdd(w, k);
  }
  void Sublw(uint32_t k) {
    Next();
    const uint32_t w = W;
    SetW(k - w);
    FlagsSub(k, w);
  }
  template <uint8_t F>
  void Clrf(const TExecSlot& s) {
    Next();
    Put<F>(s, 0);
    FlagsZ(0);
  }
  void Clrw() {
    Next();
    SetW(0);
    FlagsZ(0);
  }
  template <uint8_t F>
  void Movwf(const TExecSlot& s) {
    Next();
    Put<F>(s, W);
  }
  void Movlw(uint32_t k) {
    Next();
    SetW(k);
  }
  template <uint8_t F>
  void Swapf(const TExecSlot& s) {
    Next();
    const uint32_t f = Get<F>(s);
    Result<F>(s, (f << 4) | (f >> 4));
  }
  template <uint8_t F>
  void Rotate(const TExecSlot& s, bool left) {
    Next();
    const uint32_t f = Get<F>(s), c = St & kFlagC;
    Result<F>(s, left ? (f << 1) | c : (f >> 1) | (c << 7));
    SetStatus(kFlagC, (left ? f >> 7 : f) & 1);
  }
  void Call(uint32_t k) {
    ++At;
    Tick(2);
    Sim.Push(static_cast<int64_t>(PcValue()));
    Land(Page() | k);
    Event |= kEventDepth;
  }
  void Goto(uint32_t k) {
    Land(Page() | k);
    Tick(2);
  }
  void Return() {
    Land(static_cast<uint32_t>(Sim.Pop()));
    Event |= kEventDepth;
    Tick(2);
  }
  void Retlw(uint32_t k) {
    SetW(k);
    Return();
  }
  // Returning from an interrupt enables interrupts again (INTCON.GIE).
  void Retfie() {
    Return();
    Write(S::kIntcon, Sim.Timers.IntconOnReturn(Ram));
  }
  // The return address pushed, GIE cleared, PC at the vector.
  void Interrupt(bool alone) {
    Sim.Push(static_cast<int64_t>(PcValue()));
    Write(S::kIntcon, Sim.Timers.IntconOnEntry(Ram, Vector));
    SetPc(static_cast<uint32_t>(Vector));
    CountEntryCycle(*this, alone);
  }
  bool Peripherals() { return RunPeripherals(*this); }
  // CLRWDT sets TO and PD; SLEEP sets TO and clears PD.
  void Power(uint32_t bits) {
    Next();
    SetStatus(kFlagTO | kFlagPD, bits);
  }
  void NoHandler() {
    Tick(0);
    ErrorStatus = TPic16Simulator::kNoHandlerStatus;
    Event |= kEventError;
  }

  void Execute(uint8_t op, const TExecSlot& s) {
    // The slot's value as an unsigned operand.
    const auto k = [&s] { return static_cast<uint32_t>(s.Value); };
    switch (op) {
      case kOpEmpty:
        Event |= kEventStop;
        return;
        VEL_BANK_REGISTER_FORMS(kAddwf, Addwf);
        VEL_BANK_REGISTER_FORMS(kAndwf, FileZ, [](uint32_t f, uint32_t w) { return f & w; });
        VEL_BANK_FILE_FORMS(kClrf, Clrf);
      case kClrw:
        return Clrw();
        VEL_BANK_REGISTER_FORMS(kComf, FileZ, [](uint32_t f, uint32_t) { return ~f; });
        VEL_BANK_REGISTER_FORMS(kDecf, FileZ, [](uint32_t f, uint32_t) { return f - 1; });
        VEL_BANK_REGISTER_FORMS(kDecfsz, Decfsz);
      case kDecfszDelay:
        return DecfszDelay(s);
        VEL_BANK_REGISTER_FORMS(kIncf, FileZ, [](uint32_t f, uint32_t) { return f + 1; });
        VEL_BANK_REGISTER_FORMS(kIncfsz, CountSkip, 1, 0xFF);
        VEL_BANK_REGISTER_FORMS(kIorwf, FileZ, [](uint32_t f, uint32_t w) { return f | w; });
        VEL_BANK_REGISTER_FORMS(kMovf, FileZ, [](uint32_t f, uint32_t) { return f; });
        VEL_BANK_FILE_FORMS(kMovwf, Movwf);
      case kNop:
        return Next();
        VEL_BANK_REGISTER_FORMS(kRlf, Rotate, true);
        VEL_BANK_REGISTER_FORMS(kRrf, Rotate, false);
        VEL_BANK_REGISTER_FORMS(kSubwf, Subwf);
        VEL_BANK_REGISTER_FORMS(kSwapf, Swapf);
        VEL_BANK_REGISTER_FORMS(kXorwf, FileZ, [](uint32_t f, uint32_t w) { return f ^ w; });
        VEL_BANK_FILE_FORMS(kBcf, BitSet, false);
        VEL_BANK_FILE_FORMS(kBsf, BitSet, true);
        VEL_BANK_FILE_FORMS(kBtfsc, BitTest, false);
        VEL_BANK_FILE_FORMS(kBtfss, BitTest, true);
      case kAddlw:
        return Addlw(k());
      case kAndlw:
        return LiteralZ(k(), [](uint32_t l, uint32_t w) { return l & w; });
      case kCall:
        return Call(k());
      case kClrwdt:
        return Power(kFlagTO | kFlagPD);
      case kGoto:
        return Goto(k());
      case kIorlw:
        return LiteralZ(k(), [](uint32_t l, uint32_t w) { return l | w; });
      case kMovlw:
        return Movlw(k());
      case kRetfie:
        return Retfie();
      case kRetlw:
        return Retlw(k());
      case kReturn:
        return Return();
      case kSleep:
        return Power(kFlagTO);
      case kSublw:
        return Sublw(k());
      case kXorlw:
        return LiteralZ(k(), [](uint32_t l, uint32_t w) { return l ^ w; });
      default:  // kOpNoHandler: PC stays
        return NoHandler();
    }
  }

  // A write of PCL loads PC from PCLATH:PCL; like every change of PC it takes a second cycle.
  uint32_t TakeEvents() {
    const uint32_t events = Event;
    Event = 0;
    if ((events & kEventPcl) != 0) {
      SetPc(uint32_t{Ram[S::kPclath]} << 8 | Ram[S::kPcl]);
      Cycles += 1;
      Last = 2;
    }
    Reported |= events & (kEventError | kEventHalt);
    return events;
  }

  S& Sim;
  uint8_t* const Ram;
  uint8_t* const Prev;
  const uint32_t* const Routes;
  const TExecSlot* const Slots;
  const uint8_t* const Ops;
  const uint32_t SlotCount;
  const TExecSlot* const End;
  const bool Outside;   // PC lay outside the program: nothing runs and PC stays
  const TExecSlot* At;  // PC (see PcOf)
  uint32_t Beyond = 0;
  int64_t Cycles;
  int64_t Last;
  int64_t Left = 0, LastAt = 0;  // see RunQuiet
  // W and STATUS live here while instructions run; their previous values go straight into the
  // previous image.
  uint8_t W, St;
  uint32_t Bank;               // RP1:RP0 × 128
  int32_t Vector;              // an interrupt to enter before the next instruction; 0 none
  bool PeripheralsDue = true;  // Peripherals runs after the next instruction
  uint32_t Event = 0;
  uint32_t Reported = 0;
  int32_t ErrorStatus = 0;
  // A copy in the core's frame, so that a look-up is one load beside the other locals.
  const TZeroNegative Zero = kZero;
};

// The whole loop is one function, so the registers stay in locals.
VEL_FLATTEN int64_t TPic16Simulator::ExecuteSlots(int64_t limit, const TStops& stops) {
  TPic16Core core(*this);
  const int64_t done = RunSlots(core, limit, stops);
  core.Save();
  return done;
}

// 00 oooo dfff ffff (f register, d destination), 01 oobb bfff ffff (b bit), 11 oooo kkkk kkkk
// (k literal), 10 okkk kkkk kkkk (k address in the page).
TExecSlot TPic16Simulator::DecodeRecord(const TDebugCodeStruct& record, int64_t slot) const {
  TExecSlot s;
  if (record.Opcode >= Opc(TP16Op::Count)) {
    s.Op = kOpNoHandler;
    return s;
  }
  const uint32_t w = GetOpcodeUnsigned(record);
  s.Op = static_cast<uint8_t>(kAddwf + record.Opcode);
  s.File = static_cast<uint16_t>(w & 0x7F);
  s.Dest = static_cast<uint8_t>((w >> 7) & 1);
  s.Bit = static_cast<uint8_t>(1u << ((w >> 7) & 7));
  const bool jump = record.Opcode == Opc(TP16Op::CALL) || record.Opcode == Opc(TP16Op::GOTO);
  s.Value = static_cast<int32_t>(w & (jump ? 0x7FF : 0xFF));
  // A register that is plain memory and the same in every bank.
  const bool registerOperand = record.Opcode <= Opc(TP16Op::BTFSS) && record.Opcode != Opc(TP16Op::CLRW) &&
                               record.Opcode != Opc(TP16Op::NOP);
  const uint32_t route = FMap.Route(s.File);
  bool fixed = registerOperand && TDataMap::Code(route) == 0, banked = registerOperand;
  for (int32_t bank = 1; bank < 4 && fixed; ++bank) fixed = FMap.Route(s.File | (bank * 128)) == route;
  for (uint32_t bank = 0; bank < 4 && banked; ++bank)
    banked = FMap.Route(s.File | (bank * 128)) == (s.File | (bank * 128));
  if (fixed) {
    s.Dest |= kDestFixed;
    s.File = static_cast<uint16_t>(TDataMap::Home(route));
  } else if (banked) {
    s.Dest |= kDestBanked;
  }
  // CLRF and MOVWF always write the register, the bit instructions have no destination.
  const bool toW = record.Opcode < Opc(TP16Op::BCF) && record.Opcode != Opc(TP16Op::CLRF) &&
                   record.Opcode != Opc(TP16Op::MOVWF);
  constexpr uint8_t kForms = kDestFixed | kDestBanked;
  if (registerOperand) s.Op = Form(s.Op, s.Dest & (toW ? kDestFile | kForms : kForms));
  if (record.Opcode == Opc(TP16Op::DECFSZ))
    if (const int levels = DelayLevelsAt(slot); levels > 0) {
      s.Op = kDecfszDelay;
      s.Value = levels;
    }
  return s;
}

}  // namespace vel
