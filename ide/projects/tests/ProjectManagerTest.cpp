/*
 * Drives the project manager through the shared fixture: tests write projects into a scratch
 * folder, open them and compare the project list, the tree, the files on disk and the recorded
 * dialogs. Callbacks take the main window's part and log their calls, so the order of the steps
 * can be checked as a list. A dialog answer has to be queued before the call that asks. Nodes are
 * mostly looked up by caption at the moment of use, because the tree changes as projects and files
 * do.
 */
#include "ide/projects/ProjectManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolBar>
#include <QUrl>

#include "ide/common/SearchEdit.h"
#include "ide/common/tests/QtTestApp.h"
#include "ide/projects/tests/ProjectManagerFixture.h"
#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {
namespace {

using ProjectManager = testing::TProjectManagerFixture;
using vel::testing::ReadFileText;

TEST_F(ProjectManager, OpeningAProjectTwiceGivesOneNode) {
  const std::string file = WriteProject("p/p.vrprj", "P16F887", {"main.vrsc"});
  TProject& first = Open(file);
  // The name differs only in case. Open projects are matched without regard to case, so the same
  // object comes back and no second node appears.
  TProject* second = FManager->OpenProject(Path("p/P.VRPRJ"), true);
  EXPECT_EQ(second, &first);
  EXPECT_EQ(FManager->Projects().size(), 1U);
  EXPECT_EQ(FManager->Tree()->topLevelItemCount(), 1);
  // A file that does not exist gives null and leaves no half-added project behind.
  EXPECT_EQ(FManager->OpenProject(Path("none.vrprj"), true), nullptr);
  EXPECT_EQ(FManager->Projects().size(), 1U);
}

TEST_F(ProjectManager, ClosingTheActiveProjectActivatesTheFirstOnlyWhenAsked) {
  TProject& a = Open(WriteProject("a/a.vrprj", "P16F887", {"a.vrsc"}));
  const std::string bFile = WriteProject("b/b.vrprj", "P18F4520", {"b.vrsc"});
  std::vector<TProject*> changes;
  FManager->OnActiveProjectChanged = [&](TProject* p) { changes.push_back(p); };

  // Opening b made it active. With true, closing it hands the active role to the first project
  // left, which the tree marks in bold.
  FManager->CloseProject(&Open(bFile), true);
  EXPECT_EQ(FManager->ActiveProject(), &a);
  EXPECT_EQ(FManager->Projects().size(), 1U);
  EXPECT_TRUE(FManager->ProjectNode(a)->font(0).bold());

  TProject& b = Open(bFile);
  // With false no project takes over, and the callback is told so with a null pointer. The manager
  // owns its projects, so b must not be used after this call.
  FManager->CloseProject(&b, false);
  EXPECT_EQ(FManager->ActiveProject(), nullptr);
  EXPECT_FALSE(FManager->ProjectNode(a)->font(0).bold());
  EXPECT_EQ(changes.back(), nullptr);

  // Closing a project that is not the active one leaves the active one as it is.
  FManager->SetActiveProject(&a);
  TProject& again = Open(bFile, false);
  FManager->CloseProject(&again, false);
  EXPECT_EQ(FManager->ActiveProject(), &a);
  // True has no effect on the last project, as there is none left to activate.
  FManager->CloseProject(&a, true);
  EXPECT_EQ(FManager->ActiveProject(), nullptr);
  EXPECT_EQ(FManager->Tree()->topLevelItemCount(), 0);

  // The main window may refuse to leave the active project, but not one that is being closed.
  TProject& c = Open(bFile);
  // The refusal binds SetActiveProject but not CloseProject; otherwise a closed project would
  // remain the active one.
  FManager->OnBeforeDeactivate = [](TProject*, bool& allowed) { allowed = false; };
  FManager->SetActiveProject(nullptr);
  EXPECT_EQ(FManager->ActiveProject(), &c);
  FManager->CloseProject(&c, false);
  EXPECT_EQ(FManager->ActiveProject(), nullptr);
  EXPECT_EQ(changes.back(), nullptr);
}

TEST_F(ProjectManager, ActivationBringsTheWindowsUpToDate) {
  // The stored image index 3 lies beyond the single image, and ACTIVE_TAB names the source whose
  // editor is to come up. Both are acted on during activation.
  const std::string aFile = WriteProject("a/a.vrprj", "P16F887", {"a.vrsc"},
                                         "[IMAGES]\nCount=1\nActiveImageIndex=3\nFile0=logo.png\n"
                                         "[ACTIVE_TAB]\nValue=a.vrsc\n");
  FFolder.Write("a/logo.png", "png");
  // Opened before the callbacks are set, so its own activation is not logged and the steps begin
  // with leaving it.
  Open(WriteProject("b/b.vrprj", "P18F4520", {"b.vrsc"}));
  std::vector<std::string> steps;
  FManager->Main.SetExternalChangeTimer = [&](bool on) { steps.push_back(on ? "timer on" : "timer off"); };
  FManager->Main.DetachIdentifierChecker = [&](TProject& p) { steps.push_back("detach " + p.ShortName); };
  FManager->OnActiveProjectChanged = [&](TProject* p) {
    steps.push_back("changed " + (p != nullptr ? p->ShortName : std::string("none")));
    // While the change is announced the manager is busy and both build actions are off, so no
    // build can be started from them between two projects. Both states are checked again after
    // Open returns.
    EXPECT_TRUE(FManager->Busy());
    EXPECT_FALSE(FActions.Find("actBuild")->isEnabled());
    EXPECT_FALSE(FActions.Find("actBuildAll")->isEnabled());
  };
  FManager->Main.ActivateEditorOfFiles = [&](const std::string& f, const TStringList& files) {
    steps.push_back("editor " + ExtractFileName(f) + " of " + std::to_string(files.Count()));
  };
  FManager->Main.ShowImagePreview = [&](const std::string& f) {
    steps.push_back("preview " + ExtractFileName(f));
  };

  TProject& a = Open(aFile);
  // The old project's identifier checker is detached before the change is announced; the editor
  // and the preview follow it, when the new project is already active.
  EXPECT_EQ(steps, (std::vector<std::string>{"timer on", "detach b.vrprj", "changed a.vrprj",
                                             "editor a.vrsc of 1", "preview logo.png"}));
  EXPECT_EQ(a.ActiveImageIndex, 0);  // beyond the list: the last image
  // The unit list holds the source paths without their extension: a/a.vrsc becomes a/a.
  EXPECT_EQ(a.UnitList.Text(), Path("a/a\r\n"));
  EXPECT_TRUE(FActions.Find("actBuild")->isEnabled());
  EXPECT_FALSE(FManager->Busy());
  EXPECT_TRUE(FManager->ProjectNode(a)->isExpanded());
  // Activation makes the project's folder the working directory of the process, which is why the
  // fixture puts the old one back in its destructor.
  EXPECT_TRUE(
      SameFileName(IncludeTrailingPathDelimiter(std::filesystem::current_path().string()), Path("a/")));

  steps.clear();
  // Without a project there are no files to watch, so the timer is switched off, and neither an
  // editor nor a preview is asked for.
  FManager->SetActiveProject(nullptr);
  EXPECT_EQ(steps, (std::vector<std::string>{"timer off", "detach a.vrprj", "changed none"}));
}

TEST_F(ProjectManager, ActivationPutsTheFamilyLibraryFolderSecond) {
  struct TCase {
    const char* Device;
    const char* Family;  // expected as the second search path
  };
  // The first letters of the name do not settle the folder: P16F1827 uses P16_Enh, P16F887 uses
  // P16, and P12F683 shares P16 with it.
  const TCase cases[] = {{"P18F4520", "Uses/P18/"},
                         {"P16F1827", "Uses/P16_Enh/"},
                         {"P16F887", "Uses/P16/"},
                         {"P12F683", "Uses/P16/"}};
  const std::string prog = ProgramFolder();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    auto project = std::make_unique<TProject>();
    project->SetFileName(Path("x/x.vrprj"));
    project->SetDeviceName(c.Device);
    // The list starts with every family's folder, one in lower case and one twice. All of them
    // must go before the right one is put second: for P18F4520 the list then begins with x/,
    // Uses/P18/ and lib/.
    for (const std::string& path : {Path("x/"), prog + "Uses/P16/", prog + "uses/p16_enh/",
                                    prog + "Uses/P18/", Path("lib/"), prog + "Uses/P16/"})
      project->SearchPaths.Add(path);
    // Taken before the move, which leaves the unique_ptr empty; the manager owns the project from
    // then on.
    TProject* raw = project.get();
    EXPECT_EQ(FManager->AddProject(std::move(project), true), 0);
    const TStringList& paths = raw->SearchPaths;
    ASSERT_GE(paths.Count(), 3);
    EXPECT_EQ(paths[0], Path("x/"));
    EXPECT_TRUE(SameFileName(paths[1], prog + c.Family)) << paths[1];
    EXPECT_EQ(paths[2], Path("lib/"));
    // A path below the program folder must be the family's own, wherever it stands in the list;
    // other paths are not restricted.
    for (int i = 0; i < paths.Count(); ++i)
      EXPECT_TRUE(!StartsText(prog, paths[i]) || SameFileName(paths[i], prog + c.Family)) << paths[i];
    FManager->CloseProject(raw, false);
  }
  TProject empty;
  empty.SetDeviceName("P18F4520");
  // With no project path to follow, the library folder becomes the first entry. The result does
  // not mean success: it is false here, where the path was added, and true for a null project.
  EXPECT_FALSE(FManager->AddFamilyLibraryPath(&empty));
  EXPECT_EQ(empty.SearchPaths.Text(), prog + "Uses/P18/\r\n");
  EXPECT_TRUE(FManager->AddFamilyLibraryPath(nullptr));
}

