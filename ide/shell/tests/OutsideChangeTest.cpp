// A unit of the shipped example changed on disk while its editor is open in the main window, and
// the marks of two open projects saved on exit: typed into the focused editor, the questions
// answered on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/common/TaskDialog.h"
#include "ide/common/tests/FocusWait.h"
#include "ide/debugger/windows/BreakPoints.h"
#include "ide/editor/Bookmarks.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/Options.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMarks.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "platform/FileDates.h"
#include "platform/Text.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

namespace fs = std::filesystem;

// Answers the modal windows as they show, one step each: a question by the button of its answer,
// another window by its own step. The texts of the questions are kept; an unexpected window is
// answered No (or rejected) and counted.
class TScreenAnswers {
 public:
  using TStep = std::function<void(QDialog& window)>;

  TScreenAnswers() {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
    FTimer.start();
  }
  void Expect(int modalResult) {
    FSteps.push_back([modalResult](QDialog& window) { Press(window, modalResult); });
  }
  void Expect(TStep step) { FSteps.push_back(std::move(step)); }
  bool Done() const { return FSteps.empty(); }
  const std::vector<std::string>& Questions() const { return FQuestions; }
  int Unexpected() const { return FUnexpected; }

 private:
  static void Press(QDialog& window, int modalResult) {
    auto* question = dynamic_cast<TTaskDialog*>(&window);
    if (question != nullptr && question->Button(modalResult) != nullptr)
      QTest::mouseClick(question->Button(modalResult), Qt::LeftButton);
    else if (question == nullptr && modalResult == mrOk)
      QTest::keyClick(&window, Qt::Key_Return);
    else
      window.reject();
  }
  void Tick() {
    auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (window == nullptr || !window->isVisible() || window == FLast) return;
    FLast = window;
    if (auto* question = dynamic_cast<TTaskDialog*>(window)) {
      std::string texts = FromQ(question->windowTitle());
      for (const QLabel* label : question->findChildren<QLabel*>()) texts += "|" + FromQ(label->text());
      FQuestions.push_back(texts);
    }
    if (FSteps.empty()) {
      ++FUnexpected;
      FQuestions.push_back("unexpected: " + FromQ(window->windowTitle()));
      Press(*window, mrNo);
      return;
    }
    const TStep step = std::move(FSteps.front());
    FSteps.pop_front();
    step(*window);
  }

  QTimer FTimer;
  std::deque<TStep> FSteps;
  std::vector<std::string> FQuestions;
  int FUnexpected = 0;
  QPointer<QDialog> FLast;
};

class OutsideChange : public ::testing::Test {
 protected:
  OutsideChange() {
    fs::create_directories(ProgramFolder());
    for (const char* name : {"Defs", "Uses"})
      fs::create_symlink(std::string(VEL_BIN_DIR) + "/" + name, ProgramFolder() + name);
    fs::create_directories(Folder.Path() + "Blink");
    CopyBlinkExample(Folder.Path() + "Blink/");
  }
  ~OutsideChange() override {
    Window.reset();
    fs::current_path(fs::temp_directory_path());
  }

