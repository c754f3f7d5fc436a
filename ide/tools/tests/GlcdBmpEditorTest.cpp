// The GLCD bitmap editor driven through its buttons and lists: pictures from the dialog, the
// invert flag, the sizes and font widths, bad pictures and folders, the Nokia grid, and the
// Pascal constants of every page built by tallix and read back in our simulator.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <vector>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/tools/GlcdBmpEditor.h"
#include "ide/tools/GlcdNokiaPage.h"
#include "ide/tools/GlcdPicturePage.h"
#include "ide/tools/LcdCharacter.h"
#include "ide/tools/tests/FileText.h"
#include "ide/tools/tests/GlcdPictures.h"
#include "platform/IniFile.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Fixture that shows a real editor window over a scratch folder holding one 100x60 monochrome
// picture. Tests press its widgets by object name, dialogs are answered and recorded by Dialogs,
// and results are read from the editors, the written files or the form's pages. Shown must be
// called to take the recorded messages, since each call reports just what came after the previous
// one.
class GlcdBmpEditorWindow : public ::testing::Test {
 protected:
  // The picture is written before the form learns the folder, and the form is shown last. The
  // hyphen and space in the file name are deliberate: the generated constant has to become
  // mylogo2. The wait matters because the tests click, check visibility and grab pixels, which
  // need a window that is really on screen.
  void SetUp() override {
    Pictures = Folder.Path() + "pictures/";
    Logo = Folder.Write("pictures/my-logo 2.bmp", testing::MonochromeBmp(100, 60, testing::Pattern));
    Form.SetPicturesFolder(Pictures);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form, vel::testing::StateWaitMs));
  }
  // EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a value.
  // The name must exist: callers use the pointer without checking it.
  template <typename T = QWidget>
  T* Child(const QString& name) {
    T* child = Form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << FromQ(name);
    return child;
  }
  void Click(const QString& name) { QTest::mouseClick(Child(name), Qt::LeftButton); }
  // The radio button of that caption within the group.
  void Choose(const QString& group, const QString& caption) {
    for (QRadioButton* item : Child(group)->findChildren<QRadioButton*>())
      if (item->text() == caption) {
        // The click goes near the left edge, on the button's circle. A radio button reacts just
        // over its circle and caption, so the centre of one stretched wider than its caption could
        // miss.
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(5, item->height() / 2));
        return;
      }
    // Reached when no caption in the group matched, so a renamed option fails here and not in some
    // later comparison.
    ADD_FAILURE() << FromQ(caption);
  }
  // Page 0 is KS0108, 1 is T6963 and 2 is Nokia. Tests of the last two switch first, so that the
  // widgets they click are visible.
  void ShowPage(int index) { Child<QTabWidget>("AdvOfficePager1")->setCurrentIndex(index); }
  std::string Text(const QString& editor) { return FromQ(Child<QPlainTextEdit>(editor)->toPlainText()); }
  // Splitting keeps empty pieces, so a text that ends in a line break yields a last empty string.
  // The line counts in the tests include it.
  std::vector<std::string> Lines(const QString& editor) {
    std::vector<std::string> lines;
    for (const QString& line : Child<QPlainTextEdit>(editor)->toPlainText().split('\n')) lines.push_back(FromQ(line));
    return lines;
  }
  void Load(const QString& button, const std::string& file) {
    // The answer has to be in place before the click, because the click itself opens the dialog
    // and runs the load to its end.
    Dialogs.AnswerFile(file);
    Click(button);
  }
  // The messages shown since the last look.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    // Calls whose kind starts with "Prompt" are the file dialogs the test asked for itself. They
    // are skipped here, yet FSeen still moves past them.
    for (std::size_t i = FSeen; i < Dialogs.Calls().size(); ++i)
      if (!Dialogs.Calls()[i].Kind.starts_with("Prompt"))
        shown.push_back(Dialogs.Calls()[i].Kind + ": " + Dialogs.Calls()[i].Instruction);
    FSeen = Dialogs.Calls().size();
    return shown;
  }
  // Counts runs of digits: each round finds the start of a number, then jumps to the first
  // character after it. "  0,   7, 255, " gives 3. A number at the very end sets the position to
  // npos, and the next search then ends the loop.
  static std::size_t ValueCount(const std::string& line) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = line.find_first_of("0123456789", at)) != std::string::npos; ++n)
      at = line.find_first_not_of("0123456789", at);
    return n;
  }

  // Members are destroyed in reverse order, so the order here matters: Form goes before Scope and
  // Dialogs, and Dialogs outlives the Scope built from it.
  vel::testing::TScratchFolder Folder;
  std::string Pictures, Logo;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  TfrmGlcdBmpEditor Form;
  std::size_t FSeen = 0;
};

