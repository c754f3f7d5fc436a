/*
 * Turns one character's dot grid into program text for three compilers and into a fixed 58-byte
 * record, and reads that record back. The number of rows in use, 8 or 11, follows from the mode
 * flag and bounds both the code and the cells copied. Writing and reading share LcdCellByte, so
 * the two directions agree on where a dot lies.
 */
#include "ide/tools/LcdCharacter.h"

#include <algorithm>
#include <cstdint>

namespace vel::ide {

// Dots 1 and 5 set give 16 + 1 = 17; a full row gives 31. `row` is not checked and must be 0 to
// 10.
int TLcdCharacter::RowValue(int row) const {
  int value = 0;
  for (int c = 0; c < Columns; ++c)
    if (Cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)]) value |= 1 << (Columns - 1 - c);
  return value;
}

std::vector<std::string> LcdCharacterCode(const TLcdCharacter& character, TLcdLanguage language) {
  const int rows = character.Rows();
  std::string values;
  for (int r = 0; r < rows; ++r) {
    if (r > 0) values += ',';
    values += std::to_string(character.RowValue(r));
  }
  // Pascal and the loops take the last index, Basic the number of rows: 7 and 8 for a 5 x 7
  // character.
  const std::string last = std::to_string(rows - 1);
  // Character 2 from data row 0 gives 64 + 16 = 80. The generated routine sends the rows after
  // this command, then returns home so that the next write goes to the display and not to
  // character memory.
  const std::string command = std::to_string(character.Command());
  const std::string ch = std::to_string(character.Char);
  switch (language) {
    case TLcdLanguage::Pascal:
      return {"const character: array[0.." + last + "] of byte = (" + values + ");",
              "",
              "procedure CustomChar(pos_row, pos_char: Byte);",
              "var i: Byte;",
              "begin",
              "  Lcd_Cmd(" + command + ");",
              "  for i := 0 to " + last + " do Lcd_Chr_CP(character[i]);",
              "  Lcd_Cmd(_LCD_RETURN_HOME);",
              "  Lcd_Chr(pos_row, pos_char, " + ch + ");",
              "end;"};
    case TLcdLanguage::Basic:
      return {"const character as byte[" + std::to_string(rows) + "] = (" + values + ")",
              "",
              "sub procedure CustomChar(dim pos_row as byte, dim pos_char as byte)",
              "  dim i as byte",
              "    Lcd_Cmd(" + command + ")",
              "    for i = 0 to " + last,
              "      Lcd_Chr_CP(character[i])",
              "    next i",
              "    Lcd_Cmd(_LCD_RETURN_HOME)",
              "    Lcd_Chr(pos_row, pos_char, " + ch + ")",
              "end sub"};
    case TLcdLanguage::C:
      break;
  }
  return {"const char character[] = {" + values + "};",
          "",
          "void CustomChar(char pos_row, char pos_char) {",
          "  char i;",
          "    Lcd_Cmd(" + command + ");",
          "    for (i = 0; i<=" + last + "; i++) Lcd_Chr_CP(character[i]);",
          "    Lcd_Cmd(_LCD_RETURN_HOME);",
          "    Lcd_Chr(pos_row, pos_char, " + ch + ");",
          "}"};
}

namespace {

// Columns lie 11 bytes apart in both modes, after the mode byte. Row 2 of column 3 is byte 1 + 33
// + 2 = 36, and the last cell is byte 55, just before the two numbers at 56 and 57.
std::size_t LcdCellByte(int row, int column) {
  return static_cast<std::size_t>(1 + column * TLcdCharacter::AllRows + row);
}

}  // namespace

std::string LcdFileBytes(const TLcdCharacter& character) {
  std::string bytes(TLcdCharacter::FileSize, '\0');
  bytes[0] = character.FiveBySeven ? 1 : 0;
  for (int c = 0; c < TLcdCharacter::Columns; ++c)
    for (int r = 0; r < character.Rows(); ++r)
      bytes[LcdCellByte(r, c)] = character.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] ? 1 : 0;
  bytes[56] = static_cast<char>(character.Char);
  bytes[57] = static_cast<char>(character.DataRow);
  return bytes;
}

std::optional<TLcdCharacter> ReadLcdFileBytes(std::string_view bytes, const TLcdCharacter& current) {
  // A longer record is accepted and its extra bytes are ignored.
  if (bytes.size() < TLcdCharacter::FileSize) return std::nullopt;
  TLcdCharacter read = current;
  // Set before the loops, because Rows() depends on it.
  read.FiveBySeven = bytes[0] != 0;
  for (int c = 0; c < TLcdCharacter::Columns; ++c)
    for (int r = 0; r < read.Rows(); ++r)
      read.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = bytes[LcdCellByte(r, c)] != 0;
  // Without the cast a byte above 127 could turn negative and pass the limit; with it, 255 becomes
  // 7.
  read.Char = std::min<int>(static_cast<uint8_t>(bytes[56]), 7);
  read.DataRow = std::min<int>(static_cast<uint8_t>(bytes[57]), 7);
  return read;
}

std::string LcdFileName(const std::string& chosen) {
  // The length test keeps the index from wrapping on short names. "heart.txt" stays as it is,
  // while "heart.c" becomes "heart.c.lcd".
  if (chosen.size() >= 4 && chosen[chosen.size() - 4] == '.') return chosen;
  return chosen + ".lcd";
}

}  // namespace vel::ide
