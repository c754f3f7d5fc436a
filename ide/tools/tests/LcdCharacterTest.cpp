// The custom character's code in the three languages, its ".lcd" record and the name rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/tools/LcdCharacter.h"

namespace vel::ide {
namespace {

// Checks the custom character without any window, from the drawn cells to generated source text
// and file bytes. A TLcdCharacter is filled by hand, then passed to LcdCharacterCode for program
// lines or to LcdFileBytes and ReadLcdFileBytes for the record. The tests share no state. Whole
// listings are compared for the empty character, so blank lines and indentation count as part of
// the result; later tests compare just the lines that vary with the drawing.
TEST(LcdCharacter, AnEmptyFiveBySevenCharacterInEveryLanguage) {
  const TLcdCharacter empty;
  EXPECT_EQ(LcdCharacterCode(empty, TLcdLanguage::Pascal),
            (std::vector<std::string>{"const character: array[0..7] of byte = (0,0,0,0,0,0,0,0);", "",
                                      "procedure CustomChar(pos_row, pos_char: Byte);", "var i: Byte;", "begin",
                                      "  Lcd_Cmd(64);", "  for i := 0 to 7 do Lcd_Chr_CP(character[i]);",
                                      "  Lcd_Cmd(_LCD_RETURN_HOME);", "  Lcd_Chr(pos_row, pos_char, 0);", "end;"}));
  EXPECT_EQ(LcdCharacterCode(empty, TLcdLanguage::Basic),
            (std::vector<std::string>{"const character as byte[8] = (0,0,0,0,0,0,0,0)", "",
                                      "sub procedure CustomChar(dim pos_row as byte, dim pos_char as byte)",
                                      "  dim i as byte", "    Lcd_Cmd(64)", "    for i = 0 to 7",
                                      "      Lcd_Chr_CP(character[i])", "    next i",
                                      "    Lcd_Cmd(_LCD_RETURN_HOME)", "    Lcd_Chr(pos_row, pos_char, 0)",
                                      "end sub"}));
  // The C array carries no size, unlike the Pascal and Basic ones, so the loop limit is the one
  // place in this listing that gives the row count.
  EXPECT_EQ(LcdCharacterCode(empty, TLcdLanguage::C),
            (std::vector<std::string>{"const char character[] = {0,0,0,0,0,0,0,0};", "",
                                      "void CustomChar(char pos_row, char pos_char) {", "  char i;",
                                      "    Lcd_Cmd(64);", "    for (i = 0; i<=7; i++) Lcd_Chr_CP(character[i]);",
                                      "    Lcd_Cmd(_LCD_RETURN_HOME);", "    Lcd_Chr(pos_row, pos_char, 0);", "}"}));
}

TEST(LcdCharacter, RowValuesAddressAndTenRowMode) {
  struct TCase {
    int Char, DataRow, Command;
  };
  // The command is 64 plus eight per character plus the row: character 3, row 5 gives 64 + 24 + 5
  // = 93, and 7 with 7 gives the largest case, 127.
  for (const TCase& c : {TCase{7, 7, 127}, TCase{1, 0, 72}, TCase{0, 0, 64}, TCase{3, 5, 93}}) {
    TLcdCharacter character;
    character.Char = c.Char;
    character.DataRow = c.DataRow;
    EXPECT_EQ(character.Command(), c.Command) << c.Char << "/" << c.DataRow;
  }
  TLcdCharacter character;
  // Ten-row mode has eleven rows, indexed 0 to 10, so array bounds and loop limits in the code
  // must grow with it.
  character.FiveBySeven = false;
  character.Char = 2;
  character.Cells[0][0] = true;                       // leftmost dot
  character.Cells[1][4] = true;                       // rightmost dot
  character.Cells[10] = {true, true, true, true, true};  // the last row of 5 x 10
  // A row is a five-bit number with the leftmost dot as the highest bit: 16 for the left dot, 1
  // for the right, 31 for a full row.
  EXPECT_EQ(character.RowValue(0), 16);
  EXPECT_EQ(character.RowValue(1), 1);
  EXPECT_EQ(character.RowValue(10), 31);
  const std::vector<std::string> pascal = LcdCharacterCode(character, TLcdLanguage::Pascal);
  EXPECT_EQ(pascal[0], "const character: array[0..10] of byte = (16,1,0,0,0,0,0,0,0,0,31);");
  // Character 2 starts at 64 + 2 * 8 = 80, as DataRow is left at its default.
  EXPECT_EQ(pascal[5], "  Lcd_Cmd(80);");
  EXPECT_EQ(pascal[6], "  for i := 0 to 10 do Lcd_Chr_CP(character[i]);");
  EXPECT_EQ(pascal[8], "  Lcd_Chr(pos_row, pos_char, 2);");
  EXPECT_EQ(LcdCharacterCode(character, TLcdLanguage::Basic)[0],
            "const character as byte[11] = (16,1,0,0,0,0,0,0,0,0,31)");
  EXPECT_EQ(LcdCharacterCode(character, TLcdLanguage::C)[5],
            "    for (i = 0; i<=10; i++) Lcd_Chr_CP(character[i]);");
}

TEST(LcdCharacter, TheRecordKeepsTheDrawingAndItsMode) {
  TLcdCharacter ten;
  ten.FiveBySeven = false;
  ten.Char = 5;
  ten.DataRow = 3;
  ten.Cells[0][1] = ten.Cells[9][4] = ten.Cells[10][0] = true;
  const std::string bytes = LcdFileBytes(ten);
  // One mode byte, 5 columns of 11 cells, then the character and data row: 1 + 55 + 2 = 58.
  ASSERT_EQ(bytes.size(), 58u);
  EXPECT_EQ(bytes[0], 0);
  // Cells are stored column by column, while the array in memory is indexed row first: Cells[0][1]
  // lands at 1 + 11 + 0 = 12.
  EXPECT_EQ(bytes[1 + 1 * 11 + 0], 1);  // column 2, row 1
  EXPECT_EQ(bytes[1 + 0 * 11 + 10], 1);  // column 1, row 11
  EXPECT_EQ(bytes[56], 5);
  EXPECT_EQ(bytes[57], 3);
  const std::optional<TLcdCharacter> back = ReadLcdFileBytes(bytes, TLcdCharacter{});
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Cells, ten.Cells);
  EXPECT_FALSE(back->FiveBySeven);
  EXPECT_EQ(back->Char, 5);
  EXPECT_EQ(back->DataRow, 3);

