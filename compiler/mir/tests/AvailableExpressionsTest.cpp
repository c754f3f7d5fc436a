// Which computed values a store ends: every relation between the stored symbol and an operand
// (the same, inside, holding it, sharing an owner, a union, a pointer) reached through the index.
#include "compiler/mir/AvailableExpressions.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "compiler/mir/tests/OptimizerTestSupport.h"

namespace vel {
namespace {

using testing::K;
using testing::O;
using testing::TMirBuilder;

// Instructions live in a deque because the tests compare addresses: appending through Make leaves
// earlier elements where they are, so a reference or a pointer given to the index stays good while
// probes are added.
class AvailableExpressions : public ::testing::Test {
 protected:
  // Appends the instruction to Code but does not put it into the index; a test must call Add for
  // that, which lets the same helper build probes.
  TinstMIR& Make(O op, TSymbol* dest, TSymbol* a, TSymbol* b = nullptr) {
    TinstMIR& instr = Code.emplace_back();
    instr.Kind = TMirInstKind::_mkOperation;
    instr.Op = op;
    instr.Dest = dest;
    instr.Src1 = a;
    instr.Src2 = b;
    return instr;
  }
  TSymbol* Member(const std::string& name, TSymbol* owner, K kind = K::_tkByte) {
    TSymbol* s = Mir.Global(name, kind);
    s->Owner = owner;
    return s;
  }
  // The operation is still found by one equal to it.
  bool Found(const TinstMIR& instr) {
    // The probe gets a destination of its own, so a match has to come from the operator and the
    // operands. The answer is compared by address: an equal but newer operation in the index makes
    // this false too.
    TinstMIR& probe = Make(instr.Op, Mir.Temp("probe"), instr.Src1, instr.Src2);
    probe.Dest->SetTypeKind(instr.Dest->TypeKind);
    probe.Dest->Size = instr.Dest->Size;
    return Available.Latest(probe) == &instr;
  }

