/*
 * Checks the byte layout and the load rules of TVLBFile, mostly in memory: a model from the
 * samples or built by hand becomes an image, which is loaded back whole, in part or after damage.
 * The tests read and overwrite the header by position: 3 bytes of magic, the version at 3, then
 * five section ends from 7 to 23, the symbols' at 11 and the code's at 23, 27 bytes in all. A load
 * gives 0 on success and 1 on failure.
 */
#include "compiler/frontend/library/VLBFile.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "compiler/frontend/library/tests/VlbSamples.h"
#include "platform/Text.h"

namespace vel {
namespace {

using testing::SampleDebugModel;
using testing::SampleLibraryModel;

// Returns the string even when the build fails: ASSERT needs a void function, so the failure is
// recorded with EXPECT and the test goes on.
std::string Image(const TVLBFile& f) {
  std::string out;
  EXPECT_TRUE(f.BuildLibraryImage(out));
  return out;
}

std::string DebugImage(const TVLBFile& f) {
  std::string out;
  EXPECT_TRUE(f.BuildDebugImage(out));
  return out;
}

// Copies the records out of their pointers, so that EXPECT_EQ compares contents and not addresses.
template <class T>
std::vector<T> Values(const TRecordList<T>& list) {
  std::vector<T> out;
  for (const auto& p : list) out.push_back(*p);
  return out;
}

// Compares the records and strings of two models and nothing else; LoadedVersion, for one, is not
// looked at.
void ExpectSameModel(const TVLBFile& a, const TVLBFile& b) {
  EXPECT_EQ(Values(a.GeneralInfos), Values(b.GeneralInfos));
  EXPECT_EQ(Values(a.Symbols), Values(b.Symbols));
  EXPECT_EQ(Values(a.Externs), Values(b.Externs));
  EXPECT_EQ(Values(a.ConstVals), Values(b.ConstVals));
  EXPECT_EQ(Values(a.Codes), Values(b.Codes));
  EXPECT_EQ(Values(a.DebugCodes), Values(b.DebugCodes));
  EXPECT_EQ(a.Strings, b.Strings);
}

// Reads four bytes stored low byte first, starting with the highest: 1B 00 00 00 gives 27. The
// cast to uint8_t matters where char is signed, as a byte of 0xFF would otherwise widen to -1 and
// overwrite the bits gathered so far.
uint32_t U32At(const std::string& s, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}

// Overwrites four bytes in place, low byte first; the string must already reach at + 4.
void PutU32(std::string& s, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// With no records the five section ends equal the header length, 27 or 0x1B. The closing byte and
// the four bytes of -1 make 27 + 1 + 4 = 32. The length is passed to the string because the text
// holds 0 bytes, at which it would otherwise stop.
TEST(VLBFile, EmptyLibraryIsHeaderClosingByteAndMinusOne) {
  const std::string expected(
      "VLB\x06\x00\x00\x00"
      "\x1B\x00\x00\x00\x1B\x00\x00\x00\x1B\x00\x00\x00\x1B\x00\x00\x00\x1B\x00\x00\x00"
      "\x00\xFF\xFF\xFF\xFF",
      32);
  EXPECT_EQ(Image(TVLBFile()), expected);
}

TEST(VLBFile, LibraryRoundTripsThroughFile) {
  const TVLBFile saved = SampleLibraryModel();
  // The process id keeps test runs going on at the same time from sharing a file.
  const auto path =
      (std::filesystem::temp_directory_path() / ("vel_vlbfile_test_" + std::to_string(::getpid()) + ".vlb"))
          .string();
  ASSERT_EQ(saved.SaveToFile(path), 0);
  TVLBFile loaded;
  ASSERT_EQ(loaded.LoadFromFile(path, TVlbLoadMode::All), 0);
  EXPECT_EQ(loaded.LoadedVersion, 6);
  ExpectSameModel(saved, loaded);
  // Saved again, the bytes are the same.
  EXPECT_EQ(Image(loaded), Image(saved));
  std::filesystem::remove(path);
  // The path is used again after the removal: a missing file fails like a damaged one, with 1.
  EXPECT_EQ(TVLBFile().LoadFromFile(path, TVlbLoadMode::All), 1);
}

// Each field gets bytes of its own, so a swapped field or a wrong byte order shows up. Three
// single bytes, four 16-bit fields and two 32-bit ones make 3 + 8 + 8 = 19.
TEST(VLBFile, CodeRecordIsNineteenBytes) {
  TVLBFile f;
  f.AddCode({.Opcode = 0x11,
             .OperandKinds = 0x84,
             .RecordKind = TCodeRecordKind::_crLabel,
             .FileIndex = 0x0102,
             .Line = 0x0304,
             .Offset1 = 0x0506,
             .Offset2 = 0x0708,
             .Value1 = 0x090A0B0C,
             .Value2 = -2});
  const std::string image = Image(f);
  // The sections before the code are empty, so the code starts right behind the header and ends at
  // 27 + 19 = 46.
  EXPECT_EQ(U32At(image, 23), 27u + 19u);
  EXPECT_EQ(image.substr(27, 19), std::string("\x11\x84\x02\x02\x01\x04\x03\x06\x05\x08\x07\x0C\x0B\x0A\x09"
                                              "\xFE\xFF\xFF\xFF",
                                              19));
}

// Flags, kind, type code, alignment, memory space, A, line, column, size, value and link, low
// byte first, then each name with its 0 byte; the same in both forms.
TEST(VLBFile, SymbolRecordIsTwentyFourBytesThenTheNames) {
  TVLBFile f;
  f.AddSymbol({.Flags = 0x01020304,
               .RecordKind = TVlbSymKind::Bit,
               .TypeCode = 0x05,
               .Alignment = 0x06,
               .MemorySpace = 0x07,
               .A = 0x0809,
               .Line = 0x0A0B,
               .Column = 0x0C0D,
               .Size = 0x0E0F,
               .Value = 0x10111213,
               .Link = -2,
               .Name = "ab",
               .Name2 = ""});
  const std::string expected(
      "\x04\x03\x02\x01\x04\x05\x06\x07\x09\x08\x0B\x0A\x0D\x0C\x0F\x0E"
      "\x13\x12\x11\x10\xFE\xFF\xFF\xFF"
      "ab\x00\x00",
      28);
  for (const std::string& image : {Image(f), DebugImage(f)}) {
    // The symbols start at 27, since there is no general information, and end after 24 fixed bytes
    // and 4 bytes of names, at 55.
    EXPECT_EQ(U32At(image, 11), 27u + 28u);
    EXPECT_EQ(image.substr(27, 28), expected);
  }
}

TEST(VLBFile, DebugFormRoundTripsAndSharesTheSymbolEnd) {
  const TVLBFile saved = SampleDebugModel();
  const std::string image = DebugImage(saved);
  EXPECT_EQ(image.substr(0, 3), "QDG");
  // Nothing lies between the symbols and the debug codes here, so the two section ends in between
  // repeat the symbol end. Three code records of 12 bytes follow.
  EXPECT_EQ(U32At(image, 11), U32At(image, 15));
  EXPECT_EQ(U32At(image, 11), U32At(image, 19));
  EXPECT_EQ(U32At(image, 23), U32At(image, 19) + 3 * 12);
  EXPECT_EQ(image.substr(image.size() - 4), "\xFF\xFF\xFF\xFF");
  TVLBFile loaded;
  ASSERT_EQ(loaded.LoadFromBuffer(image, TVlbLoadMode::Debug), 0);
  ExpectSameModel(saved, loaded);
  EXPECT_EQ(loaded.DebugCodes[0]->Address(), 0x0100u);
}

// Loads one full library in five modes. A section that a mode skips must leave its list empty,
// while the general information is read in all five and the strings come along with the code.
TEST(VLBFile, ModesReadTheirSections) {
  const TVLBFile full = SampleLibraryModel();
  const std::string image = Image(full);
  struct TCase {
    TVlbLoadMode Mode;
    bool Symbols, Externs, Consts, Codes;
  };
  const TCase cases[] = {
      {TVlbLoadMode::All, true, true, true, true},
      {TVlbLoadMode::Code, false, false, false, true},
      {TVlbLoadMode::ConstValues, false, false, true, false},
      {TVlbLoadMode::Symbols, true, true, true, false},
      {TVlbLoadMode::GeneralInfo, false, false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    TVLBFile f;
    ASSERT_EQ(f.LoadFromBuffer(image, c.Mode), 0);
    EXPECT_EQ(Values(f.GeneralInfos), Values(full.GeneralInfos));
    EXPECT_EQ(f.Symbols.size(), c.Symbols ? full.Symbols.size() : 0u);
    EXPECT_EQ(f.Externs.size(), c.Externs ? full.Externs.size() : 0u);
    EXPECT_EQ(f.ConstVals.size(), c.Consts ? full.ConstVals.size() : 0u);
    EXPECT_EQ(f.Codes.size(), c.Codes ? full.Codes.size() : 0u);
    EXPECT_EQ(f.Strings.size(), c.Codes ? full.Strings.size() : 0u);
  }
}

// The mode reads symbol records up to and including the first that is not a name record. The
// sample has two name records, so Counter is the third symbol and the fourth is not read.
TEST(VLBFile, UnitNamesModeStopsAfterTheFirstOtherRecord) {
  const std::string image = Image(SampleLibraryModel());
  TVLBFile f;
  ASSERT_EQ(f.LoadFromBuffer(image, TVlbLoadMode::UnitNames), 0);
  ASSERT_EQ(f.Symbols.size(), 3u);
  EXPECT_EQ(f.Symbols[2]->Name, "Counter");
  EXPECT_TRUE(f.Externs.empty());

  // Without name records the first symbol already ends the load, so A is read and B is not.
  TVLBFile noNames;
  noNames.AddSymbol({.RecordKind = TVlbSymKind::Variable, .Name = "A", .Name2 = ""});
  noNames.AddSymbol({.RecordKind = TVlbSymKind::Variable, .Name = "B", .Name2 = ""});
  TVLBFile g;
  ASSERT_EQ(g.LoadFromBuffer(Image(noNames), TVlbLoadMode::UnitNames), 0);
  ASSERT_EQ(g.Symbols.size(), 1u);
  EXPECT_EQ(g.Symbols[0]->Name, "A");
}

// A load of symbols or code needs the magic of its own form: Debug mode refuses a library, All and
// Symbols refuse a debug file. GeneralInfo takes both.
TEST(VLBFile, MagicDecidesWhichModesLoad) {
  const std::string library = Image(SampleLibraryModel());
  const std::string debug = DebugImage(SampleDebugModel());
  EXPECT_EQ(TVLBFile().LoadFromBuffer(library, TVlbLoadMode::Debug), 1);
  EXPECT_EQ(TVLBFile().LoadFromBuffer(debug, TVlbLoadMode::All), 1);
  EXPECT_EQ(TVLBFile().LoadFromBuffer(debug, TVlbLoadMode::Symbols), 1);
  TVLBFile a, b;
  EXPECT_EQ(a.LoadFromBuffer(library, TVlbLoadMode::GeneralInfo), 0);
  EXPECT_EQ(b.LoadFromBuffer(debug, TVlbLoadMode::GeneralInfo), 0);
  EXPECT_EQ(a.GeneralInfos[0]->Text, "P16F877A");
  EXPECT_EQ(b.GeneralInfos[0]->Text, "P18F4520");
}

TEST(VLBFile, CodeEndBeyondTheFileLoadsOnlyWithoutCode) {
  std::string image = Image(SampleLibraryModel());
  // Moves the end of the code section 100 bytes past the end of the image.
  PutU32(image, 23, static_cast<uint32_t>(image.size() + 100));
  for (TVlbLoadMode mode : {TVlbLoadMode::Symbols, TVlbLoadMode::GeneralInfo, TVlbLoadMode::UnitNames}) {
    EXPECT_EQ(TVLBFile().LoadFromBuffer(image, mode), 0) << static_cast<int>(mode);
  }
  EXPECT_EQ(TVLBFile().LoadFromBuffer(image, TVlbLoadMode::All), 1);
  EXPECT_EQ(TVLBFile().LoadFromBuffer(image, TVlbLoadMode::Code), 1);
}

// Each case damages a good image or model in one way and picks a mode that reads far enough to
// meet the damage.
TEST(VLBFile, DamagedFilesFailWithOne) {
  const std::string good = Image(SampleLibraryModel());
  const uint32_t symEnd = U32At(good, 11);
  struct TCase {
    const char* Name;
    std::string Bytes;
    TVlbLoadMode Mode;
  };
  std::string version0 = good;
  PutU32(version0, 3, 0);
  std::string endBeyond = good;
  PutU32(endBeyond, 15, static_cast<uint32_t>(good.size() + 1));
  // The end at 15 now lies one byte before the symbol end at 11, though section ends must not
  // decrease.
  std::string endsBackwards = good;
  PutU32(endsBackwards, 15, symEnd - 1);
  // 3 is less than the 27 bytes of the header, so the first section would end before it starts.
  std::string endInHeader = good;
  PutU32(endInHeader, 7, 3);
  // The highest byte of the closing -1 becomes 0, which leaves 0x00FFFFFF.
  std::string noMinusOne = good;
  noMinusOne[noMinusOne.size() - 1] = 0;
  std::string unterminated = good;
  unterminated.resize(symEnd - 1);  // last assembler name loses its 0 byte
  // The three ends move along with the cut, so that they agree with the shorter image and the
  // missing 0 byte is the damage that remains. The code end still lies past the image, which
  // Symbols mode accepts.
  PutU32(unterminated, 11, symEnd - 1);
  PutU32(unterminated, 15, symEnd - 1);
  PutU32(unterminated, 19, symEnd - 1);
  // A type code past the last type kind, in a symbol and in an extern record.
  TVLBFile badKind = SampleLibraryModel();
  // Set in the model and not in the image: building an image does not refuse such a type code, so
  // the load has to.
  badKind.Symbols[2]->TypeCode = 128;
  TVLBFile badExtern = SampleLibraryModel();
  badExtern.Externs[0]->TypeCode = 22;
  std::string straddling = good;
  PutU32(straddling, 11, symEnd - 3);  // the last symbol record crosses the section end
  const TCase cases[] = {
      {"short header", good.substr(0, 20), TVlbLoadMode::GeneralInfo},
      {"wrong magic", "VLX" + good.substr(3), TVlbLoadMode::All},
      {"version 0", version0, TVlbLoadMode::GeneralInfo},
      {"section end beyond the file", endBeyond, TVlbLoadMode::Symbols},
      {"section ends out of order", endsBackwards, TVlbLoadMode::Symbols},
      {"section end inside the header", endInHeader, TVlbLoadMode::GeneralInfo},
      {"missing -1", noMinusOne, TVlbLoadMode::All},
      {"truncated", good.substr(0, good.size() - 6), TVlbLoadMode::All},
      {"string without terminator", unterminated, TVlbLoadMode::Symbols},
      {"record across its section end", straddling, TVlbLoadMode::Symbols},
      {"type kind out of range", Image(badKind), TVlbLoadMode::Symbols},
      {"extern type kind out of range", Image(badExtern), TVlbLoadMode::Symbols},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TVLBFile().LoadFromBuffer(c.Bytes, c.Mode), 1);
  }
}

// Two of the four bytes of the closing -1 are cut, so the load fails at its very end. The four
// symbols and two strings read before that stay in the model; a caller that must not use partial
// data has to check the result.
TEST(VLBFile, FailedLoadKeepsTheRecordsReadSoFar) {
  std::string image = Image(SampleLibraryModel());
  image.resize(image.size() - 2);
  TVLBFile f;
  EXPECT_EQ(f.LoadFromBuffer(image, TVlbLoadMode::All), 1);
  EXPECT_EQ(f.Symbols.size(), 4u);
  EXPECT_EQ(f.Strings.size(), 2u);
}

// Texts are stored up to a 0 byte, so one with a 0 byte inside could not be read back whole. The
// save must refuse it, in both forms, and must not leave a file at the path.
TEST(VLBFile, UnstorableTextsFailTheSaveAndLeaveNoFile) {
  const auto path =
      (std::filesystem::temp_directory_path() / ("vel_vlbfile_bad_" + std::to_string(::getpid()) + ".vlb"))
          .string();
  // A file left by an earlier run would make the checks for a missing file fail.
  std::filesystem::remove(path);
  TVLBFile zeroByte = SampleLibraryModel();
  // The length 8 keeps the 0 byte and the letters after it in the string.
  zeroByte.Symbols[2]->Name = std::string("Cou\0nter", 8);
  EXPECT_EQ(zeroByte.SaveToFile(path), 1);
  EXPECT_FALSE(std::filesystem::exists(path));
  TVLBFile emptyLabel = SampleLibraryModel();
  emptyLabel.Strings.insert(emptyLabel.Strings.begin(), "");
  EXPECT_EQ(emptyLabel.SaveToFile(path), 1);
  EXPECT_FALSE(std::filesystem::exists(path));
  TVLBFile debug = SampleDebugModel();
  debug.GeneralInfos[0]->Text.push_back('\0');
  EXPECT_EQ(debug.SaveDebugFile(path), 1);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(SampleLibraryModel().SaveToFile("/nonexistent-folder/x.vlb"), 1);
}

// Texts are found eight bytes at a time: names of every length up to 17 made of the bytes that
// could pass for a 0 byte in such a word (0x01, 0x80, 0xFF, 0x7F), the last one ending a few
// bytes before its section's end, read back as written.
TEST(VLBFile, TextsOfEveryShortLengthAndByteReadBack) {
  TVLBFile library = SampleLibraryModel();
  // The literal is in two parts because the letter a right after 7F would be read as one more hex
  // digit of the escape.
  const std::string bytes = "\x01\x80\xFF\x7F" "a";
  for (std::size_t length = 0; length <= 17; ++length) {
    std::string name;
    // Adding the length to the index shifts the pattern from name to name: length 2 gives 0xFF
    // 0x7F, length 3 gives 0x7F, a, 0x01.
    for (std::size_t i = 0; i < length; ++i) name.push_back(bytes[(i + length) % bytes.size()]);
    library.AddSymbol({.Value = static_cast<int32_t>(length), .Name = name, .Name2 = name.substr(length / 2)});
  }
  library.AddSymbol({.Name = "", .Name2 = "\x80\x01"});
  TVLBFile loaded;
  ASSERT_EQ(loaded.LoadFromBuffer(Image(library), TVlbLoadMode::All), 0);
  ExpectSameModel(library, loaded);
}

// Texts of every kind and of lengths around and far beyond the room an image lays out ahead:
// the image grows and stays the one a load reads back, in both forms.
TEST(VLBFile, LongTextsRoundTripInBothForms) {
  for (const std::size_t length : {1u, 15u, 16u, 17u, 40u, 700u, 5000u}) {
    const std::string text(length, 'x');
    TVLBFile library = SampleLibraryModel();
    TVLBFile debug = SampleDebugModel();
    for (TVLBFile* f : {&library, &debug}) {
      f->GeneralInfos[0]->Text = text;
      for (int i = 0; i < 5; ++i) f->AddSymbol({.Value = i, .Name = text + std::to_string(i), .Name2 = text});
    }
    library.Externs[0]->Name2 = text;
    library.Strings.push_back(text);
    TVLBFile loaded;
    ASSERT_EQ(loaded.LoadFromBuffer(Image(library), TVlbLoadMode::All), 0) << length;
    ExpectSameModel(library, loaded);
    TVLBFile loadedDebug;
    ASSERT_EQ(loadedDebug.LoadFromBuffer(DebugImage(debug), TVlbLoadMode::Debug), 0) << length;
    ExpectSameModel(debug, loadedDebug);
  }
}

// A signature spreads 18 free bytes over the fields of a code record. RecordKind is the one field
// left out, 19 - 1 = 18, since it marks the record as a signature.
TEST(VLBFile, SignaturePayloadRoundTrips) {
  const uint8_t bytes[] = {3, 1, 101, 52, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
  TCodeStruct c{.RecordKind = TCodeRecordKind::_crSignature};
  c.Assign(bytes);
  EXPECT_EQ(c.Opcode, 3);
  EXPECT_EQ(c.OperandKinds, 1);
  // Bytes 2 and 3, low byte first: 52 * 256 + 101 = 13413. In the same way the last byte, 9, is
  // the highest of Value2.
  EXPECT_EQ(c.FileIndex, 52 * 256 + 101);
  EXPECT_EQ(c.Line, 7);
  EXPECT_EQ(c.Value2, 9 << 24);
  EXPECT_EQ(c.RecordKind, TCodeRecordKind::_crSignature);
  const auto back = c.Payload();
  EXPECT_TRUE(std::equal(back.begin(), back.end(), std::begin(bytes)));
}

}  // namespace
}  // namespace vel
