// Comparisons, logic operations and shifts run in gpsim and in the family's simulator over values
// at the signed and unsigned boundaries.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "compiler/codegen/tests/CodeGenRun.h"

namespace vel::testing {
namespace {

// Writes MIR over operands at fixed data addresses, generates code for a device of each family,
// runs it in both simulators and compares the bytes left in data memory with expected hex text.
// For comparisons the expected text is computed here: Held gives the number an operand's bytes
// stand for, Holds applies the operator and Boolean spells the result. Logic and shifts use a
// fixed table of addresses and bytes instead. In both tests the MIR must be complete before
// Generate, and the generator's errors are checked before the program runs.
struct TValue {
  K Kind;
  int32_t Size;
  int64_t Value;
};

// One pair compared with every operator; the type index is that of the wider operand.
struct TPair {
  // A goes to 0x20 and B to 0x24, so neither may be wider than four bytes. Index is written to
  // Midx as it stands: the table uses 0, 1, 2 for byte, word, dword and 3, 4, 5 for short,
  // integer, longint.
  TValue A;
  TValue B;
  int32_t Index;
};

// A kind not listed here counts as unsigned, so Held zero-extends it; a new signed kind in the
// table must be added here too.
bool IsSigned(K kind) {
  return kind == K::_tkShort || kind == K::_tkInteger || kind == K::_tkLongint;
}

// The value as the operand holds it: its bytes read with or without sign.
int64_t Held(const TValue& v) {
  const int32_t bits = 8 * v.Size;
  // Shifting a 64-bit value by 64 is undefined in C++, so a full-width operand gets the all-ones
  // mask directly.
  const uint64_t mask = bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
  const uint64_t raw = static_cast<uint64_t>(v.Value) & mask;
  // Setting the bits above the operand's width extends the sign. A short -1 has raw 0xFF with bit
  // 7 set and becomes -1, while a byte 0xFF skips this and stays 255.
  if (IsSigned(v.Kind) && (raw >> (bits - 1)) != 0) return static_cast<int64_t>(raw | ~mask);
  return static_cast<int64_t>(raw);
}

// A true result is a byte with all bits set, spelled as Bytes prints it.
std::string Boolean(bool b) {
  return b ? "FF" : "00";
}

// The order fixes which address holds which result, since EmitPairs gives out consecutive bytes
// while walking this array.
constexpr TMirOperator Operators[] = {TMirOperator::_moGt, TMirOperator::_moLt, TMirOperator::_moGe,
                                      TMirOperator::_moLe, TMirOperator::_moEq, TMirOperator::_moNe};

// Both sides are 64 bits wide, so dword and longint values compare by their numeric value, without
// wrapping. An operator outside the first five cases is taken as "not equal".
bool Holds(TMirOperator op, int64_t a, int64_t b) {
  switch (op) {
    case TMirOperator::_moGt:
      return a > b;
    case TMirOperator::_moLt:
      return a < b;
    case TMirOperator::_moGe:
      return a >= b;
    case TMirOperator::_moLe:
      return a <= b;
    case TMirOperator::_moEq:
      return a == b;
    default:
      return a != b;
  }
}

// a at 0x20, b at 0x24, the jumps' former result at 0x28; per pair six booleans of the
// operations and two of jumps (lt, eq), from 0x29 on.
void EmitPairs(TCodeGenHarness& h, std::span<const TPair> pairs, std::string& expected) {
  TMIRmachine& m = h.Mir;
  TSymbol* scratch = h.Var("t", K::_tkByte, 1, 0x28);
  // Eight result bytes per pair and six pairs take 0x29 to 0x58.
  int32_t next = 0x29;
  for (const TPair& p : pairs) {
    TSymbol* a = h.Var("a", p.A.Kind, p.A.Size, 0x20);
    TSymbol* b = h.Var("b", p.B.Kind, p.B.Size, 0x24);
    // The operands are reloaded at run time for each pair, because all pairs share the addresses
    // 0x20 and 0x24.
    m.EmitCopy(a, h.Const(p.A.Value, p.A.Kind, p.A.Size));
    m.EmitCopy(b, h.Const(p.B.Value, p.B.Kind, p.B.Size));
    for (TMirOperator op : Operators) {
      TinstMIR* instr = m.NewBinary(h.Var("r", K::_tkByte, 1, next++), a, b);
      instr->Op = op;
      instr->Midx = p.Index;
      expected += Boolean(Holds(op, Held(p.A), Held(p.B))) + " ";
    }
    for (TMirOperator op : {TMirOperator::_moLt, TMirOperator::_moEq}) {
      // The result starts as 255 and is cleared just after the jump, so a taken jump leaves FF and
      // one not taken leaves 00. That lets Boolean give the expected text for jumps as well.
      TSymbol* r = h.Var("j", K::_tkByte, 1, next++);
      const int32_t taken = h.Gen->NewLabel();
      m.EmitCopy(r, h.Const(255, K::_tkByte, 1));
      TinstMIR* jump = m.EmitCompareJump(a, b, op, taken);
      // A merged jump can use its former result as a scratch byte, for instance for a converted
      // sign byte, so it gets 0x28, clear of the operands and of the results.
      jump->Dest = scratch;
      jump->Midx = p.Index;
      m.EmitCopy(r, h.Const(0, K::_tkByte, 1));
      m.EmitLabel(taken);
      expected += Boolean(Holds(op, Held(p.A), Held(p.B))) + " ";
    }
  }
  // Bytes puts spaces between cells but none at the end. For short -1 against 1 the text is "00 FF
  // 00 FF 00 FF FF 00".
  if (!expected.empty()) expected.pop_back();
}

// Groups of one, two and four bytes, then mixed widths. Some pairs are settled by the high byte
// (256 against 255), others by the low byte after equal high ones (-256 against -255). A group
// must keep six pairs to match the 48 bytes read back.
constexpr TPair PairGroups[][6] = {
    {
        {{K::_tkShort, 1, -1}, {K::_tkShort, 1, 1}, 3},
        {{K::_tkShort, 1, 1}, {K::_tkShort, 1, -1}, 3},
        {{K::_tkShort, 1, -128}, {K::_tkShort, 1, 127}, 3},
        {{K::_tkShort, 1, -1}, {K::_tkShort, 1, -1}, 3},
        {{K::_tkByte, 1, 0xFF}, {K::_tkByte, 1, 1}, 0},
        {{K::_tkByte, 1, 0x80}, {K::_tkByte, 1, 0x7F}, 0},
    },
    {
        {{K::_tkInteger, 2, -1}, {K::_tkInteger, 2, 1}, 4},
        {{K::_tkInteger, 2, -32768}, {K::_tkInteger, 2, 32767}, 4},
        {{K::_tkInteger, 2, 256}, {K::_tkInteger, 2, 255}, 4},
        {{K::_tkInteger, 2, -256}, {K::_tkInteger, 2, -255}, 4},
        {{K::_tkWord, 2, 0xFFFF}, {K::_tkWord, 2, 0}, 1},
        {{K::_tkWord, 2, 0x8000}, {K::_tkWord, 2, 0x7FFF}, 1},
    },
    {
        {{K::_tkLongint, 4, -1}, {K::_tkLongint, 4, 1}, 5},
        {{K::_tkLongint, 4, 0x7FFFFFFF}, {K::_tkLongint, 4, -2147483648LL}, 5},
        {{K::_tkLongint, 4, -65536}, {K::_tkLongint, 4, -65535}, 5},
        {{K::_tkDword, 4, 0xFFFFFFFF}, {K::_tkDword, 4, 0}, 2},
        {{K::_tkDword, 4, 0x80000000}, {K::_tkDword, 4, 0x7FFFFFFF}, 2},
        {{K::_tkDword, 4, 0x10000}, {K::_tkDword, 4, 0x10000}, 2},
    },
    {
        {{K::_tkWord, 2, 0x00FF}, {K::_tkByte, 1, 0xFE}, 1},
        {{K::_tkByte, 1, 0xFE}, {K::_tkWord, 2, 0x00FF}, 1},
        {{K::_tkInteger, 2, -2}, {K::_tkShort, 1, -1}, 4},
        {{K::_tkShort, 1, -3}, {K::_tkLongint, 4, 5}, 5},
        {{K::_tkLongint, 4, -70000}, {K::_tkInteger, 2, -2}, 5},
        {{K::_tkDword, 4, 0x100}, {K::_tkWord, 2, 0xFF}, 2},
    },
};

TEST(CompareLogicGpsim, ComparisonsAtTheBoundaries) {
  for (const TDevice& device : AllDevices) {
    for (const auto& group : PairGroups) {
      SCOPED_TRACE(std::string(device.Name) + ", first pair " + std::to_string(group[0].A.Value));
      // A new harness per group lets the results start at 0x29 again and keeps the programs apart.
      TCodeGenHarness h(device);
      std::string expected;
      EmitPairs(h, group, expected);
      h.Generate();
      ASSERT_EQ(h.ErrorText(), "");
      // The program ends in a jump to itself, so steps left over after the last result change
      // nothing; the count must just be large enough.
      const TProgramRun run = RunGenerated(h, 4000);
      ASSERT_EQ(run.Error, "");
      // If the simulators disagree, Bytes returns both texts, which cannot equal the expected one.
      EXPECT_EQ(Bytes(run, 0x29, 48), expected);
    }
  }
}

// Bytes lists the lowest address first, so a word $91A0 is written "A0 91".
struct TExpected {
  int32_t Address;
  const char* Bytes;
  const char* What;
};

// Logic and shift results; operands lie in 0x20..0x2F, results from 0x30 on.
std::vector<TExpected> EmitLogicAndShifts(TCodeGenHarness& h) {
  TMIRmachine& m = h.Mir;
  auto var = [&h](const char* name, K kind, int32_t size, int32_t address) {
    return h.Var(name, kind, size, address);
  };
  // The constant takes the variable's own type and size, so the copy itself needs no widening: -3
  // in the integer i is stored as FD FF.
  auto set = [&](TSymbol* v, int64_t value) { m.EmitCopy(v, h.Const(value, v->TypeKind, v->Size)); };
  auto constant = [&h](int64_t value, K kind, int32_t size) { return h.Const(value, kind, size); };
  TSymbol* zero = var("zero", K::_tkByte, 1, 0x20);
  TSymbol* five = var("five", K::_tkByte, 1, 0x21);
  TSymbol* i = var("i", K::_tkInteger, 2, 0x22);
  TSymbol* l = var("l", K::_tkLongint, 4, 0x24);
  TSymbol* p = var("p", K::_tkByte, 1, 0x28);
  TSymbol* q = var("q", K::_tkByte, 1, 0x29);
  TSymbol* w = var("w", K::_tkWord, 2, 0x2A);
  TSymbol* count = var("n", K::_tkByte, 1, 0x2C);
  set(zero, 0);
  set(five, 5);
  set(i, -3);
  set(l, -1);
  set(p, 0x10);
  set(q, 0xEF);
  set(w, 0x1234);
  set(count, 3);
  // EmitNot is the logical not: zero gives FF and any other value, such as 5, gives 00. The
  // bitwise one is EmitBitNot below.
  m.EmitNot(var("n0", K::_tkByte, 1, 0x30), zero)->Midx = 0;
  m.EmitNot(var("n5", K::_tkByte, 1, 0x31), five)->Midx = 0;
  m.EmitShr(var("h", K::_tkInteger, 2, 0x32), i, constant(1, K::_tkShort, 1))->Midx = 4;
  // The count exceeds the 32 bits of the operand; what must remain is the sign in each bit, so -1
  // stays -1.
  m.EmitShr(var("s40", K::_tkLongint, 4, 0x34), l, constant(40, K::_tkShort, 1))->Midx = 5;
  for (auto [source, address] : {std::pair{p, 0x38}, std::pair{q, 0x39}}) {
    TSymbol* r = var("r", K::_tkByte, 1, address);
    // The shift count goes through a volatile variable and the shift works in place on r. $10 and
    // 16 is $10, shifted by 4 gives 1; $EF and 16 is 0 and stays 0.
    TSymbol* n = var("TMI1", K::_tkByte, 1, 0x2D);
    n->Qualifier = TTypeQualifier::_tqVolatile;
    m.EmitAnd(r, source, constant(16, K::_tkByte, 1))->Midx = 0;
    m.EmitCopy(n, constant(4, K::_tkByte, 1));
    m.EmitShr(r, r, n)->Midx = 0;
  }
  m.EmitShl(var("wl", K::_tkWord, 2, 0x3A), w, count)->Midx = 1;
  m.EmitShr(var("ir", K::_tkInteger, 2, 0x3C), i, count)->Midx = 4;
  // Bits shifted past the word are dropped: $1234 shl 6 is $48D00, which leaves $8D00.
  m.EmitShl(var("w6", K::_tkWord, 2, 0x3E), w, constant(6, K::_tkByte, 1))->Midx = 1;
  m.EmitShr(var("l12", K::_tkLongint, 4, 0x40), l, constant(12, K::_tkByte, 1))->Midx = 5;
  m.EmitAnd(var("and", K::_tkWord, 2, 0x44), w, constant(0x0FF0, K::_tkWord, 2))->Midx = 1;
  // The two-byte result must be sign-extended into the longint: $FFFD or $100 is $FFFD, stored as
  // FD FF FF FF.
  m.EmitOr(var("or", K::_tkLongint, 4, 0x46), i, constant(0x100, K::_tkInteger, 2))->Midx = 5;
  m.EmitXor(var("xor", K::_tkByte, 1, 0x4A), p, q)->Midx = 0;
  m.EmitBitNot(var("com", K::_tkWord, 2, 0x4B), w)->Midx = 1;
  TSymbol* halve = var("half", K::_tkInteger, 2, 0x4D);
  TSymbol* one = constant(1, K::_tkShort, 1);
  // The mark makes this shift stand for a signed division by 2, which rounds toward zero: -3 gives
  // -1, where the plain shift at 0x32 gives -2. It sits on a constant of its own, so the other
  // shifts by 1 are unaffected.
  one->Marker = SignedHalvingShiftMark;
  m.EmitShr(halve, i, one)->Midx = 4;
  // The addresses repeat those given to the result variables above, so both must change together.
  return {
      {0x30, "FF", "not 0"},
      {0x31, "00", "not 5"},
      {0x32, "FE FF", "integer -3 shr 1"},
      {0x34, "FF FF FF FF", "longint -1 shr 40"},
      {0x38, "01", "($10 and 16) shr 4"},
      {0x39, "00", "($EF and 16) shr 4"},
      {0x3A, "A0 91", "$1234 shl a variable 3"},
      {0x3C, "FF FF", "integer -3 shr a variable 3"},
      {0x3E, "00 8D", "$1234 shl 6"},
      {0x40, "FF FF FF FF", "longint -1 shr 12"},
      {0x44, "30 02", "$1234 and $0FF0"},
      {0x46, "FD FF FF FF", "integer -3 or $100 into a longint"},
      {0x4A, "FF", "$10 xor $EF"},
      {0x4B, "CB ED", "not $1234"},
      {0x4D, "FF FF", "integer -3 div 2 as a shift"},
  };
}

TEST(CompareLogicGpsim, LogicAndShiftsLeaveTheirValues) {
  for (const TDevice& device : AllDevices) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    const std::vector<TExpected> expected = EmitLogicAndShifts(h);
    h.Generate();
    ASSERT_EQ(h.ErrorText(), "");
    const TProgramRun run = RunGenerated(h, 3000);
    ASSERT_EQ(run.Error, "");
    for (const TExpected& e : expected) {
      SCOPED_TRACE(e.What);
      // Each byte takes two digits and all but the last a space: "FE FF" has 5 characters, and (5
      // + 1) / 3 is 2.
      const int32_t bytes = static_cast<int32_t>((std::string(e.Bytes).size() + 1) / 3);
      EXPECT_EQ(Bytes(run, e.Address, bytes), e.Bytes);
    }
  }
}

}  // namespace
}  // namespace vel::testing
