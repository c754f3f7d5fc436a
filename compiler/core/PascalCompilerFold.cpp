// Constant folding, string constants and elements of typed constants.
#include <cmath>
#include <cstring>
#include <limits>

#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/MirMachine.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

// Groups the kinds that FoldConstants keeps away from the numeric operators. Strings are tested
// separately because they must be caught whether or not IsAggregateKind counts them.
bool IsAggregateOrStringKind(K kind) {
  return IsAggregateKind(kind) || kind == K::_tkString;
}

// The array type is looked up through FindArrayType, so the symbol passed in need not carry the
// element link itself. A missing type or link gives false rather than a null access.
bool HasCharElements(TSymbol* array) {
  TSymbol* type = FindArrayType(array);
  return type && type->TypeLink && type->TypeLink->TypeKind == K::_tkChar;
}

// The characters of a string constant up to its first 0, at most its element count minus 1.
std::string StringConstantText(const TSymbol* array) {
  // Without initial values the result is empty. Without an ArrayPart the limit is 0, so the result
  // is empty then too.
  std::string text;
  if (!array->InitValues) return text;
  const int32_t limit = array->ArrayPart ? array->ArrayPart->Count() - 1 : 0;
  for (const TSymbol* value : *array->InitValues) {
    if (static_cast<int32_t>(text.size()) >= limit || value->Value == 0) break;
    text += static_cast<char>(value->Value);
  }
  return text;
}

// The low `size` bytes of the value, sign-extended for a signed type.
int64_t ValueInWidth(int64_t value, int32_t size, bool isSigned) {
  // A size of 0 or less, or of 8 and more, leaves the value as it is. This also keeps the shifts
  // below under 64 bits, beyond which they would be undefined.
  if (size <= 0 || size >= 8) return value;
  const int bits = size * 8;
  const uint64_t mask = (uint64_t{1} << bits) - 1;
  uint64_t low = static_cast<uint64_t>(value) & mask;
  // Copies the top bit of the width into the bytes above it. For 0x1FF in one byte, low is 0xFF: a
  // signed type gives -1, an unsigned one 255.
  if (isSigned && ((low >> (bits - 1)) & 1)) low |= ~mask;
  return static_cast<int64_t>(low);
}

}  // namespace

// Picks the folding routine by operator and returns nullptr when there is no folded value. That
// covers operands without a constant value, zero divisors, unknown operators and standard
// exceptions thrown on the way. FoldAddition and FoldIntegral may also report an error before they
// return nullptr.
TSymbol* TPascalCompiler::FoldConstants(std::string_view op, TSymbol* left, TSymbol* right) {
  if (!HasConstValue(left) || !HasConstValue(right)) return nullptr;
  // Only "+" joins strings; other operators on aggregates are left to the operand checks.
  if (op != "+" && (IsAggregateOrStringKind(left->TypeKind) || IsAggregateOrStringKind(right->TypeKind)))
    return nullptr;
  try {
    // The divisor is tested before dispatch because FoldIntegral divides integers without a check
    // of its own. An integer divisor is compared exactly, any other kind through its real value.
    if (op == "div" || op == "mod" || op == "/") {
      const bool zero =
          IsIntegerKind(right->TypeKind) ? right->Value == 0 : GetRealConstantValue(right) == 0.0;
      if (zero) return nullptr;
    }
    if (op == "+") return FoldAddition(left, right);
    if (op == "-" || op == "*" || op == "/") return FoldArithmetic(op, left, right);
    if (op == "div" || op == "mod" || op == "and" || op == "or" || op == "xor" || op == "shl" || op == "shr")
      return FoldIntegral(op, left, right);
  } catch (const std::exception&) {
  }
  return nullptr;
}

