/*
 * Tests the file commands of the main window: open, save, Save As, close, drop, and the menus that
 * list files. A test writes files into a scratch folder, queues the dialog answers, runs a command
 * through TMainFiles, and then compares the editors, the bytes on disk, the recorded dialogs and,
 * where one is set, a fake project. Answers must be queued before the command that asks for them,
 * since the dialogs open inside that command. Editor pointers end with their editors, so paths
 * needed after a close are copied first.
 */
#include "ide/shell/MainFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorContainer.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/FilesWindow.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainSideWindows.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// A project as the file commands see it: its files and its opened files, by full path.
class TFakeProject final : public IEditorProject {
 public:
  // Plain lists in the order of adding, with no check for duplicates. Tests fill and read them
  // directly.
  std::vector<std::string> Files, Unsaved, Opened;
  // Must end with a slash, because FindFile puts the name straight after it. Tests set it from
  // FFolder.Path().
  std::string Folder;
  int Modified = 0;

  bool HasOpenedFile(const std::string& p) const override { return Has(Opened, p); }
  void AddOpenedFile(const std::string& p, uint8_t) override { Opened.push_back(p); }
  void RemoveOpenedFile(const std::string& p) override { Erase(Opened, p); }
  bool HasFile(const std::string& p) const override { return Has(Files, p); }
  bool HasUnsavedFile(const std::string& p) const override { return Has(Unsaved, p); }
  // A new file goes into both lists and a file from disk into Files alone. RemoveFile clears both.
  void AddFile(const std::string& p, bool newFile) override {
    Files.push_back(p);
    if (newFile) Unsaved.push_back(p);
  }
  void RemoveFile(const std::string& p) override {
    Erase(Files, p);
    Erase(Unsaved, p);
  }
  // Compares the strings exactly, unlike the lookups, which go through SameFileName. The entry
  // keeps its position, and a name not in the list changes nothing.
  void RenameFile(const std::string& from, const std::string& to) override {
    std::replace(Files.begin(), Files.end(), from, to);
  }
  // A name starting with a slash is taken as a full path, and another one is looked up in Folder.
  // The result is empty when no such file exists.
  std::string FindFile(const std::string& name) const override {
    const std::string path = name[0] == '/' ? name : Folder + name;
    return FileExists(path) ? path : "";
  }
  // Together with the extension below this gives new files their path, such as Folder +
  // "NewUnit_0.vrsc".
  std::string NewFileFolder() const override { return Folder; }
  std::string NewFileExtension() const override { return ".vrsc"; }
  void SetModified() override { ++Modified; }
  void Refresh() override {}

 private:
  static bool Has(const std::vector<std::string>& list, const std::string& p) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return SameFileName(s, p); });
  }
  // Removes every entry that names the file, so one call is enough even if it was added twice.
  static void Erase(std::vector<std::string>& list, const std::string& p) {
    std::erase_if(list, [&](const std::string& s) { return SameFileName(s, p); });
  }
};

// The framework builds a new fixture for each test, so folders, recorded dialogs and the window
// are not shared between tests.
class MainFiles : public ::testing::Test {
 protected:
  TMainFiles& Files() { return FMain.Files(); }
  // Starts from an empty string and ignores the result of the read. Callers compare whole
  // contents, line ends included, so "\r\n" must match too.
  std::string Read(const std::string& path) {
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
  }
  // Opens a unit file and changes its first line.
  TfrmEditor* OpenEdited(const std::string& name) {
    // The header takes the file's name without its extension: "A.vrsc" gets "unit A;".
    const std::string path =
        FFolder.Write(name, "unit " + ExtractFileName(ChangeFileExt(name, "")) + ";\r\n");
    // EXPECT and not ASSERT, because an ASSERT macro returns without a value and so can't be used
    // in a function that returns one.
    EXPECT_EQ(Files().OpenFile(path), 0);
    TfrmEditor* editor = Files().FindEditor(path);
    // Leaves the editor different from the disk, which is what makes a later close ask about
    // saving.
    editor->SrcEditor()->ReplaceLineText(1, "unit Edited;");
    return editor;
  }
  // Counts just the save questions, so error messages shown in the same test don't disturb the
  // number.
  int Questions() const {
    return static_cast<int>(std::count_if(FDialogs.Calls().begin(), FDialogs.Calls().end(),
                                          [](const auto& c) { return c.Kind == "AskSaveToAll"; }));
  }
  // Looks for the text anywhere in the message, so a test can pass the bare path and not depend on
  // the wording around it.
  bool HasError(const std::string& text) const {
    return std::any_of(FDialogs.Calls().begin(), FDialogs.Calls().end(), [&](const auto& c) {
      return c.Kind == "ShowError" && c.Content.find(text) != std::string::npos;
    });
  }

