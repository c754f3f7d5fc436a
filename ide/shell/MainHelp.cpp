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

// The help keyword of the focused widget or of the nearest window around it that has one.
std::string FocusedHelpKeyword() {
  for (const QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
    if (const QVariant keyword = w->property("HelpKeyword"); keyword.isValid()) return FromQ(keyword.toString());
  return "";
}

}  // namespace

TMainHelp::TMainHelp(TfrmMain& main) : FMain(main) {
  FWindow = new TfrmHelp(&main);
  FWindow->ApplicationHelpFile = HelpFile(ApplicationHelpFile);
  QAction* help = FMain.Actions().Add("actHelp", "He&lp");
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, [this] { actHelpExecute(); });
  connect(FMain.Actions().Add("actHelpContents", "Help Contents"), &QAction::triggered, this,
          [this] { FWindow->ShowContents(); });

  FMain.Eeprom().Editor().OnHelp = [this] { FWindow->ShowContents(HelpFile("EEPROM_editor.qch")); };
  qApp->installEventFilter(this);
  FMain.Projects().LibraryManager().ShowHelp = [this](const std::string& file, const std::string& keyword) {
    FWindow->ShowKeyword(keyword, file);
  };
}

TMainHelp::~TMainHelp() {
  qApp->removeEventFilter(this);
}

std::string TMainHelp::HelpFile(const std::string& name) const { return FMain.ExeFolder() + HelpFolder + name; }

bool TMainHelp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || QApplication::activeModalWidget() == nullptr) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType()) return false;
  actHelpExecute();
  return true;
}

void TMainHelp::actHelpExecute() {
  const TfrmEditor* editor = FMain.Files().GetActiveEditor();
  if (editor != nullptr && QApplication::focusWidget() == editor->SrcEditor())
    FWindow->ShowKeyword(editor->HelpKeyword());
  else if (const std::string keyword = FocusedHelpKeyword(); !keyword.empty())
    FWindow->ShowKeyword(keyword);
  else
    FWindow->ShowContents();
}

}  // namespace vel::ide
