/*
 * Builds symbols by hand and calls the compiler's selection steps on them directly, without any
 * source text: indexing, bits, fields, casts and dereference. Where the place is known at compile
 * time the result is a symbol derived from another, with Owner naming its base. Each test gets its
 * own compiler from the fixture, so the messages that Texts returns come from that test alone.
 */
#include <gtest/gtest.h>

#include "compiler/core/tests/OperandTestCompiler.h"
#include "compiler/frontend/symbols/SymbolTexts.h"

namespace vel {
namespace {

using K = TSymbolTypeKind;

class PascalCompilerDesignatorsTest : public ::testing::Test {
 protected:
  // Both bounds count toward the size: a word array 0..9 takes 2 * (9 - 0 + 1) = 20 bytes. The
  // element symbol hangs on TypeLink.
  TSymbol* Array(K element, int32_t elementSize, int32_t low, int32_t high, const std::string& name) {
    TSymbol* type = C.Var(element, elementSize, "e");
    TSymbol* array = C.Var(K::_tkArray, elementSize * (high - low + 1), name);
    array->TypeLink = type;
    array->ArrayPart = std::make_unique<TArrayContent>();
    array->ArrayPart->SetLow(low);
    array->ArrayPart->SetHigh(high);
    return array;
  }

  TOperandTestCompiler C;
};

// arr[3] of a global word array: no code, the same memory six bytes further.
TEST_F(PascalCompilerDesignatorsTest, ConstantIndexGivesADerivedElement) {
  TSymbol* arr = Array(K::_tkWord, 2, 0, 9, "arr");
  arr->MemorySpace = TMemorySpace::_msData;
  // An unchanged count after the call proves that no instruction was added.
  const int before = C.FMir->Count();
  TSymbol* element = C.NewElementSymbol(arr, 3);
  EXPECT_EQ(element->AsmName, "_arr+6");
  EXPECT_EQ(element->MemberOffset, 6);
  EXPECT_EQ(element->Owner, arr);
  EXPECT_EQ(element->TypeKind, K::_tkWord);
  EXPECT_EQ(element->Size, 2);
  EXPECT_EQ(element->ScopeClass, TScopeClass::_scpGlobal);
  EXPECT_EQ(element->MemorySpace, TMemorySpace::_msData);
  EXPECT_EQ(C.FMir->Count(), before);
  EXPECT_EQ(C.RootOwner(element), arr);
}

TEST_F(PascalCompilerDesignatorsTest, RepeatedSelectionKeepsOneOffset) {
  TSymbol* s = C.Var(K::_tkByte, 1, "x");
  C.AddNameOffset(s, 2);
  C.AddNameOffset(s, 3);
  // The offsets are summed, 2 + 3 = 5, and the name shows the sum instead of growing to "_x+2+3".
  EXPECT_EQ(s->AsmName, "_x+5");
  EXPECT_EQ(s->MemberOffset, 5);
}

TEST_F(PascalCompilerDesignatorsTest, BitOfAVariable) {
  TSymbol* w = C.Var(K::_tkWord, 2, "w");
  // Bit 12 lies in byte 12 div 8 = 1 as bit 12 mod 8 = 4. Both names show the bit within its byte;
  // the byte itself is kept in MemberOffset.
  TSymbol* bit = C.NewBitSymbol(w, 12);
  EXPECT_EQ(bit->MemberOffset, 1);
  EXPECT_EQ(bit->BitNumber, 4);
  EXPECT_EQ(bit->Name, "w.b4");
  EXPECT_EQ(bit->AsmName, "_w.b4");
  EXPECT_EQ(bit->TypeKind, K::_tkSbit);
  EXPECT_EQ(bit->Size, 0);
  EXPECT_EQ(bit->Owner, w);
  EXPECT_EQ(bit->StorageClass, TStorageClass::_scNone);
}

TEST_F(PascalCompilerDesignatorsTest, ConstantBitTests) {
  TSymbol* five = C.NewIntegerConstant(5);
  // 5 is binary 101, so bit 0 is set and bit 1 is clear. The constant is a byte, which makes bit 8
  // the first one out of range; a negative number is refused for variables too. A refused test
  // returns null and leaves one message.
  EXPECT_EQ(C.CompileBitTest(five, C.NewIntegerConstant(0))->Value, 1);
  EXPECT_EQ(C.CompileBitTest(five, C.NewIntegerConstant(1))->Value, 0);
  EXPECT_EQ(C.CompileBitTest(five, C.NewIntegerConstant(8)), nullptr);
  EXPECT_EQ(C.CompileBitTest(five, C.NewIntegerConstant(-1)), nullptr);
  EXPECT_EQ(C.CompileBitTest(C.Var(K::_tkByte, 1, "b"), C.NewIntegerConstant(-1)), nullptr);
  EXPECT_EQ(C.Texts(), (std::vector<std::string>{"305 Argument is out of range \"8\"",
                                                 "305 Argument is out of range \"-1\"",
                                                 "305 Argument is out of range \"-1\""}));
}

TEST_F(PascalCompilerDesignatorsTest, MembersStartAtTheirAlignment) {
  TSymbol* first = C.Var(K::_tkByte, 1, "a");
  TSymbol* second = C.Var(K::_tkWord, 2, "b");
  second->Alignment = 2;
  TSymbol* third = C.Var(K::_tkByte, 1, "c");
  const TSymbolList members{first, second, third};
  EXPECT_EQ(TOperandTestCompiler::MemberOffsetOf(members, first), 0);
  // a fills byte 0, b skips byte 1 to reach its alignment of 2, and c follows b directly at 2 + 2
  // = 4.
  EXPECT_EQ(TOperandTestCompiler::MemberOffsetOf(members, second), 2);
  EXPECT_EQ(TOperandTestCompiler::MemberOffsetOf(members, third), 4);
}

TEST_F(PascalCompilerDesignatorsTest, FieldOfARecord) {
  TSymbol* record = C.Var(K::_tkRecord, 3, "r");
  TSymbol* member = C.Var(K::_tkWord, 2, "f");
  TSymbol* field = C.NewFieldSymbol(record, member, 1);
  EXPECT_EQ(field->Name, "f");
  // The field keeps the member's own name, but its assembler name is the record's plus the offset
  // passed in.
  EXPECT_EQ(field->AsmName, "_r+1");
  EXPECT_EQ(field->TypeKind, K::_tkWord);
  EXPECT_EQ(field->Owner, record);
}

TEST_F(PascalCompilerDesignatorsTest, IndexTypeFitsTheBounds) {
  struct TCase {
    int32_t Low, High;
    K Kind;
  };
  // A range without negative values takes the smallest unsigned type, any other the smallest
  // signed one. -1..128 needs an integer since a short ends at 127, and -1..40000 a longint since
  // an integer ends at 32,767.
  const TCase cases[] = {
      {0, 255, K::_tkByte},     {0, 256, K::_tkWord},       {1, 65535, K::_tkWord},
      {0, 70000, K::_tkDword},  {-128, 127, K::_tkShort},   {-1, 128, K::_tkInteger},
      {-129, 0, K::_tkInteger}, {-40000, 0, K::_tkLongint}, {-1, 40000, K::_tkLongint},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Low) + ".." + std::to_string(c.High));
    EXPECT_EQ(C.IndexTypeFor(Array(K::_tkByte, 1, c.Low, c.High, "a"))->TypeKind, c.Kind);
  }
  // An unsigned index also holds the byte offset of the last element.
  EXPECT_EQ(C.IndexTypeFor(Array(K::_tkWord, 2, 0, 127, "w"))->TypeKind, K::_tkByte);
  // The last word starts at byte 159 * 2 = 318, beyond a byte. Four-byte elements 10..100 pass 255
  // even counted from the low bound: 90 * 4 = 360.
  EXPECT_EQ(C.IndexTypeFor(Array(K::_tkWord, 2, 0, 159, "w"))->TypeKind, K::_tkWord);
  EXPECT_EQ(C.IndexTypeFor(Array(K::_tkLongint, 4, 10, 100, "l"))->TypeKind, K::_tkWord);
  EXPECT_EQ(C.IndexTypeFor(C.Var(K::_tkByte, 1, "b")), nullptr);
}

