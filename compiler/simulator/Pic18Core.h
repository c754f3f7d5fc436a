// The PIC18 core of the inner loop: PC, WREG, STATUS, BSR and the cycle count in locals, the
// plain registers read and written straight in the image, through INDFn too. The other indirect
// registers, PCL, the stack registers and the masked ones run on a cold core apart from the loop
// (Pic18Registers.cpp).
#pragma once

#include <cstdint>
#include <type_traits>

#include "compiler/simulator/ExecSteps.h"
#include "compiler/simulator/Pic18Simulator.h"

namespace vel {

// STATUS of the PIC18 arithmetic, looked up. A subtraction x - y - borrow is the addition
// x + ~y + C, C being "no borrow", and sets the flags of that addition.
struct TP18Flags {
  static constexpr uint8_t kC = 1, kDC = 2, kZ = 4, kOV = 8, kN = 16;
  constexpr TP18Flags() {
    // By bits 4 to 8 of x ^ y ^ r: the carries into bit 4 (DC) and out of bit 7 (C); OV is the
    // carry into bit 7 apart from the one out of it.
    for (uint32_t i = 0; i < 32; ++i)
      Carries[i] = static_cast<uint8_t>((i & 1 ? kDC : 0) | (i >> 4 ? kC : 0) | (((i >> 3) ^ (i >> 4)) & 1 ? kOV : 0));
    for (uint32_t f = 0; f < 256; ++f) {
      Inc[f] = static_cast<uint8_t>(Add(f, 1, 0));
      Dec[f] = static_cast<uint8_t>(Add(f, 0xFE, 1));
    }
  }
  // C, DC, Z, OV and N of x + y + c (bytes, c 0 or 1).
  constexpr uint32_t Add(uint32_t x, uint32_t y, uint32_t c) const {
    const uint32_t r = x + y + c;
    return ZeroNegative.Flags[r & 0xFF] | Carries[(x ^ y ^ r) >> 4];
  }
  TZeroNegative ZeroNegative{kZ, kN};
  uint8_t Carries[32]{};
  uint8_t Inc[256]{};  // of INCF by the register's value
  uint8_t Dec[256]{};  // of DECF
};

// The registers and loop state an instruction changes.
struct TP18State {
  // WREG, STATUS and BSR live here while instructions run, and so do the previous values of
  // WREG and STATUS (the previous value of BSR goes straight into the previous image). They are
  // kept wide, so they do not share a register, and apart, so the copy to the cold core does not
  // pack them into a vector register.
  uint32_t W = 0;
  int64_t Cycles = 0;
  uint32_t St = 0;
  uint32_t PrevW = 0;
  int64_t Last = 0;
  uint32_t Bsr = 0;
  int64_t PrevSt = 0;
  bool PeripheralsDue = true;     // Peripherals runs after the next instruction
  const TExecSlot* At = nullptr;  // PC in words (see PcOf)
  uint32_t Beyond = 0;
  bool Latch = false;  // MOVF, MOVFF, MOVFFL: reading PCL copies PC's upper bytes
  int32_t Vector = 0;  // an interrupt to enter before the next instruction; 0 none
  uint32_t Event = 0;
  uint32_t Reported = 0;
  int32_t ErrorStatus = 0;
};

struct TPic18Core : TP18State {
  using S = TPic18Simulator;
  static constexpr uint8_t kFlagC = 1, kFlagDC = 2, kFlagZ = 4, kFlagOV = 8, kFlagN = 16;
  static constexpr TP18Flags kFlags{};
  static constexpr int32_t kSkipStatus = 2;  // a skip with no instruction after it
  // Family events: PCL written (one more cycle), PC at 0 (restart), the instruction at 0 run as
  // the rest of a step, then per FSR n (bit n) the pending post-increment and post-decrement and
  // the pre-increment done in this instruction.
  static constexpr uint32_t kEventPclWritten = kFirstFamilyEvent, kEventAtZero = kFirstFamilyEvent << 1,
                            kEventRestarted = kFirstFamilyEvent << 2, kEventPostInc = kFirstFamilyEvent << 3,
                            kEventPostDec = kFirstFamilyEvent << 6, kEventPreDone = kFirstFamilyEvent << 9;

