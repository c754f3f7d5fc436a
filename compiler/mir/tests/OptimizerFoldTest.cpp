// Folding, simplification and strength reduction of single instructions, and the propagation
// passes that feed them.
#include <gtest/gtest.h>

#include "compiler/mir/tests/OptimizerTestSupport.h"
#include "platform/Text.h"

namespace vel {
namespace {

using testing::K;
using testing::O;
using testing::Text;
using testing::Texts;
using testing::TMirBuilder;

// Fold rewrites the instruction in place as a copy of one constant. The result is not cut to the
// operands' kind: 200 + 100 on bytes gives 300. A comparison that holds gives 255, not 1.
TEST(OptimizerFold, ConstantOperationsBecomeCopies) {
  struct TCase {
    O Op;
    int64_t A, B;
    K Kind;  // of the first operand
    const char* Result;
  };
  // Division rounds toward zero and the remainder takes the sign of the dividend, so -7 gives -3
  // and -1. For the shift of -8, the short is read as its byte 248, and 248 shr 1 is 124.
  // Complements stay within the operand's width: 1 as a word gives 65535 - 1 = 65534.
  const TCase cases[] = {
      {O::_moAdd, 200, 100, K::_tkByte, "300"},   {O::_moSub, 1, 2, K::_tkByte, "-1"},
      {O::_moMul, 300, 300, K::_tkWord, "90000"}, {O::_moDiv, -7, 2, K::_tkShort, "-3"},
      {O::_moMod, -7, 2, K::_tkShort, "-1"},      {O::_moEq, 3, 3, K::_tkByte, "255"},
      {O::_moLt, -1, 0, K::_tkShort, "255"},      {O::_moGe, 1, 2, K::_tkByte, "0"},
      {O::_moShl, 1, 12, K::_tkWord, "4096"},     {O::_moShr, 0x80, 3, K::_tkByte, "16"},
      {O::_moShr, -8, 1, K::_tkShort, "124"},  // the operand's own width, unsigned
      {O::_moAnd, 0xF0, 0x3C, K::_tkByte, "48"},  {O::_moOr, 0xF0, 0x0F, K::_tkByte, "255"},
      {O::_moXor, 0xFF, 0x0F, K::_tkByte, "240"}, {O::_moNot, 0, 0, K::_tkByte, "255"},
      {O::_moNot, 5, 0, K::_tkByte, "0"},         {O::_moBitNot, 0x0F, 0, K::_tkByte, "240"},
      {O::_moBitNot, 1, 0, K::_tkWord, "65534"},  {O::_moBitNot, 0, 0, K::_tkDword, "4294967295"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Op));
    TMirBuilder b;
    // The dword destination has room for the largest result, 4294967295. The two negations also
    // get a second operand, which must be gone after folding like any other.
    TinstMIR* i = b.Op(c.Op, b.Temp("T0", K::_tkDword), b.Const(c.A, c.Kind), b.Const(c.B, c.Kind));
    // Comparisons need their kind in Midx. The test for them relies on their standing together in
    // the enumeration, from _moEq to _moLe.
    if (c.Op >= O::_moEq && c.Op <= O::_moLe) i->Midx = TypeKindIndex(c.Kind);
    ASSERT_TRUE(b.Opt().Fold(*i));
    EXPECT_EQ(i->Op, O::_moCopy);
    EXPECT_EQ(i->Src2, nullptr);
    EXPECT_EQ(Text(InstToMIRText(*i)), std::string("\tT0 <4> <- ") + c.Result);
  }
}

// A comparison folds as its code compares: both operands read in the comparison's kind, so a
// byte of 200 compared as a short is -56, as it is when the program runs unoptimised.
TEST(OptimizerFold, RelationsCompareInTheirKind) {
  struct TCase {
    O Op;
    int64_t A, B;
    K Kind;  // of the comparison
    bool Holds;
  };
  // As an integer, 60000 is -5536, so -1000 is not below it. As a longint, 4000000000 is
  // -294967296, which is less than -100000. As a dword, -1 is 4294967295 and above 0, and as a
  // byte 256 is 0.
  const TCase cases[] = {
      {O::_moLt, -5, 200, K::_tkShort, false},
      {O::_moLt, -1000, 60000, K::_tkInteger, false},
      {O::_moGt, -100000, 4000000000, K::_tkLongint, true},
      {O::_moGt, -1, 0, K::_tkDword, true},
      {O::_moEq, 256, 0, K::_tkByte, true},
      {O::_moLe, 69, 296, K::_tkWord, true},
      {O::_moLt, -1, 0, K::_tkLongint, true},
      {O::_moNe, 65535, -1, K::_tkInteger, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.A) + " op " + std::to_string(static_cast<int>(c.Op)) + " " +
                 std::to_string(c.B));
    TMirBuilder b;
    TinstMIR* i =
        b.Op(c.Op, b.Temp("T0", K::_tkByte), b.Const(c.A, K::_tkLongint), b.Const(c.B, K::_tkDword));
    // The operands are a longint and a dword in every case, so only this kind can account for the
    // different outcomes.
    i->Midx = TypeKindIndex(c.Kind);
    ASSERT_TRUE(b.Opt().Fold(*i));
    EXPECT_EQ(i->Src1->Value, c.Holds ? 255 : 0);
  }
}