TEST_F(ProjectManager, TreeShowsTheGroupsFolderChainsAndFileStates) {
  // The fixture writes no source whose name contains "missing", so that file is listed in the
  // project but absent from the disk.
  const std::string file =
      WriteProject("p/p.vrprj", "P16F887", {"main.vrsc", "drivers/led.vrsc", "missing.vrsc"},
                   "[PLDS]\nCount=1\nFile0=flags.pld\n[OTHER_FILES]\nCount=1\nFile0=notes\n");
  // The fixture writes only source files, so these two are made by hand before the project is
  // opened.
  FFolder.Write("p/flags.pld", "FOO\n");
  FFolder.Write("p/notes", "");
  TProject& project = Open(file);
  QTreeWidgetItem* root = FManager->ProjectNode(project);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(FromQ(root->text(0)), "p.vrprj");
  EXPECT_EQ(FromQ(root->toolTip(0)), file);
  EXPECT_EQ(
      Children(root),
      "Sources|Binaries|Project Level Defines|Image Files|EEPROM Files|Active Comments Files|Output Files|"
      "Other Files");
  TProjectNode* sources = Node("Sources", root);
  // A folder node stands where its first file comes in the list, here between main.vrsc and
  // missing.vrsc.
  EXPECT_EQ(Children(sources), "main.vrsc|drivers|missing.vrsc");
  TProjectNode* drivers = Node("drivers", root);
  EXPECT_EQ(drivers->Kind, TProjectNode::TKind::Folder);
  EXPECT_EQ(drivers->Folder, Path("p/drivers/"));
  EXPECT_EQ(Children(drivers), "led.vrsc");
  EXPECT_EQ(Node("missing.vrsc")->ColourState(), TProjectNode::Missing);
  EXPECT_EQ(Node("missing.vrsc")->foreground(0).color(), QColor(Qt::red));
  EXPECT_EQ(Node("main.vrsc")->ColourState(), TProjectNode::Normal);
  EXPECT_EQ(Node("flags.pld")->Group, TFileGroup::Defines);
  EXPECT_EQ(Node("notes")->Group, TFileGroup::Other);

  // This file is not on the disk either, but it was added as a new one, so it is shown in blue and
  // not in red as missing.
  FManager->AddFile(project, Path("p/fresh.vrsc"), true, 0);
  EXPECT_EQ(Node("fresh.vrsc")->ColourState(), TProjectNode::New);
  EXPECT_EQ(Node("fresh.vrsc")->foreground(0).color(), QColor(Qt::blue));
  EXPECT_EQ(FManager->Tree()->currentItem(), Node("fresh.vrsc"));
  EXPECT_TRUE(project.Modified);

  // The flat view drops the folder nodes, so the nodes are looked up again here and the earlier
  // pointers are left alone.
  FManager->SetFlatView(true);
  EXPECT_EQ(Children(Node("Sources", FManager->ProjectNode(project))),
            "main.vrsc|led.vrsc|missing.vrsc|fresh.vrsc");
  // The node still knows the real folder of its file, although no folder node shows it any more.
  EXPECT_EQ(Node("led.vrsc")->Folder, Path("p/drivers/"));
  EXPECT_EQ(FManager->GetSelectedFolder(), Path("p/"));
}

