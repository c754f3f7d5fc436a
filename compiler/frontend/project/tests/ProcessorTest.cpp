/*
 * Tests the helper functions beside TProcessor and then how the processor finds, rebuilds and
 * loads compiled libraries. The library tests work on real files in a temporary folder: the
 * fixture writes small libraries and sources, sets their dates and replaces the compiler with a
 * handler that notes each request. EnsureLibrary is judged by its result and by those requests,
 * LoadLibraries by its failure count, the names it gathers and the messages it sends. The
 * fixture's project settings, device object and handlers are shared by the steps of a test, so a
 * change to one of them lasts until the test ends.
 */
#include "compiler/frontend/project/Processor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <set>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/library/VlbWriter.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {
namespace {

TEST(ProcessorHelpers, RelativePaths) {
  // A drive letter counts as absolute only with a slash after it: "C:" is relative, "C:/x" is not.
  // Empty text and names that start with "$(" or "~" are also reported as not relative.
  const std::pair<const char*, bool> cases[] = {
      {"C:", true}, {"C:/x", false},   {"c:/x", false},  {"//server/x", false}, {"/usr/lib", false},
      {"", false},  {"$(Lib)", false}, {"~/lib", false}, {"lib/x", true},       {"ab", true},
  };
  for (const auto& [text, relative] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(IsRelativePath(text), relative);
  }
}

TEST(ProcessorHelpers, CustomSearchPaths) {
  const std::string program = "/opt/tallix/";
  const std::string project = "/home/u/proj/";
  // The program folder is compared without regard to case, and a closing slash makes no difference
  // to the project folder. Under Uses the outcome depends on the subfolder: p16_enh and ST M7 are
  // not custom, while P17 is. The program folder itself is custom, but its Defs folder is not.
  const std::pair<std::string, bool> cases[] = {
      {"", false},
      {".", false},
      {"/", false},
      {"/home/u/proj", false},
      {"/HOME/u/proj/", true},  // the project folder compares exactly
      {"/opt/tallix/Defs", false},
      {"/opt/tallix/uses/p16_enh/", false},
      {"/OPT/TALLIX/Uses/ST M7/", false},
      {"/opt/tallix/Uses/P17/", true},
      {"/opt/tallix/", true},
      {"/home/u/libs/", true},
  };
  for (const auto& [folder, custom] : cases) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(IsCustomSearchPath(folder, project, program), custom);
  }
}

TEST(ProcessorHelpers, Operators) {
  for (const char* op : {"+", "-", "or", "XOR", "Or"}) EXPECT_TRUE(IsAddOperator(op)) << op;
  // "or " with a trailing blank is refused, so callers have to pass the bare operator.
  for (const char* op : {"*", "and", "or "}) EXPECT_FALSE(IsAddOperator(op)) << op;
  for (const char* op : {"*", "/", "DIV", "Mod", "shr", "SHL", "and", ">>", "<<"})
    EXPECT_TRUE(IsMulOperator(op)) << op;
  for (const char* op : {"+", "<", "xor"}) EXPECT_FALSE(IsMulOperator(op)) << op;
  for (const char* op : {"=", "<>", ">", "<", ">=", "<="}) EXPECT_TRUE(IsRelOperator(op)) << op;
  for (const char* op : {"!=", "==", "in"}) EXPECT_FALSE(IsRelOperator(op)) << op;
  for (const char* op : {"+", "-", "not", "@"}) EXPECT_TRUE(IsUnaryOperator(op)) << op;
  // The unary "not" matches in lower case only, unlike the word operators above, which ignore
  // case.
  for (const char* op : {"NOT", "^", "*"}) EXPECT_FALSE(IsUnaryOperator(op)) << op;
}

