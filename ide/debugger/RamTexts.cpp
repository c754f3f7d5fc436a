/*
 * Sizes the RAM window's grid and converts between bytes and cell texts. The functions share no
 * state; RamAsciiText builds its text one CharacterName at a time.
 */
#include "ide/debugger/RamTexts.h"

#include <array>

#include "compiler/frontend/mcu/McuInfo.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

int32_t RamRowCount(const TMcuInfoPIC& mcu) {
  if (mcu.Family == 0) return 32;
  const int64_t end = mcu.Banks.empty() ? 0 : mcu.Banks.back().RangeEnd;
  // A last bank ending at 0x1FFF gives 0x2000 / 16 = 512 rows. Without banks the end is 0, which
  // leads to 256.
  return end > 0xFFF ? static_cast<int32_t>((end + 1) / 16) : 256;
}

std::string CharacterName(uint8_t byte) {
  static constexpr std::array<const char*, 33> names = {
      ".",     "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BELL>", "<BS>",  "<HT>",  "<LF>",
      "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",  "<DLE>", "<DC1>", "<DC2>",  "<DC3>", "<DC4>", "<NAK>",
      "<SYN>", "<ETB>", "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",   "<RS>",  "<US>",  "<SPC>"};
  // The table covers bytes 0 to 32; from 33 on the raw byte becomes a one-character string.
  return byte < names.size() ? names[byte] : std::string(1, static_cast<char>(byte));
}

std::string RamAsciiText(const uint8_t* bytes, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += Joined(" ", CharacterName(bytes[k]));
  return text;
}

std::optional<uint8_t> ParseRamCell(std::string_view text) {
  int64_t value = 0;
  if (!TryStrToInt64(Joined("$", Trim(text)), value)) return std::nullopt;
  return static_cast<uint8_t>(value);
}

}  // namespace vel::ide
