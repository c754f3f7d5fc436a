// The EEPROM editor's image without its window: placement, the character table, typed values
// and their descriptions, and the ".eed", text and Intel HEX files with their malformed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ide/common/McuFloat.h"
#include "ide/tools/CharTable.h"
#include "ide/tools/EepromFiles.h"
#include "ide/tools/EepromHex.h"
#include "ide/tools/EepromValues.h"
#include "ide/tools/tests/RecordingPrompts.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using testing::TRecordingPrompts;

// The result has two hexadecimal digits per byte in address order, so three bytes read as
// "C3B2A1".
std::string Bytes(const TEepromEditImage& image, int address, int count) {
  return image.CellTexts(address, count);
}

// A hexadecimal text is a number with its highest byte first, while the image keeps the lowest
// byte at the lowest address. "A1B2C3" at 0x10 therefore puts C3 at 0x10, B2 at 0x11 and A1 at
// 0x12.
TEST(EepromImage, PlacementPutsTheLastPairAtTheAddressAndStopsAtTheEnd) {
  TEepromEditImage image;
  image.Rebuild(32);
  // Flags are set beforehand so that a change shows: a real write clears them to 0, which marks
  // the image as unsaved.
  image.FileFlags = ffAll;
  EXPECT_TRUE(image.PutHexString(0x10, "", nullptr));
  EXPECT_EQ(image.FileFlags, static_cast<uint32_t>(ffAll));  // an empty text changes nothing
  EXPECT_TRUE(image.PutHexString(0x10, "A1B2C3", nullptr));
  EXPECT_EQ(Bytes(image, 0x10, 3), "C3B2A1");
  EXPECT_EQ(image.FileFlags, 0U);
  // In a 32-byte image 01 lands at 0x1E and 02 at 0x1F; 03 would need 0x20 and is dropped, yet the
  // call still succeeds.
  EXPECT_TRUE(image.PutHexString(0x1E, "030201", nullptr));  // the row's end: the rest dropped
  EXPECT_EQ(Bytes(image, 0x1E, 2), "0102");
  // Three digits do not make whole pairs, so the text is refused.
  EXPECT_FALSE(image.PutHexString(0, "ABC", nullptr));
  // Position 11 counts from one and 4 is the number of characters, here "3412". With true the
  // pairs come back in reverse order, turning stored bytes into a readable number.
  EXPECT_EQ(StrExtract("00100002803412", 11, true, 4), "1234");
  EXPECT_EQ(StrExtract("00100002803412", 11, false, 4), "3412");
  // Only three characters remain from position 11, and a short remainder gives an empty text
  // rather than a partial one.
  EXPECT_EQ(StrExtract("0010000280341", 11, false, 4), "");
}

TEST(EepromImage, EveryByteRoundTripsThroughTheCharacterTable) {
  // Bytes that had no character of their own, or shared one, would be altered by an edit of the
  // row's text, so the full range is walked.
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCodePage(CodePageToUtf8(byte)), byte) << b;
  }
  // 0x80 and 0x9F map to characters far from their own number, while 0x81 maps to the code point
  // of the same number, which keeps the table reversible.
  EXPECT_EQ(CodePageToUtf8("\x80\x81\x9F\xE9"), "\u20AC\u0081\u0178\u00E9");
  EXPECT_FALSE(Utf8ToCodePage("\u0100"));
  // Names match in any case. An empty name and SPC give -1, so callers must test for a negative
  // code before using it as a byte.
  EXPECT_EQ(NameToCode("cr"), 13);
  EXPECT_EQ(NameToCode("Del"), 127);
  EXPECT_EQ(NameToCode(""), -1);
  EXPECT_EQ(NameToCode("SPC"), -1);
  EXPECT_EQ(CodeToName(31), "US");
  TEepromEditImage image;
  image.Rebuild(16);
  image.PutBytes(0, std::vector<uint8_t>{'H', 'i', 0, 0x7F, 0x80}, nullptr);
  // The sixth character is the untouched fill byte FF, shown as U+00FF; control bytes appear as
  // bracketed names, so the text can be longer than 16 characters.
  EXPECT_TRUE(image.RowText(0).starts_with("Hi<NUL><DEL>\u20AC\u00FF")) << image.RowText(0);
}

