/*
 * Checks the instruction records and the list operations on them with hand-built instructions and
 * no emitting machine. Instructions point to symbols that local owning pointers keep, so those
 * symbols must outlive the check. Insertions and deletions are first noted by position and then
 * applied together, with the positions meaning places in the list before the change. The block
 * tests likewise work on indexes, counted from the routine's begin marker at 0.
 */
#include "compiler/mir/Mir.h"

#include <gtest/gtest.h>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/mir/Optimizer.h"

namespace vel {
namespace {

// Size 1 gives a byte and any other size a word, including the 0 used for routines. The caller
// owns the symbol and must keep it while an instruction refers to it.
std::unique_ptr<TSymbol> Var(const std::string& asmName, int32_t size) {
  auto s = std::make_unique<TSymbol>();
  s->Name = asmName;
  s->AsmName = asmName;
  s->SetKind(TSymbolKind::_skVariable);
  s->SetTypeKind(size == 1 ? TSymbolTypeKind::_tkByte : TSymbolTypeKind::_tkWord);
  s->Size = size;
  return s;
}

// No name is set, so the listing has just the value to print. The size stays 1 whatever the value.
std::unique_ptr<TSymbol> Literal(int64_t value) {
  auto s = std::make_unique<TSymbol>();
  s->SetKind(TSymbolKind::_skLiteralConstant);
  s->SetTypeKind(TSymbolTypeKind::_tkByte);
  s->Size = 1;
  s->Value = value;
  return s;
}

std::unique_ptr<TinstMIR> Instr(TMirInstKind kind, TMirOperator op = TMirOperator::_moNone) {
  auto i = std::make_unique<TinstMIR>();
  i->Kind = kind;
  i->Op = op;
  return i;
}

TEST(Mir, ListsEachInstructionKind) {
  auto a = Var("_a", 1), b = Var("_b", 2), c = Var("_c", 1), k = Literal(5);
  auto routine = Var("_main", 0);
  auto ptr = Var("_p", 2);
  auto viaPtr = Var("", 1);
  viaPtr->PointerBase = ptr.get();
  auto callee = Var("_f", 0);
  // This symbol has a name of its own, _g, but the call is listed as (*_p): the pointer it is
  // reached through wins over the name.
  auto viaCallPtr = Var("_g", 0);
  viaCallPtr->PointerBase = ptr.get();

  struct TCase {
    const char* Name;
    std::unique_ptr<TinstMIR> I;
    std::string Text;
  };
  std::vector<TCase> cases;
  // A case owns its instruction and cannot be copied, so cases are moved in one at a time instead
  // of being listed in braces.
  auto add = [&](const char* name, std::unique_ptr<TinstMIR> i, std::string text) {
    cases.push_back({name, std::move(i), std::move(text)});
  };
  {
    auto i = Instr(TMirInstKind::_mkOperation, TMirOperator::_moAdd);
    i->Dest = a.get(), i->Src1 = b.get(), i->Src2 = k.get();
    add("binary", std::move(i), "\t_a <1> <-  _b + 5   (midx: 0)");
  }
  {
    auto i = Instr(TMirInstKind::_mkOperation, TMirOperator::_moOr);
    i->Dest = a.get(), i->Src1 = b.get(), i->Src2 = c.get(), i->Midx = 1;
    add("or", std::move(i), "\t_a <1> <-  _b | _c   (midx: 1)");
  }
  {
    auto i = Instr(TMirInstKind::_mkOperation, TMirOperator::_moBitNot);
    i->Dest = a.get(), i->Src1 = c.get();
    add("unary", std::move(i), "\t_a <1> <- ~_c   (midx: 0)");
  }
  {
    auto i = Instr(TMirInstKind::_mkOperation, TMirOperator::_moCopy);
    i->Dest = viaPtr.get(), i->Src1 = c.get();
    add("copy through pointer", std::move(i), "\t[_p] <1> <- _c   (midx: 0)");
  }
  {
    auto i = Instr(TMirInstKind::_mkOperation, TMirOperator::_moPhi);
    // An argument may be null and is then listed as nil.
    i->Dest = a.get(), i->PhiArgs = {b.get(), nullptr};
    add("phi", std::move(i), "\t_a <1> <-  Phi(_b, nil)   (midx: 0)");
  }
  {
    // For an operator without text the listing stops after the destination, and the source is left
    // out even though it is set.
    auto i = Instr(TMirInstKind::_mkOperation, TMirOperator::_moOp28);
    i->Dest = a.get(), i->Src1 = c.get();
    add("operator without text", std::move(i), "\t_a <1>   (midx: 0)");
  }
  {
    auto i = Instr(TMirInstKind::_mkGoto);
    i->Target = 7;
    add("goto", std::move(i), "\tgoto\t7   (midx: 0)");
  }
  {
    auto i = Instr(TMirInstKind::_mkCondGoto, TMirOperator::_moNot);
    i->Src1 = a.get(), i->Target = 3;
    add("jump if false", std::move(i), "\tif (!_a) then goto 3   (midx: 0)");
  }
  {
    // In a conditional jump the copy operator stands for a plain test for true, as _moNot does for
    // false; neither is printed as an assignment.
    auto i = Instr(TMirInstKind::_mkCondGoto, TMirOperator::_moCopy);
    i->Src1 = a.get(), i->Target = 3;
    add("jump if true", std::move(i), "\tif (_a) then goto 3   (midx: 0)");
  }
  {
    auto i = Instr(TMirInstKind::_mkCondGoto, TMirOperator::_moLe);
    i->Src1 = a.get(), i->Src2 = k.get(), i->Target = 4;
    add("compare jump", std::move(i), "\tif ( _a <= 5) then goto 4   (midx: 0)");
  }
  {
    auto i = Instr(TMirInstKind::_mkCall);
    i->Src1 = callee.get();
    add("call", std::move(i), "\tCALL _f   (midx: 0)");
  }
  {
    auto i = Instr(TMirInstKind::_mkCall);
    i->Src1 = viaCallPtr.get();
    add("call through pointer", std::move(i), "\tCALL (*_p)   (midx: 0)");
  }
  add("return", Instr(TMirInstKind::_mkReturn), "\treturn   (midx: 0)");
  {
    auto i = Instr(TMirInstKind::_mkLabel);
    i->Target = 12;
    add("label", std::move(i), "12:   (midx: 0)");
  }
  {
    auto i = Instr(TMirInstKind::_mkRoutineBegin);
    i->Src1 = routine.get();
    add("routine begin", std::move(i), "_main:\r\n  begin   (midx: 0)");
  }
  add("routine end", Instr(TMirInstKind::_mkRoutineEnd), "  end\r\n   (midx: 0)");
  {
    auto i = Instr(TMirInstKind::_mkAsm);
    i->Target = 2;
    i->Midx = 1;
    add("asm", std::move(i), "\tasm: 2   (midx: 1)");
  }
  add("logical end", Instr(TMirInstKind::_mkLogicalEnd), "tmi: LogicalEnd   (midx: 0)");
  {
    auto i = Instr(TMirInstKind::_mkPop);
    i->Dest = b.get();
    add("pop", std::move(i), "\t_b <2> <- POP   (midx: 0)");
  }
  {
    auto i = Instr(TMirInstKind::_mkInitialize);
    i->Dest = a.get();
    add("initialize", std::move(i), "\t_a <-initialize(nil)   (midx: 0)");
  }
  add("boundary", Instr(TMirInstKind::_mkBoundary), "   (midx: 0)");
  {
    auto i = Instr(TMirInstKind::_mkOperation, TMirOperator::_moCopy);
    // Midx is set to 0 but 1 is listed: once the result is redirected, the index comes from the
    // destination's size, here 2 - 1.
    i->Dest = b.get(), i->Src1 = c.get(), i->OwnResult = false, i->Midx = 0;
    add("optimized to dest", std::move(i), "\t_b <2> <- _c  [Optimized To Dest]   (midx: 1)");
  }

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InstToMIRText(*c.I), c.Text);
  }
}

