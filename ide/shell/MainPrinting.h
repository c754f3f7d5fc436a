// The main window's output commands on the active editor: "Print...", "Print Preview" and
// "Export Code To HTML"; and "Win&dows", the list of the docked tool windows.
#pragma once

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
  // Writes <name>.html beside the editor's file and opens it; the file name, empty when nothing
  // was written.
  std::string CodeToHtml();
  void ShowWindowList();

 private:
  TfrmEditor* TextEditor() const;

  TfrmMain& FMain;
  std::unique_ptr<TfrmPrintPreview> FPreview;
};

}  // namespace vel::ide