TEST_F(GlcdBmpEditorWindow, Ks0108CodeInvertAndTheFiles) {
  EXPECT_FALSE(Child("InvertPicKS0108_Btn")->isEnabled());
  EXPECT_FALSE(Child("KS0108CopyCodeBtn")->isEnabled());
  for (QRadioButton* item : Child("KS0108SizeRadioGroup")->findChildren<QRadioButton*>())
    EXPECT_EQ(item->isEnabled(), item->text() == "128x64 (KS0108)") << FromQ(item->text());
  Load("LoadBMPKS0108_Btn", Logo);
  ASSERT_EQ(Dialogs.FileDialogs().size(), 1u);
  EXPECT_EQ(Dialogs.FileDialogs()[0].Title, "Only monochromat bmp pictures suppoted");
  EXPECT_EQ(Dialogs.FileDialogs()[0].Filter, "Bitmaps (*.bmp)|*.bmp");
  EXPECT_EQ(Dialogs.FileDialogs()[0].InitialFolder, Pictures);
  EXPECT_EQ(FromQ(Child<QLabel>("KS0108FileNameLabel")->text()), "File loaded: my-logo 2.bmp");
  const std::vector<std::string> pascal = Lines("KS0108RichEdit_P");
  // Five heading lines with the blank one, the declaration, eight pages of values, the closing
  // bracket and an empty last line make 16.
  ASSERT_EQ(pascal.size(), 16u);
  EXPECT_EQ(pascal[1], "// GLCD Picture name: my-logo 2.bmp            ");
  EXPECT_EQ(pascal[2], "// GLCD Model: KS0108 128x64            ");
  // 60 rows need eight pages of eight rows, the last half used, and each page has a byte for each
  // of the 100 columns: 8 * 100 = 800.
  EXPECT_EQ(pascal[5], "const mylogo2 : array[800] of byte = (");
  for (std::size_t line = 6; line < 14; ++line) EXPECT_EQ(ValueCount(pascal[line]), 100u) << line;
  EXPECT_EQ(pascal[14], ");");
  EXPECT_EQ(Lines("KS0108RichEdit_C")[5], "const code char mylogo2[800] = {");
  EXPECT_EQ(Lines("KS0108RichEdit_B")[5], "const mylogo2 as byte[800] = (");
  // The files hold the shown text, lines closed by CR LF.
  for (const auto& [file, editor] : std::vector<std::pair<std::string, QString>>{
           {"KS0108_generated_Velloran.txt", "KS0108RichEdit_P"},
           {"KS0108_generated_Corvant.txt", "KS0108RichEdit_C"},
           {"KS0108_generated_Bramlet.txt", "KS0108RichEdit_B"}})
    EXPECT_EQ(testing::FileText(Pictures + file), FromQ(Child<QPlainTextEdit>(editor)->toPlainText().replace('\n', "\r\n")) + "\r\n") << file;
  // Loading asked for a file and wrote three others without showing a message.
  EXPECT_TRUE(Shown().empty());

  // The chosen language's editor alone shows and is copied.
  EXPECT_TRUE(Child("KS0108RichEdit_C")->isVisible());
  Choose("KS0108LanguageRG", "Velloran PRO");
  EXPECT_FALSE(Child("KS0108RichEdit_C")->isVisible());
  EXPECT_TRUE(Child("KS0108RichEdit_P")->isVisible());
  Click("KS0108CopyCodeBtn");
  EXPECT_EQ(FromQ(QApplication::clipboard()->text()), Text("KS0108RichEdit_P"));

  const std::string first = Text("KS0108RichEdit_P");
  Click("InvertPicKS0108_Btn");
  const std::string inverted = Text("KS0108RichEdit_P");
  EXPECT_NE(inverted, first);
  Click("InvertPicKS0108_Btn");
  EXPECT_EQ(Text("KS0108RichEdit_P"), first);
  // The third click leaves the page inverted on purpose. If loading kept the flag, the text
  // compared below would be the inverted one.
  Click("InvertPicKS0108_Btn");
  Load("LoadBMPKS0108_Btn", Logo);  // a file from the dialog starts not inverted
  EXPECT_EQ(Text("KS0108RichEdit_P"), first);
}