TEST(ProcessorHelpers, ValueRanges) {
  struct TCase {
    TSymbolTypeKind Kind;
    int64_t Value;
    bool Fits;
  };
  using T = TSymbolTypeKind;
  // The cases sit on both sides of a limit where there is one: 65535 is the largest Word, and
  // 2147483648 is one past the largest Longint. Boolean accepts 2 but refuses negatives, and Real
  // refuses even 0, because only ordinal types have a range here.
  const TCase cases[] = {
      {T::_tkByte, 255, true},         {T::_tkByte, 256, false},
      {T::_tkByte, -1, false},         {T::_tkChar, -1, false},
      {T::_tkWord, 65535, true},       {T::_tkWord, -1, false},
      {T::_tkDword, 4294967295, true}, {T::_tkDword, 4294967296, false},
      {T::_tkDword, -1, false},        {T::_tkShort, -1, true},
      {T::_tkShort, 128, false},       {T::_tkShort, -128, true},
      {T::_tkInteger, -1, true},       {T::_tkInteger, -32769, false},
      {T::_tkLongint, -1, true},       {T::_tkLongint, 2147483648, false},
      {T::_tkBoolean, 2, true},        {T::_tkBoolean, -1, false},
      {T::_tkReal, 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Kind)) + " " + std::to_string(c.Value));
    TSymbol s;
    s.SetTypeKind(c.Kind);
    EXPECT_EQ(ValueFitsType(&s, c.Value), c.Fits);
  }
  TSymbol s;
  for (T kind :
       {T::_tkByte, T::_tkWord, T::_tkDword, T::_tkShort, T::_tkInteger, T::_tkLongint, T::_tkChar}) {
    s.SetTypeKind(kind);
    EXPECT_TRUE(IsIntegerOrCharType(&s));
  }
  // Boolean is not an integer type here, although ValueFitsType accepts integer values for it.
  for (T kind : {T::_tkBoolean, T::_tkReal, T::_tkPointer}) {
    s.SetTypeKind(kind);
    EXPECT_FALSE(IsIntegerOrCharType(&s));
  }
}

// General information a fixture library is built with.
struct TLibInfo {
  std::string Mcu = "P16F877A";
  bool ClockGiven = false;
  // This text does not match the project clock of 8, so a check that compared clocks without
  // looking at ClockGiven would call the default library stale.
  std::string Clock = "zzz";
  // When set, the library serves the whole family of its device, so a different device name does
  // not by itself make it stale.
  bool AllLibraries = false;
  int32_t Icd = 0;
};

class ProcessorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs that go on at the same time apart. Tests within one process
    // share the folder name, which is why TearDown has to remove the folder.
    FDir =
        (std::filesystem::temp_directory_path() / ("processor" + std::to_string(::getpid()))).string() + "/";
    // This also creates FDir itself, which the later writes need.
    std::filesystem::create_directories(FDir + "prog/Defs");
    FSettings.SetDeviceName("P16F877A");
    FSettings.SetClock(8);
    FSettings.SearchPaths.Add(FDir);
    FProcessor.ProgramFolder = FDir + "prog/";
    FProcessor.SetProjectInfo(&FSettings);
    FProcessor.SetMcuName("P16F877A");
    UseFamily(0);
    // The name is noted before the source is looked for, so FCompiled lists requests, including
    // those that fail with 1. With FBuild set, a fresh library is written beside the source.
    // Without it the handler reports success and leaves the files alone.
    FProcessor.OnCompile = [this](const std::string& source, bool asUnit) {
      FCompiled.push_back(ExtractFileName(source));
      EXPECT_TRUE(asUnit);
      if (!FileExists(source)) return 1;
      if (FBuild) WriteLibrary(ChangeFileExt(source, ".vlb"), {});
      return 0;
    };
    FProcessor.OnMessage = [this](std::unique_ptr<TErrorStructure> m) { FMessages.push_back(m->Text); };
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }

  void UseFamily(int family) {
    if (family == 2)
      FMcu = std::make_unique<TMcuInfoPIC18>();
    else if (family == 1)
      FMcu = std::make_unique<TMcuInfoPIC16_Enh>();
    else
      FMcu = std::make_unique<TMcuInfoPIC16>();
    // Family is set to match the class chosen above: 0 for PIC16, 1 for enhanced PIC16 and 2 for
    // PIC18.
    FMcu->Family = static_cast<uint8_t>(family);
    // The processor gets a raw pointer while FMcu keeps ownership. Replacing FMcu destroys the
    // earlier object, so the new pointer has to be handed over before the processor is used again.
    FProcessor.SetMcuInfo(FMcu.get());
  }

  // A library with its general information and one public variable and routine named after it.
  void WriteLibrary(const std::string& path, const TLibInfo& info) {
    TVLBFile model;
    model.Name = path;
    auto general = [&](uint8_t kind, int32_t value, std::string text) {
      TGeneralInfoVlb g;
      g.Kind = kind;
      g.Value = value;
      g.Text = std::move(text);
      model.AddGeneralInfo(g);
    };
    general(0, 0, info.Mcu);
    general(1, 0, ExtractFileName(ChangeFileExt(path, ".vrsc")));
    // The value says whether a clock is recorded, and the text is written either way. This lets a
    // case store "20" and still count as having no recorded clock.
    general(3, info.ClockGiven ? 1 : 0, info.Clock);
    general(5, info.AllLibraries ? 1 : 0, "");
    general(8, info.Icd, "");

    // The names come from the file name, so Alpha.vlb offers AlphaCount and AlphaInit. Tests look
    // these up to see which libraries were loaded.
    std::string bare = ExtractBareFileName(path);
    TSymbol var, routine, byteType;
    var.Name = bare + "Count";
    var.AsmName = "_" + var.Name;
    var.SetKind(TSymbolKind::_skVariable);
    var.SetTypeKind(TSymbolTypeKind::_tkByte);
    var.Size = 1;
    var.IsPublic = true;
    var.StorageClass = TStorageClass::_scStatic;
    routine.Name = bare + "Init";
    routine.AsmName = "_" + routine.Name;
    routine.SetKind(TSymbolKind::_skFunction);
    routine.SetTypeKind(TSymbolTypeKind::_tkVoid);
    routine.FuncPart = std::make_unique<TFuncContent>();
    routine.IsPublic = true;
    TVlbWriter writer;
    // The writer puts its records into the model through this pointer, so the model may be saved
    // only after both writer calls.
    writer.Model = &model;
    writer.BuildSymbolRecords({}, {&var}, {&routine});
    writer.InsertNameRecords();
    // A failed ASSERT returns from this helper only, and the calling test runs on. It also
    // requires the helper to return void.
    ASSERT_EQ(model.SaveToFile(path), 0);
  }
  void WriteSource(const std::string& path) { ASSERT_TRUE(WriteFileBytes(path, "unit x;\r\nend.\r\n")); }
  // Moves a file's date by whole minutes (file dates have a 2-second resolution).
  void AgeFile(const std::string& path, int minutes) {
    // The offset is counted from now, not from the file's present date: -5 gives a time 300
    // seconds ago.
    ASSERT_TRUE(FileSetDate(path, DateTimeToFileDate(std::time(nullptr) + 60 * minutes)));
  }

  std::string FDir;
  TProjectInfo FSettings;
  std::unique_ptr<TMcuInfoPIC> FMcu;
  // Declared after FSettings and FMcu, so it is destroyed before the objects whose addresses it
  // was given.
  TProcessor FProcessor;
  std::vector<std::string> FCompiled;
  std::vector<std::string> FMessages;
  bool FBuild = true;
};

