// Regenerating a display project keeps what the user typed into the generated units: a line in
// the main loop outlives the next "Generate Vistel Code", while a button moved in between reaches
// the driver.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <algorithm>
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
  Window->Files().OpenFile(main);
  TfrmEditor* editor = Window->Files().FindEditor(main);
  ASSERT_NE(editor, nullptr);
  TEditorControl& control = *editor->SrcEditor();
  const std::string text = control.TextBytes();
  const std::size_t call = text.find("Check_TP();");
  ASSERT_NE(call, std::string::npos) << text;
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + call, '\n'));
  control.SetCaret(line, 1000);
  control.setFocus();
  QTest::keyClick(&control, Qt::Key_Return);
  QTest::keyClicks(&control, "// kept by the user");
  Trigger("actSaveAll");

  Window->Designer().ShowDesigner();
  screen.Select(screen.Object(0));
  SetRow("Left", "150");
  Trigger("actGenerateCode");
  Trigger("actSaveAll");
  EXPECT_NE(vel::testing::ReadFileText(main).find("// kept by the user"), std::string::npos)
      << vel::testing::ReadFileText(main);
  const std::string driver = vel::testing::ReadFileText(Folder.Path() + "Demo_driver.vrsc");
  const std::size_t left = driver.find("Button1.Left");
  ASSERT_NE(left, std::string::npos) << driver;
  EXPECT_NE(driver.substr(left, driver.find('\n', left) - left).find(":= 150;"), std::string::npos) << driver;
  for (const auto& call : Dialogs.Calls()) EXPECT_EQ(call.Kind, "ShowInformation") << call.Instruction;
  EXPECT_EQ(Titles, std::vector<std::string>{"Code merged."});
}

}  // namespace
}  // namespace vel::ide::testing
