// A program folder for the library manager, built once per test program: the P18F4520
// definition listing the fixture's libraries as selectable (with the classes of their packages),
// libraries compiled by the real tallix into Uses/P18 and into the Uses folders of packages of
// every class, "Packages/packages.ini" and "LibDependency.ini". Each test gets a project of its
// own and a library manager over it.
#pragma once

#include <gtest/gtest.h>

#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/projects/LibraryManager.h"
#include "ide/projects/LibraryTree.h"
#include "tests/support/TallixRun.h"

namespace vel::ide::testing {

// One compiled library of the fixture: its folder below the program folder, file, alias and
// routines (declared in this order), and the package class the definition gives it.
struct TFixtureLibrary {
  std::string Folder;
  std::string File;
  std::string Alias;  // empty: the definition does not list the library
  std::vector<std::string> Routines;
  std::string PackageName;
  std::string LibraryClass;
};

inline const std::vector<TFixtureLibrary>& FixtureLibraries() {
  static const std::vector<TFixtureLibrary> libraries{
      {"Uses/P18/", "__Lib_Alpha", "Alpha", {"Clamp", "abs"}, "", ""},
      {"Uses/P18/", "__Lib_DepA", "DepA", {"DepAFn"}, "", ""},
      {"Uses/P18/", "__Lib_DepB", "DepB", {"DepBFn"}, "", ""},
      {"Uses/P18/", "__Lib_Hidden", "", {"HiddenFn"}, "", ""},
      {"Packages/Indie Pack/Uses/", "__Lib_Indie", "Indie", {"IndieFn"}, "", ""},
      {"Packages/Tarsel Board Definition API/Uses/",
       "__Lib_SdkOne",
       "SdkOne",
       {"SdkOneFn"},
       "Tarsel Board Definition API",
       "1"},
      {"Packages/SDK Extras/Uses/", "__Lib_SdkTwo", "SdkTwo", {"SdkTwoFn"}, "SDK Extras", "1"},
      {"Packages/Board Pack/Uses/", "__Lib_Board", "Board", {"BoardFn"}, "Board Pack", "2"},
      {"Packages/Extra Pack/Uses/", "__Lib_Extra", "Extra", {"ExtraFn"}, "Extra Pack", "3"},
      {"Packages/Odd \"Q\" Pack/Uses/", "__Lib_Odd", "Odd", {"OddFn"}, "", ""},
      {"Packages/Dots..Pack/Uses/", "__Lib_Dots", "Dots", {"DotsFn"}, "", ""},
      {"Packages/Unlisted Pack/Uses/", "__Lib_Unlisted", "", {"UnlistedFn"}, "", ""},
  };
  return libraries;
}

// The packages.ini order.
inline const std::vector<std::string>& FixturePackages() {
  static const std::vector<std::string> packages{"Indie Pack", "Tarsel Board Definition API",
                                                 "SDK Extras", "Board Pack",
                                                 "Extra Pack", "Odd \"Q\" Pack",
                                                 "Dots..Pack", "Unlisted Pack"};
  return packages;
}

class TLibraryProgramFolder {
 public:
  TLibraryProgramFolder() {
    namespace fs = std::filesystem;
    const std::string bin = VEL_BIN_DIR "/";
    WriteDefinition(bin);
    std::string uses = "program Build;\nuses ";
    std::vector<std::string> args{"-MSF", "-pP18F4520", "-fo8"};
    for (const TFixtureLibrary& library : FixtureLibraries()) {
      FFolder.Write(library.Folder + library.File + ".vrsc", UnitText(library));
      uses += library.File + (&library == &FixtureLibraries().back() ? ";\n" : ", ");
      args.push_back("-SP" + Path() + library.Folder);
    }
    FFolder.Write("Build/Build.vrsc", uses + "begin\nend.\n");
    args.push_back(Path() + "Build/Build.vrsc");
    Compile = vel::testing::RunTallix(args);
    // A system library is never listed, not even in a package.
    for (const char* folder : {"Uses/P18/", "Packages/Indie Pack/Uses/"})
      fs::copy_file(bin + "Uses/P18/__Lib_Math.vlb", Path() + folder + "__Lib_Math.vlb",
                    fs::copy_options::overwrite_existing);
    std::string ini =
        "[PackageCount]\r\nvalue=" + std::to_string(FixturePackages().size()) + "\r\n\r\n[Packages]\r\n";
    for (std::size_t i = 0; i < FixturePackages().size(); ++i)
      ini += "Package" + std::to_string(i + 1) + "=" + FixturePackages()[i] + "\r\n";
    FFolder.Write("Packages/packages.ini", ini);
    FFolder.Write("LibDependency.ini",
                  "[DepA]\r\nCount=2\r\nLib0=DepB\r\nLib1=Hidden\r\n\r\n"
                  "[depb]\r\ncount=1\r\nlib0=depa\r\n");
  }

  std::string Path() const { return FFolder.Path(); }
  std::string Definition() const { return Path() + "Defs/P18F4520.vdev"; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    return FFolder.Write(name, bytes);
  }