TEST_F(ProjectManager, LookupsByNodeAndExtension) {
  TProject& project =
      Open(WriteProject("p/p.vrprj", "P16F887", {"main.vrsc"}, "[PLDS]\nCount=1\nFile0=f.pld\n"));
  FFolder.Write("p/f.pld", "");
  QTreeWidgetItem* root = FManager->ProjectNode(project);
  // Extensions are matched without regard to case. One without a group of its own, such as .hex,
  // goes to Other Files, while an empty one has no group at all.
  EXPECT_EQ(FManager->FindGroupNode(root, ".VLB"), Node("Binaries", root));
  EXPECT_EQ(FManager->FindGroupNode(root, ".lst"), Node("Output Files", root));
  EXPECT_EQ(FManager->FindGroupNode(root, ".hex"), Node("Other Files", root));
  EXPECT_EQ(FManager->FindGroupNode(root, ""), nullptr);
  // The address is compared: callers get the project's own list and not a copy, so what they
  // change in it changes the project. The project node belongs to no group and gives null.
  EXPECT_EQ(FManager->GetGroupList(project, Node("f.pld")), &project.DefineFiles);
  EXPECT_EQ(FManager->GetGroupList(project, root), nullptr);

  FManager->Tree()->setCurrentItem(Node("f.pld"));
  // The extension offered for a new file follows the group of the current node.
  EXPECT_EQ(FManager->GetNewFileExtension(), ".pld");
  FManager->Tree()->setCurrentItem(Node("main.vrsc"));
  EXPECT_EQ(FManager->GetNewFileExtension(), ".vrsc");

  EXPECT_TRUE(FManager->IsProjectSourceUnit(Path("p/MAIN.vrsc")));
  // A compiled unit counts as the project's when a source of the same base name is listed;
  // IsProjectSourceUnit accepts only the source itself.
  EXPECT_TRUE(FManager->IsProjectUnit(Path("p/main.vlb")));
  EXPECT_FALSE(FManager->IsProjectSourceUnit(Path("p/main.vlb")));
  // The argument is both input and output: a hit replaces it with the full path and a miss empties
  // it, so a caller that needs the original name must keep a copy.
  std::string name = "f.pld";
  EXPECT_TRUE(FManager->FindFileInSearchPaths(name));
  EXPECT_EQ(name, Path("p/f.pld"));
  name = "none.vrsc";
  EXPECT_FALSE(FManager->FindFileInSearchPaths(name));
  EXPECT_EQ(name, "");
}