// Each case builds one library, with or without a source, and expects a compile request exactly
// when Stale is set.
TEST_F(ProcessorTest, StalenessRules) {
  struct TCase {
    const char* Name;
    TLibInfo Info;
    int Family = 0;
    bool Source = true;
    // With -10 the source is 5 minutes older than the library, so its date gives no reason to
    // rebuild. The "newer source" case uses 0 to reverse that.
    int SourceAge = -10;  // minutes relative to now; the library is 5 minutes old
    bool IcdBuild = false;
    bool RebuildAll = false;
    bool RebuildOption = false;
    bool Stale = false;
  };
  auto info = [](auto&& setter) {
    TLibInfo i;
    setter(i);
    return i;
  };
  // A stale case differs from the current library in one respect or in a few related ones, so a
  // failure points at one rule. Device names are compared exactly, which makes "p16f877a" stale.
  // The debugger mismatch and the all libraries option ask for a rebuild only when there is a
  // source, as the two cases without one show.
  const TCase cases[] = {
      {.Name = "current", .Info = {}, .Stale = false},
      {.Name = "same recorded clock", .Info = info([](TLibInfo& i) { i.ClockGiven = true, i.Clock = "8"; })},
      {.Name = "other recorded clock",
       .Info = info([](TLibInfo& i) { i.ClockGiven = true, i.Clock = "20"; }),
       .Stale = true},
      {.Name = "clock not recorded", .Info = info([](TLibInfo& i) { i.Clock = "20"; })},
      {.Name = "debugger build of a plain library", .Info = {}, .IcdBuild = true, .Stale = true},
      {.Name = "debugger library in a plain build",
       .Info = info([](TLibInfo& i) { i.Icd = 1; }),
       .Stale = true},
      {.Name = "debugger library without source",
       .Info = info([](TLibInfo& i) { i.Icd = 1; }),
       .Source = false},
      {.Name = "debugger library in a debugger build",
       .Info = info([](TLibInfo& i) { i.Icd = 1; }),
       .IcdBuild = true},
      {.Name = "other device", .Info = info([](TLibInfo& i) { i.Mcu = "P16F84"; }), .Stale = true},
      {.Name = "device name case", .Info = info([](TLibInfo& i) { i.Mcu = "p16f877a"; }), .Stale = true},
      {.Name = "family library, PIC16",
       .Info = info([](TLibInfo& i) { i.Mcu = "P16F84", i.AllLibraries = true; })},
      {.Name = "family library of PIC18 in a PIC16 build",
       .Info = info([](TLibInfo& i) { i.Mcu = "p18f452", i.AllLibraries = true; }),
       .Stale = true},
      {.Name = "enhanced family library in a PIC16 build",
       .Info = info([](TLibInfo& i) { i.Mcu = "P16F1827", i.AllLibraries = true; }),
       .Stale = true},
      {.Name = "enhanced family library",
       .Info = info([](TLibInfo& i) { i.Mcu = "P16F1827", i.AllLibraries = true; }),
       .Family = 1},
      {.Name = "PIC16 family library in an enhanced build",
       .Info = info([](TLibInfo& i) { i.Mcu = "P16F84", i.AllLibraries = true; }),
       .Family = 1,
       .Stale = true},
      {.Name = "PIC18 family library in an enhanced build",
       .Info = info([](TLibInfo& i) { i.Mcu = "P18F4520", i.AllLibraries = true; }),
       .Family = 1,
       .Stale = true},
      {.Name = "PIC18 family library",
       .Info = info([](TLibInfo& i) { i.Mcu = "P18F4520", i.AllLibraries = true; }),
       .Family = 2},
      {.Name = "PIC16 family library in a PIC18 build",
       .Info = info([](TLibInfo& i) { i.Mcu = "P16F84", i.AllLibraries = true; }),
       .Family = 2,
       .Stale = true},
      {.Name = "all libraries option", .Info = {}, .RebuildAll = true, .Stale = true},
      {.Name = "all libraries option without source", .Info = {}, .Source = false, .RebuildAll = true},
      {.Name = "newer source", .Info = {}, .SourceAge = 0, .Stale = true},
      {.Name = "rebuild option", .Info = {}, .RebuildOption = true, .Stale = true},
  };
  const std::string lib = FDir + "Lib.vlb";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The source of the case before would otherwise remain and defeat the cases that need to have
    // none.
    std::filesystem::remove(FDir + "Lib.vrsc");
    UseFamily(c.Family);
    FMcu->SetIcdBuild(c.IcdBuild);
    FMcu->RebuildAll = c.RebuildAll;
    FProcessor.Rebuild = c.RebuildOption;
    // The handler must not replace the library, since the case is about the one written here.
    FBuild = false;
    WriteLibrary(lib, c.Info);
    // Writing a file renews its date, so the age has to be set after the write. The same holds for
    // the source below.
    AgeFile(lib, -5);
    if (c.Source) {
      WriteSource(FDir + "Lib.vrsc");
      AgeFile(FDir + "Lib.vrsc", c.SourceAge);
    }
    FCompiled.clear();
    // The result is true whether or not a compile was asked for, so only FCompiled tells stale
    // from current.
    EXPECT_TRUE(FProcessor.EnsureLibrary(lib));
    EXPECT_EQ(!FCompiled.empty(), c.Stale);
  }
}

