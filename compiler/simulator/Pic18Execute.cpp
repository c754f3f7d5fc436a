// The PIC18 inner loop: the predecoded slots run through one switch with PC, WREG, STATUS, BSR
// and the cycle count in locals. Plain registers are read and written straight in the image;
// the indirect registers, PCL, the stack registers and the masked ones take a longer way.
#include <algorithm>
#include <iterator>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/simulator/ExecSteps.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "platform/Attributes.h"

namespace vel {

namespace {
// Family operations: the instruction kinds in their order, then DECFSZ of a delay loop, then the
// other operand forms of the register instructions (ADDWF to BTG).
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
  kDecfszDelay,
  kEndOps,
};
static_assert(kData - kAddwf + 1 == Opc(TP18Op::Count), "one operation per PIC18 kind");
constexpr uint8_t kRegisterOps = kBtg - kAddwf + 1;
constexpr uint8_t Form(uint8_t op, uint8_t form) {
  return FormOp(op, form, kEndOps, kRegisterOps);
}
static_assert(kEndOps + 3 * kRegisterOps <= 0x100, "every operation fits in a slot");

constexpr uint8_t kFlagC = 1, kFlagDC = 2, kFlagZ = 4, kFlagOV = 8, kFlagN = 16;
constexpr TZeroNegative kZeroNegative(kFlagZ, kFlagN);
constexpr int32_t kSkipStatus = 2;  // a skip with no instruction after it
// Family events: PCL written (one more cycle), PC at 0 (restart), the instruction at 0 run as
// the rest of a step, then per FSR n (bit n) the pending post-increment and post-decrement and
// the pre-increment done in this instruction.
constexpr uint32_t kEventPclWritten = kFirstFamilyEvent, kEventAtZero = kFirstFamilyEvent << 1,
                   kEventRestarted = kFirstFamilyEvent << 2, kEventPostInc = kFirstFamilyEvent << 3,
                   kEventPostDec = kFirstFamilyEvent << 6, kEventPreDone = kFirstFamilyEvent << 9;

int32_t SignedField(uint32_t w, int bits) {
  const auto v = static_cast<int32_t>(w & ((1u << bits) - 1));
  return v >= (1 << (bits - 1)) ? v - (1 << bits) : v;
}
}  // namespace

struct TPic18Core {
  using S = TPic18Simulator;

  explicit TPic18Core(S& sim)
      : Sim(sim),
        Ram(sim.Ram.DirectBytes()),
        Prev(sim.PreviousRam.DirectBytes()),
        Routes(sim.FMap.Routes()),
        Slots(sim.FSlots.data()),
        Ops(sim.FOps.data()),
        SlotCount(static_cast<uint32_t>(sim.FOps.size())),
        Base(static_cast<uint32_t>(sim.SfrBase)),
        FsrMask(static_cast<uint32_t>(sim.FsrMask())),
        BsrMask(sim.BsrMask()),
        Outside(sim.SlotOfPC(sim.PC) < 0 || sim.PC / 2 >= SlotCount) {
    Load();
    Sim.Timers.SetBase(static_cast<int32_t>(Base));
    Vector = Sim.Timers.Pending(Ram);
  }

