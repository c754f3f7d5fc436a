/*
 * Checks how the watch tree lays out, shows, parses and writes values, and how its watch list
 * survives being saved and read back. A test builds symbols by hand, hands them to the tree with
 * Ready(), puts bytes into a simulated RAM image and compares the texts the tree returns. Symbols,
 * session and tree live together in one fixture, and variables must exist before Ready(), since
 * AddWatch takes a position in that list. The file tests go through TWatchFileItem lists and
 * scratch folders, covering the current form, two older ones and damaged input.
 */
#include "ide/debugger/WatchTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/AbstractDebuger.h"
#include "ide/debugger/EditWatch.h"
#include "ide/debugger/WatchFile.h"
#include "ide/debugger/tests/IdleSession.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// A session over a plain RAM image: what the watch tree reads and writes.
class TWatchRamSession final : public TIdleSession {
 public:
  // Both images get the same range, so a current byte has a previous one to be compared with. The
  // addresses the tests use lie between 0x20 and 0x51.
  TWatchRamSession() {
    Ram.AddRange(0, 0x1FF);
    PreviousRam.AddRange(0, 0x1FF);
  }
  // Bytes little-endian from the address on; the image before them becomes the previous one.
  void Put(int32_t address, std::vector<uint8_t> bytes) {
    // The first byte goes to the lowest address: {0x34, 0x12} at 0x20 puts 0x34 at 0x20 and 0x12
    // at 0x21, which a two-byte value reads as 0x1234.
    for (std::size_t k = 0; k < bytes.size(); ++k) Ram.WriteByte(address + static_cast<int32_t>(k), bytes[k]);
  }
};

// Symbols of a small debug file: the tree keeps pointers to them.
class TWatchSymbols {
 public:
  // Symbols are held by unique_ptr, so the pointer returned stays valid while FOwned grows.
  // Alignment 1 packs members unless a test raises it, and an unnamed symbol keeps an empty
  // AsmName.
  TSymbol* Type(TSymbolTypeKind kind, int32_t size, std::string name = {}) {
    auto& s = FOwned.emplace_back(std::make_unique<TSymbol>());
    s->TypeKind = kind;
    s->Size = size;
    s->Name = name;
    s->AsmName = name.empty() ? "" : "_T_" + name;
    s->Alignment = 1;
    return s.get();
  }
  // Kind, size and the pointer flag are copied from the type now, so a later change to the type's
  // own fields does not reach the variable. The "_" name replaces the "_T_" one that Type() gave,
  // and it is the name watch files use.
  TSymbol* Variable(std::string name, TSymbol* type, int32_t address) {
    TSymbol* v = Type(type->TypeKind, type->Size, name);
    v->AsmName = "_" + name;
    v->Kind = TSymbolKind::_skVariable;
    v->MemorySpace = TMemorySpace::_msData;
    v->Address = address;
    v->TypeLink = type;
    v->IsPointer = type->IsPointer;
    Variables.push_back(v);
    return v;
  }
  // No offsets are stored here: the ones the tests check are worked out by the tree. The members
  // must outlive the record, and one member symbol may serve in several records.
  TSymbol* Record(TSymbolTypeKind kind, std::vector<TSymbol*> members) {
    int32_t size = 0;
    for (TSymbol* m : members) size += m->Size;
    TSymbol* r = Type(kind, size);
    // The sizes are summed before this line because the move leaves the parameter without its
    // members.
    r->Members = std::make_shared<TSymbolList>(std::move(members));
    return r;
  }
  // Bounds are inclusive: 4 elements run from 0 to 3. One element symbol stands for the whole
  // array, reached through TypeLink.
  TSymbol* Array(TSymbol* element, int32_t count) {
    TSymbol* a = Type(TSymbolTypeKind::_tkArray, element->Size * count);
    a->ArrayPart = std::make_unique<TArrayContent>();
    a->ArrayPart->SetLow(0);
    a->ArrayPart->SetHigh(count - 1);
    a->TypeLink = element;
    return a;
  }
  // The order of creation is the index that AddWatch and ListIndex use.
  std::vector<TSymbol*> Variables;

