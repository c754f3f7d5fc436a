// What TfrmActiveLinks does for the editors: the events over a marker, and the adding or
// clearing of a linked file the project lacks.
#include <QUrl>

#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/editor/ActiveLinks.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Hover leaves the switch and shares the final return with any value outside the enum. EditorEvent
// handles Hover before it asks for an element name, so from there only the three click events
// arrive.
std::string EventElement(TfrmEditor::TActiveCommentEvent event) {
  switch (event) {
    case TfrmEditor::TActiveCommentEvent::Click:
      return "OnLeftClick";
    case TfrmEditor::TActiveCommentEvent::RightClick:
      return "OnRightClick";
    case TfrmEditor::TActiveCommentEvent::DoubleClick:
      return "OnDblClick";
    case TfrmEditor::TActiveCommentEvent::Hover:
      break;
  }
  return "OnMouseOver";
}

// The listed file whose file name equals `name`; empty when none.
std::string ListedFile(const TStringList& files, std::string_view name) {
  // The name is compared exactly and the first match wins: with "a/logo.png" and "b/logo.png"
  // listed, "logo.png" gives "a/logo.png". An empty name matches nothing.
  for (int i = 0; i < files.Count(); ++i)
    if (!name.empty() && ExtractFileName(files[i]) == name) return files[i];
  return "";
}

bool IsWebAddress(std::string_view url) {
  const std::string lower = LowerCase(url);
  return lower.starts_with("http://") || lower.starts_with("https://");
}

}  // namespace

// Works on a copy read from the file. Only when that file is the current one does FComment take
// the result, so that the XML view agrees with the disk; the inspector is refilled by ResetEvents,
// which Hover calls next.
void TfrmActiveLinks::RemoveEvent4ActiveComment(const std::string& path, std::string_view kind) {
  TActiveComment comment;
  if (!FileExists(path) || !LoadActiveComment(path, comment)) return;
  TActiveComment::SetValue(comment.Attributes, kind, "");
  SaveActiveComment(comment, path);
  if (path == FCurrentPath) {
    FComment = comment;
    ShowXml();
  }
}

// Reads the current file again before changing it, so an element that RemoveEvent4ActiveComment
// has just emptied on disk stays empty when the whole comment is saved here.
void TfrmActiveLinks::ResetEvents(std::string_view kind) {
  if (FCurrentPath.empty() || !LoadActiveComment(FCurrentPath, FComment)) return;
  // Every kind other than "Image" is treated as the file case. For "Image", an OnMouseOver of
  // PreviewImage becomes None, while an OnLeftClick of OpenFile stays.
  const std::string_view used = kind == "Image" ? ActionPreviewImage : ActionOpenFile;
  for (auto& [element, action] : FComment.Events)
    if (action == used) action = ActionNone;
  SaveActiveComment(FComment, FCurrentPath);
  FillInspector();
  ShowXml();
}

// AddExistingFile reports no result, so the choices are rebuilt whether or not a file was added.
void TfrmActiveLinks::AddImageBtnClick() {
  if (FServices.AddExistingFile) FServices.AddExistingFile("Image Files");
  RefreshImageCB();
}

void TfrmActiveLinks::AddFileBtnClick() {
  if (FServices.AddExistingFile) FServices.AddExistingFile("Other Files");
  RefreshFileCB();
}

// Turns a marker token into the path of its comment file: "ac:Note" gives the name "Note" and the
// file "Note.xml" directly after ProjectFolder. A token of three characters or fewer holds no name
// and is ignored.
void TfrmActiveLinks::EditorEvent(TfrmEditor& editor, TfrmEditor::TActiveCommentEvent event,
                                  const std::string& token) {
  const TProject* project = FServices.ActiveProject ? FServices.ActiveProject() : nullptr;
  if (project == nullptr || token.size() <= 3) return;
  const std::string name = token.substr(3);
  const std::string path = project->ProjectFolder + name + ".xml";
  if (event == TfrmEditor::TActiveCommentEvent::Hover) {
    // Every move of the mouse over the marker reports it: one marker asks once in a row.
    if (token == FLastHover) return;
    // Remembered before Hover runs, so moves reported while one of its questions is open do not
    // ask it again.
    FLastHover = token;
    return Hover(editor, path, name);
  }
  // A click forgets the marker, so the next move over it counts as a new hover.
  FLastHover.clear();
  TActiveComment comment;
  if (!LoadActiveComment(path, comment)) return;
  const std::string action = comment.Value(comment.Events, EventElement(event));
  // A comment may hold both a Url and a File; the action set for this event decides which of them
  // is opened.
  for (const auto& [element, value] : comment.Attributes) {
    if (value.empty()) continue;
    if (element == "Url" && action == ActionOpenUrl && IsWebAddress(value)) {
      // StrictMode turns a malformed address into an invalid QUrl instead of repairing it.
      if (FServices.OpenUrl) FServices.OpenUrl(QUrl(ToQ(value), QUrl::StrictMode));
    } else if (element == "File" && action == ActionOpenFile) {
      // The element holds a bare file name, and the project list supplies the full path. A file
      // that is not listed is passed over here; Hover is what asks about it.
      const std::string file = ListedFile(project->OtherFiles, value);
      if (!file.empty() && FServices.OpenUrl) FServices.OpenUrl(QUrl::fromLocalFile(ToQ(file)));
    }
  }
}

