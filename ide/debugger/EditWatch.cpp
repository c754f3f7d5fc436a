/*
 * Turns a watched value into the text of its edit box and the typed text back into a value, both
 * steered by the value's ShowType. Values travel as 64-bit integers whatever they mean, floats as
 * the bits the device stores. Each reader returns nothing for text it cannot read, and
 * ParseEditValue turns that into a message for the user. The two directions belong together: a
 * change to the shown form must remain readable by its reader.
 */
#include "ide/debugger/EditWatch.h"

#include <optional>

#include "compiler/frontend/mcu/ConfigValues.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "ide/debugger/ValueTexts.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The exponent form shows eight significant digits, which need not identify the stored bits
// exactly; ReadFloat allows for that.
std::string FloatText(int64_t value) {
  return Format("%.7e", {PicFloatToReal(static_cast<uint32_t>(value))});
}

// Hexadecimal and binary values are shown in groups, so the blanks have to go before the text can
// be read back.
std::string WithoutBlanks(std::string_view text) {
  std::string result;
  for (char c : text)
    if (c != ' ') result += c;
  return result;
}

// The upper half of this range does not fit a signed 64-bit number, so the readers treat such
// values separately.
bool IsUnsigned64(const TEditedValue& value) {
  return !value.Signed && value.Size == 8;
}

// Hexadecimal after "$" or "0x" (any case) or without a prefix.
std::optional<int64_t> ReadHex(const TEditedValue& value, const std::string& text) {
  std::string digits = text;
  if (digits.starts_with('$'))
    digits.erase(0, 1);
  else if (StartsText("0x", digits))
    digits.erase(0, 2);
  if (!IsUnsigned64(value)) {
    int64_t v = 0;
    // The "$" makes the conversion read hexadecimal: "0x1F" becomes "$1F" and gives 31. An empty
    // rest leaves a lone "$", which is no number.
    if (!TryStrToInt64(Joined("$", digits), v)) return std::nullopt;
    return v;
  }
  // Up to sixteen digits reach the whole unsigned range.
  if (digits.empty() || digits.size() > 16) return std::nullopt;
  uint64_t v = 0;
  for (char c : digits) {
    const char u = UpCase(c);
    const int d = u >= '0' && u <= '9' ? u - '0' : u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    // Each digit moves the earlier ones up by four bits; the limit of sixteen digits keeps any
    // from being shifted out.
    v = v << 4 | static_cast<uint64_t>(d);
  }
  // The bits are kept and only the sign reading changes: sixteen F digits come back as -1.
  return static_cast<int64_t>(v);
}

std::optional<int64_t> ReadDecimal(const TEditedValue& value, const std::string& text) {
  if (IsUnsigned64(value)) {
    try {
      // As in ReadHex, the bits are kept, so 18446744073709551615 is held as -1.
      return static_cast<int64_t>(StrToUInt64(text));
    } catch (const EConvertError&) {
      return std::nullopt;
    }
  }
  int64_t v = 0;
  if (!TryStrToInt64(text, v)) return std::nullopt;
  return v;
}

std::optional<int64_t> ReadBinary(const std::string& text) {
  try {
    // The prefix is optional. The view points into text, which outlives the call.
    return BinaryTextToInt64(text.starts_with('%') ? std::string_view(text).substr(1) : text);
  } catch (const EInvalidBinaryNumber&) {
    return std::nullopt;
  }
}

// The float typed, as the device stores it and sign-extended; the bits shown stay when the text
// is the one shown.
std::optional<int64_t> ReadFloat(const TEditedValue& value, const std::string& text) {
  long double x = 0;
  if (!TryStrToFloat(text, x)) return std::nullopt;
  // Converting the rounded text again could alter the last bits, so confirming an unchanged box
  // has to return the original value.
  if (text == FloatText(value.Value)) return value.Value;
  // Going through a signed 32-bit number copies the top bit into the upper half, so stored bits
  // with the top bit set give a negative value.
  return static_cast<int64_t>(static_cast<int32_t>(RealToPicFloat(x)));
}

// A successful reading reports the show type as Result.
TEditValueResult Read(int32_t showType, int64_t value) {
  TEditValueResult result;
  result.Result = showType;
  result.Value = value;
  return result;
}

// Result keeps its default here; the two texts are the message for the user.
TEditValueResult Failed(std::string_view content, std::string details) {
  TEditValueResult result;
  result.Content = content;
  result.Details = std::move(details);
  return result;
}

}  // namespace

std::string EditValueText(const TEditedValue& value) {
  if (value.Aggregate) return "{...}";
  const auto low = static_cast<uint32_t>(value.Value);
  switch (value.ShowType) {
    case kShowDec:
      return WatchDecimalText(value.Value, value.Size, value.Signed);
    case kShowHex:
      // Two groups of four digits: 0x12ABCD is shown as "0012 ABCD".
      return IntToHex(low >> 16, 4) + " " + IntToHex(low & 0xFFFF, 4);
    case kShowBin:
      return TrimLeft(BinaryGroupsText(low, 32));
    case kShowFloat:
      return FloatText(value.Value);
    case kShowChar:
      // Always one character long, so a value of 0 gives a string holding a zero byte, not an
      // empty one.
      return std::string(1, static_cast<char>(low & 0xFF));
    default:
      return std::to_string(value.Value);
  }
}

TEditValueResult ParseEditValue(const TEditedValue& value, std::string_view typed) {
  const std::string trimmed = Trim(typed);
  // An aggregate is shown as "{...}" and cannot be typed, and these float words are no numbers to
  // convert, so the old value is returned as a success. The test precedes the character case, so
  // it applies to every show type.
  if (value.Aggregate || SameText(trimmed, "nan") || SameText(trimmed, "inf") || SameText(trimmed, "-inf"))
    return Read(value.ShowType, value.Value);
  // A blank is a character of its own.
  if (value.ShowType == kShowChar) return Read(kShowChar, typed.empty() ? 0 : static_cast<uint8_t>(typed[0]));
  // Removed only after the character case, where a typed blank is the value itself.
  const std::string text = WithoutBlanks(typed);
  std::optional<int64_t> read;
  switch (value.ShowType) {
    case kShowHex:
      read = ReadHex(value, text);
      if (!read)
        return Failed("Invalid hexadecimal number supplied",
                      text + " is not a valid hexadecimal number. Use \"0x\" or \"$\" as hexadecimal prefix");
      break;
    case kShowBin:
      read = ReadBinary(text);
      if (!read)
        return Failed("Invalid binary number supplied",
                      text + " is not a valid binary number. Use \"%\" as binary prefix");
      break;
    case kShowFloat:
      read = ReadFloat(value, text);
      if (!read)
        return Failed("Invalid floating point number supplied",
                      text + " is not a valid floating point number");
      break;
    // Decimal and any show type without a reader of its own end up here.
    default:
      read = ReadDecimal(value, text);
      if (!read) return Failed("Invalid decimal number supplied", text + " is not a valid decimal number");
      break;
  }
  // Every failed reading has returned by now, so read holds a value.
  return Read(value.ShowType, *read);
}

}  // namespace vel::ide