// Sorts the operands into numbers, chars and arrays. Two chars make a string, so 'a' + 'b' becomes
// 'ab', while a char with a number is added by its code: 65 + 1 gives the integer 66.
TSymbol* TPascalCompiler::FoldAddition(TSymbol* left, TSymbol* right) {
  const bool leftArray = IsArrayOrStringKind(left->TypeKind);
  const bool rightArray = IsArrayOrStringKind(right->TypeKind);
  const bool leftChar = left->TypeKind == K::_tkChar;
  const bool rightChar = right->TypeKind == K::_tkChar;
  if (!leftArray && !rightArray) {
    if (leftChar && rightChar) {
      return NewStringConstant(std::string{static_cast<char>(left->Value), static_cast<char>(right->Value)});
    }
    return FoldArithmetic("+", left, right);
  }
  // An array can be joined with another array or with a char. Anything else, such as a string plus
  // a number, is an error.
  if ((leftArray && !rightArray && !rightChar) || (rightArray && !leftArray && !leftChar)) {
    Error(41, CurrentPosition(), "+", "");
    return nullptr;
  }
  for (TSymbol* s : {left, right})
    if (IsArrayOrStringKind(s->TypeKind) && !HasCharElements(s)) Error(41, CurrentPosition(), "+", "");
  // Two arrays go through the joined form, which reuses the operands' element symbols. The mixed
  // cases below build fresh elements from the text, because the char operand has no element list.
  if (leftArray && rightArray)
    return NewJoinedStringConstant(StringConstantText(left) + StringConstantText(right), left, right);
  if (leftArray) return NewStringConstant(StringConstantText(left) + static_cast<char>(right->Value));
  return NewStringConstant(static_cast<char>(left->Value) + StringConstantText(right));
}

// Computes in long double when an operand is real, otherwise on 64-bit integers. The "/" operator
// depends on context as well: 7 / 2 gives 3.5 where a real type is expected and 3 where it is not.
TSymbol* TPascalCompiler::FoldArithmetic(std::string_view op, TSymbol* left, TSymbol* right) {
  const bool real = left->IsRealType() || right->IsRealType();
  // The expected type may be absent, hence the null test before it is used below.
  const TSymbol* expected = FExpectedTypes.Peek();
  if (real || (op == "/" && expected && expected->IsRealType())) {
    const long double a =
        left->IsRealType() ? GetRealConstantValue(left) : static_cast<long double>(left->Value);
    const long double b =
        right->IsRealType() ? GetRealConstantValue(right) : static_cast<long double>(right->Value);
    if (op == "+") return NewRealConstant(a + b);
    if (op == "-") return NewRealConstant(a - b);
    if (op == "*") return NewRealConstant(a * b);
    return NewRealConstant(a / b);
  }
  // Unsigned arithmetic makes an overflow wrap, where signed overflow would be undefined. The
  // largest int64_t plus 1 becomes the smallest.
  const auto a = static_cast<uint64_t>(left->Value);
  const auto b = static_cast<uint64_t>(right->Value);
  if (op == "+") return NewIntegerConstant(static_cast<int64_t>(a + b));
  if (op == "-") return NewIntegerConstant(static_cast<int64_t>(a - b));
  if (op == "*") return NewIntegerConstant(static_cast<int64_t>(a * b));
  // Truncation goes toward zero, so -7 / 2 gives -3 and not -4.
  const double quotient = std::trunc(static_cast<double>(left->Value) / static_cast<double>(right->Value));
  // Converting a double outside the int64_t range is undefined, so quotients near the limit of
  // about 9.22e18 are not folded. Writing the test as a negated "less than" rejects NaN as well.
  if (!(std::fabs(quotient) < 9.2e18)) return nullptr;
  return NewIntegerConstant(static_cast<int64_t>(quotient));
}

TSymbol* TPascalCompiler::FoldIntegral(std::string_view op, TSymbol* left, TSymbol* right) {
  if (!IsIntegralKind(left->TypeKind) && !IsIntegralKind(right->TypeKind)) {
    Error(41, CurrentPosition(), op, "");
    return nullptr;
  }
  const int64_t a = left->Value;
  const int64_t b = right->Value;
  // Keeps the low 32 bits of the right operand as an unsigned shift count. A count of -1 becomes
  // 4294967295, which the tests for 64 and more turn into a result of 0.
  const auto count = static_cast<uint32_t>(b);
  if (op == "div" || op == "mod") {
    // The quotient 2^63 does not fit in int64_t, and both / and % are undefined for this pair. A
    // zero divisor has already been turned away by FoldConstants.
    if (a == std::numeric_limits<int64_t>::min() && b == -1) return nullptr;
    return NewIntegerConstant(op == "div" ? a / b : a % b);
  }
  if (op == "and") return NewIntegerConstant(a & b);
  if (op == "or") return NewIntegerConstant(a | b);
  if (op == "xor") return NewIntegerConstant(a ^ b);
  // C++ leaves shifts by 64 or more undefined, so they are given the value 0 here. Shifting the
  // unsigned form avoids trouble with negative operands.
  if (op == "shl")
    return NewIntegerConstant(count >= 64 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(a) << count));
  // shr works in the left operand's width, as the generated code does.
  const bool narrow = left->Size > 0 && left->Size < 8;
  // Zero-extending first makes this a logical shift within the operand's own bytes. For -2 in one
  // signed byte the operand is 254, and shr 1 gives 127; without the cut, sign bits from above
  // would move in.
  const uint64_t operand =
      narrow ? static_cast<uint64_t>(ValueInWidth(a, left->Size, false)) : static_cast<uint64_t>(a);
  const uint64_t shifted = count >= 64 ? 0 : operand >> count;
  if (narrow)
    return NewIntegerConstant(ValueInWidth(static_cast<int64_t>(shifted), left->Size, IsSignedType(left)));
  return NewIntegerConstant(static_cast<int32_t>(static_cast<uint32_t>(shifted)));
}

