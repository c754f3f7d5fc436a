// Factors: names, calls, parenthesised expressions and the number, character and string literals.
#include <limits>
#include <stdexcept>

#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

// Jenkins' one-at-a-time hash of the bytes, read as a signed 32-bit value.
int32_t OneAtATimeHash(std::string_view text) {
  uint32_t hash = 0;
  // Bytes are read as unsigned char, so codes above 127 add 128 to 255 rather than a negative
  // number, and the uint32_t sums wrap modulo 2^32.
  for (unsigned char c : text) {
    hash += c;
    hash += hash << 10;
    hash ^= hash >> 6;
  }
  hash += hash << 3;
  hash ^= hash >> 11;
  hash += hash << 15;
  return static_cast<int32_t>(hash);
}

// Gives -1 for a character that is no hexadecimal digit. The base is unknown here, so
// DigitsToValue itself refuses, for example, 'a' (10) in base 10.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Digits in the base as an unsigned 64-bit value; false when a digit is not valid or it overflows.
bool DigitsToValue(std::string_view digits, int base, uint64_t& value) {
  if (digits.empty()) return false;
  value = 0;
  for (char c : digits) {
    const int d = DigitValue(c);
    if (d < 0 || d >= base) return false;
    // The limit is tested before multiplying, because an unsigned overflow would wrap unnoticed.
    // In base 10 with value 1844674407370955161, a next digit of 5 passes and gives 2^64-1, while
    // a 6 lowers the limit to 1844674407370955160 and is refused.
    if (value >
        (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base))
      return false;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  return true;
}

}  // namespace

