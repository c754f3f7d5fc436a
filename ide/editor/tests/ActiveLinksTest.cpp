// The active comments editor over a real editor window and project: naming a new comment,
// saving it with its marker, deleting and renaming it, and the editor's events over a marker.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <iterator>
#include <string>
#include <vector>

#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/ActiveCommentFile.h"
#include "ide/editor/ActiveLinks.h"
#include "ide/editor/AnalysisProject.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Treats every file as a unit of the project and ignores unit list updates, so what the tests see
// change is the real project's file list.
class TCommentsProject final : public IAnalysisProject {
 public:
  const TProject& Project() const override { return FProject; }
  bool IsProjectUnit(const std::string&) const override { return true; }
  void UpdateUnitList(std::string_view) override {}
  void AddActiveCommentFile(const std::string& fileName) override {
    FProject.AddFile(fileName, false, -1, false, 0);
  }
  TProject FProject;
};

std::string CommentFileText(const std::string& path) {
  std::string bytes;
  ReadFileBytes(path, bytes);
  return bytes;
}

// Joins a real editor window, the comments window and a project in a scratch folder. The project
// and the editor are declared before Links, so they still exist when Links is destroyed, and its
// services may point to them.
class ActiveLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    Project.FProject.SetFileName(Folder.Path() + "Robot.vrprj");
    Editor.resize(700, 400);
    Editor.GetProcessor = [] { return nullptr; };
    Editor.GetActiveProject = [this] { return &Project; };
    Editor.CodeInsightBusy = [] { return false; };
    Editor.ClearCodeInsightBusy = [] {};
    // Passes the editor's marker events on to the comments window, so a mouse click sent to the
    // editor's viewport can end in Opened. The event's number is not needed and is dropped.
    Editor.OnActiveCommentEvent = [this](TfrmEditor::TActiveCommentEvent event, const std::string& token,
                                         int32_t) { Links.EditorEvent(Editor, event, token); };
  }
  // The callbacks work on the fixture's own project and editor. Saving the project only counts,
  // and opening an address only records it, so no test starts a browser.
  TActiveLinksServices Services() {
    TActiveLinksServices s;
    s.ActiveProject = [this] { return &Project.FProject; };
    s.ActiveEditor = [this] { return &Editor; };
    s.AddFile = [this](const std::string& path) { Project.FProject.AddFile(path, false, -1, false, 0); };
    s.RemoveFile = [this](const std::string& path) { Project.FProject.RemoveFile(path); };
    s.SaveProject = [this] { ++ProjectSaves; };
    s.OpenUrl = [this](const QUrl& url) { Opened.push_back(FromQ(url.toString())); };
    return s;
  }
  // The source analysed, the caret placed and the window shown on it.
  void Open(const std::string& text, int32_t line, int32_t column) {
    Editor.SetFileName(Folder.Path() + "Robot.vrsc");
    Editor.SelectHighlighter();
    Editor.SrcEditor()->SetTextBytes(text);
    // Clearing the flag and calling the timer's handler directly runs the pass now, so that no
    // test has to wait for the timer. The text must be set before this.
    Editor.Analysed = false;
    Editor.Timer1Timer();
    // The caret is placed before the window is shown, so the window meets the final text and
    // caret.
    Editor.SrcEditor()->SetCaret(line, column);
    Links.show();
  }
  // A comment file written as another program would and listed in the project.
  std::string AddListed(const std::string& name, const std::string& url, const std::string& image,
                        const std::string& leftClick) {
    // Builds the file without going through the window, so neither a dialog nor a counted project
    // save comes from the set-up.
    TActiveComment comment = EmptyActiveComment(name);
    TActiveComment::SetValue(comment.Attributes, "Url", url);
    TActiveComment::SetValue(comment.Attributes, "Image", image);
    TActiveComment::SetValue(comment.Events, "OnLeftClick", leftClick);
    // Every comment made here previews its image on hovering; the hover tests differ only in the
    // image they name.
    TActiveComment::SetValue(comment.Events, "OnMouseOver", "PreviewImage");
    const std::string path = Folder.Path() + name + ".xml";
    // An ASSERT would not compile here, because it returns without a value and this method returns
    // the path.
    EXPECT_TRUE(SaveActiveComment(comment, path));
    Project.FProject.AddFile(path, false, -1, false, 0);
    return path;
  }
  void NewComment(const char* name) {
    Links.AddNewCommentBtnClick();
    Links.AdvEdit1()->setText(name);
  }
  // The comment chosen in the list as the user does.
  void Select(const char* name) {
    // An unknown name gives index -1, which empties the selection, so the check below fails rather
    // than passing on the previous comment.
    Links.AdvComboBox1()->setCurrentIndex(Links.AdvComboBox1()->findText(name));
    // Called by hand because setCurrentIndex does not emit the activated signal that a user's
    // choice does.
    Links.AdvComboBox1Change();
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(FromQ(Links.AdvComboBox1()->currentText()), name);
  }
  // Lines count from 1, so Line(2) is the second line of the text given to Open.
  std::string Line(int32_t line) const { return Editor.SrcEditor()->LineText(line); }
  // Looks for the full path, so a file of the same name in another folder would not count.
  bool Listed(const std::string& name) const {
    return Project.FProject.ActiveCommentsFiles.IndexOf(Folder.Path() + name + ".xml") >= 0;
  }
  // The button is found by its caption and dereferenced at once, so a caption must be spelled
  // exactly as on the form, down to the double space in "Add File  To Project".
  QPushButton& Button(const char* caption) const { return *Links.Button(caption); }

  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  // Declared after the recorder it refers to and before both windows, so it is in place for as
  // long as either window exists.
  TDialogsScope Scope{Dialogs};
  TCommentsProject Project;
  TfrmEditor Editor;
  TfrmActiveLinks Links{Services()};
  int ProjectSaves = 0;
  std::vector<std::string> Opened;
};

