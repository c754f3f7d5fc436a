// The link sequence: messages, stops, library loading and the global table.
#include <gtest/gtest.h>

#include "compiler/linker/tests/LinkFixture.h"
#include "platform/Text.h"
#include "platform/TextLines.h"

namespace vel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::TLinkFixture;

// Links small units built in memory and compares the recorded messages, threads, global table,
// listing and files with the expected ones. A test adds units, gives them routines, globals and
// library names, and then calls Link(), or LinkFiles() when the library file itself is the
// subject. Units stay in FUnits until they are cleared, so a test that links in a loop clears them
// between rounds. One test drives FLinker directly to set an option the fixture call does not.
class LinkSequence : public TLinkFixture {
 protected:
  void SetUp() override { UseDevice("P16F877A"); }
};

TEST_F(LinkSequence, MissingMainIsError57AndStopsTheLink) {
  testing::TUnitBuilder& unit = Unit("lib.vrsc");
  unit.Routine("helper");
  Link();
  EXPECT_THAT(Messages, ElementsAre("57 main function is not defined"));
  // No thread exists because the link stops before it follows any calls.
  EXPECT_TRUE(FLinker.Threads().empty());
}

TEST_F(LinkSequence, IcdBuildNeedsADeviceWithDebuggerSupportUnlessWaived) {
  Unit("main.vrsc").Routine("main");
  FMcu->SetIcdBuild(true);
  FMcu->IcdInfoComplete = false;
  Link();
  EXPECT_THAT(Messages, ElementsAre("56 ICD not supported for P16F877A"));

  // This second link bypasses the fixture, so the waiver set after Reset() is in force. It gets an
  // empty file list, so passing the debugger check shows as the next error: 57 for the absent main
  // instead of 56.
  FLinker.FProject = &FProject;
  FLinker.FMcu = FMcu.get();
  FLinker.Reset();
  FLinker.FSkipIcdCheck = true;
  // The 56 of the first link is still in the list and would make ElementsAre fail.
  Messages.clear();
  FLinker.Link(TStringList{});
  EXPECT_THAT(Messages, ElementsAre("57 main function is not defined"));
}

// Every error is counted; from the hundredth on, no record is made.
TEST_F(LinkSequence, ErrorsBeyondTheHundredthAreCountedNotReported) {
  testing::TUnitBuilder& a = Unit("a.vrsc");
  testing::TUnitBuilder& b = Unit("b.vrsc");
  a.Routine("main");
  // Both units define v0 to v149, which gives 150 clashes.
  for (int i = 0; i < 150; ++i) {
    a.Global(Joined("v", IntToStr(i)), 1);
    b.Global(Joined("v", IntToStr(i)), 1);
  }
  Link();
  // Errors 1 to 99 leave a message and errors 100 to 150 only raise the count, hence 150 against
  // 99.
  EXPECT_EQ(FLinker.ErrorCount(), 150);
  EXPECT_EQ(Messages.size(), 99u);
  EXPECT_EQ(Messages.front(), "55 Redefinition of 'v0 [b.vrsc] '. 'v0' already defined in 'a.vrsc'");
}

TEST_F(LinkSequence, TwoSbitsOfOneRegisterBitMayShareTheirName) {
  // Both units hold REG at 0x20 and FLAG as bit 3 of it. Only REG may be reported; a second error,
  // for FLAG, would fail the test.
  for (const char* source : {"a.vrsc", "b.vrsc"}) {
    testing::TUnitBuilder& unit = Unit(source);
    TSymbol* reg = unit.Global("REG", 1, 0x20);
    TSymbol* bit = unit.Global("FLAG", 1);
    bit->TypeKind = TSymbolTypeKind::_tkSbit;
    UpdateStorageType(*bit);
    bit->Size = 0;
    bit->BitNumber = 3;
    // The owner and the bit number together say which bit is meant, so the two FLAG symbols name
    // the same one.
    bit->Owner = reg;
    reg->AsmName = "REG";
    if (std::string(source) == "a.vrsc") unit.Routine("main");
  }
  Link();
  EXPECT_THAT(Errors(), ElementsAre("55 Redefinition of 'REG [b.vrsc] '. 'REG' already defined in 'a.vrsc'"));
}

