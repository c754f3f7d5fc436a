/*
 * Turns typed texts into EEPROM bytes, and those bytes back into a short description. The
 * validators return a reason, empty when the text is valid, which StatusError joins to a heading
 * for display. The writers expect a text that passed the matching validator and an address checked
 * with Fits; numbers are encoded lowest byte first, and the bytes go to PutBytes together with the
 * input that records their address, size and type. GetInputDescription reads the image's current
 * bytes, not the typed text. Nothing is kept here between calls.
 */
#include "ide/tools/EepromValues.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "ide/common/McuFloat.h"
#include "ide/tools/CharTable.h"
#include "ide/tools/EepromPrompts.h"
#include "platform/Format.h"
#include "platform/Numbers.h"

namespace vel::ide {

namespace {

constexpr std::string_view EmptyString = "Empty string.";
constexpr std::string_view NotHex = "Not a valid hexadecimal number.";
constexpr std::string_view NotDecimal = "Not a valid decimal number.";
constexpr std::string_view NotFloat = "Not a valid float number.";
constexpr std::string_view DataRange = "Data is out of range.";

bool IsHexText(std::string_view text) {
  return text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// Good for up to eight digits. A value beyond 32 bits makes from_chars fail and leaves the result
// at 0, so callers check the length first.
uint32_t HexValue(std::string_view text) {
  uint32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return value;
}

// The value's `size` lowest bytes, lowest first.
std::vector<uint8_t> LittleEndian(uint64_t value, int size) {
  std::vector<uint8_t> bytes;
  // 0x1234 with size 2 gives 34 12. A negative number arrives cast to unsigned, so -2 with size 2
  // gives FE FF.
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return bytes;
}

// A number with "." as separator and nothing after it; "+" may lead.
std::optional<double> ReadFloat(std::string_view text) {
  // from_chars does not accept a leading plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // from_chars would also take words such as "inf" and "nan", so the first character is restricted
  // here.
  if (text.empty() ||
      !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-' || text.front() == '.'))
    return std::nullopt;
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // The whole text must be consumed, which refuses "1.5x". The finite test catches "-inf", whose
  // minus passes the check above, and "1e400" fails as out of range.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Starts at the highest address so that the first byte ends up lowest: 34 12 gives 0x12, then
// 0x1234. Addresses past the end of the image count as 0. The result holds four bytes at most.
uint32_t LittleEndianValue(const TEepromEditImage& image, int address, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = value << 8 | (address + i < image.Size() ? image.Byte(address + i) : 0U);
  return value;
}

// An infinity or NaN gives an empty text, which GetInputDescription turns into the "not a valid
// float" message.
std::string FloatText(float value) {
  return std::isfinite(value) ? FloatToStr(static_cast<long double>(value)) : std::string();
}

}  // namespace

std::string StatusError(std::string_view head, std::string_view reason) {
  return ": " + std::string(head) + " " + std::string(reason);
}

std::string ValidateAddress(std::string_view text, int eepromSize) {
  if (text.empty()) return std::string(EmptyString);
  if (!IsHexText(text)) return std::string(NotHex);
  // The length test comes first because HexValue is only meaningful up to eight digits. With 256
  // bytes "FF" is accepted and "100" refused; with a size of 0 or less no address is valid.
  if (text.size() > 8 || HexValue(text) >= static_cast<uint32_t>(std::max(eepromSize, 0)))
    return "Address is out of range.";
  return {};
}

std::string ValidateDecValue(std::string_view text, int size, bool isSigned) {
  if (text.empty()) return std::string(EmptyString);
  const bool negative = text.front() == '-';
  std::string_view digits = text;
  if (negative || text.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || (negative && !isSigned) ||
      digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::string(NotDecimal);
  // Leading zeros must not count towards the digit limit below. A text of zeros only becomes empty
  // here and is valid, since value then stays 0.
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  // The limit applies to the magnitude without its sign. For one byte it is 127, or 128 after a
  // minus, when signed, and 255 when unsigned.
  const uint64_t limit =
      isSigned ? (uint64_t{1} << (8 * size - 1)) - (negative ? 0 : 1) : (uint64_t{1} << (8 * size)) - 1;
  uint64_t value = 0;
  // The largest four-byte limit, 4294967295, has ten digits, so anything longer is out of range
  // and never reaches the parser.
  if (digits.size() > 10) return std::string(DataRange);
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value > limit ? std::string(DataRange) : std::string();
}

std::string ValidateHexValue(std::string_view text, int size) {
  if (text.empty()) return std::string(EmptyString);
  if (!IsHexText(text)) return std::string(NotHex);
  // Counts digits, not the value: "0FF" is refused for one byte although it equals 255.
  return text.size() > static_cast<std::size_t>(2 * size) ? std::string(DataRange) : std::string();
}

std::string ValidateFloatValue(std::string_view text) {
  if (text.empty()) return std::string(EmptyString);
  const std::optional<double> value = ReadFloat(text);
  if (!value) return std::string(NotFloat);
  // Keeps the later narrowing to float in WriteFloatValue within range.
  return std::fabs(*value) > std::numeric_limits<float>::max() ? std::string(DataRange) : std::string();
}

std::string ValidateStringValue(std::string_view text, bool hex) {
  if (text.empty()) return std::string(EmptyString);
  if (!hex) return Utf8ToCodePage(text) ? std::string() : std::string(DataRange);
  if (!IsHexText(text)) return "Input string contains non-hexadecimal characters.";
  return text.size() % 2 != 0 ? "Input string must be of even length." : std::string();
}

bool Fits(const TEepromEditImage& image, int address, int size) {
  return address >= 0 && address + size <= image.Size();
}

void WriteDecValue(TEepromEditImage& image, int address, std::string_view text, int size, bool isSigned) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t value = 0;
  // Parsing precedes AddInput, so a text that cannot be read leaves the image without a new input.
  if (!TryStrToInt64(text, value)) return;
  TEepromInput& input = image.AddInput(static_cast<uint16_t>(address), static_cast<uint16_t>(size), true,
                                       isSigned ? itDecSigned : itDecUnsigned);
  image.PutBytes(address, LittleEndian(static_cast<uint64_t>(value), size), &input);
}

// Without createInput the bytes are placed with a null input, so no new one is recorded for them.
void WriteHexValue(TEepromEditImage& image, int address, std::string_view text, int size, bool createInput) {
  TEepromInput* input =
      createInput ? &image.AddInput(static_cast<uint16_t>(address), static_cast<uint16_t>(size), true, itHex)
                  : nullptr;
  image.PutBytes(address, LittleEndian(HexValue(text), size), input);
}

void WriteFloatValue(TEepromEditImage& image, int address, std::string_view text, bool ieee) {
  const std::optional<double> value = ReadFloat(text);
  if (!value) return;
  const uint32_t pattern = ieee ? std::bit_cast<uint32_t>(static_cast<float>(*value)) : IeeeToMchp(*value);
  TEepromInput& input =
      image.AddInput(static_cast<uint16_t>(address), 4, true, ieee ? itFloatIeee : itFloatMchp);
  image.PutBytes(address, LittleEndian(pattern, 4), &input);
}

// Character mode counts bytes, so the text must already be in the code page; a UTF-8 text could
// count too many.
int StringSize(std::string_view text, bool hex) {
  return static_cast<int>(hex ? text.size() / 2 : text.size());
}

void WriteStringValue(TEepromEditImage& image, int address, std::string_view text, bool createInput,
                      bool hex) {
  std::vector<uint8_t> bytes;
  if (hex) {
    bytes = HexPairs(text).value_or(std::vector<uint8_t>{});
  } else {
    bytes.assign(text.begin(), text.end());
  }
  TEepromInput* input =
      createInput ? &image.AddInput(static_cast<uint16_t>(address), static_cast<uint16_t>(bytes.size()), true,
                                    hex ? itHexString : itString)
                  : nullptr;
  image.PutBytes(address, bytes, input);
}

// Copies the text and replaces each known name in angle brackets by its one-byte code. In "A<CR>B"
// the bracket is at index 1 and its match at 4, so the name is "CR" and three bytes result.
// Positions in warnings count from 1.
std::string DecodeStringInput(std::string_view text, IEepromPrompts& prompts) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') {
      out += text[i];
      continue;
    }
    const std::string position = IntToStr(static_cast<int64_t>(i + 1));
    const std::size_t close = text.find('>', i + 1);
    std::string_view name;
    // A name has at most three characters, so the closing bracket may be no more than four places
    // after the opening one.
    if (close == std::string_view::npos || close > i + 4) {
      prompts.Warn("'<' at position " + position + " in string '" + std::string(text) +
                   "' does not have '>' match.\n" + "It will be placed in grid as plain character.");
    } else {
      name = text.substr(i + 1, close - i - 1);
    }
    if (const int code = NameToCode(name); code >= 0) {
      out += static_cast<char>(code);
      // Continues at the closing bracket, which the loop's increment then skips.
      i = close;
      continue;
    }
    prompts.Warn("'<" + std::string(name) + ">' at position " + position + " in string '" +
                 std::string(text) + "' is not a non-printing ASCII character.\n" +
                 "It will be placed in grid as plain string.");
    // Only the bracket is added; the following characters are copied by the next rounds of the
    // loop.
    out += '<';
  }
  return out;
}

std::string GetInputDescription(const TEepromEditImage& image, const TEepromInput& input) {
  const int address = input.Address, size = input.Size;
  switch (input.InputType) {
    case itHex: {
      std::string text = "HEX: 0x";
      // Runs from the last byte to the first, since the number is stored lowest byte first: 34 12
      // reads as 0x1234.
      for (int a = address + size - 1; a >= address; --a) text += image.CellTexts(a, 1);
      return text;
    }
    case itString: {
      std::string bytes;
      for (int a = address; a < address + size && a < image.Size(); ++a)
        bytes += static_cast<char>(image.Byte(a));
      return "STR: " + CodePageToUtf8(bytes);
    }
    case itDecSigned:
    case itDecUnsigned: {
      const std::string prefix = input.InputType == itDecSigned ? "DEC_SGN: " : "DEC_USGN: ";
      // Without this exit a signed input of size 0 would shift by a negative count below.
      if (size == 0) return prefix;
      const int count = std::min(size, 4);
      const uint32_t raw = LittleEndianValue(image, address, count);
      int64_t value = raw;
      // Sign extension by hand: FF FF reads as 65535, bit 15 is set, and subtracting 65536 gives
      // -1.
      if (input.InputType == itDecSigned && (raw >> (8 * count - 1) & 1) != 0)
        value -= int64_t{1} << (8 * count);
      return prefix + IntToStr(value);
    }
    case itFloatIeee:
    case itFloatMchp: {
      const std::string prefix = input.InputType == itFloatIeee ? "FLT_IEEE: " : "FLT_MCHP: ";
      if (size == 0) return prefix;
      const uint32_t raw = LittleEndianValue(image, address, 4);
      const std::string value =
          FloatText(input.InputType == itFloatIeee ? std::bit_cast<float>(raw) : MchpToIeee(raw));
      return value.empty() ? std::string(NotFloat) : prefix + value;
    }
    case itHexString:
      return "HEX_STR: " + image.CellTexts(address, size);
    default:
      return {};
  }
}

}  // namespace vel::ide