  // The order of these members matters. They are built from top to bottom and destroyed in
  // reverse: the window needs FExe for its path and comes after the dialogs and their scope, so
  // those outlive it.
  vel::testing::TScratchFolder FFolder;
  vel::testing::TScratchFolder FExe;
  testing::TRecordingDialogs FDialogs;
  TDialogsScope FScope{FDialogs};
  std::unique_ptr<TfrmMain> FMainWindow = CreateMainWindow(FExe.Path());
  // Refers into the window above, so it must be declared after it.
  TfrmMain& FMain = *FMainWindow;
};

TEST_F(MainFiles, OneEditorPerFileWhateverTheCase) {
  const std::string path = FFolder.Write("Main.vrsc", "unit Main;\r\n");
  FFolder.Write("Other.vrsc", "unit Other;\r\n");
  ASSERT_EQ(Files().OpenFile(path), 0);
  ASSERT_EQ(Files().OpenFile(FFolder.Path() + "Other.vrsc"), 0);
  EXPECT_EQ(Files().OpenFile(FFolder.Path() + "MAIN.vrsc"), 0);  // not the active one
  ASSERT_EQ(Files().Editors().size(), 2U);
  EXPECT_EQ(Files().GetActiveEditor(), Files().FindEditor(path));
  EXPECT_EQ(Files().Container().PageCount(), 2);
  // Main.vrsc is first again although Other.vrsc was opened after it, and it keeps the spelling of
  // its first opening, not "MAIN.vrsc".
  EXPECT_EQ(Files().MRUFiles().Items().front(), path);
  EXPECT_EQ(FromQ(Files().FilesMenu()->actions().at(0)->text()), path);
}

// The file is replaced through a temporary file beside it: its permissions stay, nothing is left
// behind, and a name typed in another case saves to the file on disk.
TEST_F(MainFiles, SaveReplacesTheFileOnDiskKeepingItsPermissions) {
  const std::string path = FFolder.Write("Perm.vrsc", "unit Perm;\r\n");
  // A file created afresh under the common umask 022 would get 0644, so finding 0640 later shows
  // that the mode was carried over.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(Files().OpenFile(FFolder.Path() + "PERM.VRSC"), 0);
  TfrmEditor* editor = Files().GetActiveEditor();
  editor->SrcEditor()->ReplaceLineText(1, "unit Edited;");
  ASSERT_EQ(Files().SaveEditor(*editor), 0);
  EXPECT_EQ(Read(path), "unit Edited;\r\n");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(status.st_mode & 07777, 0640U);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FFolder.Path()))
    names.push_back(entry.path().filename().string());
  // One exact name rules out both a leftover temporary file and a second file spelled "PERM.VRSC".
  EXPECT_EQ(names, std::vector<std::string>{"Perm.vrsc"});
}