// An alias never enters the global table: a global of its name wins wherever it comes; a name
// only an alias has still finds it.
TEST_F(LinkSequence, GlobalNamesFindTheFirstSymbolThatMayBeGlobal) {
  testing::TUnitBuilder& a = Unit("a.vrsc");
  a.Routine("main");
  TSymbol* target = a.Global("target", 1);
  TSymbol* alias = a.Global("alias", 1);
  alias->Owner = target;
  // This is the name the global "shared" of b.vrsc is looked up by. The alias comes first, so a
  // table that took the first match would return it.
  alias->AsmName = "_shared";
  TSymbol* lone = a.Global("lone", 1);
  lone->Owner = target;
  Unit("b.vrsc").Global("shared", 1);
  Link();
  EXPECT_THAT(Errors(), ElementsAre());
  // The upper-case spelling also checks that the lookup ignores case.
  const TSymbol* shared = Global("_SHARED");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->DeclFile, "b.vrsc");
  // The alias has an owner and the real global has none, so this tells the two apart.
  EXPECT_EQ(shared->Owner, nullptr);
  const TSymbol* found = Global("_lone");
  ASSERT_NE(found, nullptr);
  // The owner shows that the alias itself was found and not its target, which has no owner.
  EXPECT_NE(found->Owner, nullptr);
  EXPECT_EQ(Global("_absent"), nullptr);
}

TEST_F(LinkSequence, UsedLibraryNamedTwiceIsLoadedOnceAndAMissingOneIsError40) {
  testing::TUnitBuilder& shared = Unit("shared.vrsc");
  shared.Global("counter", 1);
  const std::string sharedPath = shared.Save(FFolder.Path(), FDevice);
  // The saved library stays on disk but leaves the set of units, so it can enter the link only
  // through the UsesLibrary names below.
  FUnits.clear();
  testing::TUnitBuilder& main = Unit("main.vrsc");
  main.Routine("main");
  main.UsesLibrary("shared.vlb");
  main.UsesLibrary("absent.vlb");
  testing::TUnitBuilder& other = Unit("other.vrsc");
  other.UsesLibrary("shared.vlb");
  Link();
  // A second load of shared.vlb would define "_counter" twice.
  EXPECT_THAT(Errors(), ElementsAre("40 File 'absent.vlb' not found "));
  EXPECT_TRUE(FileExists(sharedPath));
}

TEST_F(LinkSequence, LibraryNamedAfterAnotherSourceIsRejected) {
  testing::TUnitBuilder& unit = Unit("main.vrsc");
  unit.Routine("main");
  const std::string path = unit.Save(FFolder.Path(), FDevice);
  const std::string renamed = FFolder.Path() + "renamed.vlb";
  // Only the file name changes; the content still names main.vrsc as its source, and that is what
  // the link compares.
  ASSERT_TRUE(RenameFile(path, renamed));
  TStringList files;
  files.Add(renamed);
  LinkFiles(files);
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages.front(),
            "4 object file name [renamed.vlb]  does not match source file name [main.vrsc]");
}

TEST_F(LinkSequence, DamagedOrMissingLibraryIsReported) {
  // The file exists but its text is no library, so the complaint is about the format and not about
  // a missing file.
  const std::string damaged = FFolder.Write("main.vlb", "VLB not really");
  TStringList files;
  files.Add(damaged);
  LinkFiles(files);
  ASSERT_FALSE(Messages.empty());
  EXPECT_THAT(Messages.front(), HasSubstr("is damaged or of another format"));

  TStringList missing;
  missing.Add(FFolder.Path() + "none.vlb");
  LinkFiles(missing);
  ASSERT_FALSE(Messages.empty());
  // A file given to the link is reported with its full path, while a used library that is missing
  // is reported by its bare name.
  EXPECT_EQ(Messages.front(), "40 File '" + FFolder.Path() + "none.vlb' not found ");
}

// Operand indexes of a damaged library at the ends of their range: one error naming it, no crash.
TEST_F(LinkSequence, OperandIndexOutOfRangeReportsTheLibraryOnce) {
  // 5000 and -5000 are ordinary integers but lie far outside the few symbols of this unit; the
  // other two are the ends of the 32-bit range.
  for (const int32_t index : {INT32_MAX, INT32_MIN, 5000, -5000}) {
    SCOPED_TRACE(index);
    FUnits.clear();
    testing::TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* main = unit.Routine("main");
    unit.Code(main, testing::P16(TP16Op::CALL, TOperandKind::_okRamSymbol, index));
    // A second record with the same bad index must not add a second message.
    unit.Code(main, testing::P16(TP16Op::MOVWF, TOperandKind::_okRamSymbol, index));
    Link();
    EXPECT_THAT(Errors(), ElementsAre("4 Library 'main.vlb' is damaged: symbol index " + IntToStr(index) +
                                      " is out of range"));
  }
}

