// The library manager's tree over the fixture's program folder, and its commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "ide/common/IDEUtils.h"
#include "ide/common/SearchEdit.h"
#include "ide/common/tests/QtTestApp.h"
#include "ide/projects/tests/LibraryFixture.h"
#include "platform/IniFile.h"

namespace vel::ide {
namespace {

using testing::LibraryFixture;
using LibraryManager = LibraryFixture;

// One line per node: indented by depth, library nodes with their check mark.
std::string TreeText(const QTreeWidget& tree) {
  std::string text;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it != nullptr; ++it) {
    int depth = 0;
    for (const QTreeWidgetItem* up = (*it)->parent(); up != nullptr; up = up->parent()) ++depth;
    const TLibManagerNode* node = LibNode(*it);
    text += std::string(2 * depth, ' ') + node->Caption();
    if (IsLibraryKind(node->Kind())) text += node->Checked() ? " [x]" : " [ ]";
    text += "\n";
  }
  return text;
}

// Libraries the device does not list, and system libraries wherever they lie, are left out;
// the two SDK packages share one node captioned with the first; libraries and routines are
// sorted by caption without regard to case (abs before Clamp, declared the other way round),
// packages keep the order of packages.ini.
TEST_F(LibraryManager, ListsTheLibrariesTheDeviceMayUse) {
  EXPECT_EQ(TreeText(*Manager->Tree()),
            "Quarnex Libraries\n"
            "  System Libraries\n"
            "    Alpha [ ]\n"
            "      abs\n"
            "      Clamp\n"
            "    DepA [ ]\n"
            "      DepAFn\n"
            "    DepB [ ]\n"
            "      DepBFn\n"
            "  Gostrin Libraries\n"
            "    Tarsel Board Definition API\n"
            "      SdkOne [ ]\n"
            "        SdkOneFn\n"
            "      SdkTwo [ ]\n"
            "        SdkTwoFn\n"
            "    Snapling Libraries\n"
            "      Board Pack\n"
            "        Board [ ]\n"
            "          BoardFn\n"
            "  Additional Libraries\n"
            "    Extra Pack\n"
            "      Extra [ ]\n"
            "        ExtraFn\n"
            "Third Party Libraries\n"
            "  Indie Pack\n"
            "    Indie [ ]\n"
            "      IndieFn\n"
            "  Odd \"Q\" Pack\n"
            "    Odd [ ]\n"
            "      OddFn\n"
            "  Dots..Pack\n"
            "    Dots [ ]\n"
            "      DotsFn\n");
}

TEST_F(LibraryManager, NodesCarryKindStyleSourceAndSymbol) {
  struct TCase {
    std::string Caption;
    TLibNodeKind Kind;
    QRgb Colour;
    bool Bold;
    bool CheckBox;
  };
  const TCase cases[] = {
      {"Quarnex Libraries", TLibNodeKind::Root, 0x000000u, true, false},
      {"System Libraries", TLibNodeKind::SystemGroup, 0x006600u, true, false},
      {"Alpha", TLibNodeKind::SystemLibrary, 0x008000u, true, true},
      {"abs", TLibNodeKind::SystemRoutine, 0x349A34u, false, false},
      {"Gostrin Libraries", TLibNodeKind::GostrinGroup, 0x1D789Du, true, false},
      {"Tarsel Board Definition API", TLibNodeKind::SdkPackage, 0x259ACBu, true, false},
      {"SdkTwo", TLibNodeKind::SdkLibrary, 0x29ABE2u, true, true},
      {"SdkTwoFn", TLibNodeKind::SdkRoutine, 0x53BBE8u, false, false},
      {"Snapling Libraries", TLibNodeKind::BoardGroup, 0x259ACBu, true, false},
      {"Board Pack", TLibNodeKind::BoardGroup, 0x259ACBu, true, false},
      {"Board", TLibNodeKind::BoardLibrary, 0x29ABE2u, true, true},
      {"BoardFn", TLibNodeKind::BoardRoutine, 0x53BBE8u, false, false},
      {"Additional Libraries", TLibNodeKind::AdditionalGroup, 0xA69E7Bu, true, false},
      {"Extra", TLibNodeKind::AdditionalLibrary, 0xD6CC9Du, true, true},
      {"ExtraFn", TLibNodeKind::AdditionalRoutine, 0xD6CC9Du, false, false},
      {"Third Party Libraries", TLibNodeKind::IndependentGroup, 0x000000u, true, false},
      {"Indie Pack", TLibNodeKind::IndependentGroup, 0x000000u, true, false},
      {"Indie", TLibNodeKind::IndependentLibrary, 0x737373u, true, true},
      {"IndieFn", TLibNodeKind::IndependentRoutine, 0x808080u, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    const TLibManagerNode* node = Node(c.Caption);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Kind(), c.Kind);
    EXPECT_EQ(node->foreground(0).color().rgb() & 0xFFFFFF, c.Colour);
    EXPECT_EQ(node->font(0).bold(), c.Bold);
    EXPECT_EQ(node->data(0, Qt::CheckStateRole).isValid(), c.CheckBox);
    EXPECT_EQ(static_cast<bool>(node->flags() & Qt::ItemIsDragEnabled), IsRoutineKind(c.Kind));
  }
  // A library and its routines know the source beside the compiled library; each routine
  // keeps a symbol of its own with the code-insight text its hint shows.
  const std::string source = ProgramPath("Packages/Indie Pack/Uses/__Lib_Indie.vrsc");
  EXPECT_EQ(Node("Indie")->Data().SourcePath, source);
  EXPECT_EQ(Node("IndieFn")->Data().SourcePath, source);
  const TLibManagerNode* abs = Node("abs");
  ASSERT_TRUE(abs->Data().Symbol);
  EXPECT_EQ(abs->Data().Symbol->Name, "abs");
  EXPECT_NE(abs->Data().Symbol->HintText.find("abs"), std::string::npos);
  EXPECT_NE(abs->Data().Symbol.get(), Node("Clamp")->Data().Symbol.get());
  EXPECT_EQ(Manager->SearchBox()->placeholderText(), "Search Library Manager");
  EXPECT_EQ(Manager->windowTitle(), "Library Manager");
}

// The marks follow the project file's "Useses" (names without regard to case, empty ones
// skipped); only the marks change.
TEST_F(LibraryManager, RestoreSetsTheMarksFromTheProjectFile) {
  OpenProject({"alpha", "", "Board"});
  EXPECT_EQ(Checked(), (std::vector<std::string>{"Alpha", "Board"}));
  UserCheck("Indie", true);
  UserCheck("Alpha", false);
  const std::vector<std::string> used = Strings(ActiveProject->UsedLibraries);
  Manager->Run(TLibraryCommand::Restore);
  EXPECT_EQ(Checked(), (std::vector<std::string>{"Alpha", "Board"}));
  EXPECT_EQ(Strings(ActiveProject->UsedLibraries), used);

  // The designer's "update library manager": exactly the project's used libraries, applied.
  ActiveProject->UsedLibraries.Clear();
  ActiveProject->UsedLibraries.Add("extra");
  Manager->UpdateLibraryManager(*ActiveProject);
  EXPECT_EQ(Checked(), std::vector<std::string>{"Extra"});
  EXPECT_EQ(Strings(ActiveProject->LibraryUnits), std::vector<std::string>{"__Lib_Extra"});
}

// A click saves the expanded nodes into the project, which a rebuild expands again, and sets
// the help keyword; the project is modified.
TEST_F(LibraryManager, ClickSavesExpandedNodesAndRebuildRestoresThem) {
  Node("Quarnex Libraries")->setExpanded(true);
  Node("System Libraries")->setExpanded(true);
  QTreeWidget* tree = Manager->Tree();
  Manager->resize(400, 600);
  Manager->show();
  const QPoint at = tree->visualItemRect(Node("Alpha")).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &event);
  }
  EXPECT_EQ(Manager->HelpKeyword(), "Alpha");
  EXPECT_TRUE(ActiveProject->Modified);
  EXPECT_EQ(Strings(ActiveProject->LibExpandedNodes),
            (std::vector<std::string>{"0=Quarnex Libraries", "1=System Libraries"}));
  Manager->Run(TLibraryCommand::Refresh);
  EXPECT_TRUE(Node("Quarnex Libraries")->isExpanded());
  EXPECT_TRUE(Node("System Libraries")->isExpanded());
  EXPECT_FALSE(Node("Gostrin Libraries")->isExpanded());
}

