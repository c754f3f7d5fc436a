// Sums and differences of every width and sign run in gpsim and in the family's simulator, over
// values that cross each signed and unsigned boundary, with variable and constant operands, the
// destination apart or on either source, and narrower operands widened.
#include <gtest/gtest.h>

#include "compiler/codegen/tests/CodeGenRun.h"
#include "platform/Text.h"

namespace vel::testing {
namespace {

// Where the destination lies: in its own result slot, over the first or the second operand, or in
// its own slot with one variable serving as both operands.
enum class TPlace : uint8_t { Apart, OnFirst, OnSecond, SameSources };
// Which operand is handed over as a constant symbol instead of an initialised variable.
enum class TConst : uint8_t { None, First, Second };

struct TOperandType {
  K Kind;
  int32_t Size;
};

constexpr TOperandType Byte{K::_tkByte, 1}, Short{K::_tkShort, 1}, Word{K::_tkWord, 2},
    Integer{K::_tkInteger, 2}, DWord{K::_tkDword, 4}, LongInt{K::_tkLongint, 4};

// One operation, A + B or A - B. The three types are independent, so a case can widen either
// operand or keep a wider result than its operands.
struct TArithCase {
  bool Add;
  TOperandType Dest, A, B;
  uint32_t ValueA, ValueB;  // the operands' bytes
  TPlace Place;
  TConst Constant;
  bool ByteOperation = false;  // a one-byte operation that keeps its carry byte in the destination
};

// The operand's value as its type reads its bytes.
int64_t Extended(TOperandType t, uint32_t bytes) {
  const int bits = 8 * t.Size;
  // For one byte the mask is 0xFF, for two 0xFFFF; value bits above the type's width are dropped.
  const uint64_t mask = bits >= 32 ? 0xFFFFFFFFull : (1ull << bits) - 1;
  const uint64_t v = bytes & mask;
  const bool signedKind = t.Kind == K::_tkShort || t.Kind == K::_tkInteger || t.Kind == K::_tkLongint;
  // A set top bit in a signed type takes 2^bits away: Short 0x80 becomes 128 - 256 = -128, and
  // Integer 0xFFFE becomes -2.
  if (signedKind && (v >> (bits - 1)) != 0) return static_cast<int64_t>(v) - (int64_t{1} << bits);
  return static_cast<int64_t>(v);
}

// The operation's type index: the destination's, as the compiler gives it.
int32_t TypeIndex(TOperandType t) {
  return TypeKindIndex(t.Kind);
}

// Works the result out in 64 bits and cuts it to the destination's width, low byte first, in the
// form that Bytes gives for the simulated memory. Byte 0xFF + 0x01 is 256: a Byte destination
// expects "00", a Word destination "00 01".
std::string Expected(const TArithCase& c) {
  const int64_t a = Extended(c.A, c.ValueA), b = Extended(c.B, c.ValueB);
  // SameSources stands for x - x, so a case with this placement has to be a subtraction.
  const int64_t r = c.Place == TPlace::SameSources ? 0 : (c.Add ? a + b : a - b);
  std::string text;
  for (int32_t k = 0; k < c.Dest.Size; ++k) {
    char cell[4];
    // The cast to unsigned keeps the two's complement pattern of a negative result, so -1 in two
    // bytes reads FF FF.
    std::snprintf(cell, sizeof cell, "%02X",
                  static_cast<unsigned>((static_cast<uint64_t>(r) >> (8 * k)) & 0xFF));
    if (k) text += ' ';
    text += cell;
  }
  return text;
}

std::string Describe(const TArithCase& c) {
  char text[160];
  // Both tables are indexed by the enumerators' values and have to follow the order of TPlace and
  // TConst.
  constexpr const char* places[] = {"apart", "on the first source", "on the second source", "x op x"};
  constexpr const char* constants[] = {"", ", first constant", ", second constant"};
  std::snprintf(text, sizeof text, "%s: %d-byte kind %d := 0x%X (kind %d) %c 0x%X (kind %d), %s%s",
                c.Add ? "add" : "sub", c.Dest.Size, static_cast<int>(c.Dest.Kind), c.ValueA,
                static_cast<int>(c.A.Kind), c.Add ? '+' : '-', c.ValueB, static_cast<int>(c.B.Kind),
                places[static_cast<int>(c.Place)], constants[static_cast<int>(c.Constant)]);
  return text;
}

// Builds the case list in two parts: value pairs of one type run through five arrangements for the
// sum and five for the difference, then single cases of mixed widths and signs.
std::vector<TArithCase> Cases() {
  struct TPairs {
    TOperandType Type;
    std::vector<std::pair<uint32_t, uint32_t>> Values;
  };
  // Values are raw bytes, chosen so that carries and borrows travel: Word 0x00FF + 1 carries into
  // byte 1, and DWord 0x00FFFFFF + 1 ripples through three bytes into the fourth.
  const std::vector<TPairs> sameWidth = {
      {Byte, {{0xFF, 0x01}, {0x80, 0xFF}, {0x00, 0x01}}},
      {Short, {{0x7F, 0x01}, {0xFF, 0x80}}},
      {Word, {{0x00FF, 0x0001}, {0xFFFF, 0x0001}, {0x8000, 0xFFFF}}},
      {Integer, {{0x7FFF, 0x0001}, {0xFFFE, 0x8001}}},
      {DWord, {{0x0000FFFF, 1}, {0x00FFFFFF, 1}, {0xFFFFFFFF, 1}, {0x12345678, 0x9ABCDEF0}}},
      {LongInt, {{0x80000000, 1}, {0xFFFFFFFF, 0x80000000}, {0x00FF00FF, 0xFF00FF01}}},
  };
  std::vector<TArithCase> cases;
  for (const TPairs& p : sameWidth)
    for (const auto& [a, b] : p.Values)
      for (const bool add : {true, false}) {
        const TOperandType t = p.Type;
        cases.push_back({add, t, t, t, a, b, TPlace::Apart, TConst::None});
        cases.push_back({add, t, t, t, a, b, TPlace::Apart, TConst::Second});
        // With the destination on a source, each byte stored destroys an operand byte, so code
        // that reads that byte afterwards gives a wrong result.
        cases.push_back({add, t, t, t, a, b, TPlace::OnFirst, TConst::None});
        // For a difference this is d := a - d, where the subtrahend is the operand being
        // overwritten.
        cases.push_back({add, t, t, t, a, b, TPlace::OnSecond, TConst::None});
        // A constant first source: a literal subtraction, or an addition swapped onto the variable.
        cases.push_back({add, t, t, t, a, b, add ? TPlace::OnFirst : TPlace::Apart,
                         add ? TConst::Second : TConst::First});
      }
  // Narrower operands widened with their sign or with zero, and byte results with a carry byte.
  const TArithCase mixed[] = {
      {true, Word, Byte, Byte, 0xFF, 0x01, TPlace::Apart, TConst::None, true},
      {false, Word, Byte, Byte, 0x00, 0x01, TPlace::Apart, TConst::None, true},
      {true, Integer, Short, Short, 0x80, 0xFF, TPlace::Apart, TConst::None, true},
      {false, Integer, Short, Short, 0x7F, 0x80, TPlace::Apart, TConst::None, true},
      {true, Integer, Short, Short, 0x05, 0xFF, TPlace::Apart, TConst::Second, true},
      {false, Integer, Short, Short, 0xFF, 0x05, TPlace::Apart, TConst::First, true},
      {true, Integer, Short, Byte, 0x80, 0x90, TPlace::OnFirst, TConst::None, true},
      {false, Integer, Short, Short, 0x80, 0x01, TPlace::OnFirst, TConst::None, true},
      {true, Word, Byte, Byte, 0xFF, 0x01, TPlace::OnSecond, TConst::First, true},
      {true, Word, Word, Byte, 0xFF, 0x01, TPlace::Apart, TConst::None},
      {true, Word, Word, Byte, 0x12FF, 0x01, TPlace::Apart, TConst::None},
      {true, Integer, Integer, Short, 0x0100, 0xFF, TPlace::Apart, TConst::None},
      {true, Integer, Short, Integer, 0xFF, 0x0100, TPlace::Apart, TConst::None},
      {false, Integer, Integer, Short, 0x0000, 0xFF, TPlace::Apart, TConst::None},
      {false, Integer, Short, Integer, 0xFF, 0x7FFF, TPlace::Apart, TConst::None},
      {false, Word, Byte, Word, 0x10, 0x0011, TPlace::Apart, TConst::None},
      {true, Integer, Integer, Short, 0x0100, 0xFF, TPlace::OnFirst, TConst::None},
      {false, Integer, Integer, Short, 0x0000, 0x80, TPlace::OnFirst, TConst::None},
      {true, LongInt, LongInt, Short, 0x00010000, 0xFF, TPlace::Apart, TConst::None},
      {true, LongInt, Short, LongInt, 0xFF, 0x00010000, TPlace::Apart, TConst::None},
      {true, DWord, Word, DWord, 0xFFFF, 0x0000FFFF, TPlace::Apart, TConst::None},
      {true, DWord, DWord, Byte, 0x00FFFFFF, 0xFF, TPlace::Apart, TConst::None},
      {true, LongInt, Integer, Integer, 0x8000, 0xFFFF, TPlace::Apart, TConst::None},
      {false, LongInt, LongInt, Integer, 0x00000000, 0x8000, TPlace::Apart, TConst::None},
      {false, LongInt, Integer, LongInt, 0xFFFF, 0x7FFFFFFF, TPlace::Apart, TConst::None},
      {false, DWord, DWord, Word, 0x01000000, 0x0001, TPlace::Apart, TConst::None},
      {true, LongInt, LongInt, Short, 0x00FFFFFF, 0x01, TPlace::OnFirst, TConst::None},
      {true, LongInt, LongInt, Integer, 0xFFFFFFFF, 0x8000, TPlace::OnFirst, TConst::None},
      {false, LongInt, LongInt, Short, 0x01000000, 0x01, TPlace::OnFirst, TConst::None},
      {false, LongInt, LongInt, Integer, 0x00000000, 0xFFFF, TPlace::OnFirst, TConst::None},
      {false, LongInt, Integer, LongInt, 0x7FFF, 0x00010000, TPlace::OnSecond, TConst::None},
      {false, LongInt, LongInt, LongInt, 0x00000005, 0x00010000, TPlace::OnSecond, TConst::First},
      {false, Byte, Byte, Byte, 0x42, 0x42, TPlace::SameSources, TConst::None},
      {false, Integer, Integer, Integer, 0x4242, 0x4242, TPlace::SameSources, TConst::None},
      {false, LongInt, LongInt, LongInt, 0x42424242, 0x42424242, TPlace::SameSources, TConst::None},
  };
  // A widening traced through the list: Integer 0x8000 plus Integer 0xFFFF into a LongInt is
  // -32768 - 1 = -32769, bytes FF 7F FF FF. Filling with zeros instead of the sign would give
  // 0x17FFF.
  cases.insert(cases.end(), std::begin(mixed), std::end(mixed));
  return cases;
}

// Results fill bank 0 up to the common RAM (PIC18: past the access RAM, BSR being 0).
constexpr int32_t FirstAt = 0x20, SecondAt = 0x24, ResultsAt = 0x28;

int32_t ResultsEnd(const TDevice& device) {
  // The end is exclusive. Counted from 0x28, it leaves 216 bytes for results on PIC18 and 72 on
  // the other families.
  return device.Family == TPicFamily::PIC18 ? 0x100 : 0x70;
}

// Emits one case; the result ends at `slot`.
void EmitCase(TCodeGenHarness& h, const TArithCase& c, int32_t slot) {
  TMIRmachine& m = h.Mir;
  // Gives the operand as a constant symbol, or as a variable at the fixed address with a copy
  // emitted to load it. The cases of a program share these two addresses, so each one loads its
  // variables anew.
  auto operand = [&](TOperandType t, uint32_t value, int32_t at, bool constant) -> TSymbol* {
    const int64_t v = Extended(t, value);
    // The constant carries the value with its sign: a Short 0xFF arrives as -1, not as 255.
    if (constant) return h.Gen->NewConstSymbol(v);
    TSymbol* s = h.Var(at == FirstAt ? "a" : "b", t.Kind, t.Size, at);
    m.EmitCopy(s, h.Const(v, t.Kind, t.Size))->Midx = TypeIndex(t);
    return s;
  };
  // Both operands are built before the operation, so the copies that load them come first in the
  // program.
  TSymbol* a = operand(c.A, c.ValueA, FirstAt, c.Constant == TConst::First);
  TSymbol* b =
      c.Place == TPlace::SameSources ? a : operand(c.B, c.ValueB, SecondAt, c.Constant == TConst::Second);
  TSymbol* result = h.Var("r", c.Dest.Kind, c.Dest.Size, slot);
  TSymbol* d = result;
  // A second symbol over the same address, with the destination's own type. It may be wider than
  // the operand beneath; a four-byte destination at 0x20 still ends before the second operand at
  // 0x24.
  if (c.Place == TPlace::OnFirst) d = h.Var("a", c.Dest.Kind, c.Dest.Size, FirstAt);
  if (c.Place == TPlace::OnSecond) d = h.Var("b", c.Dest.Kind, c.Dest.Size, SecondAt);
  TinstMIR* op = c.Add ? m.EmitAdd(d, a, b) : m.EmitSub(d, a, b);
  // A byte operation keeps the one-byte index of its operand although its destination has two
  // bytes. Otherwise the destination's index decides.
  op->Midx = c.ByteOperation ? TypeIndex(c.A) : TypeIndex(c.Dest);
  // A result left on an operand is copied out at once, because the next case reuses that address.
  if (d != result) m.EmitCopy(result, d)->Midx = TypeIndex(c.Dest);
}

// Runs the cases in programs whose results fill the free RAM of bank 0 one after the other.
void RunCases(const TDevice& device, const std::vector<TArithCase>& cases) {
  // The index runs on across programs: the inner loop stops when a result no longer fits, and the
  // next round starts a fresh harness at the same case.
  size_t next = 0;
  while (next < cases.size()) {
    TCodeGenHarness h(device);
    std::vector<std::pair<size_t, int32_t>> placed;
    int32_t slot = ResultsAt;
    // A result has at most four bytes, so an empty program takes at least one case and the outer
    // loop comes to an end.
    for (; next < cases.size() && slot + cases[next].Dest.Size <= ResultsEnd(device); ++next) {
      EmitCase(h, cases[next], slot);
      // Remembers which case owns which address, since the results are checked only after the
      // whole program has run.
      placed.emplace_back(next, slot);
      slot += cases[next].Dest.Size;
    }
    h.Generate();
    // A failed ASSERT leaves this function only: the device's remaining cases are dropped, and the
    // calling test goes on with the next device.
    ASSERT_EQ(h.ErrorText(), "");
    // The run's allowance grows with the program, 120 for each case and 200 besides; three cases
    // get 560.
    const TProgramRun run = RunGenerated(h, 120 * static_cast<int>(placed.size()) + 200);
    ASSERT_EQ(run.Error, "");
    for (const auto& [index, at] : placed) {
      // Names the case in a failure message; the values alone would not show which operation or
      // placement went wrong.
      SCOPED_TRACE(Describe(cases[index]));
      EXPECT_EQ(Bytes(run, at, cases[index].Dest.Size), Expected(cases[index]));
    }
  }
}

TEST(ArithGpsim, SumsAndDifferencesCrossEveryBoundary) {
  const std::vector<TArithCase> cases = Cases();
  for (const TDevice& device : AllDevices) {
    SCOPED_TRACE(device.Name);
    RunCases(device, cases);
  }
}

// A stand-in for the PIC16 byte division routine: shift and subtract, the quotient left in R0
// and the remainder in R8 (divisors up to 128).
constexpr const char* P16ByteDivision = R"(_Div_8X8_U:
 CLRF 0x78
 MOVLW 0x8
 MOVWF 0x79
L_div_loop:
 BCF 0x3, 0x0
 RLF 0x70, F
 RLF 0x78, F
 MOVF 0x74, W
 SUBWF 0x78, W
 BTFSC 0x3, 0x0
 MOVWF 0x78
 BTFSC 0x3, 0x0
 BSF 0x70, 0x0
 DECFSZ 0x79, F
 GOTO L_div_loop
 RETURN
)";

// Quotient and remainder of the staged operands come back from R0; x div 1 and x div x need no call.
TEST(ArithGpsim, QuotientsAndRemaindersThroughTheRunTimeRoutine) {
  TCodeGenHarness h(P16F887);
  // Makes the routine known to the generator by name. Its body is joined to the program text
  // further down.
  h.Routine("Div_8X8_U");
  TMIRmachine& m = h.Mir;
  TSymbol* x = h.Var("x", K::_tkByte, 1, 0x20);
  TSymbol* y = h.Var("y", K::_tkByte, 1, 0x21);
  // All five operations deliver into R0 itself, so each result has to be copied away before the
  // next operation starts.
  TSymbol* r0 = h.Globals["R0"];
  m.EmitCopy(x, h.Const(200, K::_tkByte, 1))->Midx = 0;
  m.EmitCopy(y, h.Const(7, K::_tkByte, 1))->Midx = 0;
  const std::pair<TMirOperator, TSymbol*> operations[] = {{TMirOperator::_moDiv, y},
                                                          {TMirOperator::_moMod, y},
                                                          {TMirOperator::_moDiv, x},
                                                          {TMirOperator::_moMod, x},
                                                          {TMirOperator::_moDiv, h.Const(1, K::_tkShort, 1)}};
  // With 200 = 28 * 7 + 4, the first two results are 0x1C and 4; dividing x by itself leaves 1 and
  // 0, and dividing by 1 leaves 200, or 0xC8.
  int32_t slot = 0x28;
  for (const auto& [op, divisor] : operations) {
    TinstMIR* instr = op == TMirOperator::_moDiv ? m.EmitDiv(r0, x, divisor) : m.EmitMod(r0, x, divisor);
    instr->Midx = 0;
    m.EmitCopy(h.Var("r", K::_tkByte, 1, slot++), r0)->Midx = 0;
  }
  h.Generate();
  ASSERT_EQ(h.ErrorText(), "");
  std::string program = h.Program();
  // Goes in ahead of the last END, since the assembler ignores what follows that directive.
  program.insert(program.rfind(" END"), P16ByteDivision);
  const TProgramRun run = RunGenerated(h, 800, program);
  ASSERT_EQ(run.Error, "");
  // 200 div 7, 200 mod 7, 200 div 200, 200 mod 200, 200 div 1.
  EXPECT_EQ(Bytes(run, 0x28, 5), "1C 04 01 00 C8");
}

// Sums with operands read through pointers, each byte in turn: PIC18 steps the pointer past every
// byte it reads, so a wrong step shows in the bytes above.
TEST(ArithGpsim, SumsThroughPointers) {
  for (const TDevice& device : AllDevices) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    TMIRmachine& m = h.Mir;
    // Declares a variable at a fixed address and emits the copy that gives it its value at run
    // time.
    auto var = [&h, &m](const char* name, K kind, int32_t size, int32_t address, int64_t value) {
      TSymbol* v = h.Var(name, kind, size, address);
      m.EmitCopy(v, h.Const(value, kind, size))->Midx = TypeKindIndex(kind);
      return v;
    };
    TSymbol* w = var("w", K::_tkWord, 2, 0x20, 0x12FF);
    TSymbol* v = var("v", K::_tkWord, 2, 0x22, 0x0201);
    TSymbol* l = var("l", K::_tkLongint, 4, 0x24, 0x00FFFFFF);
    TSymbol* b = var("b", K::_tkByte, 1, 0x28, 0xF0);
    // Emits the code that stores the target's address in a new pointer variable, and returns the
    // operand that reads through it.
    auto through = [&](const char* name, int32_t address, TSymbol* target, K kind, int32_t size) {
      // The pointer takes one byte on PIC16 and two on the other families. The pointer addresses
      // below lie two bytes apart, which suits both.
      TSymbol* p = h.Var(name, K::_tkPointer, device.Family == TPicFamily::PIC16 ? 1 : 2, address);
      m.EmitAddressOf(p, target);
      return h.Through(p, kind, size);
    };
    TSymbol* pw = through("pw", 0x2A, w, K::_tkWord, 2);
    TSymbol* pv = through("pv", 0x2C, v, K::_tkWord, 2);
    // The operands are arguments, so a pointer made within the call is loaded before the addition
    // is emitted.
    auto sum = [&](const char* name, K kind, int32_t size, int32_t address, TSymbol* a, TSymbol* c) {
      m.EmitAdd(h.Var(name, kind, size, address), a, c)->Midx = TypeKindIndex(kind);
    };
    // 0x12FF + 1 = 0x1300: the carry out of the low byte goes into a high byte that is itself read
    // through the pointer.
    sum("r1", K::_tkWord, 2, 0x40, pw, h.Const(1, K::_tkShort, 1));
    sum("r2", K::_tkWord, 2, 0x42, pw, v);
    // Both operands come through pointers, so two pointers step in the same sum. The result has to
    // equal r2, 0x12FF + 0x0201 = 0x1500.
    sum("r3", K::_tkWord, 2, 0x44, pw, pv);
    // A four-byte operand behind a pointer plus a two-byte variable: 0x00FFFFFF + 0x12FF =
    // 0x010012FE, stored as FE 12 00 01.
    sum("r4", K::_tkLongint, 4, 0x46, through("pl", 0x2E, l, K::_tkLongint, 4), w);
    // The second pointer reads w as a single byte, its low 0xFF, so the sum is 0xF0 + 0xFF = 0x1EF
    // and EF is kept.
    sum("r5", K::_tkByte, 1, 0x4A, through("pb", 0x30, b, K::_tkByte, 1),
        through("pc", 0x32, w, K::_tkByte, 1));
    h.Generate();
    ASSERT_EQ(h.ErrorText(), "");
    const TProgramRun run = RunGenerated(h, 400);
    ASSERT_EQ(run.Error, "");
    EXPECT_EQ(Bytes(run, 0x40, 11), "00 13 00 15 00 15 FE 12 00 01 EF") << h.Program();
  }
}

