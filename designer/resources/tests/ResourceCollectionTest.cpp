// The resource collection window over a design folder on disk, driven as its buttons drive it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <filesystem>

#include "designer/commands/CommandNames.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/resources/FontSelector.h"
#include "designer/resources/ResourceCollection.h"
#include "designer/resources/ResourceCollectionController.h"
#include "designer/screens/QnScreen.h"
#include "designer/widgets/DgrImage.h"
#include "designer/widgets/DgrLabel.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::designer {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder with three pictures and a window assigned to a Demo.ers that
// does not exist yet. The pictures are red and two pixels high but 3, 4 and 5 wide, so a width
// tells which file was loaded.
class ResourceCollection : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = Root.Path();
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
      QImage image(3 + static_cast<int>(std::string(name)[0] - 'a'), 2, QImage::Format_RGB888);
      image.fill(Qt::red);
      ASSERT_TRUE(image.save(QString::fromStdString(Folder + name), "BMP"));
    }
    // With true, reading waits until the window is first shown; with false, the file is read
    // during the call. Tests further down check both.
    Form.SetCollectionFile(Folder + "Demo.ers", true);
  }
  // A showing of the window, as the controller's modal showing starts it.
  void Show() { Form.show(); }
  std::vector<std::string> Cells(const std::vector<TCollectionRow>& rows, int column) const {
    std::vector<std::string> cells;
    for (const TCollectionRow& row : rows) cells.push_back(row.Cells[static_cast<std::size_t>(column)]);
    return cells;
  }
  void SelectImageRow(int row) {
    // Clearing first makes sure the given row is the only one selected when a remove or apply
    // follows.
    Form.ImageGrid()->clearSelection();
    Form.ImageGrid()->selectRow(row);
  }
  vel::testing::TScratchFolder Root;
  std::string Folder;
  ide::testing::TRecordingDialogs Dialogs;
  // Sends the window's dialogs to the recorder, so no test waits for a user. It is declared after
  // Dialogs and before Form, hence it is in place for the window's whole life and ends before the
  // recorder does.
  ide::TDialogsScope DialogsScope{Dialogs};
  TfrmResourceCollection Form;
};

// OK also brings the project's ExternalResources flag in line with the collection: cleared while
// the collection is empty, set once it holds a picture.
TEST_F(ResourceCollection, OkWithoutChangesLeavesItUnmodified) {
  TProjectVistel project;
  project.ExternalResources = true;
  // The lambda refers to the local project, so the previous source has to be put back before the
  // test returns; later tests would otherwise reach a dead object.
  const TActiveProjectSource previous = SetActiveProjectSource([&project] { return &project; });
  Show();
  EXPECT_EQ(Form.Pages()->tabText(0), "Image List (0)");
  EXPECT_EQ(Form.Pages()->tabText(1), "Font List (0)");
  EXPECT_EQ(Form.ImageGrid()->rowCount(), 1) << "an empty grid shows one empty row";
  Form.OkClick();
  EXPECT_FALSE(Form.Modified());
  // Saving an unmodified collection succeeds without creating a file.
  EXPECT_TRUE(Form.SaveCollection(Folder + "Demo.ers", false));
  EXPECT_FALSE(fs::exists(Folder + "Demo.ers")) << "nothing to save";
  EXPECT_FALSE(project.ExternalResources);
  // The flag went from true to false, and that counts as a change to the project.
  EXPECT_TRUE(project.Modified);
  Show();
  Form.AddImages({Folder + "a.bmp"});
  Form.OkClick();
  EXPECT_TRUE(project.ExternalResources);
  // The picture added before stays in the collection's file.
  Show();
  Form.OkClick();
  EXPECT_TRUE(project.ExternalResources);
  SetActiveProjectSource(previous);
}

// Rows added during a showing are pending until OK. Cancelling has to undo the row, the count on
// the tab and any widget in the diagram.
TEST_F(ResourceCollection, AddThenCancelCreatesNothing) {
  Show();
  Form.AddImages({Folder + "a.bmp"});
  EXPECT_EQ(Form.Pages()->tabText(0), "Image List (1)");
  Form.reject();
  EXPECT_TRUE(Form.ImageRows().empty());
  EXPECT_EQ(Form.Pages()->tabText(0), "Image List (0)");
  EXPECT_EQ(Form.GetDiagram(false)->ObjectCount(), 0);
  EXPECT_FALSE(Form.Modified());
}

