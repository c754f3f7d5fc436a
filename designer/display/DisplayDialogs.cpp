// The display view's file dialogs: the picture chooser of picture widgets and the export of a
// screen to a screen file and its import from one.
#include "designer/display/DisplayView.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/project/ProjectKinds.h"
#include "designer/screens/QnScreen.h"
#include "ide/common/Dialogs.h"

namespace vel::designer {

// An EVE project is offered bitmaps only; other project kinds are offered JPEG files as well.
std::string PictureDialogFilter() {
  return IsEveProject() ? "Image files (*.bmp)|*.bmp;"
                        : "Image files (*.bmp, *.jpg, *.jpeg)|*.bmp;*.jpg;*.jpeg";
}

std::string PictureFormatNotice() {
  if (!IsEveProject()) return "Supported image formats are: *.bmp; *.jpeg; *.jpg and *.gif";
  // Without a board, or with one that has no display controller, the word "this" fills the gap, so
  // the text still reads "Supported image format for this controller is".
  const TBoard* board = ActiveDesignerBoard();
  const std::string controller =
      board != nullptr && board->DisplayController != nullptr ? board->DisplayController->Name : "this";
  return "Supported image format for " + controller + " controller is \"*.bmp\"";
}

std::string TfrmDisplay::ChoosePicture() const {
  ide::TFileDialogSetup setup;
  setup.Filter = PictureDialogFilter();
  const auto chosen = ide::Dialogs().PromptOpenFiles(setup);
  // A dialog without an answer and one with an empty list both give the empty string. Of several
  // files the first is taken.
  return chosen && !chosen->FileNames.empty() ? chosen->FileNames.front() : std::string();
}

namespace {

constexpr std::string_view ScreenFileFilter = "Screen files (*scr')|*scr";

}  // namespace

std::string TfrmDisplay::ChooseScreenFile() const {
  ide::TFileDialogSetup setup;
  setup.Filter = ScreenFileFilter;
  const auto chosen = ide::Dialogs().PromptOpenFiles(setup);
  // HandleObjectCommand takes the empty string as nothing chosen and imports nothing.
  return chosen && !chosen->FileNames.empty() ? chosen->FileNames.front() : std::string();
}

// False means either that no file was chosen or that writing failed. Only the failure shows an
// error, so a caller need not report it again.
bool TfrmDisplay::ExportScreen(const TQnScreen& screen) const {
  ide::TFileDialogSetup setup;
  setup.Filter = ScreenFileFilter;
  setup.DefaultExtension = "*.scr";
  setup.FileName = screen.GetName();
  const auto chosen = ide::Dialogs().PromptSaveFile(setup);
  if (!chosen || chosen->FileNames.empty()) return false;
  const std::string& file = chosen->FileNames.front();
  if (screen.SaveToFile(file)) return true;
  ide::Dialogs().ShowError("Export screen", "The screen could not be written to " + file + ".", "");
  return false;
}

}  // namespace vel::designer
