#include "compiler/core/CodeFrame.h"

#include <gtest/gtest.h>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/MirMachine.h"
#include "platform/Text.h"

namespace vel {
namespace {

using K = TSymbolTypeKind;

// Builds frames and MIR the way the expression parser does: an operation pushes its frame, then
// its instructions are delimited by the frame's start and end.
class CodeFrameTest : public ::testing::Test {
 protected:
  TSymbol* Var(K kind, int32_t size, int32_t effectiveSize = NotNarrowedSize) {
    auto s = std::make_unique<TSymbol>();
    s->Name = s->AsmName = Joined("v", std::to_string(FSymbols.size()));
    s->SetKind(TSymbolKind::_skVariable);
    s->SetTypeKind(kind);
    s->Size = size;
    s->EffectiveSize = effectiveSize;
    FSymbols.push_back(std::move(s));
    return FSymbols.back().get();
  }
  // An operation with MIR: returns its instruction.
  TinstMIR* Operation(int32_t frameClass, TSymbol* dest) {
    PushOperatorFrame(FFrames, frameClass);
    SetFrameStart(FFrames, FMir.Count());
    TinstMIR* instr = FMir.EmitAdd(dest, Var(K::_tkWord, 2), Var(K::_tkWord, 2));
    instr->Midx = TypeKindIndex(dest->TypeKind);
    SetFrameEnd(FFrames, FMir.Count());
    return instr;
  }
  // An operation whose frame has no MIR range (div, mod, "/", shr, comparisons).
  void Unranged(int32_t frameClass) { PushOperatorFrame(FFrames, frameClass); }
  void Open() { PushOperatorFrame(FFrames, FrameOpenMarker); }
  void Close() { PushOperatorFrame(FFrames, FrameCloseMarker); }

  std::vector<bool> Flags() const {
    std::vector<bool> flags;
    for (const auto& f : FFrames) flags.push_back(f.Narrowable);
    return flags;
  }

  std::vector<std::unique_ptr<TSymbol>> FSymbols;
  TMIRmachinePIC16 FMir;
  TOptimiztionLst FFrames;
};

TEST_F(CodeFrameTest, PrecedenceTable) {
  const std::pair<int32_t, int32_t> cases[] = {
      {9, 1},  {6, 2},  {7, 2},  {12, 2},  {8, 3}, {10, 3}, {11, 3},    {14, 3},      {15, 3},
      {16, 4}, {17, 4}, {18, 4}, {13, 13}, {0, 0}, {5, 5},  {-10, -10}, {-100, -100}, {-6, -6},
  };
  for (auto [frameClass, precedence] : cases) {
    SCOPED_TRACE(frameClass);
    EXPECT_EQ(OperatorFramePrecedence(frameClass), precedence);
  }
}

TEST_F(CodeFrameTest, NewFramesAreNarrowableOnlyForWidthPreservingOperators) {
  const std::pair<int32_t, bool> cases[] = {
      {6, true},  {7, true},   {8, true},   {11, true},  {12, true},  {15, true}, {16, true},
      {9, false}, {10, false}, {14, false}, {17, false}, {18, false}, {3, false}, {-10, false},
  };
  for (auto [frameClass, narrowable] : cases) {
    SCOPED_TRACE(frameClass);
    TOptimiztionLst list;
    PushOperatorFrame(list, frameClass);
    EXPECT_EQ(list.back().Narrowable, narrowable);
    EXPECT_EQ(list.back().Start, 0);
    EXPECT_EQ(list.back().End, -1);
  }
}

// b := w1 + w2 with a byte b: the addition is computed in one byte.
TEST_F(CodeFrameTest, WordSumIntoByteIsNarrowed) {
  Open();
  TinstMIR* add = Operation(FrameAdditive, Var(K::_tkWord, 2, 1));
  Close();
  EXPECT_EQ(add->GetMidx(), 1);
  NarrowFrameResults(FFrames, FMir.Items);
  EXPECT_FALSE(add->OwnResult);
  EXPECT_EQ(add->GetMidx(), 0);
  EXPECT_TRUE(FFrames.empty());
}

// b := (w1 + w2) div c: div needs the full sum.
TEST_F(CodeFrameTest, DivisionKeepsItsOperandsFullWidth) {
  Open();
  Open();
  TinstMIR* add = Operation(FrameAdditive, Var(K::_tkWord, 2, 1));
  Close();
  Unranged(FrameDivide);
  Close();
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false, false, false, false}));
  NarrowFrameResults(FFrames, FMir.Items);
  EXPECT_TRUE(add->OwnResult);
  EXPECT_EQ(add->GetMidx(), 1);
}

// (a + b) < (c + d): both additions keep their width; the comparison has no range.
TEST_F(CodeFrameTest, ComparisonWithdrawsBothAdditions) {
  Open();
  TinstMIR* first = Operation(FrameAdditive, Var(K::_tkWord, 2, 1));
  TinstMIR* second = Operation(FrameAdditive, Var(K::_tkWord, 2, 1));
  Unranged(FrameCompare);
  Close();
  NarrowFrameResults(FFrames, FMir.Items);
  EXPECT_TRUE(first->OwnResult);
  EXPECT_TRUE(second->OwnResult);
}

