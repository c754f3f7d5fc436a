// Printing of an editor's text or of a picture (a designer screen): the page set-up with header
// and footer lines, the print dialog with its ranges, and TfrmPrintPreview, the "Print preview"
// window over the pages.
#pragma once

#include <Qsci/qsciprinter.h>

#include <QDialog>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QStatusBar;
class QVBoxLayout;
class QsciScintilla;

namespace vel::ide {

// One line of a header or footer: texts aligned left, centred and right ("$PAGENUM$" and
// "$PAGECOUNT$" stand for the page number and the page count).
struct THeaderFooterLine {
  std::string Left, Center, Right;
  bool operator==(const THeaderFooterLine&) const = default;
};

// The print component: the editor's lines laid out with the fixed margins, the header and
// footer lines drawn on every page.
class TSourcePrinter final : public QsciPrinter {
 public:
  TSourcePrinter();
  std::vector<THeaderFooterLine> Header, Footer;
  int PageCount = 0;  // for "$PAGECOUNT$"
  bool LineNumbers = false;
  // Called before each page is laid out; false stops the print.
  std::function<bool(int page)> OnPage;

  // Lays the text out once, without output, for the page count; then prints the lines (all
  // when `fromLine` is -1) and returns the pages printed.
  int PrintLines(QsciScintillaBase& editor, int fromLine = -1, int toLine = -1);
  // One page with the picture fitted into the area within the margins; the pages printed.
  int PrintPicture(const QImage& picture);
  void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override;

 private:
  int Layout(QsciScintillaBase& editor, int fromLine, int toLine);
  int FPagesSeen = 0;
};

class TfrmPrintPreview final : public QDialog {
 public:
  static constexpr const char* SettingsFile = "printpreview.ini";
  static constexpr int MinimumZoom = 10;

  // `settingsFolder` holds "printpreview.ini", with its trailing "/".
  explicit TfrmPrintPreview(std::string settingsFolder, QWidget* parent = nullptr);
  ~TfrmPrintPreview() override;

  // The editor to print, its file name for the left header and the date for the right.
  void Prepare(QsciScintilla& editor, const std::string& fileName);
  // A picture in place of an editor, with its title for the left header.
  void Prepare(const QImage& picture, const std::string& title);
  // The check boxes and header texts into the print component; the preview refreshed.
  void ApplyPrintOptions();
  // The print dialog, then the range chosen.
  void PrintWithDialog();
  int Zoom() const { return FZoom; }
  void SetZoom(int percent);
  void ZoomIn() { SetZoom(FZoom + 10); }
  void ZoomOut() { SetZoom(FZoom - 10); }
  TSourcePrinter& Printer() { return FPrinter; }
  bool Printing() const { return FPrinting; }
  bool AbortRequested() const { return FAbortRequested; }

  QPrintPreviewWidget* PrintPreview = nullptr;  // children
  QCheckBox* CheckBox1 = nullptr;               // "Print &Header and Footer"
  QCheckBox* CheckBox2 = nullptr;               // "Print in &Color"
  QCheckBox* CheckBox3 = nullptr;               // "Print &Line Numbers"
  QLineEdit* AdvEdit1 = nullptr;                // left header
  QLineEdit* AdvEdit2 = nullptr;                // right header
  QStatusBar* StatusBar1 = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void CreateToolBar(QVBoxLayout& layout);
  void Print(int fromLine, int toLine);
  bool HasContent() const { return FEditor != nullptr || !FPicture.isNull(); }
  void PaintPreview(QPrinter* printer);
  void ReadSettings();
  void WriteSettings() const;

  std::string FSettingsFolder;
  TSourcePrinter FPrinter;
  QsciScintilla* FEditor = nullptr;
  QImage FPicture;  // printed while there is no editor
  int FZoom = 100;
  bool FPrinting = false;
  bool FAbortRequested = false;
};

}  // namespace vel::ide