TEST_F(ProcessorTest, DamagedLibraryIsStale) {
  ASSERT_TRUE(WriteFileBytes(FDir + "Lib.vlb", "not a library"));
  WriteSource(FDir + "Lib.vrsc");
  // FBuild is still set, so the compile request replaces the damaged file with a readable library.
  EXPECT_TRUE(FProcessor.EnsureLibrary(FDir + "Lib.vlb"));
  EXPECT_EQ(FCompiled, (std::vector<std::string>{"Lib.vrsc"}));
}

TEST_F(ProcessorTest, MissingLibraryIsBuiltFromItsSource) {
  TProcessor::TCompileHandler compile = std::move(FProcessor.OnCompile);
  // The move leaves the handler in an unspecified state, so it is set to null explicitly.
  FProcessor.OnCompile = nullptr;
  EXPECT_TRUE(FProcessor.EnsureLibrary(FDir + "Gone.vlb"));  // nothing to build it with
  FProcessor.OnCompile = compile;
  WriteSource(FDir + "New.vrsc");
  EXPECT_TRUE(FProcessor.EnsureLibrary(FDir + "New.vlb"));
  // The same call returned true while there was no compile handler. With one, a library that has
  // neither file nor source is a failure, reported before any request is made.
  EXPECT_FALSE(FProcessor.EnsureLibrary(FDir + "Gone.vlb"));
  EXPECT_EQ(FCompiled, (std::vector<std::string>{"New.vrsc"}));  // no source: nothing to compile
}

