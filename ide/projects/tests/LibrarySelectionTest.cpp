// The check marks written into the project: dependencies, unchecking, the whole selection
// before a build, and the package folders of a library build.
#include <gtest/gtest.h>

#include <QObject>
#include <algorithm>
#include <filesystem>

#include "ide/build/BuildController.h"
#include "ide/build/BuildStatus.h"
#include "ide/common/ActionRegistry.h"
#include "ide/projects/tests/LibraryFixture.h"
#include "platform/IniFile.h"

namespace vel::ide {
namespace {

using testing::LibraryFixture;
using LibrarySelection = LibraryFixture;

// DepA needs DepB and a library the device does not list; DepB needs DepA. Checking DepA checks
// and applies both and ends; the unlisted one is skipped.
TEST_F(LibrarySelection, CheckingALibraryChecksWhatItNeedsAndEndsOnACycle) {
  UserCheck("DepA", true);
  EXPECT_EQ(Checked(), (std::vector<std::string>{"DepA", "DepB"}));
  EXPECT_EQ(Strings(ActiveProject->LibraryUnits), (std::vector<std::string>{"__Lib_DepA", "__Lib_DepB"}));
  EXPECT_EQ(Strings(ActiveProject->UsedLibraries), (std::vector<std::string>{"DepA", "DepB"}));
  EXPECT_GE(ActiveProject->RoutineNames.IndexOf("DepAFn"), 0);
  EXPECT_GE(ActiveProject->RoutineNames.IndexOf("DepBFn"), 0);
  EXPECT_TRUE(ActiveProject->Modified);
  // Libraries in the family folder need no extra search path.
  EXPECT_EQ(ActiveProject->SearchPaths.Count(), 3);

  // Unchecking keeps what it needed.
  UserCheck("DepA", false);
  EXPECT_EQ(Checked(), std::vector<std::string>{"DepB"});
  EXPECT_EQ(Strings(ActiveProject->LibraryUnits), std::vector<std::string>{"__Lib_DepB"});
  EXPECT_EQ(Strings(ActiveProject->UsedLibraries), std::vector<std::string>{"DepB"});
  EXPECT_LT(ActiveProject->RoutineNames.IndexOf("DepAFn"), 0);
  EXPECT_GE(ActiveProject->RoutineNames.IndexOf("DepBFn"), 0);
}

// Single unchecks take exactly their aliases away; "Uncheck All" empties both lists.
TEST_F(LibrarySelection, UncheckingSinglesAndAll) {
  for (const char* library : {"Alpha", "Board", "Indie", "SdkTwo"}) UserCheck(library, true);
  UserCheck("Board", false);
  UserCheck("SdkTwo", false);
  EXPECT_EQ(Strings(ActiveProject->UsedLibraries), (std::vector<std::string>{"Alpha", "Indie"}));
  EXPECT_EQ(Strings(ActiveProject->LibraryUnits), (std::vector<std::string>{"__Lib_Alpha", "__Lib_Indie"}));
  ActiveProject->SetModified(false);
  Manager->Run(TLibraryCommand::UncheckAll);
  EXPECT_TRUE(Checked().empty());
  EXPECT_EQ(ActiveProject->UsedLibraries.Count(), 0);
  EXPECT_EQ(ActiveProject->LibraryUnits.Count(), 0);
  EXPECT_TRUE(ActiveProject->Modified);
  EXPECT_LT(ActiveProject->RoutineNames.IndexOf("IndieFn"), 0);
}

// The library units follow the device's list whatever order the checks came in; the project's
// modified flag stays as it was, and applying again adds nothing twice.
TEST_F(LibrarySelection, ApplyToProjectGivesTheUnitsInTheDevicesOrder) {
  for (const char* library : {"Extra", "Odd", "Alpha", "Board", "SdkOne"}) UserCheck(library, true);
  ActiveProject->LibraryUnits.Clear();
  ActiveProject->SetModified(false);
  for (int pass = 0; pass < 2; ++pass) {
    Manager->ApplyToProject(ActiveProject.get());
    EXPECT_EQ(
        Strings(ActiveProject->LibraryUnits),
        (std::vector<std::string>{"__Lib_Alpha", "__Lib_SdkOne", "__Lib_Board", "__Lib_Extra", "__Lib_Odd"}));
    EXPECT_FALSE(ActiveProject->Modified);
  }
  const std::vector<std::string> paths = Strings(ActiveProject->SearchPaths);
  EXPECT_EQ(std::vector<std::string>(paths.begin() + 3, paths.end()),
            (std::vector<std::string>{UsesFolder("Extra Pack"), UsesFolder("Odd \"Q\" Pack"),
                                      UsesFolder("Board Pack"), UsesFolder("Tarsel Board Definition API")}));
  EXPECT_EQ(Strings(ActiveProject->HeaderPaths).size(), 6u);
  // CheckAllLibraries applies every library without dependencies.
  Manager->CheckAllLibraries(true);
  EXPECT_EQ(Checked().size(), 10u);
  EXPECT_EQ(ActiveProject->LibraryUnits.Count(), 10);
  EXPECT_TRUE(ActiveProject->Modified);
}

// Checking an SDK library with a configuration scheme of its name asks once; Yes loads it.
TEST_F(LibrarySelection, SdkLibraryAsksToLoadItsScheme) {
  const std::string scheme = Bin->Write("Schemes/SdkTwo.cfgsch", "<MCU_DEVICE_FLAGS/>");
  std::vector<std::string> loaded;
  Manager->LoadScheme = [&](const std::string& file) { loaded.push_back(file); };
  Dialogs.Answer(mrNo);
  UserCheck("SdkTwo", true);
  UserCheck("SdkTwo", false);
  Dialogs.Answer(mrYes);
  UserCheck("SdkTwo", true);
  UserCheck("SdkOne", true);
  ASSERT_EQ(Dialogs.Calls().size(), 2u);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Config scheme load");
  EXPECT_EQ(Dialogs.Calls()[0].Content,
            "We need to load additional config scheme if you want your Gostrin package to work");
  EXPECT_EQ(loaded, std::vector<std::string>{scheme});
  // An SDK library joins the SDK package's folder, whichever package it came from.
  EXPECT_GE(ActiveProject->SearchPaths.IndexOf(UsesFolder("Tarsel Board Definition API")), 0);
  EXPECT_LT(ActiveProject->SearchPaths.IndexOf(UsesFolder("SDK Extras")), 0);
  std::filesystem::remove_all(ProgramPath("Schemes"));
}

// A library build right after a check: the build writes the marks into the project first, and
// each package's Uses folder reaches the compiler once as "-SP<folder>".
TEST_F(LibrarySelection, LibraryBuildSearchesEachPackageFolderOnce) {
  vel::testing::TScratchFolder compiler;
  const std::string program = compiler.Write(
      "tallix", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  QObject owner;
  TActionRegistry actions(owner);
  TfrmBuildStatus messages;
  TBuildController build(Bin->Path(), messages, actions);
  build.CompilerProgram = program;
  build.ActiveProject = [this] { return ActiveProject.get(); };
  build.ApplyLibrarySelection = [this] { Manager->ApplyToProject(ActiveProject.get()); };
  build.PackageUsesFolders = [this] { return Manager->PackageUsesFolders(); };
  build.SaveProject = [](TProject& project) { return project.SaveToFile(project.ProjectFileName); };

  UserCheck("Board", true);
  UserCheck("Indie", true);
  ActiveProject->LibraryUnits.Clear();
  build.DoBuild(true, false, true, false);
  EXPECT_EQ(Strings(ActiveProject->LibraryUnits), (std::vector<std::string>{"__Lib_Indie", "__Lib_Board"}));
  // The compiler links the checked libraries' units.
  const std::string args = vel::testing::ReadFileText(compiler.Path() + "args");
  ASSERT_FALSE(args.empty());
  EXPECT_NE(args.find("\n__Lib_Indie.vlb\n__Lib_Board.vlb\n"), std::string::npos) << args;
  for (const std::string& package : testing::FixturePackages()) {
    SCOPED_TRACE(package);
    const std::string line = "\n-SP" + UsesFolder(package) + "\n";
    std::size_t count = 0;
    for (std::size_t at = args.find(line); at != std::string::npos; at = args.find(line, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << args;
  }
  // The selection reached the project file the build reads.
  EXPECT_EQ(TIniFile(ActiveProject->ProjectFileName).ReadString("Useses", "File1", ""), "Indie");
}

}  // namespace
}  // namespace vel::ide