// Follows a collection through its whole course: adding, removing before OK, saving, reading back
// and applying. The point is that rows and widgets stay paired after an earlier row has gone.
TEST_F(ResourceCollection, RemovingAPendingPictureKeepsLaterRowsMapped) {
  Show();
  Form.AddImages({Folder + "a.bmp", Folder + "b.bmp", Folder + "c.bmp", Folder + "a.bmp", Folder + "x.gif",
                  Folder + "bad name.bmp"});
  ASSERT_EQ(Cells(Form.ImageRows(), 0), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Cells(Form.ImageRows(), 1), (std::vector<std::string>{"BMP", "BMP", "BMP"}));
  // The first three paths are accepted; the repeated one, the GIF and the name with a blank raise
  // one dialog each, in that order.
  ASSERT_EQ(Dialogs.Calls().size(), 3u);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Image path: " + Folder + "a.bmp is already in the list.");
  EXPECT_EQ(Dialogs.Calls()[1].Instruction, "Unsupported image format!");
  // This removes "a" while it is still pending, so "b" and "c" each move up one row before OK
  // creates their widgets.
  SelectImageRow(0);
  Form.RemoveImages();
  Form.OkClick();
  ASSERT_EQ(Form.ImageRows().size(), 2u);
  for (const TCollectionRow& row : Form.ImageRows()) {
    auto* image = dynamic_cast<TDgrImage*>(row.Widget);
    ASSERT_NE(image, nullptr);
    // A slip by one index would show here, for instance as the row of "b" holding the widget of
    // "c".
    EXPECT_EQ(image->PicturePath, row.Cells[2]);
    EXPECT_FALSE(image->Visible);
  }
  // Numbering starts at 001 with "b", so the removed picture used up no number.
  EXPECT_EQ(Form.ImageRows()[0].Widget->GetName(), "_Resource_Collection_Image001");
  EXPECT_EQ(dynamic_cast<TDgrImage*>(Form.ImageRows()[1].Widget)->Picture.width(), 5) << "c.bmp";
  EXPECT_TRUE(Form.Modified());

  // Saved, read again into a new window, and applied to a screen's image.
  ASSERT_TRUE(Form.SaveCollection(Folder + "Demo.ers", false));
  EXPECT_FALSE(Form.Modified());
  // A separate window shares no memory with the first, so what it shows must have come from the
  // saved file.
  TfrmResourceCollection again;
  again.SetCollectionFile(Folder + "Demo.ers", true);
  again.show();
  ASSERT_EQ(Cells(again.ImageRows(), 2), (std::vector<std::string>{Folder + "b.bmp", Folder + "c.bmp"}));
  again.ImageGrid()->selectRow(1);
  // The row selected at OK is what ApplyPicture uses afterwards.
  again.OkClick();
  TQnScreen screen;
  auto* target = new TDgrImage;
  screen.QnDiagram()->AddObject(std::unique_ptr<TDiagramControl>(target));
  // ApplyPicture works on the diagram's selection, so the new image has to be selected first.
  screen.QnDiagram()->Select(target);
  ASSERT_TRUE(again.ApplyPicture(*screen.QnDiagram()));
  EXPECT_EQ(target->PicturePath, Folder + "c.bmp");
  // The target takes on the size of the picture, 5 by 2, as well as its path.
  EXPECT_EQ(target->BoundsRect().size(), QSizeF(5, 2));
  EXPECT_EQ(screen.QnDiagram()->UndoActionName(), "imageChange");
}

// New names continue after the highest number of their kind: 003 and 007 lead to 008, and the gap
// is not filled. Labels are counted apart from images and start at 001.
TEST_F(ResourceCollection, NamesCountOnFromTheFile) {
  TQnScreen screen;
  for (const char* name : {"_Resource_Collection_Image003", "_Resource_Collection_Image007"}) {
    auto image = std::make_unique<TDgrImage>();
    image->SetName(name);
    screen.QnDiagram()->AddObject(std::move(image));
  }
  ASSERT_TRUE(screen.SaveToFile(Folder + "Demo.ers"));
  // The fixture has already assigned Demo.ers, so going through another file makes the next call a
  // real change. False has it read at once, without a showing.
  Form.SetCollectionFile(Folder + "Other.ers", false);
  Form.SetCollectionFile(Folder + "Demo.ers", false);
  ASSERT_TRUE(Form.Loaded());
  EXPECT_EQ(Form.NewWidgetName("TDgrImage"), "_Resource_Collection_Image008");
  EXPECT_EQ(Form.NewWidgetName("TDgrLabel"), "_Resource_Collection_Label001");
}

TEST_F(ResourceCollection, AFailedSaveIsReportedAndStaysModified) {
  Show();
  Form.AddImages({Folder + "a.bmp"});
  Form.OkClick();
  fs::create_directories(Folder + "Demo.ers");  // a folder where the file goes
  EXPECT_FALSE(Form.SaveCollection(Folder + "Demo.ers", false));
  // The collection stays modified after a failed write, so the unsaved work is still known and can
  // be saved again.
  EXPECT_TRUE(Form.Modified());
  ASSERT_FALSE(Dialogs.Calls().empty());
  EXPECT_EQ(Dialogs.Calls().back().Kind, "ShowError");
}

