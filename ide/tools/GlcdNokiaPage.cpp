/*
 * Lets the user load, draw and save an 84 x 48 picture and keeps its generated code up to date.
 * FBanks holds the pixels that the grid, the preview, the saved bitmap and the code generator all
 * read. A load or a click on the grid changes it, then calls Repaint and N3310CreateCode, which
 * refills FCode, shows the chosen language and writes the files. The width and height fields limit
 * only the code, not the drawing area.
 */
#include "ide/tools/GlcdNokiaPage.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <optional>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr int CellPitch = 7;  // a 6 x 6 cell and its line
constexpr const char* NokiaFiles = "Nokia3310";
constexpr const char* NokiaModel = "Nokia3310 Like";
// The values equal the button ids of the draw type group, so they must follow the order of its
// captions.
enum TDrawMode { dmXor, dmDraw, dmClear };

}  // namespace

// 85 x 49 cells: a header row and column, then one cell a pixel.
class TNokiaGrid final : public QWidget {
 public:
  // Keeps only a reference to the banks, so their owner must outlive the grid and call update
  // after changing a pixel. The extra pixel in each dimension closes the last grid line: 85 * 7 +
  // 1 = 596 wide and 49 * 7 + 1 = 344 high.
  TNokiaGrid(QWidget* parent, const TNokiaBanks& banks) : QWidget(parent), FBanks(banks) {
    setObjectName("N3310DrawGrid1");
    setFixedSize((TNokiaBanks::Columns + 1) * CellPitch + 1, (TNokiaBanks::Rows + 1) * CellPitch + 1);
  }
  std::function<void(int x, int y)> OnSelectCell;
  void MarkDimensions(int width, int height) {
    FMarkWidth = width;
    FMarkHeight = height;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The grey background stays visible between the cells and forms the grid lines as well as the
    // header row and column.
    p.fillRect(rect(), QColor(192, 192, 192));
    for (int y = 0; y < TNokiaBanks::Rows; ++y)
      for (int x = 0; x < TNokiaBanks::Columns; ++x)
        p.fillRect((x + 1) * CellPitch + 1, (y + 1) * CellPitch + 1, CellPitch - 1, CellPitch - 1,
                   FBanks.Pixel(x, y) ? Qt::black : Qt::white);
    // The initial -1 means that no dimensions have been marked yet.
    if (FMarkWidth < 0) return;
    p.setPen(Qt::red);
    // The added pitch accounts for the header. A width of 10 puts the line at 77, just after the
    // tenth pixel column.
    const int right = CellPitch * FMarkWidth + CellPitch, bottom = CellPitch * FMarkHeight + CellPitch;
    p.drawLine(right, 0, right, bottom);
    p.drawLine(0, bottom, right, bottom);
  }
  void mousePressEvent(QMouseEvent* event) override {
    const int column = event->position().toPoint().x() / CellPitch;
    const int row = event->position().toPoint().y() / CellPitch;
    // Column and row 0 are the header, and the outermost closing line falls beyond the last cell,
    // so neither selects a pixel. A click at x = 8 gives column 1, which is pixel 0.
    if (event->button() == Qt::LeftButton && column >= 1 && row >= 1 && column <= TNokiaBanks::Columns &&
        row <= TNokiaBanks::Rows && OnSelectCell)
      OnSelectCell(column - 1, row - 1);
  }

 private:
  const TNokiaBanks& FBanks;
  int FMarkWidth = -1, FMarkHeight = -1;
};

TGlcdNokiaPage::TGlcdNokiaPage(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  N3310DrawGrid1 = new TNokiaGrid(this, FBanks);
  N3310DrawGrid1->OnSelectCell = [this](int x, int y) { SelectCell(x, y); };
  left->addWidget(N3310DrawGrid1);
  N3310RichEdit1 = new QPlainTextEdit(this);
  N3310RichEdit1->setObjectName("N3310RichEdit1");
  N3310RichEdit1->setAccessibleName("Code");
  N3310RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
  N3310RichEdit1->setFont(QFont("Monospace"));
  left->addWidget(N3310RichEdit1, 1);
  layout->addLayout(left, 1);
  layout->addWidget(CreateControls());
  // Has to follow CreateControls, which creates the preview label that Repaint fills.
  Repaint();
}

