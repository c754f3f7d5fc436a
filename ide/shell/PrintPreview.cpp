/*
 * Previews and prints either an editor's text or a picture through one shared printer object.
 * Prepare chooses the source, ApplyPrintOptions copies the check boxes and header texts into the
 * printer, and the preview widget then asks PaintPreview to paint. Real printing takes the same
 * path with FPrinting set, which turns on the progress message and the abort key. Text runs
 * through the printer twice: Layout counts the pages without drawing, then the second run can
 * print "page/count" in the footer.
 */
#include "ide/shell/PrintPreview.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "designer/main/ActionIcons.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"

namespace vel::ide {

namespace {

constexpr const char* PreviewSection = "frmPrintPreview";

// Page set-up in millimetres.
constexpr double LeftMargin = 25, RightMargin = 15, TopMargin = 25, BottomMargin = 25;
// HeaderMargin and FooterMargin run from the page edge to the outermost header or footer line,
// TextIndent insets those lines at both sides, and InternalMargin is added to the height of each.
constexpr double HeaderMargin = 15, FooterMargin = 15, TextIndent = 2, InternalMargin = 0.5;

// There are 25.4 mm to an inch: 25 mm at 600 dpi give 590 pixels, the fraction being cut off. The
// vertical resolution serves for widths as well.
int Pixels(const QPaintDevice& device, double millimetres) {
  return static_cast<int>(millimetres * device.logicalDpiY() / 25.4);
}

// Page 2 of 7 turns "$PAGENUM$/$PAGECOUNT$" into "2/7".
QString Fill(const std::string& text, int page, int count) {
  QString result = ToQ(text);
  result.replace("$PAGENUM$", QString::number(page));
  result.replace("$PAGECOUNT$", QString::number(count));
  return result;
}

// A printer with a sheet coming out, for a theme without one.
QIcon PrinterIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QColor(40, 40, 40));
  painter.setBrush(Qt::white);
  painter.drawRect(4, 1, 7, 5);  // the sheet fed in
  painter.setBrush(QColor(150, 150, 150));
  painter.drawRect(1, 6, 13, 6);  // the body
  // Drawn last so that it covers the body's lower edge, which makes the sheet seem to come out of
  // it.
  painter.setBrush(Qt::white);
  painter.drawRect(4, 10, 7, 5);  // the printed sheet
  painter.drawLine(6, 12, 9, 12);
  return QIcon(pixmap);
}

}  // namespace

TSourcePrinter::TSourcePrinter() {
  setWrapMode(QsciScintilla::WrapWord);
  setCopyCount(1);
}

// Called by QScintilla for each page, with drawing false when it only needs the space. On return,
// area must hold the rectangle left for the text, and it must be the same in both cases, or the
// counted pages would differ from the printed ones.
void TSourcePrinter::formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) {
  // Recorded before the drawing check, since Layout counts pages that are never drawn.
  FPagesSeen = std::max(FPagesSeen, pageNumber);
  if (OnPage && drawing && !OnPage(pageNumber)) abort();
  const QPaintDevice& device = *painter.device();
  // Kept because header and footer are placed from the full page, while area shrinks to the text
  // margins.
  const QRect page = area;
  area.setLeft(page.left() + Pixels(device, LeftMargin));
  area.setRight(page.right() - Pixels(device, RightMargin));
  area.setTop(page.top() + Pixels(device, TopMargin));
  area.setBottom(page.bottom() - Pixels(device, BottomMargin));
  if (Header.empty() && Footer.empty()) return;
  QFont font("Verdana", 8);
  painter.save();
  painter.setFont(font);
  const int height = QFontMetrics(font, painter.device()).height() + Pixels(device, InternalMargin);
  const int left = page.left() + Pixels(device, LeftMargin + TextIndent);
  const int right = page.right() - Pixels(device, RightMargin + TextIndent);
  const auto drawLine = [&](const THeaderFooterLine& line, int top) {
    // Only the painting is skipped; the loops below still move on by the line's height, so
    // measuring reserves the same space.
    if (!drawing) return;
    const QRect box(left, top, right - left, height);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, Fill(line.Left, pageNumber, PageCount));
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, Fill(line.Center, pageNumber, PageCount));
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, Fill(line.Right, pageNumber, PageCount));
  };
  int top = page.top() + Pixels(device, HeaderMargin);
  for (const THeaderFooterLine& line : Header) {
    drawLine(line, top);
    top += height;
  }
  area.setTop(std::max(area.top(), top));
  int bottom = page.bottom() - Pixels(device, FooterMargin);
  // Built upwards from the last line, which therefore always sits on the footer margin however
  // many lines there are.
  for (auto line = Footer.rbegin(); line != Footer.rend(); ++line) {
    bottom -= height;
    drawLine(*line, bottom);
  }
  area.setBottom(std::min(area.bottom(), bottom));
  painter.restore();
}