// A validator returns an empty string for good input and otherwise the reason to show, so the
// order of its checks decides what the user reads.
TEST(EepromValues, ValidationNamesTheFirstRuleThatFails) {
  struct TCase {
    std::string Text;
    int Size;
    bool Signed;
    std::string Reason;
  };
  // Form is judged before range: "-1" for an unsigned value is not a number at all, while 128 in a
  // signed byte is a number out of range. The limits come in pairs, such as -128 accepted and -129
  // refused. The long texts have more digits than a 64-bit integer holds: leading zeros must not
  // count against a 7, and the nines must be reported as out of range instead of wrapping.
  const TCase decimals[] = {
      {"", 1, true, "Empty string."},
      {"-", 1, true, "Not a valid decimal number."},
      {"1-2", 1, true, "Not a valid decimal number."},
      {"-1", 1, false, "Not a valid decimal number."},
      {"1.5", 4, false, "Not a valid decimal number."},
      {"-0", 1, true, ""},
      {"-128", 1, true, ""},
      {"-129", 1, true, "Data is out of range."},
      {"127", 1, true, ""},
      {"128", 1, true, "Data is out of range."},
      {"+65535", 2, false, ""},
      {"4294967295", 4, false, ""},
      {"4294967296", 4, false, "Data is out of range."},
      {"-2147483648", 4, true, ""},
      {"00000000000000000000000000007", 1, false, ""},
      {"99999999999999999999999999999", 4, false, "Data is out of range."},
  };
  for (const TCase& c : decimals) EXPECT_EQ(ValidateDecValue(c.Text, c.Size, c.Signed), c.Reason) << c.Text;
  // One byte holds at most FF, so 0x123 needs a second one.
  EXPECT_EQ(ValidateHexValue("123", 1), "Data is out of range.");
  EXPECT_EQ(ValidateHexValue("12G", 2), "Not a valid hexadecimal number.");
  EXPECT_EQ(ValidateAddress("ZZZZ", 256), "Not a valid hexadecimal number.");
  // 0x0100 is 256, one past the last address of a 256-byte EEPROM; 0x00FF is the last one
  // accepted.
  EXPECT_EQ(ValidateAddress("0100", 256), "Address is out of range.");
  EXPECT_EQ(ValidateAddress("00FF", 256), "");
  EXPECT_EQ(ValidateFloatValue("3,14"), "Not a valid float number.");
  // The text is well formed, but the largest single is about 3.4e38.
  EXPECT_EQ(ValidateFloatValue("1e39"), "Data is out of range.");
  EXPECT_EQ(ValidateFloatValue("-1.5e3"), "");
  // The flag selects the hexadecimal reading of the string, where two digits make a byte. Without
  // it the characters themselves are checked, and U+0100 has no byte in the code page.
  EXPECT_EQ(ValidateStringValue("ABC", true), "Input string must be of even length.");
  EXPECT_EQ(ValidateStringValue("0G", true), "Input string contains non-hexadecimal characters.");
  EXPECT_EQ(ValidateStringValue("\u0100", false), "Data is out of range.");
  EXPECT_EQ(StatusError(DataHead, OutOfGrid), ": Invalid data input. Input goes out of grid boundaries.");
}