TEST(Mir, OperandTexts) {
  auto type = Var("_TMyType", 2);
  auto typed = Literal(1);
  // A literal with a type link is listed by the type's name after #. When the type has no name, as
  // with typed2, the literal's own name in brackets takes its place.
  typed->AsmName = "_c1";
  typed->TypeLink = type.get();
  auto unnamedType = Var("", 2);
  auto typed2 = Literal(1);
  typed2->AsmName = "_c2";
  typed2->TypeLink = unnamedType.get();
  std::unique_ptr<TSymbol> real = CreateRealConstSymbol(1.0);
  auto negative = Literal(-3);
  auto target = Var("_target", 1);
  auto alias = Var("", 1);
  // With no name of its own, the alias is listed under its owner's name.
  alias->Owner = target.get();

  EXPECT_EQ(SymbolToMIRText(nullptr), "nil");
  EXPECT_EQ(SymbolToMIRText(typed.get()), "#_TMyType");
  EXPECT_EQ(SymbolToMIRText(typed2.get()), "#[_c2]");
  EXPECT_EQ(SymbolToMIRText(real.get()), "1.000000E+000");
  EXPECT_EQ(SymbolToMIRText(negative.get()), "-3");
  EXPECT_EQ(SymbolToMIRText(alias.get()), "_target");
}

