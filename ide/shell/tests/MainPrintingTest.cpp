// Printing, the preview's page set-up, the HTML export and the window list over the example
// opened in the main window.
#include "ide/shell/MainPrinting.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/HtmlExport.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/PrintPreview.h"
#include "ide/shell/WindowList.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "platform/FileNames.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Works on the example's unit in a real main window: page set-up and PDF printing in one test,
// HTML export and the window list in the other. SetUp opens the copy and keeps its active editor,
// which both tests use as their source. Output goes to the scratch folder, where the tests look
// for it.
class MainPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    Window = OpenBlinkCopy(Folder.Path());
    Window->show();
    Editor = Window->Files().GetActiveEditor();
    ASSERT_NE(Editor, nullptr);
  }

  vel::testing::TScratchFolder Folder;
  // Declared before Scope and Window, so the recorder is still there when those two are destroyed.
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
  TfrmEditor* Editor = nullptr;
};

TEST_F(MainPrinting, SetsUpThePagesAndPrintsTheUnitToPdf) {
  TfrmPrintPreview& preview = Window->Printing().Preview();
  Window->Printing().PreparePrint(*Editor);
  EXPECT_EQ(FromQ(preview.AdvEdit1->text()), "Blink.vrsc");
  preview.CheckBox1->setChecked(false);
  preview.ApplyPrintOptions();
  EXPECT_TRUE(preview.Printer().Header.empty());
  EXPECT_TRUE(preview.Printer().Footer.empty());
  // No ApplyPrintOptions call follows: ticking the box must fill header and footer by itself.
  preview.CheckBox1->setChecked(true);
  ASSERT_EQ(preview.Printer().Header.size(), 4U);
  EXPECT_EQ(preview.Printer().Header[2].Left, "Blink.vrsc");
  ASSERT_EQ(preview.Printer().Footer.size(), 3U);
  EXPECT_EQ(preview.Printer().Footer[1].Center, "$PAGENUM$/$PAGECOUNT$");
  EXPECT_EQ(preview.Printer().Footer[1].Right, "Velloran by Quarnex");

  // Steps are 10 and the floor is 10: 15 goes down to 10, stays there at the next step, and one
  // step up gives 20.
  preview.SetZoom(15);
  preview.ZoomOut();
  EXPECT_EQ(preview.Zoom(), 10);
  preview.ZoomOut();
  EXPECT_EQ(preview.Zoom(), 10);
  preview.ZoomIn();
  EXPECT_EQ(preview.Zoom(), 20);

  TSourcePrinter& printer = preview.Printer();
  // PDF output to a file needs no installed printer.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(ToQ(Folder.Path() + "Blink.pdf"));
  EXPECT_EQ(printer.PrintLines(*Editor->SrcEditor()), 1);
  EXPECT_TRUE(FileExists(Folder.Path() + "Blink.pdf"));
  EXPECT_FALSE(preview.Printing());
  EXPECT_FALSE(preview.AbortRequested());
}

TEST_F(MainPrinting, ExportsTheUnitAsEscapedHtmlAndListsTheToolWindows) {
  // The line holds each character that has to be escaped: both angle brackets, the ampersand and
  // the quote.
  Editor->SrcEditor()->ReplaceLineText(1, "{ a<b> & \"c\" }");
  const std::string html = Window->Printing().CodeToHtml();
  EXPECT_EQ(html, Folder.Path() + "Blink.html");
  const std::string text = vel::testing::ReadFileText(html);
  EXPECT_NE(text.find("{ a&lt;b&gt; &amp; &quot;c&quot; }"), std::string::npos) << text;
  EXPECT_EQ(text.find("a<b>"), std::string::npos);
  EXPECT_NE(text.find("<title>" + Folder.Path() + "Blink.vrsc</title>"), std::string::npos);
  // The exported file is also opened in an editor of the main window.
  EXPECT_NE(Window->Files().FindEditor(html), nullptr);
  EXPECT_EQ(EscapeHtml("<>"), "&lt;&gt;");

  // A dock with this title must be left out of the list, whatever its letter case, hence the
  // toLower below.
  auto* editors = new QDockWidget("editors", Window.get());
  Window->addDockWidget(Qt::LeftDockWidgetArea, editors);
  TfrmWindowList list(*Window);
  list.FillList();
  ASSERT_GT(list.lvWindows->topLevelItemCount(), 2);
  for (int row = 0; row < list.lvWindows->topLevelItemCount(); ++row)
    EXPECT_NE(list.lvWindows->topLevelItem(row)->text(0).toLower(), "editors");
  // Without a current row there is nothing to show, so OK is disabled until a row is chosen again.
  list.lvWindows->setCurrentItem(nullptr);
  EXPECT_FALSE(list.btnOk->isEnabled());
  list.lvWindows->setCurrentItem(list.lvWindows->topLevelItem(0));
  EXPECT_TRUE(list.btnOk->isEnabled());
  // Confirming shows the chosen window and accepts the dialog.
  list.OkClick();
  EXPECT_TRUE(list.Selected()->isVisible());
  EXPECT_EQ(list.result(), QDialog::Accepted);
  EXPECT_TRUE(Dialogs.Calls().empty());
}

}  // namespace
}  // namespace vel::ide