TEST_F(ActiveLinks, NamingANewCommentInAProjectWithoutComments) {
  Open("program Robot;\nbegin\nend.\n", 2, 1);
  EXPECT_EQ(Links.AdvComboBox1()->count(), 0);
  EXPECT_TRUE(Button("New").isEnabled());
  // Without a comment to act on, only "New" is enabled.
  for (const char* caption : {"Save", "Delete", "Rename", "Add Image To Project", "Add File  To Project"})
    EXPECT_FALSE(Button(caption).isEnabled()) << caption;
  EXPECT_FALSE(Links.Inspector()->isEnabled());

  NewComment("3 wheel drive");
  // The name also becomes an XML element, as the check of the XML view shows, and such a name can
  // neither begin with a digit nor hold a space. Hence the underscore in front of the 3 and those
  // between the words.
  EXPECT_EQ(FromQ(Links.AdvEdit1()->text()), "_3_wheel_drive");
  EXPECT_EQ(FromQ(Links.AdvComboBox1()->currentText()), "_3_wheel_drive");
  EXPECT_TRUE(Button("Save").isEnabled());
  EXPECT_NE(FromQ(Links.XmlView()->toPlainText()).find("<_3_wheel_drive>"), std::string::npos);

  // A key event is sent because setText would bypass the edit's key handling. The refused key
  // brings one message and empties the whole name, not just the character.
  QKeyEvent slash(QEvent::KeyPress, Qt::Key_Slash, Qt::NoModifier, "/");
  QCoreApplication::sendEvent(Links.AdvEdit1(), &slash);
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Invalid character in Active Comment file name");
  EXPECT_TRUE(Links.AdvEdit1()->text().isEmpty());
}