TEST(OptimizerFold, PoolsResultsInTheSmallestKind) {
  struct TCase {
    int64_t Value;
    K Kind;
    int32_t Size;
  };
  // Values from zero up get an unsigned kind and negative ones a signed kind, each the smallest
  // that fits: -200 is below the -128 of a short and becomes an integer.
  const TCase cases[] = {
      {-40000, K::_tkLongint, 4}, {-200, K::_tkInteger, 2}, {-1, K::_tkShort, 1},    {0, K::_tkByte, 1},
      {255, K::_tkByte, 1},       {256, K::_tkWord, 2},     {65536, K::_tkDword, 4},
  };
  TMirBuilder b;
  TinstMIR* at = b.Copy(b.Temp("T0"), b.Const(0));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    TSymbol* pooled = b.Opt().NewIntConst(*at, c.Value);
    EXPECT_EQ(pooled->TypeKind, c.Kind);
    EXPECT_EQ(pooled->Size, c.Size);
    EXPECT_EQ(pooled->Kind, TSymbolKind::_skLiteralConstant);
    // Asking again for the same value returns the same symbol, so a change to a pooled constant
    // would show wherever it is used.
    EXPECT_EQ(b.Opt().NewIntConst(*at, c.Value), pooled);
  }
  EXPECT_TRUE(b.Messages.empty());
}

TEST(OptimizerFold, ResultsOutOfRangeReportMessage23) {
  TMirBuilder b;
  b.Begin("main");
  TSymbol* d = b.Global("d", K::_tkDword);
  TSymbol* t = b.Temp("T0", K::_tkDword);
  // The multiplication reads d rather than a constant, so it can fold only after propagation has
  // carried 65536 into it. The product, 4294967296, is one more than a dword holds.
  b.Copy(d, b.Const(65536, K::_tkDword));
  b.Op(O::_moMul, t, d, b.Const(65536, K::_tkDword));
  b.Copy(d, t);
  b.End();
  b.Optimize(1);
  EXPECT_EQ(b.Messages, std::vector<std::string>{"Argument is out of range "});
  // Only a warning: the store keeps the low bytes, as the unoptimised code wraps around.
  EXPECT_EQ(b.Kinds, std::vector<TMessageKind>{TMessageKind::Warning});

  // Real results beyond the PIC format are reported and left to run time.
  TMirBuilder r;
  // The product would be 3e39. A builder of its own keeps the warning from the integer case out of
  // the messages checked below.
  TinstMIR* big = r.Op(O::_moMul, r.Temp("T0", K::_tkReal), r.Real(3e38L), r.Real(10));
  EXPECT_FALSE(r.Opt().Fold(*big));
  EXPECT_EQ(big->Op, O::_moMul);
  EXPECT_EQ(r.Messages, std::vector<std::string>{"Argument is out of range "});
  EXPECT_EQ(r.Kinds, std::vector<TMessageKind>{TMessageKind::Error});
  // A result within range still folds after the failed one, and adds no message.
  TinstMIR* fine = r.Op(O::_moAdd, r.Temp("T1", K::_tkReal), r.Real(1.5L), r.Real(2));
  EXPECT_TRUE(r.Opt().Fold(*fine));
  EXPECT_DOUBLE_EQ(fine->Src1->GetRealValue(), 3.5);
}