TEST_F(ProjectManager, RenamingInPlace) {
  // The file to be renamed is also among the opened files, so that list has to follow the new name
  // as well.
  TProject& project =
      Open(WriteProject("p/p.vrprj", "P16F887", {"a.vrsc", "missing.vrsc", "b.vrsc"},
                        "[PLDS]\nCount=1\nFile0=defs.pld\n[OPENED_FILES]\nCount=1\nFile0=a.vrsc\n"));
  FFolder.Write("p/defs.pld", "FOO\n");
  std::vector<std::pair<std::string, std::string>> renamed;
  FManager->Main.RenameEditor = [&](const std::string& from, const std::string& to) {
    renamed.emplace_back(from, to);
  };

  // Through the tree's own editor: the text becomes an identifier with the old extension.
  QTreeWidget* tree = FManager->Tree();
  // Qt creates a line edit inside the tree for this, which findChild reaches because it searches
  // all levels below.
  tree->editItem(Node("a.vrsc"));
  auto* editor = tree->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  // The space becomes an underscore and the missing extension is taken from the old name, giving
  // my_file.vrsc.
  editor->setText("my file");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(editor, &enter);
  QCoreApplication::processEvents();  // the editor commits after the key press
  EXPECT_NE(Node("my_file.vrsc"), nullptr);
  EXPECT_EQ(project.Sources.Text(),
            Path("p/my_file.vrsc\r\n") + Path("p/missing.vrsc\r\n") + Path("p/b.vrsc\r\n"));
  EXPECT_EQ(project.OpenedFiles[0], Path("p/my_file.vrsc"));
  EXPECT_TRUE(FileExists(Path("p/my_file.vrsc")));
  EXPECT_FALSE(FileExists(Path("p/a.vrsc")));
  ASSERT_EQ(renamed.size(), 1U);
  EXPECT_EQ(renamed[0].second, Path("p/my_file.vrsc"));

  struct TCase {
    const char* Node;
    const char* Text;
    const char* Caption;  // afterwards
  };
  // The rows run in this order on one project, and the second relies on my_file.vrsc from the
  // rename above. A digit cannot start an identifier, so 2nd.vrsc shows that a text with its
  // extension is not altered.
  const TCase cases[] = {
      {"missing.vrsc", "other", "other.vrsc"},  // renamed in the list, nothing on disk
      {"b.vrsc", "my_file.vrsc", "b.vrsc"},     // refused: the file exists
      {"b.vrsc", "2nd.vrsc", "2nd.vrsc"},       // the old extension is in the text: taken as typed
      {"defs.pld", "flags", "flags.pld"},       // the defines list only
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Node) + " -> " + c.Text);
    TProjectNode* node = Node(c.Node);
    ASSERT_NE(node, nullptr);
    // Called as the tree's editor would call it at the end. The caption is checked after a refusal
    // too, since the node must go back to the name still in the list.
    FManager->NodeRenamed(node, c.Text);
    EXPECT_EQ(node->Caption(), c.Caption);
  }
  EXPECT_EQ(project.Sources.Text(),
            Path("p/my_file.vrsc\r\n") + Path("p/other.vrsc\r\n") + Path("p/2nd.vrsc\r\n"));
  EXPECT_EQ(project.DefineFiles.Text(), Path("p/flags.pld\r\n"));
  EXPECT_FALSE(FileExists(Path("p/other.vrsc")));
  EXPECT_TRUE(FileExists(Path("p/flags.pld")));
  EXPECT_EQ(ReadFileText(Path("p/my_file.vrsc")), "program a;\nbegin\nend.\n");  // not overwritten
  // Of the four renames only the refused one speaks up; renaming a file that is missing on the
  // disk stays silent.
  ASSERT_EQ(FDialogs.Calls().size(), 1U);
  EXPECT_EQ(FDialogs.Calls()[0].Content, "File \"" + Path("p/my_file.vrsc") + "\" already exists.");
  EXPECT_TRUE(project.Modified);
}