  TMirBuilder Mir;
  std::deque<TinstMIR> Code;
  TAvailableExpressions Available;
};

TEST_F(AvailableExpressions, StoresEndWhatTheyMayChange) {
  TSymbol* a = Mir.Global("a");
  TSymbol* b = Mir.Global("b");
  TSymbol* other = Mir.Global("other");
  // The owners form a tree: record holds inner and field, and inner holds deep and deepSibling.
  // The cases below store at one level of it and read at another.
  TSymbol* record = Mir.Global("record", K::_tkRecord);
  TSymbol* inner = Member("inner", record, K::_tkRecord);
  TSymbol* field = Member("field", record);
  TSymbol* deep = Member("deep", inner);
  TSymbol* deepSibling = Member("deepSibling", inner);
  TSymbol* onion = Mir.Global("onion", K::_tkUnion);
  TSymbol* view1 = Member("view1", onion);
  TSymbol* view2 = Member("view2", onion);
  TSymbol* pointee = Mir.Global("pointee");
  pointee->PointerBase = Mir.Global("ptr", K::_tkPointer);

  struct TCase {
    const char* Name;
    TSymbol* Read;
    TSymbol* Stored;
    bool Kept;
  };
  // Kept is false even for separate members of one record: a store into field ends deep + b,
  // although deep sits one level lower, under inner.
  const TCase cases[] = {
      {"the operand itself", a, a, false},
      {"an unrelated variable", a, other, true},
      {"a temporary", a, Mir.Temp("t"), true},
      {"the record holding the operand", field, record, false},
      {"the record holding the operand's record", deep, record, false},
      {"a member of the operand", record, deep, false},
      {"another member of the same record", deep, field, false},
      {"a member of the same inner record", deep, deepSibling, false},
      {"another view of the union", view1, view2, false},
      {"a store through a pointer", a, pointee, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // All cases share one index and the same b, so it is emptied first; otherwise a sum kept by an
    // earlier case would still be in it.
    Available.Clear();
    TinstMIR& sum = Make(O::_moAdd, Mir.Temp("sum"), c.Read, b);
    Available.Add(sum);
    // Checked before the store, so that a miss afterwards can only come from Invalidate.
    ASSERT_TRUE(Found(sum));
    Available.Invalidate(c.Stored);
    EXPECT_EQ(Found(sum), c.Kept);
  }
}

TEST_F(AvailableExpressions, LookUpFindsTheLatestInEitherOrderOfACommutativeOperator) {
  TSymbol* a = Mir.Global("a");
  TSymbol* b = Mir.Global("b");
  TinstMIR& first = Make(O::_moAdd, Mir.Temp("first"), a, b);
  TinstMIR& second = Make(O::_moAdd, Mir.Temp("second"), b, a);
  TinstMIR& difference = Make(O::_moSub, Mir.Temp("difference"), a, b);
  for (TinstMIR* op : {&first, &second, &difference}) Available.Add(*op);
  EXPECT_EQ(Available.Latest(Make(O::_moAdd, Mir.Temp("again"), a, b)), &second);
  // Subtraction does not commute: a - b is in the index, yet b - a must find nothing.
  EXPECT_EQ(Available.Latest(Make(O::_moSub, Mir.Temp("again2"), b, a)), nullptr);
  // Storing into the destination of b + a ends that entry, and the lookup falls back to the older
  // a + b, which must therefore have been kept beside it.
  Available.Invalidate(second.Dest);
  EXPECT_EQ(Available.Latest(Make(O::_moAdd, Mir.Temp("again3"), a, b)), &first);
}

// Addresses outlive stores through pointers (but not one of a whole aggregate); reads through a
// pointer end at any store into a variable.
TEST_F(AvailableExpressions, AddressesAndReadsThroughPointers) {
  TSymbol* a = Mir.Global("a");
  TSymbol* c = Mir.Global("c");
  TSymbol* pointee = Mir.Global("pointee");
  pointee->PointerBase = Mir.Global("ptr", K::_tkPointer);
  // Reached through the same pointer as pointee, but a record instead of a byte; that difference
  // decides below whether addresses survive the store.
  TSymbol* block = Mir.Global("block", K::_tkRecord);
  block->PointerBase = pointee->PointerBase;
  TSymbol* onion = Mir.Global("onion", K::_tkUnion);
  TSymbol* view = Member("view", onion);

  TinstMIR& address = Make(O::_moAddr, Mir.Temp("address", K::_tkPointer), a);
  TinstMIR& viewAddress = Make(O::_moAddr, Mir.Temp("viewAddress", K::_tkPointer), view);
  TinstMIR& lostAddress = Make(O::_moAddr, Mir.Temp("lostAddress", K::_tkPointer), c);
  TinstMIR& read = Make(O::_moDeref, Mir.Temp("read"), pointee->PointerBase);
  for (TinstMIR* op : {&address, &viewAddress, &lostAddress, &read}) Available.Add(*op);

  Available.Invalidate(Mir.Temp("t"));
  EXPECT_TRUE(Found(read));
  Available.Invalidate(a);  // the address of a stays what it was
  EXPECT_TRUE(Found(address));
  EXPECT_FALSE(Found(read));
  Available.Invalidate(Member("view2", onion));
  EXPECT_FALSE(Found(viewAddress));
  // The effect of this store shows late: the address is still found on the next line, but is
  // absent after the store through the pointer, when viewAddress returns.
  Available.Invalidate(lostAddress.Dest);
  EXPECT_TRUE(Found(lostAddress));

  Available.Invalidate(pointee);
  EXPECT_TRUE(Found(address));
  EXPECT_TRUE(Found(viewAddress));  // back from the addresses
  EXPECT_FALSE(Found(lostAddress));
  Available.Invalidate(block);
  EXPECT_FALSE(Found(address));
  // A byte store through the pointer brought viewAddress back earlier; repeating it shows that an
  // address ended by the aggregate store does not return.
  Available.Invalidate(pointee);
  EXPECT_FALSE(Found(address));
}

// A block of thousands of independent operations keeps each of them and ends only the one a
// store reaches.
TEST_F(AvailableExpressions, LongBlockKeepsEveryIndependentOperation) {
  constexpr int Operations = 20000;
  std::vector<TinstMIR*> ops;
  TSymbol* b = Mir.Global("b");
  for (int i = 0; i < Operations; ++i) {
    TinstMIR& op = Make(O::_moXor, Mir.Temp("x" + std::to_string(i)), Mir.Global("v" + std::to_string(i)), b);
    // The store into the destination is reported before the operation is added. In the reverse
    // order it would end the operation just entered.
    Available.Invalidate(op.Dest);
    Available.Add(op);
    ops.push_back(&op);
  }
  // Just operation 5 reads this variable, while b is read by all of them. Neighbours 4 and 6 and
  // both ends of the block are then checked for survival.
  Available.Invalidate(ops[5]->Src1);
  for (const int i : {0, 4, 6, Operations - 1}) EXPECT_TRUE(Found(*ops[static_cast<std::size_t>(i)])) << i;
  EXPECT_FALSE(Found(*ops[5]));
}

}  // namespace
}  // namespace vel