  std::string ProgramFolder() const { return Folder.Path() + "prog/"; }
  std::string Unit() const { return Folder.Path() + "Blink/Blink.vrsc"; }
  // The main window over the files, shown; its checks of the active editor's file are counted.
  void Show(const std::vector<std::string>& files) {
    Window = CreateMainWindow(ProgramFolder(), files);
    Checks = 0;
    Window->CheckEditorFileChange = [this, check = Window->CheckEditorFileChange] {
      ++Checks;
      check();
    };
    Window->show();
  }
  void Open() {
    Show({Folder.Path() + "Blink/Blink.vrprj"});
    ASSERT_NE(Editor(), nullptr);
    Focus();
  }
  // The main window active and the editor focused, as after a click into the text.
  void Focus() { ASSERT_TRUE(testing::WaitForFocus(Control())); }
  // A key that opens a modal window, answered by the steps given before.
  void KeyToModal(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Key(key, modifiers);
    ASSERT_TRUE(vel::testing::WaitForState([this] { return Answers.Done(); }));
    Focus();
  }
  TfrmEditor* Editor() const { return Window->Files().GetActiveEditor(); }
  TEditorControl& Control() const { return *Editor()->SrcEditor(); }
  // "If Opened Source File Is Externally Modified" chosen in the options window.
  void ChoosePolicy(int policy) {
    Answers.Expect([policy](QDialog& window) {
      auto* options = dynamic_cast<TfrmOptions*>(&window);
      ASSERT_NE(options, nullptr);
      options->RadioGroup1->button(policy)->click();
      options->btnOK->click();
    });
    KeyToModal(Qt::Key_F12, Qt::AltModifier);
    EXPECT_EQ(Editor()->ExternalChangePolicy, policy);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(&Control(), key, modifiers);
  }
  // The file written outside with a date of its own (dates have a resolution of two seconds).
  void WriteOutside(const std::string& bytes) const {
    const int32_t age = FileAge(Unit());
    WriteFileBytes(Unit(), bytes);
    FileSetDate(Unit(), (age & 0x1F) >= 4 ? age - 4 : age + 4);
  }
  std::string Disk() const {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(Unit(), bytes));
    return bytes;
  }
  // Waits until the main window has checked the active editor's file three times more.
  void LetTheCheckRun() {
    const int seen = Checks;
    ASSERT_TRUE(vel::testing::WaitForState([&] { return Checks >= seen + 3; }));
  }

  vel::testing::TScratchFolder Folder;
  std::unique_ptr<TfrmMain> Window;
  TScreenAnswers Answers;
  int Checks = 0;
};

