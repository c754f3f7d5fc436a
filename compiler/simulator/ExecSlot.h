// The predecoded program of the simulators: one slot per instruction word, built when the debug
// file is loaded, and the loop skeleton that runs the slots of any family.
#pragma once

#include <cstdint>

namespace vel {

// One instruction word of program memory: the family's operation (decoded from the record's
// instruction kind, never from its bits), its operands, stop marks and source position. Sixteen
// bytes, so that the loop reaches every field from the slot of PC.
struct TExecSlot {
  uint8_t Op = 0;      // family operation; kOpEmpty where no instruction starts
  uint8_t Mark = 0;    // TSlotMark bits
  uint8_t Dest = 0;    // 1: the result goes to the register; other small operands
  uint8_t Bit = 0;     // bit mask of bit instructions; other small operands
  uint16_t File = 0;   // register operand
  uint16_t File2 = 0;  // second register operand, bank mask
  int32_t Value = 0;   // literal, target, offset or count
  uint32_t Pos = 0;    // unit index << 16 | source line
};
static_assert(sizeof(TExecSlot) == 16, "slots stay small");

// A core gives PC as the slot it stands at (Here), past the program's end or not (PastEnd),
// steps it forward (StepPc), and reads and sets its value (PcValue, SetPc: false when outside
// the program). A core may keep PC as that slot (c.At), so that the loop reaches the slot
// without an index: a PC past the program's end (a jump out of it) stands at the end (c.End),
// the rest of it in c.Beyond. The slots past the end are padding
// (TPicSimulator::kSlotPadding), so that a step forward off the last instruction stays inside
// the array.
template <class TCore>
inline uint64_t PcOf(const TCore& c) {
  return static_cast<uint64_t>(c.At - c.Slots) + c.Beyond;
}
// False when `pc` lies outside the program.
template <class TCore>
inline bool SetPcOf(TCore& c, uint64_t pc) {
  const bool inside = pc < c.SlotCount;
  c.At = c.Slots + (inside ? pc : c.SlotCount);
  c.Beyond = inside ? 0 : static_cast<uint32_t>(pc - c.SlotCount);
  return inside;
}

// Dest bits of register operations: the result goes to the register (else to W); the
// register's home is fixed in File (plain memory, the same in every bank the instruction may
// address), or File in every bank is plain memory and its own home (banked), so the instruction
// needs no address map.
inline constexpr uint8_t kDestFile = 1, kDestFixed = 2, kDestBanked = 4;

// Operations every family shares. In the slots a quiet stretch runs, kOpEmpty also stands for
// an instruction where the stretch stops (a stop mark of the run on its slot).
inline constexpr uint8_t kOpEmpty = 0;      // no instruction starts in this word
inline constexpr uint8_t kOpNoHandler = 1;  // an instruction kind the family cannot execute
inline constexpr uint8_t kFirstFamilyOp = 2;

// A register instruction has one operation for each operand form (its Dest bits), chosen at
// decode, so that the handler of each tests neither bit: form 0 is the instruction kind's own
// operation; forms 1 to 5 of the family's first `registerOps` operations follow `end`, the
// family's last operation (forms 4 and 5, the banked ones, only in the PIC16 families).
constexpr uint8_t FormOp(uint8_t op, uint8_t form, uint8_t end, uint8_t registerOps) {
  return form == 0 ? op : static_cast<uint8_t>(end + (form - 1) * registerOps + (op - kFirstFamilyOp));
}

// The cases of a register operation in Execute, one per operand form, each calling
// handler<form>(s, ...); the family defines Form(op, form). An operation whose result never goes
// to W (decoded without kDestFile) has the two forms of VEL_FILE_FORMS.
#define VEL_FILE_FORMS(op, handler, ...)             \
  case Form(op, 0):                                  \
    return handler<0>(s __VA_OPT__(, ) __VA_ARGS__); \
  case Form(op, kDestFixed):                         \
    return handler<kDestFixed>(s __VA_OPT__(, ) __VA_ARGS__)
#define VEL_REGISTER_FORMS(op, handler, ...)                 \
  VEL_FILE_FORMS(op, handler __VA_OPT__(, ) __VA_ARGS__);    \
  case Form(op, kDestFile):                                  \
    return handler<kDestFile>(s __VA_OPT__(, ) __VA_ARGS__); \
  case Form(op, kDestFile | kDestFixed):                     \
    return handler<kDestFile | kDestFixed>(s __VA_OPT__(, ) __VA_ARGS__)
// The same with the banked forms.
#define VEL_BANK_FILE_FORMS(op, handler, ...)             \
  VEL_FILE_FORMS(op, handler __VA_OPT__(, ) __VA_ARGS__); \
  case Form(op, kDestBanked):                             \
    return handler<kDestBanked>(s __VA_OPT__(, ) __VA_ARGS__)
#define VEL_BANK_REGISTER_FORMS(op, handler, ...)              \
  VEL_REGISTER_FORMS(op, handler __VA_OPT__(, ) __VA_ARGS__);  \
  case Form(op, kDestBanked):                                  \
    return handler<kDestBanked>(s __VA_OPT__(, ) __VA_ARGS__); \
  case Form(op, kDestFile | kDestBanked):                      \
    return handler<kDestFile | kDestBanked>(s __VA_OPT__(, ) __VA_ARGS__)

// Marks a command may stop at, tested before the instruction of the slot runs.
enum TSlotMark : uint8_t {
  kMarkAddressBreak = 1,  // an enabled address breakpoint
  kMarkLineBreak = 2,     // an enabled source-line breakpoint on the record's line
  kMarkLineStart = 4,     // the record starts a source line (flags 256)
  kMarkCursor = 8,        // the target of a run to the cursor
  kMarkNoRecord = 16,     // no record: the current record stays the one before
};

// Events an instruction raises for the code around the loop.
enum TExecEvent : uint32_t {
  kEventError = 1,      // a handler status or a kind without handler: reported, the run stops
  kEventNote = 2,       // an information message (PIC18 table write)
  kEventDepth = 4,      // the call depth changed
  kEventHalt = 8,       // the run stops without a message
  kEventChain = 16,     // the next instruction belongs to the same step (PIC18 restart at 0)
  kEventWake = 32,      // a timer or interrupt register was written: the peripherals are due
  kEventStop = 64,      // a quiet stretch reached a slot it stops at; nothing ran
  kEventOutside = 128,  // a jump left the program: the quiet stretch ends after it
  kFirstFamilyEvent = 0x100,
};

// When a run of slots stops before its limit.
struct TStops {
  uint8_t Marks = 0;      // before a slot with one of these marks
  bool WatchPos = false;  // when the current record leaves Pos
  uint32_t Pos = 0;
  uint32_t Leave = kEventError | kEventHalt;  // after an instruction raising one of these
};

// What follows an instruction: its events taken and the peripherals run.
enum class TAfterStep { Next, Chain, Leave };
template <class TCore>
inline TAfterStep AfterStep(TCore& c, uint32_t leave) {
  uint32_t events = c.Event != 0 ? c.TakeEvents() : 0;
  if (c.PeripheralsDue && c.Peripherals()) events |= c.TakeEvents();
  if ((events & kEventChain) != 0) return TAfterStep::Chain;
  return (events & leave) != 0 ? TAfterStep::Leave : TAfterStep::Next;
}

// Runs quiet instructions from PC on (see RunSlots) until `limit` have run, one raises an event
// other than `quietEvent` (true: it is to be taken), or a slot stops the stretch (false). The
// slots' own operations stop where the run's marks apply and past the program's end, and a jump
// out of the program raises kEventOutside, so no other test runs per instruction.
// Every instruction takes one cycle, counted here from the count-down c.Left; an instruction of
// more cycles counts the rest itself (Tick), with its Last and the count-down in LastAt.
template <class TCore>
inline bool RunQuiet(TCore& c, int64_t& done, int64_t limit, uint32_t quietEvent) {
  bool raised = false;
  const int64_t start = limit - done;
  // Already so (a stretch follows only an instruction whose events were taken); said here so
  // that the compiler folds the event test of the instructions that raise none.
  c.Event = 0;
  c.LastAt = 0;
  for (c.Left = start; c.Left != 0; --c.Left) {
    const TExecSlot& q = c.Here();
    c.Execute(q.Op, q);
    if (c.Event != 0) [[unlikely]] {
      if (c.Event != quietEvent) {
        raised = c.Event != kEventStop;
        if (!raised) c.Event = 0;
        break;
      }
      c.Event = 0;
    }
  }
  const int64_t left = c.Left;
  const int64_t lastAt = raised ? left : left + 1;  // the count-down of the last one run
  if (lastAt <= start) {
    c.Cycles += start - lastAt + 1;
    if (c.LastAt != lastAt) c.Last = 1;
  }
  done = limit - left;
  return raised;
}

// Runs instructions from PC until `limit` have run or a stop applies; returns how many ran.
// The first instruction always runs; the stops are tested between instructions. TCore keeps the
// registers in locals and gives Execute (one instruction of an operation, raising events in
// c.Event), TakeEvents (the family's work after the instruction; returns the events left for the
// caller) and the interrupt entry: Peripherals (the timers count the instruction's cycles; true
// when it took an interrupt at once; called only while c.PeripheralsDue) and Interrupt (an entry
// that is a step of its own, while c.Vector is set). c.Ops holds each slot's own operation.
// Execute counts an instruction's cycles beyond its first only.
// Between the instructions that raise an event or wake the peripherals a quiet stretch runs
// (RunQuiet): no position is watched, no interrupt waits and the peripherals stay idle until an
// instruction raises kEventWake (WakePeripherals). TakeEvents must leave an event of
// kEventDepth alone to the caller. With a limit above 1 the slots' operations must stop at
// stops.Marks | kMarkNoRecord (TPicSimulator::ApplyQuietStops).
template <class TCore>
inline int64_t RunSlots(TCore& c, int64_t limit, const TStops& stops) {
  // Locals: the stops must not be read again after every store into the image.
  const uint8_t marks = stops.Marks;
  const bool watch = stops.WatchPos;
  const uint32_t pos = stops.Pos, leave = stops.Leave;
  // A call or return alone needs no work after it unless the run leaves on it.
  const uint32_t quietEvent = (leave & kEventDepth) != 0 ? 0u : uint32_t{kEventDepth};
  uint8_t markNow = 0;  // no stop before the first instruction
  bool watchNow = false;
  int64_t done = 0;
  for (;;) {
    if (c.PastEnd()) break;
    uint8_t op = c.Ops[c.PcValue()];
    if ((c.Here().Mark & markNow) != 0 || done == limit ||
        (watchNow && op != kOpEmpty && c.Here().Pos != pos))
      break;
    if (c.Vector != 0) {
      c.Interrupt(true);
    } else {
      while (op == kOpEmpty) {
        c.StepPc(1);
        if (c.PastEnd()) return done;
        op = c.Ops[c.PcValue()];
      }
      c.Last = 1;
      c.Execute(op, c.Here());
      c.Cycles += 1;
    }
    markNow = marks;
    watchNow = watch;
    for (;;) {
      const TAfterStep after = AfterStep(c, leave);
      if (after == TAfterStep::Leave) return done + 1;
      if (after == TAfterStep::Chain) {
        markNow = 0;
        watchNow = false;
        break;
      }
      ++done;
      if (watch || c.Vector != 0 || c.PeripheralsDue || c.PastEnd()) break;
      if (!RunQuiet(c, done, limit, quietEvent)) break;
    }
  }
  return done;
}

}  // namespace vel
