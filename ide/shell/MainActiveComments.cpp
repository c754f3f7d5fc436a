/*
 * Joins the main window, its editors and the project manager to two tool windows by filling in
 * their callbacks. The constructor makes the interrupt assistant and sets the hooks; editors get
 * theirs as they open, and the active comments window is made when first asked for. The callbacks
 * look up the active project and editor when they run, so a later switch needs no rewiring. Hooks
 * placed in the manager, the projects and the editors hold `this`, so the destructor clears them
 * and needs the files and projects objects still alive.
 */
#include "ide/shell/MainActiveComments.h"

#include <QAction>
#include <QDesktopServices>
#include <QTreeWidget>
#include <QUrl>

#include "compiler/frontend/project/Project.h"
#include "ide/editor/ActiveLinks.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/InterruptAssistant.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectNode.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"

namespace vel::ide {

TMainActiveComments::TMainActiveComments(TfrmMain& main, TMainFiles& files, TMainProjects& projects)
    : FMain(main), FFiles(files), FProjects(projects) {
  FAssistant = new TfrmInterruptAssistantPIC(&FMain);
  FAssistant->ActiveEditor = [this] { return FFiles.GetActiveEditor(); };
  // InterruptModeVisible is tested at each call, so it may be set after construction. Without it
  // and without a project the answer is false.
  FAssistant->ShowsInterruptModeChoice = [this] {
    if (InterruptModeVisible) return InterruptModeVisible();
    const TProject* project = FProjects.Active().Get();
    return project != nullptr && project->VectorMode;
  };
  FAssistant->OnActiveChanged = [this](bool active) {
    if (QAction* indent = FMain.Actions().Find("actIncreaseIndent")) indent->setEnabled(!active);
  };
  TProjectManagerServices& manager = FProjects.ProjectManager().Main;
  // The manager hands over a project and both vector callbacks are put into it; the destructor
  // clears them again in the projects listed at that time.
  manager.BindInterruptAssistant = [this](TProject& project) {
    project.OnClearVectors = [this] { FAssistant->ClearVectors(); };
    project.OnVector = [this](const TSymbol& vector) { FAssistant->AddVector(vector); };
  };
  manager.ShowActiveComments = [this](const std::string& entry) { ActiveLinks().OpenOn(entry); };
  manager.HideActiveComments = [this] {
    if (FActiveLinks != nullptr) FActiveLinks->hide();
  };
  // A window that is hidden or was never made is left alone; going through ActiveLinks() here
  // would create it.
  FProjects.Hooks.ReloadActiveComments = [this] {
    if (FActiveLinks != nullptr && FActiveLinks->isVisible()) FActiveLinks->LoadLinks2CB();
  };
  // The handler found here is kept and called first, so whoever set OnEditorOpened earlier still
  // hears of the editor.
  FPreviousEditorOpened = std::move(FFiles.OnEditorOpened);
  FFiles.OnEditorOpened = [this](TfrmEditor& editor) {
    if (FPreviousEditorOpened) FPreviousEditorOpened(editor);
    WireEditor(editor);
  };
  CreateActions();
}

TMainActiveComments::~TMainActiveComments() {
  TProjectManagerServices& manager = FProjects.ProjectManager().Main;
  manager.BindInterruptAssistant = nullptr;
  manager.ShowActiveComments = nullptr;
  manager.HideActiveComments = nullptr;
  FProjects.Hooks.ReloadActiveComments = nullptr;
  for (const auto& project : FProjects.ProjectManager().Projects()) {
    project->OnClearVectors = nullptr;
    project->OnVector = nullptr;
  }
  // Puts back the handler from before this object, so anyone who wrapped OnEditorOpened later must
  // have restored theirs first.
  FFiles.OnEditorOpened = std::move(FPreviousEditorOpened);
  for (const TMainFiles::TEntry& entry : FFiles.Editors()) {
    entry.Editor->ShowActiveCommentsEditor = nullptr;
    entry.Editor->ShowInterruptAssistant = nullptr;
    entry.Editor->OnActiveCommentEvent = nullptr;
  }
}

void TMainActiveComments::CreateActions() {
  // Sets the enabled state of both actions. It tests for an editor only, so the Execute methods
  // check for a project themselves.
  const auto editorActive = [this](QAction& a) { a.setEnabled(FFiles.GetActiveEditor() != nullptr); };
  QAction* comments = FMain.Actions().Add("actActiveCommentEditor", "Active Comments Editor", editorActive);
  comments->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
  connect(comments, &QAction::triggered, this, [this] { actActiveCommentEditorExecute(); });
  QAction* assistant = FMain.Actions().Add("actInterruptAssistant", "Interrupt Assistant", editorActive);
  assistant->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
  connect(assistant, &QAction::triggered, this, [this] { actInterruptAssistantExecute(); });
  // A QAction's shortcut works only once the action belongs to a widget; on the main window it
  // needs no menu entry.
  for (QAction* action : {comments, assistant}) FMain.addAction(action);
}

void TMainActiveComments::WireEditor(TfrmEditor& editor) {
  editor.ShowActiveCommentsEditor = [this] { actActiveCommentEditorExecute(); };
  editor.ShowInterruptAssistant = [this] { actInterruptAssistantExecute(); };
  // The editor itself stores this callback, so the captured reference to it is good for as long as
  // the callback is there.
  editor.OnActiveCommentEvent = [this, &editor](TfrmEditor::TActiveCommentEvent event,
                                                const std::string& token,
                                                int32_t) { ActiveLinks().EditorEvent(editor, event, token); };
}

TfrmActiveLinks& TMainActiveComments::ActiveLinks() {
  if (FActiveLinks != nullptr) return *FActiveLinks;
  TActiveLinksServices services;
  services.ActiveProject = [this] { return FProjects.Active().Get(); };
  services.ActiveEditor = [this] { return FFiles.GetActiveEditor(); };
  services.AddFile = [this](const std::string& path) {
    TfrmProjectManager& manager = FProjects.ProjectManager();
    QTreeWidget& tree = *manager.Tree();
    const TProjectNode* selected = TProjectNode::Of(tree.currentItem());
    // The selected node's project goes before the active one, so the file can land in a project
    // that is not active.
    TProject* project = selected != nullptr ? selected->Project : FProjects.Active().Get();
    if (project == nullptr) return;
    if (selected == nullptr && tree.topLevelItemCount() > 0 && tree.topLevelItem(0)->childCount() > 0)
      tree.setCurrentItem(tree.topLevelItem(0)->child(0));
    manager.AddFile(*project, path, false, 0);
  };
  services.RemoveFile = [this](const std::string& path) {
    TProject* project = FProjects.Active().Get();
    if (project == nullptr) return;
    FProjects.ProjectManager().RemoveFile(*project, path, false);
    FProjects.ProjectManager().RefreshProjectNode(*project, {});
  };
  services.SaveProject = [this] {
    if (TProject* project = FProjects.Active().Get()) FProjects.ProjectManager().SaveProject(*project);
  };
  services.AddExistingFile = [this](const std::string& folderCaption) { AddExistingFile(folderCaption); };
  services.OpenUrl = [this](const QUrl& url) {
    // Read when a link is opened, so setting OpenUrl after the window was made still takes effect.
    if (OpenUrl)
      OpenUrl(url);
    else
      QDesktopServices::openUrl(url);
  };
  FActiveLinks = new TfrmActiveLinks(std::move(services), &FMain);
  return *FActiveLinks;
}

// The project's folder of that caption selected in the project manager, then "Add Existing File...".
void TMainActiveComments::AddExistingFile(const std::string& folderCaption) {
  TfrmProjectManager& manager = FProjects.ProjectManager();
  const TProject* project = FProjects.Active().Get();
  if (project == nullptr) return;
  QTreeWidget& tree = *manager.Tree();
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = tree.topLevelItem(i);
    const TProjectNode* node = TProjectNode::Of(top);
    // Nodes are matched to the active project by project file name; nodes without project data are
    // passed over.
    if (node == nullptr || !SameFileName(node->Project->ProjectFileName, project->ProjectFileName)) continue;
    // The loop does not stop at a match: of two folders with the same caption the last becomes
    // current. Without a match the selection stays as it was, and AddToProject still runs.
    for (int k = 0; k < top->childCount(); ++k)
      if (top->child(k)->text(0).toStdString() == folderCaption) tree.setCurrentItem(top->child(k));
  }
  FProjects.AddToProject();
}

void TMainActiveComments::actActiveCommentEditorExecute() {
  // Tested before ActiveLinks(), so that without a project the window is not even created.
  if (FProjects.Active().Get() == nullptr) return;
  TfrmActiveLinks& window = ActiveLinks();
  window.show();
  // show() does not bring forward a window that is already visible, hence the next two calls.
  window.raise();
  window.activateWindow();
}

// At the caret, one line lower, of a ".vrsc" editor of the active project.
void TMainActiveComments::actInterruptAssistantExecute() {
  TfrmEditor* editor = FFiles.GetActiveEditor();
  if (FProjects.Active().Get() == nullptr || editor == nullptr || ExtractFileExt(editor->FileName) != ".vrsc")
    return;
  TEditorControl& control = *editor->SrcEditor();
  const long position = control.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const int x =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
  const int y =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
  const int lineHeight = static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
  FAssistant->move(control.viewport()->mapToGlobal(QPoint(x, y + lineHeight)));
  FAssistant->show();
  FAssistant->raise();
  FAssistant->activateWindow();
}

}  // namespace vel::ide