TEST_F(MainFiles, OpenGoesOnPastAFileThatCannotBeOpened) {
  std::vector<std::string> names;
  // The bad file stands in the middle, so the two after it show that the loop went on. Its name
  // says image, but its content is text.
  for (const char* n : {"A.vrsc", "B.vrsc", "Broken.png", "D.vrsc", "E.vrsc"})
    names.push_back(FFolder.Write(n, "unit X;\r\n"));
  FDialogs.AnswerFiles(TFileDialogResult{names, 1});
  Files().OpenFiles();
  EXPECT_EQ(Files().Editors().size(), 4U);
  EXPECT_EQ(Files().FindEditor(names[2]), nullptr);
  EXPECT_TRUE(HasError(names[2]));
  EXPECT_EQ(Files().CurrentFolder, FFolder.Path());
}

// Three edited files closed with "Close All": what each answer does to each file. "saved":
// closed with the edit on disk; "dropped": closed, the file as it was; "open": still open with
// its edit.
TEST_F(MainFiles, CloseAllQuestionsWithEveryAnswer) {
  // Answers are given in order, Questions is the number of dialogs expected, and Outcome has one
  // entry each for A, B and C.
  struct TCase {
    const char* Name;
    std::vector<int> Answers;
    int Questions;
    std::vector<std::string> Outcome;
  };
  // A cancel does not undo what came before it: with "yes then cancel", A is already saved and
  // closed when the question about B stops the command, and C is never asked about. An answer "to
  // all" also covers the files after it, so "no then yes to all" needs two questions for three
  // files.
  const TCase cases[] = {
      {"cancel", {mrCancel}, 1, {"open", "open", "open"}},
      {"no each", {mrNo, mrNo, mrNo}, 3, {"dropped", "dropped", "dropped"}},
      {"yes each", {mrYes, mrYes, mrYes}, 3, {"saved", "saved", "saved"}},
      {"yes then cancel", {mrYes, mrCancel}, 2, {"saved", "open", "open"}},
      {"no then yes to all", {mrNo, mrYesToAll}, 2, {"dropped", "saved", "saved"}},
      {"yes to all", {mrYesToAll}, 1, {"saved", "saved", "saved"}},
      {"no to all", {mrNoToAll}, 1, {"dropped", "dropped", "dropped"}},
      {"yes then no to all", {mrYes, mrNoToAll}, 2, {"saved", "dropped", "dropped"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case has its own dialogs and window, so the count of calls starts at zero and no unused
    // answer reaches the next case.
    testing::TRecordingDialogs dialogs;
    TDialogsScope scope(dialogs);
    vel::testing::TScratchFolder exe;
    const std::unique_ptr<TfrmMain> mainWindow = CreateMainWindow(exe.Path());
    TfrmMain& main = *mainWindow;
    TMainFiles& files = main.Files();
    std::vector<std::string> paths;
    for (const char* name : {"A.vrsc", "B.vrsc", "C.vrsc"}) {
      // Writes the old text again, since an earlier case may have saved its edit to the same file.
      paths.push_back(FFolder.Write(name, "unit Old;\r\n"));
      files.OpenFile(paths.back());
      files.FindEditor(paths.back())->SrcEditor()->ReplaceLineText(1, "unit Edited;");
    }
    for (int answer : c.Answers) dialogs.Answer(answer);
    // A cancel leaves open the file asked about and those after it, so the last outcome alone
    // tells whether the command finished.
    EXPECT_EQ(files.CloseAll(), c.Outcome.back() != "open");
    // Counts dialogs of every kind, so an unexpected error message fails the case as well.
    EXPECT_EQ(static_cast<int>(dialogs.Calls().size()), c.Questions);
    for (std::size_t i = 0; i < paths.size(); ++i) {
      SCOPED_TRACE(paths[i]);
      TfrmEditor* editor = files.FindEditor(paths[i]);
      EXPECT_EQ(editor != nullptr, c.Outcome[i] == "open");
      if (editor != nullptr) {
        EXPECT_EQ(editor->SrcEditor()->LineText(1), "unit Edited;");
      }
      // A file that is still open must have its old text on disk, just like a dropped one.
      EXPECT_EQ(Read(paths[i]), c.Outcome[i] == "saved" ? "unit Edited;\r\n" : "unit Old;\r\n");
    }
    // Closing all files must not leave the window marked as closing.
    EXPECT_FALSE(main.Closing);
  }
}

TEST_F(MainFiles, SaveQuestionNamesTheFile) {
  OpenEdited("Blink.vrsc");
  FDialogs.Answer(mrCancel);
  Files().CloseActiveEditor();
  ASSERT_EQ(FDialogs.Calls().size(), 1U);
  EXPECT_EQ(FDialogs.Calls()[0].Instruction, "Save File");
  EXPECT_EQ(FDialogs.Calls()[0].Details, "Save File");  // the title
  // The question gives the name without its folder.
  EXPECT_EQ(FDialogs.Calls()[0].Content, "Do you want to save changes to file \"Blink.vrsc\"?");
  EXPECT_EQ(Files().Editors().size(), 1U);
}

TEST_F(MainFiles, ToAllAnswersLastOneCommand) {
  OpenEdited("A.vrsc");
  const std::string bName = OpenEdited("B.vrsc")->FileName;  // the editor is freed on closing
  FDialogs.Answer(mrNoToAll);
  // B was opened last and is therefore the active editor.
  Files().CloseActiveEditor();  // B
  EXPECT_EQ(Files().Editors().size(), 1U);
  FDialogs.Answer(mrCancel);
  Files().CloseActiveEditor();  // A is asked again, not dropped silently
  EXPECT_EQ(Questions(), 2);
  EXPECT_EQ(Files().Editors().size(), 1U);
  EXPECT_EQ(Files().FindEditor(bName), nullptr);
}

TEST_F(MainFiles, YesToAllOnOneCloseSavesEveryEditor) {
  TfrmEditor* a = OpenEdited("A.vrsc");
  OpenEdited("B.vrsc");
  TfrmEditor* c = OpenEdited("C.vrsc");
  const std::string aPath = a->FileName;
  FDialogs.Answer(mrYesToAll);
  // The close is asked for A alone, yet the answer saves B and C too. Those two stay open, which
  // leaves two editors.
  Files().QueryCloseEditor(a, true);
  EXPECT_EQ(Questions(), 1);
  EXPECT_EQ(Read(aPath), "unit Edited;\r\n");
  EXPECT_EQ(Read(FFolder.Path() + "B.vrsc"), "unit Edited;\r\n");
  EXPECT_FALSE(c->IsModified());
  EXPECT_EQ(Files().Editors().size(), 2U);
}

// A file never saved whose Save As is cancelled after "Yes" or "Yes to All" stays open: its text
// and its place in the project stay.
TEST_F(MainFiles, CancelledSaveAsCancelsTheClose) {
  TFakeProject project;
  project.Folder = FFolder.Path();
  Files().ActiveEditorProject = [&] { return &project; };
  // The first round's editor is still open in the second, so CloseAll then meets two files that
  // were never saved. One answer and one cancelled Save As are queued, which is enough because the
  // cancel ends the command.
  for (int answer : {mrYes, mrYesToAll}) {
    SCOPED_TRACE(answer);
    Files().NewFile();
    TfrmEditor* editor = Files().GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->IsNewFile);
    const std::string name = editor->FileName;
    FDialogs.Answer(answer);
    // An empty result stands for a cancelled file dialog.
    FDialogs.AnswerFiles(std::nullopt);
    EXPECT_FALSE(Files().CloseAll());
    EXPECT_EQ(Files().FindEditor(name), editor);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(project.HasFile(name));
    // A new file exists in its editor and in the project, but not on disk until it is saved.
    EXPECT_FALSE(FileExists(name));
  }
}

TEST_F(MainFiles, ClosingANeverSavedFileWithoutSavingRemovesItFromTheProject) {
  TFakeProject project;
  project.Folder = FFolder.Path();
  Files().ActiveEditorProject = [&] { return &project; };
  Files().NewFile();
  // Copied now, because the editor is gone when the name is checked after the close.
  const std::string name = Files().GetActiveEditor()->FileName;
  EXPECT_EQ(name, FFolder.Path() + "NewUnit_0.vrsc");
  EXPECT_TRUE(project.HasFile(name));
  EXPECT_TRUE(project.HasOpenedFile(name));
  FDialogs.Answer(mrNo);
  Files().CloseActiveEditor();
  EXPECT_FALSE(project.HasFile(name));
  EXPECT_FALSE(project.HasOpenedFile(name));
  EXPECT_TRUE(Files().Editors().empty());
}

TEST_F(MainFiles, NewUnitNamesSkipExistingFilesAndOpenedOnes) {
  TFakeProject project;
  project.Folder = FFolder.Path();
  Files().ActiveEditorProject = [&] { return &project; };
  // Number 0 is taken on disk. The first new file gets 1 and is not written, so the second can
  // learn that 1 is taken from the opened files alone and gets 2.
  FFolder.Write("NewUnit_0.vrsc", "");
  Files().NewFile();
  Files().NewFile();
  ASSERT_EQ(Files().Editors().size(), 2U);
  EXPECT_EQ(Files().Editors()[0].Path, FFolder.Path() + "NewUnit_1.vrsc");
  EXPECT_EQ(Files().Editors()[1].Path, FFolder.Path() + "NewUnit_2.vrsc");
  EXPECT_EQ(Files().GetActiveEditor()->SrcEditor()->LineText(1), "unit |;");
}

TEST_F(MainFiles, SaveAsOfANewUnitNamesItsHeaderAndTheProjectEntry) {
  TFakeProject project;
  project.Folder = FFolder.Path();
  Files().ActiveEditorProject = [&] { return &project; };
  Files().NewFile();
  TfrmEditor* editor = Files().GetActiveEditor();
  const std::string old = editor->FileName;
  // The space in the typed name can't stand in a unit name, so both the file and the header become
  // "my_unit".
  FDialogs.AnswerFile(FFolder.Path() + "my unit.vrsc", 1);
  ASSERT_EQ(Files().SaveEditorAs(*editor), 0);
  const std::string saved = FFolder.Path() + "my_unit.vrsc";
  EXPECT_EQ(editor->FileName, saved);
  // 15 is the length of "unit my_unit;" with its two line end characters; the rest of the new
  // unit's text is not compared.
  EXPECT_EQ(Read(saved).substr(0, 15), "unit my_unit;\r\n");
  EXPECT_FALSE(editor->IsModified());
  EXPECT_FALSE(editor->IsNewFile);
  // The entry is replaced: the old name must not remain beside the new one.
  EXPECT_EQ(project.Files, std::vector<std::string>{saved});
  EXPECT_TRUE(project.HasOpenedFile(saved));
  EXPECT_FALSE(project.HasOpenedFile(old));
  EXPECT_EQ(Files().Editors()[0].Path, saved);
  EXPECT_EQ(Files().FindEditor(old), nullptr);
  EXPECT_EQ(Files().Container().Caption(*editor), "my_unit.vrsc");
  EXPECT_EQ(FromQ(Files().FilesMenu()->actions().at(0)->text()), saved);
  EXPECT_EQ(Files().MRUFiles().Items().front(), saved);
  // The dialog was offered the bare file name, without the folder.
  EXPECT_EQ(FDialogs.FileDialogs()[0].FileName, "NewUnit_0.vrsc");
  EXPECT_EQ(FDialogs.FileDialogs()[0].FilterIndex, 1);
}

TEST_F(MainFiles, SaveAsNamesByFilterAndTypedExtension) {
  struct TCase {
    const char* Typed;
    int Filter;
    const char* Saved;
  };
  // The filter matters when no extension is typed: "defs" with filter 2 becomes "defs.pld", while
  // "other.pld" keeps its own under filter 1. In "1st" the leading digit gets an underscore before
  // it.
  const TCase cases[] = {
      {"my unit", 1, "my_unit.vrsc"},  // the filter gives the extension
      {"defs", 2, "defs.pld"},         //
      {"other.pld", 1, "other.pld"},   // a typed extension chooses the filter
      {"notes.txt", 3, "notes.txt"},   // any other typed extension stays
      {"1st.vrsc", 1, "_1st.vrsc"},    // names become identifiers
      {"plain", 3, "plain"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    TfrmEditor* editor = OpenEdited("Source.vrsc");
    FDialogs.AnswerFile(FFolder.Path() + c.Typed, c.Filter);
    ASSERT_EQ(Files().SaveEditorAs(*editor), 0);
    EXPECT_EQ(editor->FileName, FFolder.Path() + c.Saved);
    EXPECT_TRUE(FileExists(FFolder.Path() + c.Saved));
    // Closes the renamed editor, so the next round starts with no file open. No answer is queued,
    // as the editor was just saved.
    Files().CloseAll();
  }
}

TEST_F(MainFiles, SaveAsOfAUnitRenamesItsHeaderAndProjectEntry) {
  TFakeProject project;
  // The header is on the second line and in capitals, so the search must pass the comment and
  // ignore case. The rewritten line has "unit" in small letters.
  const std::string path = FFolder.Write("Old.vrsc", "// lib\r\nUNIT Old;\r\n");
  project.Files.push_back(path);
  Files().ActiveEditorProject = [&] { return &project; };
  ASSERT_EQ(Files().OpenFile(path), 0);
  TfrmEditor* editor = Files().GetActiveEditor();
  FDialogs.AnswerFile(FFolder.Path() + "Fresh.vrsc", 1);
  ASSERT_EQ(Files().SaveEditorAs(*editor), 0);
  EXPECT_EQ(Read(FFolder.Path() + "Fresh.vrsc"), "// lib\r\nunit Fresh;\r\n");
  // Save As leaves the original file as it was.
  EXPECT_EQ(Read(path), "// lib\r\nUNIT Old;\r\n");
  EXPECT_EQ(project.Files, std::vector<std::string>{FFolder.Path() + "Fresh.vrsc"});
}

TEST_F(MainFiles, SaveAsOntoAFileOpenElsewhereIsRefused) {
  const std::string other = FFolder.Write("Other.vrsc", "unit Other;\r\n");
  Files().OpenFile(other);
  TfrmEditor* editor = OpenEdited("Mine.vrsc");
  // Differs from the open Other.vrsc in case alone, so the check for an open file must ignore
  // case.
  FDialogs.AnswerFile(FFolder.Path() + "other.vrsc", 1);
  EXPECT_NE(Files().SaveEditorAs(*editor), 0);
  EXPECT_EQ(Read(other), "unit Other;\r\n");
  EXPECT_TRUE(editor->IsModified());
}

TEST_F(MainFiles, AFailedWriteKeepsTheEditorOpen) {
  TfrmEditor* editor = OpenEdited("Gone.vrsc");
  const std::string path = editor->FileName;
  // Path by path: the file is missing, so "Yes" turns into Save As, and the name chosen there is a
  // folder, so that write fails as well. The editor must then keep its old name and its edit.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);  // no longer a file that can be written
  std::filesystem::create_directory(FFolder.Path() + "Blocked.vrsc");
  FDialogs.Answer(mrYes);
  FDialogs.AnswerFile(FFolder.Path() + "Blocked.vrsc", 1);  // Save As for the missing file
  Files().CloseActiveEditor();
  EXPECT_TRUE(HasError(FFolder.Path() + "Blocked.vrsc"));
  EXPECT_EQ(Files().FindEditor(path), editor);
  EXPECT_EQ(editor->FileName, path);
  EXPECT_TRUE(editor->IsModified());

  // Saved into a folder that has gone, Save becomes Save As.
  const std::string moved = FFolder.Path() + "sub/Moved.vrsc";
  // The folder "sub" is never created, so a plain save has nowhere to write.
  editor->SetFileName(moved);
  FDialogs.AnswerFile(FFolder.Path() + "Kept.vrsc", 1);
  EXPECT_EQ(Files().SaveEditor(*editor), 0);
  EXPECT_EQ(Read(FFolder.Path() + "Kept.vrsc"), "unit Edited;\r\n");
}

TEST_F(MainFiles, DroppedFilesOpenEachOnce) {
  std::vector<std::string> names;
  QMimeData mime;
  QList<QUrl> urls;
  for (const char* n : {"A.vrsc", "B.vrsc", "C.vrsc"}) {
    names.push_back(FFolder.Write(n, "unit X;\r\n"));
    urls.push_back(QUrl::fromLocalFile(ToQ(names.back())));
  }
  // The first file comes twice, so four URLs must give three editors.
  urls.push_back(urls.front());
  mime.setUrls(urls);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // QWidget::event is protected and QObject::event is public, hence the cast. The call is virtual
  // and still reaches the window.
  static_cast<QObject&>(FMain).event(&drop);  // as the drag manager delivers it
  ASSERT_EQ(Files().Editors().size(), 3U);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Files().Editors()[i].Path, names[i]);

  // "folder" does not exist and opens nothing. A.vrsc is already open, so it just becomes active.
  Files().DropFiles({FFolder.Path() + "folder", names[0]});  // a first name without extension
  EXPECT_EQ(Files().Editors().size(), 3U);
  EXPECT_EQ(Files().GetActiveEditor(), Files().FindEditor(names[0]));
}

TEST_F(MainFiles, RecentFilesMenuAndAnEntryWhoseFileIsGone) {
  const std::string a = FFolder.Write("A.vrsc", "unit A;\r\n");
  const std::string b = FFolder.Write("B.vrsc", "unit B;\r\n");
  Files().OpenFile(a);
  Files().OpenFile(b);
  Files().CloseAll();
  QMenu* recent = Files().RecentFilesMenu();
  ASSERT_EQ(recent->actions().size(), 2);
  // The newest file comes first: B was opened after A. The "&" makes the digit the entry's access
  // key.
  EXPECT_EQ(FromQ(recent->actions().at(0)->text()), "&0. " + b);
  EXPECT_EQ(FromQ(recent->actions().at(1)->text()), "&1. " + a);

  std::filesystem::remove(b);
  recent->actions().at(0)->trigger();
  EXPECT_TRUE(Files().Editors().empty());
  // A missing file is passed over without a message, and its entry stays in the list, so A is
  // still at index 1 below.
  EXPECT_TRUE(FDialogs.Calls().empty());
  EXPECT_EQ(Files().MRUFiles().Items().size(), 2U);
  recent->actions().at(1)->trigger();
  EXPECT_NE(Files().FindEditor(a), nullptr);
}

TEST_F(MainFiles, FilesMenuFollowsTheRegistry) {
  const std::string a = FFolder.Write("A.vrsc", "unit A;\r\n");
  const std::string b = FFolder.Write("B.vrsc", "unit B;\r\n");
  const std::string c = FFolder.Write("C.vrsc", "unit C;\r\n");
  for (const std::string& p : {a, b, c}) Files().OpenFile(p);
  // Closes an editor that is not the active one, since C was opened last. The menu then starts
  // with B.
  Files().QueryCloseEditor(Files().FindEditor(a), true);
  QMenu* menu = Files().FilesMenu();
  ASSERT_EQ(menu->actions().size(), 2);
  menu->actions().at(0)->trigger();
  EXPECT_EQ(Files().GetActiveEditor(), Files().FindEditor(b));
  EXPECT_TRUE(menu->actions().at(0)->isChecked());
  EXPECT_FALSE(menu->actions().at(1)->isChecked());

  // The editor kept is the active one, B, chosen through the menu above.
  Files().CloseAllButOne();
  ASSERT_EQ(Files().Editors().size(), 1U);
  EXPECT_EQ(Files().Editors()[0].Path, b);

  // The files window lists the same names, renamed with the editor.
  const std::string d = FFolder.Path() + "D.vrsc";
  // Changes the names held by the editors and the lists; no D.vrsc is written in this test.
  Files().RenameEditor(b, d);
  const QTreeWidget* rows = FMain.SideWindows().FilesWindow().View();
  ASSERT_EQ(rows->topLevelItemCount(), 1);
  EXPECT_EQ(FromQ(rows->topLevelItem(0)->text(0)), d);
}

TEST_F(MainFiles, SelectInFileOpensAndPlacesTheCaret) {
  const std::string path = FFolder.Write("Sel.vrsc", "unit Sel;\r\nvar Count: byte;\r\nend.\r\n");
  Files().SelectInFile(path, 2, 5, 5, true);
  TfrmEditor* editor = Files().FindEditor(path);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Files().GetActiveEditor(), editor);
  EXPECT_EQ(FromQ(editor->SrcEditor()->selectedText()), "Count");
  EXPECT_EQ(editor->ErrorLine, 2);

  Files().SelectInFile("", 3, 40, 0, false);  // the active file; past the line's end
  EXPECT_EQ(editor->SrcEditor()->CaretLine(), 3);
  EXPECT_EQ(editor->SrcEditor()->CaretColumn(), 5);

  // A file that doesn't exist adds no editor.
  Files().SelectInFile(FFolder.Path() + "missing.vrsc", 1, 1, 0, false);
  EXPECT_EQ(Files().Editors().size(), 1U);
}

