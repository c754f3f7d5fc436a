/*
 * Opens help for whatever the user is working in. The constructor hooks two menu actions, the
 * EEPROM editor, the library manager and an application-wide key filter to one lazily made help
 * window. A request carries the widget it came from, and the choice runs from the editor's word to
 * the nearest keyword to the contents page.
 */
#include "ide/shell/MainHelp.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QVariant>
#include <QWidget>

#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/help/HelpWindow.h"
#include "ide/projects/LibraryManager.h"
#include "ide/shell/MainEeprom.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/tools/EepromEditor.h"

namespace vel::ide {
namespace {

// The help keyword of the widget or of the nearest one around it that has one.
std::string HelpKeywordOf(const QWidget* widget) {
  // A property that is set but empty also ends the climb, so the caller then falls back to the
  // contents.
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (const QVariant keyword = w->property("HelpKeyword"); keyword.isValid()) return FromQ(keyword.toString());
  return "";
}

}  // namespace

TMainHelp::TMainHelp(TfrmMain& main) : FMain(main) {
  QAction* help = FMain.Actions().Add("actHelp", "He&lp");
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, [this] { actHelpExecute(QApplication::focusWidget()); });
  connect(FMain.Actions().Add("actHelpContents", "Help Contents"), &QAction::triggered, this,
          [this] { Window().ShowContents(); });

  FMain.Eeprom().Editor().OnHelp = [this] { Window().ShowContents(HelpFile("EEPROM_editor.qch")); };
  qApp->installEventFilter(this);
  FMain.Projects().LibraryManager().ShowHelp = [this](const std::string& file, const std::string& keyword) {
    Window().ShowKeyword(keyword, file);
  };
}

TMainHelp::~TMainHelp() {
  // Removed first, so no application event reaches this object while it is being destroyed.
  qApp->removeEventFilter(this);
}

// Made with the first request: a window that appears then is announced as a new one.
TfrmHelp& TMainHelp::Window() {
  if (FWindow == nullptr) {
    FWindow = new TfrmHelp(&FMain);
    FWindow->ApplicationHelpFile = HelpFile(ApplicationHelpFile);
  }
  return *FWindow;
}

void TMainHelp::CloseAll() {
  if (FWindow != nullptr) FWindow->CloseAll();
}

// ExeFolder ends in "/", so "/opt/ide/" gives "/opt/ide/Help/EEPROM_editor.qch".
std::string TMainHelp::HelpFile(const std::string& name) const { return FMain.ExeFolder() + HelpFolder + name; }

bool TMainHelp::eventFilter(QObject* watched, QEvent* event) {
  // Without a modal dialog the key is left to the F1 shortcut, so help does not open twice.
  if (event->type() != QEvent::KeyPress || QApplication::activeModalWidget() == nullptr) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Qt offers a key press to the native window object before the widget; only the widget can be
  // searched for a keyword.
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType()) return false;
  actHelpExecute(static_cast<QWidget*>(watched));
  return true;
}

void TMainHelp::actHelpExecute(const QWidget* from) {
  // `from` is null when nothing has the focus; the search then finds no keyword and the contents
  // open.
  const TfrmEditor* editor = FMain.Files().GetActiveEditor();
  if (editor != nullptr && from == editor->SrcEditor())
    Window().ShowKeyword(editor->HelpKeyword());
  else if (const std::string keyword = HelpKeywordOf(from); !keyword.empty())
    Window().ShowKeyword(keyword);
  else
    Window().ShowContents();
}

}  // namespace vel::ide