// Both operands are constants, so the zero divisor alone keeps Fold from acting. It returns false
// and leaves the operation as it was.
TEST(OptimizerFold, DivisionByZeroIsLeftAlone) {
  TMirBuilder b;
  for (O op : {O::_moDiv, O::_moMod}) {
    TinstMIR* i = b.Op(op, b.Temp("T0"), b.Const(5), b.Const(0));
    EXPECT_FALSE(b.Opt().Fold(*i));
    EXPECT_EQ(i->Op, op);
  }
}

// A real loses its fraction toward zero, so -2.75 becomes -2 and not -3. Narrowing keeps the low
// bits and reads them in the new kind: 0x1FF leaves 0xFF, which is -1 as a short.
TEST(OptimizerFold, ConstantCastsConvert) {
  TMirBuilder b;
  TinstMIR* toInt = b.Op(O::_moCast, b.Temp("T0", K::_tkInteger), b.Real(-2.75L));
  ASSERT_TRUE(b.Opt().Fold(*toInt));
  EXPECT_EQ(toInt->Src1->Value, -2);
  EXPECT_EQ(toInt->Src1->TypeKind, K::_tkInteger);
  TinstMIR* toReal = b.Op(O::_moCast, b.Temp("T1", K::_tkReal), b.Const(3));
  ASSERT_TRUE(b.Opt().Fold(*toReal));
  EXPECT_DOUBLE_EQ(toReal->Src1->GetRealValue(), 3.0);
  TinstMIR* narrow = b.Op(O::_moCast, b.Temp("T2", K::_tkShort), b.Const(0x1FF, K::_tkWord));
  ASSERT_TRUE(b.Opt().Fold(*narrow));
  EXPECT_EQ(narrow->Src1->Value, -1);
}

TEST(OptimizerSimplify, StrengthReductionAndIdentities) {
  struct TCase {
    const char* Name;
    O Op;
    K Kind;
    bool ConstantFirst;
    int64_t Value;
    const char* Result;
  };
  // Powers of two turn into shifts and masks only where the value stays the same. For signed
  // operands it would not: -7 div 4 is -1 but shifting right gives -2, and -1 mod 16 is -1 but -1
  // and 15 is 15. Halving an integer is the exception, as its shift count carries a mark.
  const TCase cases[] = {
      {"x * 8", O::_moMul, K::_tkWord, false, 8, "_x shl 3"},
      {"8 * x", O::_moMul, K::_tkWord, true, 8, "_x shl 3"},
      {"x div 4 word", O::_moDiv, K::_tkWord, false, 4, "_x shr 2"},
      {"x div 2 integer", O::_moDiv, K::_tkInteger, false, 2, "_x shr 1"},
      {"x div 4 integer", O::_moDiv, K::_tkInteger, false, 4, "_x / 4"},
      {"x mod 16 byte", O::_moMod, K::_tkByte, false, 16, "_x & 15"},
      {"x mod 16 short", O::_moMod, K::_tkShort, false, 16, "_x mod 16"},
      {"x + 0", O::_moAdd, K::_tkByte, false, 0, "_x"},
      {"x or 0", O::_moOr, K::_tkByte, false, 0, "_x"},
      {"x - 0", O::_moSub, K::_tkByte, false, 0, "_x"},
      {"0 - x", O::_moSub, K::_tkByte, true, 0, "0 - _x"},
      {"x * 1", O::_moMul, K::_tkByte, false, 1, "_x"},
      {"x * 0", O::_moMul, K::_tkByte, false, 0, "0"},
      {"0 div x", O::_moDiv, K::_tkByte, true, 0, "0"},
      {"x div 1", O::_moDiv, K::_tkByte, false, 1, "_x"},
      {"x mod 1", O::_moMod, K::_tkByte, false, 1, "0"},
      {"x shr 0", O::_moShr, K::_tkByte, false, 0, "_x"},
      {"x shr 8 byte", O::_moShr, K::_tkByte, false, 8, "0"},
      {"x shr 8 short", O::_moShr, K::_tkShort, false, 8, "_x shr 8"},
      {"x shl 64", O::_moShl, K::_tkDword, false, 64, "0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMirBuilder b;
    TSymbol* x = b.Global("x", c.Kind);
    TSymbol* k = b.Const(c.Value);
    TinstMIR* i = b.Op(c.Op, b.Temp("T0", c.Kind), c.ConstantFirst ? k : x, c.ConstantFirst ? x : k);
    b.Opt().Simplify(*i);
    const std::string text = Text(InstToMIRText(*i));
    // The listing puts an extra space after the arrow when an operation follows, but not before a
    // single operand. A result containing a space is therefore compared with one space in front.
    EXPECT_EQ(text.substr(text.find("<- ") + 3), std::string(c.Result).find(' ') == std::string::npos
                                                     ? std::string(c.Result)
                                                     : Joined(" ", c.Result));
    const bool marked = i->Src2 && i->Src2->Marker == SignedHalvingShiftMark;
    // The mark tells the code generators to halve a signed value, so it must be absent from every
    // other shift, such as the one for x div 4 on a word.
    EXPECT_EQ(marked, std::string(c.Name) == "x div 2 integer");
  }
}

// The result is zero once the count reaches eight times the destination's size in bytes: 32 clears
// four bytes, while 31 still leaves one bit.
TEST(OptimizerSimplify, ShiftingPastTheDestinationGivesZero) {
  struct TCase {
    int64_t Count;
    int32_t DestSize;
    bool Zero;
  };
  const TCase cases[] = {{8, 1, true},  {8, 2, false},  {16, 2, true}, {16, 3, false},
                         {24, 3, true}, {24, 4, false}, {32, 4, true}, {31, 4, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Count) + " into " + std::to_string(c.DestSize));
    TMirBuilder b;
    TSymbol* dest = b.Temp("T0", K::_tkDword);
    // Only the size is changed and the kind stays dword, so the outcome depends on the size. This
    // also allows three bytes, which no kind used here has.
    dest->Size = c.DestSize;
    TinstMIR* i = b.Op(O::_moShl, dest, b.Global("x", K::_tkDword), b.Const(c.Count));
    b.Opt().Simplify(*i);
    EXPECT_EQ(i->Op == O::_moCopy, c.Zero);
  }
}

