// Compare fusion and result forwarding.
#include <gtest/gtest.h>

#include "compiler/mir/tests/OptimizerTestSupport.h"

namespace vel {
namespace {

using testing::K;
using testing::O;
using testing::Text;
using testing::Texts;
using testing::TMirBuilder;

// The conditional goto of `main` after optimisation at level 0.
std::string JumpAfter(TMirBuilder& b) {
  // Takes the first line that is a conditional or a plain goto, so a jump that lost its condition
  // is returned too, and "(none)" when the body has no jump.
  for (const std::string& line : b.Body())
    if (line.rfind("\tif (", 0) == 0 || line.rfind("\tgoto", 0) == 0) return Text(line);
  return "(none)";
}

// A comparison into T0 followed by a jump on T0 must become one jump that compares. Jumping on
// zero inverts the relation: T0 := a < b with IfNot gives "a >= b", while If keeps "a < b".
TEST(OptimizerFusion, ComparisonsMoveIntoTheirJump) {
  struct TCase {
    O Compare;
    bool JumpOnZero;
    const char* Jump;
  };
  const TCase cases[] = {
      {O::_moLt, true, "\tif ( _a >= _b) then goto 1"}, {O::_moLt, false, "\tif ( _a < _b) then goto 1"},
      {O::_moGt, true, "\tif ( _a <= _b) then goto 1"}, {O::_moGe, true, "\tif ( _a < _b) then goto 1"},
      {O::_moLe, true, "\tif ( _a > _b) then goto 1"},  {O::_moEq, true, "\tif ( _a != _b) then goto 1"},
      {O::_moNe, true, "\tif ( _a = _b) then goto 1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Compare)) + (c.JumpOnZero ? " on zero" : ""));
    TMirBuilder b;
    b.Begin("main");
    TSymbol* a = b.Global("a");
    TSymbol* t = b.Temp("T0");
    b.Op(c.Compare, t, a, b.Global("b"));
    c.JumpOnZero ? b.IfNot(t, 1) : b.If(t, 1);
    b.Copy(a, b.Const(1));
    b.Mir->EmitLabel(1);
    b.End();
    b.Optimize(0);
    EXPECT_EQ(JumpAfter(b), c.Jump);
    // Three lines are the fused jump, the store and the label; a fourth would mean that the
    // comparison still stands on its own.
    EXPECT_EQ(b.Body().size(), 3u);
  }
}

TEST(OptimizerFusion, NotsBitsAndConstants) {
  struct TCase {
    const char* Name;
    O Op;
    K Kind;
    int64_t Constant;  // second operand; -1: the variable b
    bool JumpOnZero;
    const char* Jump;
  };
  // For a bit, a xor 1 is the inverse of a, so jumping on its zero tests a itself. The masks 6 and
  // 256 are not one bit of a byte, so the result stays in R0 and the jump tests that. In the
  // printed jump "&" means that the bit is set and "^" that it is clear.
  const TCase cases[] = {
      {"single bit set", O::_moAnd, K::_tkByte, 4, false, "\tif ( _a & 4) then goto 1"},
      {"single bit clear", O::_moAnd, K::_tkByte, 4, true, "\tif ( _a ^ 4) then goto 1"},
      {"bit beyond the byte", O::_moAnd, K::_tkByte, 256, true, "\tif (!R0) then goto 1"},
      {"two bits", O::_moAnd, K::_tkByte, 6, true, "\tif (!R0) then goto 1"},
      {"not", O::_moNot, K::_tkByte, -1, true, "\tif (_a) then goto 1"},
      {"bit xor 1", O::_moXor, K::_tkBit, 1, true, "\tif (_a) then goto 1"},
      {"bit or 0", O::_moOr, K::_tkBit, 0, true, "\tif (!_a) then goto 1"},
      {"bit equal 0", O::_moEq, K::_tkBit, 0, false, "\tif (!_a) then goto 1"},
      {"bit not equal 0", O::_moNe, K::_tkBit, 0, true, "\tif (!_a) then goto 1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMirBuilder b;
    b.Begin("main");
    TSymbol* a = b.Global("a", c.Kind);
    const bool bits = c.Kind == K::_tkBit;
    TSymbol* t = bits ? b.Bit("B0") : b.Temp("T0");
    // Not takes one operand, so its row's Constant is not read. The other rows pass the constant
    // as second operand, typed as a word when it exceeds 255.
    TinstMIR* def = c.Op == O::_moNot
                        ? b.Op(O::_moNot, t, a)
                        : b.Op(c.Op, t, a, b.Const(c.Constant, c.Constant > 255 ? K::_tkWord : K::_tkByte));
    if (bits) def->Midx = 18;
    c.JumpOnZero ? b.IfNot(t, 1) : b.If(t, 1);
    b.Copy(b.Global("c"), b.Const(1));
    b.Mir->EmitLabel(1);
    b.End();
    b.Optimize(0);
    EXPECT_EQ(JumpAfter(b), c.Jump);
  }
}

TEST(OptimizerFusion, ConstantConditionsResolve) {
  // IfNot on 0 jumps for certain, so the jump and the skipped store of 1 go and the label stays.
  // On 1 it cannot jump, so the jump and its label go and both stores stay, even though the second
  // overwrites the first.
  for (int64_t value : {0, 1}) {
    SCOPED_TRACE(value);
    TMirBuilder b;
    b.Begin("main");
    TSymbol* a = b.Global("a");
    b.IfNot(b.Const(value), 1);
    b.Copy(a, b.Const(1));
    b.Mir->EmitLabel(1);
    b.Copy(a, b.Const(2));
    b.End();
    b.Optimize(0);
    const std::vector<std::string> expected =
        value == 0 ? std::vector<std::string>{"1:", "\t_a <1> <- 2"}
                   : std::vector<std::string>{"\t_a <1> <- 1", "\t_a <1> <- 2"};
    EXPECT_EQ(Texts(b.Body()), expected);
  }
}

TEST(OptimizerFusion, ValuesThatChangeOrAreReadAgainStay) {
  struct TCase {
    const char* Name;
    bool StoreBetween;
    bool ReadAgain;
  };
  // Fusing moves the reading of a down to the jump. With a = 5 and b = 3 the comparison is false
  // and IfNot jumps; after a := 0, comparing at the jump would find 0 < 3 and fall through.
  for (const TCase& c : {TCase{"operand stored", true, false}, TCase{"result read again", false, true}}) {
    SCOPED_TRACE(c.Name);
    TMirBuilder b;
    b.Begin("main");
    TSymbol* a = b.Global("a");
    TSymbol* t = b.Temp("T0");
    b.Op(O::_moLt, t, a, b.Global("b"));
    if (c.StoreBetween) b.Copy(a, b.Const(0));
    // A second reader needs T0 as a value, so the comparison must still produce it.
    if (c.ReadAgain) b.Copy(b.Field("keep"), t);
    b.IfNot(t, 1);
    b.Copy(a, b.Const(1));
    b.Mir->EmitLabel(1);
    b.End();
    b.Optimize(0);
    EXPECT_EQ(JumpAfter(b), "\tif (!R0) then goto 1");
  }
}

TEST(OptimizerForwarding, ResultsGoStraightIntoTheirVariable) {
  struct TCase {
    const char* Name;
    const char* Device;
    O Op;
    K Kind;
    bool Volatile;
    bool SecondIsDest;
    bool Forwarded;
  };
  const TCase cases[] = {
      {"byte addition", "P16F877A", O::_moAdd, K::_tkByte, false, false, true},
      {"volatile destination of a copy", "P16F877A", O::_moAdd, K::_tkByte, true, false, true},
      {"byte subtraction of itself", "P16F877A", O::_moSub, K::_tkByte, false, true, true},
      {"dword subtraction of itself", "P16F877A", O::_moSub, K::_tkDword, false, true, false},
      {"comparison reading it", "P16F877A", O::_moLt, K::_tkByte, false, true, false},
      {"dword addition beside a constant, PIC16", "P16F877A", O::_moAdd, K::_tkDword, false, true, false},
      {"dword addition beside a constant, PIC18", "P18F4520", O::_moAdd, K::_tkDword, false, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMirBuilder b(c.Device);
    b.Begin("main");
    TSymbol* v = b.Global("v", c.Kind);
    if (c.Volatile) v->Qualifier = TTypeQualifier::_tqVolatile;
    TSymbol* t = b.Temp("T0", c.Op == O::_moLt ? K::_tkByte : c.Kind);
    TSymbol* other = c.Op == O::_moAdd && c.Kind == K::_tkDword ? b.Const(5) : b.Global("w", c.Kind);
    TinstMIR* def = b.Op(c.Op, t, other, v);
    def->Midx = TypeKindIndex(c.Kind);
    // The operation is built as other op v, and the swap makes it v op other. Rows with
    // SecondIsDest keep v second, as in T0 := w - v, where forwarding makes the second operand the
    // destination as well.
    if (!c.SecondIsDest) std::swap(def->Src1, def->Src2);
    b.Copy(v, t);
    b.End();
    b.Optimize(0);
    const std::vector<std::string> body = b.Body();
    EXPECT_EQ(body.size(), c.Forwarded ? 1u : 2u);
    // Position 0 means that the first instruction writes v itself; npos means that it still writes
    // the temporary and the copy follows.
    EXPECT_EQ(Text(body[0]).find("\t_v <"), c.Forwarded ? 0u : std::string::npos) << body[0];
  }
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

// v := t + 1 between t's definition and v := t + 2 lets v's new value reach the second use.
TEST(OptimizerForwarding, EarlierWritesOfTheVariableOnlyOnOtherPaths) {
  // With g = 5 the straight version must end with v = 7. Were T0 kept in v, the first addition
  // would make v 6 and the second 8, so T0 needs its own register. On separate paths each addition
  // still finds g's value in v, and T0 can be v.
  for (bool branch : {false, true}) {
    SCOPED_TRACE(branch ? "on another path" : "straight");
    TMirBuilder b;
    b.Begin("main");
    TSymbol* v = b.Global("v");
    TSymbol* t = b.Temp("T0");
    b.Copy(t, b.Global("g"));
    if (branch) b.IfNot(b.Global("c"), 3);
    b.Op(O::_moAdd, v, t, b.Const(1));
    if (branch) {
      // The goto keeps the first addition from running on into the second.
      b.Mir->EmitGoto(4);
      b.Mir->EmitLabel(3);
    }
    b.Op(O::_moAdd, v, t, b.Const(2));
    if (branch) b.Mir->EmitLabel(4);
    b.End();
    b.Optimize(0);
    const std::vector<std::string> body = Texts(b.Body());
    if (branch)
      EXPECT_EQ(body,
                (std::vector<std::string>{"\t_v <1> <- _g", "\tif (!_c) then goto 3", "\t_v <1> <-  _v + 1",
                                          "\tgoto\t4", "3:", "\t_v <1> <-  _v + 2", "4:"}));
    else
      EXPECT_EQ(body,
                (std::vector<std::string>{"\tR0 <1> <- _g", "\t_v <1> <-  R0 + 1", "\t_v <1> <-  R0 + 2"}));
  }
}

}  // namespace
}  // namespace vel