// Returns how many pages the lines need on this printer. The text is run through on a throwaway
// image, so no print job is started.
int TSourcePrinter::Layout(QsciScintillaBase& editor, int fromLine, int toLine) {
  // Every page measured, none drawn: a page range that begins far behind the text.
  const QList<QPageRanges::Range> ranges = pageRanges().toRangeList();
  // The image takes the size and resolution of the printer's paint area, since both decide where
  // lines wrap and pages break. A side is at least 1 pixel because an empty image cannot be
  // painted on.
  const QRect page = pageLayout().paintRectPixels(resolution());
  QImage image(std::max(page.width(), 1), std::max(page.height(), 1), QImage::Format_RGB32);
  // An inch is 0.0254 m, so 600 dpi become 23622 dots per metre.
  const int dotsPerMeter = static_cast<int>(resolution() / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  FPagesSeen = 0;
  setFromTo(1000000, 1000000);
  {
    QPainter painter(&image);
    printRange(&editor, painter, fromLine, toLine);
  }
  const int pages = FPagesSeen;
  // setFromTo above replaced the user's page ranges, so they are put back one by one before the
  // real printing. An empty list, meaning all pages, stays empty.
  setPageRanges(QPageRanges());
  for (const QPageRanges::Range& range : ranges) {
    QPageRanges restored = pageRanges();
    restored.addRange(range.from, range.to);
    setPageRanges(restored);
  }
  return pages;
}

// Line numbers of -1 stand for the start and the end of the text. The result is the page count of
// these lines, even if a page range prints fewer of them, or 0 when printing failed.
int TSourcePrinter::PrintLines(QsciScintillaBase& editor, int fromLine, int toLine) {
  // Line numbers are printed when the editor's number margin has a width.
  std::vector<std::pair<int, long>> hidden;
  if (!LineNumbers)
    for (int margin = 0; margin < 5; ++margin)
      if (editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINTYPEN, margin) ==
          QsciScintillaBase::SC_MARGIN_NUMBER) {
        // This changes the live editor, so the old width is remembered and set again after
        // printing, whether it succeeded or not.
        hidden.emplace_back(margin, editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, margin));
        editor.SendScintilla(QsciScintillaBase::SCI_SETMARGINWIDTHN, margin, 0L);
      }
  // Must follow the hiding of the margins, whose width affects the wrapping, and precede the
  // printing, which shows the count.
  PageCount = Layout(editor, fromLine, toLine);
  const bool printed = printRange(&editor, fromLine, toLine) != 0;
  for (const auto& [margin, width] : hidden)
    editor.SendScintilla(QsciScintillaBase::SCI_SETMARGINWIDTHN, margin, width);
  return printed ? PageCount : 0;
}