// PIC18 byte products through the hardware multiplier: a word destination gets the high byte.
TEST(ArithGpsim, Pic18ByteProductsInline) {
  TCodeGenHarness h(P18F4520);
  TMIRmachine& m = h.Mir;
  TSymbol* x = h.Var("x", K::_tkByte, 1, 0x20);
  TSymbol* y = h.Var("y", K::_tkByte, 1, 0x21);
  m.EmitCopy(x, h.Const(200, K::_tkByte, 1))->Midx = 0;
  m.EmitCopy(y, h.Const(7, K::_tkByte, 1))->Midx = 0;
  // 200 * 7 = 1400 = 0x0578, so the word receives 78 05. The high byte comes from PRODH and would
  // be missing if only PRODL were stored.
  m.EmitMul(h.Var("w1", K::_tkWord, 2, 0x28), x, y)->Midx = 0;
  // The constant is the first factor here, which GenMulByte loads with MOVLW before multiplying by
  // x: 10 * 200 = 2000 = 0x07D0.
  m.EmitMul(h.Var("w2", K::_tkWord, 2, 0x2A), h.Const(10, K::_tkShort, 1), x)->Midx = 0;
  // The same product into one byte keeps only 0x78.
  m.EmitMul(h.Var("b", K::_tkByte, 1, 0x2C), x, y)->Midx = 0;
  h.Generate();
  ASSERT_EQ(h.ErrorText(), "");
  const TProgramRun run = RunGenerated(h, 100);
  ASSERT_EQ(run.Error, "");
  EXPECT_EQ(Bytes(run, 0x28, 5), "78 05 D0 07 78");
}