TEST_F(OutsideChange, TypingIsAskedAboutUnderEveryPolicy) {
  struct TCase {
    const char* Name;
    int Policy;
    int Answer;
  };
  const TCase cases[] = {
      {"prompt, no", ecAsk, mrNo},      {"prompt, yes", ecAsk, mrYes},  {"reload, no", ecReload, mrNo},
      {"reload, yes", ecReload, mrYes}, {"ignore, no", ecIgnore, mrNo}, {"ignore, yes", ecIgnore, mrYes},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::copy_file(std::string(VEL_SOURCE_DIR) + "/examples/Blink/Blink.vrsc", Unit(),
                  fs::copy_options::overwrite_existing);
    Open();
    ChoosePolicy(c.Policy);
    Key(Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(&Control(), "{typed}");
    const std::string typed = Control().TextBytes();
    const std::string outside = "{outside}" + Disk();
    WriteOutside(outside);
    Answers.Expect(c.Answer);
    ASSERT_TRUE(vel::testing::WaitForState([this] { return Answers.Done(); }));
    Focus();
    EXPECT_NE(Answers.Questions().back().find("|File \"Blink.vrsc\" has changed|"), std::string::npos)
        << Answers.Questions().back();
    LetTheCheckRun();  // asked once
    EXPECT_EQ(Answers.Unexpected(), 0);
    if (c.Answer == mrNo) {
      EXPECT_EQ(Control().TextBytes(), typed);
      EXPECT_TRUE(Editor()->IsModified());
      Key(Qt::Key_S, Qt::ControlModifier);
      EXPECT_EQ(Disk(), typed);
    } else {
      EXPECT_EQ(Control().TextBytes(), outside);
      EXPECT_FALSE(Editor()->IsModified());
      Key(Qt::Key_Z, Qt::ControlModifier);  // the typing comes back
      EXPECT_EQ(Control().TextBytes(), typed);
    }
    Window.reset();
  }
}

// Two files typed into and both changed outside: the question comes for the file in front, then
// for the other when Ctrl+Tab brings it to the front, each answered on its own and never again;
// Close All then asks the save question once, and its group answer writes or drops what is left
// typed in both.
TEST_F(OutsideChange, TwoTypedFilesAreAskedAboutOneByOneAndSavedByTheGroupAnswer) {
  const std::string notes = Folder.Path() + "Blink/Notes.txt";
  const auto writeOutside = [](const std::string& path, const std::string& bytes) {
    const int32_t age = FileAge(path);
    WriteFileBytes(path, bytes);
    FileSetDate(path, (age & 0x1F) >= 4 ? age - 4 : age + 4);
  };
  struct TCase {
    const char* Name;
    int Unit;   // the answer for the unit in front
    int Notes;  // and for the notes, once in front
    int Group;  // "Yes to All" or "No to All" on Close All
  };
  const TCase cases[] = {
      {"no, no, yes to all", mrNo, mrNo, mrYesToAll},
      {"no, no, no to all", mrNo, mrNo, mrNoToAll},
      {"yes, no, yes to all", mrYes, mrNo, mrYesToAll},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::copy_file(std::string(VEL_SOURCE_DIR) + "/examples/Blink/Blink.vrsc", Unit(),
                  fs::copy_options::overwrite_existing);
    WriteFileBytes(notes, "notes\n");
    Show({Folder.Path() + "Blink/Blink.vrprj", notes});
    ASSERT_NE(Window->Files().FindEditor(notes), nullptr);
    // Typed into both, the unit last, so it is in front.
    std::map<std::string, std::string> typed;
    for (const std::string& file : {notes, Unit()}) {
      Window->Files().ActivateEditor(file);
      Focus();
      Key(Qt::Key_Home, Qt::ControlModifier);
      QTest::keyClicks(&Control(), "{typed}");
      typed[file] = Control().TextBytes();
    }
    const std::map<std::string, std::string> outside{{Unit(), "{outside}" + Disk()},
                                                     {notes, "{outside} notes\n"}};
    for (const auto& [file, bytes] : outside) writeOutside(file, bytes);

    const std::size_t before = Answers.Questions().size();  // the earlier cases'
    const auto asked = [this, before] { return Answers.Questions().size() - before; };
    Answers.Expect(c.Unit);
    ASSERT_TRUE(vel::testing::WaitForState([this] { return Answers.Done(); }));
    Focus();
    LetTheCheckRun();  // the notes are not asked about while the unit is in front
    EXPECT_EQ(asked(), 1u) << ::testing::PrintToString(Answers.Questions());
    Answers.Expect(c.Notes);
    Key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(vel::testing::WaitForState([this] { return Answers.Done(); }));
    Focus();
    EXPECT_EQ(Editor()->FileName, notes);
    Key(Qt::Key_Tab, Qt::ControlModifier);  // back to the unit: no second question
    LetTheCheckRun();
    EXPECT_EQ(Answers.Unexpected(), 0);
    ASSERT_EQ(asked(), 2u) << ::testing::PrintToString(Answers.Questions());
    EXPECT_NE(Answers.Questions()[before].find("\"Blink.vrsc\" has changed"), std::string::npos);
    EXPECT_NE(Answers.Questions()[before + 1].find("\"Notes.txt\" has changed"), std::string::npos);

    // What each editor holds: its typing after "No", the file's new text after "Yes".
    const std::map<std::string, int> answers{{Unit(), c.Unit}, {notes, c.Notes}};
    std::map<std::string, std::string> expected;
    for (const auto& [file, answer] : answers) {
      TfrmEditor* editor = Window->Files().FindEditor(file);
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->SrcEditor()->TextBytes(), answer == mrNo ? typed[file] : outside.at(file)) << file;
      expected[file] = answer == mrNo && c.Group == mrYesToAll ? typed[file] : outside.at(file);
    }
    const bool typing = c.Unit == mrNo || c.Notes == mrNo;  // something is left to save
    if (typing) Answers.Expect(c.Group);
    Key(Qt::Key_F4, Qt::ShiftModifier | Qt::ControlModifier);  // Close All
    ASSERT_TRUE(vel::testing::WaitForState([this] { return Answers.Done(); }));
    EXPECT_TRUE(Window->Files().Editors().empty());
    EXPECT_EQ(Answers.Unexpected(), 0);
    EXPECT_EQ(asked(), typing ? 3u : 2u) << ::testing::PrintToString(Answers.Questions());
    for (const auto& [file, bytes] : expected) EXPECT_EQ(vel::testing::ReadFileText(file), bytes) << file;
    Window.reset();
  }
}

