/*
 * Checks how RAM bytes are shown as characters and how the text typed in a cell becomes a byte.
 */
#include "ide/debugger/RamTexts.h"

#include <gtest/gtest.h>

namespace vel::ide {
namespace {

TEST(RamTexts, CharacterNames) {
  EXPECT_EQ(CharacterName(0x00), ".");
  EXPECT_EQ(CharacterName(0x07), "<BELL>");
  EXPECT_EQ(CharacterName(0x0D), "<CR>");
  EXPECT_EQ(CharacterName(0x1F), "<US>");
  EXPECT_EQ(CharacterName(0x20), "<SPC>");
  EXPECT_EQ(CharacterName('A'), "A");
  const uint8_t row[] = {'H', 0x0D, 0};
  // Each name follows a space, the first one too.
  EXPECT_EQ(RamAsciiText(row, 3), " H <CR> .");
}

TEST(RamTexts, TypedCellsAreHexadecimal) {
  // Only the low byte of 0x1FF is kept.
  EXPECT_EQ(ParseRamCell("1FF"), 0xFF);
  EXPECT_EQ(ParseRamCell(" 0a "), 0x0A);
  EXPECT_EQ(ParseRamCell("zz"), std::nullopt);
  EXPECT_EQ(ParseRamCell(""), std::nullopt);
}

}  // namespace
}  // namespace vel::ide