// Prints on a single page; 0 when the picture is empty or the printer cannot be started or
// finished.
int TSourcePrinter::PrintPicture(const QImage& picture) {
  PageCount = 1;
  QPainter painter;
  if (picture.isNull() || !painter.begin(this)) return 0;
  QRect area(0, 0, width(), height());
  // Draws header and footer and shrinks area to what is left for the picture.
  formatPage(painter, true, area, 1);
  // Small pictures are enlarged as well. In an area of 1000 x 800, a picture of 200 x 400 becomes
  // 400 x 800 and starts 300 pixels from the left; vertically it stays at the top.
  const QSize size = picture.size().scaled(area.size(), Qt::KeepAspectRatio);
  painter.drawImage(QRect(QPoint(area.left() + (area.width() - size.width()) / 2, area.top()), size),
                    picture);
  return painter.end() ? 1 : 0;
}

TfrmPrintPreview::TfrmPrintPreview(std::string settingsFolder, QWidget* parent)
    : QDialog(parent), FSettingsFolder(std::move(settingsFolder)) {
  setWindowTitle("Print preview");
  auto* layout = new QVBoxLayout(this);
  // The buttons are made before PrintPreview exists, which works because their handlers read the
  // member only when clicked.
  CreateToolBar(*layout);
  auto* options = new QHBoxLayout;
  CheckBox1 = new QCheckBox("Print &Header and Footer");
  CheckBox2 = new QCheckBox("Print in &Color");
  CheckBox3 = new QCheckBox("Print &Line Numbers");
  for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) {
    options->addWidget(box);
    connect(box, &QCheckBox::toggled, this, &TfrmPrintPreview::ApplyPrintOptions);
  }
  AdvEdit1 = new QLineEdit;
  AdvEdit2 = new QLineEdit;
  auto* leftLabel = new QLabel("L&eft Header:");
  leftLabel->setBuddy(AdvEdit1);
  auto* rightLabel = new QLabel("&Right Header:");
  rightLabel->setBuddy(AdvEdit2);
  options->addWidget(leftLabel);
  options->addWidget(AdvEdit1, 1);
  options->addWidget(rightLabel);
  options->addWidget(AdvEdit2, 1);
  for (QLineEdit* edit : {AdvEdit1, AdvEdit2})
    connect(edit, &QLineEdit::textChanged, this, &TfrmPrintPreview::ApplyPrintOptions);
  layout->addLayout(options);
  PrintPreview = new QPrintPreviewWidget(&FPrinter, this);
  connect(PrintPreview, &QPrintPreviewWidget::paintRequested, this, &TfrmPrintPreview::PaintPreview);
  layout->addWidget(PrintPreview, 1);
  StatusBar1 = new QStatusBar;
  layout->addWidget(StatusBar1);
  // Asked before each drawn page. A preview run always continues; a print run first lets waiting
  // events in, as otherwise the Escape key could not reach keyPressEvent while the pages are
  // printed.
  FPrinter.OnPage = [this](int page) {
    if (!FPrinting) return true;
    QApplication::processEvents();
    if (FAbortRequested) {
      StatusBar1->clearMessage();
      return false;
    }
    StatusBar1->showMessage(
        QString("Printing page %1/%2. Press ESC to abort.").arg(page).arg(FPrinter.PageCount));
    return true;
  };
  // Comes after all controls are made, because ticking a box here already runs ApplyPrintOptions,
  // which reads the other boxes and both header fields.
  ReadSettings();
  resize(900, 700);
}

TfrmPrintPreview::~TfrmPrintPreview() = default;