TEST_F(ProcessorTest, LoadsPublicNamesOfEveryLibrary) {
  WriteLibrary(FDir + "prog/Defs/P16F877A.vlb", {});
  WriteLibrary(FDir + "Alpha.vlb", {});
  AgeFile(FDir + "Alpha.vlb", -5);
  WriteSource(FDir + "Beta.vrsc");  // compiled on demand
  TStringList names;
  names.SetCommaText("Alpha,Beta,ALPHA");
  FProcessor.SetLibraries(&names, nullptr);
  std::vector<std::string> progress;
  FProcessor.OnProgress = [&](const std::string& text, int index, bool&, int last) {
    progress.push_back(text + " " + std::to_string(index) + "/" + std::to_string(last));
  };

  EXPECT_EQ(FProcessor.LoadLibraries(), 0);
  EXPECT_EQ(FCompiled, (std::vector<std::string>{"Beta.vrsc"}));
  // Positions count from 0 and the total is 2, though three names were given: ALPHA leads to the
  // file already listed.
  EXPECT_EQ(progress,
            (std::vector<std::string>{"Loading Library...Alpha.vlb 0/2", "Loading Library...Beta.vlb 1/2"}));
  // The definition library P16F877A is missing from this list, although its names are found below
  // along with the others.
  const TStringList& loaded = FProcessor.GetLoadedLibraries();
  ASSERT_EQ(loaded.Count(), 2);  // Alpha found twice through two spellings is loaded once
  EXPECT_EQ(loaded[0], FDir + "Alpha.vlb");
  EXPECT_EQ(loaded[1], FDir + "Beta.vlb");
  EXPECT_EQ(loaded.IndexOf(FDir + "BETA.vlb"), 1);  // without regard to case, as compilers ask
  EXPECT_LT(loaded.IndexOf(FDir + "Gamma.vlb"), 0);
  // The number is read before the second load because that load empties the list and renames it.
  const uint64_t firstList = FProcessor.LoadedLibrariesId();
  for (const char* name : {"P16F877ACount", "AlphaCount", "BetaCount"})
    EXPECT_GE(FProcessor.DataNames.IndexOf(name), 0) << name;
  for (const char* name : {"P16F877AInit", "AlphaInit", "BetaInit"})
    EXPECT_GE(FProcessor.RoutineNames.IndexOf(name), 0) << name;
  EXPECT_TRUE(FMessages.empty());
  EXPECT_EQ(FProcessor.FamilyFolder(), FDir + "prog/Uses/P16/");

  // A second load starts from empty lists.
  FProcessor.SetLibraries(nullptr, nullptr);
  EXPECT_EQ(FProcessor.LoadLibraries(), 0);
  EXPECT_EQ(FProcessor.GetLoadedLibraries().Count(), 0);
  EXPECT_LT(FProcessor.DataNames.IndexOf("AlphaCount"), 0);
  // Each emptied list gets a new name, in this processor and against any other: compilers
  // remember by it which libraries they have scanned.
  const uint64_t secondList = FProcessor.LoadedLibrariesId();
  FProcessor.ResetLibraries();
  const TProcessor other;
  // A set drops duplicates, so a size of 4 proves that the four numbers differ: three from this
  // processor and one from another.
  const std::set<uint64_t> ids{firstList, secondList, FProcessor.LoadedLibrariesId(),
                               other.LoadedLibrariesId()};
  EXPECT_EQ(ids.size(), 4u);
}

TEST_F(ProcessorTest, EveryUnusableLibraryIsCountedAndNamed) {
  // No definition library and no definition unit; Broken is damaged and has no source;
  // Lost has neither library nor source; Fine loads.
  ASSERT_TRUE(WriteFileBytes(FDir + "Broken.vlb", "VLB?"));
  WriteLibrary(FDir + "Fine.vlb", {});
  AgeFile(FDir + "Fine.vlb", -5);
  TStringList names;
  names.SetCommaText("Broken,Lost,Fine");
  FProcessor.SetLibraries(&names, &names);  // named by both lists: each tried once

  // The three failures are the definition library, Broken and Lost. Naming each library in both
  // lists does not raise the count.
  EXPECT_EQ(FProcessor.LoadLibraries(), 3);
  EXPECT_EQ(FProcessor.GetLoadedLibraries().Count(), 1);
  ASSERT_EQ(FMessages.size(), 3u);
  EXPECT_NE(FMessages[0].find("P16F877A.vlb"), std::string::npos);
  // Broken was found on the search path, so its message carries the full path. Lost was never
  // found and appears below under its bare name.
  EXPECT_EQ(FMessages[1], "File \"" + FDir + "Broken.vlb\" is not accessible");
  EXPECT_EQ(FMessages[2], "File \"Lost.vlb\" not found");
}

TEST_F(ProcessorTest, RebuildOptionFailsLibrariesWithoutSource) {
  WriteLibrary(FDir + "prog/Defs/P16F877A.vlb", {});
  WriteSource(FDir + "prog/Defs/P16F877A.vrsc");
  WriteLibrary(FDir + "Kept.vlb", {});
  FProcessor.Rebuild = true;
  TStringList names;
  names.Add("Kept");
  FProcessor.SetLibraries(&names, nullptr);
  // Kept.vlb exists and can be read, yet it fails: the option demands a compile, and the handler
  // returns 1 because Kept.vrsc does not exist. The definition library has a source and passes.
  EXPECT_EQ(FProcessor.LoadLibraries(), 1);
  EXPECT_EQ(FCompiled, (std::vector<std::string>{"P16F877A.vrsc", "Kept.vrsc"}));
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_NE(FMessages[0].find("Kept.vlb"), std::string::npos);
}