 private:
  std::vector<std::unique_ptr<TSymbol>> FOwned;
};

// The tree is declared last, so it is destroyed first, while the session and symbols it points to
// still exist.
struct TWatchFixture {
  TWatchFixture() { tree.SetSession(&session); }
  // The tree over the fixture's variables.
  void Ready() { tree.SetVariables(symbols.Variables); }
  TWatchRamSession session;
  TWatchSymbols symbols;
  TWatchTree tree;
};

// A member starts at the next multiple of its alignment: flag takes offset 0, count with alignment
// 2 moves from 1 to 2, last follows at 4. In a union the members start at 0.
TEST(WatchTree, RecordMembersFollowTheirAlignment) {
  TWatchFixture f;
  TSymbol* flag = f.symbols.Type(TSymbolTypeKind::_tkByte, 1, "flag");
  TSymbol* count = f.symbols.Type(TSymbolTypeKind::_tkWord, 2, "count");
  // With the default alignment of 1, count would sit at offset 1 and the test would not see any
  // padding.
  count->Alignment = 2;
  TSymbol* last = f.symbols.Type(TSymbolTypeKind::_tkByte, 1, "last");
  f.symbols.Variable("rec", f.symbols.Record(TSymbolTypeKind::_tkRecord, {flag, count, last}), 0x40);
  f.symbols.Variable("uni", f.symbols.Record(TSymbolTypeKind::_tkUnion, {flag, count}), 0x50);
  f.Ready();
  const TWatchNode* rec = f.tree.AddWatch(0);
  ASSERT_EQ(rec->Children.size(), 3u);
  EXPECT_EQ(rec->Children[1]->Offset, 2);
  EXPECT_EQ(rec->Children[2]->Offset, 4);
  EXPECT_EQ(f.tree.AddressText(*rec->Children[1]), "0x0042");
  // A record has no single value to print, so its text is a placeholder and the values are read
  // from its children.
  EXPECT_EQ(f.tree.ValueText(*rec), "{...}");
  const TWatchNode* uni = f.tree.AddWatch(1);
  EXPECT_EQ(uni->Children[1]->Offset, 0);
  EXPECT_EQ(uni->Children[0]->Name, "flag");
}

// Each case stores raw bytes and expects one text. {0x18, 0xFC} is 0xFC18, which is 64536 unsigned
// and -1000 signed. Hex and character texts put the highest byte first, the reverse of memory
// order. Binary text has a space after "0b" for 5 but none for 0.
TEST(WatchTree, ValueTextsByRepresentation) {
  struct TCase {
    TSymbolTypeKind Kind;
    int32_t Size;
    std::vector<uint8_t> Bytes;
    int32_t ShowType;
    bool Signed;
    const char* Text;
  };
  using K = TSymbolTypeKind;
  // The eight 0xFF bytes must print as 2^64 - 1, which a signed 64-bit conversion would show as
  // -1. The real 0x7F000000 has its exponent, biased by 127, in the top byte: 127 gives 2^0, and a
  // zero fraction makes 1.0.
  const TCase cases[] = {
      {K::_tkShort, 1, {0xFF}, kShowDec, true, "-1"},
      {K::_tkByte, 1, {0xFF}, kShowDec, false, "255"},
      {K::_tkDword,
       8,
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       kShowDec,
       false,
       "18446744073709551615"},
      {K::_tkInteger, 2, {0x18, 0xFC}, kShowDec, true, "-1000"},
      {K::_tkWord, 2, {0x34, 0x12}, kShowHex, false, "0x12 34"},
      {K::_tkByte, 1, {0x0A}, kShowHex, false, "0x0A"},
      {K::_tkByte, 1, {0x05}, kShowBin, false, "0b 0000 0101"},
      {K::_tkByte, 1, {0x00}, kShowBin, false, "0b0000 0000"},
      {K::_tkReal, 4, {0x00, 0x00, 0x00, 0x7F}, kShowFloat, true, "1.000000E+000"},
      {K::_tkWord, 2, {'B', 'A'}, kShowChar, false, "'AB'"},
  };
  for (const TCase& c : cases) {
    // Names the failing case in the output, as the cases share one assertion.
    SCOPED_TRACE(c.Text);
    // A new fixture per case keeps the variable at index 0 and leaves no bytes from the case
    // before.
    TWatchFixture f;
    f.symbols.Variable("v", f.symbols.Type(c.Kind, c.Size), 0x20);
    f.Ready();
    f.session.Put(0x20, c.Bytes);
    EXPECT_EQ(f.tree.ValueText(*f.tree.AddWatch(0, c.ShowType, c.Signed)), c.Text);
  }
}