// The grid reads the banks: the child widgets go before the banks do.
TGlcdNokiaPage::~TGlcdNokiaPage() {
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QWidget* TGlcdNokiaPage::CreateControls() {
  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  N3310Image1 = new QLabel(side);
  N3310Image1->setObjectName("N3310Image1");
  column->addWidget(N3310Image1);
  auto* fields = new QGridLayout;
  N3310BmpNameEdit = new QLineEdit(side);
  N3310BmpNameEdit->setObjectName("N3310BmpNameEdit");
  N3310Edit1 = new QLineEdit("84", side);
  N3310Edit1->setObjectName("N3310Edit1");
  N3310Edit2 = new QLineEdit("48", side);
  N3310Edit2->setObjectName("N3310Edit2");
  int row = 0;
  for (auto [caption, edit] : {std::pair{"Name:", N3310BmpNameEdit}, std::pair{"Width:", N3310Edit1},
                               std::pair{"Height:", N3310Edit2}}) {
    fields->addWidget(new QLabel(caption, side), row, 0);
    fields->addWidget(edit, row++, 1);
  }
  column->addLayout(fields);
  const auto addButton = [&](const char* name, const char* caption, const std::function<void()>& handler) {
    auto* button = new QPushButton(caption, side);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, handler);
    column->addWidget(button);
  };
  addButton("N3310LoadBMPBtn", "Load BMP", [this] { N3310LoadBMP(true); });
  addButton("N3310SaveBMPBtn", "Save BMP", [this] { SaveBMP(); });
  addButton("N3310SetDimBtn", "Set Dimensions", [this] { SetDimensions(); });
  // The caption order gives the ids that SelectCell compares with TDrawMode.
  N3310DrawModeRG = AddGlcdChoice(side, column, "N3310DrawModeRG", " Draw type ", {"XOR", "Draw", "Clear"});
  // The ids index FCode in CompilerClick, so the captions must stay in language order.
  N3310CompilerRG = AddGlcdChoice(side, column, "N3310CompilerRG", " Compiler ",
                                  {LcdLanguageCaptions[0], LcdLanguageCaptions[1], LcdLanguageCaptions[2]});
  connect(N3310CompilerRG, &QButtonGroup::idClicked, this, [this] { CompilerClick(); });
  addButton("N3310Button3", "Copy to Clipboard", [this] { CopyCode(); });
  column->addStretch(1);
  return side;
}

// With fromDialog the user picks a file and errors are shown; without it the remembered file is
// reloaded silently. Cancelling the dialog changes nothing. In the other cases the code is
// generated again, even if no picture could be loaded, from the pixels already in the banks.
void TGlcdNokiaPage::N3310LoadBMP(bool fromDialog) {
  // Without a folder neither a load nor a new generation takes place.
  if (PicturesFolder.empty()) return;
  std::string file = FPictureFile;
  if (fromDialog) {
    TFileDialogSetup setup;
    setup.Title = "Only monochromat bmp pictures suppoted";
    setup.Filter = "Bitmaps (*.bmp)|*.bmp";
    setup.InitialFolder = PicturesFolder;
    const std::optional<TFileDialogResult> chosen = Dialogs().PromptOpenFiles(setup);
    if (!chosen || chosen->FileNames.empty()) return;
    file = chosen->FileNames.front();
  }
  if (!file.empty()) {
    const TPictureLoad load = LoadGlcdPicture(file, TNokiaBanks::Columns, TNokiaBanks::Rows, false);
    if (load.Error == TPictureError::None) {
      N3310BmpNameEdit->setText(ToQ(NokiaPictureName(file)));
      // Remembered only after a successful load, so a bad choice does not replace the last usable
      // file.
      FPictureFile = file;
      // A picture may be smaller than the display; clearing first keeps pixels of the previous one
      // from remaining around it.
      FBanks.Clear();
      for (int y = 0; y < load.Matrix.Height; ++y)
        for (int x = 0; x < load.Matrix.Width; ++x) FBanks.SetPixel(x, y, load.Matrix.Set(x, y));
      Repaint();
    } else if (fromDialog) {
      ReportPictureError(load.Error, file);
    }
  }
  N3310CreateCode(!fromDialog);
}

// Works from the typed dimensions and the current pixels. If a field is not a number it returns
// without a message; dimensions outside 1 to 84 by 1 to 48 are reported unless quiet. In both
// cases FCode, the shown text and the files keep their former content.
void TGlcdNokiaPage::N3310CreateCode(bool quiet) {
  bool wide = false, high = false;
  const int width = N3310Edit1->text().trimmed().toInt(&wide);
  const int height = N3310Edit2->text().trimmed().toInt(&high);
  if (!wide || !high) return;
  if (width < 1 || height < 1 || width > TNokiaBanks::Columns || height > TNokiaBanks::Rows) {
    if (!quiet)
      Dialogs().ShowError("Picture dimensions are invalid!",
                          "Width and height must lie within the display's 84 x 48 pixels.", "");
    return;
  }
  const std::string name = FromQ(N3310BmpNameEdit->text());
  const TGlcdCodeHeader header{true, name, NokiaModel, NokiaPictureName(name)};
  FCode = GlcdCodeSet(header, FBanks.Layout(width, height));
  // Shows the code before the files are written, because the write error tells the user that the
  // code can be copied from the editor.
  CompilerClick();
  if (!PicturesFolder.empty()) WriteGlcdCodeFiles(PicturesFolder, NokiaFiles, FCode, !quiet);
}