TEST_F(MainFiles, RecentFilesPersistInTheSettings) {
  const std::string a = FFolder.Write("A.vrsc", "unit A;\r\n");
  Files().OpenFile(a);
  Files().CloseAll();
  FMain.show();
  FMain.close();
  // Built on the same folder as the first window, which is how the list can reach it.
  const std::unique_ptr<TfrmMain> againWindow = CreateMainWindow(FExe.Path());
  TfrmMain& again = *againWindow;
  again.show();
  ASSERT_EQ(again.Files().MRUFiles().Items().size(), 1U);
  EXPECT_EQ(again.Files().MRUFiles().Items()[0], a);
}

TEST_F(MainFiles, AssemblyAndListingOfTheActiveProject) {
  QAction* assembly = FMain.Actions().Find("actViewAssembly");
  QAction* listing = FMain.Actions().Find("actViewListing");
  const std::string unit = FFolder.Write("Blink.vrsc", "program Blink;\r\n");
  const std::string asmFile = FFolder.Write("Blink.asm", "  nop\r\n");
  const std::string lst = FFolder.Write("Blink.lst", "0000 nop\r\n");
  FMain.AsmFileExists = FMain.ListingFileExists = true;
  // Enabled states are worked out in this call, so it must follow each change and come before
  // isEnabled is read.
  FMain.Actions().UpdateAll();
  // Both files are reported as existing, so the lack of a project is what keeps the action off.
  EXPECT_FALSE(assembly->isEnabled());  // no project
  TActiveProjectInfo project;
  // Just the listing's name is set in the project; Blink.asm has the name of the unit opened below
  // and lies beside it.
  project.LstFileName = lst;
  FMain.ActiveProject = [&] { return project; };
  FMain.Actions().UpdateAll();
  EXPECT_TRUE(assembly->isEnabled());
  EXPECT_TRUE(listing->isEnabled());

  Files().OpenFile(unit);
  assembly->trigger();
  EXPECT_EQ(Files().GetActiveEditor(), Files().FindEditor(asmFile));
  listing->trigger();
  EXPECT_EQ(Files().GetActiveEditor(), Files().FindEditor(lst));
  EXPECT_EQ(Files().Editors().size(), 3U);
  // The callback refers to the local project, which ends with this function, while the window
  // lives on until the fixture is destroyed.
  FMain.ActiveProject = nullptr;
}

}  // namespace
}  // namespace vel::ide