TEST_F(ActiveLinks, SaveWritesTheFileAndPutsTheMarkerInOrBesideAComment) {
  // Column 16 lies right behind "control", which fills columns 9 to 15, and before the blank and
  // the closing brace.
  Open("program Robot;\n{ motor control }\nbegin\nend.\n", 2, 16);
  NewComment("motor");
  // The ampersand must be escaped in the file and come back plain: the checks below look at the
  // loaded value and at the raw bytes.
  Links.SetRowValue("Url", "http://x/?a=1&b=2");
  Button("Save").click();
  EXPECT_FALSE(Links.isVisible());
  EXPECT_EQ(Line(2), "{ motor control ac:motor }");
  EXPECT_TRUE(Editor.IsModified());
  EXPECT_TRUE(Listed("motor"));
  // At least one save is asked for; how many the window makes is left open.
  EXPECT_GE(ProjectSaves, 1);
  const std::string path = Folder.Path() + "motor.xml";
  ASSERT_TRUE(IsValidXML(path));
  TActiveComment saved;
  ASSERT_TRUE(LoadActiveComment(path, saved));
  EXPECT_EQ(saved.Name, "motor");
  EXPECT_EQ(saved.Value(saved.Attributes, "Url"), "http://x/?a=1&b=2");
  const std::string text = CommentFileText(path);
  // The count of line feeds fixes the layout of the file, one a reader of the loaded values could
  // not notice.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13) << text;
  EXPECT_NE(text.find("\t\t<Url>http://x/?a=1&amp;b=2</Url>\n"), std::string::npos) << text;

  // Outside a comment the marker comes with its own comment; an existing one is not repeated;
  // "motor2" does not hide "motor".
  Open("program Robot;\nbegin\nend.\n", 2, 6);
  NewComment("pump");
  Button("Save").click();
  EXPECT_EQ(Line(2), "begin //ac:pump");
  Open("program Robot;\n// ac:pump\nbegin\nend.\n", 3, 6);
  Select("pump");
  Button("Save").click();
  EXPECT_EQ(Line(3), "begin");
  // "ac:motor" is the beginning of "ac:motor2", so a plain substring search would find it here and
  // add nothing.
  Open("program Robot;\n// ac:motor2\nbegin\nend.\n", 3, 6);
  Select("motor");
  // The address set in the first part comes back from motor.xml with its plain ampersand.
  EXPECT_EQ(Links.RowValue("Url"), "http://x/?a=1&b=2");
  Button("Save").click();
  EXPECT_EQ(Line(3), "begin //ac:motor");
}

// The marker joins a comment only where text typed at the caret would be inside it; elsewhere it
// goes to the line's end, with its own "//" unless the line ends in a comment: the code stays.
TEST_F(ActiveLinks, TheMarkerJoinsACommentOnlyFromInsideIt) {
  struct TCase {
    const char* Line;
    int32_t Column;
    const char* Expected;
  };
  // Columns count from 1 and the caret stands before that column's character. The first line has
  // 18 characters, so 19 is behind its closing brace; in the second, 9 is just before the opening
  // one.
  const TCase cases[] = {
      {"  { Main program }", 19, "  { Main program } //ac:c0"},  // after a closed comment
      {"x := 1; { note }", 9, "x := 1; { note } //ac:c1"},       // before its opening
      {"(* note *)", 11, "(* note *) //ac:c2"},
      {"{ motor control }", 16, "{ motor control ac:c3 }"},
      {"x := 1; // note", 16, "x := 1; // note ac:c4"},  // a line comment runs to the end
      {"{ open", 7, "{ open ac:c5"},                     // closed on a later line
      {"x := 1;", 1, "x := 1; //ac:c6"},                 // the code stays in force
      {"x := 1; // note", 3, "x := 1; // note ac:c7"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(c.Line);
    // The lone brace on the third line closes the comment that "{ open" begins, so the program
    // after it is code again.
    Open("program Robot;\n" + std::string(c.Line) + "\n}\nbegin\nend.\n", 2, c.Column);
    QTest::mouseClick(&Button("New"), Qt::LeftButton);
    // Each case gets a name of its own, because the comments of earlier cases stay in the project.
    // Real clicks and keys are used, so the name and the Return pass through the edit's own
    // handling.
    QTest::keyClicks(Links.AdvEdit1(), QString("c%1").arg(i));
    QTest::keyClick(Links.AdvEdit1(), Qt::Key_Return);
    QTest::mouseClick(&Button("Save"), Qt::LeftButton);
    EXPECT_EQ(Line(2), c.Expected);
  }
}

TEST_F(ActiveLinks, DeleteAndRenameKeepFileMarkerAndProjectInStep) {
  const std::string motor = AddListed("motor", "", "", "None");
  AddListed("pump", "", "", "None");
  Open("program Robot;\nbegin //ac:motor\nend.\n", 1, 1);
  ASSERT_EQ(FromQ(Links.AdvComboBox1()->currentText()), "motor");

  // The new name belongs to a listed comment, so the rename must end in an error with the old file
  // still there.
  Button("Rename").click();
  Links.AdvEdit2()->setText("pump");
  Links.RenameBtnClick();
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "ShowError");
  EXPECT_TRUE(FileExists(motor));

  // The blank becomes an underscore as for a new comment. The rename has to reach four places: the
  // file's name, the name inside it, the project's list and the marker in the source.
  Links.AdvEdit2()->setText("drive unit");
  Links.RenameBtnClick();
  const std::string renamed = Folder.Path() + "drive_unit.xml";
  EXPECT_FALSE(FileExists(motor));
  TActiveComment comment;
  ASSERT_TRUE(LoadActiveComment(renamed, comment));
  EXPECT_EQ(comment.Name, "drive_unit");
  EXPECT_FALSE(Listed("motor"));
  EXPECT_TRUE(Listed("drive_unit"));
  EXPECT_EQ(Line(2), "begin //ac:drive_unit");

  // Opens the editor's own current text again, so the deletion starts from the renamed marker.
  Open(Editor.SrcEditor()->TextBytes(), 1, 1);
  Select("drive_unit");
  // The answer has to be set before the click, since the question is asked during it.
  Dialogs.Answer(mrYes);
  Button("Delete").click();
  EXPECT_EQ(Dialogs.Calls().back().Instruction, "Remove Active Comment from project?");
  // Deleting takes the comment out of the project and the source but leaves its file on disk.
  EXPECT_TRUE(FileExists(renamed));
  EXPECT_FALSE(Listed("drive_unit"));
  // The marker goes together with its slashes; the blank before them stays.
  EXPECT_EQ(Line(2), "begin ");
}

