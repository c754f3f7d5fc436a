/*
 * Pins the rules of TIDEUtils for names, identifiers, filters and project folders. Most tests walk
 * a table of inputs and expected results, with SCOPED_TRACE naming the row that failed. The folder
 * test works on real directories, because the permissions of a folder affect the result.
 */
#include "ide/common/IDEUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// The first two calls come without any set-up, so they show the values in force at the start.
TEST(IDEUtils, ArchitectureAndLanguageNames) {
  EXPECT_EQ(TIDEUtils::GetArchitecture(), TArchitecture::_arPIC);
  EXPECT_EQ(TIDEUtils::GetLanguage(), TLanguage::_lngPascal);
  EXPECT_EQ(TIDEUtils::GetArchitectureName(TArchitecture::_arPIC), "pic");
  EXPECT_EQ(TIDEUtils::GetArchitectureName(TArchitecture::_arARM_ST), "arm_st");
  EXPECT_EQ(TIDEUtils::GetArchitectureName(TArchitecture::_arVistel), "vistel");
  EXPECT_EQ(TIDEUtils::GetLanguageName(TLanguage::_lngPascal), "korvapascal");
  EXPECT_EQ(TIDEUtils::GetLanguageName(TLanguage::_lngC), "korvac");
}

TEST(IDEUtils, FileNames) {
  struct TCase {
    const char* Name;
    bool Valid;
  };
  // An empty name passes. A digit is refused in front but allowed later ("9lives" against "v2"),
  // and the byte \xE9 counts as a letter here, unlike in MakeIdentifier.
  constexpr TCase cases[] = {
      {"", true},     {"name_1", true}, {"Blink", true}, {"a-b", false},    {"a b", false}, {"9lives", false},
      {"x?", false},  {"a\\b", false},  {"a/b", false},  {"a:b", false},    {"a*b", false}, {"a\"b", false},
      {"a<b", false}, {"a>b", false},   {"a|b", false},  {"caf\xE9", true}, {"v2", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TIDEUtils::IsValidFileName(c.Name), c.Valid);
  }
  // Only the part after the last "/" or ":" counts, so the digit in the folder "p7" is ignored and
  // an empty last part gives false.
  EXPECT_TRUE(TIDEUtils::StartsWithDigit("/p/7seg"));
  EXPECT_TRUE(TIDEUtils::StartsWithDigit("c:1st"));
  EXPECT_FALSE(TIDEUtils::StartsWithDigit("/p7/seg"));
  EXPECT_FALSE(TIDEUtils::StartsWithDigit("/p/"));
}

TEST(IDEUtils, MakeIdentifier) {
  struct TCase {
    const char* Name;
    TDesignerWords Words;
    const char* Identifier;
  };
  // Characters that cannot stand in an identifier become "_" one by one, so "\xE9-" yields two. A
  // leading digit or a reserved word, in any case, gets "_" in front. The word set decides about
  // component names: TButton is reserved with Designer, TEveGauge only with DesignerEve.
  constexpr TCase cases[] = {
      {"My Var", TDesignerWords::None, "My_Var"},
      {"begin", TDesignerWords::None, "_begin"},
      {"TYPE", TDesignerWords::None, "_TYPE"},
      {"7seg", TDesignerWords::None, "_7seg"},
      {"1st value", TDesignerWords::None, "_1st_value"},
      {"ok", TDesignerWords::None, "ok"},
      {"", TDesignerWords::None, ""},
      {"TButton", TDesignerWords::None, "TButton"},
      {"TButton", TDesignerWords::Designer, "_TButton"},
      {"TEveGauge", TDesignerWords::Designer, "TEveGauge"},
      {"TEveGauge", TDesignerWords::DesignerEve, "_TEveGauge"},
      {"caf\xE9-bar", TDesignerWords::None, "caf__bar"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TIDEUtils::MakeIdentifier(c.Name, c.Words), c.Identifier);
  }
}