// Bits show their position; bit-field members their position and width, their value in hex.
TEST(WatchTree, BitsAndBitFieldMembers) {
  TWatchFixture f;
  TSymbol* bit = f.symbols.Variable("fb", f.symbols.Type(TSymbolTypeKind::_tkBit, 0), 0x20);
  // The bit number belongs to the variable: byte 0x08 has bit 3 set, hence the value 1 and the
  // address 0x0020.3.
  bit->BitNumber = 3;
  TSymbol* low = f.symbols.Type(TSymbolTypeKind::_tkField, 1, "low");
  low->BitNumber = 0;
  low->BitWidth = 3;
  TSymbol* high = f.symbols.Type(TSymbolTypeKind::_tkField, 1);
  high->BitNumber = 5;
  // Bits 5 to 10 cross the byte boundary. The bytes 0xA5, 0x03 form 0x03A5; shifted right by 5 and
  // cut to 6 bits that is 0x1D.
  high->BitWidth = 6;
  f.symbols.Variable("bf", f.symbols.Record(TSymbolTypeKind::_tkBitfield, {low, high}), 0x30);
  f.Ready();
  f.session.Put(0x20, {0x08});
  f.session.Put(0x30, {0xA5, 0x03});  // low 5, high 0b011101
  const TWatchNode* b = f.tree.AddWatch(0);
  EXPECT_EQ(f.tree.ValueText(*b), "1");
  EXPECT_EQ(f.tree.AddressText(*b), "0x0020.3");
  const TWatchNode* bf = f.tree.AddWatch(1);
  EXPECT_EQ(bf->Name, "bf");
  const TWatchNode& h = *bf->Children[1];
  // This member was made without a name, so the tree names it after its position, 1.
  EXPECT_EQ(h.AsmName, "_1");
  // The symbol says one byte, but the field reaches bit 10, so the node has to cover two.
  EXPECT_EQ(h.Size, 2);
  EXPECT_EQ(f.tree.ValueText(h), "0x1D");
  EXPECT_EQ(f.tree.AddressText(h), "pos:  5, size:  6");
  // Writing must keep the neighbouring bits: clearing bits 5 to 10 of 0x03A5 leaves 0x0005, and
  // setting them to 0x3F gives 0x07E5, so low is still 5.
  f.tree.WriteValue(h, 0x3F);
  EXPECT_EQ(f.session.ReadRam(0x30), 0xE5);
  EXPECT_EQ(f.session.ReadRam(0x31), 0x07);
  EXPECT_EQ(f.tree.ValueText(*bf->Children[0]), "0x5");
  EXPECT_TRUE(f.tree.IsChanged(h));
  // Byte 0x30 did change, from 0xA5 to 0xE5, but change is judged on the member's own bits.
  EXPECT_FALSE(f.tree.IsChanged(*bf->Children[0]));
  f.tree.WriteValue(*b, 0);
  EXPECT_EQ(f.session.ReadRam(0x20), 0x00);
}