TEST(OptimizerSimplify, SameOperandsAndBits) {
  TMirBuilder b;
  TSymbol* x = b.Global("x");
  struct TCase {
    O Op;
    const char* Result;
  };
  // An operand set against itself gives a fixed result without its value being known: the
  // difference is 0, equality holds as 255 and inequality is 0.
  for (const TCase& c : {TCase{O::_moSub, "0"}, TCase{O::_moEq, "255"}, TCase{O::_moNe, "0"}}) {
    TinstMIR* i = b.Op(c.Op, b.Temp("T0"), x, x);
    b.Opt().Simplify(*i);
    EXPECT_EQ(Text(InstToMIRText(*i)), std::string("\tT0 <1> <- ") + c.Result);
  }
  // x div x is 1 only where x is known not to be zero.
  TSymbol* five = b.Const(5);
  for (TSymbol* operand : {x, five}) {
    TinstMIR* i = b.Op(O::_moDiv, b.Temp("T1"), operand, operand);
    b.Opt().Simplify(*i);
    EXPECT_EQ(Text(InstToMIRText(*i)), operand == x ? "\tT1 <1> <-  _x / _x" : "\tT1 <1> <- 1");
  }
  TSymbol* bit = b.Global("f", K::_tkBit);
  // On a single bit, xor with 1 is a negation, and with 0 clears it, and with 1 leaves a plain
  // copy.
  TinstMIR* flip = b.Op(O::_moXor, b.Bit("B0"), bit, b.Const(1));
  b.Opt().Simplify(*flip);
  EXPECT_EQ(Text(InstToMIRText(*flip)), "\tB0 <0> <- !_f");
  TinstMIR* clear = b.Op(O::_moAnd, b.Bit("B1"), bit, b.Const(0));
  b.Opt().Simplify(*clear);
  EXPECT_EQ(Text(InstToMIRText(*clear)), "\tB1 <0> <- 0");
  TinstMIR* keep = b.Op(O::_moAnd, b.Bit("B2"), bit, b.Const(1));
  b.Opt().Simplify(*keep);
  EXPECT_EQ(Text(InstToMIRText(*keep)), "\tB2 <0> <- _f");
}