  TPic18Core(S& sim, TPic18Core* cold, const TP18Flags& flags)
      : Sim(sim),
        Ram(sim.Ram.DirectBytes()),
        Prev(sim.PreviousRam.DirectBytes()),
        Routes(sim.FMap.Routes()),
        Slots(sim.FSlots.data()),
        Ops(sim.FOps.data()),
        SlotCount(static_cast<uint32_t>(sim.FOps.size())),
        End(Slots + SlotCount),
        Base(static_cast<uint32_t>(sim.SfrBase)),
        FsrMask(static_cast<uint32_t>(sim.FsrMask())),
        BsrMask(sim.BsrMask()),
        Outside(sim.SlotOfPC(sim.PC) < 0 || sim.PC / 2 >= SlotCount),
        Cold(cold),
        Flags(flags),
        StackRow(sim.StackRow()),
        PrevStackRow(sim.PreviousStackRow()) {
    if (cold == nullptr) return;  // the cold core takes the loop's state when it runs
    Load();
    Sim.Timers.SetBase(static_cast<int32_t>(Base));
    Vector = Sim.Timers.Pending(Ram);
  }

  void Load() {
    if (Outside)
      At = End;
    else
      SetPc(static_cast<uint64_t>(Sim.PC / 2));
    Cycles = Sim.CycleTotal;
    Last = Sim.LastCycles;
    W = Ram[Base + S::kWreg];
    St = Ram[Base + S::kStatus];
    Bsr = Ram[Base + S::kBsr];
    PrevW = Prev[Base + S::kWreg];
    PrevSt = Prev[Base + S::kStatus];
  }
  void Save() {
    if (!Outside) Sim.PC = static_cast<int64_t>(PcValue()) * 2;
    Sim.CycleTotal = Cycles;
    Sim.LastCycles = Last;
    Ram[Base + S::kWreg] = W;
    Ram[Base + S::kStatus] = St;
    Ram[Base + S::kBsr] = Bsr;
    Prev[Base + S::kWreg] = static_cast<uint8_t>(PrevW);
    Prev[Base + S::kStatus] = static_cast<uint8_t>(PrevSt);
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
  uint32_t Addr(const TExecSlot& s) const { return s.File | ((uint32_t{Bsr} << 8) & s.File2); }
  void Store(uint32_t h, uint8_t v) {
    Prev[h] = Ram[h];
    Ram[h] = v;
  }
  const TExecSlot& Here() const { return *At; }
  bool PastEnd() const { return At >= End; }
  void StepPc(int64_t n) { At += n; }
  uint64_t PcValue() const { return PcOf(*this); }
  bool SetPc(uint64_t pc) { return SetPcOf(*this, pc); }
  uint32_t PcBytes() const { return static_cast<uint32_t>(PcValue() * 2); }
  // PC in bytes while an instruction runs: its slot lies in the program, so nothing is beyond.
  uint32_t InsideBytes() const { return static_cast<uint32_t>(At - Slots) * 2; }
  uint32_t Fsr(int n) const {
    const uint32_t low = Base + static_cast<uint32_t>(S::kFsrLow[static_cast<std::size_t>(n)]);
    return (uint32_t{Ram[low + 1]} << 8 | Ram[low]) & FsrMask;
  }
  // FSRnH keeps the pointer's width.
  void SetFsr(int n, uint32_t v) {
    const uint32_t low = Base + static_cast<uint32_t>(S::kFsrLow[static_cast<std::size_t>(n)]);
    Store(low, static_cast<uint8_t>(v));
    Store(low + 1, static_cast<uint8_t>((v & FsrMask) >> 8));
  }
  // Target of an indirect register after its pointer steps; none (kNone) when FSRn points at an
  // indirect register itself.
  static constexpr uint32_t kNone = ~uint32_t{0};
  uint32_t Target(uint8_t code);
  uint8_t ReadPcl();
  // A register that is no indirect register.
  uint8_t ReadReg(uint32_t r);
  void WriteReg(uint32_t r, uint8_t v);
  // Registers with behaviour of their own; these run on the cold core (Pic18Registers.cpp).
  uint8_t ReadSpecial(uint32_t a);
  void WriteSpecial(uint32_t a, uint8_t v);
  // Work on the cold core with the registers as they stand: the loop's core keeps its registers
  // out of memory, and the rare paths stay out of the loop.
  template <class TWork>
  auto OnCold(TWork work) {
    static_cast<TP18State&>(*Cold) = *this;
    if constexpr (std::is_void_v<decltype(work(*Cold))>) {
      work(*Cold);
      static_cast<TP18State&>(*this) = *Cold;
    } else {
      const auto v = work(*Cold);
      static_cast<TP18State&>(*this) = *Cold;
      return v;
    }
  }
  // The home of INDFn's target when it is plain memory, else kNone.
  uint32_t PlainIndf(uint8_t code) const {
    if (!S::IsIndirectCode(code) || S::IndirectKind(code) != 4) return kNone;
    const uint32_t r = Routes[Fsr(S::IndirectFsr(code))];
    return r < TDataMap::kShared ? r : kNone;
  }
  // The core registers and INDFn on plain memory here, the rest on the cold core.
  uint8_t Read(uint32_t a) {
    const uint32_t r = Routes[a];
    if (r < TDataMap::kFirstSpecial) return Ram[r & 0xFFFF];
    switch (const uint8_t code = TDataMap::Code(r)) {
      case S::kCodeStatus:
        return static_cast<uint8_t>(St);
      case S::kCodeWreg:
        return static_cast<uint8_t>(W);
      case S::kCodeBsr:
        return static_cast<uint8_t>(Bsr);
      default:
        if (const uint32_t h = PlainIndf(code); h != kNone) return Ram[h];
        return OnCold([a](TPic18Core& c) { return c.ReadSpecial(a); });
    }
  }
  // An indirect register keeps the value in its own byte too.
  void Write(uint32_t a, uint8_t v) {
    const uint32_t r = Routes[a];
    if (r < TDataMap::kShared) return Store(r, v);
    switch (const uint8_t code = TDataMap::Code(r)) {
      case S::kCodeStatus:
        return SetStatus(0xFF, v);
      case S::kCodeWreg:
        return SetW(v);
      case S::kCodeBsr:
        return SetBsr(v);
      default:
        if (const uint32_t h = PlainIndf(code); h != kNone) {
          Store(a, v);
          return Store(h, v);
        }
        OnCold([a, v](TPic18Core& c) { c.WriteSpecial(a, v); });
    }
  }
  void SetW(uint32_t v) {
    PrevW = W;
    W = static_cast<uint8_t>(v);
  }
  void SetBsr(uint32_t v) {
    Prev[Base + S::kBsr] = Bsr;
    Bsr = static_cast<uint8_t>(v & BsrMask);
  }
  // The register operand of form F: its home when the decoder could fix it, else by its address.
  template <uint8_t F>
  uint8_t Get(const TExecSlot& s) {
    if constexpr ((F & kDestFixed) != 0)
      return Ram[s.File];
    else
      return Read(Addr(s));
  }
  // The same for MOVF: a fixed home is plain memory, no PCL.
  template <uint8_t F>
  uint8_t GetLatched(const TExecSlot& s) {
    if constexpr ((F & kDestFixed) != 0) return Ram[s.File];
    Latch = true;
    const uint8_t v = Read(Addr(s));
    Latch = false;
    return v;
  }
  template <uint8_t F>
  void Put(const TExecSlot& s, uint32_t v) {
    if constexpr ((F & kDestFixed) != 0)
      Store(s.File, static_cast<uint8_t>(v));
    else
      Write(Addr(s), static_cast<uint8_t>(v));
  }
  // d = 1: the register, d = 0: WREG.
  template <uint8_t F>
  void Result(const TExecSlot& s, uint32_t v) {
    if constexpr ((F & kDestFile) != 0)
      Put<F>(s, v);
    else
      SetW(v);
  }

  // ---- flags and time ----
  // `bits` lie inside `mask`, so STATUS stays a byte.
  void SetStatus(uint8_t mask, uint32_t bits) {
    PrevSt = St;
    St = (St & ~uint32_t{mask}) | bits;
  }
  uint32_t ZeroNegative(uint32_t r) const { return Flags.ZeroNegative(r); }
  void FlagsZN(uint32_t r) { SetStatus(kFlagZ | kFlagN, ZeroNegative(r)); }
  // OV is the two's-complement overflow of the whole operation, the carry included.
  void FlagsAdd(uint32_t x, uint32_t y, uint32_t c) { SetStatus(0x1F, Flags.Add(x, y, c)); }
  // x - y - borrow, `carry` the C flag that goes with the borrow (1: none).
  void FlagsSub(uint32_t x, uint32_t y, uint32_t carry) { SetStatus(0x1F, Flags.Add(x, y ^ 0xFF, carry)); }
  // An instruction of n cycles; the loop counts the first (RunQuiet).
  void Tick(int64_t n) {
    Cycles += n - 1;
    Last = n;
    LastAt = Left;
  }
  // PC past a one-word, one-cycle instruction.
  void Next() { ++At; }
  // The next instruction (Value - 1 words, 0 when there is none) is skipped when `skip`.
  void Skip(const TExecSlot& s, bool skip) {
    if (!skip) return Next();
    const int32_t cycles = s.Value;  // words passed and the skip's own
    if (cycles == 1) return Fail(kSkipStatus);
    At += cycles;
    Tick(cycles);
  }
  uint32_t C() const { return St & kFlagC; }
  bool Flag(uint8_t flag) const { return (St & flag) != 0; }
  // The instruction takes no cycle.
  void Fail(int32_t status) {
    Tick(0);
    ErrorStatus = status;
    Event |= kEventError;
  }

  // ---- stack ----
  template <bool Near>
  void Call(const TExecSlot& s) {
    Sim.Push(StackRow, PrevStackRow, InsideBytes());
    JumpTo<Near>(s);
    Event |= kEventDepth;
  }
  // An empty stack returns to 0.
  void Return(bool fast) {
    if (fast) {
      SetW(Sim.FastShadow[0]);
      SetStatus(0xFF, Sim.FastShadow[1]);
      SetBsr(Sim.FastShadow[2]);
    }
    int64_t pc = 0;
    Jump(Sim.Pop(StackRow, PrevStackRow, pc, true) ? static_cast<uint32_t>(pc / 2) : 0);
    Event |= kEventDepth;
    Tick(2);
  }

  // ---- instructions ----
  template <uint8_t F>
  void AddFile(const TExecSlot& s, uint32_t carry) {
    Next();
    const uint32_t f = Get<F>(s), w = W;
    Result<F>(s, w + f + carry);
    FlagsAdd(w, f, carry);
  }
  // x - y - borrow, x the register (SUBWF, SUBWFB) or WREG (SUBFWB); `carry` is C without
  // the borrow.
  template <uint8_t F>
  void SubFile(const TExecSlot& s, bool fromRegister, uint32_t carry) {
    Next();
    const uint32_t f = Get<F>(s), w = W;
    const uint32_t x = fromRegister ? f : w, y = fromRegister ? w : f;
    Result<F>(s, x + (y ^ 0xFF) + carry);
    FlagsSub(x, y, carry);
  }
  template <uint8_t F>
  void Rotate(const TExecSlot& s, bool left, bool throughCarry) {
    Next();
    const uint32_t f = Get<F>(s), c = St & kFlagC;
    const uint32_t in = throughCarry ? c : left ? f >> 7 : f & 1;
    const uint32_t v = (left ? (f << 1) | in : (f >> 1) | (in << 7)) & 0xFF;
    Result<F>(s, v);
    const uint32_t carry = throughCarry ? (left ? f >> 7 : f & 1) : c;
    SetStatus(kFlagC | kFlagZ | kFlagN, carry | ZeroNegative(v));
  }
  template <uint8_t F>
  void Incf(const TExecSlot& s, bool up) {
    Next();
    const uint32_t f = Get<F>(s);
    Result<F>(s, up ? f + 1 : f - 1);
    SetStatus(0x1F, up ? Flags.Inc[f] : Flags.Dec[f]);
  }
  template <uint8_t F>
  void CountSkip(const TExecSlot& s, bool up, bool skipAtEnd) {
    const uint32_t f = Get<F>(s);
    Result<F>(s, up ? f + 1 : f - 1);
    Skip(s, (f == (up ? 0xFFu : 1u)) == skipAtEnd);
  }
  template <uint8_t F>
  void Compare(const TExecSlot& s, int sign) {
    const int32_t f = Get<F>(s), w = W;
    Skip(s, sign == 0 ? f == w : sign > 0 ? f > w : f < w);
  }
  // BCF clears, BSF sets, BTG toggles the bit.
  template <uint8_t F>
  void BitOp(const TExecSlot& s, uint32_t clear, uint32_t set, uint32_t toggle) {
    Next();
    Put<F>(s, ((Get<F>(s) & ~clear) | set) ^ toggle);
  }
  // The jump of an instruction to its target. A near jump (to a slot of the program but 0, as
  // the decoder found) holds the distance to it in bytes; the others hold the target.
  template <bool Near>
  void JumpTo(const TExecSlot& s) {
    if constexpr (Near)
      At = reinterpret_cast<const TExecSlot*>(reinterpret_cast<const char*>(&s) + s.Value);
    else
      Jump(static_cast<uint32_t>(s.Value));
  }
  template <bool Near>
  void Branch(const TExecSlot& s, bool taken) {
    ++At;
    if (!taken) return;
    JumpTo<Near>(s);
    Tick(2);
  }
  // dest := op(F, W) with Z and N of the result (COMF, MOVF and the logic ones). MOVF reads
  // PCL with its upper bytes.
  template <uint8_t F, class TOp>
  void FileZN(const TExecSlot& s, TOp op, bool latch = false) {
    Next();
    const uint32_t f = latch ? GetLatched<F>(s) : Get<F>(s);
    const uint32_t v = op(f, W) & 0xFF;
    Result<F>(s, v);
    FlagsZN(v);
  }
  // WREG := op(k, WREG), with Z and N of the result when `flags`.
  template <class TOp>
  void LiteralOp(uint32_t k, TOp op, bool flags) {
    Next();
    SetW(op(k, W));
    if (flags) FlagsZN(W);
  }
  void Addlw(uint32_t k) {
    const uint32_t w = W;
    LiteralOp(
        k, [](uint32_t l, uint32_t x) { return l + x; }, false);
    FlagsAdd(w, k, 0);
  }
  void Sublw(uint32_t k) {
    const uint32_t w = W;
    LiteralOp(
        k, [](uint32_t l, uint32_t x) { return l - x; }, false);
    FlagsSub(k, w, 1);
  }
  // Writes of a register without flags: MOVWF, SETF (and CLRF, which sets Z).
  template <uint8_t F>
  void Move(const TExecSlot& s, uint32_t v, bool zero) {
    Next();
    Put<F>(s, v);
    if (zero) SetStatus(kFlagZ, kFlagZ);
  }
  template <uint8_t F>
  void Negf(const TExecSlot& s) {
    Next();
    const uint32_t f = Get<F>(s);
    Put<F>(s, 0u - f);
    FlagsSub(0, f, 1);
  }
  template <uint8_t F>
  void Swapf(const TExecSlot& s) {
    Next();
    const uint32_t f = Get<F>(s);
    Result<F>(s, (f << 4) | (f >> 4));
  }
  template <uint8_t F>
  void Mulwf(const TExecSlot& s) {
    Next();
    Multiply(Get<F>(s));
  }
  void Mullw(uint32_t k) {
    Next();
    Multiply(k);
  }
  // Skips when the register masked is zero (TSTFSZ, BTFSC) or, unless `whenZero`, when it is not.
  template <uint8_t F>
  void SkipIf(const TExecSlot& s, uint32_t mask, bool whenZero) {
    Skip(s, ((Get<F>(s) & mask) == 0) == whenZero);
  }
  // MOVF INDFn,W: the target straight from RAM when FSRn (its low byte in File2) points at plain
  // memory.
  void MovfIndf(const TExecSlot& s) {
    Next();
    const uint32_t r = Routes[S::LoadRow(Ram + s.File2) & FsrMask];
    if (r < TDataMap::kShared) [[likely]]
      return MoveToW(Ram[r]);
    Latch = true;
    const uint32_t v = Read(s.File);
    Latch = false;
    MoveToW(v);
  }
  void MoveToW(uint32_t v) {
    SetW(v);
    FlagsZN(v);
  }
  void Movlb(uint32_t k) {
    Next();
    SetBsr(k);
  }
  // BRA and GOTO.
  template <bool Near>
  void Goto(const TExecSlot& s) {
    JumpTo<Near>(s);
    Tick(2);
  }
  void Restart() { Jump(0); }
  // CALL with the fast bit saves WREG, STATUS and BSR in the shadows.
  template <bool Near>
  void CallFar(const TExecSlot& s) {
    At += 2;
    Tick(2);
    if (s.Dest != 0)
      Sim.FastShadow = {static_cast<uint8_t>(W), static_cast<uint8_t>(St), static_cast<uint8_t>(Bsr)};
    Call<Near>(s);
  }
  template <bool Near>
  void Rcall(const TExecSlot& s) {
    ++At;
    Tick(2);
    Call<Near>(s);
  }
  // POP drops the top of the stack, PUSH puts the following address on it.
  void Stack(bool push) {
    Next();
    Event |= kEventDepth;
    int64_t pc = 0;
    if (push)
      Sim.Push(StackRow, PrevStackRow, InsideBytes());
    else
      Sim.Pop(StackRow, PrevStackRow, pc, false);
  }
  void Retlw(uint32_t k) {
    SetW(k);
    Return(false);
  }
  // RETFIE also enables interrupts again (INTCON.GIE).
  void Retfie(bool fast) {
    Return(fast);
    Write(Base + S::kIntcon, Sim.Timers.IntconOnReturn(Ram));
  }
  // WREG, STATUS and BSR in the fast register stack, GIEH (GIEL for the low vector) cleared,
  // the return address pushed, PC at the vector, or at the handler whose address divided by 4
  // the vector table's slot holds.
  void Interrupt(bool alone) {
    Sim.FastShadow = {static_cast<uint8_t>(W), static_cast<uint8_t>(St), static_cast<uint8_t>(Bsr)};
    Write(Base + S::kIntcon, Sim.Timers.IntconOnEntry(Ram, Vector));
    Sim.Push(StackRow, PrevStackRow, PcBytes());
    SetPc(static_cast<uint32_t>(Vector) / 2);
    if (Sim.Timers.VectorTable()) {
      const int64_t low = Sim.ReadProgramByte(Vector), high = Sim.ReadProgramByte(Vector + 1);
      Jump(static_cast<uint32_t>(((high < 0 ? 0 : high) << 8 | (low < 0 ? 0 : low)) * 2));
    }
    CountEntryCycle(*this, alone);
  }
  bool Peripherals() { return RunPeripherals(*this); }
  void Multiply(uint32_t x) {
    const uint32_t product = x * W;
    Write(Base + S::kProdL, static_cast<uint8_t>(product));
    Write(Base + S::kProdH, static_cast<uint8_t>(product >> 8));
  }
  // Decimal adjust of WREG after adding two packed BCD bytes; C is set by a decimal carry.
  void Daw() {
    Next();
    uint32_t v = W;
    const bool carry = (St & kFlagC) != 0;
    if ((v & 0x0F) > 9 || (St & kFlagDC) != 0) v += 0x06;
    if ((v & 0x1F0) > 0x90 || carry) v += 0x60;
    SetW(v);
    SetStatus(kFlagC, carry || v > 0xFF ? kFlagC : 0);
  }
  void MovFile(uint32_t from, uint32_t to, uint32_t words) {
    At += words;
    Tick(2);
    Latch = true;
    const uint8_t v = Read(from);
    Latch = false;
    Write(to, v);
  }
  // 24 bits: a carry or borrow passes through TBLPTRH into TBLPTRU.
  uint32_t TablePointer() const {
    return uint32_t{Ram[Base + S::kTblptrU]} << 16 | uint32_t{Ram[Base + S::kTblptrH]} << 8 |
           Ram[Base + S::kTblptrL];
  }
  void StepTablePointer(uint32_t step) {
    const uint32_t p = (TablePointer() + step) & 0xFFFFFF;
    Write(Base + S::kTblptrL, static_cast<uint8_t>(p));
    Write(Base + S::kTblptrH, static_cast<uint8_t>(p >> 8));
    Write(Base + S::kTblptrU, static_cast<uint8_t>(p >> 16));
  }
  // Erased or missing program memory reads 0xFF; program memory is never written.
  void Table(bool read, uint32_t before, uint32_t after) {
    ++At;
    Tick(2);
    if (before != 0) StepTablePointer(before);
    if (read)
      Write(Base + S::kTablat, static_cast<uint8_t>(Sim.ReadProgramByte(TablePointer()) & 0xFF));
    else
      Event |= kEventNote;
    if (after != 0) StepTablePointer(after);
  }
  void Lfsr(const TExecSlot& s) {
    At += 2;
    Tick(2);
    if (s.Dest < 3) SetFsr(s.Dest, static_cast<uint32_t>(s.Value));
  }
  // A compiler delay loop passes in one step; the executed loop leaves its counters at 0.
  bool DelayLoop(const TExecSlot& s) {
    if (Sim.DisassemblyMode || Sim.Timers.InterruptsEnabled(Ram)) return false;
    PassDelayLoop(*this, s.Bit);
    return true;
  }

  void Execute(uint8_t op, const TExecSlot& s);
  // Every change of PC but a step forward goes here: a jump to 0 restarts the program, a jump
  // out of it ends a quiet stretch.
  void Jump(uint32_t target) {
    if (target == 0) [[unlikely]]
      Event |= kEventAtZero;
    if (!SetPc(target)) [[unlikely]]
      Event |= kEventOutside;
  }

  // Pending pointer steps of the instruction: post-increments, then post-decrements. A jump to
  // 0 restarts the program: the instruction there runs in the same step, and a program that
  // stays at 0 stops. A write of PCL takes a second cycle.
  uint32_t TakeEvents() {
    uint32_t events = Event;
    Event = 0;
    if ((events & (kEventPostInc * 7 | kEventPostDec * 7)) != 0) {
      for (int n = 0; n < 3; ++n)
        if ((events & (kEventPostInc << n)) != 0) SetFsr(n, Fsr(n) + 1);
      for (int n = 0; n < 3; ++n)
        if ((events & (kEventPostDec << n)) != 0) SetFsr(n, Fsr(n) - 1);
    }
    if ((events & kEventPclWritten) != 0) {
      Cycles += 1;
      Last = 2;
    }
    if ((events & kEventRestarted) != 0) {
      if (PcValue() == 0) events |= kEventHalt;
    } else if ((events & kEventAtZero) != 0 && (events & kEventError) == 0) {
      Event = kEventRestarted;  // so that the instruction at 0 comes back here
      events |= kEventChain;
    }
    Reported |= events & (kEventError | kEventHalt | kEventNote);
    return events;
  }

  // The count-down of the quiet loop (RunQuiet); no instruction on the cold core ticks.
  int64_t Left = 0, LastAt = 0;
  S& Sim;
  uint8_t* const Ram;
  uint8_t* const Prev;
  const uint32_t* const Routes;
  const TExecSlot* const Slots;
  const uint8_t* const Ops;
  const uint32_t SlotCount;
  const TExecSlot* const End;
  const uint32_t Base;     // SfrBase
  const uint32_t FsrMask;  // 12 or 14 bits
  const uint8_t BsrMask;
  const bool Outside;      // PC lay outside the program (or was odd): nothing runs and PC stays
  TPic18Core* const Cold;  // runs the rare paths
  // A copy in the loop's frame, so that a look-up is one load beside the other locals.
  const TP18Flags& Flags;
  uint8_t* const StackRow;  // STKPTR and TOS (TPic18Simulator::SetStackTop)
  uint8_t* const PrevStackRow;
};
}  // namespace vel
