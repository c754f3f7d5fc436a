// The optimiser's framework: levels, unreachable code, gotos to the next label, dead code.
#include <gtest/gtest.h>

#include "compiler/frontend/library/LabelList.h"
#include "compiler/mir/tests/OptimizerTestSupport.h"

namespace vel {
namespace {

using testing::K;
using testing::O;
using testing::Texts;
using testing::TMirBuilder;

// a := 7; T0 := a + 1; a := T0; goto 5; a := 2; 5:
void EmitLevelProgram(TMirBuilder& b) {
  // The temporary T0 stands between the sum and a, as a front end would emit it, so the tests can
  // see whether the sum is computed straight into a.
  b.Begin("main");
  TSymbol* a = b.Global("a");
  TSymbol* t = b.Temp("T0");
  b.Copy(a, b.Const(7));
  b.Op(O::_moAdd, t, a, b.Const(1));
  b.Copy(a, t);
  // The assignment of 2 can't be reached after this jump. Once it is removed, label 5 is the next
  // instruction and the goto has nothing left to skip.
  b.Mir->EmitGoto(5);
  b.Copy(a, b.Const(2));
  b.Mir->EmitLabel(5);
  b.End();
}

// Level 0 already folds T0 into the addition and drops the goto with the code behind it, but still
// reads a back. From level 1 on the 7 is carried into the sum, so 7 + 1 becomes the constant 8.
// Level 6 must give the same text as level 1.
TEST(Optimizer, LevelsDecideThePropagationRounds) {
  struct TCase {
    int Level;
    std::vector<std::string> Body;
  };
  const TCase cases[] = {
      {0, {"\t_a <1> <- 7", "\t_a <1> <-  _a + 1", "5:"}},
      {1, {"\t_a <1> <- 7", "\t_a <1> <- 8", "5:"}},
      {6, {"\t_a <1> <- 7", "\t_a <1> <- 8", "5:"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Level);
    TMirBuilder b;
    EmitLevelProgram(b);
    b.Optimize(c.Level);
    EXPECT_EQ(Texts(b.Body()), c.Body);
    EXPECT_EQ(b.Opt().ErrorCount(), 0);
  }
}

// The first round shares T1 with T0, the second T2 with T3, which the first made equal: a round
// that changed something is followed by another.
TEST(Optimizer, RoundsRunWhileTheyChangeSomething) {
  // Builds the program anew for each level, because Optimize changes the instructions that Body
  // lists.
  auto body = [](int level) {
    TMirBuilder b;
    b.Begin("main");
    TSymbol* x = b.Global("x");
    TSymbol* y = b.Global("y");
    TSymbol* t[4] = {b.Temp("T0"), b.Temp("T1"), b.Temp("T2"), b.Temp("T3")};
    b.Op(O::_moAdd, t[0], x, y);
    b.Op(O::_moAdd, t[1], x, y);
    b.Op(O::_moXor, t[2], t[1], b.Const(5));
    b.Op(O::_moXor, t[3], t[0], b.Const(5));
    b.Op(O::_moAnd, b.Global("z"), t[2], t[3]);
    b.End();
    b.Optimize(level);
    return Texts(b.Body());
  };
  const std::vector<std::string> oneRound = {"\tR0 <1> <-  _x + _y", "\t_z <1> <- R0", "\t_z <1> <-  _z ^ 5",
                                             "\tR0 <1> <-  R0 ^ 5", "\t_z <1> <-  _z & R0"};
  // One line shorter than after a single round: the copy of R0 into _z is gone and the first xor
  // reads R0 directly. Level 6 must end with the same text as level 2, so further rounds may not
  // alter a settled body.
  const std::vector<std::string> settled = {"\tR0 <1> <-  _x + _y", "\t_z <1> <-  R0 ^ 5", "\tR0 <1> <-  R0 ^ 5",
                                            "\t_z <1> <-  _z & R0"};
  EXPECT_EQ(body(1), oneRound);
  EXPECT_EQ(body(2), settled);
  EXPECT_EQ(body(6), settled);
}

// Without the mark nothing in the routine leads to the block at entry, so it goes, and the goto
// before it then targets the next label and goes too. With the mark the block, its label and the
// goto all stay.
TEST(Optimizer, LabelsMarkedFromOutsideKeepTheirBlocks) {
  for (bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "marked" : "not marked");
    TMirBuilder b;
    TLabelList labels;
    // Labels are numbered in the order they are requested: skip is 0 and entry is 1, which are the
    // numbers in the expected listings.
    const int skip = labels.NewLabel();
    const int entry = labels.NewLabel();
    if (marked) labels.Mark(entry);
    // The optimiser gets only the address of the table, so labels has to stay alive until Optimize
    // has run.
    b.Opt().Labels = &labels;
    b.Begin("main");
    TSymbol* a = b.Global("a");
    b.Mir->EmitGoto(skip);
    b.Mir->EmitLabel(entry);  // jumped to from inline assembly only
    b.Copy(a, b.Const(1));
    b.Mir->EmitLabel(skip);
    b.Copy(a, b.Const(2));
    b.End();
    b.Optimize(0);
    const std::vector<std::string> body = Texts(b.Body());
    if (marked)
      EXPECT_EQ(body, (std::vector<std::string>{"\tgoto\t0", "1:", "\t_a <1> <- 1", "0:", "\t_a <1> <- 2"}));
    else
      EXPECT_EQ(body, (std::vector<std::string>{"0:", "\t_a <1> <- 2"}));
  }
}

// The loop at label 1 is jumped to, but only from inside itself, so a label with a jump to it is
// not enough to prove its block reachable. The goto 3 must stay, since the block of label 2 lies
// between it and its target.
TEST(Optimizer, UnreachableLoopsAndChainsOfJumps) {
  TMirBuilder b;
  b.Begin("main");
  TSymbol* a = b.Global("a");
  TSymbol* c = b.Global("c");
  b.IfNot(c, 2);
  b.Copy(a, b.Const(1));
  b.Mir->EmitGoto(3);
  b.Mir->EmitLabel(1);  // a loop nothing enters
  b.Copy(a, b.Const(9));
  b.Mir->EmitGoto(1);
  b.Mir->EmitLabel(2);
  b.Copy(a, b.Const(2));
  b.Mir->EmitLabel(3);
  b.Mir->EmitReturn(nullptr);
  b.Copy(a, b.Const(3));  // after the return
  b.End();
  b.Optimize(0);
  EXPECT_EQ(Texts(b.Body()), (std::vector<std::string>{"\tif (!_c) then goto 2", "\t_a <1> <- 1", "\tgoto\t3",
                                                       "2:", "\t_a <1> <- 2", "3:", "\treturn"}));
}

// A local that nothing reads loses its writes and its type, while static storage and a name used
// by inline assembly each keep a write that no instruction here reads back.
TEST(Optimizer, DeadValuesAreRemoved) {
  TMirBuilder b;
  b.Begin("P");
  TSymbol* g = b.Global("g");
  TSymbol* unused = b.Local("unused");
  TSymbol* used = b.Local("used", K::_tkWord);
  TSymbol* counter = b.Local("counter");
  counter->StorageClass = TStorageClass::_scStatic;  // kept between calls
  TSymbol* named = b.Local("named");
  named->FoundByAsmName = true;  // read by inline assembly
  TSymbol* t = b.Temp("T0", K::_tkWord);
  b.Copy(unused, b.Const(5));
  b.Mir->EmitLabel(1);
  b.Copy(used, g);
  b.Op(O::_moAdd, t, used, b.Const(1));
  b.Copy(used, t);
  // Jumps back to label 1, so the definitions of used sit in a loop and its last value is read
  // only after the loop.
  b.IfNot(g, 1);
  b.Copy(g, used);
  b.Copy(counter, b.Const(1));
  b.Copy(named, b.Const(2));
  b.End();
  b.Optimize(1);
  const std::vector<std::string> body = Texts(b.Body());
  for (const std::string& line : body) EXPECT_EQ(line.find("P_unused"), std::string::npos) << line;
  // A local left without uses is turned into an untyped symbol whose Value holds the index of the
  // byte type.
  EXPECT_EQ(unused->TypeKind, K::_tkNone);
  EXPECT_EQ(unused->Value, TypeIndexOf(K::_tkByte));
  EXPECT_EQ(used->TypeKind, K::_tkWord);
  EXPECT_NE(std::find(body.begin(), body.end(), "\tP_counter <1> <- 1"), body.end());
  EXPECT_NE(std::find(body.begin(), body.end(), "\tP_named <1> <- 2"), body.end());
}

// The write and the read go through two different symbols for the same byte of r. Nothing reads
// the symbol field itself, so an optimiser that compared symbols by address alone would drop the
// write.
TEST(Optimizer, WritesThroughMembersKeepTheirObject) {
  TMirBuilder b;
  b.Begin("P");
  TSymbol* g = b.Global("g");
  TSymbol* record = b.Local("r");
  // Local created r as a one-byte variable, so its kind and size are replaced by hand; two bytes
  // make room for the member at offset 1.
  record->SetTypeKind(K::_tkRecord);
  record->Size = 2;
  TSymbol* field = b.Symbol("P_r", K::_tkByte, TScopeClass::_scpLocal);
  field->Owner = record;
  field->MemberOffset = 1;
  TSymbol* other = b.Symbol("P_r", K::_tkByte, TScopeClass::_scpLocal);
  other->Owner = record;
  other->MemberOffset = 1;
  b.Copy(field, b.Const(4));
  b.Copy(g, other);
  b.End();
  b.Optimize(1);
  EXPECT_EQ(Texts(b.Body()), (std::vector<std::string>{"\tP_r <1> <- 4", "\t_g <1> <- P_r"}));
}

// What reaches a global stays; a chain that reaches none goes whole, each of its definitions.
TEST(Optimizer, DeadCodeKeepsEveryDefinitionOfAReadValue) {
  TMirBuilder b;
  b.Begin("P");
  TSymbol* g = b.Global("g");
  TSymbol* h = b.Global("h");
  TSymbol* x = b.Local("x");
  TSymbol* y = b.Local("y");
  TSymbol* z = b.Local("z");
  TSymbol* w = b.Local("w");
  b.Copy(x, g);
  b.Copy(z, g);
  b.Op(O::_moAdd, w, z, h);
  // x and z both hold g here, and h isn't written until the last copy, so this sum equals the one
  // already in w.
  b.Op(O::_moAdd, x, x, h);
  b.Op(O::_moXor, y, x, g);
  // This second definition of z has no reader after it, and must not keep the first one alive.
  b.Op(O::_moAdd, z, w, b.Const(3));
  b.Copy(h, y);
  b.End();
  b.Optimize(1);
  // x + h is z + h: the sum lands in w, and x and z keep no reader.
  EXPECT_EQ(Texts(b.Body()),
            (std::vector<std::string>{"\tP_w <1> <-  _g + _h", "\tP_y <1> <-  P_w ^ _g", "\t_h <1> <- P_y"}));
}

}  // namespace
}  // namespace vel