// Constant propagation carries a known value to the next use in the same block only.
TEST(OptimizerPropagation, ConstantsStayInTheirBlock) {
  // A jump to the label could arrive with another value in x, so the 7 may not be carried past it.
  for (bool label : {false, true}) {
    SCOPED_TRACE(label ? "label between" : "same block");
    TMirBuilder b;
    b.Begin("main");
    TSymbol* x = b.Global("x");
    TSymbol* y = b.Global("y");
    TSymbol* t = b.Temp("T0");
    b.Copy(x, b.Const(7));
    if (label) b.Mir->EmitLabel(3);
    b.Op(O::_moAdd, t, x, b.Const(1));
    b.Copy(y, t);
    b.End();
    // The pass is driven by hand here: the optimiser needs the instruction list first, and
    // SplitRoutines must run before there are blocks to walk.
    b.Opt().Code = &b.Mir->Items;
    b.Opt().SplitRoutines();
    for (const TBasicBlock& block : b.Opt().Routines[0]->Blocks) b.Opt().PropagateConstants(block);
    const std::vector<std::string> body = Texts(b.Body());
    // The label takes up one entry, which moves the addition from index 1 to 2. In the same block
    // the pass also folds what it has filled in, so 7 + 1 appears as 8.
    EXPECT_EQ(body[label ? 2 : 1], label ? "\tT0 <1> <-  _x + 1" : "\tT0 <1> <- 8");
  }
}

TEST(OptimizerPropagation, CopiesAndSharedSubexpressions) {
  TMirBuilder b;
  b.Begin("main");
  TSymbol* a = b.Global("a");
  TSymbol* c = b.Global("c");
  TSymbol* d = b.Global("d");
  TSymbol* l = b.Local("l");
  TSymbol* t0 = b.Temp("T0");
  TSymbol* t1 = b.Temp("T1");
  TSymbol* t2 = b.Temp("T2");
  b.Copy(l, a);               // l is a copy of a
  b.Op(O::_moAdd, t0, l, c);  // reads a
  b.Op(O::_moAdd, t1, c, a);  // the same sum, swapped
  b.Op(O::_moAdd, t2, t0, t1);
  b.Copy(d, t2);
  b.End();
  b.Optimize(1);
  // With l replaced by a, both sums add a and c. The swapped order still counts as the same sum,
  // so one addition remains and R0 is used twice.
  EXPECT_EQ(Texts(b.Body()), (std::vector<std::string>{"\tR0 <1> <-  _a + _c", "\t_d <1> <-  R0 + R0"}));
  EXPECT_EQ(l->TypeKind, K::_tkNone);  // its copy was dead
}

TEST(OptimizerPropagation, StoresAndCallsEndWhatIsKnown) {
  TMirBuilder b;
  b.Begin("main");
  TSymbol* a = b.Global("a");
  TSymbol* x = b.Global("x");
  TSymbol* p = b.Global("p", K::_tkPointer);
  // With p as its pointer base, this symbol stands for the byte p points to, and a store to it
  // could change any variable p may address.
  TSymbol* target = b.Symbol("pt", K::_tkByte, TScopeClass::_scpNone);
  target->PointerBase = p;
  TSymbol* t0 = b.Temp("T0");
  TSymbol* t1 = b.Temp("T1");
  b.Copy(a, b.Const(3));
  b.Copy(target, b.Const(9));  // may write a
  b.Op(O::_moAdd, t0, a, b.Const(1));
  b.Copy(x, t0);
  // This makes the value of a known again, so the call that follows is tested on its own as the
  // second thing that ends such knowledge.
  b.Copy(a, b.Const(4));
  b.Mir->EmitCall(nullptr, b.Global("F", K::_tkFunction), "");
  b.Op(O::_moAdd, t1, a, b.Const(1));
  b.Copy(x, t1);
  b.End();
  b.Optimize(1);
  const std::vector<std::string> body = Texts(b.Body());
  // Both additions must still read a. Had either constant survived, its line would store 4 or 5
  // and the count would fall below two.
  EXPECT_EQ(std::count(body.begin(), body.end(), "\t_x <1> <-  _a + 1"), 2);
}

}  // namespace
}  // namespace vel