TEST(Mir, EffectiveTypeIndexFollowsDestinationOnceRedirected) {
  auto dest = Var("_d", 4);
  TinstMIR i;
  i.Dest = dest.get();
  i.Midx = 5;
  EXPECT_EQ(i.GetMidx(), 5);
  // The stored 5 no longer counts after this; the index is the destination's size less one, 4 - 1
  // = 3. Setting EffectiveSize to 2 then overrides Size and gives 1.
  i.OwnResult = false;
  EXPECT_EQ(i.GetMidx(), 3);
  dest->EffectiveSize = 2;
  EXPECT_EQ(i.GetMidx(), 1);
}

// Builds a routine whose body kinds are given; returns the block ranges.
std::vector<std::pair<int, int>> Blocks(const std::vector<TMirInstKind>& body) {
  // The begin marker takes index 0, so body element k sits at index k + 1. The ranges are returned
  // as plain numbers because the code list ends with this function.
  TMirList code;
  code.push_back(Instr(TMirInstKind::_mkRoutineBegin));
  for (TMirInstKind k : body) code.push_back(Instr(k));
  code.push_back(Instr(TMirInstKind::_mkRoutineEnd));
  TOptimRoutine routine;
  routine.Code = &code;
  routine.BeginIndex = 0;
  routine.EndIndex = static_cast<int32_t>(code.size()) - 1;
  BuildBasicBlocks(routine);
  std::vector<std::pair<int, int>> result;
  for (const TBasicBlock& b : routine.Blocks) result.emplace_back(b.FirstIndex, b.LastIndex);
  return result;
}

TEST(Mir, SplitsRoutinesIntoBasicBlocks) {
  using K = TMirInstKind;
  using R = std::vector<std::pair<int, int>>;
  struct TCase {
    const char* Name;
    std::vector<TMirInstKind> Body;
    R Expected;
  };
  // The begin marker forms a block by itself and the end marker belongs to none. For goto then
  // label, the indexes are begin 0, operation 1, goto 2, label 3, operation 4: the goto closes {1,
  // 2} and the label opens {3, 4}. Trailers are an exception, joining the block before them even
  // after a goto. A body that is empty or all trailers yields no blocks, not even one for the
  // begin marker.
  const TCase cases[] = {
      {"empty routine", {}, {}},
      {"straight line", {K::_mkOperation, K::_mkOperation}, {{0, 0}, {1, 2}}},
      {"two labels in a row", {K::_mkLabel, K::_mkLabel, K::_mkOperation}, {{0, 0}, {1, 1}, {2, 3}}},
      {"goto then label",
       {K::_mkOperation, K::_mkGoto, K::_mkLabel, K::_mkOperation},
       {{0, 0}, {1, 2}, {3, 4}}},
      {"after a conditional goto",
       {K::_mkCondGoto, K::_mkOperation, K::_mkReturn, K::_mkOperation},
       {{0, 0}, {1, 1}, {2, 3}, {4, 4}}},
      {"after boundary and block end",
       {K::_mkBoundary, K::_mkBlockEnd, K::_mkCall},
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"trailers join the last block",
       {K::_mkOperation, K::_mkGoto, K::_mkTrailer, K::_mkTrailer},
       {{0, 0}, {1, 4}}},
      {"only trailers", {K::_mkTrailer, K::_mkTrailer}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Blocks(c.Body), c.Expected);
  }
}

