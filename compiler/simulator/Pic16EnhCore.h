// The enhanced PIC16 core of the inner loop: PC, W, STATUS, BSR and the cycle count in locals.
// Plain registers, the shared ones included, are read and written in their home byte, through
// INDF0 and INDF1 too. Writes of the other special registers, the interrupt entry and return and
// the stack faults run on a cold core apart from the loop (Pic16EnhRegisters.cpp).
#pragma once

#include <cstdint>

#include "compiler/simulator/ExecSteps.h"
#include "compiler/simulator/Pic16EnhSimulator.h"

namespace vel {

// The registers and loop state an instruction changes.
struct TEnhState {
  // W, STATUS and BSR live here while instructions run; their previous values go straight into
  // the previous image. They are kept apart, so that the copy to the cold core does not pack
  // them into a vector register; W and BSR wide, so they do not share a register, STATUS a
  // byte, so that a flag from the table needs no widening.
  uint32_t W = 0;
  int64_t Cycles = 0;
  uint8_t St = 0;
  int64_t Last = 0;
  uint32_t Bank = 0;           // BSR × 128
  int64_t Left = 0;            // see RunQuiet
  bool PeripheralsDue = true;  // Peripherals runs after the next instruction
  // PC as the offset of its slot in bytes, so that the slot is one addition away; an offset, as
  // with the slot's address (see PcOf) the loop kept fewer of this core's registers out of memory.
  uint64_t PcOffset = 0;
  int64_t LastAt = 0;
  int32_t Vector = 0;  // an interrupt to enter before the next instruction; 0 none
  uint32_t Event = 0;
  uint32_t Reported = 0;
  int32_t ErrorStatus = 0;
};

struct TEnhCore : TEnhState, TMidrangeSteps<TEnhCore> {
  using E = TPIC16_Enh_Simulator;
  static constexpr uint8_t kFlagC = 1, kFlagDC = 2, kFlagZ = 4, kFlagPD = 8, kFlagTO = 16;
  static constexpr TZeroNegative kZero{kFlagZ, 0};
  static constexpr uint32_t kEventPcl = kFirstFamilyEvent;               // PC follows PCLATH:PCL
  static constexpr uint32_t kEventProgramRead = kFirstFamilyEvent << 1;  // one more cycle
  static constexpr uint32_t kPageBits = 0x7800;

  TEnhCore(E& sim, TEnhCore* cold, uint32_t leave)
      : Sim(sim),
        Ram(sim.Ram.DirectBytes()),
        Prev(sim.PreviousRam.DirectBytes()),
        Routes(sim.FMap.Routes()),
        Pointers(sim.FIndirect.data()),
        Slots(sim.FSlots.data()),
        Ops(sim.FOps.data()),
        SlotCount(static_cast<uint32_t>(sim.FOps.size())),
        EndOffset(uint64_t{SlotCount} * sizeof(TExecSlot)),
        BsrMask(sim.BsrMask()),
        Outside(sim.PC < 0 || sim.PC >= SlotCount),
        DepthEvent(leave & kEventDepth),
        Cold(cold != nullptr ? cold : this) {
    // The cold core takes the registers from the loop's core when it runs.
    if (cold == nullptr) return;
    Vector = sim.Timers.Pending(Ram);
    Load();
  }

  void Load() {
    SetPc(Outside ? SlotCount : static_cast<uint64_t>(Sim.PC));
    Cycles = Sim.CycleTotal;
    Last = Sim.LastCycles;
    W = Ram[E::kWreg];
    St = Ram[E::kStatus];
    Bank = uint32_t{Ram[E::kBsr]} << 7;
  }
  void Save() {
    if (!Outside) Sim.PC = static_cast<int64_t>(PcValue());
    Sim.CycleTotal = Cycles;
    Sim.LastCycles = Last;
    Ram[E::kWreg] = W;
    Ram[E::kStatus] = St;
    Ram[E::kBsr] = static_cast<uint8_t>(Bank >> 7);
    Sim.FMap.SyncCopies(Ram, Prev);
    Sim.FEvents = Reported;
    Sim.FStatus = ErrorStatus;
  }
  // Work of the simulator's own operations, on the registers as they stand.
  template <class TWork>
  void Slow(TWork work) {
    Save();
    work();
    Load();
    WakePeripherals(*this);
  }

