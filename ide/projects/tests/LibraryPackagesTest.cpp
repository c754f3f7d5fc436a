// The package files the library manager reads: packages.ini, package classes in a device
// definition, compiled libraries of a package and "LibDependency.ini".
#include <gtest/gtest.h>

#include "ide/projects/LibraryDependencies.h"
#include "ide/projects/LibraryPackages.h"
#include "ide/projects/PackageUninstall.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using vel::testing::TScratchFolder;

TEST(LibraryPackages, ClassOfAPackageFromTheDefinition) {
  TScratchFolder folder;
  const std::string definition =
      folder.Write("Defs/P18F1.vdev",
                   "<?xml version=\"1.0\"?>\n<MCU_DEFINITION><LIBRARIES>"
                   "<LIBRARY><TYPE>SYSTEM</TYPE><FILE>__Lib_System</FILE><ALIAS>System</ALIAS></LIBRARY>"
                   "<LIBRARY><PACKAGE_NAME>Sdk</PACKAGE_NAME><LIBRARY_CLASS>1</LIBRARY_CLASS></LIBRARY>"
                   "<LIBRARY><PACKAGE_NAME>sdk</PACKAGE_NAME><LIBRARY_CLASS>2</LIBRARY_CLASS></LIBRARY>"
                   "<LIBRARY><PACKAGE_NAME>Words</PACKAGE_NAME><LIBRARY_CLASS>two</LIBRARY_CLASS></LIBRARY>"
                   "<LIBRARY><PACKAGE_NAME>Classless</PACKAGE_NAME></LIBRARY>"
                   "<LIBRARY><PACKAGE_NAME>Seven</PACKAGE_NAME><LIBRARY_CLASS>7</LIBRARY_CLASS></LIBRARY>"
                   "</LIBRARIES></MCU_DEFINITION>\n");
  struct TCase {
    std::string Package;
    int Class;
  };
  const TCase cases[] = {
      {"SDK", 1},        // the first entry, without regard to case
      {"Words", 3},      // not an integer
      {"Classless", 0},  // no class
      {"Seven", 7},      // shown as an independent package
      {"Missing", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Package);
    EXPECT_EQ(GetLibraryClass(definition, c.Package), c.Class);
  }
  EXPECT_EQ(GetLibraryClass(folder.Path() + "Defs/P18F2.vdev", "Sdk"), 0);
}

// A package has libraries when a compiled library of its Uses folder is a selectable file or,
// failing that, an alias; an empty Uses folder lets the package's own folder answer.
TEST(LibraryPackages, PackageHasLibrariesTheDeviceLists) {
  TScratchFolder folder;
  folder.Write("Packages/ByFile/Uses/__Lib_A.vlb", "");
  folder.Write("Packages/ByAlias/Uses/Bee.VLB", "");
  folder.Write("Packages/Other/Uses/__Lib_Z.vlb", "");
  folder.Write("Packages/Flat/__Lib_A.vlb", "");
  folder.Write("Packages/Flat/Uses/readme.txt", "");
  TStringList files;
  files.Add("__Lib_A");
  files.Add("__Lib_B");
  const std::vector<TLibraryAlias> aliases{{.Alias = "A", .FileIndex = 0}, {.Alias = "Bee", .FileIndex = 1}};
  struct TCase {
    std::string Package;
    bool Has;
  };
  const TCase cases[] = {
      {"ByFile", true}, {"ByAlias", true}, {"Other", false}, {"Flat", true}, {"None", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Package);
    EXPECT_EQ(PackageHasLibraries(folder.Path(), c.Package, files, aliases), c.Has);
  }
}

// The tree lists the counted packages; the build searches the folders of every value of the
// section, whatever its key.
TEST(LibraryPackages, PackageNamesAndUsesFolders) {
  TScratchFolder folder;
  folder.Write("Packages/packages.ini",
               "[PackageCount]\nvalue=2\n\n[Packages]\nPackage1=One\nPackage2=Two Words\nStray=Three\n");
  EXPECT_EQ(ReadPackageNames(folder.Path()), (std::vector<std::string>{"One", "Two Words"}));
  std::vector<std::string> folders{"kept"};
  GetPackageUsesFolders(folder.Path(), folders);
  const std::string packages = folder.Path() + "Packages/";
  EXPECT_EQ(folders, (std::vector<std::string>{"kept", packages + "One/Uses/", packages + "Two Words/Uses/",
                                               packages + "Three/Uses/"}));
  TScratchFolder empty;
  EXPECT_TRUE(ReadPackageNames(empty.Path()).empty());
  // A damaged count reads the names there are.
  folder.Write("Packages/packages.ini", "[PackageCount]\nvalue=2147483647\n[Packages]\nPackage1=One\n");
  EXPECT_EQ(ReadPackageNames(folder.Path()), (std::vector<std::string>{"One"}));
}

TEST(LibraryPackages, DependenciesFromTheLastDown) {
  TScratchFolder folder;
  folder.Write("LibDependency.ini",
               "[Lcd]\nCount=3\nLib0=Delays\nLib2=Conversions\nLib1=Strings\nLib3=Extra\n");
  const TLibraryDependencies dependencies(folder.Path());
  EXPECT_EQ(dependencies.Of("LCD"), (std::vector<std::string>{"Conversions", "Strings", "Delays"}));
  EXPECT_TRUE(dependencies.Of("Uart").empty());
  TScratchFolder empty;
  EXPECT_TRUE(TLibraryDependencies(empty.Path()).Of("Lcd").empty());
  EXPECT_FALSE(std::filesystem::exists(empty.Path() + "LibDependency.ini"));
}

TEST(LibraryPackages, UninstallerAndHelpFiles) {
  EXPECT_EQ(UninstallerArguments("A \"B\"", "/opt/v/"),
            (std::vector<std::string>{"-USP", "A \"B\"", "-COMP", "/opt/v/"}));
  TScratchFolder folder;
  EXPECT_TRUE(RemoveInstalledPackage(folder.Path(), "Any"));  // no list: nothing to remove
  folder.Write("Help/b.qch", "");
  folder.Write("Help/A.QCH", "");
  folder.Write("Help/c.txt", "");
  EXPECT_EQ(HelpFilesIn(folder.Path() + "Help/"),
            (std::vector<std::string>{folder.Path() + "Help/A.QCH", folder.Path() + "Help/b.qch"}));
}

}  // namespace
}  // namespace vel::ide