// w1 + w2 * w3 into a byte: the product feeds an addition, both narrow.
TEST_F(CodeFrameTest, ProductFeedingAnAdditionNarrows) {
  Open();
  TinstMIR* mul = Operation(FrameMultiply, Var(K::_tkWord, 2, 1));
  TinstMIR* add = Operation(FrameAdditive, Var(K::_tkWord, 2, 1));
  Close();
  NarrowFrameResults(FFrames, FMir.Items);
  EXPECT_FALSE(mul->OwnResult);
  EXPECT_FALSE(add->OwnResult);
}

// w1 + w2 shl ... : a shift after an addition of lower precedence loses the permission itself.
TEST_F(CodeFrameTest, ShiftAfterLowerPrecedenceFrameIsNotNarrowable) {
  Open();
  Operation(FrameAdditive, Var(K::_tkWord, 2, 1));
  TinstMIR* shl = Operation(FrameShl, Var(K::_tkWord, 2, 1));
  Close();
  NarrowFrameResults(FFrames, FMir.Items);
  EXPECT_TRUE(shl->OwnResult);
}

TEST_F(CodeFrameTest, ShrWithdrawsEveryFrameOfAParenthesisedOperand) {
  Open();
  Open();
  TinstMIR* a = Operation(FrameAdditive, Var(K::_tkWord, 2, 1));
  TinstMIR* b = Operation(FrameOr, Var(K::_tkWord, 2, 1));
  Close();
  Unranged(FrameShr);
  Close();
  NarrowFrameResults(FFrames, FMir.Items);
  EXPECT_TRUE(a->OwnResult);
  EXPECT_TRUE(b->OwnResult);
}

TEST_F(CodeFrameTest, DestinationWithoutEffectiveSizeIsNeverMarked) {
  Open();
  TinstMIR* add = Operation(FrameAdditive, Var(K::_tkWord, 2));
  Close();
  NarrowFrameResults(FFrames, FMir.Items);
  EXPECT_TRUE(add->OwnResult);
}

TEST_F(CodeFrameTest, FrameWithoutRangeMarksNothing) {
  TSymbol* dest = Var(K::_tkWord, 2, 1);
  TinstMIR* instr = FMir.EmitAdd(dest, Var(K::_tkWord, 2), Var(K::_tkWord, 2));
  PushOperatorFrame(FFrames, FrameAdditive);  // start 0, end -1
  NarrowFrameResults(FFrames, FMir.Items);
  EXPECT_TRUE(instr->OwnResult);
}

TEST_F(CodeFrameTest, RangeStopsAtTheEndOfTheMirList) {
  TinstMIR* add = Operation(FrameAdditive, Var(K::_tkWord, 2, 1));
  SetFrameEnd(FFrames, 50);
  NarrowFrameResults(FFrames, FMir.Items);
  EXPECT_FALSE(add->OwnResult);
}

// Two instructions put in at index 4: the ranges behind them move, one across them grows, one
// ending there and one without a range stay.
TEST_F(CodeFrameTest, InsertedInstructionsShiftTheRangesBehindThem) {
  const std::pair<int32_t, int32_t> before[] = {{0, 4}, {2, 6}, {4, 5}, {6, 8}, {0, -1}};
  const std::pair<int32_t, int32_t> after[] = {{0, 4}, {2, 8}, {6, 7}, {8, 10}, {0, -1}};
  for (auto [start, end] : before) {
    PushOperatorFrame(FFrames, FrameAdditive);
    FFrames.back().Start = start;
    FFrames.back().End = end;
  }
  ShiftFrames(FFrames, 4, 2);
  for (size_t i = 0; i < FFrames.size(); ++i) {
    EXPECT_EQ(FFrames[i].Start, after[i].first) << i;
    EXPECT_EQ(FFrames[i].End, after[i].second) << i;
  }
}

// p^ + w: the frame after a dereference loses the permission, and so do later loads.
TEST_F(CodeFrameTest, DereferenceWithdrawsTheFollowingLoads) {
  PushOperatorFrame(FFrames, FrameDeref);
  PushOperatorFrame(FFrames, FrameDeref);
  PushOperatorFrame(FFrames, FrameLoad);
  PushOperatorFrame(FFrames, FrameAdditive);
  SettleFrameFlags(FFrames);
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(CodeFrameTest, DereferenceOfAGroupWithdrawsTheGroup) {
  PushOperatorFrame(FFrames, FrameDeref);
  Open();
  PushOperatorFrame(FFrames, FrameAdditive);
  Close();
  PushOperatorFrame(FFrames, FrameLoad);
  PushOperatorFrame(FFrames, FrameAdditive);
  SettleFrameFlags(FFrames);
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false, false, false, true}));
}

// A conversion or a call through a pointer withdraws everything before it up to its group's start.
TEST_F(CodeFrameTest, ConversionWithdrawsTheFramesBeforeIt) {
  for (int32_t marker : {FrameConversion, FrameIndirectCall}) {
    SCOPED_TRACE(marker);
    TOptimiztionLst list;
    PushOperatorFrame(list, FrameAdditive);
    PushOperatorFrame(list, FrameOpenMarker);
    PushOperatorFrame(list, FrameAdditive);
    PushOperatorFrame(list, FrameOr);
    PushOperatorFrame(list, marker);
    PushOperatorFrame(list, FrameAdditive);
    SettleFrameFlags(list);
    std::vector<bool> flags;
    for (const auto& f : list) flags.push_back(f.Narrowable);
    EXPECT_EQ(flags, (std::vector<bool>{true, false, false, false, false, true}));
  }
}

}  // namespace
}  // namespace vel