TEST_F(ProjectManager, SavingWritesInOrderAndDropsTheNewFileColour) {
  const std::string file = WriteProject("p/p.vrprj", "P16F887", {"main.vrsc"});
  TProject& project = Open(file);
  FManager->AddFile(project, Path("p/fresh.vrsc"), true, 0);
  project.SetClock(8000000);
  std::vector<std::string> steps;
  // Looks into the file at the moment a hook runs. The project was written with a clock of
  // 4000000, so finding 8000000 means that the save has already reached the disk.
  auto written = [&] {
    return ReadFileText(file).find("Clock=8000000") != std::string::npos ? " written" : "";
  };
  FManager->Main.SaveConfigWords = [&](TProject& p) {
    steps.push_back(ExtractFileName(p.CfgFileName) + written());
  };
  FManager->Main.SaveBreakpoints = [&](const TProject&, const std::string& f) {
    steps.push_back(ExtractFileName(f) + written());
  };
  FManager->Main.SaveBookmarks = [&](const TProject&, const std::string& f) {
    steps.push_back(ExtractFileName(f) + written());
  };

  ASSERT_TRUE(FManager->SaveProject(project));
  // The configuration words are saved before the project file, the breakpoints and the bookmarks
  // after it.
  EXPECT_EQ(steps, (std::vector<std::string>{"p.cfg", "p.brk written", "p.bmk written"}));
  EXPECT_FALSE(project.Modified);
  EXPECT_TRUE(FManager->ProjectSaved);
  EXPECT_EQ(Node("fresh.vrsc")->ColourState(), TProjectNode::Normal);
  EXPECT_NE(ReadFileText(file).find("File1=fresh.vrsc"), std::string::npos);
}