TEST(EepromValues, ValuesAreWrittenLittleEndianAndDescribed) {
  TEepromEditImage image;
  image.Rebuild(256);
  // Write is a stored call that runs only in the loop below, and Address is where the input it
  // creates must be found. The address ranges do not overlap, so one case cannot disturb another's
  // bytes or input.
  struct TCase {
    std::function<void()> Write;
    int Address, Size;
    std::string Bytes, Description;
  };
  // -2 in two bytes is 0xFFFE, stored as FE FF. The four bytes FFFFFFFF appear twice and read as
  // 4294967295 or -1, so the sign must come from the input and not from the bytes. For 100 the
  // IEEE pattern is 42C80000 and the Microchip one 85480000: there the exponent, 127 + 6 = 0x85,
  // fills the top byte and the sign moves to bit 23, as -0.5 (7E800000) shows. Strings are stored
  // in reading order.
  const TCase cases[] = {
      {[&] { WriteDecValue(image, 0x10, "-2", 2, true); }, 0x10, 2, "FEFF", "DEC_SGN: -2"},
      {[&] { WriteDecValue(image, 0xFE, "+5", 2, false); }, 0xFE, 2, "0500", "DEC_USGN: 5"},
      {[&] { WriteDecValue(image, 0x20, "4294967295", 4, false); }, 0x20, 4, "FFFFFFFF",
       "DEC_USGN: 4294967295"},
      {[&] { WriteDecValue(image, 0x24, "-1", 4, true); }, 0x24, 4, "FFFFFFFF", "DEC_SGN: -1"},
      {[&] { WriteDecValue(image, 0x28, "-0", 1, true); }, 0x28, 1, "00", "DEC_SGN: 0"},
      {[&] { WriteHexValue(image, 0x30, "123", 2, true); }, 0x30, 2, "2301", "HEX: 0x0123"},
      {[&] { WriteFloatValue(image, 0x40, "100.0", false); }, 0x40, 4, "00004885", "FLT_MCHP: 100"},
      {[&] { WriteFloatValue(image, 0x44, "-0.5", false); }, 0x44, 4, "0000807E", "FLT_MCHP: -0.5"},
      {[&] { WriteFloatValue(image, 0x48, "1", false); }, 0x48, 4, "0000007F", "FLT_MCHP: 1"},
      {[&] { WriteFloatValue(image, 0x4C, "100.0", true); }, 0x4C, 4, "0000C842", "FLT_IEEE: 100"},
      {[&] { WriteFloatValue(image, 0x50, "3.14", true); }, 0x50, 4, "C3F54840",
       "FLT_IEEE: 3.14000010490417"},
      {[&] { WriteFloatValue(image, 0x54, "0", false); }, 0x54, 4, "00000000", "FLT_MCHP: 0"},
      {[&] { WriteStringValue(image, 0x60, "Hi", true, false); }, 0x60, 2, "4869", "STR: Hi"},
      {[&] { WriteStringValue(image, 0x70, "0A0B", true, true); }, 0x70, 2, "0A0B", "HEX_STR: 0A0B"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Description);
    c.Write();
    EXPECT_EQ(Bytes(image, c.Address, c.Size), c.Bytes);
    const TEepromInput* input = image.InputAt(c.Address);
    // Stops the test here, since the pointer is dereferenced right after.
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->Highlighted);
    EXPECT_EQ(GetInputDescription(image, *input), c.Description);
  }
  // A hand edit keeps the input, whose description follows the bytes.
  WriteHexValue(image, 0x60, "4A", 1, false);
  // 4A is "J" and replaces only the first of the two bytes of "Hi". The last argument, false,
  // writes without making a new input, so the string input and its type survive.
  EXPECT_EQ(GetInputDescription(image, *image.InputAt(0x60)), "STR: Ji");
  // 252 + 4 = 256 ends exactly at the image's end; starting one byte later would run past it.
  EXPECT_TRUE(Fits(image, 252, 4));
  EXPECT_FALSE(Fits(image, 253, 4));
  // -0.5 is exact in both formats, so the way there and back can be compared for equality.
  EXPECT_EQ(MchpToIeee(IeeeToMchp(-0.5)), -0.5F);
  // Below 2^-127 the exponent is corrected after a halving.
  EXPECT_EQ(IeeeToMchp(std::ldexp(1.0, -128)), 0x01100000U);
}

// Decoding does not fail: a bracketed text that names no control character stays in the result as
// typed, and a warning says so.
TEST(EepromValues, ControlNamesAreDecodedWithAWarningForAnythingElse) {
  struct TCase {
    std::string Text, Bytes;
    std::vector<std::string> Warnings;
  };
  // The expected NUL and DEL string is given its length, because a plain literal would end at the
  // zero byte. Positions in the warnings count from one. A lone "<" warns twice, first for the
  // missing ">" and then for the empty name read after it.
  const TCase cases[] = {
      {"<NUL><DEL>", std::string("\0\x7F", 2), {}},
      {"<cr>", "\r", {}},
      {"A<XY>",
       "A<XY>",
       {"'<XY>' at position 2 in string 'A<XY>' is not a non-printing ASCII character.\n"
        "It will be placed in grid as plain string."}},
      {"a<",
       "a<",
       {"'<' at position 2 in string 'a<' does not have '>' match.\nIt will be placed in grid as plain "
        "character.",
        "'<>' at position 2 in string 'a<' is not a non-printing ASCII character.\n"
        "It will be placed in grid as plain string."}},
      {"<>",
       "<>",
       {"'<>' at position 1 in string '<>' is not a non-printing ASCII character.\n"
        "It will be placed in grid as plain string."}},
  };
  for (const TCase& c : cases) {
    // A new recorder for each case keeps earlier warnings out of the comparison.
    TRecordingPrompts prompts;
    EXPECT_EQ(DecodeStringInput(c.Text, prompts), c.Bytes) << c.Text;
    EXPECT_EQ(prompts.Texts, c.Warnings) << c.Text;
  }
}