// A good picture is loaded first, so that each refusal has code and a file label to leave
// untouched.
TEST_F(GlcdBmpEditorWindow, BadPicturesAreRefusedAndThePageKeepsItsCode) {
  Load("LoadBMPKS0108_Btn", Logo);
  const std::string code = Text("KS0108RichEdit_C");
  std::string huge = testing::MonochromeBmp(8, 8, testing::Pattern);
  // Bytes 18 to 25 of a BMP hold its width and height. The header now claims 60000x60000 over the
  // data of an 8x8 picture, and the answer must be about the size, not about missing data.
  huge.replace(18, 8, vel::testing::U32(60000) + vel::testing::U32(60000));
  const std::string whole = testing::MonochromeBmp(100, 60, testing::Pattern);
  struct TCase {
    const char* Name;
    std::string Bytes;
    const char* Message;  // after the path for "Could not load: "
  };
  for (const TCase& c : std::vector<TCase>{
           {"colour.bmp", testing::ColourBmp(10, 10), "AskWarning: Only monochromatic bitmaps supported"},
           {"huge.bmp", huge, "ShowError: Bitmap Size is invalid!"},
           {"wide.bmp", testing::MonochromeBmp(129, 10, testing::Pattern), "ShowError: Bitmap Size is invalid!"},
           {"truncated.bmp", whole.substr(0, whole.size() - 40), "ShowError: Could not load: "},
           {"picture.bmp", "\x89PNG\r\n\x1a\n" + std::string(80, 'x'), "ShowError: Could not load: "}}) {
    const std::string file = Folder.Write(c.Name, c.Bytes);
    Load("LoadBMPKS0108_Btn", file);
    std::string message = c.Message;
    // Messages that end in ": " name the file, whose path is known only after it has been written
    // to the scratch folder.
    if (message.ends_with(": ")) message += file;
    EXPECT_EQ(Shown(), std::vector<std::string>{message}) << c.Name;
    EXPECT_EQ(Text("KS0108RichEdit_C"), code) << c.Name;
    EXPECT_EQ(FromQ(Child<QLabel>("KS0108FileNameLabel")->text()), "File loaded: my-logo 2.bmp");
  }
  // A remembered picture that has changed since is not taken at the next showing.
  Folder.Write("pictures/my-logo 2.bmp", testing::ColourBmp(10, 10));
  // Showing the window loads the remembered path again, and that file is now a colour bitmap.
  // Unlike a load by button, this refusal gives no message, and the old code stays.
  Form.hide();
  Form.show();
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Text("KS0108RichEdit_C"), code);
}

TEST_F(GlcdBmpEditorWindow, AFolderThatTakesNoFilesIsReportedOnceAndTheCodeShown) {
  // An ordinary file takes the folder's name, so creating anything below it fails whatever rights
  // the user running the test has.
  const std::string blocked = Folder.Write("blocked", "a file where the folder should be");
  Form.SetPicturesFolder(blocked + "/");
  Load("LoadBMPKS0108_Btn", Logo);
  // Three language files fail to be written, but the list must hold exactly one message.
  EXPECT_EQ(Shown(), std::vector<std::string>{"ShowError: Code files not written."});
  EXPECT_EQ(Dialogs.Calls().back().Content, "Could not write the generated code into " + blocked + "/");
  EXPECT_EQ(Lines("KS0108RichEdit_P")[5], "const mylogo2 : array[800] of byte = (");
  EXPECT_TRUE(Child("KS0108CopyCodeBtn")->isEnabled());
  // Showing the window again reloads the picture without a word.
  Form.hide();
  Form.show();
  EXPECT_TRUE(Shown().empty());
  // Inverting is an action of the user, so the failed write is reported again, unlike the reload
  // on showing.
  Click("InvertPicKS0108_Btn");
  EXPECT_EQ(Shown(), std::vector<std::string>{"ShowError: Code files not written."});
}