// "Help": the program's help for the tree's keyword without a Help folder, the caption in the
// one help file, nothing for two; a double click takes the package's first help file or the
// program's.
TEST_F(LibraryManager, HelpFindsThePackagesHelpFile) {
  const std::string indie = Bin->Write("Packages/Indie Pack/Help/Indie.qch", "");
  Bin->Write("Packages/Extra Pack/Help/b.qch", "");
  const std::string extraFirst = Bin->Write("Packages/Extra Pack/Help/a.qch", "");
  std::vector<std::pair<std::string, std::string>> shown;
  Manager->ShowHelp = [&](const std::string& file, const std::string& keyword) {
    shown.emplace_back(file, keyword);
  };
  struct TCase {
    std::string Node;
    std::string File;
    std::string Keyword;
  };
  const TCase help[] = {
      {"IndieFn", indie, "IndieFn"},
      {"Indie Pack", indie, "Indie Pack"},
      {"Board", "", "Library Manager"},
  };
  for (const TCase& c : help) {
    SCOPED_TRACE(c.Node);
    shown.clear();
    Select(c.Node);
    Manager->Run(TLibraryCommand::Help);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_pair(c.File, c.Keyword));
  }
  shown.clear();
  Select("Extra");
  Manager->Run(TLibraryCommand::Help);
  EXPECT_TRUE(shown.empty());

  const std::string own;  // the program's own help
  const TCase doubleClick[] = {
      {"Extra", extraFirst, "Extra Library"},
      {"ExtraFn", extraFirst, "ExtraFn"},
      {"IndieFn", indie, "IndieFn"},
      {"Alpha", own, "Alpha Library"},
      {"abs", own, "abs"},
  };
  for (const TCase& c : doubleClick) {
    SCOPED_TRACE(c.Node);
    shown.clear();
    emit Manager->Tree()->itemDoubleClicked(Node(c.Node), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_pair(c.File, c.Keyword));
  }
  std::filesystem::remove_all(ProgramPath("Packages/Indie Pack/Help"));
  std::filesystem::remove_all(ProgramPath("Packages/Extra Pack/Help"));
}