void TfrmPrintPreview::CreateToolBar(QVBoxLayout& layout) {
  auto* bar = new QHBoxLayout;
  const auto button = [this, bar](const char* hint, const QIcon& icon, auto click) {
    auto* b = new QToolButton;
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setIcon(icon);
    connect(b, &QToolButton::clicked, this, click);
    bar->addWidget(b);
  };
  button("First Page", style()->standardIcon(QStyle::SP_MediaSkipBackward),
         [this] { PrintPreview->setCurrentPage(1); });
  // No bounds are checked here or in the key handling: QPrintPreviewWidget ignores a page number
  // outside its pages.
  button("Previous Page", style()->standardIcon(QStyle::SP_MediaSeekBackward),
         [this] { PrintPreview->setCurrentPage(PrintPreview->currentPage() - 1); });
  button("Next Page", style()->standardIcon(QStyle::SP_MediaSeekForward),
         [this] { PrintPreview->setCurrentPage(PrintPreview->currentPage() + 1); });
  button("Last Page", style()->standardIcon(QStyle::SP_MediaSkipForward),
         [this] { PrintPreview->setCurrentPage(PrintPreview->pageCount()); });
  button("Zoom In", QIcon::fromTheme("zoom-in", designer::ActionIcon("actZoomIn")), [this] { ZoomIn(); });
  button("Zoom Out", QIcon::fromTheme("zoom-out", designer::ActionIcon("actZoomOut")), [this] { ZoomOut(); });
  button("Print", QIcon::fromTheme("document-print", PrinterIcon()), [this] { PrintWithDialog(); });
  button("Setup Printer", style()->standardIcon(QStyle::SP_FileDialogDetailedView), [this] {
    QPrintDialog dialog(&FPrinter, this);
    // The dialog works on the shared printer, so the preview has to be laid out again for the new
    // paper or resolution.
    if (dialog.exec() == QDialog::Accepted) ApplyPrintOptions();
  });
  button("Close", style()->standardIcon(QStyle::SP_DialogCloseButton), [this] { close(); });
  bar->addStretch();
  layout.addLayout(bar);
}