TEST_F(GlcdBmpEditorWindow, T6963SizesAndFontWidths) {
  ShowPage(1);
  for (QRadioButton* item : Child("T6963SizeRadioGroup")->findChildren<QRadioButton*>())
    EXPECT_EQ(item->isEnabled(), item->text().contains("T6963C")) << FromQ(item->text());
  EXPECT_EQ(FromQ(Child<QLabel>("T6963Label1")->text()), "128x128 pix / bw");
  Choose("T6963SizeRadioGroup", "240x64 (T6963C)");
  EXPECT_EQ(FromQ(Child<QLabel>("T6963Label1")->text()), "240x64 pix / bw");
  Load("T6963LoadBMPBtn", Logo);
  std::vector<std::string> pascal = Lines("T6963RichEdit_P");
  EXPECT_EQ(pascal[2], "// GLCD Model: T6963C 240x64            ");
  // 100 columns in groups of eight need 13 bytes a row, and 13 * 60 rows = 780.
  EXPECT_EQ(pascal[5], "const mylogo2 : array[780] of byte = (");  // Wide: 13 groups
  Choose("FontSizeRG", "Narrow");
  pascal = Lines("T6963RichEdit_P");
  // Six lines up to the declaration, one line for each of the 60 picture rows, the closing bracket
  // and an empty last line. Groups of six columns need 17 bytes a row, hence 17 * 60 = 1020
  // values.
  ASSERT_EQ(pascal.size(), 68u);
  EXPECT_EQ(pascal[5], "const mylogo2 : array[1020] of byte = (");
  for (std::size_t line = 6; line < 66; ++line) EXPECT_EQ(ValueCount(pascal[line]), 17u) << line;
  EXPECT_EQ(pascal[65], " 63,  63,  63,  63,  63,  63,  63,  63,  63,  63,  63,  63,  63,  63,  63,  63,  60");
  EXPECT_EQ(testing::FileText(Pictures + "T6963_240x64_generated_Velloran.txt").substr(0, 2), "//");
  // Another size starts empty; coming back reloads the remembered picture of that size.
  Choose("T6963SizeRadioGroup", "240x128 (T6963C)");
  // No picture has been loaded for 240x128 yet, so there is no code to show and nothing to invert.
  EXPECT_TRUE(Text("T6963RichEdit_P").empty());
  EXPECT_FALSE(Child("T6963InvertPicBtn")->isEnabled());
  Choose("T6963SizeRadioGroup", "240x64 (T6963C)");
  // 1020 values and not 780: the Narrow font stays chosen across the changes of size.
  EXPECT_EQ(Lines("T6963RichEdit_P")[5], "const mylogo2 : array[1020] of byte = (");
  EXPECT_TRUE(Shown().empty());
}

// The cell of the grid at pixel (x, y).
QPoint GridCell(int x, int y) {
  // Cells are 7 pixels wide and high, and the grid's first column and row are not part of the
  // picture, hence the + 1. Adding 3 hits the middle of the cell: (0, 0) is at (10, 10) and (83,
  // 47) at (591, 339).
  return {(x + 1) * 7 + 3, (y + 1) * 7 + 3};
}

