// The EEPROM editor's image: the bytes of a device's data EEPROM, 16 to a row, the typed inputs
// that remember how bytes were entered, and whether the image is saved.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

// Type codes of an input.
enum TEepromInputType : uint8_t {
  itHex = 0,
  itString = 1,
  itDecSigned = 3,
  itDecUnsigned = 4,
  itFloatIeee = 6,
  itFloatMchp = 7,
  itHexString = 8,
};

// One typed write: the bytes from Address on that it covered.
struct TEepromInput {
  uint16_t Address = 0;
  uint16_t Size = 0;
  uint8_t InputType = 0;  // 0 to 127; codes of no writer are kept as read
  bool Hovered = false;
  bool Highlighted = false;
};

// Saved-state flags: the forms the image was last written or read as; 0 means unsaved changes.
enum TEepromFileFlag : uint32_t { ffEed = 1, ffHex = 2, ffText = 4, ffAll = 7 };

class TEepromEditImage {
 public:
  static constexpr int RowLength = 16;
  static constexpr std::array<int, 14> Sizes{0,    16,   32,   64,   128,   256,   512,
                                             1024, 2048, 4096, 8192, 16384, 32768, 65536};

  TEepromEditImage() = default;
  TEepromEditImage(const TEepromEditImage&) = delete;
  TEepromEditImage& operator=(const TEepromEditImage&) = delete;

  int Size() const { return static_cast<int>(FBytes.size()); }
  int Rows() const { return Size() / RowLength; }
  // A new size (one of Sizes): the inputs go and every byte becomes 0xFF.
  void Rebuild(int size);

  uint8_t Byte(int address) const { return FBytes[static_cast<std::size_t>(address)]; }
  std::span<const uint8_t> Bytes() const { return FBytes; }
  // Bytes in address order from `address` on; those past the end are dropped. With an input the
  // bytes' references become it. Unsaved after.
  void PutBytes(int address, std::span<const uint8_t> bytes, TEepromInput* input);
  // Two-digit pairs, the last one at `address`, the one before it at the next address, and so
  // on: "A1B2C3" at 0x10 gives 0x10 = C3, 0x11 = B2, 0x12 = A1. An empty text changes nothing;
  // false (nothing changed) for a text that is no even run of hexadecimal digits.
  bool PutHexString(int address, std::string_view hex, TEepromInput* input);
  // Every byte becomes `value`; the inputs stay. Unsaved after.
  void FillGrid(uint8_t value);

  TEepromInput& AddInput(uint16_t address, uint16_t size, bool highlighted, uint8_t type);
  void ClearInputs();
  const std::vector<std::unique_ptr<TEepromInput>>& Inputs() const { return FInputs; }
  // The input that last covered the byte; nullptr for none.
  TEepromInput* InputAt(int address) const { return FRefs[static_cast<std::size_t>(address)]; }

  // The row's 16 bytes as text: "<NUL>" ... "<US>", "<DEL>" and the code page's characters, UTF-8.
  std::string RowText(int row) const;
  // The bytes of `count` from `address` on, as cell texts in address order ("0A0B..."); the
  // bytes past the end are left out.
  std::string CellTexts(int address, int count) const;

  uint32_t FileFlags = ffAll;

 private:
  std::vector<uint8_t> FBytes;
  std::vector<TEepromInput*> FRefs;  // parallel to FBytes; into FInputs
  std::vector<std::unique_ptr<TEepromInput>> FInputs;
};

// `count` characters from the 1-based `start`; with `reverse` the two-character pairs come in
// reverse order. Empty when the text is shorter than start + count - 1.
std::string StrExtract(std::string_view text, int start, bool reverse, int count);
// Bytes of a run of hexadecimal digit pairs, in text order; nothing when it is no such run.
std::optional<std::vector<uint8_t>> HexPairs(std::string_view text);
// Two upper-case hexadecimal digits.
std::string HexByte(uint8_t value);

}  // namespace vel::ide