  vel::testing::TTallixRun Compile;

 private:
  static std::string UnitText(const TFixtureLibrary& library) {
    std::string heads, bodies;
    for (const std::string& routine : library.Routines) {
      const std::string head = "function " + routine + "(x: byte): byte;\n";
      heads += head;
      bodies += head + "begin\n  result := x + 1;\nend;\n";
    }
    return "unit " + library.File + ";\n" + heads + "implementation\n" + bodies + "end.\n";
  }

  // The shipped definition with the fixture's libraries added to its LIBRARIES.
  void WriteDefinition(const std::string& bin) {
    std::string text = vel::testing::ReadFileText(bin + "Defs/P18F4520.vdev");
    std::string entries;
    for (const TFixtureLibrary& library : FixtureLibraries()) {
      if (library.Alias.empty()) continue;
      entries += "    <LIBRARY><TYPE>LIB</TYPE><FILE>" + library.File + "</FILE><ALIAS>" + library.Alias +
                 "</ALIAS>";
      if (!library.PackageName.empty())
        entries += "<PACKAGE_NAME>" + library.PackageName + "</PACKAGE_NAME><LIBRARY_CLASS>" +
                   library.LibraryClass + "</LIBRARY_CLASS>";
      entries += "</LIBRARY>\n";
    }
    // The system file listed as selectable as well: the system test hides it.
    entries += "    <LIBRARY><TYPE>LIB</TYPE><FILE>__Lib_Math</FILE><ALIAS>MathToo</ALIAS></LIBRARY>\n";
    const std::size_t end = text.find("  </LIBRARIES>");
    text.insert(end, entries);
    FFolder.Write("Defs/P18F4520.vdev", text);
  }

  vel::testing::TScratchFolder FFolder;
};

class LibraryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Bin->Compile.ExitCode, 0) << Bin->Compile.Output;
    OpenProject({});
  }

  // A project of its own with the used libraries in its file, shown in a new library manager.
  void OpenProject(const std::vector<std::string>& usedLibraries) {
    Manager.reset();
    std::string text = vel::testing::ProjectFileText("P18F4520", 8000000, {"Main.vrsc"});
    text += "\n[Useses]\nCount=" + std::to_string(usedLibraries.size()) + "\n";
    for (std::size_t i = 0; i < usedLibraries.size(); ++i)
      text += "File" + std::to_string(i) + "=" + usedLibraries[i] + "\n";
    Project.Write("Main.vrsc", "program Main;\nbegin\nend.\n");
    const std::string file = Project.Write("Main.vrprj", text);
    ActiveProject = std::make_unique<TProject>();
    ActiveProject->Processor().ProgramFolder = Bin->Path();
    ASSERT_NE(ActiveProject->LoadFromFile(file), nullptr);
    ActiveProject->AddDefaultSearchPaths();
    ASSERT_TRUE(ActiveProject->McuInfo()->LoadFromFile(Bin->Definition()));
    Manager = std::make_unique<TfrmLibraryManager>(Bin->Path());
    Manager->ActiveProject = [this] { return ActiveProject.get(); };
    Manager->SetMcuInfo(ActiveProject->McuInfo(), Bin->Definition());
    Manager->RebuildTree(1);
    Manager->CheckLibraries(ActiveProject->UsedLibraries, false);
    ActiveProject->SetModified(false);
  }

  TLibManagerNode* Node(const std::string& caption) const {
    for (QTreeWidgetItemIterator it(Manager->Tree()); *it != nullptr; ++it)
      if (LibNode(*it)->Caption() == caption) return LibNode(*it);
    ADD_FAILURE() << "no node " << caption;
    return nullptr;
  }
  // The user clicks the node's check box.
  void UserCheck(const std::string& caption, bool checked) {
    Node(caption)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  }
  void Select(const std::string& caption) { Manager->Tree()->setCurrentItem(Node(caption)); }
  std::vector<std::string> Checked() const {
    std::vector<std::string> captions;
    for (QTreeWidgetItemIterator it(Manager->Tree()); *it != nullptr; ++it)
      if (LibNode(*it)->Checked()) captions.push_back(LibNode(*it)->Caption());
    return captions;
  }
  static std::vector<std::string> Strings(const TStringList& list) {
    std::vector<std::string> strings;
    for (int i = 0; i < list.Count(); ++i) strings.push_back(list[i]);
    return strings;
  }
  std::string ProgramPath(const std::string& name) const { return Bin->Path() + name; }
  std::string UsesFolder(const std::string& package) const {
    return ProgramPath("Packages/" + package + "/Uses/");
  }

  // Built on first use, removed when the test program ends.
  static const TLibraryProgramFolder& Folder() {
    static const TLibraryProgramFolder folder;
    return folder;
  }
  const TLibraryProgramFolder* Bin = &Folder();
  vel::testing::TScratchFolder Project;
  std::unique_ptr<TProject> ActiveProject;
  std::unique_ptr<TfrmLibraryManager> Manager;
  TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
};

}  // namespace vel::ide::testing