TEST(IDEUtils, FilterMatching) {
  struct TCase {
    const char* Filter;
    const char* Text;
    bool Wildcard, Regex;
  };
  // Both matchers see the same pair, which shows where they part. As a wildcard "Led*" must stand
  // at the start, so "MyLed" fails; as an expression it means "Le" and any number of "d"s, found
  // anywhere. Without a "*" the wildcard form also matches in the middle, and case does not matter
  // to either.
  constexpr TCase cases[] = {
      {"Led*", "LedDriver", true, true},
      {"Led*", "MyLed", false, true},
      {"*Led", "LedDriver", true, false},  // "\*Led" is no expression that matches
      {"*Led", "MyLed", true, false},
      {"led", "MyLED", true, true},
      {"*", "anything", true, false},
      {"\\", "anything", false, false},
      {"", "anything", false, false},
      {"Init*Port", "InitLedPort", true, false},  // as an expression: "Ini", any "t"s, "Port"
      {"Init*Port", "InitPort", true, true},
      {"Init*Port", "Init.Port", false, false},  // "*" stands for identifier characters only
      {"Init*Port", "InitA|BPort", true, false},
      {"*Led*On", "SetLed_On", true, false},
      {"*Led*On", "LedsOff", false, false},
      {"a(b", "a(b", true, false},  // plain text, but a bad expression matches nothing
      {"^Led[0-9]$", "Led7", false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Filter) + " ~ " + c.Text);
    EXPECT_EQ(TIDEUtils::WildcardMatch(c.Filter, c.Text), c.Wildcard);
    EXPECT_EQ(TIDEUtils::RegexMatch(c.Filter, c.Text), c.Regex);
  }
  // A leading "*" is escaped, as an expression cannot begin with a repeat; a lone backslash
  // becomes the empty filter.
  EXPECT_EQ(TIDEUtils::NormalizeFilter("*ab"), "\\*ab");
  EXPECT_EQ(TIDEUtils::NormalizeFilter("\\"), "");
  EXPECT_EQ(TIDEUtils::HighlightPattern("ab*cd"), "ab.*cd");
  EXPECT_EQ(TIDEUtils::HighlightPattern("abc"), "abc");
  EXPECT_EQ(TIDEUtils::HighlightPattern("*abc"), "\\..*abc");
  std::string runs = "a**b***c*";
  // Works in place: runs of two, three and one "*" all end as a single one.
  TIDEUtils::CollapseRuns(runs, '*');
  EXPECT_EQ(runs, "a*b*c*");
}

// Of the four folders only Blink is listed: Empty has no project, Locked cannot be written to, and
// .hidden starts with a dot. The capitals of "Blink.VRPRJ" do not matter.
TEST(IDEUtils, ProjectFolders) {
  vel::testing::TScratchFolder root;
  root.Write("Blink/Blink.VRPRJ", "[DEVICE]");
  root.Write("Empty/readme.txt", "");
  root.Write("Locked/Locked.vrprj", "[DEVICE]");
  root.Write(".hidden/H.vrprj", "[DEVICE]");
  // Mode 0555 still lets the folder be read, so it is the lack of write permission that keeps it
  // off the list.
  chmod((root.Path() + "Locked").c_str(), 0555);
  EXPECT_TRUE(TIDEUtils::FolderHasProject(root.Path() + "Blink/"));
  EXPECT_FALSE(TIDEUtils::FolderHasProject(root.Path() + "Empty/"));
  TStringList folders;
  TIDEUtils::ListProjectFolders(root.Path(), folders);
  ASSERT_EQ(folders.Count(), 1);
  // Listed paths have no closing slash, though FolderHasProject was given one.
  EXPECT_EQ(folders[0], root.Path() + "Blink");
  // Files can be deleted only from a folder with write permission, so it is given back before
  // `root` goes out of scope.
  chmod((root.Path() + "Locked").c_str(), 0755);
}

}  // namespace
}  // namespace vel::ide
