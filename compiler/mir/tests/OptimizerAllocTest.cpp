// Allocation of temporaries to working registers and frames.
#include <gtest/gtest.h>

#include "compiler/mir/tests/OptimizerTestSupport.h"
#include "platform/Text.h"

namespace vel {
namespace {

using testing::K;
using testing::O;
using testing::Texts;
using testing::TMirBuilder;

// T0 is read for the last time by the instruction that defines T1, so their lifetimes touch at
// that one instruction. An addition may write its result over the dying operand. A comparison or a
// shift may not, so there the two must get different registers.
TEST(OptimizerAlloc, TemporariesShareRegistersUnlessTheyInterfere) {
  struct TCase {
    const char* Name;
    O Second;  // the operation that reads T0 last and defines T1
    bool Share;
  };
  const TCase cases[] = {
      {"addition", O::_moAdd, true},
      {"comparison with a temporary", O::_moLt, false},
      {"shift by a temporary", O::_moShl, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMirBuilder b;
    b.Begin("main");
    TSymbol* x = b.Global("x");
    TSymbol* t0 = b.Temp("T0");
    TSymbol* t1 = b.Temp("T1");
    b.Op(O::_moAdd, t0, x, b.Const(1));
    // The shift takes T0 as its count, in second place, while the other two operations read it as
    // their first operand.
    TinstMIR* second = c.Second == O::_moShl ? b.Op(O::_moShl, t1, x, t0) : b.Op(c.Second, t1, t0, x);
    b.Copy(b.Field("sink"), t1);
    b.End();
    b.Optimize(0);
    // A shift reads its count through a load of its own.
    const TSymbol* dying = c.Second == O::_moShl ? second->Src2 : second->Src1;
    // Allocation renames a temporary to the register it got, so equal names mean a shared register
    // and different names mean separate ones.
    EXPECT_EQ(dying->Name == t1->Name, c.Share) << dying->Name << " " << t1->Name;
    EXPECT_EQ(dying->Name.substr(0, 1), "R");
  }
}

// T0, T1 and T2 are all defined before the first of them is read, so the three words are alive
// together. T3 is left out of the check, because T0 and T1 are read last by the instruction that
// defines it.
TEST(OptimizerAlloc, OverlappingTemporariesGetSeparateBytes) {
  TMirBuilder b;
  b.Begin("main");
  TSymbol* x = b.Global("x", K::_tkWord);
  TSymbol* t[3] = {b.Temp("T0", K::_tkWord), b.Temp("T1", K::_tkWord), b.Temp("T2", K::_tkWord)};
  b.Op(O::_moAdd, t[0], x, b.Const(1));
  b.Op(O::_moAdd, t[1], x, b.Const(2));
  b.Op(O::_moAdd, t[2], x, b.Const(3));
  TSymbol* u = b.Temp("T3", K::_tkWord);
  b.Op(O::_moAdd, u, t[0], t[1]);
  b.Op(O::_moAdd, u, u, t[2]);
  b.Copy(x, u);
  b.End();
  b.Optimize(0);
  std::vector<int32_t> starts;
  // The digits after the R give the first register of the word. A spilled temporary has a name
  // that is no number there, so std::stoi would throw and the test would fail.
  for (TSymbol* s : t) starts.push_back(std::stoi(s->Name.substr(1)));
  std::sort(starts.begin(), starts.end());
  // A word fills two registers: starts of 0, 2 and 4 keep the words apart, while 0 and 1 would
  // share R1.
  EXPECT_GE(starts[1] - starts[0], 2);
  EXPECT_GE(starts[2] - starts[1], 2);
  EXPECT_EQ(b.Opt().ErrorCount(), 0);
}

// Both calls deliver their result in R0. The first result is still needed for the sum after the
// second call, so it is copied to the frame between the calls, while the second is read straight
// from R0.
TEST(OptimizerAlloc, CallResultNeededAfterAnotherCallMovesToTheFrame) {
  TMirBuilder b;
  b.Begin("main");
  TSymbol* f = b.Global("F", K::_tkFunction);
  TSymbol* a = b.Global("a");
  // The two results carry the same name but are separate symbols, so each can be given its own
  // place.
  TSymbol* r1 = b.Symbol("_F_return_val", K::_tkByte, TScopeClass::_scpReturnValue);
  TSymbol* r2 = b.Symbol("_F_return_val", K::_tkByte, TScopeClass::_scpReturnValue);
  TSymbol* t = b.Temp("T0");
  b.Mir->EmitCall(r1, f, "");
  b.Mir->EmitCall(r2, f, "");
  b.Op(O::_moAdd, t, r1, r2);
  b.Copy(a, t);
  b.End();
  b.Optimize(0);
  EXPECT_EQ(Texts(b.Body()), (std::vector<std::string>{"\tCALL _F", "\tFLOC_main+0 <1> <- R0", "\tCALL _F",
                                                       "\t_a <1> <-  FLOC_main+0 + R0"}));
  // The symbol's name starts with a question mark that the listing above does not show.
  EXPECT_EQ(r1->Name, "?FLOC_main+0");
  EXPECT_EQ(r1->ScopeClass, TScopeClass::_scpLocal);
  // The saved value belongs to the frame symbol of main. With one byte saved, the frame and the
  // routine both have size 1.
  ASSERT_NE(r1->Owner, nullptr);
  EXPECT_EQ(r1->Owner->AsmName, "FLOC__main");
  EXPECT_EQ(r1->Owner->Size, 1);
  EXPECT_EQ(b.Routine->Size, 1);
  // The reload reads the register that call results arrive in.
  const TinstMIR& reload = *b.Mir->Items[2];
  // Where working registers have no fixed address, LibIndex is 100 plus the register number, so
  // 100 means R0.
  EXPECT_EQ(reload.Src1->LibIndex, 100);
}

// Five dwords alive at once need 20 bytes, but only the 15 registers R0 to R14 are free, so some
// of them have to live in the frame.
TEST(OptimizerAlloc, TooManyBytesSpillIntoTheFrame) {
  TMirBuilder b;  // PIC16: R0 to R14 free for temporaries
  b.Begin("main");
  TSymbol* x = b.Global("x", K::_tkDword);
  std::vector<TSymbol*> temps;
  for (int i = 0; i < 5; ++i) {
    temps.push_back(b.Temp(Joined("T", std::to_string(i)), K::_tkDword));
    b.Op(O::_moAdd, temps.back(), x, b.Const(i + 1));
  }
  TSymbol* sum = b.Temp("T9", K::_tkDword);
  b.Op(O::_moAdd, sum, temps[0], temps[1]);
  for (int i = 2; i < 5; ++i) b.Op(O::_moAdd, sum, sum, temps[static_cast<size_t>(i)]);
  b.Copy(x, sum);
  b.End();
  b.Optimize(0);
  int spilled = 0;
  for (TSymbol* t : temps) {
    // Searching backwards from position 0 can match only at the start of the name, which makes
    // this a prefix test.
    if (t->Name.rfind("?FLOC_main+", 0) == 0) {
      ++spilled;
      EXPECT_EQ(t->ScopeClass, TScopeClass::_scpMemoryTemporary);
    } else {
      ASSERT_EQ(t->Name[0], 'R');
      // A dword at R11 ends in R14 and gives 11 + 4 = 15, the highest sum allowed. One at R12
      // would reach R15.
      EXPECT_LE(std::stoi(t->Name.substr(1)) + 4, 15);  // R15 stays free
    }
  }
  // Fifteen registers hold at most three whole dwords, so at least two of the five must spill.
  EXPECT_GE(spilled, 2);
  // The frame is the last entry among the routine's locals. Spilled dwords do not share bytes,
  // since they are all alive together: two of them make a size and an element count of 8.
  const TSymbol* frame = b.Routine->FuncPart->Locals->back();
  EXPECT_EQ(frame->Name, "?FLOC__main");
  EXPECT_EQ(frame->Size, spilled * 4);
  EXPECT_EQ(frame->ArrayPart->Count(), spilled * 4);
  // Bit n of RxMask stands for Rn, so 0x8000 picks out R15.
  EXPECT_EQ(b.Routine->FuncPart->RxMask & 0x8000u, 0u);
}

// On the P16F877A a working register has no fixed address: Address is -1 and LibIndex names it,
// 102 for R2. The other two devices give a real address and leave LibIndex at 0.
TEST(OptimizerAlloc, RegisterAddressesByFamily) {
  struct TCase {
    const char* Device;
    int32_t Address;  // of R2
    int32_t LibIndex;
  };
  const TCase cases[] = {{"P16F877A", -1, 102}, {"P16F1937", 0x72, 0}, {"P18F4520", 2, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    TMirBuilder b(c.Device);
    b.Begin("main");
    TSymbol* x = b.Global("x");
    TSymbol* t[3] = {b.Temp("T0"), b.Temp("T1"), b.Temp("T2")};
    // All three bytes are defined before any is read, so they occupy R0, R1 and R2 together, and
    // one of them must be R2 whatever the order of allocation.
    for (int i = 0; i < 3; ++i) b.Op(O::_moAdd, t[i], x, b.Const(i));
    b.Op(O::_moAdd, t[0], t[0], t[1]);
    b.Op(O::_moAdd, t[0], t[0], t[2]);
    b.Copy(x, t[0]);
    b.End();
    b.Optimize(0);
    TSymbol* r2 = nullptr;
    for (TSymbol* s : t)
      if (s->Name == "R2") r2 = s;
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r2->Address, c.Address);
    EXPECT_EQ(r2->LibIndex, c.LibIndex);
    // Bits 0, 1 and 2 are set for R0 to R2: 1 + 2 + 4 = 7.
    EXPECT_EQ(b.Routine->FuncPart->RxMask, 7u);
  }
}

TEST(OptimizerAlloc, BitTemporaries) {
  TMirBuilder b;
  b.Begin("main");
  TSymbol* f = b.Global("f", K::_tkBit);
  TSymbol* g = b.Global("g", K::_tkBit);
  TSymbol* carry = b.Bit("B0");
  TSymbol* kept = b.Bit("B1");
  b.Op(O::_moAnd, carry, f, g);
  b.IfNot(carry, 1);  // the next instruction reads it: the carry
  b.Op(O::_moOr, kept, f, g);
  // This copy stands between the definition of B1 and its test, so B1 cannot wait in the carry and
  // gets a bit of a working register instead.
  b.Copy(g, f);
  b.If(kept, 1);
  b.Mir->EmitLabel(1);
  b.End();
  b.Optimize(0);
  EXPECT_EQ(carry->AsmName, "STATUS.C");
  EXPECT_EQ(carry->Address, 3);
  EXPECT_EQ(carry->TypeKind, K::_tkSbit);
  EXPECT_EQ(kept->Name, "R0.B0");
  EXPECT_EQ(kept->Address, 0x70);
  EXPECT_EQ(kept->BitNumber, 0);
}

// Locals move only at level 1, and not in the unit named __Lib_Math.vrsc even at that level.
TEST(OptimizerAlloc, LeafRoutineLocalsMoveIntoFreeRegisters) {
  struct TCase {
    const char* Unit;
    int Level;
    bool Moved;
  };
  const TCase cases[] = {{"prog.vrsc", 1, true}, {"prog.vrsc", 0, false}, {"__Lib_Math.vrsc", 1, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Unit) + " level " + std::to_string(c.Level));
    TMirBuilder b;
    b.Begin("Leaf", c.Unit);
    TSymbol* g = b.Global("g");
    TSymbol* i = b.Local("i");
    TSymbol* w = b.Local("w", K::_tkWord);
    b.Mir->EmitLabel(1);
    b.Copy(i, g);
    b.Copy(w, g);
    b.IfNot(g, 1);
    b.Copy(g, i);
    b.Copy(g, w);
    b.End();
    b.Optimize(c.Level);
    EXPECT_EQ(i->MemorySpace == TMemorySpace::_msRx, c.Moved);
    if (c.Moved) {
      EXPECT_EQ(i->LibIndex, 100);
      EXPECT_EQ(w->LibIndex, 101);
      EXPECT_EQ(i->StorageClass, TStorageClass::_scExtern);
      // The byte i takes R0 and the word w takes R1 and R2, which sets the three lowest bits of
      // the mask.
      EXPECT_EQ(b.Routine->FuncPart->RxMask, 7u);
    }
  }
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

// Gives 4 for "R4" and -1 for a name such as "?FLOC_main+0". For a bit such as "R0.B0" the number
// ends at the dot, giving 0.
int32_t RegisterOf(const TSymbol* s) {
  return s->Name.size() > 1 && s->Name[0] == 'R' ? std::stoi(s->Name.substr(1)) : -1;
}

// Run-time routines take their first operand from R0 upward and their second from R4 upward.
TEST(OptimizerAlloc, OperandsOfRunTimeRoutinesStayClearOfTheirRegisters) {
  for (O op : {O::_moDiv, O::_moMul}) {
    SCOPED_TRACE(op == O::_moDiv ? "division" : "multiplication");
    TMirBuilder b;
    b.Begin("main");
    TSymbol* first = b.Temp("T0", K::_tkWord);
    TSymbol* second = b.Temp("T1", K::_tkWord);
    // The operands are sums held in temporaries rather than plain globals, so the allocator has to
    // choose registers for them.
    b.Op(O::_moAdd, first, b.Global("x", K::_tkWord), b.Const(1));
    b.Op(O::_moAdd, second, b.Global("y", K::_tkWord), b.Const(2));
    TSymbol* result = b.Temp("T2", K::_tkWord);
    b.Op(op, result, first, second);
    b.Copy(b.Field("sink", K::_tkWord), result);
    b.End();
    b.Optimize(0);
    EXPECT_EQ(result->Name, "R0");  // where the routine leaves it
    const int32_t a = RegisterOf(first);
    const int32_t s = RegisterOf(second);
    // RegisterOf gives -1 for a value in the frame, so these two checks also demand that both
    // operands stay in registers.
    ASSERT_GE(a, 0);
    ASSERT_GE(s, 0);
    if (op == O::_moDiv) {
      EXPECT_GE(s, 4);  // the divisor never in R0 to R3
    } else {
      // The factors may change places: each sits at R0 or from R4 on.
      EXPECT_TRUE(a == 0 || a >= 4) << a;
      EXPECT_TRUE(s == 0 || s >= 4) << s;
    }
  }
}

// A run-time routine leaves its result in R0, also when it then stands second in a routine's
// operands: the code generators take it from there.
TEST(OptimizerAlloc, RoutineResultSecondInAnotherRoutineStaysInR0) {
  for (O op : {O::_moSub, O::_moDiv, O::_moMod}) {
    SCOPED_TRACE(static_cast<int>(op));
    const K kind = op == O::_moMod ? K::_tkLongint : K::_tkReal;
    TMirBuilder b;
    b.Begin("main");
    // The scope class marks the quotient as the result of a routine, unlike T1, which is an
    // ordinary temporary.
    TSymbol* quotient = b.Symbol("T0", kind, TScopeClass::_scpReturnValue);
    b.Op(O::_moDiv, quotient, b.Global("x", kind), b.Global("y", kind));
    TSymbol* result = b.Temp("T1", kind);
    // As second operand the quotient would normally belong at R4 or above, yet it is expected to
    // stay where the division left it.
    b.Op(op, result, b.Global("z", kind), quotient);
    b.Copy(b.Field("sink", kind), result);
    b.End();
    b.Optimize(0);
    EXPECT_EQ(quotient->Name, "R0");
  }
}

// The call result arrives in R0, where the division wants its first operand, but it is the divisor
// and is needed only after T0 has been computed. It is therefore saved to the frame right after
// the call.
TEST(OptimizerAlloc, CallResultDividedIntoATemporaryWaitsInTheFrame) {
  TMirBuilder b;
  b.Begin("main");
  TSymbol* r = b.Symbol("_F_return_val", K::_tkWord, TScopeClass::_scpReturnValue);
  b.Mir->EmitCall(r, b.Global("F", K::_tkFunction), "");
  TSymbol* first = b.Temp("T0", K::_tkWord);
  b.Op(O::_moAdd, first, b.Global("x", K::_tkWord), b.Const(1));
  TSymbol* result = b.Temp("T1", K::_tkWord);
  b.Op(O::_moDiv, result, first, r);
  b.Copy(b.Field("sink", K::_tkWord), result);
  b.End();
  b.Optimize(0);
  EXPECT_EQ(r->Name, "?FLOC_main+0");
  EXPECT_EQ(Texts(b.Body())[1], "\tFLOC_main+0 <2> <- R0");
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

// The run-time routines (multiplication, division, reals and their comparisons) work on R0 to
// R13. A value held across one of them, a temporary or a local of a routine that calls nothing
// else, keeps out of those registers; across code that calls nothing it may stay in one.
TEST(OptimizerAlloc, ValuesHeldAcrossRunTimeRoutinesKeepOutOfTheirRegisters) {
  // R0 to R13 are fourteen registers, so R14 is the first one a held value may use across a
  // routine.
  constexpr int32_t RuntimeRegisters = 14;
  struct TCase {
    const char* Name;
    const char* Device;
    bool Calls;
    // Emits what stands between the definitions of the held values and their reads; it may jump
    // to label 1, which follows it.
    void (*Emit)(TMirBuilder& b);
  };
  // The helpers are static so that the lambdas in the table can use them without a capture. A
  // lambda with captures would not convert to the plain function pointer in Emit.
  static const auto jumpUnless = [](TMirBuilder& b, O op, K kind) {
    TSymbol* test = b.Bit("B0");
    b.Op(op, test, b.Global("x", kind), b.Global("y", kind))->Midx = TypeKindIndex(kind);
    b.IfNot(test, 1);
  };
  static const auto intoSink = [](TMirBuilder& b, O op, K kind, K result) {
    TSymbol* t = b.Temp("T9", result);
    // A cast has one operand, so its second stays null. Midx records the kind the operation works
    // in, which can differ from the kind of the result.
    b.Op(op, t, b.Global("x", kind), op == O::_moCast ? nullptr : b.Global("y", kind))->Midx =
        TypeKindIndex(kind);
    b.Copy(b.Field("sink", result), t);
  };
  const TCase cases[] = {
      {"real < jump", "P16F877A", true, [](TMirBuilder& b) { jumpUnless(b, O::_moLt, K::_tkReal); }},
      {"real <> jump", "P16F1825", true, [](TMirBuilder& b) { jumpUnless(b, O::_moNe, K::_tkReal); }},
      {"real >= jump", "P18F4520", true, [](TMirBuilder& b) { jumpUnless(b, O::_moGe, K::_tkReal); }},
      {"real sum", "P16F877A", true, [](TMirBuilder& b) { intoSink(b, O::_moAdd, K::_tkReal, K::_tkReal); }},
      {"real to word", "P18F4520", true,
       [](TMirBuilder& b) { intoSink(b, O::_moCast, K::_tkReal, K::_tkWord); }},
      {"word product", "P16F877A", true,
       [](TMirBuilder& b) { intoSink(b, O::_moMul, K::_tkWord, K::_tkWord); }},
      {"word product, PIC18", "P18F4520", true,
       [](TMirBuilder& b) { intoSink(b, O::_moMul, K::_tkWord, K::_tkWord); }},
      {"dword quotient", "P16F1825", true,
       [](TMirBuilder& b) { intoSink(b, O::_moDiv, K::_tkDword, K::_tkDword); }},
      {"byte remainder", "P18F4520", true,
       [](TMirBuilder& b) { intoSink(b, O::_moMod, K::_tkByte, K::_tkByte); }},
      {"byte product, PIC18", "P18F4520", false,
       [](TMirBuilder& b) { intoSink(b, O::_moMul, K::_tkByte, K::_tkByte); }},
      {"longint < jump", "P16F877A", false, [](TMirBuilder& b) { jumpUnless(b, O::_moLt, K::_tkLongint); }},
      {"dword <> jump", "P16F1825", false, [](TMirBuilder& b) { jumpUnless(b, O::_moNe, K::_tkDword); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " on " + c.Device);
    TMirBuilder b(c.Device);
    b.Begin("Leaf");
    TSymbol* g = b.Global("g");
    TSymbol* local = b.Local("held");
    TSymbol* temp = b.Temp("T0");
    // Different constants keep level 1 from merging the two sums into one shared value, so two
    // separate values are held.
    b.Op(O::_moAdd, local, g, b.Const(1));
    b.Op(O::_moAdd, temp, g, b.Const(3));
    c.Emit(b);
    // The conditional jumps land here, before both reads, so the held values are needed whether or
    // not the jump is taken.
    b.Mir->EmitLabel(1);
    b.Copy(g, local);
    b.Copy(b.Field("kept"), temp);
    b.End();
    b.Optimize(1);
    EXPECT_EQ(b.Opt().ErrorCount(), 0);
    // The working register a value lives in, -1 outside them; temporaries take its name.
    const auto registerOf = [&](const TSymbol* s) {
      // A local moved into a register is recognised by its memory space, and its number comes from
      // LibIndex or from its distance to the first working register.
      if (s->MemorySpace != TMemorySpace::_msRx) return RegisterOf(s);
      return s->Address < 0 ? s->LibIndex - 100 : s->Address - b.Mcu->GetRxStart();
    };
    for (const TSymbol* held : {local, temp}) {
      SCOPED_TRACE(held->Name);
      const int32_t n = registerOf(held);
      // Across a routine, both the frame (-1) and R14 upward are right. Without one, the value
      // must actually be in a register, so needless spilling fails too.
      if (c.Calls)
        EXPECT_TRUE(n < 0 || n >= RuntimeRegisters) << n;
      else
        EXPECT_GE(n, 0);
    }
  }
}

}  // namespace
}  // namespace vel