// A longer unit, scrolled, with a bookmark and a breakpoint on the caret's line.
TEST_F(OutsideChange, AReloadKeepsCaretTopLineAndMarksAndIsOneUndoStep) {
  std::string longer = Disk();
  for (int i = 14; i <= 80; ++i) longer += "// line " + std::to_string(i) + "\n";
  WriteFileBytes(Unit(), longer);
  struct TCase {
    const char* Name;
    int Policy;
    int Answer;    // 0: no question
    int Inserted;  // lines the outside change only inserts above the marks
  };
  const TCase cases[] = {
      {"reload", ecReload, 0, 0},
      {"prompt, yes", ecAsk, mrYes, 0},
      {"reload, lines inserted above", ecReload, 0, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFileBytes(Unit(), longer);
    Open();
    ChoosePolicy(c.Policy);
    // Down to the end and back up to line 40: the text stays scrolled.
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Down, Qt::NoModifier, 79);
    Key(Qt::Key_Up, Qt::NoModifier, 40);
    Key(Qt::Key_Right, Qt::NoModifier, 3);
    Answers.Expect(mrOk);  // the bookmark window
    KeyToModal(Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    Key(Qt::Key_F5);
    ASSERT_EQ(Control().BookMarkLine(0), 40);
    ASSERT_EQ(Editor()->FindBreakpoint(40), 40);
    const int32_t top = Control().TopRow();
    ASSERT_GT(top, 1);

    // Lines changed above and below the marks and added at the end keep the marks on their
    // lines; lines only inserted above move them down with their text.
    std::string outside = longer;
    for (int i = 0; i < c.Inserted; ++i) outside.insert(outside.find("begin"), "{new}\n");
    if (c.Inserted == 0) {
      outside.replace(outside.find("begin"), 5, "begin {outside}");
      outside.replace(outside.find("// line 70"), 10, "// line seventy");
      outside += "// added\n";
    }
    WriteOutside(outside);
    if (c.Answer != 0) Answers.Expect(c.Answer);
    ASSERT_TRUE(vel::testing::WaitForState([&] { return Control().TextBytes() != longer; }));
    LetTheCheckRun();
    Focus();
    EXPECT_EQ(Answers.Unexpected(), 0);
    EXPECT_EQ(Control().TextBytes(), outside);
    EXPECT_FALSE(Editor()->IsModified());
    EXPECT_EQ(Control().CaretLine(), 40);
    EXPECT_EQ(Control().CaretColumn(), 4);
    EXPECT_EQ(Control().TopRow(), top);
    const int32_t markLine = 40 + c.Inserted;
    EXPECT_EQ(Control().BookMarkLine(0), markLine);
    EXPECT_EQ(Editor()->FindBreakpoint(markLine), markLine);
    const TfrmBookmarks& bookmarks = Window->Marks().Bookmarks();
    ASSERT_EQ(bookmarks.Rows().Count(), 1);
    EXPECT_EQ(bookmarks.Rows().Row(0).Line, markLine);
    const TfrmBreakPoints& breakpoints = Window->Marks().BreakPoints();
    ASSERT_EQ(breakpoints.Rows().Count(), 1);
    EXPECT_EQ(breakpoints.Rows().Row(0).Line, markLine);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Control().TextBytes(), longer);
    EXPECT_EQ(Control().BookMarkLine(0), 40);
    EXPECT_EQ(bookmarks.Rows().Row(0).Line, 40);
    EXPECT_EQ(Editor()->FindBreakpoint(40), 40);
    EXPECT_EQ(breakpoints.Rows().Row(0).Line, 40);
    Window.reset();
  }
}

