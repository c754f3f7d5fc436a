/*
 * Keeps the EEPROM bytes together with a parallel list telling which typed input last covered each
 * byte. The inputs are owned by FInputs, and FRefs only points at them, so both are always cleared
 * together. Changes to the bytes reset FileFlags, which marks the image unsaved; code that loads
 * or saves sets its flag afterwards.
 */
#include "ide/tools/EepromImage.h"

#include <algorithm>

#include "ide/tools/CharTable.h"
#include "platform/Numbers.h"

namespace vel::ide {

// An empty text gives an empty list, not nothing.
std::optional<std::vector<uint8_t>> HexPairs(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return bytes;
}

std::string HexByte(uint8_t value) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  return {Digits[value >> 4], Digits[value & 15]};
}

// Reversing "A1B2C3" gives "C3B2A1"; with an odd count the first character of the range is left
// out.
std::string StrExtract(std::string_view text, int start, bool reverse, int count) {
  if (start < 1 || count < 0 || static_cast<int>(text.size()) < start + count - 1) return {};
  const std::string_view range =
      text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
  if (!reverse) return std::string(range);
  std::string out;
  out.reserve(range.size());
  for (std::size_t end = range.size(); end >= 2; end -= 2) out.append(range.substr(end - 2, 2));
  return out;
}

// A negative size is taken as 0. FRefs must get the same length as FBytes, since both are indexed
// by address.
void TEepromEditImage::Rebuild(int size) {
  ClearInputs();
  FBytes.assign(static_cast<std::size_t>(std::max(size, 0)), 0xFF);
  FRefs.assign(FBytes.size(), nullptr);
  FileFlags = 0;
}

// A negative address writes nothing. Without an input, the old references stay.
void TEepromEditImage::PutBytes(int address, std::span<const uint8_t> bytes, TEepromInput* input) {
  FileFlags = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(address) + i;
    if (address < 0 || at >= FBytes.size()) break;
    FBytes[at] = bytes[i];
    if (input != nullptr) FRefs[at] = input;
  }
}

bool TEepromEditImage::PutHexString(int address, std::string_view hex, TEepromInput* input) {
  if (hex.empty()) return true;
  std::optional<std::vector<uint8_t>> bytes = HexPairs(hex);
  if (!bytes) return false;
  // The text has its highest byte first, while PutBytes goes up from the lowest address.
  std::reverse(bytes->begin(), bytes->end());
  PutBytes(address, *bytes, input);
  return true;
}

void TEepromEditImage::FillGrid(uint8_t value) {
  std::fill(FBytes.begin(), FBytes.end(), value);
  FileFlags = 0;
}

// Only records the input; the bytes refer to it once it is passed to PutBytes. The reference stays
// valid while more inputs are added, until ClearInputs.
TEepromInput& TEepromEditImage::AddInput(uint16_t address, uint16_t size, bool highlighted, uint8_t type) {
  FInputs.push_back(std::make_unique<TEepromInput>(
      TEepromInput{.Address = address, .Size = size, .InputType = type, .Highlighted = highlighted}));
  return *FInputs.back();
}

void TEepromEditImage::ClearInputs() {
  // Goes before the inputs are freed, so that no reference outlives its input.
  std::fill(FRefs.begin(), FRefs.end(), nullptr);
  FInputs.clear();
}

std::string TEepromEditImage::RowText(int row) const {
  std::string text;
  for (int a = row * RowLength; a < (row + 1) * RowLength && a < Size(); ++a) {
    const uint8_t b = Byte(a);
    // Codes with a name are shown as "<name>"; the others are converted one byte at a time.
    if (const std::string_view name = CodeToName(b); !name.empty()) {
      text += '<';
      text.append(name);
      text += '>';
    } else {
      text += CodePageToUtf8(std::string(1, static_cast<char>(b)));
    }
  }
  return text;
}

std::string TEepromEditImage::CellTexts(int address, int count) const {
  std::string text;
  for (int a = address; a < address + count && a < Size(); ++a) text += HexByte(Byte(a));
  return text;
}

}  // namespace vel::ide
