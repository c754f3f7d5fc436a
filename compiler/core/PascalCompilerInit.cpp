// Initialisers of typed constants: one symbol per scalar and zero padding up to declared sizes.
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "platform/Numbers.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

bool IsRecordKind(K kind) {
  return kind == K::_tkRecord || kind == K::_tkUnion;
}

}  // namespace

// A symbol with nothing but a size takes up that many bytes in the value list. Offsets found by
// adding up sizes, as ConstantElement does, stay right across the gap.
TSymbol* TPascalCompiler::NewPadding(int32_t bytes) {
  TSymbol* padding = NewOwnedSymbol();
  padding->Size = bytes;
  return padding;
}

// Chooses the parser by the resolved type and recurses through arrays and records down to scalars.
// The nested levels append to one flat list in memory order and add to the same scalar count.
// Nothing is parsed once an error exists, and the error count is the result.
int32_t TPascalCompiler::ParseConstInitializer(TSymbol* type, TSymbol* outer, TSymbolList& values,
                                               int32_t& count) {
  if (ErrorCount > 0 || !type) return ErrorCount;
  const K kind = ResolveSymbolType(type);
  if (kind == K::_tkArray) {
    // An array symbol without bounds of its own passes the work on to the type it links to.
    if (!type->ArrayPart) return ParseConstInitializer(type->TypeLink, outer, values, count);
    // Looks one token ahead without consuming it. A char array can be given as a string expression
    // or, after "(", as a list of single elements.
    if (ResolveSymbolType(type->TypeLink) == K::_tkChar && FParser->Tokens(2).Text != "(")
      ParseStringInitializer(type, values, count);
    else
      ParseArrayInitializer(type, outer, values, count);
  } else if (IsRecordKind(kind)) {
    if (type->Members && !type->Members->empty())
      ParseRecordInitializer(type, outer, values, count);
    else
      ParseLinkedRecordInitializer(type, outer, values, count);
  } else {
    ParseScalarInitializer(type, values, count);
  }
  return ErrorCount;
}

void TPascalCompiler::ParseStringInitializer(TSymbol* type, TSymbolList& values, int32_t& count) {
  TSymbol* value = ParseExpression(type);
  if (value) StoreStringInitializer(type, value, values, count);
}

void TPascalCompiler::StoreStringInitializer(TSymbol* type, TSymbol* value, TSymbolList& values,
                                             int32_t& count) {
  // One of the scalars is kept for the closing 0. An array of 5 chars takes at most 4, so 'hello'
  // is reported as 4 (found 5).
  const int32_t scalars = GetScalarCount(type);
  int32_t n = 0;
  const K kind = ResolveSymbolType(value);
  const bool charArray = kind == K::_tkString || (kind == K::_tkArray && IsCharArray(value));
  if (!HasConstValue(value))
    Error(4, CurrentPosition(), "compile time known", value->Name);
  else if (charArray && value->InitValues)
    n = static_cast<int32_t>(value->InitValues->size()) - 1;
  else if (kind == K::_tkChar)
    n = 1;
  else
    Error(4, CurrentPosition(), "char or string", value->Name);
  if (scalars - 1 < n) Error(59, CurrentPosition(), IntToStr(scalars - 1) + " (found " + IntToStr(n) + ")");
  // The checks above report and fall through to here, so a rejected value leaves the list and the
  // count untouched.
  if (ErrorCount > 0) return;
  // A single char has no element list, so its code and the closing 0 are added by hand. A string
  // brings its own closing 0 along.
  if (kind == K::_tkChar) {
    values.push_back(NewIntegerConstant(value->GetValue()));
    values.push_back(NewIntegerConstant(0));
  } else {
    values.insert(values.end(), value->InitValues->begin(), value->InitValues->end());
  }
  if (n < scalars - 1) {
    // For 'abc' in 10 chars, n is 3: four values are stored with the closing 0, and 6 bytes of
    // padding complete the ten.
    const int32_t padding = scalars - n - 1;
    values.push_back(NewPadding(padding));
    HintIfEnabled(17, CurrentPosition(), IntToStr(padding), IntToStr(scalars - 1));
  }
  count += scalars;
}

void TPascalCompiler::ParseArrayInitializer(TSymbol* type, TSymbol* outer, TSymbolList& values,
                                            int32_t& count) {
  const int32_t scalars = GetScalarCount(type);
  NextToken();
  if (Expect("(")) return;
  TSymbol* element = type->TypeLink;
  const bool charElements = ResolveSymbolType(element) == K::_tkChar;
  const int32_t low = type->ArrayPart->Low();
  const int32_t high = type->ArrayPart->High();
  int32_t i = low;
  int32_t last = 0;
  int32_t sum = 0;
  if (FParser->Tokens(2).Text != ")") {
    // In a char array the last slot is held back for the closing 0, so a list may fill the bounds
    // up to high - 1.
    last = charElements ? high - 1 : high;
    for (i = low; i <= last; ++i) {
      ParseConstInitializer(element, outer, values, count);
      sum += element->Size;
      if (ErrorCount > 0) break;
      // No comma follows the final element, so the token is not advanced here; the code after the
      // loop does that. Leaving through the comma test instead means the parser already stands on
      // the next token, normally ")".
      if (i == last) continue;
      NextToken();
      if (FParser->Tokens(1).Text != ",") break;
    }
  } else {
    NextToken();
  }
  if (i > high) {
    NextToken();
  } else if (charElements) {
    // With 3 of 10 chars given, the padding is 7 bytes: one is the closing 0 and 6 are reported as
    // missing out of 9. Padding of exactly 1 is a full list and gives no hint.
    const int32_t padding = type->Size - sum;
    values.push_back(NewPadding(padding));
    if (padding != 1) HintIfEnabled(17, CurrentPosition(), IntToStr(padding - 1), IntToStr(scalars - 1));
    count += scalars - sum;
    // Here i equals high after the loop has run through its last element, which leaves the closing
    // bracket still to be reached.
    if (i == high) NextToken();
  } else {
    values.push_back(NewPadding(type->Size - sum));
    // The loop stops on the index of the last element read. For bounds 0..4 with three elements, i
    // is 2 and high - i reports 2 missing.
    if (i != high) HintIfEnabled(17, CurrentPosition(), IntToStr(high - i), IntToStr(scalars));
  }
  Expect(")");
  if (ErrorCount > 0) Error(59, CurrentPosition(), IntToStr(last - low + 1));
}