class EepromFiles : public ::testing::Test {
 protected:
  void SetUp() override { Image.Rebuild(256); }
  std::string Write(const std::string& name, const std::string& text) { return Folder.Write(name, text); }
  std::string Read(const std::string& path) {
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
  }
  // The image and its inputs are as they were after a refused load.
  void ExpectRefused(const std::string& path, const std::string& named) {
    // Messages from earlier loads are dropped, so the count below proves that this refusal gives
    // exactly one.
    Prompts.Texts.clear();
    // Both the bytes and the number of inputs are remembered, since a load that stopped halfway
    // could have altered either.
    const std::string before = Bytes(Image, 0, Image.Size());
    const std::size_t inputs = Image.Inputs().size();
    EXPECT_FALSE(LoadEedFileDispatcher(Image, path, Prompts));
    ASSERT_EQ(Prompts.Texts.size(), 1U);
    EXPECT_NE(Prompts.Texts[0].find(named), std::string::npos) << Prompts.Texts[0] << " / " << named;
    EXPECT_EQ(Bytes(Image, 0, Image.Size()), before);
    EXPECT_EQ(Image.Inputs().size(), inputs);
  }

  vel::testing::TScratchFolder Folder;
  TEepromEditImage Image;
  TRecordingPrompts Prompts;
};

// A line consists of a four-digit address, a four-digit size, a two-digit type and then the data
// in memory order, without separators. "00100002803412" is address 0x10, 2 bytes, type 80 and the
// bytes 34 12.
TEST_F(EepromFiles, EedLinesRoundTripAndLinesBeyondTheEepromAreSkipped) {
  WriteHexValue(Image, 0x10, "1234", 2, true);
  WriteStringValue(Image, 0xFE, "ok", true, false);
  // Bytes written without an input do not reach the file, which holds inputs only.
  Image.PutBytes(0x80, std::vector<uint8_t>{0x55}, nullptr);  // no input covers it
  EXPECT_EQ(FormatEedLine(Image, *Image.InputAt(0x10)), "00100002803412");
  // Only the 55 is counted; the other bytes outside the inputs are still the blank FF.
  EXPECT_EQ(UncoveredBytes(Image).Count, 1);
  EXPECT_EQ(UncoveredBytes(Image).First, 0x80);
  const std::string path = Folder.Path() + "data.eed";
  ASSERT_TRUE(SaveToEedFile(Image, path, Prompts));
  // The types 80 and 81 differ in the low digit, hexadecimal against string. Both inputs are
  // highlighted, which is the 80 part: a line of type 00 loads without the highlight.
  EXPECT_EQ(Read(path), "00100002803412\r\n00FE0002816F6B\r\n");

  TEepromEditImage small;
  small.Rebuild(256);
  ASSERT_TRUE(LoadEedFileDispatcher(small, path, Prompts));
  EXPECT_EQ(Bytes(small, 0x10, 2), "3412");
  // An assertion, because the second input is indexed next.
  ASSERT_EQ(small.Inputs().size(), 2U);
  EXPECT_EQ(small.Inputs()[1]->InputType, itString);
  EXPECT_EQ(small.FileFlags, static_cast<uint32_t>(ffEed));
  // With 128 bytes 0x7F is the last address and 0x80 the first one outside, so the two lines fall
  // on either side of the limit. The line outside is reported and skipped, and the load as a whole
  // still succeeds.
  small.Rebuild(128);
  small.PutBytes(0, std::vector<uint8_t>{0x42}, nullptr);
  ASSERT_TRUE(LoadEedFileDispatcher(small, Write("over.eed", "007F000101AA\r\n0080000101BB\r\n"), Prompts));
  EXPECT_EQ(Bytes(small, 0, 1), "42");  // bytes no line covers stay
  EXPECT_EQ(Bytes(small, 0x7F, 1), "AA");
  EXPECT_EQ(Prompts.Texts.back(),
            "Input No.2 in file 'over.eed' goes out of grid boundaries. It will be ignored.");

  // With no inputs nothing is written and the image stays unsaved.
  Prompts.Texts.clear();
  TEepromEditImage empty;
  empty.Rebuild(16);
  EXPECT_FALSE(SaveToEedFile(empty, Folder.Path() + "none.eed", Prompts));
  EXPECT_EQ(Prompts.Texts, std::vector<std::string>{"Nothing to save.\nThere are no valid eed inputs."});
  EXPECT_EQ(empty.FileFlags, 0U);
  // The refusal comes before the file is created, so no empty file is left behind.
  EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "none.eed"));
  // A file that cannot be written is named and the image stays unsaved.
  std::filesystem::create_directory(Folder.Path() + "dir.eed");
  // A directory of that name makes the writing fail. The flags are cleared first so that one set
  // by a failed save would show.
  Image.FileFlags = 0;
  EXPECT_FALSE(SaveToEedFile(Image, Folder.Path() + "dir.eed", Prompts));
  EXPECT_NE(Prompts.Texts.back().find("'dir.eed' cannot be written"), std::string::npos);
  EXPECT_EQ(Image.FileFlags, 0U);
}

