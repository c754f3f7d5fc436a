// Regenerating a display project keeps what the user typed into the generated units: a line in
// the main loop and one in the driver's Start_TP outlive the next "Generate Vistel Code", while a
// button moved in between reaches the driver.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "designer/canvas/DiagramControl.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/tests/DesignerMainFixture.h"
#include "tests/support/DesignerGeneration.h"

namespace vel::ide::testing {
namespace {

class Regeneration : public DesignerMainFixture {
 protected:
  // The designer's own task dialogs are answered with their default button, their titles kept.
  void AnswerTaskDialogs() {
    auto* timer = new QTimer(Window.get());
    QObject::connect(timer, &QTimer::timeout, [this] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        Titles.push_back(dialog->windowTitle().toStdString());
        QTest::keyClick(dialog, Qt::Key_Return);
      }
    });
    timer->start(50);
  }
  // Opens the unit and types the text on a new line below the first line holding the anchor after
  // the last line holding `section`, as the user does in its editor.
  void TypeLineBelow(const std::string& file, const std::string& section, const std::string& anchor,
                     const std::string& text) {
    Window->Files().OpenFile(file);
    TfrmEditor* editor = Window->Files().FindEditor(file);
    ASSERT_NE(editor, nullptr);
    TEditorControl& control = *editor->SrcEditor();
    const std::string bytes = control.TextBytes();
    const std::size_t at = bytes.find(anchor, bytes.rfind(section));
    ASSERT_NE(at, std::string::npos) << bytes;
    control.SetCaret(1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n')),
                     1000);
    control.setFocus();
    QTest::keyClick(&control, Qt::Key_Return);
    QTest::keyClicks(&control, QString::fromStdString(text));
  }
  std::vector<std::string> Titles;
};

TEST_F(Regeneration, UserLinesOutliveTheNextGeneration) {
  AnswerTaskDialogs();
  NewDesignerProject("Velloran_HX8347D_320x240");
  designer::TQnDiagram& screen = *ActiveScreen()->QnDiagram();
  Drop(screen, "Button", QPoint(60, 50));
  Trigger("actGenerateCode");
  Trigger("actSaveAll");

  const std::string main = Folder.Path() + "Demo_main.vrsc";
  const std::string driver = Folder.Path() + "Demo_driver.vrsc";
  TypeLineBelow(main, "while (TRUE) do", "Check_TP();", "// kept by the user");
  TypeLineBelow(driver, "procedure Start_TP();", "InitializeTouchPanel();", "// kept in Start_TP");
  Trigger("actSaveAll");

  Window->Designer().ShowDesigner();
  screen.Select(screen.Object(0));
  SetRow("Left", "150");
  Trigger("actGenerateCode");
  Trigger("actSaveAll");
  EXPECT_NE(vel::testing::ReadFileText(main).find("// kept by the user"), std::string::npos)
      << vel::testing::ReadFileText(main);
  const std::string driverText = vel::testing::ReadFileText(driver);
  const std::size_t startTP = driverText.rfind("procedure Start_TP();");
  ASSERT_NE(startTP, std::string::npos) << driverText;
  EXPECT_NE(driverText.find("// kept in Start_TP", startTP), std::string::npos) << driverText;
  const std::size_t left = driverText.find("Button1.Left");
  ASSERT_NE(left, std::string::npos) << driverText;
  EXPECT_NE(driverText.substr(left, driverText.find('\n', left) - left).find(":= 150;"), std::string::npos)
      << driverText;
  for (const auto& call : Dialogs.Calls()) EXPECT_EQ(call.Kind, "ShowInformation") << call.Instruction;
  EXPECT_EQ(Titles, std::vector<std::string>{"Code merged."});
}

// A design that cannot be saved (its file a link leading out of the project) is named once, with
// the reason; the project file, written whole, is not blamed.
TEST_F(Regeneration, AFailedDesignSaveNamesTheDesignAlone) {
  AnswerTaskDialogs();
  NewDesignerProject("Velloran_HX8347D_320x240");
  Trigger("actSaveAll");
  vel::testing::TScratchFolder outside;
  const std::string theirs = outside.Write("theirs.vistel", "theirs");
  const std::string design = Folder.Path() + "Demo.vistel";
  std::filesystem::remove(design);
  std::filesystem::create_symlink(theirs, design);
  designer::TQnDiagram& screen = *ActiveScreen()->QnDiagram();
  Drop(screen, "Button", QPoint(60, 50));
  const std::size_t told = Dialogs.Calls().size();
  Trigger("actSaveAll");
  std::vector<std::string> errors;
  for (std::size_t i = told; i < Dialogs.Calls().size(); ++i)
    if (Dialogs.Calls()[i].Kind == "ShowError")
      errors.push_back(Dialogs.Calls()[i].Instruction + ": " + Dialogs.Calls()[i].Content);
  EXPECT_EQ(errors, std::vector<std::string>{"Cannot save the designer project: The file " + design +
                                             " could not be written: a link leading outside its folder."});
  EXPECT_EQ(vel::testing::ReadFileText(theirs), "theirs");
}

// "Generate Vistel Code" with the History folder, or a file of it, a link leading out of the
// project: the file outside keeps its bytes, and a message names the link.
TEST_F(Regeneration, HistoryLinksLeadingOutsideAreNotWrittenThrough) {
  AnswerTaskDialogs();
  NewDesignerProject("Velloran_HX8347D_320x240");
  Trigger("actGenerateCode");
  Trigger("actSaveAll");
  const std::string history = Folder.Path() + "History";
  ASSERT_TRUE(std::filesystem::is_directory(history + "/Generated"));
  const struct {
    std::string Link;
    bool Folder;
  } cases[] = {{"History", true},
               {"History/Generated/Demo_main.vrsc", false},
               {"History/Modified/Demo_main.vrsc", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Link);
    vel::testing::TScratchFolder outside;
    const std::string target = c.Folder ? outside.Path() + "History" : outside.Path() + "Demo_main.vrsc";
    if (c.Folder) {
      std::filesystem::rename(history, target);
    } else {
      outside.Write("Demo_main.vrsc", "outside\r\n");
      std::filesystem::remove(Folder.Path() + c.Link);
    }
    std::filesystem::create_symlink(target, Folder.Path() + c.Link);
    const std::string watched = c.Folder ? target + "/Generated/Demo_main.vrsc" : target;
    const std::string before = vel::testing::ReadFileText(watched);
    Trigger("actGenerateCode");
    EXPECT_EQ(vel::testing::ReadFileText(watched), before);
    bool named = false;
    for (int row = 0; row < Window->BuildStatus().RowCount(); ++row)
      named = named || Window->BuildStatus().RowMessage(row)->Text.find(
                           c.Link + " is a link leading outside its folder") != std::string::npos;
    EXPECT_TRUE(named);
    std::filesystem::remove(Folder.Path() + c.Link);
    if (c.Folder)
      std::filesystem::rename(target, history);
    else
      std::filesystem::copy_file(history + "/OldGenerated/Demo_main.vrsc", Folder.Path() + c.Link);
  }
}

}  // namespace
}  // namespace vel::ide::testing