// Only the editor's address is kept, so the editor must outlive its use here. The source is set
// before the header texts, since a changed text runs ApplyPrintOptions at once.
void TfrmPrintPreview::Prepare(QsciScintilla& editor, const std::string& fileName) {
  FEditor = &editor;
  FPicture = QImage();
  CheckBox3->setEnabled(true);
  AdvEdit1->setText(ToQ(ExtractFileName(fileName)));
  AdvEdit2->setText(QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

void TfrmPrintPreview::Prepare(const QImage& picture, const std::string& title) {
  FEditor = nullptr;
  FPicture = picture;
  CheckBox3->setEnabled(false);  // a picture has no lines
  AdvEdit1->setText(ToQ(title));
  AdvEdit2->setText(QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

// Rebuilds all print options from the controls, so it can be called after any change. The colour
// mode is a setting of the editor, not of the printer, and is skipped for a picture.
void TfrmPrintPreview::ApplyPrintOptions() {
  if (FEditor != nullptr)
    FEditor->SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE,
                           CheckBox2->isChecked() ? QsciScintillaBase::SC_PRINT_NORMAL
                                                  : QsciScintillaBase::SC_PRINT_BLACKONWHITE);
  FPrinter.LineNumbers = CheckBox3->isChecked();
  FPrinter.Header.clear();
  FPrinter.Footer.clear();
  if (CheckBox1->isChecked()) {
    // The blank entries are spacing: the texts stand in the third of four header lines, and the
    // page number in the second of three footer lines.
    FPrinter.Header = {
        {}, {}, {.Left = FromQ(AdvEdit1->text()), .Center = {}, .Right = FromQ(AdvEdit2->text())}, {}};
    FPrinter.Footer = {
        {}, {.Left = {}, .Center = "$PAGENUM$/$PAGECOUNT$", .Right = "Velloran by Quarnex"}, {}};
  }
  FPrinter.setWrapMode(QsciScintilla::WrapWord);
  // Before the dialog is shown there is no preview to renew.
  if (isVisible()) PrintPreview->updatePreview();
}

// 150 percent become the factor 1.5. Values below MinimumZoom are raised to it; there is no upper
// limit.
void TfrmPrintPreview::SetZoom(int percent) {
  FZoom = std::max(percent, MinimumZoom);
  PrintPreview->setZoomFactor(FZoom / 100.0);
}

// Without "Print in Color" a picture prints in greys, as the text prints black on white.
void TfrmPrintPreview::PaintPreview(QPrinter*) {
  // The preview widget was created on FPrinter, so the printer it passes is that same object and
  // the parameter is not needed.
  if (FEditor != nullptr)
    FPrinter.PrintLines(*FEditor);
  else if (!FPicture.isNull())
    FPrinter.PrintPicture(CheckBox2->isChecked() ? FPicture
                                                 : FPicture.convertToFormat(QImage::Format_Grayscale8));
}

void TfrmPrintPreview::Print(int fromLine, int toLine) {
  if (!HasContent()) return;
  // Cleared first, or an Escape from an earlier run would stop this one at its first page.
  FAbortRequested = false;
  FPrinting = true;
  if (FEditor != nullptr)
    FPrinter.PrintLines(*FEditor, fromLine, toLine);
  else
    PaintPreview(&FPrinter);
  FPrinting = false;
  StatusBar1->clearMessage();
}

void TfrmPrintPreview::PrintWithDialog() {
  if (!HasContent()) return;
  QPrintDialog dialog(&FPrinter, this);
  // 500 is only the highest page number the dialog accepts for a text, whose real page count is
  // not known yet.
  dialog.setMinMax(1, FEditor != nullptr ? 500 : 1);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, FEditor != nullptr);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, FEditor != nullptr && FEditor->hasSelectedText());
  if (dialog.exec() != QDialog::Accepted) return;
  if (dialog.printRange() == QAbstractPrintDialog::Selection) {
    int fromLine = 0, fromIndex = 0, toLine = 0, toIndex = 0;
    // The selection is offered for an editor with selected text only, so FEditor is set here.
    // Whole lines are printed; the columns are dropped.
    FEditor->getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
    Print(fromLine, toLine);
    return;
  }
  // The printer keeps its settings between runs, so a page range from an earlier print must be
  // removed.
  if (dialog.printRange() == QAbstractPrintDialog::AllPages) FPrinter.setPageRanges(QPageRanges());
  Print(-1, -1);
}

void TfrmPrintPreview::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // While printing, Escape only sets the flag that OnPage reads at the next page; otherwise
      // QDialog closes the window.
      if (FPrinting)
        FAbortRequested = true;
      else
        QDialog::keyPressEvent(event);
      return;
    case Qt::Key_PageUp:
      PrintPreview->setCurrentPage(PrintPreview->currentPage() - 1);
      return;
    case Qt::Key_PageDown:
      PrintPreview->setCurrentPage(PrintPreview->currentPage() + 1);
      return;
    case Qt::Key_Home:
      PrintPreview->setCurrentPage(1);
      return;
    case Qt::Key_End:
      PrintPreview->setCurrentPage(PrintPreview->pageCount());
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// Accepting, rejecting and closing the visible window all end here, so the options are stored
// whichever way the user leaves.
void TfrmPrintPreview::done(int result) {
  WriteSettings();
  QDialog::done(result);
}

// Without a file the boxes stay unticked. The header texts are not stored, as Prepare fills them
// anew.
void TfrmPrintPreview::ReadSettings() {
  const std::string file = FSettingsFolder + SettingsFile;
  if (!FileExists(file)) return;
  const TIniFile ini(ResolvePathCase(file));
  CheckBox1->setChecked(ini.ReadBool(PreviewSection, "CheckBox1.Checked", false));
  CheckBox2->setChecked(ini.ReadBool(PreviewSection, "CheckBox2.Checked", false));
  CheckBox3->setChecked(ini.ReadBool(PreviewSection, "CheckBox3.Checked", false));
}

// Section and key names must match those in ReadSettings, or the choices are lost at the next
// start.
void TfrmPrintPreview::WriteSettings() const {
  TIniFile ini(FSettingsFolder + SettingsFile);
  ini.WriteBool(PreviewSection, "CheckBox1.Checked", CheckBox1->isChecked());
  ini.WriteBool(PreviewSection, "CheckBox2.Checked", CheckBox2->isChecked());
  ini.WriteBool(PreviewSection, "CheckBox3.Checked", CheckBox3->isChecked());
  ini.UpdateFile();
}

}  // namespace vel::ide