// Products made inline: by constants as shifts and additions (dwords on every family), by the
// hardware multiplier (PIC18 bytes and words, words by variables too); an operand in R0 itself is
// staged.
TEST(ArithGpsim, ProductsInline) {
  // The integer is held as its 16-bit pattern: -1234 is 65536 - 1234 = 64302, or 0xFB2E.
  const uint32_t w = 0xBEEF, i = static_cast<uint16_t>(-1234);
  for (const TDevice& device : {P16F887, P16F1825, P18F4520}) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    TMIRmachine& m = h.Mir;
    TSymbol* x = h.Var("x", K::_tkByte, 1, 0x20);
    TSymbol* wv = h.Var("w", K::_tkWord, 2, 0x22);
    TSymbol* iv = h.Var("i", K::_tkInteger, 2, 0x24);
    // This variable lies on R0 and R1, where the product is built, so its bytes have to be read or
    // moved before those registers are written.
    TSymbol* t = h.Var("t", K::_tkInteger, 2, h.Globals["R0"]->Address);
    m.EmitCopy(x, h.Const(200, K::_tkByte, 1))->Midx = 0;
    m.EmitCopy(wv, h.Const(w, K::_tkWord, 2))->Midx = 1;
    m.EmitCopy(iv, h.Const(i, K::_tkWord, 2))->Midx = 4;
    // Advances with each byte kept, so the final comparison covers as many bytes as the device has
    // produced.
    int32_t result = 0x30;
    // Has to follow its multiplication directly, since the next one uses the same working
    // registers.
    auto keep = [&](int32_t bytes) {  // R0 upward into the next result bytes
      for (int32_t k = 0; k < bytes; ++k)
        m.EmitCopy(h.Var("r", K::_tkByte, 1, result++), h.Globals[Joined("R", std::to_string(k))])->Midx = 0;
    };
    // PIC18 writes a byte product into its destination, the others into R0.
    TSymbol* byteProduct = h.Var("d", K::_tkByte, 1, 0x2C);
    // 200 * 13 = 2600 = 0x0A28, of which the byte result keeps 0x28.
    m.EmitMul(byteProduct, x, h.Const(13, K::_tkByte, 1))->Midx = 0;
    if (device.Family == TPicFamily::PIC18)
      m.EmitCopy(h.Var("r", K::_tkByte, 1, result++), byteProduct)->Midx = 0;
    else
      keep(1);
    // The constant is the first factor: 3 * 0xBEEF = 0x23CCD, cut to 16 bits as CD 3C.
    m.EmitMul(h.Var("d", K::_tkWord, 2, 0x2C), h.Const(3, K::_tkByte, 1), wv)->Midx = 1;
    keep(2);
    // -1234 * 10 = -12340, which is 0xCFCC in 16 bits and so reads CC CF.
    m.EmitMul(h.Var("d", K::_tkInteger, 2, 0x2C), iv, h.Const(10, K::_tkByte, 1))->Midx = 4;
    keep(2);
    // Puts the integer into R0 and R1 just before the multiplication; the product has to match the
    // one above.
    m.EmitCopy(t, iv)->Midx = 4;
    m.EmitMul(h.Var("d", K::_tkInteger, 2, 0x2C), t, h.Const(10, K::_tkByte, 1))->Midx = 4;
    keep(2);
    TSymbol* dv = h.Var("dw", K::_tkDword, 4, 0x26);
    m.EmitCopy(dv, h.Const(0x89ABCDEF, K::_tkDword, 4))->Midx = 2;
    m.EmitMul(h.Var("d", K::_tkDword, 4, 0x2C), dv, h.Const(2, K::_tkByte, 1))->Midx = 2;
    keep(4);
    // Loads the same four bytes again, now with a negative number, for the signed product.
    m.EmitCopy(dv, h.Const(-100000, K::_tkLongint, 4))->Midx = 5;
    m.EmitMul(h.Var("d", K::_tkLongint, 4, 0x2C), h.Const(5, K::_tkByte, 1), dv)->Midx = 5;
    keep(4);
    // 0x89ABCDEF * 2 and -100000 * 5 in 32 bits.
    std::string expected = "28 CD 3C CC CF CC CF DE 9B 57 13 E0 5E F8 FF";
    // Products whose constant has a nonzero high byte, and products of two variables, are tried on
    // PIC18 alone.
    if (device.Family == TPicFamily::PIC18) {
      // 300 is 0x012C, so the product needs the term for the constant's high byte as well; 0xBEEF
      // * 300 leaves 0xC014 in 16 bits.
      m.EmitMul(h.Var("d", K::_tkWord, 2, 0x2C), wv, h.Const(300, K::_tkWord, 2))->Midx = 1;
      keep(2);
      m.EmitMul(h.Var("d", K::_tkWord, 2, 0x2C), wv, iv)->Midx = 1;
      keep(2);
      m.EmitCopy(t, iv)->Midx = 4;
      // The second factor lies on R0 this time. The result has to equal that of the product
      // before, which reads the integer from its own address.
      m.EmitMul(h.Var("d", K::_tkWord, 2, 0x2C), wv, t)->Midx = 1;
      keep(2);
      // The low 16 bits of a product are the same whether the factors are read as signed or
      // unsigned, so unsigned arithmetic gives the expected bytes for the integer too: 0xBEEF *
      // 0xFB2E ends in 0xA3F2, written F2 A3.
      for (const uint16_t p :
           {static_cast<uint16_t>(w * 300), static_cast<uint16_t>(w * i), static_cast<uint16_t>(w * i)}) {
        char cells[8];
        std::snprintf(cells, sizeof cells, " %02X %02X", p & 0xFF, p >> 8);
        expected += cells;
      }
    }
    h.Generate();
    ASSERT_EQ(h.ErrorText(), "");
    const TProgramRun run = RunGenerated(h, 600);
    ASSERT_EQ(run.Error, "");
    EXPECT_EQ(Bytes(run, 0x30, result - 0x30), expected);
  }
}

}  // namespace
}  // namespace vel::testing
