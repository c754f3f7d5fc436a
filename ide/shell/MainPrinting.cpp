/*
 * Registers the print, preview, HTML export and window list actions and carries them out. The text
 * commands get their editor from TextEditor, and the same test decides whether their actions are
 * enabled. Printing and previewing, of text and pictures alike, share the one FPreview window:
 * content must be prepared in it first, and only then is it shown or sent through the print
 * dialog.
 */
#include "ide/shell/MainPrinting.h"

#include <QAction>
#include <QPrintPreviewWidget>

#include "ide/common/Dialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/FileKinds.h"
#include "ide/editor/HtmlExport.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/PrintPreview.h"
#include "ide/shell/WindowList.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

TMainPrinting::TMainPrinting(TfrmMain& main)
    : FMain(main), FPreview(std::make_unique<TfrmPrintPreview>(main.ExeFolder(), &main)) {
  TActionRegistry& actions = FMain.Actions();
  const auto textEditor = [this](QAction& a) { a.setEnabled(TextEditor() != nullptr); };
  QAction* print = actions.Add("actPrint", "Print...", textEditor);
  print->setShortcut(Qt::CTRL | Qt::Key_P);
  connect(print, &QAction::triggered, this, [this] {
    // The editor is looked up again when the action fires, since the enabled state was worked out
    // earlier.
    if (TfrmEditor* editor = TextEditor()) {
      PreparePrint(*editor);
      FPreview->PrintWithDialog();
    }
  });
  connect(actions.Add("actPrintPreview", "Print Preview", textEditor), &QAction::triggered, this,
          [this] { PrintPreview(); });
  connect(actions.Add("actCodeToHtml", "Export Code To HTML", textEditor), &QAction::triggered, this,
          [this] { CodeToHtml(); });
  connect(actions.Add("miWindows1", "Win&dows"), &QAction::triggered, this, [this] { ShowWindowList(); });
}

TMainPrinting::~TMainPrinting() = default;

// An editor that holds a picture counts as no editor here, so callers need only the null check.
TfrmEditor* TMainPrinting::TextEditor() const {
  TfrmEditor* editor = FMain.Files().GetActiveEditor();
  return editor != nullptr && !editor->IsPicture ? editor : nullptr;
}

void TMainPrinting::PreparePrint(TfrmEditor& editor) {
  FPreview->Prepare(*editor.SrcEditor(), editor.FileName);
}

void TMainPrinting::PrintPreview() {
  TfrmEditor* editor = TextEditor();
  if (editor == nullptr) return;
  PreparePrint(*editor);
  ShowPreview();
}

void TMainPrinting::PicturePreview(const QImage& picture, const std::string& title) {
  FPreview->Prepare(picture, title);
  ShowPreview();
}

void TMainPrinting::PrintPicture(const QImage& picture, const std::string& title) {
  FPreview->Prepare(picture, title);
  FPreview->ApplyPrintOptions();
  FPreview->PrintWithDialog();
}

// Maximized and modal; the pages drawn for what was prepared, not kept from the last preview.
void TMainPrinting::ShowPreview() {
  // Adding the flag with an OR keeps the other window state bits as they are.
  FPreview->setWindowState(FPreview->windowState() | Qt::WindowMaximized);
  FPreview->ApplyPrintOptions();
  FPreview->PrintPreview->updatePreview();
  FPreview->exec();
}

std::string TMainPrinting::CodeToHtml() {
  TfrmEditor* editor = TextEditor();
  // An HTML editor is refused because the output name could be its own: page.html would be written
  // over with its export. For main.vrsc the output is main.html in the same folder.
  if (editor == nullptr || editor->HighlighterKind() == THighlighterKind::Html) return {};
  const std::string output = ChangeFileExt(editor->FileName, ".html");
  if (!WriteFileBytes(output, ExportToHtml(*editor->SrcEditor(), editor->FileName))) {
    Dialogs().ShowError("File save error.", "Could not save file: \"" + output + "\"", "");
    return {};
  }
  if (FileExists(output)) FMain.Files().OpenFile(output);
  return output;
}

// The window list lives only for this call; it is filled before exec because that blocks until the
// window closes.
void TMainPrinting::ShowWindowList() {
  TfrmWindowList list(FMain);
  list.FillList();
  list.exec();
}

}  // namespace vel::ide
