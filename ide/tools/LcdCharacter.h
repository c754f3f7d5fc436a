// One user-defined character of a character LCD: 5 dots by 11 rows (7 or 10 plus the cursor
// line), the CGRAM address it goes to, its code in the three languages and its ".lcd" record.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ide/tools/LcdLanguages.h"

namespace vel::ide {

struct TLcdCharacter {
  static constexpr int Columns = 5, AllRows = 11;
  static constexpr std::size_t FileSize = 58;

  std::array<std::array<bool, Columns>, AllRows> Cells{};  // [row][column], from the top left
  bool FiveBySeven = true;                                  // 8 rows used, else 11
  int Char = 0;                                             // 0 to 7
  int DataRow = 0;                                          // 0 to 7

  int Rows() const { return FiveBySeven ? 8 : AllRows; }
  // Leftmost dot bit 4, rightmost bit 0; `row` from 0.
  int RowValue(int row) const;
  // The command that sets the CGRAM address.
  int Command() const { return 64 + 8 * Char + DataRow; }
};

std::vector<std::string> LcdCharacterCode(const TLcdCharacter& character, TLcdLanguage language);

// The 58-byte record: mode, 55 cells column by column, Char, Char data row. The rows a 5 x 7
// record does not use are written as 0.
std::string LcdFileBytes(const TLcdCharacter& character);
// `current` with the record applied (rows 9 to 11 kept for a 5 x 7 record); nothing for a record
// shorter than 58 bytes.
std::optional<TLcdCharacter> ReadLcdFileBytes(std::string_view bytes, const TLcdCharacter& current);
// The chosen name with ".lcd" added unless its fourth character from the end is a ".".
std::string LcdFileName(const std::string& chosen);

}  // namespace vel::ide