// Runs as one long session: later steps rely on the pixels, draw mode and dimensions left by
// earlier ones, so a step cannot be moved or dropped alone.
TEST_F(GlcdBmpEditorWindow, NokiaGridDrawsAndTheCodeFollows) {
  ShowPage(2);
  QWidget* grid = Child("N3310DrawGrid1");
  QTest::mouseClick(grid, Qt::LeftButton, {}, GridCell(0, 0));
  QTest::mouseClick(grid, Qt::LeftButton, {}, GridCell(83, 47));
  QTest::mouseClick(grid, Qt::LeftButton, {}, GridCell(83, 47));  // XOR: clear again
  Choose("N3310DrawModeRG", "Draw");
  // Two clicks on the same cell tell Draw from XOR, which would have cleared it again.
  QTest::mouseClick(grid, Qt::LeftButton, {}, GridCell(5, 13));
  QTest::mouseClick(grid, Qt::LeftButton, {}, GridCell(5, 13));
  QTest::mouseClick(grid, Qt::LeftButton, {}, GridCell(83, 47));
  Choose("N3310DrawModeRG", "Clear");
  // Pixel (0, 0) is still set from the XOR click and must go; (1, 1) was never set and must stay
  // clear.
  QTest::mouseClick(grid, Qt::LeftButton, {}, GridCell(0, 0));
  QTest::mouseClick(grid, Qt::LeftButton, {}, GridCell(1, 1));
  // Kept as a reference because the same banks are checked again after the pictures are loaded
  // further down.
  const TNokiaBanks& banks = Form.Nokia().Banks();
  EXPECT_FALSE(banks.Pixel(0, 0));
  EXPECT_TRUE(banks.Pixel(5, 13));
  EXPECT_TRUE(banks.Pixel(83, 47));
  EXPECT_FALSE(banks.Pixel(1, 1));
  Choose("N3310CompilerRG", "Velloran PRO");
  std::vector<std::string> pascal = Lines("N3310RichEdit1");
  // 84 columns by six banks are 504 values in 42 lines of twelve. Nokia code ends with its closing
  // bracket, without the empty last line of the other pages.
  ASSERT_EQ(pascal.size(), 6u + 42u + 1u);
  EXPECT_EQ(pascal[5], "const picture : array[504] of byte = (");
  for (std::size_t line = 6; line < 48; ++line) EXPECT_EQ(ValueCount(pascal[line]), 12u) << line;
  // The last value is column 83 of bank 5, rows 40 to 47. Row 47 is the bank's bit 7, so 128.
  EXPECT_EQ(pascal[47], "  0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 128");
  // The Basic file, known by its apostrophe comment, is written although the page shows Pascal.
  EXPECT_EQ(testing::FileText(Pictures + "Nokia3310_generated_Bramlet.txt").substr(0, 1), "'");

  // Dimensions beyond the display are refused; the last code stays.
  Child<QLineEdit>("N3310Edit1")->setText("85");
  QTest::mouseClick(grid, Qt::LeftButton, {}, GridCell(2, 2));
  EXPECT_EQ(Shown(), std::vector<std::string>{"ShowError: Picture dimensions are invalid!"});
  EXPECT_EQ(Lines("N3310RichEdit1")[5], "const picture : array[504] of byte = (");
  Child<QLineEdit>("N3310Edit1")->setText("20");
  Child<QLineEdit>("N3310Edit2")->setText("16");
  // The mode is still Clear and this cell is empty, so the drawing stays as it is while the code
  // takes the new size: 20 columns by two banks, 40 values.
  QTest::mouseClick(grid, Qt::LeftButton, {}, GridCell(2, 2));
  EXPECT_EQ(Lines("N3310RichEdit1")[5], "const picture : array[40] of byte = (");
  // "Set Dimensions" marks the picture's right and bottom edges in red.
  Click("N3310SetDimBtn");
  const QImage marked = grid->grab().toImage();
  // The picture starts 7 pixels in, so the edge after 20 columns is at x = 147 and the one after
  // 16 rows at y = 119. The last of the three points, (147, 142), lies below the picture, where
  // the right edge must not go on.
  EXPECT_EQ(marked.pixelColor(7 * 20 + 7, 50), QColor(Qt::red));
  EXPECT_EQ(marked.pixelColor(50, 7 * 16 + 7), QColor(Qt::red));
  EXPECT_NE(marked.pixelColor(7 * 20 + 7, 7 * 16 + 30), QColor(Qt::red));

  // A smaller picture of any depth: its pixels that are not white, the rest clear.
  Load("N3310LoadBMPBtn", Logo);
  // The 100x60 logo is larger than the 84x48 display.
  EXPECT_EQ(Shown(), std::vector<std::string>{"ShowError: Bitmap Size is invalid!"});
  const std::string small = Folder.Write("pictures/my-logo 2b.bmp", testing::MonochromeBmp(30, 20, testing::Pattern));
  Load("N3310LoadBMPBtn", small);
  EXPECT_EQ(FromQ(Child<QLineEdit>("N3310BmpNameEdit")->text()), "my_logo_2b_bmp");
  // Pixel (0, 0) comes from the new picture. The other two were drawn by hand and must be gone,
  // (83, 47) even though it lies outside the 30x20 picture.
  EXPECT_TRUE(banks.Pixel(0, 0));
  EXPECT_FALSE(banks.Pixel(5, 13));
  EXPECT_FALSE(banks.Pixel(83, 47));
  // The constant takes the picture's name, but its size still follows the dimensions typed in,
  // 20x16, and not the 30x20 of the file.
  EXPECT_EQ(Lines("N3310RichEdit1")[5], "const my_logo_2b_bmp : array[40] of byte = (");

  const std::string saved = Folder.Path() + "saved.bmp";
  Dialogs.AnswerFile(saved);
  Click("N3310SaveBMPBtn");
  Child<QLineEdit>("N3310Edit1")->setText("84");
  Child<QLineEdit>("N3310Edit2")->setText("48");
  Load("N3310LoadBMPBtn", saved);
  EXPECT_TRUE(banks.Pixel(0, 0));
  EXPECT_EQ(FromQ(Child<QLineEdit>("N3310BmpNameEdit")->text()), "saved_bmp");
  // Covers the small picture, the saving and the loading back, as the messages were last taken at
  // the refused logo.
  EXPECT_TRUE(Shown().empty());
}