TEST(WatchTree, CharacterArrayHintStopsAtNul) {
  TWatchFixture f;
  f.symbols.Variable("text", f.symbols.Array(f.symbols.Type(TSymbolTypeKind::_tkChar, 1), 4), 0x20);
  f.symbols.Variable("nums", f.symbols.Array(f.symbols.Type(TSymbolTypeKind::_tkByte, 1), 30), 0x40);
  f.Ready();
  f.session.Put(0x20, {'A', 'B', 0, 'X'});
  const TWatchNode* text = f.tree.AddWatch(0);
  // No representation was passed, so a character array picks characters by itself.
  EXPECT_EQ(text->ShowType, kShowChar);
  EXPECT_EQ(text->Children[3]->Name, "[3]");
  // The zero at index 2 ends the hint, so the X behind it is left out, although the child nodes
  // still cover all four elements.
  EXPECT_EQ(f.tree.HintText(*text), "{' A B '}");
  // Lines of 50 characters, broken after the nearer "," or "}".
  const std::string hint = f.tree.HintText(*f.tree.AddWatch(1));
  // Seventeen elements with their commas make 52 characters, so a line may run slightly past 50.
  // The space after the comma opens the next line, which holds the other 13 elements.
  EXPECT_EQ(hint.substr(0, hint.find('\n')), "{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,");
  EXPECT_EQ(hint.substr(hint.find('\n') + 1), " 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }");
}

// Typed texts: prefixes decide, then the type and representation; a text that does not read
// gives the dialog's texts and no value.
TEST(WatchTree, ReadsTextsTypedInPlace) {
  TWatchFixture f;
  f.symbols.Variable("w", f.symbols.Type(TSymbolTypeKind::_tkWord, 2), 0x20);
  f.symbols.Variable("r", f.symbols.Type(TSymbolTypeKind::_tkReal, 4), 0x24);
  f.symbols.Variable("c", f.symbols.Type(TSymbolTypeKind::_tkChar, 1), 0x28);
  f.Ready();
  const TWatchNode& w = *f.tree.AddWatch(0);
  const TWatchNode& r = *f.tree.AddWatch(1);
  const TWatchNode& c = *f.tree.AddWatch(2);
  // Spaces between digit groups are accepted, so a text the tree shows can be typed back.
  EXPECT_EQ(f.tree.ParseEdit(w, "0b 0001 0001").Value, 17);
  EXPECT_EQ(f.tree.ParseEdit(w, "0x12 34").Value, 0x1234);
  EXPECT_EQ(f.tree.ParseEdit(w, "$ff").Value, 255);
  EXPECT_EQ(f.tree.ParseEdit(w, "-7").Value, -7);
  // The value is the 32-bit pattern, sign-extended. In 0x80A00000 the top byte 128 gives 2^1, bit
  // 23 is the sign and the fraction is 0.25, so it reads -1.25 * 2 = -2.5.
  EXPECT_EQ(f.tree.ParseEdit(r, "-2.5").Value, static_cast<int64_t>(static_cast<int32_t>(0x80A00000)));
  EXPECT_EQ(f.tree.ParseEdit(c, "'Q'").Value, 'Q');
  // Without quotes a letter on a character watch reads as 0, not as its code 81.
  EXPECT_EQ(f.tree.ParseEdit(c, "Q").Value, 0);
  // The prefix has already chosen binary, so the digit 2 is an error and no other base is tried.
  // Content names the format expected, Details quotes the text typed.
  const TWatchEditResult bad = f.tree.ParseEdit(w, "0b102");
  EXPECT_FALSE(bad.Value);
  EXPECT_EQ(bad.Content, "Number format was not recognized as binary");
  EXPECT_EQ(bad.Details, "Not a valid binary number: 0b102");
  EXPECT_EQ(f.tree.ParseEdit(w, "0xZZ").Details, "This is not a valid HEX number: 0xZZ");
  EXPECT_EQ(f.tree.ParseEdit(w, "ten").Content, "Number format was not recognized as longint");
  EXPECT_EQ(f.tree.ParseEdit(r, "x1").Content, "Number format was not recognized as float");
  f.tree.WriteValue(w, 0x1234);
  EXPECT_EQ(f.session.ReadRam(0x20), 0x34);
  EXPECT_EQ(f.session.ReadRam(0x21), 0x12);
}