  // ---- registers ----
  uint32_t Addr(const TExecSlot& s) const { return s.File | Bank; }
  // The FSR whose low byte is at `low`.
  uint32_t FsrAt(uint32_t low) const {
    const uint8_t* f = Ram + low;
    return uint32_t{f[1]} << 8 | f[0];
  }
  uint32_t Fsr(int n) const { return FsrAt(static_cast<uint32_t>(E::kFsr0L + 2 * n)); }
  void SetFsr(int n, uint32_t v) {
    Write(static_cast<uint32_t>(E::kFsr0L + 2 * n), static_cast<uint8_t>(v));
    Write(static_cast<uint32_t>(E::kFsr0H + 2 * n), static_cast<uint8_t>(v >> 8));
  }
  // A register other than INDF0 and INDF1.
  uint8_t ReadReg(uint32_t r) const {
    switch (TDataMap::Code(r)) {
      case E::kCodeStatus:
        return St;
      case E::kCodeWreg:
        return W;
      case E::kCodeBsr:
        return static_cast<uint8_t>(Bank >> 7);
      case E::kCodePcl:
        return static_cast<uint8_t>(PcValue());
      case E::kCodeZero:
        return 0;
      default:
        return Ram[TDataMap::Home(r)];
    }
  }
  // A pointer below the program window.
  uint8_t ReadData(uint32_t p) const {
    const uint32_t r = Pointers[p];
    return r < TDataMap::kFirstSpecial ? Ram[r & 0xFFFF] : ReadReg(r);
  }
  uint8_t ReadPointer(uint32_t p) {
    if (p < E::kProgramWindow) return ReadData(p);
    Event |= kEventProgramRead;
    return Sim.ProgramWordLow(static_cast<int32_t>(p));
  }
  uint8_t Read(uint32_t a) {
    const uint32_t r = Routes[a];
    if (r < TDataMap::kFirstSpecial) return Ram[r & 0xFFFF];
    switch (TDataMap::Code(r)) {
      case E::kCodeIndf0:
        return ReadPointer(Fsr(0));
      case E::kCodeIndf1:
        return ReadPointer(Fsr(1));
      default:
        return ReadReg(r);
    }
  }
  // A special register other than INDF0 and INDF1, on the cold core (Pic16EnhRegisters.cpp).
  void WriteSpecial(uint32_t r, uint8_t v);
  // Work on the cold core with the registers as they stand: the loop's core keeps its registers
  // out of memory, and the rare paths stay out of the loop.
  template <class TWork>
  void OnCold(TWork work) {
    static_cast<TEnhState&>(*Cold) = *this;
    work(*Cold);
    static_cast<TEnhState&>(*this) = *Cold;
  }
  // A register other than INDF0 and INDF1; the copies of shared registers follow in Save.
  void WriteReg(uint32_t r, uint8_t v) {
    if (TDataMap::Code(r) != 0) return OnCold([r, v](TEnhCore& c) { c.WriteSpecial(r, v); });
    const int32_t h = TDataMap::Home(r);
    Prev[h] = Ram[h];
    Ram[h] = v;
  }
  void WritePointer(uint32_t p, uint8_t v) {
    if (p >= E::kProgramWindow) return;
    const uint32_t r = Pointers[p];
    if (r < TDataMap::kShared) {
      Prev[r] = Ram[r];
      Ram[r] = v;
    } else {
      WriteReg(r, v);
    }
  }
  void Write(uint32_t a, uint8_t v) {
    const uint32_t r = Routes[a];
    if (r < TDataMap::kShared) {
      Prev[r] = Ram[r];
      Ram[r] = v;
      return;
    }
    switch (TDataMap::Code(r)) {
      case E::kCodeIndf0:
        return WritePointer(Fsr(0), v);
      case E::kCodeIndf1:
        return WritePointer(Fsr(1), v);
      default:
        return WriteReg(r, v);
    }
  }
  void SetW(uint32_t v) {
    Prev[E::kWreg] = W;
    W = static_cast<uint8_t>(v);
  }
  void SetBsr(uint32_t v) {
    Prev[E::kBsr] = static_cast<uint8_t>(Bank >> 7);
    Bank = (v & BsrMask) << 7;
  }
  // The register operand of form F: its home when the decoder could fix it, else by its address.
  template <uint8_t F>
  uint8_t Get(const TExecSlot& s) {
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
    Prev[E::kStatus] = St;
    St = static_cast<uint8_t>((St & ~mask) | bits);
  }
  uint32_t ZeroFlag(uint32_t r) const { return Zero(r); }
  void FlagsZ(uint32_t r) { SetStatus(kFlagZ, ZeroFlag(r)); }
  // DC is the carry out of the low nibble, as the chip and gpsim set it: bit 4 of x ^ y ^ r is
  // the carry into bit 4, bit 8 of r the carry out (C).
  void FlagsAdd(uint32_t x, uint32_t y, uint32_t c) {
    const uint32_t r = x + y + c;
    SetStatus(kFlagC | kFlagDC | kFlagZ, ((r >> 8) & kFlagC) | (((x ^ y ^ r) >> 3) & kFlagDC) | ZeroFlag(r));
  }
  // C and DC are "no borrow" bits: the same bits of a difference are the borrows.
  void FlagsSub(int32_t x, int32_t y, int32_t b) {
    const auto ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
    const uint32_t r = ux - uy - static_cast<uint32_t>(b);
    SetStatus(kFlagC | kFlagDC | kFlagZ,
              (~(r >> 8) & kFlagC) | ((~(ux ^ uy ^ r) >> 3) & kFlagDC) | ZeroFlag(r));
  }
  // An instruction of n cycles; the loop counts the first (RunQuiet).
  void Tick(int64_t n) {
    Cycles += n - 1;
    Last = n;
    LastAt = Left;
  }
  // PC past a one-cycle instruction.
  void Next() { StepPc(1); }
  // An instruction that does not skip is one of one cycle, which the loop counts.
  void Skip(bool skip) {
    if (!skip) return Next();
    StepPc(2);
    Tick(2);
  }
  const TExecSlot& Here() const {
    return *reinterpret_cast<const TExecSlot*>(reinterpret_cast<const char*>(Slots) + PcOffset);
  }
  bool PastEnd() const { return PcOffset >= EndOffset; }
  void StepPc(int64_t n) { PcOffset += static_cast<uint64_t>(n) * sizeof(TExecSlot); }
  uint64_t PcValue() const { return PcOffset / sizeof(TExecSlot); }
  bool SetPc(uint64_t pc) {
    PcOffset = pc * sizeof(TExecSlot);
    return pc < SlotCount;
  }
  // PCLATH<6:3> select the page of CALL and GOTO, whose literal fills the page's eleven bits.
  uint32_t Page() const { return (uint32_t{Ram[E::kPclath]} & 0x78) << 8; }