TEST_F(GlcdBmpEditorWindow, SettingsBringThePicturesBackAtTheNextShowing) {
  Load("LoadBMPKS0108_Btn", Logo);
  ShowPage(1);
  Choose("T6963SizeRadioGroup", "240x128 (T6963C)");
  Load("T6963LoadBMPBtn", Logo);
  ShowPage(2);
  Child<QLineEdit>("N3310Edit1")->setText("40");
  TIniFile ini;
  Form.SaveSettings(ini);
  EXPECT_EQ(ini.ReadString("frmGlcdBmpEditor", "KS0108_PictureFile", ""), Logo);

  // A second window starts with nothing loaded, so whatever it shows comes from the settings. They
  // are read before show, because showing is what loads the remembered pictures.
  TfrmGlcdBmpEditor other;
  other.SetPicturesFolder(Pictures);
  other.LoadSettings(ini);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, vel::testing::StateWaitMs));
  EXPECT_EQ(other.findChild<QTabWidget*>("AdvOfficePager1")->currentIndex(), 2);
  // Equal code in all languages means that the picture, the display size and the heading came back
  // together.
  EXPECT_EQ(other.Ks0108().Code(), Form.Ks0108().Code());
  EXPECT_EQ(other.T6963().Code(), Form.T6963().Code());
  EXPECT_EQ(other.findChild<QLineEdit*>("N3310Edit1")->text(), "40");
  EXPECT_TRUE(other.findChild<QLabel*>("StatusPlatform")->text().startsWith("System status: "));
}