// A pointer unfolds into "[value]" at the address it holds; representation changes stop there.
TEST(WatchTree, PointerTargetFollowsTheValue) {
  TWatchFixture f;
  TSymbol* word = f.symbols.Type(TSymbolTypeKind::_tkWord, 2);
  TSymbol* pointer = f.symbols.Variable("p", f.symbols.Type(TSymbolTypeKind::_tkPointer, 2), 0x20);
  // Set on the variable after Variable(), which copied the flag from a type that did not have it.
  // TypeLink then names the target's type instead of the pointer's.
  pointer->IsPointer = true;
  pointer->TypeLink = word;
  f.Ready();
  f.session.Put(0x20, {0x40, 0x00});
  // 0x39, 0x30 is 0x3039, or 12345, stored at the address 0x0040 that the pointer holds.
  f.session.Put(0x40, {0x39, 0x30});
  TWatchNode& p = *f.tree.AddWatch(0);
  ASSERT_EQ(p.Children.size(), 1u);
  const TWatchNode& target = *p.Children[0];
  EXPECT_EQ(target.Name, "[value]");
  EXPECT_EQ(f.tree.AddressText(target), "0x0040");
  EXPECT_EQ(f.tree.ValueText(target), "12345");
  TWatchTree::SetShowType(p, kShowBin, false);
  // The target keeps its own representation when the pointer's is changed.
  EXPECT_EQ(target.ShowType, kShowDec);
  EXPECT_EQ(f.tree.ValueText(p), "0x00 40");  // a pointer shows hexadecimal

  // A pointed-to record unfolds at the address held.
  TSymbol* tag = f.symbols.Type(TSymbolTypeKind::_tkByte, 1, "tag");
  TSymbol* size = f.symbols.Type(TSymbolTypeKind::_tkWord, 2, "size");
  TSymbol* toRecord = f.symbols.Variable("pr", f.symbols.Type(TSymbolTypeKind::_tkPointer, 2), 0x22);
  toRecord->IsPointer = true;
  toRecord->TypeLink = f.symbols.Record(TSymbolTypeKind::_tkRecord, {tag, size});
  // The variable pr was added after the first Ready(), so the tree needs the list again before
  // index 1 can be watched.
  f.Ready();
  // The record starts at 0x3F: tag takes one byte, which puts size at 0x40, on the 12345 written
  // earlier.
  f.session.Put(0x22, {0x3F, 0x00});
  const TWatchNode& record = *f.tree.AddWatch(1)->Children[0];
  EXPECT_EQ(f.tree.ValueText(record), "{...}");
  EXPECT_EQ(f.tree.AddressText(*record.Children[1]), "0x0040");
  EXPECT_EQ(f.tree.ValueText(*record.Children[1]), "12345");
}

// For files expected to read. A failure is recorded but does not stop the test, so callers check
// the item count with ASSERT before indexing. Tests that expect a refusal call ReadWatchFile
// directly.
std::vector<TWatchFileItem> ReadWatchItems(const std::string& path) {
  std::vector<TWatchFileItem> items;
  EXPECT_TRUE(ReadWatchFile(path, items));
  return items;
}