// Checks in order that the project lists the comment file, that it loads, and that its linked file
// and image are listed. Each failure returns, so one hover shows at most one message.
void TfrmActiveLinks::Hover(TfrmEditor& editor, const std::string& path, const std::string& name) {
  const TProject* project = FServices.ActiveProject ? FServices.ActiveProject() : nullptr;
  if (project == nullptr) return;
  if (project->ActiveCommentsFiles.IndexOf(path) < 0) {
    const int answer = Dialogs().AskYesNoCancel(
        "Active Comment file was not found in search paths!", "Would you like to add file to project?",
        "If you choose No, Active Comment will be removed from code!");
    if (answer == mrYes) {
      if (FServices.AddExistingFile) FServices.AddExistingFile("Active Comments Files");
    } else if (answer == mrNo) {
      // The old connection has to go first. Otherwise the end of the former editor would clear
      // FTarget while it already points to this one.
      disconnect(FTargetGone);
      FTarget = &editor;
      FTargetGone = connect(FTarget, &QObject::destroyed, this, [this] { FTarget = nullptr; });
      RemoveCommentFromSource(name);
      RefreshTarget();
    }
    // Cancel changes nothing, and FLastHover keeps the question from returning until another
    // marker is hovered or a marker is clicked.
    return;
  }
  TActiveComment comment;
  if (!LoadActiveComment(path, comment)) {
    Dialogs().ShowError("XML Error",
                        "Active Comment Editor could not load a file. An XML file for current Active "
                        "Comment is invalid",
                        "You have probably changed a XML outside of IDE");
    return;
  }
  for (const auto& [element, value] : comment.Attributes) {
    if (IsNoAction(value)) continue;
    if (element == "File" && ListedFile(project->OtherFiles, value).empty()) {
      const int answer = Dialogs().AskYesNoCancel(
          "File linked to this active comment was not found in search paths!",
          "Would you like to add file to project?",
          "If you choose No, all references to this file will be removed from Active Comment!");
      if (answer == mrYes) {
        OpenOn(name);
        AddFileBtnClick();
      } else if (answer == mrNo) {
        // Must be set before the two calls: RemoveEvent4ActiveComment updates FComment only for
        // the current path, and ResetEvents works on nothing but the current path, so it would
        // otherwise reset another comment's events.
        FCurrentPath = path;
        RemoveEvent4ActiveComment(path, "File");
        ResetEvents("File");
        LoadLinks2CB();
      }
      // The local comment no longer matches the file after an answer, so the loop ends here; a
      // missing image is then asked about on a later hover.
      return;
    }
    if (element == "Image") {
      const std::string image = ListedFile(project->Images, value);
      if (image.empty()) {
        const int answer = Dialogs().AskYesNoCancel(
            "Image file linked to this active comment was not found in search paths!",
            "Would you like to add image file to project?",
            "If you choose No, all references to this file will be removed from Active Comment!");
        if (answer == mrYes) {
          OpenOn(name);
          AddImageBtnClick();
        } else if (answer == mrNo) {
          FCurrentPath = path;
          RemoveEvent4ActiveComment(path, "Image");
          ResetEvents("Image");
          LoadLinks2CB();
        }
        return;
      }
      // Only the preview depends on the OnMouseOver action. The question about an unlisted image
      // comes up whatever the events are set to.
      if (comment.Value(comment.Events, "OnMouseOver") == ActionPreviewImage) editor.ShowImagePreview(image);
    }
  }
}

}  // namespace vel::ide