  // A 5 x 7 record over the 5 x 10 drawing: rows 1 to 8 only; its unused bytes are 0.
  TLcdCharacter seven;
  seven.Cells[7] = {true, false, false, false, true};
  seven.Cells[9][0] = true;  // not part of a 5 x 7 record
  std::string sevenBytes = LcdFileBytes(seven);
  EXPECT_EQ(sevenBytes[0], 1);
  for (int c = 0; c < 5; ++c)
    for (int r = 8; r < 11; ++r) EXPECT_EQ(sevenBytes[static_cast<std::size_t>(1 + c * 11 + r)], 0);
  sevenBytes[1 + 2 * 11 + 9] = 7;  // a reader ignores them
  // The second argument supplies what a 5 x 7 record doesn't cover. Rows 0 to 7 come from the
  // record, even where that clears a dot; rows 8 to 10 stay as in the drawing passed in.
  const std::optional<TLcdCharacter> over = ReadLcdFileBytes(sevenBytes, ten);
  ASSERT_TRUE(over);
  EXPECT_TRUE(over->FiveBySeven);
  EXPECT_EQ(over->Cells[0][1], false);
  EXPECT_EQ(over->Cells[7], seven.Cells[7]);
  EXPECT_EQ(over->Cells[9], ten.Cells[9]);
  EXPECT_EQ(over->Cells[10], ten.Cells[10]);

  // One byte short of a full record is already refused, as is an empty file; the result then holds
  // no character.
  EXPECT_FALSE(ReadLcdFileBytes(std::string(57, '\1'), ten));
  EXPECT_FALSE(ReadLcdFileBytes("", ten));
}

TEST(LcdCharacter, FileNameRule) {
  // A three-letter extension is kept even when it isn't ".lcd", whereas the one-letter ".c" counts
  // as part of the name and has ".lcd" appended.
  for (const auto& [chosen, file] : std::vector<std::pair<std::string, std::string>>{
           {"/d/smile", "/d/smile.lcd"},
           {"/d/smile.txt", "/d/smile.txt"},
           {"/d/ab.c", "/d/ab.c.lcd"},
           {"/d/smile.lcd", "/d/smile.lcd"},
           {"abc", "abc.lcd"}})
    EXPECT_EQ(LcdFileName(chosen), file) << chosen;
}

}  // namespace
}  // namespace vel::ide
