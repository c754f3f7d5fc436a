/*
 * Keeps one tab per open editor and treats the tab widget as the sole record of them: pages are
 * looked up there each time, so dragging tabs needs no bookkeeping. A file name becomes an editor,
 * as picture or text by its extension, and the editor joins the tabs once loaded. Text editors
 * then report changes back through callbacks, which refresh the tab's icon or pass on to the
 * owner.
 */
#include "ide/editor/EditorContainer.h"

#include <QApplication>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "ide/common/QtText.h"
#include "ide/common/Utils.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

TfrmEditorContainer::TfrmEditorContainer(QWidget* parent) : QWidget(parent) {
  setObjectName("frmEditorContainer");
  setWindowTitle("Editor Container");
  FTabs = new QTabWidget(this);
  FTabs->setTabPosition(QTabWidget::North);
  FTabs->setTabsClosable(true);
  FTabs->setMovable(true);
  FTabs->setDocumentMode(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTabs);
  // Qt also sends this when the first tab is added and when the last one goes, so the owner can be
  // called before OpenEditor has returned or while there is no active editor.
  connect(FTabs, &QTabWidget::currentChanged, this, [this] {
    if (OnActiveEditorChanged) OnActiveEditorChanged();
  });
  connect(FTabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
    // Tested before Page, which gives nullptr for a widget that is not an editor and would leave
    // the close button without effect.
    if (FStartPage != nullptr && FTabs->widget(index) == FStartPage) {
      CloseStartPage();
      return;
    }
    TfrmEditor* editor = Page(index);
    if (editor == nullptr) return;
    if (OnCloseQuery)
      OnCloseQuery(*editor);
    else
      FreePage(*editor);
  });
}

// The tabs go after this object's fields: their signals must not reach it any more.
TfrmEditorContainer::~TfrmEditorContainer() {
  QObject::disconnect(FTabs, nullptr, this, nullptr);
}

// No search for a tab that already shows the file: opening the same name twice gives two editors.
TfrmEditor* TfrmEditorContainer::OpenEditor(const std::string& fileName, uint8_t kind) {
  TfrmEditor* editor = CreatePage(fileName, kind);
  if (editor == nullptr) return nullptr;
  ActivatePage(*editor);
  return editor;
}

// The page is added only once the editor holds its file, so a failure leaves no tab behind.
TfrmEditor* TfrmEditorContainer::CreatePage(const std::string& fileName, uint8_t kind) {
  auto* editor = new TfrmEditor;
  editor->GeneratedFileKind = kind;
  editor->ErrorLine = -1;
  // The extension only selects the kind of page and the highlighter; a name without one is treated
  // as ".vrsc" but stays as it is.
  std::string ext = LowerCase(ExtractFileExt(fileName));
  if (ext.empty()) ext = ".vrsc";
  bool failed = false;
  if (IsImageFileExt(ext)) {
    editor->IsPicture = true;
    editor->SrcEditor()->hide();
    editor->SetFileName(fileName);
    // LoadFromFile returns true on failure. A missing picture is no failure: it gets a page with
    // just its name.
    failed = FileExists(fileName) && editor->LoadFromFile(fileName);
  } else {
    // The highlighter comes first: set over a loaded text it would style all of it at once
    // instead of the lines as they are shown.
    editor->SelectHighlighterOf(ext);
    failed = !LoadText(*editor, fileName);
    if (!failed) {
      editor->SrcEditor()->SetGutterColours(StyleGutter);
      if (ApplyEditorOptions) ApplyEditorOptions(*editor);
    }
  }
  // The editor has no parent until addTab, so it must be deleted here.
  if (failed) {
    delete editor;
    return nullptr;
  }
  FTabs->addTab(editor, ToQ(editor->ShortName));
  // Changes reported during loading found no tab, so the icon of a new, modified file is first set
  // here.
  UpdateTabState(*editor);
  return editor;
}