  // ---- stack ----
  // The reset cuts the instruction short: a call that overflows takes no cycle, a return that
  // underflows one (as gpsim counts them).
  void StackFault(uint8_t pconBit, int cycles) {
    Cycles += cycles - Last;
    Last = cycles;
    OnCold([pconBit](TEnhCore& c) { c.Slow([&c, pconBit] { c.Sim.StackReset(pconBit); }); });
  }
  void Call(uint32_t target) {
    Next();
    Tick(2);
    Event |= DepthEvent;
    if (!Sim.Push(Ram, Prev, static_cast<int64_t>(PcValue()))) return StackFault(E::kStkovf, 0);
    Land(target);
  }
  void Jump(uint32_t target) {
    Land(target);
    Tick(2);
  }
  // RESET: PC 0 in one cycle, the registers as they are.
  void Restart() { Land(0); }
  void Return() {
    Tick(2);
    Event |= DepthEvent;
    int64_t pc = 0;
    if (!Sim.Pop(Ram, Prev, pc)) return StackFault(E::kStkunf, 1);
    Land(static_cast<uint32_t>(pc));
  }

  // ---- instructions ----
  // dest := op(F, W) with the Z flag of the result (COMF, DECF, INCF, MOVF and the logic ones).
  template <uint8_t F, class TOp>
  void FileZ(const TExecSlot& s, TOp op) {
    Next();
    const uint32_t v = op(Get<F>(s), W) & 0xFF;
    Result<F>(s, v);
    FlagsZ(v);
  }
  // W := op(k, W), with the Z flag of the result when `zero`.
  template <class TOp>
  void LiteralOp(uint32_t k, TOp op, bool zero) {
    Next();
    SetW(op(k, W));
    if (zero) FlagsZ(W);
  }
  template <uint8_t F>
  void AddFile(const TExecSlot& s, uint32_t carry) {
    Next();
    const uint32_t f = Get<F>(s), w = W;
    Result<F>(s, w + f + carry);
    FlagsAdd(w, f, carry);
  }
  template <uint8_t F>
  void SubFile(const TExecSlot& s, int32_t borrow) {
    Next();
    const uint32_t f = Get<F>(s), w = W;
    Result<F>(s, f - w - static_cast<uint32_t>(borrow));
    FlagsSub(static_cast<int32_t>(f), static_cast<int32_t>(w), borrow);
  }
  void Addlw(uint32_t k) {
    Next();
    const uint32_t w = W;
    SetW(k + w);
    FlagsAdd(w, k, 0);
  }
  void Sublw(uint32_t k) {
    Next();
    const uint32_t w = W;
    SetW(k - w);
    FlagsSub(static_cast<int32_t>(k), static_cast<int32_t>(w), 0);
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
  template <uint8_t F>
  void Swapf(const TExecSlot& s) {
    Next();
    const uint32_t f = Get<F>(s);
    Result<F>(s, (f << 4) | (f >> 4));
  }
  // Bit 0 or 7 comes in: the carry (RLF, RRF), 0 (LSLF, LSRF) or the sign (ASRF). LSLF, LSRF
  // and ASRF set Z; RLF and RRF only C.
  enum TShiftIn { kInCarry, kInZero, kInSign };
  template <uint8_t F>
  void Shift(const TExecSlot& s, bool left, TShiftIn in) {
    Next();
    const uint32_t f = Get<F>(s);
    const uint32_t bit = in == kInCarry ? St & kFlagC : in == kInSign ? f >> 7 : 0;
    const uint32_t v = (left ? (f << 1) | bit : (f >> 1) | (bit << 7)) & 0xFF;
    Result<F>(s, v);
    const bool zero = in != kInCarry;
    SetStatus(kFlagC | (zero ? kFlagZ : 0), ((left ? f >> 7 : f) & 1) | (zero ? ZeroFlag(v) : 0));
  }
  // MOVF INDFn,W, FSRnL's address in File. A read of data memory, the usual one, raises no
  // event, so the loop goes on without a test.
  void MovfIndf(const TExecSlot& s) {
    Next();
    const uint32_t p = FsrAt(s.File);
    const uint32_t v = p < E::kProgramWindow ? ReadData(p) : ReadPointer(p);
    SetW(v);
    FlagsZ(v);
  }
  void Movlb(uint32_t k) {
    Next();
    SetBsr(k);
  }
  // PCLATH is its own home in bank 0.
  void Movlp(uint32_t k) {
    Next();
    Prev[E::kPclath] = Ram[E::kPclath];
    Ram[E::kPclath] = static_cast<uint8_t>(k & 0x7F);
  }
  void Retlw(uint32_t k) {
    SetW(k);
    Return();
  }
  // Returning from an interrupt enables interrupts again (INTCON.GIE).
  void Retfie() {
    OnCold([](TEnhCore& c) { c.RetfieCold(); });
  }
  void RetfieCold();
  // The context saved in the shadows, GIE cleared, the return address pushed, PC at the vector.
  void Interrupt(bool alone) {
    OnCold([alone](TEnhCore& c) { c.InterruptCold(alone); });
  }
  void InterruptCold(bool alone);
  bool Peripherals() { return RunPeripherals(*this); }
  // CLRWDT sets TO and PD; SLEEP sets TO and clears PD.
  void Power(uint32_t bits) {
    Next();
    SetStatus(kFlagTO | kFlagPD, bits);
  }
  // The registers OPTION and TRIS write take W straight into the image.
  void Raw(uint32_t a) {
    Next();
    Prev[a] = Ram[a];
    Ram[a] = W;
  }
  // The instruction takes no cycle.
  void Fail(int32_t status) {
    Tick(0);
    ErrorStatus = status;
    Event |= kEventError;
  }
  void Tris(uint32_t f) {
    if (f >= 5) return Raw(E::kTrisA + f - 5);
    Next();
    Fail(E::kTrisError);
  }
  // Through the register path, so the copies of FSRn in every bank follow.
  void Addfsr(const TExecSlot& s) {
    Next();
    SetFsr(s.Dest, (Fsr(s.Dest) + static_cast<uint32_t>(s.Value)) & 0xFFFF);
  }
  // FSRn changes by 1 before (++FSRn, --FSRn) or after (FSRn++, FSRn--) the access.
  void StepFsr(const TExecSlot& s, bool before) {
    if ((s.Bit < 2) == before) SetFsr(s.Dest, (Fsr(s.Dest) + ((s.Bit & 1) != 0 ? 0xFFFFu : 1u)) & 0xFFFF);
  }
  void Moviw(const TExecSlot& s, bool indexed) {
    Next();
    if (!indexed) StepFsr(s, true);
    const uint8_t v = ReadPointer((Fsr(s.Dest) + static_cast<uint32_t>(indexed ? s.Value : 0)) & 0xFFFF);
    SetW(v);
    FlagsZ(v);
    if (!indexed) StepFsr(s, false);
  }
  void Movwi(const TExecSlot& s, bool indexed) {
    Next();
    if (!indexed) StepFsr(s, true);
    WritePointer((Fsr(s.Dest) + static_cast<uint32_t>(indexed ? s.Value : 0)) & 0xFFFF, W);
    if (!indexed) StepFsr(s, false);
  }

  void Execute(uint8_t op, const TExecSlot& s);

  // A write of PCL loads PC from PCLATH:PCL; like every change of PC it takes a second cycle,
  // and so does a read of program memory through an FSR.
  uint32_t TakeEvents() {
    const uint32_t events = Event;
    Event = 0;
    if ((events & kEventPcl) != 0) SetPc(uint32_t{Ram[E::kPclath]} << 8 | Ram[E::kPcl]);
    if ((events & (kEventPcl | kEventProgramRead)) != 0) {
      Cycles += 1;
      Last += 1;
    }
    Reported |= events & (kEventError | kEventHalt);
    return events;
  }

  E& Sim;
  uint8_t* const Ram;
  uint8_t* const Prev;
  const uint32_t* const Routes;
  const uint32_t* const Pointers;
  const TExecSlot* const Slots;
  const uint8_t* const Ops;
  const uint32_t SlotCount;
  const uint64_t EndOffset;
  const uint8_t BsrMask;
  const bool Outside;  // PC lay outside the program: nothing runs and PC stays
  // kEventDepth when the run leaves on a change of the call depth, else 0: a call or return in a
  // quiet stretch raises no event.
  const uint32_t DepthEvent;
  TEnhCore* const Cold;  // runs the rare paths; the cold core itself
  // A copy in the core's frame, so that a look-up is one load beside the other locals.
  const TZeroNegative Zero = kZero;
};
}  // namespace vel