// Runs for each accepted click on the grid. The code files are therefore rewritten with every
// changed pixel, and invalid dimensions are reported each time, as the code is not generated
// quietly.
void TGlcdNokiaPage::SelectCell(int x, int y) {
  switch (N3310DrawModeRG->checkedId()) {
    case dmDraw:
      FBanks.SetPixel(x, y, true);
      break;
    case dmClear:
      FBanks.SetPixel(x, y, false);
      break;
    // Covers dmXor and also the id -1 that a group without a checked button returns.
    default:
      FBanks.SetPixel(x, y, !FBanks.Pixel(x, y));
      break;
  }
  Repaint();
  N3310CreateCode(false);
}

void TGlcdNokiaPage::CompilerClick() {
  // checkedId is -1 when no button is checked; cast to an unsigned index, that would lie far
  // outside FCode.
  const auto chosen = static_cast<std::size_t>(std::max(N3310CompilerRG->checkedId(), 0));
  N3310RichEdit1->setPlainText(GlcdCodeText(FCode[chosen]));
}

// Only moves the red marks on the grid. The code takes the fields directly at its next generation,
// so pressing the button does not regenerate it.
void TGlcdNokiaPage::SetDimensions() {
  bool wide = false, high = false;
  const int width = N3310Edit1->text().trimmed().toInt(&wide);
  const int height = N3310Edit2->text().trimmed().toInt(&high);
  if (wide && high) N3310DrawGrid1->MarkDimensions(width, height);
}

// Covers the whole display whatever the dimension fields say, so the preview and the saved bitmap
// are 84 x 48.
QImage TGlcdNokiaPage::Picture() const {
  QImage image(TNokiaBanks::Columns, TNokiaBanks::Rows, QImage::Format_RGB32);
  for (int y = 0; y < TNokiaBanks::Rows; ++y)
    for (int x = 0; x < TNokiaBanks::Columns; ++x)
      image.setPixel(x, y, FBanks.Pixel(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return image;
}

// To be called after every change to FBanks, since neither the grid nor the preview notices one by
// itself.
void TGlcdNokiaPage::Repaint() {
  N3310DrawGrid1->update();
  N3310Image1->setPixmap(QPixmap::fromImage(Picture()));
}

void TGlcdNokiaPage::SaveBMP() {
  TFileDialogSetup setup;
  setup.Filter = "Bitmap Files|*.bmp|All files|*.*";
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptSaveFile(setup);
  if (!chosen || chosen->FileNames.empty()) return;
  const std::string& file = chosen->FileNames.front();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The bitmap is encoded in memory first; if that fails, the write is skipped and the target file
  // is not touched. Either failure leads to the same message.
  if (!Picture().convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP") ||
      !WriteDocumentBytes(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
    Dialogs().ShowError("Picture not saved.", "Could not save the picture as " + file, "");
}

void TGlcdNokiaPage::CopyCode() {
  N3310RichEdit1->setFocus();
  // copy takes only the selection, so everything is selected first.
  N3310RichEdit1->selectAll();
  N3310RichEdit1->copy();
}

// Restores the fields and choices without generating code; that happens at the next N3310LoadBMP,
// which also derives the picture name from the file. Object names form the keys, such as
// "N3310Edit1_Text", so renaming a control loses its stored value.
void TGlcdNokiaPage::LoadSettings(const TIniFile& settings, std::string_view section) {
  FPictureFile = settings.ReadString(section, "Nokia_PictureFile", FPictureFile);
  for (QLineEdit* edit : {N3310Edit1, N3310Edit2})
    edit->setText(ToQ(settings.ReadString(section, FromQ(edit->objectName()) + "_Text", FromQ(edit->text()))));
  for (QButtonGroup* group : {N3310DrawModeRG, N3310CompilerRG})
    if (QAbstractButton* button =
            group->button(settings.ReadInteger(section, FromQ(group->objectName()) + "_ItemIndex", 0)))
      button->setChecked(true);
}

void TGlcdNokiaPage::SaveSettings(TIniFile& settings, std::string_view section) const {
  settings.WriteString(section, "Nokia_PictureFile", FPictureFile);
  for (const QLineEdit* edit : {N3310Edit1, N3310Edit2})
    settings.WriteString(section, FromQ(edit->objectName()) + "_Text", FromQ(edit->text()));
  for (const QButtonGroup* group : {N3310DrawModeRG, N3310CompilerRG})
    settings.WriteInteger(section, FromQ(group->objectName()) + "_ItemIndex", group->checkedId());
}

}  // namespace vel::ide