// A record in a record keeps every representation and expansion through the file; the file's
// lines are those the reader of older versions takes.
TEST(WatchFile, ThreeLevelsRoundTrip) {
  TWatchFixture f;
  TSymbol* px = f.symbols.Type(TSymbolTypeKind::_tkInteger, 2, "px");
  TSymbol* point = f.symbols.Record(TSymbolTypeKind::_tkRecord, {px});
  TSymbol* corner = f.symbols.Type(TSymbolTypeKind::_tkRecord, 2, "corner");
  // corner holds no members itself; the tree has to follow TypeLink to find px at the third level.
  corner->TypeLink = point;
  TSymbol* tag = f.symbols.Type(TSymbolTypeKind::_tkByte, 1, "tag");
  f.symbols.Variable("a&b", f.symbols.Type(TSymbolTypeKind::_tkByte, 1), 0x20);
  f.symbols.Variable("box", f.symbols.Record(TSymbolTypeKind::_tkRecord, {tag, corner}), 0x30);
  f.Ready();
  f.tree.AddWatch(0);
  TWatchNode& box = *f.tree.AddWatch(1);
  box.Expanded = true;
  box.Children[1]->Expanded = true;
  box.Children[1]->ShowType = kShowBin;
  box.Children[1]->Children[0]->ShowType = kShowFloat;
  box.Children[1]->Children[0]->Signed = false;
  const std::string text = WatchFileText(f.tree.FileItems());
  // Items carry the AsmName, with "&" escaped. "i" is the variable's index for a watch and -1 for
  // a member; children are nested in their parent's item.
  EXPECT_EQ(text,
            "<WCH v=\"2\">\r\n"
            "<item n=\"_a&amp;b\" r=\"0\" s=\"False\" e=\"False\" i=\"0\"/>\r\n"
            "<item n=\"_box\" r=\"1\" s=\"False\" e=\"True\" i=\"1\">\r\n"
            "<item n=\"_T_tag\" r=\"0\" s=\"False\" e=\"False\" i=\"-1\"/>\r\n"
            "<item n=\"_T_corner\" r=\"2\" s=\"False\" e=\"True\" i=\"-1\">\r\n"
            "<item n=\"_T_px\" r=\"3\" s=\"False\" e=\"False\" i=\"-1\"/>\r\n"
            "</item>\r\n"
            "</item>\r\n"
            "</WCH>\r\n");
  vel::testing::TScratchFolder folder;
  const std::string path = folder.Path() + "Prog.wch";
  ASSERT_TRUE(SaveWatchFile(path, f.tree.FileItems()));

  // No session is set: restoring watches needs the symbols alone, not memory.
  TWatchTree back;
  back.SetVariables(f.symbols.Variables);
  back.ApplyFileItems(ReadWatchItems(path));
  ASSERT_EQ(back.Nodes().size(), 2u);
  EXPECT_EQ(back.Nodes()[0]->AsmName, "_a&b");
  // Comparing the whole text again covers the attributes of all three levels at once.
  EXPECT_EQ(WatchFileText(back.FileItems()), text);
}

// The name finds the variable, not the stored index: "_TWO" matches "_two" regardless of case and
// gets ListIndex 1 although the file says 0. An unknown name is dropped without failing the read.
TEST(WatchFile, SkipsNamesTheDebugFileLacks) {
  TWatchFixture f;
  f.symbols.Variable("one", f.symbols.Type(TSymbolTypeKind::_tkByte, 1), 0x20);
  f.symbols.Variable("two", f.symbols.Type(TSymbolTypeKind::_tkByte, 1), 0x21);
  f.Ready();
  vel::testing::TScratchFolder folder;
  folder.Write("x.wch",
               "<WCH v=\"2\">\r\n<item n=\"_gone\" r=\"1\" s=\"False\" e=\"False\" i=\"0\"/>\r\n"
               "<item n=\"_TWO\" r=\"2\" s=\"True\" e=\"False\" i=\"0\"/>\r\n</WCH>\r\n");
  f.tree.ApplyFileItems(ReadWatchItems(folder.Path() + "x.wch"));
  ASSERT_EQ(f.tree.Nodes().size(), 1u);
  EXPECT_EQ(f.tree.Nodes()[0]->ListIndex, 1);
  EXPECT_EQ(f.tree.Nodes()[0]->ShowType, kShowBin);
  EXPECT_TRUE(f.tree.Nodes()[0]->Signed);
}