// Token 2 is the next one to read and token 1 the one NextToken has just taken, so the kind of
// factor is chosen before anything is consumed. A name is tried as a cast, a built-in and a call
// through a local pointer before the literals and parentheses; ParseIdentifier comes last. Null
// means that there is no value, which covers a failure as well as a procedure name used where no
// type is expected.
TSymbol* TPascalCompiler::ParseFactor(TSymbol* expected, int32_t* trueLabel, int32_t* falseLabel) {
  try {
    const TToken& next = FParser->Tokens(2);
    if (SameText(next.Text, "nil")) return ParseNilLiteral(expected);
    TSymbol* result = nullptr;
    TSymbol* candidate = nullptr;
    // A field of an open with statement hides the routines of its name.
    if ((next.IsIdentifier() || next.Text == "^") && !FindWithField(next.Text, false)) {
      const TPosition castPosition = NextPosition();
      if (TSymbol* cast = ParseTypeCast()) return ParseSelectors(cast);
      if (NextPosition() != castPosition) return nullptr;  // a failed cast consumed its tokens
      const std::string name = next.Text;
      candidate = FindGlobalSymbol(name, false);
      // Inside a function its own name without "(" is not a call: in a function Total, "Total + 1"
      // is left to ParseIdentifier, while "Total(1)" keeps the candidate and recurses.
      if (candidate && candidate == FCurrentRoutine && !IsProcedureSymbol(candidate) &&
          FParser->Tokens(3).Text != "(")
        candidate = nullptr;
      if (candidate && candidate->TypeLink && candidate->TypeLink->TypeKind == K::_tkVoid && !FAddressOf) {
        NextToken();
        if (!expected) return nullptr;
        Error(27, CurrentPosition(), "procedure", TypeKindName(ResolveSymbolType(expected)));
        return candidate;
      }
      if (CallsBuiltin(name)) {
        // The error count tells a built-in that has already reported a failure from one that
        // merely left no value, so error 27 is not piled on top of another message.
        const int32_t errors = ErrorCount;
        result = CallBuiltinRoutine(expected);
        // A built-in procedure consumed its call and left no value.
        if (!result && ErrorCount == errors && NextPosition() != castPosition) {
          Error(27, castPosition, "procedure",
                expected ? TypeKindName(ResolveSymbolType(expected)) : "value");
          return nullptr;
        }
        // The built-in consumed its tokens; nothing of the name is left to read.
        if (!result) return nullptr;
      }
      // While an address is being taken, the routine symbol itself is the value: just its name is
      // consumed and no call is compiled.
      if (FAddressOf && candidate) {
        NextToken();
        return candidate;
      }
      if (!candidate && !result) {
        TSymbol* local = FindLocalSymbol(name, nullptr);
        const std::string after = FParser->Tokens(3).Text;
        if (local && (after == "(" || after == "^") && GetPointerSpace(local) == PointerSpaceFunction) {
          NextToken();
          result = ParseIndirectCall(local);
          FCallSeen = true;
          if (!result) return nullptr;
        }
      }
    }
    if (!result) {
      if (next.IsIntegerNumber()) {
        result = ParseNumberLiteral();
      } else if (next.IsChar()) {
        result = ParseCharLiteral();
      } else if (next.IsFloat()) {
        return ParseNumberLiteral();
      } else if (next.IsString()) {
        result = ParseStringLiteral(expected);
      } else if (next.Text == "(") {
        NextToken();
        // The labels are handed on, so a condition in parentheses has the same jump targets to
        // work with as a bare one.
        result = ParseRelation(expected, trueLabel, falseLabel);
        NextToken();
        Expect(")");
      } else if (candidate && candidate->TypeLink) {
        bool failed = false;
        result = ParseCall(candidate, failed, false, true, false);
        FCallSeen = true;
      }
    }
    if (!result && FParser->Tokens(2).IsIdentifier()) result = ParseIdentifier(expected, false);
    return result;
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool TPascalCompiler::IsProcedureSymbol(TSymbol* routine) {
  TSymbol* resultType = GetRoutineResultType(routine);
  return !resultType || resultType->TypeKind == K::_tkVoid;
}

// ---- Literals ----

// "nil" is the pointer value 0; a destination that holds no pointer refuses it (the value stays,
// so the expression parses on).
TSymbol* TPascalCompiler::ParseNilLiteral(TSymbol* expected) {
  NextToken();
  // Without a destination there is no type to check against, and nil is accepted as it stands.
  if (expected) {
    const K kind = ResolveSymbolType(expected);
    if (kind != K::_tkPointer && kind != K::_tkFunction && !expected->IsPointer)
      Error(27, CurrentPosition(), "nil", TypeKindName(kind));
  }
  return NewIntegerConstant(0);
}

TSymbol* TPascalCompiler::ParseNumberLiteral() {
  NextToken();
  const TToken& token = FParser->Tokens(1);
  // This is only a view of the token's characters, so it has to be used up before the parser moves
  // on.
  const std::string_view text = token.LowerText;
  if (token.IsFloat()) {
    long double value = 0;
    if (!TryStrToFloat(text, value)) {
      Error(4, CurrentPosition(), "real constant", text);
      return nullptr;
    }
    return NewRealConstant(value);
  }
  int64_t value = 0;
  if (text.starts_with("%")) {
    const std::string_view digits = text.substr(1);
    if (digits.size() > 32) {
      Error(5, CurrentPosition(), digits);
      return nullptr;
    }
    // Going through uint32_t keeps the top bit from becoming a sign: 32 ones give 4294967295, not
    // -1.
    value = static_cast<uint32_t>(BinStrToInt(digits));
  } else {
    int base = 10;
    std::string_view digits = text;
    if (text.starts_with("$")) {
      base = 16;
      digits = text.substr(1);
    } else if (text.starts_with("0x")) {
      base = 16;
      digits = text.substr(2);
    }
    uint64_t converted = 0;
    // A "$" literal may fill all 64 bits with up to 16 digits, so $FFFFFFFFFFFFFFFF ends up as -1
    // in the signed value. Decimal and "0x" literals stop at 2^63-1. The digit limit counts
    // leading zeros too.
    const bool direct = DigitsToValue(digits, base, converted) &&
                        (text.starts_with("$") ? digits.size() <= 16 : converted <= uint64_t{INT64_MAX});
    if (!direct) {
      // The two-part conversion only ever yields values of 2^63 or more: rejected as out of range.
      uint64_t head = 0;
      // Dropping the last digit chooses the message. For 9223372036854775808 the head
      // 922337203685477580 converts and error 5 follows; for twenty nines the head is already
      // above 2^63-1 and error 4 follows.
      if (digits.size() < 2 || !DigitsToValue(digits.substr(0, digits.size() - 1), base, head) ||
          head > uint64_t{INT64_MAX}) {
        Error(4, CurrentPosition(), "integral constant", text);
        return nullptr;
      }
      Error(5, CurrentPosition(), text);
      return nullptr;
    }
    value = static_cast<int64_t>(converted);
  }
  return NewIntegerConstant(value);
}

TSymbol* TPascalCompiler::ParseCharLiteral() {
  NextToken();
  // The first character of the token is its prefix; the rest must be a number from 0 to 255.
  const std::string number = FParser->Tokens(1).Text.substr(1);
  int64_t code = 0;
  if (!TryStrToInt64(number, code) || code < 0 || code > 255) {
    Error(5, CurrentPosition(), number);
    return nullptr;
  }
  return NewCharConstant(static_cast<int32_t>(code));
}

// Storage and signedness are set before ResolveSymbolType runs on the symbol. The name is the
// decimal code, so 'A' is named "65".
TSymbol* TPascalCompiler::NewCharConstant(int32_t code) {
  TSymbol* literal = NewOwnedSymbol();
  literal->SetKind(TSymbolKind::_skLiteralConstant);
  literal->Value = NewIntegerConstant(code)->GetValue();
  literal->StorageType = TStorageType::_stChar;
  literal->Signedness = TSignedness::_sgUnsigned;
  literal->SetTypeKind(K::_tkNone);
  literal->Name = std::to_string(code);
  literal->AsmName = literal->Name;
  ResolveSymbolType(literal);
  return literal;
}

TSymbol* TPascalCompiler::ParseStringLiteral(TSymbol* expected) {
  NextToken();
  std::string text;
  for (char c : FParser->Tokens(1).Text)
    if (c != '\'') text += c;
  // Declared outside the try, so that after error 8 the return still hands back whatever was
  // assigned, or null if nothing was.
  TSymbol* literal = nullptr;
  try {
    // A single character becomes a char constant unless the destination is an array: 'A' is
    // normally the code 65, but for an array it is stored as the two elements 65 and 0.
    if (text.size() >= 2 || (expected && ResolveSymbolType(expected) == K::_tkArray)) {
      const std::string hash = std::to_string(OneAtATimeHash(text));
      literal = FindLocalSymbol("?{??}(?!)!!?" + text + hash, nullptr);
      if (!literal) {
        literal = NewOwnedSymbol();
        literal->AsmName = text;
        literal->InitValues = std::make_unique<TSymbolList>();
        for (unsigned char c : text) literal->InitValues->push_back(NewIntegerConstant(c));
        literal->InitValues->push_back(NewIntegerConstant(0));
        literal->Name = "?" + text + hash;
        literal->DeclFile = FCurrentFileName;
        literal->ArrayPart = std::make_unique<TArrayContent>();
        literal->ArrayPart->SetLow(0);
        // The upper bound is the text length, not the length less one, because the closing 0 is an
        // element too: 'Hi' holds 72, 105, 0 with bounds 0 to 2.
        literal->ArrayPart->SetHigh(static_cast<int32_t>(text.size()));
        literal->TypeLink = FCharType;
        literal->SetKind(TSymbolKind::_skLiteralConstant);
        literal->StorageType = TStorageType::_stString;
        ResolveSymbolType(literal);
      }
    } else {
      literal = NewCharConstant(text.empty() ? 0 : static_cast<unsigned char>(text[0]));
    }
    literal->Owner = FCurrentRoutine;
    literal->IsPublic = false;
  } catch (const std::exception&) {
    Error(8, CurrentPosition(), "");
  }
  return literal;
}

}  // namespace vel