TEST_F(ProjectManager, AProjectWhoseFolderVanishedIsNotSaved) {
  TProject& project = Open(WriteProject("gone/p.vrprj", "P16F887", {"main.vrsc"}));
  project.SetClock(8000000);
  int hooks = 0;
  FManager->Main.SaveConfigWords = [&](TProject&) { ++hooks; };
  FManager->Main.SaveBreakpoints = [&](const TProject&, const std::string&) { ++hooks; };
  // Removed only after opening, so the manager still holds a complete project whose target folder
  // is gone.
  std::filesystem::remove_all(Path("gone"));

  EXPECT_FALSE(FManager->SaveProject(project));
  // The folder is checked before the first hook runs, so a save that cannot succeed leaves no side
  // files and does not create the folder anew.
  EXPECT_EQ(hooks, 0);
  EXPECT_FALSE(std::filesystem::exists(Path("gone")));
  ASSERT_EQ(FDialogs.Calls().size(), 1U);
  EXPECT_EQ(FDialogs.Calls()[0].Kind, "ShowError");
  EXPECT_EQ(FDialogs.Calls()[0].Instruction, "Error saving project");
  EXPECT_EQ(FDialogs.Calls()[0].Content, "Can not save project file. Specified path does not exists.");
  // The change is still unsaved, so the flag has to stay.
  EXPECT_TRUE(project.Modified);
  EXPECT_FALSE(FManager->ProjectSaved);
}

TEST_F(ProjectManager, AnOutsideChangeIsAskedAboutOnce) {
  const std::string file = WriteProject("p/p.vrprj", "P16F887", {"main.vrsc"});
  TProject& project = Open(file);
  // The low five bits count steps of two seconds, from 0 to 29, so 4 stands for eight seconds. A
  // value of 10 becomes 6 and a value of 3 becomes 7; neither branch borrows from or carries into
  // the minutes.
  const int32_t age = FileAge(file);
  // Dates have a resolution of two seconds; the new one stays within its minute.
  const int32_t changed = (age & 0x1F) >= 4 ? age - 4 : age + 4;

  FileSetDate(file, changed);
  FManager->CheckExternalChange();  // the option is "ignore"
  EXPECT_TRUE(FDialogs.Calls().empty());

  // The ignored check did not take over the new date, so the same change is still found now that
  // the mode asks.
  FManager->ExternalChangeMode = 0;
  FDialogs.Answer(mrNo);
  FManager->CheckExternalChange();
  ASSERT_EQ(FDialogs.Calls().size(), 1U);
  EXPECT_EQ(FDialogs.Calls()[0].Kind, "AskAddRemove");
  EXPECT_EQ(FDialogs.Calls()[0].Instruction, "File \"p.vrprj\" has changed");
  EXPECT_EQ(FDialogs.Calls()[0].Content,
            "File \"" + file + "\" has changed externally.\nDo you want to load new content?");
  // Even after No the new date is remembered, and that is why the next check stays quiet.
  EXPECT_EQ(project.FileDate, changed);
  FManager->CheckExternalChange();
  EXPECT_EQ(FDialogs.Calls().size(), 1U);

  // A file stamped with the age it had asks nothing, whatever its content.
  WriteFileBytes(file, ReadFileText(file) + "; touched\n");
  FileSetDate(file, changed);
  FManager->CheckExternalChange();
  EXPECT_EQ(FDialogs.Calls().size(), 1U);

  // Yes reads the file again.
  WriteFileBytes(file, vel::testing::ProjectFileText("P16F887", 20000000, {"main.vrsc"}));
  // This is the earlier date again. It differs from the remembered one, and that is enough: a file
  // need not be newer to count as changed.
  FileSetDate(file, age);
  FDialogs.Answer(mrYes);
  FManager->CheckExternalChange();
  EXPECT_EQ(FDialogs.Calls().size(), 2U);
  // The project is fetched from the manager again, because a reload need not keep the object that
  // the old reference names.
  ASSERT_NE(FManager->ActiveProject(), nullptr);
  EXPECT_EQ(FManager->ActiveProject()->Clock, 20000000);
  EXPECT_EQ(FManager->Projects().size(), 1U);
}