// A literal constant named by its text with its characters as initial values.
TSymbol* TPascalCompiler::NewStringLiteral(const std::string& text) {
  TSymbol* s = NewOwnedSymbol();
  s->SetKind(TSymbolKind::_skLiteralConstant);
  s->Name = text;
  s->AsmName = text;
  s->StorageType = TStorageType::_stString;
  s->ArrayPart = std::make_unique<TArrayContent>();
  s->ArrayPart->SetLow(0);
  // The bounds run from 0 to the text length, which leaves one slot beyond the characters for the
  // closing 0. For 'abc' they are 0..3.
  s->ArrayPart->SetHigh(static_cast<int32_t>(text.size()));
  s->TypeLink = FCharType;
  // The list starts empty. NewStringConstant and NewJoinedStringConstant fill it and then call
  // FinishStringConstant to close it.
  s->InitValues = std::make_unique<TSymbolList>();
  return s;
}

TSymbol* TPascalCompiler::NewCharValue(int64_t code) {
  TSymbol* value = NewOwnedSymbol();
  value->SetKind(TSymbolKind::_skLiteralConstant);
  // The name is the decimal code, not the character, so code 65 is named "65".
  value->Name = std::to_string(code);
  value->AsmName = value->Name;
  value->StorageType = TStorageType::_stChar;
  value->Signedness = TSignedness::_sgUnsigned;
  value->TypeKind = K::_tkChar;
  value->Size = 1;
  value->Value = code;
  return value;
}

// Appends the closing 0 unless the text already ends in one; an empty text gets a single 0
// element. The type is resolved last, when the element list is complete.
void TPascalCompiler::FinishStringConstant(TSymbol* s, const std::string& text) {
  if (text.empty() || text.back() != '\0') s->InitValues->push_back(NewCharValue(0));
  ResolveSymbolType(s);
}

TSymbol* TPascalCompiler::NewStringConstant(const std::string& text) {
  TSymbol* s = NewStringLiteral(text);
  // The cast through uint8_t keeps codes above 127 positive: byte 0xE9 is stored as 233, not as
  // -23 where char is signed.
  for (char c : text) s->InitValues->push_back(NewCharValue(static_cast<uint8_t>(c)));
  FinishStringConstant(s, text);
  return s;
}

// The new list holds the same element symbols as the operands, not copies, so changing one of them
// later would show in both constants.
TSymbol* TPascalCompiler::NewJoinedStringConstant(const std::string& text, TSymbol* left, TSymbol* right) {
  TSymbol* s = NewStringLiteral(text);
  for (const TSymbol* part : {left, right}) {
    if (!part->InitValues) continue;
    // The same cut as in StringConstantText, so that the number of elements taken matches the text
    // whose length set the array bounds. The operands' closing zeros are dropped and one new 0 is
    // added at the end.
    const int32_t limit = part->ArrayPart ? part->ArrayPart->Count() - 1 : 0;
    int32_t taken = 0;
    for (TSymbol* value : *part->InitValues) {
      if (taken >= limit || value->Value == 0) break;
      s->InitValues->push_back(value);
      ++taken;
    }
  }
  FinishStringConstant(s, text);
  return s;
}

