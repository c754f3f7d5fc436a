/*
 * Checks how the tabbed container opens, labels and closes its pages, using real files in a
 * scratch folder. OpenEditor turns a path into a tab whose editor kind follows from the extension,
 * and the tab picture then tracks whether the text is modified. Closing starts from the tab
 * widget's own signal: an editor tab goes through OnCloseQuery if that is set, and the start page
 * through its separate hook. The fixture declares the folder first, so the container is gone
 * before the folder is.
 */
#include "ide/editor/EditorContainer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QTabWidget>
#include <string>

#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

class EditorContainer : public ::testing::Test {
 protected:
  vel::testing::TScratchFolder FFolder;
  TfrmEditorContainer FContainer;
};

TEST_F(EditorContainer, HighlighterAndPictureByExtension) {
  struct TCase {
    const char* Name;
    THighlighterKind Kind;
  };
  // All files get the same content, so only the extension can account for the difference. Upper
  // case "VRSC" counts as the lower case form does.
  const TCase cases[] = {
      {"Main", THighlighterKind::Pascal},  // no extension counts as a unit
      {"Main.VRSC", THighlighterKind::Pascal},
      {"defs.h", THighlighterKind::Cpp},
      {"notes.txt", THighlighterKind::None},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TfrmEditor* editor = FContainer.OpenEditor(FFolder.Write(c.Name, "unit Main;\r\n"), 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->HighlighterKind(), c.Kind);
    EXPECT_FALSE(editor->IsPicture);
    EXPECT_EQ(FContainer.Caption(*editor), c.Name);
    EXPECT_EQ(FContainer.GetActiveEditor(), editor);  // a new tab comes to the front
  }
  EXPECT_EQ(FContainer.PageCount(), 4);
}

TEST_F(EditorContainer, MissingFileStartsModifiedAndTheTabFollowsItsState) {
  TfrmEditor* editor = FContainer.OpenEditor(FFolder.Path() + "New.vrsc", 0);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->IsModified());
  EXPECT_EQ(FContainer.ImageIndex(*editor), iiModified);
  // False is the good result here: the file has been saved, and the tab picture changes to
  // unmodified.
  ASSERT_FALSE(editor->SaveToFile(editor->FileName));
  EXPECT_EQ(FContainer.ImageIndex(*editor), iiUnmodified);
  // Nothing tells the container about this edit, so the picture must follow the control's own
  // change of state.
  editor->SrcEditor()->ReplaceLineText(1, "unit Changed;");
  EXPECT_EQ(FContainer.ImageIndex(*editor), iiModified);
}

TEST_F(EditorContainer, PictureAndUnreadablePicture) {
  const std::string png = FFolder.Path() + "Logo.png";
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(png)));
  TfrmEditor* picture = FContainer.OpenEditor(png, 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->IsPicture);
  EXPECT_FALSE(picture->IsModified());
  EXPECT_EQ(picture->HighlighterKind(), THighlighterKind::None);
  EXPECT_EQ(FContainer.Caption(*picture), "Logo.png");

  // The extension selects the picture path, but the content cannot be decoded. The caller gets
  // null and only the Logo.png tab remains.
  EXPECT_EQ(FContainer.OpenEditor(FFolder.Write("Broken.png", "not a picture"), 0), nullptr);
  EXPECT_EQ(FContainer.PageCount(), 1);  // the failure leaves no tab behind
}

TEST_F(EditorContainer, CloseButtonAsksTheOwner) {
  TfrmEditor* a = FContainer.OpenEditor(FFolder.Write("A.vrsc", "unit A;"), 0);
  TfrmEditor* b = FContainer.OpenEditor(FFolder.Write("B.vrsc", "unit B;"), 0);
  std::vector<TfrmEditor*> asked;
  FContainer.OnCloseQuery = [&](TfrmEditor& e) { asked.push_back(&e); };
  // Emitting the signal stands in for a click on the close button of the first tab.
  emit FContainer.Tabs()->tabCloseRequested(0);
  EXPECT_EQ(asked, std::vector<TfrmEditor*>{a});
  // With a handler set, the container only asks. Closing is up to the owner, and this handler just
  // records the editor.
  EXPECT_EQ(FContainer.PageCount(), 2);  // the owner did not free it

  // Without a handler there is nobody to ask, so the container removes the tab itself.
  FContainer.OnCloseQuery = nullptr;
  emit FContainer.Tabs()->tabCloseRequested(1);
  EXPECT_EQ(FContainer.PageCount(), 1);
  EXPECT_EQ(FContainer.PageIndex(*b), -1);
  EXPECT_EQ(FContainer.Page(0), a);
}

TEST_F(EditorContainer, StartPageTabClosesThroughItsHook) {
  TfrmEditor* unit = FContainer.OpenEditor(FFolder.Write("A.vrsc", "unit A;"), 0);
  // QPointer becomes null when its widget is destroyed, which lets the test prove that closing
  // deletes the page and does not merely hide it.
  QPointer<QWidget> page = new QWidget;
  FContainer.ShowStartPage(page, "Start Page");
  EXPECT_EQ(FContainer.GetActiveEditor(), nullptr);  // the start page is no editor
  int told = 0;
  FContainer.OnStartPageClosing = [&] { ++told; };
  // The start page is not an editor, so the query for editors must not run when its tab closes.
  FContainer.OnCloseQuery = [](TfrmEditor&) { FAIL() << "an editor was asked"; };
  emit FContainer.Tabs()->tabCloseRequested(FContainer.Tabs()->indexOf(page));
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(page.isNull());
  EXPECT_EQ(FContainer.StartPage(), nullptr);
  EXPECT_EQ(FContainer.PageCount(), 1);
  EXPECT_EQ(FContainer.Page(0), unit);
}

}  // namespace
}  // namespace vel::ide