TEST_F(ProjectManager, OpeningFileNodes) {
  TProject& project =
      Open(WriteProject("p/p.vrprj", "P16F887", {"main.vrsc", "missing_new.vrsc", "missing.vrsc"}));
  std::vector<std::string> opened, activated, closed;
  FManager->Main.OpenFile = [&](const std::string& f) { opened.push_back(f); };
  FManager->Main.ActivateEditor = [&](const std::string& f) { activated.push_back(f); };
  FManager->Main.CloseEditor = [&](const std::string& f) { closed.push_back(f); };
  // Entry 1 is missing_new.vrsc. The flag is set behind the manager's back, so the node has to be
  // refreshed before it shows the file as new.
  static_cast<TKorvaFile*>(project.Sources.Objects(1))->Unsaved = true;
  FManager->RefreshProjectNode(project, {});

  // The state of the file picks the action: one on the disk is opened, a new one only gets its
  // editor activated, and a missing one leads to a question.
  FManager->OpenNode(Node("main.vrsc"));
  FManager->OpenNode(Node("missing_new.vrsc"));  // a new file: its editor
  FDialogs.Answer(mrNo);
  FManager->OpenNode(Node("missing.vrsc"));
  EXPECT_NE(Node("missing.vrsc"), nullptr);
  // Yes closes the editor of the missing file and takes it off the list, which leaves two of the
  // three sources. The earlier No changed nothing.
  FDialogs.Answer(mrYes);
  FManager->OpenNode(Node("missing.vrsc"));

  EXPECT_EQ(opened, std::vector<std::string>{Path("p/main.vrsc")});
  EXPECT_EQ(activated, std::vector<std::string>{Path("p/missing_new.vrsc")});
  EXPECT_EQ(closed, std::vector<std::string>{Path("p/missing.vrsc")});
  ASSERT_EQ(FDialogs.Calls().size(), 2U);
  EXPECT_EQ(FDialogs.Calls()[0].Instruction, "File not found");
  EXPECT_EQ(FDialogs.Calls()[0].Content,
            "File \"" + Path("p/missing.vrsc") +
                "\" does not exists or it has been renamed. Would you like to remove "
                "it from project?");
  EXPECT_EQ(Node("missing.vrsc"), nullptr);
  EXPECT_EQ(project.Sources.Count(), 2);
}

TEST_F(ProjectManager, KeysOnTheTree) {
  TProject& a = Open(WriteProject("a/a.vrprj", "P16F887", {"a.vrsc"}));
  int inserts = 0;
  std::vector<std::pair<TProject*, bool>> closes;
  FManager->OnInsertKey = [&] { ++inserts; };
  // The hook only records the request, so the project stays open and the key presses after it
  // still have a tree to work on.
  FManager->OnCloseProject = [&](TProject* p, bool ask) {
    closes.emplace_back(p, ask);
    return 0;
  };
  auto press = [&](int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent returns after the event has been handled, so the counters can be read at once.
    QApplication::sendEvent(FManager->Tree(), &event);
  };
  FManager->Tree()->setCurrentItem(FManager->ProjectNode(a));
  FDialogs.Answer(mrNo);
  press(Qt::Key_Delete);
  EXPECT_TRUE(closes.empty());
  FDialogs.Answer(mrYes);
  press(Qt::Key_Delete);
  ASSERT_EQ(closes.size(), 1U);
  // The tree does not close the project itself: after a Yes it passes the project on and marks the
  // group as modified.
  EXPECT_EQ(closes[0], std::make_pair(&a, true));
  EXPECT_TRUE(FManager->GroupModified);
  EXPECT_EQ(FDialogs.Calls()[0].Instruction, "Close project?");
  EXPECT_EQ(FDialogs.Calls()[0].Content, "Do you want to close a \"" + a.ProjectFileName + "\"?");

  press(Qt::Key_Insert);
  EXPECT_EQ(inserts, 1);
  QTreeWidgetItem* group = Node("Sources");
  FManager->Tree()->setCurrentItem(group);
  // The state is read first, because Return toggles the node whichever way it stood.
  const bool expanded = group->isExpanded();
  press(Qt::Key_Return);
  EXPECT_NE(group->isExpanded(), expanded);

  QAction* remove = FActions.Find("actRemoveFromProject");
  int removes = 0;
  // On a file node Delete triggers the registered action, so the key and the menu share one way of
  // removing files.
  QObject::connect(remove, &QAction::triggered, [&] { ++removes; });
  FManager->Tree()->setCurrentItem(Node("a.vrsc"));
  press(Qt::Key_Delete);
  EXPECT_EQ(removes, 1);

  FManager->SetActiveProject(nullptr);  // without an active project keys do nothing
  press(Qt::Key_Insert);
  EXPECT_EQ(inserts, 1);
}