// Blink's marks are saved, then it gets another bookmark and a second project becomes the
// active one beside it; on exit Blink alone is saved: its files hold Blink's marks, the one
// made before the switch too, and none of the active project's.
TEST_F(OutsideChange, SavingAnotherProjectKeepsItsOwnMarks) {
  fs::create_directories(Folder.Path() + "Other");
  const std::string example = std::string(VEL_SOURCE_DIR) + "/examples/Blink/";
  fs::copy_file(example + "Blink.vrsc", Folder.Path() + "Other/Other.vrsc");
  WriteFileBytes(
      Folder.Path() + "Other/Other.vrprj",
      StringReplaceAll(vel::testing::ReadFileText(example + "Blink.vrprj"), "Blink.vrsc", "Other.vrsc"));
  Open();
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_Down, Qt::NoModifier, 6);
  Answers.Expect(mrOk);
  KeyToModal(Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
  Key(Qt::Key_F5);
  Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);  // Save Project
  const std::string bmk = vel::testing::ReadFileText(Folder.Path() + "Blink/Blink.bmk");
  const std::string brk = vel::testing::ReadFileText(Folder.Path() + "Blink/Blink.brk");
  ASSERT_NE(bmk.find("<Line>7</Line>"), std::string::npos) << bmk;
  ASSERT_NE(brk.find("<Line>7</Line>"), std::string::npos) << brk;
  Key(Qt::Key_Down, Qt::NoModifier, 2);
  Answers.Expect(mrOk);
  KeyToModal(Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);  // Blink is modified

  // Side by side, as a dropped project file opens.
  ASSERT_EQ(Window->Projects().OpenProject(Folder.Path() + "Other/Other.vrprj", {.CloseOthers = false}), 0);
  ASSERT_EQ(Window->Projects().ProjectManager().Projects().size(), 2u);
  ASSERT_EQ(Window->Projects().ProjectManager().ActiveProject()->ProjectFileName,
            Folder.Path() + "Other/Other.vrprj");
  Focus();
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_Down, Qt::NoModifier, 2);
  Answers.Expect(mrOk);
  KeyToModal(Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
  Key(Qt::Key_F5);
  ASSERT_EQ(Window->Marks().Bookmarks().Rows().Count(), 1);

  Answers.Expect(mrYes);  // Blink
  Answers.Expect(mrNo);   // the other project
  QTest::keyClick(&Control(), Qt::Key_X, Qt::AltModifier);
  ASSERT_TRUE(vel::testing::WaitForState([this] { return !Window->isVisible(); }));
  EXPECT_EQ(Answers.Unexpected(), 0);
  ASSERT_EQ(Answers.Questions().size(), 2u) << ::testing::PrintToString(Answers.Questions());
  EXPECT_NE(Answers.Questions()[0].find("\"Blink.vrprj\"?"), std::string::npos) << Answers.Questions()[0];
  EXPECT_NE(Answers.Questions()[1].find("\"Other.vrprj\"?"), std::string::npos) << Answers.Questions()[1];
  // Blink's second bookmark, made before the switch, is saved with it; nothing of Other's.
  const std::string saved = vel::testing::ReadFileText(Folder.Path() + "Blink/Blink.bmk");
  EXPECT_EQ(saved.find("Other"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<Line>7</Line>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<Line>9</Line>"), std::string::npos) << saved;
  EXPECT_EQ(vel::testing::ReadFileText(Folder.Path() + "Blink/Blink.brk"), brk);
  EXPECT_FALSE(fs::exists(Folder.Path() + "Other/Other.bmk"))
      << vel::testing::ReadFileText(Folder.Path() + "Other/Other.bmk");
}

}  // namespace
}  // namespace vel::ide