TEST(Mir, SortedInsertionAppliesHighestPositionFirstKeepingEqualPositionsInOrder) {
  TMirList list;
  for (int i = 0; i < 10; ++i) {
    list.push_back(Instr(TMirInstKind::_mkLabel));
    list.back()->Target = i;
  }
  TSortedInsertList pending;
  int tag = 100;
  // Tags 100, 101 and 102 go to positions 5, 2 and 5, so the two entries for 5 can be told apart
  // afterwards.
  for (int pos : {5, 2, 5}) {
    auto item = std::make_unique<TInsertItem>();
    item->Item = Instr(TMirInstKind::_mkGoto);
    item->Item->Target = tag++;
    item->Position = pos;
    pending.Add(std::move(item));
  }
  ASSERT_EQ(pending.Count(), 3);
  // Add keeps the queue in ascending position, though 2 was added second.
  EXPECT_EQ(pending.Items[0]->Position, 2);
  // Working from the highest position down leaves the lower ones valid: inserting at 5 first does
  // not move the place meant by 2.
  pending.InsertIntoMIR(list);

  std::vector<int> targets;
  for (const auto& i : list) targets.push_back(i->Target);
  // An instruction goes in front of the one that held its position: 101 before label 2, then 100
  // and 102 before label 5 in the order they were added.
  EXPECT_EQ(targets, (std::vector<int>{0, 1, 101, 2, 3, 4, 100, 102, 5, 6, 7, 8, 9}));
  EXPECT_EQ(pending.Count(), 3);  // applying does not empty the queue
}

TEST(Mir, SortedInsertionClampsPositionsOutsideTheList) {
  TMirList list;
  for (int i = 0; i < 4; ++i) {
    list.push_back(Instr(TMirInstKind::_mkLabel));
    list.back()->Target = i;
  }
  TSortedInsertList pending;
  // Past the end each lands at the end as it stood when it was placed, highest position first.
  for (int pos : {-3, 6, 4, 5, 0}) {
    auto item = std::make_unique<TInsertItem>();
    item->Item = Instr(TMirInstKind::_mkGoto);
    item->Item->Target = 100 + pos;
    item->Position = pos;
    pending.Add(std::move(item));
  }
  pending.InsertIntoMIR(list);

  std::vector<int> targets;
  for (const auto& i : list) targets.push_back(i->Target);
  // With 4 labels, position 6 goes first and lands at index 4. Position 5 is then the new end, so
  // 105 follows 106; position 4 puts 104 ahead of both. At the front, 100 is placed at 0, and -3
  // is raised to 0 and lands before it as 97.
  EXPECT_EQ(targets, (std::vector<int>{97, 100, 0, 1, 2, 3, 104, 106, 105}));
}

TEST(Mir, DeleteNotedTakesEachNotedInstructionOnce) {
  TMirList list;
  for (int i = 0; i < 8; ++i) {
    list.push_back(Instr(TMirInstKind::_mkLabel));
    list.back()->Target = i;
  }
  Toptimizer optimizer;
  optimizer.Code = &list;
  // Indexes may come unsorted and repeated, and they refer to the list before any deletion. With
  // valid indexes 0 to 7, this removes 1, 3, 6 and 7; the second 6 must not take a neighbour with
  // it.
  optimizer.DeleteIndexes = {6, 1, -1, 6, 8, 3, 7};  // out of range: ignored
  optimizer.DeleteNoted();

  std::vector<int> targets;
  for (const auto& i : list) targets.push_back(i->Target);
  EXPECT_EQ(targets, (std::vector<int>{0, 2, 4, 5}));
  // The noted indexes are cleared once applied, unlike the insertion queue, so a second call would
  // not delete from the shortened list.
  EXPECT_TRUE(optimizer.DeleteIndexes.empty());
}

TEST(Mir, SortedInsertionOfCodeRecordsLeavesOwnershipWithTheCaller) {
  // The vector gets its full size here and never grows, so the addresses taken from it below stay
  // valid.
  std::vector<TCodeStruct> records(6);
  std::vector<TCodeStruct*> list;
  for (size_t i = 0; i < 4; ++i) list.push_back(&records[i]);
  TSortedInsertList pending;
  for (size_t k : {4u, 5u}) {
    auto item = std::make_unique<TInsertItemBase>();
    item->Code = &records[k];
    // Position 4 equals the length of the list and means append; position 0 puts the other record
    // in front.
    item->Position = k == 4 ? 4 : 0;
    pending.Add(std::move(item));
  }
  pending.InsertInto(list);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list.front(), &records[5]);
  EXPECT_EQ(list.back(), &records[4]);
}

TEST(Mir, DefUsesRecordsEachInstructionOnce) {
  TinstMIR a, b;
  TDefUsesObjs uses;
  uses.AddUse(&a, 3);
  uses.AddUse(&b, 4);
  // The repeat at 9 is dropped whole: a keeps its first position, 3, and the two lists stay in
  // step, entry by entry.
  uses.AddUse(&a, 9);
  EXPECT_EQ(uses.Uses, (std::vector<TinstMIR*>{&a, &b}));
  EXPECT_EQ(uses.Positions, (std::vector<int32_t>{3, 4}));
}

}  // namespace
}  // namespace vel