TEST_F(ProjectManager, FilesDroppedOnTheTreeJoinTheActiveProject) {
  TProject& project = Open(WriteProject("p/p.vrprj", "P16F887", {"main.vrsc"}));
  // Cleared so that the flag checked at the end can only come from the drop.
  project.SetModified(false);
  const std::string logo = FFolder.Write("art/logo.png", "png");
  const std::string unit = FFolder.Write("p/unit.vrsc", "unit unit;\nend.\n");
  // The events keep only a pointer to this object, so it must outlive both of them.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(ToQ(logo)), QUrl::fromLocalFile(ToQ(unit))});
  QWidget* viewport = FManager->Tree()->viewport();
  // A drop reaches the widget that accepted the drag's entry.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  // The extension decides the list: the picture goes to Images, with its full path as it lies
  // outside the project's folder, and the unit joins Sources.
  EXPECT_EQ(project.Images.Text(), logo + "\r\n");
  EXPECT_EQ(project.Sources.Count(), 2);
  EXPECT_TRUE(project.Modified);
  EXPECT_NE(Node("logo.png"), nullptr);
}

TEST_F(ProjectManager, MousePressesMarkTheProjectAndChooseThePreviewAction) {
  TProject& project =
      Open(WriteProject("p/p.vrprj", "P16F887", {"main.vrsc"}, "[IMAGES]\nCount=1\nFile0=logo.png\n"));
  FFolder.Write("p/logo.png", "png");
  project.SetModified(false);
  // Rows need a laid-out, expanded tree, as items below a collapsed node have no rectangle to
  // click on.
  FManager->show();
  FManager->Tree()->expandAll();
  QAction* preview = FActions.Find("actSetActiveImageIndex");
  auto rightClick = [&](QTreeWidgetItem* item) {
    // The rectangle is in the viewport's coordinates, which is why the press is sent to the
    // viewport and not to the tree.
    const QPoint at = FManager->Tree()->visualItemRect(item).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, FManager->Tree()->viewport()->mapToGlobal(at),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(FManager->Tree()->viewport(), &press);
  };
  // Reset first, so that the true found below must come from the press.
  FManager->SearchBox()->IgnoreChange = false;
  rightClick(Node("logo.png"));
  EXPECT_EQ(FManager->Tree()->currentItem(), Node("logo.png"));
  EXPECT_TRUE(preview->isEnabled());
  // Pressing the mouse on a node is enough to mark the project as modified.
  EXPECT_TRUE(project.Modified);
  EXPECT_TRUE(FManager->SearchBox()->IgnoreChange);
  rightClick(Node("main.vrsc"));
  EXPECT_FALSE(preview->isEnabled());
}

TEST_F(ProjectManager, MenuAndToolBarShowTheMainWindowsActions) {
  std::vector<std::string> items;
  // Separators are listed as "|", so the grouping of the menu is compared along with its order.
  for (QAction* action : FManager->PopupMenu()->actions())
    items.push_back(action->isSeparator() ? "|" : FromQ(action->text()));
  // The fixture registers each action with its identifier as the text, so those captions are the
  // main window's actions; the last three entries are the manager's own.
  EXPECT_EQ(items, (std::vector<std::string>{
                       "actSaveProjectGroup", "actCloseProjectGroup", "|", "actAddProjectToGroup",
                       "actCloseProject", "|", "actFileNew", "actRenameFileInProject", "actAddToProject",
                       "actRemoveFromProject", "|", "actBuild", "actProgram", "|", "actSetActiveImageIndex",
                       "|", "Flat View", "Expand All", "Collapse All"}));
  std::vector<std::vector<std::string>> rows;
  for (const QToolBar* row : FManager->ToolBars()) {
    rows.emplace_back();
    for (const QAction* action : row->actions()) rows.back().push_back(FromQ(action->text()));
  }
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                      {"actOpenProjectGroup", "actSaveProjectGroup", "actCloseProjectGroup",
                       "actAddProjectToGroup", "actCloseProject"},
                      {"actFileNew", "actAddToProject", "actRemoveFromProject", "actRenameFileInProject",
                       "actBuild", "actProgram"}}));
  // The hint is read from the button in the row, as the action's text here is just its identifier.
  EXPECT_EQ(FromQ(FManager->ToolBars()[1]->widgetForAction(FActions.Find("actFileNew"))->toolTip()),
            "Add new file to project");
  EXPECT_EQ(FromQ(FManager->SearchBox()->placeholderText()), "Search Project Manager");
  // No node has been pressed yet, so the preview action is still enabled; a press on a file that
  // is not an image turns it off.
  EXPECT_TRUE(FActions.Find("actSetActiveImageIndex")->isEnabled());
}

}  // namespace
}  // namespace vel::ide