TEST_F(EepromFiles, TheLegacyFormIsKnownByItsFirstField) {
  // A first field starting with "0x", in either case, marks rows of an address and separate bytes,
  // parted by tabs or blanks. These bytes are taken in the order written, so 12 lands at 0x10 and
  // 34 at 0x11.
  ASSERT_TRUE(LoadEedFileDispatcher(Image, Write("old.eed", "0X00\tFF\tFF\n0x10 12 34"), Prompts));
  EXPECT_EQ(Bytes(Image, 0x10, 2), "1234");
  // A legacy file counts as a text file despite its extension.
  EXPECT_EQ(Image.FileFlags, static_cast<uint32_t>(ffText));
  ASSERT_TRUE(LoadEedFileDispatcher(Image, Write("new.eed", "0000000100FF"), Prompts));
  // The load replaces the inputs: only the one from the file is left.
  ASSERT_EQ(Image.Inputs().size(), 1U);
  EXPECT_EQ(Image.Inputs()[0]->InputType, itHex);
  EXPECT_FALSE(Image.Inputs()[0]->Highlighted);
}

TEST_F(EepromFiles, MalformedEedFilesChangeNothing) {
  // Gives the image a byte and an input that a careless load would destroy.
  WriteHexValue(Image, 0, "AB", 1, true);
  // The first line is valid and would write FF over the AB at address 0. That it does not shows
  // that the whole file is checked before anything is applied.
  ExpectRefused(Write("addr.eed", "0000000100FF\r\nZZZZ000100FF\r\n"),
                "line 2: the address 'ZZZZ' is not hexadecimal");
  // Fields have a fixed width and hold bare digits, so a "0X" prefix inside one is an error.
  ExpectRefused(Write("size.eed", "00000X0100FF"), "line 1: the size '0X01' is not hexadecimal");
  ExpectRefused(Write("type.eed", "000000010GFF"), "line 1: the type '0G' is not hexadecimal");
  ExpectRefused(Write("data.eed", "000000020000AG"), "line 1: the data '00AG' are not hexadecimal");
  // The size field promises three bytes, but only the single FF follows the type.
  ExpectRefused(Write("short.eed", "0000000300FF"), "line 1: the data are shorter than its 3 bytes");
  // A blank line between two others is refused, while the line end after a file's last line is
  // accepted elsewhere in these tests.
  ExpectRefused(Write("blank.eed", "0000000100FF\r\n\r\n0001000100FF"), "line 2: the line is blank");
  ExpectRefused(Write("empty.eed", ""), "'empty.eed' is empty");
  ExpectRefused(Write("legacy.eed", "0x00\tFF\tGG"), "line 1: the byte 'GG' is not hexadecimal");
}