TEST_F(LibraryManager, ExamplesCopySourceAndEnabling) {
  Bin->Write("Packages/Board Pack/Examples/Blink.vrsc", "");
  std::vector<std::string> opened;
  Manager->OpenFolder = [&](const std::string& folder) { opened.push_back("folder " + folder); };
  Manager->OpenFile = [&](const std::string& file) { opened.push_back("file " + file); };
  Select("BoardFn");
  Manager->Run(TLibraryCommand::Examples);
  Select("Indie");
  Manager->Run(TLibraryCommand::Examples);
  EXPECT_TRUE(Manager->Action(TLibraryCommand::OpenSource)->isEnabled());
  EXPECT_FALSE(Manager->Action(TLibraryCommand::InsertFunction)->isEnabled());
  Manager->Run(TLibraryCommand::OpenSource);
  Manager->Run(TLibraryCommand::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Indie");
  Select("Indie Pack");
  EXPECT_FALSE(Manager->Action(TLibraryCommand::OpenSource)->isEnabled());
  EXPECT_EQ(opened,
            (std::vector<std::string>{"folder " + ProgramPath("Packages/Board Pack/Examples/"),
                                      "folder " + ProgramPath("Examples/"),
                                      "file " + ProgramPath("Packages/Indie Pack/Uses/__Lib_Indie.vrsc")}));
  std::filesystem::remove_all(ProgramPath("Packages/Board Pack/Examples"));

  // Without an active project the project's commands are off.
  EXPECT_TRUE(Manager->Action(TLibraryCommand::Refresh)->isEnabled());
  Manager->ActiveProject = [] { return nullptr; };
  Manager->UpdateActions();
  for (TLibraryCommand command : {TLibraryCommand::Refresh, TLibraryCommand::RebuildAll,
                                  TLibraryCommand::UncheckAll, TLibraryCommand::Restore})
    EXPECT_FALSE(Manager->Action(command)->isEnabled());
  EXPECT_TRUE(Manager->Action(TLibraryCommand::BackupPackages)->isEnabled());
}

// "Rebuild All Libraries" runs the main window's callback, and is off while a build runs.
TEST_F(LibraryManager, RebuildAllLibrariesRunsTheMainWindowsCallback) {
  int rebuilds = 0;
  bool building = true;
  Manager->RebuildAllLibraries = [&] { ++rebuilds; };
  Manager->BuildRunning = [&] { return building; };
  Manager->UpdateActions();
  EXPECT_FALSE(Manager->Action(TLibraryCommand::RebuildAll)->isEnabled());
  building = false;
  Manager->UpdateActions();
  EXPECT_TRUE(Manager->Action(TLibraryCommand::RebuildAll)->isEnabled());
  Manager->Action(TLibraryCommand::RebuildAll)->trigger();
  EXPECT_EQ(rebuilds, 1);
  Manager->SetMcuInfo(nullptr, {});
  EXPECT_EQ(Manager->Tree()->topLevelItemCount(), 0);
  Manager->Action(TLibraryCommand::RebuildAll)->trigger();
  EXPECT_EQ(rebuilds, 1);
}

// With an editor open, "Insert function" checks the routine's library and puts the call at
// the caret.
TEST_F(LibraryManager, InsertFunctionPutsTheCallAtTheCaretAndChecksItsLibrary) {
  QPlainTextEdit editor;
  editor.setPlainText("begin\n  x := ;\nend.");
  QTextCursor caret = editor.textCursor();
  caret.setPosition(13);
  editor.setTextCursor(caret);
  Manager->HasActiveEditor = [] { return true; };
  Manager->InsertInActiveEditor = [&](const std::string& text) { editor.insertPlainText(ToQ(text)); };
  Select("abs");
  EXPECT_TRUE(Manager->Action(TLibraryCommand::InsertFunction)->isEnabled());
  Manager->Run(TLibraryCommand::InsertFunction);
  EXPECT_EQ(editor.toPlainText(), "begin\n  x := abs(;\nend.");
  EXPECT_TRUE(Node("Alpha")->Checked());
  EXPECT_EQ(Strings(ActiveProject->UsedLibraries), std::vector<std::string>{"Alpha"});
  EXPECT_EQ(Strings(ActiveProject->LibraryUnits), std::vector<std::string>{"__Lib_Alpha"});
  EXPECT_GE(ActiveProject->RoutineNames.IndexOf("Clamp"), 0);
  EXPECT_TRUE(ActiveProject->Modified);

  // Without an editor nothing happens.
  Manager->HasActiveEditor = [] { return false; };
  Select("DepAFn");
  Manager->Run(TLibraryCommand::InsertFunction);
  EXPECT_FALSE(Node("DepA")->Checked());
}

}  // namespace
}  // namespace vel::ide