TEST_F(PascalCompilerDesignatorsTest, CastsOfConstantsFold) {
  TSymbol* target = C.NewTempSymbol();
  target->SetTypeKind(K::_tkInteger);
  target->Size = 2;
  UpdateStorageType(*target);
  // False means that no code is needed. The fraction is dropped, 3.7 to 3; further down $1FF keeps
  // its low byte $FF, and $FF read as a signed byte is -1.
  EXPECT_FALSE(C.PrepareCast(target, C.NewRealConstant(3.7)));
  EXPECT_EQ(target->Kind, TSymbolKind::_skLiteralConstant);
  EXPECT_EQ(target->Value, 3);
  TSymbol* b = C.NewTempSymbol();
  EXPECT_FALSE(C.PrepareCast(b, C.NewIntegerConstant(0x1FF)));
  EXPECT_EQ(b->Value, 0xFF);
  TSymbol* s = C.NewTempSymbol();
  s->SetTypeKind(K::_tkShort);
  UpdateStorageType(*s);
  EXPECT_FALSE(C.PrepareCast(s, C.NewIntegerConstant(0xFF)));
  EXPECT_EQ(s->Value, -1);
}

// byte(w) is a view of w's low byte; word(b) needs code.
TEST_F(PascalCompilerDesignatorsTest, CastsOfVariables) {
  TSymbol* w = C.Var(K::_tkWord, 2, "w");
  TSymbol* view = C.NewTempSymbol();
  EXPECT_FALSE(C.PrepareCast(view, w));
  EXPECT_EQ(view->Owner, w);
  EXPECT_EQ(view->ScopeClass, TScopeClass::_scpNone);
  EXPECT_EQ(view->AsmName, "_w");
  EXPECT_EQ(view->Size, 1);
  TSymbol* wide = C.NewTempSymbol();
  wide->SetTypeKind(K::_tkWord);
  wide->Size = 2;
  // Widening has to fill an upper byte, and a dword needs converting to a real although both take
  // four bytes, so neither can be a mere view.
  EXPECT_TRUE(C.PrepareCast(wide, C.Var(K::_tkByte, 1, "b")));
  TSymbol* real = C.NewTempSymbol();
  real->SetTypeKind(K::_tkReal);
  real->Size = 4;
  EXPECT_TRUE(C.PrepareCast(real, C.Var(K::_tkDword, 4, "d")));
}

TEST_F(PascalCompilerDesignatorsTest, DereferenceOfAPointerVariable) {
  TSymbol* target = C.Var(K::_tkWord, 2, "t");
  TSymbol* p = C.Var(K::_tkPointer, 2, "p");
  p->TypeLink = target;
  p->IsPointer = true;
  TSymbol* d = C.NewPointerTarget(p);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->PointerBase, p);
  EXPECT_EQ(d->Size, 2);
  EXPECT_EQ(d->Kind, TSymbolKind::_skVariable);
  C.NewPointerTarget(C.Var(K::_tkByte, 1, "b"));
  EXPECT_EQ(C.Texts(),
            (std::vector<std::string>{"341 Operator \"^\" not applicable to these operands \"_b\""}));
}

}  // namespace
}  // namespace vel