TEST_F(EepromFiles, TextRowsWarnAndAskAsTheyGo) {
  // Two rows of 16, so a third row in a file is already outside.
  Image.Rebuild(32);
  ASSERT_TRUE(SaveToTxtFile(Image, Folder.Path() + "all.txt", Prompts));
  // Sixteen pairs and fifteen tabs make 47 characters, the line end brings 49, and the fiftieth is
  // the first digit of the next row. No tab follows the last byte.
  EXPECT_EQ(Read(Folder.Path() + "all.txt").substr(0, 50),
            "FF\tFF\tFF\tFF\tFF\tFF\tFF\tFF\tFF\tFF\tFF\tFF\tFF\tFF\tFF\tFF\r\nF");
  // Builds the fields 01 to 11 hexadecimal, seventeen in all, one more than a row takes.
  std::string seventeen = "01";
  for (int i = 2; i <= 17; ++i) seventeen += "\t" + HexByte(static_cast<uint8_t>(i));
  // No answer is queued, so the question about the single "F" in row 2 closes without a choice.
  // The 0A before it is kept and the 0B after it is not read, but reading goes on to row 3.
  ASSERT_TRUE(LoadTxtFile(Image, Write("wide.txt", seventeen + "\r\n0A F 0B\r\n0C\r\n"), Prompts));
  EXPECT_EQ(Bytes(Image, 0, 16), "0102030405060708090A0B0C0D0E0F10");
  ASSERT_EQ(Prompts.Texts.size(), 3U);
  EXPECT_EQ(Prompts.Texts[0],
            "Row 1 in file 'wide.txt' has more than16 inputs. These inputs will be ignored.");
  EXPECT_EQ(Prompts.Texts[1],
            "Input at (row=2;col=2) in file 'wide.txt' has more/less than two characters.\n"
            "Ignore this input and continue file loading or abort further file loading?");
  EXPECT_EQ(Bytes(Image, 16, 2), "0AFF");  // the dialog closed without a choice ends the line only
  EXPECT_EQ(Prompts.Texts[2],
            "Inputs following and including row 3 in file 'wide.txt' go out of grid boundaries. "
            "These inputs will be ignored.");
  Prompts.Texts.clear();
  Prompts.Answers = {IEepromPrompts::aIgnore};
  ASSERT_TRUE(LoadTxtFile(Image, Write("f.txt", "F 11 12"), Prompts));
  // Column 0 keeps the 01 from the previous load, as the ignored "F" still takes up its place; 11
  // goes to column 1.
  EXPECT_EQ(Bytes(Image, 0, 2), "0111");  // an ignored field keeps the columns
  Prompts.Answers = {IEepromPrompts::aAbort};
  ASSERT_TRUE(LoadTxtFile(Image, Write("g.txt", "21 F 22\n23"), Prompts));
  // Abort ends the whole load: 21 was already written and stays, column 1 keeps its 11, and the 23
  // on the next line never reaches address 16. The call still returns true.
  EXPECT_EQ(Bytes(Image, 0, 2), "2111");
  EXPECT_EQ(Bytes(Image, 16, 1), "0A");
  Prompts.Texts.clear();
  const std::string before = Bytes(Image, 0, 32);
  // A field of the right length that is not hexadecimal brings no question. The file is refused as
  // a whole, so the valid 33 44 before it is not written either.
  EXPECT_FALSE(LoadTxtFile(Image, Write("bad.txt", "33 44\nGG"), Prompts));
  EXPECT_EQ(Bytes(Image, 0, 32), before);
  EXPECT_NE(Prompts.Texts.back().find("line 2: the byte 'GG' is not hexadecimal"), std::string::npos);
}