  void Load() {
    Pc = Outside ? SlotCount : static_cast<uint32_t>(Sim.PC / 2);
    Cycles = Sim.CycleTotal;
    Last = Sim.LastCycles;
    W = Ram[Base + S::kWreg];
    St = Ram[Base + S::kStatus];
    Bsr = Ram[Base + S::kBsr];
  }
  void Save() {
    if (!Outside) Sim.PC = int64_t{Pc} * 2;
    Sim.CycleTotal = Cycles;
    Sim.LastCycles = Last;
    Ram[Base + S::kWreg] = W;
    Ram[Base + S::kStatus] = St;
    Ram[Base + S::kBsr] = Bsr;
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
  uint32_t PcBytes() const { return Pc * 2; }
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
  uint32_t Target(uint8_t code) {
    const int n = S::IndirectFsr(code), kind = S::IndirectKind(code);
    const uint32_t bit = 1u << n;
    if (kind == 1 && (Event & kEventPreDone * bit) == 0) {
      Event |= kEventPreDone * bit;
      SetFsr(n, Fsr(n) + 1);
    }
    if (kind == 2) Event |= kEventPostDec * bit;
    if (kind == 3) Event |= kEventPostInc * bit;
    const int32_t offset = kind == 0 ? static_cast<int8_t>(W) : 0;
    const uint32_t t = (Fsr(n) + static_cast<uint32_t>(offset)) & FsrMask;
    return S::IsIndirectCode(TDataMap::Code(Routes[t])) ? kNone : t;
  }
  uint8_t ReadPcl() {
    if (Latch) {
      Store(Base + S::kPclath, static_cast<uint8_t>(PcBytes() >> 8));
      Store(Base + S::kPclatu, static_cast<uint8_t>(PcBytes() >> 16));
    }
    return static_cast<uint8_t>(PcBytes());
  }
  // A register that is no indirect register.
  uint8_t ReadReg(uint32_t r) {
    if (r < TDataMap::kFirstSpecial) return Ram[r & 0xFFFF];
    switch (TDataMap::Code(r)) {
      case S::kCodeStatus:
        return St;
      case S::kCodeWreg:
        return W;
      case S::kCodeBsr:
        return Bsr;
      case S::kCodePcl:
        return ReadPcl();
      case S::kCodeZero:
        return 0;
      default:
        return Ram[TDataMap::Home(r)];
    }
  }
  uint8_t Read(uint32_t a) {
    const uint32_t r = Routes[a];
    if (r < TDataMap::kFirstSpecial) return Ram[r & 0xFFFF];
    if (!S::IsIndirectCode(TDataMap::Code(r))) return ReadReg(r);
    const uint32_t t = Target(TDataMap::Code(r));
    return t == kNone ? 0 : ReadReg(Routes[t]);
  }
  // A register that is no indirect register.
  void WriteReg(uint32_t r, uint8_t v) {
    const auto h = static_cast<uint32_t>(TDataMap::Home(r));
    switch (TDataMap::Code(r)) {
      case S::kCodeStatus:
        return SetStatus(0xFF, v);
      case S::kCodeWreg:
        return SetW(v);
      case S::kCodeBsr:
        return SetBsr(v);
      case S::kCodeZero:
        return;
      case S::kCodeStkptr:
      case S::kCodeTos:
        return Slow([this, h, v] { Sim.WriteRam(static_cast<int32_t>(h), v); });
      case S::kCodePcl:
        Store(h, v & 0xFE);
        Jump(((Ram[Base + S::kPclatu] & uint32_t{S::kPclatuBits}) << 16 |
              uint32_t{Ram[Base + S::kPclath]} << 8 | Ram[h]) /
             2);
        Event |= kEventPclWritten;
        return;
      case S::kCodeFsrHigh:
        return Store(h, static_cast<uint8_t>(v & (FsrMask >> 8)));
      case S::kCodeTmr0:
        Sim.Timers.Tmr0Written();
        [[fallthrough]];
      case S::kCodeTimerControl:
        WakePeripherals(*this);
        return Store(h, v);
      default:
        return Store(h, v);
    }
  }
  // An indirect register keeps the value in its own byte too.
  void Write(uint32_t a, uint8_t v) {
    const uint32_t r = Routes[a];
    if (r < TDataMap::kShared) return Store(r, v);
    if (!S::IsIndirectCode(TDataMap::Code(r))) return WriteReg(r, v);
    Store(a, v);
    if (const uint32_t t = Target(TDataMap::Code(r)); t != kNone) WriteReg(Routes[t], v);
  }
  void SetW(uint32_t v) {
    Prev[Base + S::kWreg] = W;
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
  void SetStatus(uint8_t mask, uint32_t bits) {
    Prev[Base + S::kStatus] = St;
    St = static_cast<uint8_t>((St & ~mask) | bits);
  }
  static uint32_t ZeroNegative(uint32_t r) { return kZeroNegative(r); }
  void FlagsZN(uint32_t r) { SetStatus(kFlagZ | kFlagN, ZeroNegative(r)); }
  // OV is the two's-complement overflow of the whole operation, the carry included. Bit 4 of
  // x ^ y ^ r is the carry into bit 4 (DC); bit 8 of r the carry out (C).
  void FlagsAdd(uint32_t x, uint32_t y, uint32_t c) {
    const uint32_t r = x + y + c;
    const uint32_t dc = ((x ^ y ^ r) >> 3) & kFlagDC;
    const uint32_t ov = ((x ^ r) & (y ^ r) & 0x80) >> 4;
    SetStatus(0x1F, ((r >> 8) & kFlagC) | dc | ZeroNegative(r) | ov);
  }
  // C and DC are "no borrow" bits: bit 4 of x ^ y ^ r is the borrow into bit 4, bit 8 of r the
  // borrow out.
  void FlagsSub(uint32_t x, uint32_t y, uint32_t b) {
    const uint32_t r = x - y - b;
    const uint32_t dc = (~(x ^ y ^ r) >> 3) & kFlagDC;
    const uint32_t ov = ((x ^ y) & (x ^ r) & 0x80) >> 4;
    SetStatus(0x1F, (~(r >> 8) & kFlagC) | dc | ZeroNegative(r) | ov);
  }
  void Tick(int n) {
    Cycles += n;
    Last = n;
  }
  // PC past a one-word, one-cycle instruction.
  void Next() {
    ++Pc;
    Tick(1);
  }
  // The next instruction (Value words, 0 when there is none) is skipped when `skip`.
  void Skip(const TExecSlot& s, bool skip) {
    if (!skip) {
      ++Pc;
      return Tick(1);
    }
    if (s.Value == 0) return Fail(kSkipStatus);
    Pc += 1 + static_cast<uint32_t>(s.Value);
    Tick(1 + s.Value);
  }
  uint32_t C() const { return St & kFlagC; }
  bool Flag(uint8_t flag) const { return (St & flag) != 0; }
  void Fail(int32_t status) {
    ErrorStatus = status;
    Event |= kEventError;
  }

  // ---- stack ----
  void Call(uint32_t target) {
    Sim.Push(Ram, Prev, PcBytes());
    Jump(target);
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
    Jump(Sim.Pop(Ram, Prev, pc, true) ? static_cast<uint32_t>(pc / 2) : 0);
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
  // x - y - borrow, x the register (SUBWF, SUBWFB) or WREG (SUBFWB).
  template <uint8_t F>
  void SubFile(const TExecSlot& s, bool fromRegister, uint32_t borrow) {
    Next();
    const uint32_t f = Get<F>(s), w = W;
    const uint32_t x = fromRegister ? f : w, y = fromRegister ? w : f;
    Result<F>(s, x - y - borrow);
    FlagsSub(x, y, borrow);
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
    if (up)
      FlagsAdd(f, 1, 0);
    else
      FlagsSub(f, 1, 0);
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
  void Branch(const TExecSlot& s, bool taken) {
    ++Pc;
    if (!taken) return Tick(1);
    Jump(Pc + static_cast<uint32_t>(s.Value));
    Tick(2);
  }
  // dest := op(F, W) with Z and N of the result (COMF, MOVF and the logic ones). MOVF reads
  // PCL with its upper bytes.
  template <uint8_t F, class TOp>
  void FileZN(const TExecSlot& s, TOp op, bool latch = false) {
    Next();
    Latch = latch;
    const uint32_t f = Get<F>(s);
    Latch = false;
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
    FlagsSub(k, w, 0);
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
    FlagsSub(0, f, 0);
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
  void Movlb(uint32_t k) {
    Next();
    SetBsr(k);
  }
  void Bra(uint32_t offset) {
    Jump(Pc + 1 + offset);
    Tick(2);
  }
  void Goto(uint32_t k) {
    Jump(k);
    Tick(2);
  }
  void Restart() {
    Jump(0);
    Tick(1);
  }
  // CALL with the fast bit saves WREG, STATUS and BSR in the shadows.
  void CallFar(const TExecSlot& s, uint32_t k) {
    Pc += 2;
    Tick(2);
    if (s.Dest != 0)
      Sim.FastShadow = {static_cast<uint8_t>(W), static_cast<uint8_t>(St), static_cast<uint8_t>(Bsr)};
    Call(k);
  }
  void Rcall(uint32_t offset) {
    ++Pc;
    Tick(2);
    Call(Pc + offset);
  }
  // POP drops the top of the stack, PUSH puts the following address on it.
  void Stack(bool push) {
    Next();
    Event |= kEventDepth;
    int64_t pc = 0;
    if (push)
      Sim.Push(Ram, Prev, PcBytes());
    else
      Sim.Pop(Ram, Prev, pc, false);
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
    Sim.Push(Ram, Prev, PcBytes());
    Pc = static_cast<uint32_t>(Vector) / 2;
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
    Pc += words;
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
    ++Pc;
    Tick(2);
    if (before != 0) StepTablePointer(before);
    if (read)
      Write(Base + S::kTablat, static_cast<uint8_t>(Sim.ReadProgramByte(TablePointer()) & 0xFF));
    else
      Event |= kEventNote;
    if (after != 0) StepTablePointer(after);
  }
  void Lfsr(const TExecSlot& s) {
    Pc += 2;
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
    Pc = target;
    if (target == 0) Event |= kEventAtZero;
    if (target >= SlotCount) Event |= kEventOutside;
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
      if (Pc == 0) events |= kEventHalt;
    } else if ((events & kEventAtZero) != 0 && (events & kEventError) == 0) {
      Event = kEventRestarted;  // so that the instruction at 0 comes back here
      events |= kEventChain;
    }
    Reported |= events & (kEventError | kEventHalt | kEventNote);
    return events;
  }

  S& Sim;
  uint8_t* const Ram;
  uint8_t* const Prev;
  const uint32_t* const Routes;
  const TExecSlot* const Slots;
  const uint8_t* const Ops;
  const uint32_t SlotCount;
  const uint32_t Base;     // SfrBase
  const uint32_t FsrMask;  // 12 or 14 bits
  const uint8_t BsrMask;
  const bool Outside;  // PC lay outside the program (or was odd): nothing runs and PC stays
  uint32_t Pc = 0;     // in words
  int64_t Cycles = 0;
  int64_t Last = 0;
  // WREG, STATUS and BSR live here while instructions run; their previous values go straight
  // into the previous image.
  uint32_t W = 0, St = 0, Bsr = 0;  // bytes, kept wide so they do not share a register
  int32_t Vector = 0;          // an interrupt to enter before the next instruction; 0 none
  bool PeripheralsDue = true;  // Peripherals runs after the next instruction
  bool Latch = false;          // MOVF, MOVFF, MOVFFL: reading PCL copies PC's upper bytes
  uint32_t Event = 0;
  uint32_t Reported = 0;
  int32_t ErrorStatus = 0;
};

// One switch over every operation.
inline void TPic18Core::Execute(uint8_t op, const TExecSlot& s) {
  const auto k = static_cast<uint32_t>(s.Value);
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
      VEL_REGISTER_FORMS(kSubfwb, SubFile, false, C() ^ 1);
      VEL_REGISTER_FORMS(kSubwf, SubFile, true, 0);
      VEL_REGISTER_FORMS(kSubwfb, SubFile, true, C() ^ 1);
      VEL_REGISTER_FORMS(kSwapf, Swapf);
      VEL_FILE_FORMS(kTstfsz, SkipIf, 0xFF, true);
      VEL_REGISTER_FORMS(kXorwf, FileZN, [](uint32_t f, uint32_t w) { return f ^ w; });
      VEL_FILE_FORMS(kBcf, BitOp, s.Bit, 0, 0);
      VEL_FILE_FORMS(kBsf, BitOp, 0, s.Bit, 0);
      VEL_FILE_FORMS(kBtfsc, SkipIf, s.Bit, true);
      VEL_FILE_FORMS(kBtfss, SkipIf, s.Bit, false);
      VEL_FILE_FORMS(kBtg, BitOp, 0, 0, s.Bit);
    case kBc:
      return Branch(s, Flag(kFlagC));
    case kBn:
      return Branch(s, Flag(kFlagN));
    case kBnc:
      return Branch(s, !Flag(kFlagC));
    case kBnn:
      return Branch(s, !Flag(kFlagN));
    case kBnov:
      return Branch(s, !Flag(kFlagOV));
    case kBnz:
      return Branch(s, !Flag(kFlagZ));
    case kBov:
      return Branch(s, Flag(kFlagOV));
    case kBra:
      return Bra(k);
    case kBz:
      return Branch(s, Flag(kFlagZ));
    case kCall:
      return CallFar(s, k);
    case kClrwdt:
    case kNop:
    case kNop2:
      return Next();
    case kDaw:
      return Daw();
    case kGoto:
      return Goto(k);
    case kPop:
      return Stack(false);
    case kPush:
      return Stack(true);
    case kRcall:
      return Rcall(k);
    case kReset:
      return Restart();
    case kRetfie:
      return Retfie(s.Dest != 0);
    case kRetlw:
      return Retlw(k);
    case kReturn:
      return Return(s.Dest != 0);
    case kSleep:
      return Fail(Opc(TP18Op::SLEEP));
    case kAddlw:
      return Addlw(k);
    case kAndlw:
      return LiteralOp(
          k, [](uint32_t l, uint32_t w) { return l & w; }, true);
    case kIorlw:
      return LiteralOp(
          k, [](uint32_t l, uint32_t w) { return l | w; }, true);
    case kLfsr:
      return Lfsr(s);
    case kMovlb:
      return Movlb(k);
    case kMovlw:
      return LiteralOp(
          k, [](uint32_t l, uint32_t) { return l; }, false);
    case kMullw:
      return Mullw(k);
    case kSublw:
      return Sublw(k);
    case kXorlw:
      return LiteralOp(
          k, [](uint32_t l, uint32_t w) { return l ^ w; }, true);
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

// The whole loop is one function, so the registers stay in locals.
VEL_FLATTEN int64_t TPic18Simulator::ExecuteSlots(int64_t limit, const TStops& stops) {
  TPic18Core core(*this);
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
      // Words passed by a skip: 0 when no instruction follows.
      const TDebugCodeStruct* next = RecordAtByte(2 * (slot + 1));
      s.Value = next == nullptr ? 0 : next->Count <= 2 ? 1 : 2;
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
      s.Value = SignedField(w, 8);
      break;
    case kBra:
    case kRcall:
      s.Value = SignedField(w, 11);
      break;
    case kCall:
    case kGoto:
      s.Dest = static_cast<uint8_t>((w >> 8) & 1);
      s.Value = static_cast<int32_t>(((w >> 16) & 0xFFF) << 8 | (w & 0xFF));
      break;
    case kRetfie:
    case kReturn:
      s.Dest = static_cast<uint8_t>(w & 1);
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
  if (registerOperand && s.Op != kDecfszDelay)
    s.Op = Form(s.Op, s.Dest & (toW ? kDestFile | kDestFixed : kDestFixed));
  return s;
}

}  // namespace vel