TEST_F(ActiveLinks, EditorEventsOverAMarker) {
  AddListed("web", "http://x/?a=1&b=2", "", "OpenUrl");
  AddListed("local", "file:///etc/passwd", "", "OpenUrl");
  AddListed("script", "javascript:alert(1)", "None", "OpenUrl");
  AddListed("plain", "", "", "None");
  // No file is made for "ghost", so its marker leads nowhere. The other four differ in the
  // address, the image or the left-click action.
  Open("program Robot;\n// ac:web ac:local ac:script ac:plain ac:ghost\nbegin\nend.\n", 1, 1);
  Links.hide();
  // The editor is shown because the clicks below need the pixel positions of a window that is laid
  // out.
  Editor.show();
  TEditorControl& control = *Editor.SrcEditor();
  const auto click = [&](const char* marker) {
    // Scintilla counts lines from 0, so 1 is the second line. Adding 4 to the marker's start skips
    // "ac:" and one letter: in "ac:web" it lands on the "e".
    const long position = control.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1UL) +
                          static_cast<long>(Line(2).find(marker)) + 4;
    const QPoint point(
        static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position)),
        static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)) +
            2);
    // As Qt reports them, the left button is still among the held buttons on the press and no
    // longer on the release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, point, control.viewport()->mapToGlobal(point), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::AltModifier);
      QCoreApplication::sendEvent(control.viewport(), &event);
    }
  };
  for (const char* marker : {"ac:web", "ac:local", "ac:script"}) click(marker);
  // All three comments ask to open their address, but only the http one is passed on; the file and
  // javascript addresses are dropped.
  EXPECT_EQ(Opened, std::vector<std::string>{"http://x/?a=1&b=2"});

  // An empty image and "None" mean none: hovering asks nothing.
  Links.EditorEvent(Editor, TfrmEditor::TActiveCommentEvent::Hover, "ac:plain");
  Links.EditorEvent(Editor, TfrmEditor::TActiveCommentEvent::Hover, "ac:script");
  EXPECT_TRUE(Dialogs.Calls().empty());
  Links.EditorEvent(Editor, TfrmEditor::TActiveCommentEvent::Hover, "ac:ghost");
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "AskYesNoCancel");
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Active Comment file was not found in search paths!");

  // Declining to add a missing image clears it and the preview that used it, on disk.
  const std::string pic = AddListed("pic", "", "missing.png", "OpenUrl");
  Dialogs.Answer(mrNo);
  Links.EditorEvent(Editor, TfrmEditor::TActiveCommentEvent::Hover, "ac:pic");
  EXPECT_EQ(Dialogs.Calls().back().Instruction,
            "Image file linked to this active comment was not found in search paths!");
  TActiveComment cleared;
  ASSERT_TRUE(LoadActiveComment(pic, cleared));
  EXPECT_EQ(cleared.Value(cleared.Attributes, "Image"), "");
  EXPECT_EQ(cleared.Value(cleared.Events, "OnMouseOver"), "None");
  // Only the preview is switched off with the image; the left-click action stays.
  EXPECT_EQ(cleared.Value(cleared.Events, "OnLeftClick"), "OpenUrl");

  // A linked file opens only as one of the project's other files.
  TActiveComment notes = EmptyActiveComment("notes");
  TActiveComment::SetValue(notes.Attributes, "File", "notes.txt");
  TActiveComment::SetValue(notes.Events, "OnDblClick", "OpenFile");
  ASSERT_TRUE(SaveActiveComment(notes, Folder.Path() + "notes.xml"));
  Project.FProject.AddFile(Folder.Path() + "notes.xml", false, -1, false, 0);
  Links.EditorEvent(Editor, TfrmEditor::TActiveCommentEvent::DoubleClick, "ac:notes");
  // Still the one address from the clicks above: notes.txt is not listed yet.
  EXPECT_EQ(Opened.size(), 1u);
  // The test never creates notes.txt on disk, so being listed in the project is what lets it open.
  Project.FProject.AddFile(Folder.Path() + "notes.txt", false, -1, false, 0);
  Links.EditorEvent(Editor, TfrmEditor::TActiveCommentEvent::DoubleClick, "ac:notes");
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[1], "file://" + Folder.Path() + "notes.txt");
}