// A stand-in with the element's type.
TSymbol* TPascalCompiler::FakeOfType(TSymbol* element) {
  TSymbol* fake = NewFakeSymbol();
  if (fake) fake->CopyTypeFrom(*element);
  return fake;
}

// Finds the initial value that lies at the element's byte offset in the constant and wraps it in a
// symbol of the element's type. When the constant has no initial values, a fake symbol of that
// type is returned, so the caller still has a type to work with.
TSymbol* TPascalCompiler::ConstantElement(TSymbol* element) {
  TSymbol* holder = ResolveAliasTarget(element);
  if (!holder || !holder->InitValues || holder->InitValues->empty()) return FakeOfType(element);
  const TSymbolList& values = *holder->InitValues;
  const int32_t a = element->MemberOffset;
  const bool bitfield = element->StorageType == TStorageType::_stField;
  // Bits 8 and up sit in the second byte of a value, and the member's offset then points at that
  // byte.
  const bool highBits = bitfield && element->BitNumber > 7;
  int32_t s = 0;
  size_t i = 0;
  // Walks the flat list, with s adding up the sizes passed. With sizes 1, 2, 4 and offset 3, s
  // goes 1, 3 and i ends at 2, the third value. With offset 2 the walk stops inside the second
  // value, with s at 3 and i at 1.
  while (a > 0 && i < values.size()) {
    // Stops before the size is added, so i stays on the value whose second byte is wanted and s on
    // its start. The high-bit case below relies on s + 1 being the offset.
    if (highBits && s + 1 == a) break;
    s += values[i]->Size;
    if (a < s) break;
    ++i;
    if (a == s) break;
  }
  TSymbol* root = RootOwner(element);
  if (a < 0 || (root && a > root->Size)) {
    Error(70, CurrentPosition());
    return FakeOfType(element);
  }
  // Fewer values than the offset needs means nothing was given there, and the element reads as 0.
  if (i >= values.size()) return NewIntegerConstant(0);
  TSymbol* value = values[i];
  TSymbol* result = nullptr;
  if (a == s && bitfield) {
    result = NewBitfieldValue(element, value, element->BitNumber);
  } else if (a == s) {
    result = NewElementLiteral(element, value);
  } else if (highBits && a == s + 1) {
    // Moves the high byte down and renumbers the bit to match: bit 10 of the value becomes bit 2
    // of value >> 8.
    result = NewBitfieldValue(element, NewIntegerConstant(value->Value >> 8), element->BitNumber - 8);
  } else {
    // No listed value starts at this offset, for example when it lies inside a run of padding. The
    // element itself is copied and marked as a literal constant.
    result = NewOwnedSymbol();
    result->Assign(*element);
    result->SetKind(TSymbolKind::_skLiteralConstant);
  }
  // Binding is needed when the constant was declared in another file, since its pointer may refer
  // to symbols this unit has not listed yet.
  if (result && result->Kind == TSymbolKind::_skLiteralConstant && result->TypeKind == K::_tkPointer &&
      !SameFileName(holder->DeclFile, FCurrentFileName))
    BindConstantReference(result);
  return result;
}

// A temporary of the member's type holding the value, with the member's bits.
TSymbol* TPascalCompiler::NewBitfieldValue(TSymbol* element, TSymbol* value, int32_t bitNumber) {
  TSymbol* temp = NewTempSymbol();
  temp->TypeKind = element->TypeKind;
  temp->Size = element->Size;
  // The value is assigned while the temporary has just a type and a size. The field storage, bit
  // number and width are put on afterwards.
  AssignValue(temp, value);
  temp->StorageType = element->StorageType;
  temp->Signedness = element->Signedness;
  temp->BitNumber = bitNumber;
  temp->BitWidth = element->BitWidth;
  temp->SetVolatile(true);
  // The temporary stands for part of a constant, so it must not become the target of an
  // assignment.
  temp->Assignable = false;
  return temp;
}