// Returns true on success, the reverse of LoadFromFile. The callbacks test the owner's handlers
// when they run, so a handler set later also serves editors already open.
bool TfrmEditorContainer::LoadText(TfrmEditor& editor, const std::string& fileName) {
  editor.OnTextChanged = [this](TfrmEditor& e) { UpdateTabState(e); };
  editor.OnBookmarkChanged = [this, &editor](int mark, bool placed) {
    if (OnBookmarkChanged) OnBookmarkChanged(editor, mark, placed);
  };
  editor.OnOpenFile = [this](const std::string& name) {
    if (OnOpenFile) OnOpenFile(name);
  };
  if (FileExists(fileName)) {
    if (editor.LoadFromFile(fileName)) return false;
  } else {
    editor.SetFileName(fileName);
    editor.SetModified(true);
  }
  return true;
}

void TfrmEditorContainer::UpdateTabState(TfrmEditor& editor) {
  const int index = PageIndex(editor);
  if (index < 0) return;
  const bool modified = editor.IsModified();
  QTabBar* bar = FTabs->tabBar();
  // Runs after text changes, so an unchanged state leaves the icon alone. A fresh tab's data reads
  // as 0, neither 114 nor 115, so the first call sets it.
  if (bar->tabData(index).toInt() == (modified ? iiModified : iiUnmodified)) return;
  bar->setTabData(index, modified ? iiModified : iiUnmodified);
  FTabs->setTabIcon(index, modified ? style()->standardIcon(QStyle::SP_DialogSaveButton) : QIcon());
}

TfrmEditor* TfrmEditorContainer::GetActiveEditor() const {
  // The PageIndex test passes over an editor that belongs to another container.
  for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
    if (auto* editor = qobject_cast<TfrmEditor*>(w); editor != nullptr && PageIndex(*editor) >= 0)
      return editor;
  return Page(FTabs->currentIndex());
}

int TfrmEditorContainer::PageCount() const {
  return FTabs->count();
}

TfrmEditor* TfrmEditorContainer::Page(int index) const {
  return qobject_cast<TfrmEditor*>(FTabs->widget(index));
}

int TfrmEditorContainer::PageIndex(const TfrmEditor& editor) const {
  return FTabs->indexOf(const_cast<TfrmEditor*>(&editor));
}

void TfrmEditorContainer::ActivatePage(TfrmEditor& editor) {
  FTabs->setCurrentWidget(&editor);
}

void TfrmEditorContainer::FreePage(TfrmEditor& editor) {
  const int index = PageIndex(editor);
  // removeTab does not delete the page, and it may send currentChanged while the editor still
  // exists. The reference is dead after this method.
  if (index >= 0) FTabs->removeTab(index);
  delete &editor;
}

void TfrmEditorContainer::ShowStartPage(QWidget* page, std::string_view caption) {
  if (FStartPage != nullptr) CloseStartPage();
  FStartPage = page;
  // Inserting at 0 moves the editors' tabs up by one, so an index taken earlier no longer fits.
  FTabs->setCurrentIndex(FTabs->insertTab(0, page, ToQ(caption)));
}

void TfrmEditorContainer::CloseStartPage() {
  // Cleared first, so StartPage() is already nullptr while the owner is told; the page itself
  // lives until the last line.
  QWidget* page = std::exchange(FStartPage, nullptr);
  if (OnStartPageClosing) OnStartPageClosing();
  FTabs->removeTab(FTabs->indexOf(page));
  delete page;
}

void TfrmEditorContainer::SetCaption(TfrmEditor& editor, std::string_view caption) {
  const int index = PageIndex(editor);
  if (index >= 0) FTabs->setTabText(index, ToQ(caption));
}

std::string TfrmEditorContainer::Caption(const TfrmEditor& editor) const {
  const int index = PageIndex(editor);
  return index < 0 ? std::string() : FromQ(FTabs->tabText(index));
}

int TfrmEditorContainer::ImageIndex(const TfrmEditor& editor) const {
  const int index = PageIndex(editor);
  return index < 0 ? -1 : FTabs->tabBar()->tabData(index).toInt();
}

}  // namespace vel::ide
