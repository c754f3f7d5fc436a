// Pointer registers, dereference folding and operand loads.
#include <gtest/gtest.h>

#include "compiler/mir/tests/OptimizerTestSupport.h"

namespace vel {
namespace {

using testing::K;
using testing::O;
using testing::Texts;
using testing::TMirBuilder;

// `*T0 := v` with T0 := addr(table) + i.
struct TStore {
  // The temporary itself: the register it was given shows in its Name and Address after
  // optimisation.
  TSymbol* Pointer = nullptr;
  // Stands for *T0: it has no storage of its own and is reached through PointerBase.
  TSymbol* Target = nullptr;
};

TStore EmitStore(TMirBuilder& b, bool callBetween) {
  TStore s;
  TSymbol* table = b.Global("table", K::_tkArray);
  table->Size = 8;
  s.Pointer = b.Temp("T0", K::_tkPointer);
  // The size comes from the device's machine, and T1 takes the same, so the addition works on
  // pointers of one width.
  s.Pointer->Size = b.Mir->PointerSizeOf(s.Pointer);
  TSymbol* address = b.Temp("T1", K::_tkPointer);
  address->Size = s.Pointer->Size;
  b.Op(O::_moAddr, address, table);
  b.Op(O::_moAdd, s.Pointer, address, b.Global("i"));
  // The word multiplication is a run-time routine placed between T0's definition and its use, so
  // T0 has to survive a call.
  if (callBetween)
    b.Op(O::_moMul, b.Global("m", K::_tkWord), b.Global("w", K::_tkWord), b.Global("z", K::_tkWord));
  s.Target = b.Symbol("T0_obj", K::_tkByte, TScopeClass::_scpNone);
  s.Target->PointerBase = s.Pointer;
  b.Copy(s.Target, b.Global("v"));
  return s;
}

TEST(OptimizerPointers, StoresGoThroughThePointerRegister) {
  struct TCase {
    const char* Device;
    const char* Name;
    int32_t Address;
    // Expected low two bits of FsrMask: 1 goes with FSR, 2 with FSR1L.
    int32_t FsrMask;
  };
  const TCase cases[] = {
      {"P16F877A", "FSR", 4, 1},
      {"P16F1937", "FSR1L", 6, 2},
      {"P18F4520", "FSR1L", 0xFE1, 2},
      {"P18F26K42", "FSR1L", 0x3FE1, 2},  // RAM beyond 4 KB: the high address bits
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    TMirBuilder b(c.Device);
    b.Begin("main");
    const TStore store = EmitStore(b, false);
    b.End();
    b.Optimize(0);
    // The optimiser binds the temporary to the register by rewriting the symbol, so the checks
    // read the symbol that EmitStore returned.
    EXPECT_EQ(store.Pointer->Name, c.Name);
    EXPECT_EQ(store.Pointer->Address, c.Address);
    EXPECT_EQ(store.Pointer->ScopeClass, TScopeClass::_scpGlobal);
    EXPECT_EQ(b.Routine->FuncPart->FsrMask & 3, c.FsrMask);
  }
}

TEST(OptimizerPointers, CodeThatCallsOutKeepsThePointerInATemporary) {
  TMirBuilder b;
  b.Begin("main");
  const TStore store = EmitStore(b, true);
  b.End();
  b.Optimize(0);
  // It lives across the run-time routine's call: in the frame.
  EXPECT_EQ(store.Pointer->Name, "?FLOC_main+0");
}

// T0 := *p followed by x := T0 + y must become the single instruction x := [p] + y.
TEST(OptimizerPointers, DereferencesFoldIntoTheirUser) {
  struct TCase {
    const char* Device;
    bool OtherOperandThroughPointer;
    bool Folded;
  };
  const TCase cases[] = {
      {"P16F877A", false, true},
      {"P16F877A", true, false},  // PIC16: one operand through a pointer at most
      {"P18F4520", true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + (c.OtherOperandThroughPointer ? " with a second pointer" : ""));
    TMirBuilder b(c.Device);
    b.Begin("main");
    TSymbol* byteType = b.Symbol("byte", K::_tkByte, TScopeClass::_scpNone);
    auto pointer = [&](const std::string& name) {
      TSymbol* p = b.Global(name, K::_tkPointer);
      p->Size = 2;
      p->IsPointer = true;
      p->TypeLink = byteType;
      return p;
    };
    TSymbol* p = pointer("p");
    TSymbol* object = b.Symbol("p_obj", K::_tkByte, TScopeClass::_scpNone);
    object->PointerBase = p;
    TSymbol* value = b.Temp("T0");
    TinstMIR* deref = b.Op(O::_moDeref, value, p);
    // The dereference names the object it reads; folding puts that object in the place of T0 in
    // the addition.
    deref->PtrSym = object;
    TSymbol* other = b.Global("y");
    if (c.OtherOperandThroughPointer) {
      other = b.Symbol("q_obj", K::_tkByte, TScopeClass::_scpNone);
      other->PointerBase = pointer("q");
    }
    b.Op(O::_moAdd, b.Field("x"), value, other);
    b.End();
    b.Optimize(0);
    const std::vector<std::string> body = Texts(b.Body());
    // Folded takes both a single remaining instruction and [_p] as the first operand; the size is
    // tested first because body[0] needs a line.
    const bool folded = body.size() == 1 && body[0].find("[_p] + ") != std::string::npos;
    EXPECT_EQ(folded, c.Folded) << ::testing::PrintToString(body);
  }
}

TEST(OptimizerLoads, OperandsTakeTheShapesTheGeneratorsAccept) {
  struct TCase {
    const char* Name;
    const char* Device;
    O Op;
    K Dest, First, Second;
    bool FirstConstant, SecondConstant;
    std::vector<std::string> Body;
  };
  // An operand that cannot be used in place is loaded into R0 first, at the width the operation
  // needs: the shift count takes one byte, while the second of two byte constants takes two, for a
  // word sum. On PIC16 a dword plus a byte keeps the constant in place, but a longint plus a
  // signed short loads it as four bytes.
  const TCase cases[] = {
      {"shift count",
       "P16F877A",
       O::_moShl,
       K::_tkWord,
       K::_tkWord,
       K::_tkByte,
       false,
       true,
       {"\tR0 <1> <- 3", "\t_d <2> <-  _a shl R0"}},
      {"two constants",
       "P16F877A",
       O::_moAdd,
       K::_tkWord,
       K::_tkByte,
       K::_tkByte,
       true,
       true,
       {"\tR0 <2> <- 3", "\t_d <2> <-  3 + R0"}},
      {"dword plus a byte, PIC16",
       "P16F877A",
       O::_moAdd,
       K::_tkDword,
       K::_tkByte,
       K::_tkDword,
       false,
       true,
       {"\t_d <4> <-  _a + 3"}},
      {"longint plus a short, PIC16",
       "P16F877A",
       O::_moAdd,
       K::_tkLongint,
       K::_tkShort,
       K::_tkLongint,
       false,
       true,
       {"\tR0 <4> <- 3", "\t_d <4> <-  _a + R0"}},
      {"dword plus a byte, PIC18",
       "P18F4520",
       O::_moAdd,
       K::_tkDword,
       K::_tkByte,
       K::_tkDword,
       false,
       true,
       {"\t_d <4> <-  _a + 3"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMirBuilder b(c.Device);
    b.Begin("main");
    TSymbol* a = c.FirstConstant ? b.Const(3, c.First) : b.Global("a", c.First);
    TSymbol* s = c.SecondConstant ? b.Const(3, c.Second) : b.Global("s", c.Second);
    b.Op(c.Op, b.Global("d", c.Dest), a, s);
    b.End();
    b.Optimize(0);
    EXPECT_EQ(Texts(b.Body()), c.Body);
  }
}

TEST(OptimizerLoads, WideComparisons) {
  TMirBuilder b;
  b.Begin("main");
  TSymbol* p = b.Global("p", K::_tkPointer);
  TSymbol* object = b.Symbol("p_obj", K::_tkWord, TScopeClass::_scpNone);
  object->PointerBase = p;
  TSymbol* w = b.Global("w", K::_tkWord);
  // Midx sets the width compared: 1 is a word, 2 a dword, as in TMirRunner::Width. The object
  // behind p is loaded into R0 for both word comparisons. At width 2 the byte x is widened into
  // four bytes of R0, while y stays in memory.
  b.Op(O::_moLt, b.Field("r1"), object, w)->Midx = 1;
  b.Op(O::_moGt, b.Field("r2"), object, w)->Midx = 1;
  b.Op(O::_moLt, b.Field("r3"), b.Global("x"), b.Global("y"))->Midx = 2;  // dword of two bytes
  b.End();
  b.Optimize(0);
  EXPECT_EQ(Texts(b.Body()),
            (std::vector<std::string>{"\tR0 <2> <- [_p]", "\t_r1 <1> <-  R0 < _w", "\tR0 <2> <- [_p]",
                                      "\t_r2 <1> <-  R0 > _w", "\tR0 <4> <- _x", "\t_r3 <1> <-  R0 < _y"}));
  // The whole mask is compared here, so no bit but the lowest may be set.
  EXPECT_EQ(b.Routine->FuncPart->FsrMask, 1);
}

}  // namespace
}  // namespace vel