TEST_F(LinkSequence, UnresolvedExternCalledFromMainIsReportedOnce) {
  testing::TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  // Call() enters the call in the graph, so the unresolved name is reached from main.
  unit.Call(main, unit.Extern("Missing"));
  Link();
  EXPECT_THAT(Errors(), ElementsAre("60 Unresolved extern 'Missing'"));
}

TEST_F(LinkSequence, ExternResolvesToTheRoutineOfAnotherUnit) {
  testing::TUnitBuilder& lib = Unit("lib.vrsc");
  TSymbol* helper = lib.Routine("Helper");
  // The local gives Helper something that needs a RAM address, checked at the end.
  lib.Local(helper, "x", 2);
  testing::TUnitBuilder& main = Unit("main.vrsc");
  TSymbol* entry = main.Routine("main");
  main.Call(entry, main.Extern("Helper"));
  Link();
  // The text after << is evaluated only when the check fails, so an empty message list does no
  // harm here.
  EXPECT_TRUE(Errors().empty()) << Messages.front();
  ASSERT_EQ(FLinker.Threads().size(), 1u);
  ASSERT_EQ(FLinker.Threads()[0].size(), 2u);
  // Index 0 of the thread is main and index 1 the routine it calls; the extern symbol of main.vrsc
  // has been replaced by the routine of lib.vrsc.
  TSymbol* linked = FLinker.Threads()[0][1];
  EXPECT_EQ(linked->Name, "Helper");
  EXPECT_EQ(linked->MemberOffset, 1);  // call depth
  // Its code came from its own library: begin, label, body start, end.
  EXPECT_EQ(linked->FuncPart->Code->size(), 4u);
  // On this device general-purpose RAM starts at 0x20, below which lie the special function
  // registers.
  EXPECT_GE((*linked->FuncPart->Locals)[0]->Address, 0x20);
}

// A failing link leaves no output of an earlier build behind.
TEST_F(LinkSequence, FailingLinkRemovesTheOutputsOfTheLastBuild) {
  const std::vector<std::string> outputs = {FProject.HexFileName,
                                            FProject.LstFileName,
                                            FProject.DbgFileName,
                                            ChangeFileExt(FProject.DbgFileName, ".dlt"),
                                            ChangeFileExt(FProject.DbgFileName, ".cof"),
                                            FFolder.Path() + "project_callertable.txt"};
  // The old files are put in the test folder, where the project's output names point, so their
  // absence later means the link removed them.
  for (const std::string& file : outputs) FFolder.Write(ExtractFileName(file), "old");
  // A unit without main makes the link fail at an early stop, and the old files must go even then.
  Unit("lib.vrsc").Routine("helper");
  Link();
  ASSERT_FALSE(Messages.empty());
  for (const std::string& file : outputs) EXPECT_FALSE(FileExists(file)) << file;
}

TEST_F(LinkSequence, ListingHeaderShowsTheChosenColumns) {
  struct TCase {
    uint32_t Bits;
    const char* Columns;
  };
  // The bits add up: 8 shows the address, and 10, which is 8 + 2, shows the opcode as well.
  constexpr TCase cases[] = {{0, ";\tASM"}, {8, ";Address \tASM"}, {10, ";Address Opcode \tASM"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Bits);
    FLinker.SetDebugInfo(true);
    FLinker.SetOutputOptions(c.Bits);
    Unit("main.vrsc").Routine("main");
    Link();
    // Without this the next round would link two units that both define main.
    FUnits.clear();
    TTextLines listing;
    listing.SetText(FLinker.Listing());
    // The lines below are read by index, so a shorter listing has to end the test here.
    ASSERT_GE(listing.Count(), 5);
    EXPECT_EQ(listing[0], ";  LST file generated by KorvaListExporter - v.2.0 ");
    // The rest of the line changes with each run, so only its start is compared.
    EXPECT_TRUE(listing[1].starts_with("; Date/Time: "));
    EXPECT_EQ(listing[2], ";----------------------------------------------");
    EXPECT_EQ(listing[3], "");
    EXPECT_EQ(listing[4], c.Columns);
  }
}

}  // namespace
}  // namespace vel