// The older forms: INI keys and binary records to the end of the file.
TEST(WatchFile, ReadsTheOlderForms) {
  // INI keys are numbered from 1 while the items read start at 0. A key left out falls back to a
  // default, such as Index 0 for the second item.
  vel::testing::TScratchFolder folder;
  folder.Write("ini.wch",
               "[frmWatchValues]\r\nWatchCount=2\r\nName1=_beta\r\nShowType1=2\r\nSigned1=1\r\n"
               "Name2=_alpha\r\nExpanded2=1\r\n");
  const std::vector<TWatchFileItem> ini = ReadWatchItems(folder.Path() + "ini.wch");
  ASSERT_EQ(ini.size(), 2u);
  EXPECT_EQ(ini[0].Name, "_beta");
  EXPECT_EQ(ini[0].ShowType, 2);
  EXPECT_TRUE(ini[0].Signed);
  EXPECT_EQ(ini[1].Name, "_alpha");
  EXPECT_TRUE(ini[1].Expanded);
  EXPECT_EQ(ini[1].Index, 0);

  // The length 16 is needed because the string holds zero bytes and would otherwise end at the
  // first. The two name characters follow a four-byte 2; then come representation, signed,
  // expanded and a four-byte index.
  folder.Write("bin.wch", std::string("WCH\x02\0\0\0_a\x04\x00\x01\x05\0\0\0", 16));
  const std::vector<TWatchFileItem> binary = ReadWatchItems(folder.Path() + "bin.wch");
  ASSERT_EQ(binary.size(), 1u);
  EXPECT_EQ(binary[0].Name, "_a");
  EXPECT_EQ(binary[0].ShowType, 4);
  EXPECT_FALSE(binary[0].Signed);
  EXPECT_TRUE(binary[0].Expanded);
  EXPECT_EQ(binary[0].Index, 5);

  std::vector<TWatchFileItem> none;
  folder.Write("bad.wch", "<WCH v=\"2\"><item n=\"x\"");
  // The item is cut off before its tag closes, which refuses the file just as an absent one is
  // refused.
  EXPECT_FALSE(ReadWatchFile(folder.Path() + "bad.wch", none));
  EXPECT_FALSE(ReadWatchFile(folder.Path() + "missing.wch", none));
  EXPECT_EQ(WatchNotReadableText("a.wch"), "\"a.wch\" could not be opened for reading.");
}

// Damaged files: items nested 100,000 deep are refused, the items before them stay; a count
// far beyond the keys present reads the items there are.
TEST(WatchFile, DamagedFilesAreBounded) {
  // Nesting this deep could exhaust the stack of a reader that recurses without a limit. A false
  // result does not mean an empty list: "_a" was already taken.
  vel::testing::TScratchFolder folder;
  std::string deep = "<WCH v=\"2\"><item n=\"_a\"/>";
  for (int i = 0; i < 100000; ++i) deep += "<item n=\"_x\">";
  for (int i = 0; i < 100000; ++i) deep += "</item>";
  deep += "</WCH>";
  folder.Write("deep.wch", deep);
  std::vector<TWatchFileItem> items;
  EXPECT_FALSE(ReadWatchFile(folder.Path() + "deep.wch", items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Name, "_a");

  // Name2 is absent, so a gap must neither end the read nor add an empty item.
  folder.Write("count.wch", "[frmWatchValues]\r\nWatchCount=2000000000\r\nName1=_a\r\nName3=_c\r\n");
  const std::vector<TWatchFileItem> counted = ReadWatchItems(folder.Path() + "count.wch");
  ASSERT_EQ(counted.size(), 2u);
  EXPECT_EQ(counted[0].Name, "_a");
  EXPECT_EQ(counted[1].Name, "_c");
}

// Saving does not create folders; it reports failure, and the caller has the text to show.
TEST(WatchFile, WriteIntoAMissingFolderFails) {
  vel::testing::TScratchFolder folder;
  EXPECT_FALSE(SaveWatchFile(folder.Path() + "nofolder/x.wch", {}));
  EXPECT_EQ(WatchNotWritableText("x.wch"), "\"x.wch\" is not accessible for writing");
}

}  // namespace
}  // namespace vel::ide
