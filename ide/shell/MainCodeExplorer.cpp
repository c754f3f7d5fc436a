// The main window's side of the code explorer: the "Code Explorer" dock that shows the active
// editor's explorer, what follows a change of the active editor, and the navigation history.
#include <QDockWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>

#include "compiler/frontend/symbols/Symbol.h"
#include "ide/common/QtText.h"
#include "ide/editor/CodeExplorer.h"
#include "ide/editor/EditorContainer.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

bool IsAsmOrListing(const std::string& fileName) {
  const std::string ext = LowerCase(ExtractFileExt(fileName));
  return ext == ".asm" || ext == ".lst";
}

// The routines the procedures list shows: the children of "Functions", or for an assembly or
// listing file every top-level node whose symbol is a routine.
std::vector<std::pair<std::string, TSymbol*>> ExplorerRoutines(const TCodeExplorerTree& tree, bool asmFile) {
  std::vector<std::pair<std::string, TSymbol*>> routines;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* node = tree.topLevelItem(i);
    TSymbol* symbol = TCodeExplorerTree::NodeSymbol(node);
    if (asmFile) {
      if (symbol != nullptr && symbol->Kind == TSymbolKind::_skFunction)
        routines.emplace_back(symbol->Name, symbol);
    } else if (SameText(FromQ(node->text(0)), "Functions")) {
      for (int k = 0; k < node->childCount(); ++k)
        if (TSymbol* routine = TCodeExplorerTree::NodeSymbol(node->child(k)))
          routines.emplace_back(routine->Name, routine);
    }
  }
  return routines;
}

}  // namespace

void TfrmMain::CreateCodeExplorer() {
  FCodeExplorerDock = new QDockWidget("Code Explorer", this);
  FCodeExplorerDock->setObjectName("CodeExplorerDock");
  FCodeExplorerPanel = new QStackedWidget(FCodeExplorerDock);
  FCodeExplorerPanel->setObjectName("CodeExplorerPanel");
  FEmptyCodeExplorer = new TCodeExplorerTree(FCodeExplorerPanel);
  FEmptyCodeExplorer->setObjectName("EmptyCodeExplorer");
  FCodeExplorerPanel->addWidget(FEmptyCodeExplorer);
  FCodeExplorerDock->setWidget(FCodeExplorerPanel);
  // On the right, in front of the library manager: the project windows fill the left side.
  addDockWidget(Qt::RightDockWidgetArea, FCodeExplorerDock);
  if (QDockWidget* libraries = FProjects ? FProjects->LibraryManagerDock() : nullptr) {
    tabifyDockWidget(libraries, FCodeExplorerDock);
    FCodeExplorerDock->raise();
  }
}

// The editor on the container's front page, whatever has the focus.
TfrmEditor* TfrmMain::CurrentEditor() const {
  const TfrmEditorContainer& container = FFiles->Container();
  TfrmEditor* editor = container.Page(container.Tabs()->currentIndex());
  return editor == nullptr || editor->Closing || FFiles->FindEditor(editor->RegisteredName) != editor
             ? nullptr
             : editor;
}

void TfrmMain::ActiveEditorChanged() {
  if (!FFiles) return;
  TfrmEditor* editor = CurrentEditor();
  for (QAction* item : FFiles->FilesMenu()->actions())
    item->setChecked(editor != nullptr && SameFileName(FromQ(item->text()), editor->RegisteredName));
  if (editor == nullptr) {
    ShowEditorCodeExplorer(*FEmptyCodeExplorer);
    return;
  }
  if (!editor->IsPicture && editor->SrcEditor()->isVisible() && !editor->SrcEditor()->hasFocus())
    editor->SrcEditor()->setFocus();
  editor->SrcEditor()->viewport()->update();
  if (Closing) return;
  if (FProjects->Active().Analysis() != nullptr) {
    if (IsAsmOrListing(editor->FileName)) editor->Analysed = false;
    editor->Timer1Timer();
    if (AttachSpellChecker) AttachSpellChecker(editor);
  } else {
    editor->Timer1Timer();
  }
  if (!editor->IsPicture) ShowEditorCodeExplorer(*editor->CodeExplorer());
  if (MarkExecutableLines) MarkExecutableLines(*editor);
}

// Only the front editor's explorer is shown: a rebuild of another editor's leaves the panel.
void TfrmMain::ShowEditorCodeExplorer(TCodeExplorerTree& tree) {
  if (!FFiles) return;
  TfrmEditor* editor = CurrentEditor();
  if (editor == nullptr || editor->IsPicture || editor->CodeExplorer() != &tree) {
    if (editor == nullptr || editor->IsPicture) {
      FEmptyCodeExplorer->clear();
      FCodeExplorerPanel->setCurrentWidget(FEmptyCodeExplorer);
    }
    return;
  }
  QWidget* page = editor->CodeExplorerPage();
  if (FCodeExplorerPanel->indexOf(page) < 0) FCodeExplorerPanel->addWidget(page);
  FCodeExplorerPanel->setCurrentWidget(page);
  page->show();
  if (UpdateIdentifierWordList) UpdateIdentifierWordList(tree);
  if (UpdateCaseCorrection) UpdateCaseCorrection(tree);
  editor->SrcEditor()->viewport()->update();
  CodeInsightBusy = true;
  const std::vector<std::pair<std::string, TSymbol*>> routines =
      ExplorerRoutines(tree, IsAsmOrListing(editor->FileName));
  if (FillProceduresList) FillProceduresList(routines);
  CodeInsightBusy = false;
}

void TfrmMain::PushNavigationPoint(const TNavigationDesc& entry, bool toBack) {
  (toBack ? NavigationBack : NavigationForward)
      .push_back(std::make_unique<TNavigationDesc>(entry.FileName, entry.Line, entry.Column));
}

}  // namespace vel::ide