TEST_F(ProcessorTest, ExceptionDuringLoadingIsAFailureAndLoadingGoesOn) {
  WriteLibrary(FDir + "prog/Defs/P16F877A.vlb", {});
  WriteLibrary(FDir + "Fine.vlb", {});
  WriteSource(FDir + "Bad.vrsc");
  // Only Bad needs a compile, as it has a source and no library. Its exception has to end as one
  // counted failure whose message holds both the library name and the exception text, with Fine
  // still loaded after it.
  FProcessor.OnCompile = [](const std::string&, bool) -> int32_t { throw std::runtime_error("disk full"); };
  TStringList names;
  names.SetCommaText("Bad,Fine");
  FProcessor.SetLibraries(&names, nullptr);
  EXPECT_EQ(FProcessor.LoadLibraries(), 1);
  EXPECT_EQ(FProcessor.GetLoadedLibraries().Count(), 1);
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_NE(FMessages[0].find("Bad.vlb"), std::string::npos);
  EXPECT_NE(FMessages[0].find("disk full"), std::string::npos);
}

TEST_F(ProcessorTest, McuDefinitionComesFromDefsElseFromTheSearchOutsideTheProject) {
  WriteLibrary(FDir + "prog/Defs/P16F877A.vlb", {});
  WriteLibrary(FDir + "Kept.vlb", {});
  TStringList names;
  names.Add("Kept");
  FProcessor.SetLibraries(&names, nullptr);
  // Kept is loaded first so that its names are there to lose: loading the definition alone has to
  // start from empty lists.
  ASSERT_EQ(FProcessor.LoadLibraries(), 0);
  EXPECT_GE(FProcessor.DataNames.IndexOf("KeptCount"), 0);

  EXPECT_TRUE(FProcessor.LoadMcuDefinition());
  EXPECT_EQ(FProcessor.DataNames.IndexOf("KeptCount"), -1);
  EXPECT_GE(FProcessor.DataNames.IndexOf("P16F877ACount"), 0);
  EXPECT_GE(FProcessor.RoutineNames.IndexOf("P16F877AInit"), 0);

  // Without the copy in Defs the processor has to search. The pkg folder is not on the search
  // path, so only the handler below can lead to it.
  std::filesystem::remove(FDir + "prog/Defs/P16F877A.vlb");
  std::filesystem::create_directories(FDir + "pkg");
  WriteLibrary(FDir + "pkg/P16F877A.vlb", {});
  std::vector<bool> skips;
  // The handler receives the bare file name and completes it in place, as a successful search is
  // expected to do.
  FProcessor.OnFindFile = [this, &skips](std::string& name, bool skipProjectFolder) {
    skips.push_back(skipProjectFolder);
    name = FDir + "pkg/" + name;
    return FileExists(name);
  };
  EXPECT_TRUE(FProcessor.LoadMcuDefinition());
  // A single entry of true means one search, made with the project folder left out.
  EXPECT_EQ(skips, std::vector<bool>{true});
  EXPECT_GE(FProcessor.DataNames.IndexOf("P16F877ACount"), 0);

  // The reset clears the device name as well as the lists, so the next load fails until a name is
  // set again.
  FProcessor.ResetLibraries();
  EXPECT_EQ(FProcessor.DataNames.Count(), 0);
  EXPECT_EQ(FProcessor.GetLoadedLibraries().Count(), 0);
  EXPECT_EQ(FProcessor.McuName(), "");
  EXPECT_FALSE(FProcessor.LoadMcuDefinition());
  FProcessor.SetMcuName("P16F84");
  // A name alone is not enough: P16F84 has no library in Defs, and the handler finds none in pkg.
  EXPECT_FALSE(FProcessor.LoadMcuDefinition());
}

}  // namespace
}  // namespace vel
