// The main window's output commands on the active editor: "Print...", "Print Preview" and
// "Export Code To HTML"; the same printing of a picture (the designer's screen); and "Win&dows",
// the list of the docked tool windows.
#pragma once

#include <QImage>
#include <QObject>
#include <memory>
#include <string>

namespace vel::ide {

class TfrmMain;
class TfrmPrintPreview;
class TfrmEditor;

class TMainPrinting final : public QObject {
 public:
  // Creates the preview window and the actions.
  explicit TMainPrinting(TfrmMain& main);
  ~TMainPrinting() override;
  TMainPrinting(const TMainPrinting&) = delete;
  TMainPrinting& operator=(const TMainPrinting&) = delete;

  TfrmPrintPreview& Preview() const { return *FPreview; }
  // The active editor's text to the print component, its name and the date to the headers.
  void PreparePrint(TfrmEditor& editor);
  void PrintPreview();
  // The picture, titled in the left header, in the preview window or through the print dialog.
  void PicturePreview(const QImage& picture, const std::string& title);
  void PrintPicture(const QImage& picture, const std::string& title);
  // Writes <name>.html beside the editor's file and opens it; the file name, empty when nothing
  // was written.
  std::string CodeToHtml();
  void ShowWindowList();

 private:
  TfrmEditor* TextEditor() const;
  void ShowPreview();

  TfrmMain& FMain;
  std::unique_ptr<TfrmPrintPreview> FPreview;
};

}  // namespace vel::ide