void TPascalCompiler::ParseScalarInitializer(TSymbol* type, TSymbolList& values, int32_t& count) {
  TSymbol* value = ParseExpression(nullptr);
  if (ErrorCount > 0 || !value) return;
  StoreScalarInitializer(type, value, values, count);
}

void TPascalCompiler::StoreScalarInitializer(TSymbol* type, TSymbol* value, TSymbolList& values,
                                             int32_t& count) {
  const K kind = ResolveSymbolType(type);
  // An incompatible type is reported by the names of both kinds, and the error test below then
  // stops the item from being stored.
  if (!CheckTypeCompatibility(value, type))
    Error(4, CurrentPosition(), TypeKindName(kind), TypeKindName(ResolveSymbolType(value)));
  if (ErrorCount > 0) return;
  TSymbol* item = NewOwnedSymbol();
  if (HasConstValue(value)) {
    const int32_t size = type->Size;
    const TSymbol* converted = ConvertConstant(value, type);
    uint64_t bits = static_cast<uint64_t>(converted->GetValue());
    // A full 8-byte value needs no mask, and a shift by 64 would be undefined. In two bytes, -2
    // becomes 0xFFFE, which is 65534 unsigned and is extended back to -2 for a signed type.
    if (size < 8) {
      bits &= (uint64_t{1} << (8 * size)) - 1;
      // A negative signed value keeps its sign in the bytes above its size.
      if (IsSignedType(type) && size > 0 && ((bits >> (8 * size - 1)) & 1))
        bits |= ~uint64_t{0} << (8 * size);
    }
    item->SetKind(TSymbolKind::_skLiteralConstant);
    // A constant pointer is stored as an unsigned integer of the same size. The storage type is
    // updated further down, once kind and size are both set.
    item->SetTypeKind(kind == K::_tkPointer ? UnsignedTypeForSize(size) : kind);
    item->Size = size;
    item->Value = static_cast<int64_t>(bits);
    item->Name = IntToStr(item->Value);
    item->AsmName = item->Name;
    UpdateStorageType(*item);
  } else {
    // A value not known as a constant is stored as a copy of its symbol, with the size of the
    // declared type.
    item->Assign(*value);
    item->Size = type->Size;
  }
  values.push_back(item);
  ++count;
}

void TPascalCompiler::ParseRecordInitializer(TSymbol* type, TSymbol* outer, TSymbolList& values,
                                             int32_t& count) {
  NextToken();
  if (Expect("(")) return;
  const TSymbolList& members = *type->Members;
  size_t given = 0;
  int32_t sum = 0;
  if (FParser->Tokens(2).Text == ")") {
    NextToken();
  } else {
    while (given < members.size()) {
      TSymbol* member = members[given];
      ParseConstInitializer(member, outer, values, count);
      sum += member->Size;
      ++given;
      // After the last member the token is not advanced, which is why the step to ")" is made
      // after the loop when the members were all given.
      if (ErrorCount > 0 || given == members.size()) break;
      NextToken();
      if (FParser->Tokens(1).Text != ",") break;
    }
  }
  // The padding covers members left out as well as bytes the members do not account for. The hint
  // is given just for the first case, when the missing scalars add up to more than 0.
  if (sum < type->Size) {
    values.push_back(NewPadding(type->Size - sum));
    int32_t missing = 0;
    for (size_t k = given; k < members.size(); ++k) missing += GetScalarCount(members[k]);
    if (missing != 0) HintIfEnabled(17, CurrentPosition(), IntToStr(missing), IntToStr(GetScalarCount(type)));
  }
  if (given == members.size() && !members.empty()) NextToken();
  Expect(")");
  if (ErrorCount > 0) Error(59, CurrentPosition(), IntToStr(GetScalarCount(type)));
}

void TPascalCompiler::ParseLinkedRecordInitializer(TSymbol* type, TSymbol* outer, TSymbolList& values,
                                                   int32_t& count) {
  TSymbol* link = type->TypeLink;
  if (!link) return;
  ParseConstInitializer(link, outer, values, count);
  // A linked type that is as large as this one has filled it, and padding is needed just when it
  // is smaller.
  if (ErrorCount > 0 || link->Size >= type->Size) return;
  int32_t sum = 0;
  for (const TSymbol* value : values) sum += value->Size;
  if (sum < type->Size) values.push_back(NewPadding(type->Size - sum));
}

}  // namespace vel