// A literal constant of the element's size holding the start of the initial value.
TSymbol* TPascalCompiler::NewElementLiteral(TSymbol* element, TSymbol* value) {
  TSymbol* literal = NewOwnedSymbol();
  literal->CopyTypeFrom(*value);
  literal->SetKind(TSymbolKind::_skLiteralConstant);
  literal->Name = value->Name;
  literal->AsmName = value->AsmName;
  // Keeps the link to the library symbol, as the literal takes its extern class and number from
  // here.
  if (IsExtern(value)) {
    literal->LibIndex = value->LibIndex;
    literal->StorageClass = TStorageClass::_scExtern;
  }
  // An address kept in an integer element (a TPointer) stays an address.
  if (element->TypeKind != K::_tkPointer && value->TypeKind != K::_tkPointer) {
    literal->TypeKind = element->TypeKind;
    literal->StorageType = element->StorageType;
    literal->Signedness = element->Signedness;
  }
  if (literal->TypeKind == K::_tkPointer && value->TypeKind == K::_tkPointer && !IsExtern(value))
    literal->Owner = value->Owner;
  literal->Size = element->Size;
  // Comes after size and signedness are settled, since both steer the cut. 0xFF80 in a one-byte
  // element becomes -128 if signed and 128 if unsigned.
  literal->Value = ValueInWidth(value->Value, literal->Size, IsSignedType(literal));
  return literal;
}

// A constant pointer read from another unit's constant: what it points to must be reachable here.
void TPascalCompiler::BindConstantReference(TSymbol* pointer) {
  TSymbol* target = pointer->TypeLink;
  if (!target) return;
  // A routine listed among another library's externs is known by its type kind alone.
  const bool function = target->Kind == TSymbolKind::_skFunction || target->TypeKind == K::_tkFunction;
  if (IsExtern(target) && function) {
    // The global symbol of the same name replaces the extern one in the pointer too, so both the
    // registration below and later uses of the pointer see the same routine.
    TSymbol* found = FindGlobalSymbol(target->Name, false);
    if (!found) {
      Error(73, CurrentPosition(), "Func not found: " + target->Name);
      return;
    }
    target = found;
    pointer->TypeLink = found;
  } else if (IsExtern(target) && (target->TypeKind == K::_tkArray || target->TypeKind == K::_tkRecord ||
                                  target->TypeKind == K::_tkUnion || target->TypeKind == K::_tkPointer)) {
    if (!FindLocalSymbol(target->Name)) Error(73, CurrentPosition(), "Var not found: " + target->Name);
  }
  if (function) {
    RegisterExternName(target, target->Name);
    if (FAddressTaken.IndexOf(target->Name) <= 0) FAddressTaken.AddObject(target->Name, target);
    // The parameters are registered as well, under their assembler names, while the routine itself
    // goes under its plain name.
    if (target->FuncPart)
      for (TSymbol* param : *target->FuncPart->Params) RegisterExternName(param, param->AsmName);
    return;
  }
  RegisterExternName(target, target->AsmName);
  BindExternalOwner(target);
}

// Lists the symbol in the externs under the key, or takes the library number listed there.
void TPascalCompiler::RegisterExternName(TSymbol* symbol, const std::string& key) {
  // Library numbers of externs are the inverted list index: the first entry gets ~0 = -1, the
  // second -2. They are therefore negative, and a key already listed passes on its number instead
  // of taking a new slot.
  const int index = FExterns.IndexOf(key);
  if (index < 0) {
    FExterns.AddObject(key, symbol);
    symbol->LibIndex = ~(FExterns.Count() - 1);
  } else if (auto* listed = static_cast<TSymbol*>(FExterns.Objects(index))) {
    symbol->LibIndex = listed->LibIndex;
  }
}

// Climbs the chain of owners and lists the outermost extern owner first, because the recursion
// runs before the owner is added. An sbit is cut off from its owner, which ends the climb there.
void TPascalCompiler::BindExternalOwner(TSymbol* symbol) {
  if (!symbol) return;
  if (symbol->TypeKind == K::_tkSbit) symbol->Owner = nullptr;
  TSymbol* owner = symbol->Owner;
  if (!owner || owner->StorageClass != TStorageClass::_scExtern) return;
  BindExternalOwner(owner);
  const int index = FExterns.IndexOf(owner->AsmName);
  if (index < 0) {
    FExterns.AddObject(owner->AsmName, owner);
    owner->LibIndex = ~(FExterns.Count() - 1);
  } else if (owner->LibIndex == 0) {
    // A number of 0 counts as not yet set; an owner that already has a number keeps it.
    if (auto* listed = static_cast<TSymbol*>(FExterns.Objects(index))) owner->LibIndex = listed->LibIndex;
  }
}

}  // namespace vel