TEST(EepromHex, TheFamilyGivesTheBaseAndTheLayout) {
  EXPECT_TRUE(HasNumericSuffix("P16F1825"));
  EXPECT_FALSE(HasNumericSuffix("P16F877A"));
  EXPECT_FALSE(HasNumericSuffix("1825"));
  // The number passed with the device is ignored in favour of a fixed base for the P16 and P18
  // names here. For P30 it is doubled, 0x7FFC00 to 0xFFF800, and for "Custom" it is used as it is.
  EXPECT_EQ(EepromHexLayout("P16F877A", 0).Base, 0x4200U);
  EXPECT_EQ(EepromHexLayout("P16F1825", 0).Base, 0x1E000U);
  EXPECT_EQ(EepromHexLayout("P18F4520", 0).Base, 0xF00000U);
  EXPECT_EQ(EepromHexLayout("P30F4013", 0x7FFC00).Base, 0xFFF800U);
  EXPECT_EQ(EepromHexLayout("P30F4013", 0).Spread, 4);
  EXPECT_EQ(EepromHexLayout("Custom", 0x10).Base, 0x10U);

  TEepromEditImage image;
  image.Rebuild(16);
  // The checksum makes the sum of a record's bytes zero modulo 256. Here 0x10 + 16 * 0xFF =
  // 0x1000, whose low byte is already zero, so it is 00.
  EXPECT_EQ(FormatIntelHex(image, EepromHexLayout("Custom", 0)),
            ":020000040000FA\r\n:10000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00\r\n:00000001FF\r\n");
  for (int a = 0; a < 16; ++a) image.PutBytes(a, std::vector<uint8_t>{static_cast<uint8_t>(a)}, nullptr);
  // Each EEPROM byte is followed by a zero, so 16 of them fill two records, at 0x4200 and 0x4210.
  // In the first, 10 + 42 + 1C for the data 0 to 7 make 6E, and the checksum is 92.
  EXPECT_EQ(FormatIntelHex(image, EepromHexLayout("P16X", 0)),
            ":020000040000FA\r\n:104200000000010002000300040005000600070092\r\n"
            ":10421000080009000A000B000C000D000E000F0042\r\n:00000001FF\r\n");
  // Record addresses have 16 bits, so the base 0x1E000 is split into an extended address of 0001
  // and the offset E000.
  EXPECT_TRUE(FormatIntelHex(image, EepromHexLayout("P16F1825", 0))
                  .starts_with(":020000040001F9\r\n:10E0000000000100020003000400050006000700F4\r\n"));
  EXPECT_TRUE(
      FormatIntelHex(image, EepromHexLayout("P18F4520", 0)).starts_with(":0200000400F00A\r\n:10000000"));
  // Double words: two EEPROM bytes, two zeros.
  EXPECT_TRUE(FormatIntelHex(image, EepromHexLayout("P30F4013", 0))
                  .starts_with(":020000040000FA\r\n:1000000000010000020300000405000006070000"));

  image.Rebuild(8192);
  const std::string eight = FormatIntelHex(image, EepromHexLayout("P18F4520", 0));
  // One extended address record, 8192 / 16 = 512 data records and the end record.
  EXPECT_EQ(std::count(eight.begin(), eight.end(), '\n'), 1 + 512 + 1);
  // The search begins at 1 to pass over the leading record. The data end at 0xF01FFF, within one
  // 64 KiB block, so no second one is due.
  EXPECT_EQ(eight.find(":02000004", 1), std::string::npos);
  image.Rebuild(65536);
  const std::string full = FormatIntelHex(image, EepromHexLayout("Custom", 0));
  // An image that ends exactly on the 64 KiB limit still gets the record for the next block,
  // although no data follow it.
  EXPECT_TRUE(
      full.ends_with(":10FFF000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF11\r\n:020000040001F9\r\n:00000001FF\r\n"));
  // The crossing at 64 KiB inside an image.
  image.Rebuild(256);
  // From 0xFF80 the first 128 bytes reach 0xFFFF. The next data record needs the new extended
  // address before it and starts again at offset 0000.
  const std::string crossing = FormatIntelHex(image, EepromHexLayout("Custom", 0xFF80));
  EXPECT_NE(crossing.find(":10FFF000"), std::string::npos);
  EXPECT_NE(crossing.find(":10FFF000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF11\r\n:020000040001F9\r\n:10000000"),
            std::string::npos);
}

// Shares the image, folder and prompts of the base fixture, but its ExpectRefused hides the one
// there, so the refusals below go through the HEX loader and its three outcomes.
class EepromHexFiles : public EepromFiles {
 protected:
  THexLoad Load(const std::string& path, std::string_view device = "P16F877A") {
    return LoadIntelHexFile(Image, path, EepromHexLayout(device, 0), true, Prompts);
  }
  // Nothing changed, and the warning names the line.
  void ExpectRefused(const std::string& path, const std::string& named) {
    Prompts.Texts.clear();
    const std::string before = Bytes(Image, 0, Image.Size());
    const std::size_t inputs = Image.Inputs().size();
    EXPECT_EQ(Load(path), THexLoad::Refused);
    ASSERT_EQ(Prompts.Texts.size(), 1U);
    EXPECT_NE(Prompts.Texts[0].find(named), std::string::npos) << Prompts.Texts[0] << " / " << named;
    EXPECT_EQ(Bytes(Image, 0, Image.Size()), before);
    EXPECT_EQ(Image.Inputs().size(), inputs);
  }
};