TEST(ActiveCommentFiles, ADocumentTypeDeclarationResolvesNothing) {
  vel::testing::TScratchFolder folder;
  const std::string path = folder.Path() + "evil.xml";
  ASSERT_TRUE(WriteFileBytes(path,
                             "<!DOCTYPE evil [<!ENTITY leak SYSTEM \"file:///etc/hostname\">]>\n"
                             "<evil><Attributes><Url>&leak;</Url></Attributes><Events/></evil>\n"));
  TActiveComment comment;
  ASSERT_TRUE(LoadActiveComment(path, comment));
  // The file loads in spite of the declaration, and the reference stays in the value as the six
  // characters written; the entity is not replaced by a file's content.
  EXPECT_EQ(comment.Value(comment.Attributes, "Url"), "&leak;");
}

TEST_F(ActiveLinks, ClosingAsksOnlyAfterAnEditAndEscDiscardsIt) {
  const std::string motor = AddListed("motor", "http://old/", "", "None");
  Open("program Robot;\nbegin //ac:motor\nend.\n", 1, 1);
  Links.close();
  EXPECT_TRUE(Dialogs.Calls().empty());

  Links.show();
  Links.SetRowValue("Url", "http://new/");
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Escape hides the window without a question and puts the stored address back into the row.
  QCoreApplication::sendEvent(&Links, &escape);
  EXPECT_FALSE(Links.isVisible());
  EXPECT_TRUE(Dialogs.Calls().empty());
  EXPECT_EQ(Links.RowValue("Url"), "http://old/");

  Links.show();
  Links.SetRowValue("Url", "http://new/");
  // Unlike Escape, closing after an edit asks first, and Yes writes the change to disk, from where
  // it is read back below.
  Dialogs.Answer(mrYes);
  Links.close();
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Content, "Do you want to save changes to \"motor\"?");
  TActiveComment saved;
  ASSERT_TRUE(LoadActiveComment(motor, saved));
  EXPECT_EQ(saved.Value(saved.Attributes, "Url"), "http://new/");
}

TEST(ActiveCommentMarkers, WholeTokensOnly) {
  EXPECT_FALSE(HasActiveCommentMarker("// ac:motor2", "motor"));
  EXPECT_FALSE(HasActiveCommentMarker("// xac:motor", "motor"));
  EXPECT_TRUE(HasActiveCommentMarker("// ac:motor2 ac:motor", "motor"));
  EXPECT_TRUE(HasActiveCommentMarker("{ac:motor}", "motor"));
  // Only the last marker goes, with its slashes. The longer name before it is untouched, and so is
  // the blank between them.
  EXPECT_EQ(RemoveActiveCommentMarker("x := 1; //ac:motor2 //ac:motor", "motor"), "x := 1; //ac:motor2 ");
  // A marker inside a brace comment is recognised by the check above, yet this removal leaves it
  // in the text.
  EXPECT_EQ(RemoveActiveCommentMarker("{ ac:motor }", "motor"), "{ ac:motor }");
}

}  // namespace
}  // namespace vel::ide