// Takes one font from the selector's choice to a row, a widget and another screen's label, then
// removes it again.
TEST_F(ResourceCollection, FontsAreAddedAppliedAndRemoved) {
  Show();
  TFontChoice font;
  font.Name = "Tahoma";
  font.Size = 12;
  font.StartChar = 48;
  font.EndChar = 57;
  font.Style.Include(TFontStyle::fsBold);
  font.Style.Include(TFontStyle::fsItalic);
  Form.AddFont(font);
  // The third cell joins the first and last character codes, and the fourth strings the style
  // names together without a separator.
  EXPECT_EQ(Form.FontRows()[0].Cells, (std::array<std::string, 4>{"Tahoma", "12", "48..57", "BoldItalic"}));
  Form.OkClick();
  auto* label = dynamic_cast<TDgrLabel*>(Form.FontRows()[0].Widget);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetFontSize(), 12);
  EXPECT_EQ(label->GetEndChar(), 57);

  TQnScreen screen;
  auto* target = new TDgrLabel;
  auto* system = new TDgrLabel;
  system->SetSystemFont(true);
  screen.QnDiagram()->AddObject(std::unique_ptr<TDiagramControl>(target));
  screen.QnDiagram()->AddObject(std::unique_ptr<TDiagramControl>(system));
  // Both labels are selected, so the system label's unchanged size is due to its system font and
  // not to being left out.
  screen.QnDiagram()->SelectAll();
  Form.FontGrid()->selectRow(0);
  ASSERT_TRUE(Form.ApplyFont(*screen.QnDiagram()));
  EXPECT_EQ(target->GetFontName(), "Tahoma");
  EXPECT_EQ(target->GetFontStyle(), font.Style);
  EXPECT_EQ(target->GetStartChar(), 48);
  EXPECT_NE(system->GetFontSize(), 12) << "system fonts stay";
  EXPECT_EQ(screen.QnDiagram()->UndoActionName(), "componentFontChange");

  Show();
  Form.RemoveAllFonts();
  Form.OkClick();
  EXPECT_TRUE(Form.FontRows().empty());
  // Removal takes effect with OK and has to delete the hidden label from the diagram as well as
  // the row.
  EXPECT_EQ(Form.GetDiagram(false)->ObjectCount(), 0);
}

// Each Entered call stands for the user finishing an edit, which the selector then accepts,
// corrects or rejects. Values build on one another, so the order of the steps matters.
TEST_F(ResourceCollection, FontSelectorKeepsValidSizesAndRanges) {
  TfrmFontSelector& selector = *Form.FontSelector();
  selector.Reset();
  EXPECT_EQ(selector.Choice().Size, 8);
  EXPECT_EQ(selector.Choice().StartChar, 32);
  selector.SizeBox()->setEditText("24");
  selector.SizeEntered();
  // A number that is too small is rejected silently: the box returns to the last accepted size,
  // 24.
  selector.SizeBox()->setEditText("2");
  selector.SizeEntered();
  EXPECT_EQ(selector.SizeBox()->currentText(), "24");
  EXPECT_TRUE(Dialogs.Calls().empty());
  // Text that is no number also leaves the size at 24, but this time with a dialog.
  selector.SizeBox()->setEditText("big");
  selector.SizeEntered();
  EXPECT_EQ(selector.Choice().Size, 24);
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Font size must be numeric integer value.");
  // The start character comes out as 126 at most, which leaves room for an end character after it.
  selector.StartCharBox()->setValue(200);
  selector.StartCharEntered();
  EXPECT_EQ(selector.Choice().StartChar, 126);
  // With the start at 126, an end of 100 would turn the range round, so it is raised to 127.
  selector.EndCharBox()->setValue(100);
  selector.EndCharEntered();
  EXPECT_EQ(selector.Choice().EndChar, 127);
  selector.StyleButton(TFontStyle::fsUnderline)->setChecked(true);
  EXPECT_TRUE(selector.Choice().Style.Contains(TFontStyle::fsUnderline));
  EXPECT_EQ(FontStyleToStr(selector.Choice().Style), "UnderLine");
  // The font added is the one the boxes show: the family found in place of a missing one and a
  // size typed without Enter.
  selector.Reset();
  selector.SizeBox()->setEditText("20");
  EXPECT_EQ(selector.Choice().Name, selector.FontBox()->currentText().toStdString());
  EXPECT_EQ(selector.Choice().Size, 20);
}

// Sends the command as the designer would, with the design's own file name; the controller swaps
// the extension and the folder stays the same.
TEST_F(ResourceCollection, ControllerAssignsTheCollectionFileBesideTheDesign) {
  TResourceCollectionController controller;
  controller.SendStringCommand(cmdLoadResourceCollectionFromFile, Folder + "Demo.vistel");
  EXPECT_EQ(controller.Form()->CollectionFile(), Folder + "Demo.ers");
  EXPECT_FALSE(controller.Form()->Loaded()) << "read when first shown";
}

}  // namespace
}  // namespace vel::designer