// Each page's Pascal constant and the custom character's array in one program: tallix builds it
// and our simulator reads the last element of each.
TEST_F(GlcdBmpEditorWindow, ThePascalConstantsBuildAndHoldThePicturesLastBytes) {
  Load("LoadBMPKS0108_Btn", Logo);
  ShowPage(1);
  Choose("T6963SizeRadioGroup", "240x64 (T6963C)");
  Choose("FontSizeRG", "Narrow");
  // A second file name gives the constant a name of its own, as mylogo2 is already taken in the
  // same program. In the last row 59 + x must divide by 3, which among columns 96 to 99 holds for
  // 97 alone (156 = 3 * 52).
  const std::string wide = Folder.Write("pictures/wide.bmp", testing::MonochromeBmp(100, 60, [](int x, int y) {
    return (x + y) % 3 == 0;
  }));
  Load("T6963LoadBMPBtn", wide);
  ShowPage(2);
  QWidget* grid = Child("N3310DrawGrid1");
  // The page starts in XOR mode on an empty grid, so each click sets a pixel.
  for (const QPoint& p : {GridCell(83, 47), GridCell(83, 44), GridCell(82, 40)})
    QTest::mouseClick(grid, Qt::LeftButton, {}, p);
  TLcdCharacter character;
  character.Cells[7] = {true, false, true, false, false};
  // The expected bytes come from the layout functions, apart from the form, with the same limits
  // and the group width of six that Narrow stands for. The two asserts after them make sure that
  // the last bytes are not zero, which would prove little.
  const TCodeRows ks = Ks0108Layout(LoadGlcdPicture(Logo, 128, 64, true).Matrix, false);
  const TCodeRows t6963 = T6963Layout(LoadGlcdPicture(wide, 240, 64, true).Matrix, false, 6);
  ASSERT_EQ(ks.back().back(), 0x08);  // the full row 59 only
  ASSERT_EQ(t6963.back().back(), 0x10);  // column 97

  std::string source = "program Pictures;\n\n";
  for (const TGlcdCodeSet* code : {&Form.Ks0108().Code(), &Form.T6963().Code(), &Form.Nokia().Code()})
    for (const std::string& line : (*code)[static_cast<std::size_t>(TLcdLanguage::Pascal)]) source += line + "\n";
  source += LcdCharacterCode(character, TLcdLanguage::Pascal)[0] + "\n\n";
  // Each result gets a fixed address so that the simulator's memory can be read without looking up
  // symbols. The indexes are the last of each array: 799 of 800, 1019 of 1020, 503 of 504 and 7 of
  // 8.
  source +=
      "var ks : byte; absolute $5F0;\n    t6963 : byte; absolute $5F1;\n    nokia : byte; absolute $5F2;\n"
      "    custom : byte; absolute $5F3;\n    i : word;\n"
      "begin\n  i := 799;\n  ks := mylogo2[i];\n  i := 1019;\n  t6963 := wide[i];\n  i := 503;\n"
      "  nokia := picture[i];\n  i := 7;\n  custom := character[i];\nend.\n";
  vel::testing::TScratchFolder build;
  build.Write("Pictures.vrsc", source);
  const vel::testing::TTallixRun built =
      vel::testing::RunTallix({"-PP18F4620", "-DBG", "-SP" + build.Path(), "Pictures.vrsc"}, build.Path());
  // The start of the generated source goes into the failure message, since the scratch folder does
  // not outlive the test.
  ASSERT_EQ(built.ExitCode, 0) << built.Output << source.substr(0, 2000);
  vel::testing::TDisplayBusRecorder simulator("P18F4620", vel::testing::TBusPins{});
  const vel::testing::TBusRun run = simulator.Run(build.Path() + "Pictures.dbg", 200000);
  ASSERT_TRUE(run.Error.empty()) << run.Error;
  EXPECT_EQ(simulator.Ram(0x5F0), ks.back().back());
  EXPECT_EQ(simulator.Ram(0x5F1), t6963.back().back());
  // Row 44 is bit 4 and row 47 bit 7, so 0x10 + 0x80 = 0x90. The pixel at (82, 40) belongs to the
  // column before and must not show up here.
  EXPECT_EQ(simulator.Ram(0x5F2), 0x90);  // rows 44 and 47 of bank 5
  // The character's last row is 10100 with the leftmost cell as bit 4: 16 + 4 = 20.
  EXPECT_EQ(simulator.Ram(0x5F3), 20);
}

}  // namespace
}  // namespace vel::ide