TEST_F(EepromHexFiles, WrittenFilesReadBackAndForeignRecordsAreSkipped) {
  // As 7 is odd, a * 7 modulo 256 takes each byte value once: 37 gives 259, stored as 03. A
  // shifted, swapped or lost byte would therefore show.
  for (int a = 0; a < 256; ++a) Image.PutBytes(a, std::vector<uint8_t>{static_cast<uint8_t>(a * 7)}, nullptr);
  const std::string written = Bytes(Image, 0, 256);
  for (std::string_view device : {"P16F877A", "P16F1825", "P18F4520", "P30F4013", "Custom"}) {
    SCOPED_TRACE(device);
    const std::string path =
        Write(std::string(device) + ".hex", FormatIntelHex(Image, EepromHexLayout(device, 0)));
    // An input and a zeroed grid are set up before each load, so the checks prove that the bytes
    // come from the file and that old inputs are dropped.
    WriteHexValue(Image, 0, "00", 1, true);
    Image.FillGrid(0);
    EXPECT_EQ(Load(path, device), THexLoad::Loaded);
    EXPECT_EQ(Bytes(Image, 0, 256), written);
    EXPECT_TRUE(Image.Inputs().empty());
    EXPECT_EQ(Image.FileFlags, static_cast<uint32_t>(ffHex));
  }
  // A file that is not there has its own result and brings no message, unlike a refused one.
  EXPECT_EQ(Load(Folder.Path() + "missing.hex"), THexLoad::Missing);
  EXPECT_TRUE(Prompts.Texts.empty());

  // Records below the base end the reading; those past the EEPROM are said once and skipped.
  EXPECT_EQ(Load(Write("low.hex", ":020000040000FA\r\n:0100000001FE\r\n:00000001FF\r\n")), THexLoad::Loaded);
  // The record at address 0 lies below the base 0x4200. The file still counts as loaded, with a
  // warning.
  EXPECT_EQ(Prompts.Texts, std::vector<std::string>{"Intel HEX file was not generated for this MCU."});
  Prompts.Texts.clear();
  // A record before any extended address counts from the base; lines after the end record are not read.
  EXPECT_EQ(
      Load(Write("past.hex", ":0100000011EE\r\n:02440000AABB55\r\n:02440200AABB53\r\n:00000001FF\r\nrest")),
      THexLoad::Loaded);
  EXPECT_EQ(Bytes(Image, 0, 1), "11");
  // The 256 bytes take 512 file bytes, 0x4200 to 0x43FF, so both later records are outside and yet
  // share one message. The text "rest" after the end record would be refused if it were read.
  EXPECT_EQ(Prompts.Texts,
            std::vector<std::string>{"There are inputs  in file 'past.hex' which exceed eeprom "
                                     "space size.\nThese inputs will be ignored."});
}

TEST_F(EepromHexFiles, MalformedFilesChangeNothing) {
  WriteHexValue(Image, 0, "AB", 1, true);
  const std::string good = ":020000040000FA\r\n:0142000011AC\r\n";
  ExpectRefused(Write("g.hex", good + ":0142000G11AC\r\n:00000001FF\r\n"), "at line 2 in file 'g.hex'");
  ExpectRefused(Write("count.hex", good + ":0242000011AC\r\n:00000001FF\r\n"),
                "at line 2 in file 'count.hex': the byte count");
  std::string seven = ":020000040000FA\r\n";
  for (int i = 0; i < 6; ++i) seven += ":0142000011AC\r\n";
  ExpectRefused(Write("crc.hex", seven + ":0142000011AD\r\n:00000001FF\r\n"),
                "CRC check failed. Invalid CRC at line 7 in file 'crc.hex'.\nNo data will be loaded.");
  ExpectRefused(Write("end.hex", good), "'end.hex' has no end record");
  ExpectRefused(Write("junk.hex", "junk\r\n"),
                "at line 0 in file 'junk.hex': the line does not begin with ':'");
  ExpectRefused(Write("blank.hex", good + "\r\n:00000001FF\r\n"),
                "at line 2 in file 'blank.hex': the line is blank");
  const std::string big = Folder.Path() + "big.hex";
  std::ofstream(big).close();
  // Sets the size without writing the contents, which keeps a 50 MiB file cheap for the test.
  std::filesystem::resize_file(big, 50 * 1024 * 1024);
  ExpectRefused(big, "'big.hex' is too large");
  // Not interactive: no message, nothing changed.
  Prompts.Texts.clear();
  // Reads the crc.hex written above, which drew a message when interactive, so silence here is due
  // to the flag alone.
  EXPECT_EQ(
      LoadIntelHexFile(Image, Folder.Path() + "crc.hex", EepromHexLayout("P16F877A", 0), false, Prompts),
      THexLoad::Refused);
  EXPECT_TRUE(Prompts.Texts.empty());
}

}  // namespace
}  // namespace vel::ide
