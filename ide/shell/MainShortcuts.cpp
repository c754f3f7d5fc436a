/*
 * Filters the application's events so that a focused text editor cannot claim a key that belongs
 * to an enabled action of the main window; the action's shortcut then runs instead.
 */
#include "ide/shell/MainShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>

#include "ide/editor/EditorControl.h"
#include "ide/shell/MainForm.h"

namespace vel::ide {

TMainShortcuts::TMainShortcuts(TfrmMain& main) : FMain(main) {
  qApp->installEventFilter(this);
}

TMainShortcuts::~TMainShortcuts() {
  qApp->removeEventFilter(this);
}

// The override reaches the focus widget first, then its parents: only the first delivery counts.
bool TMainShortcuts::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride || watched != QApplication::focusWidget()) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  const QKeySequence pressed(key->keyCombination());
  const QList<QAction*> actions = FMain.actions();
  const auto holds = [&](const QAction* action) { return action->shortcuts().contains(pressed); };
  if (std::none_of(actions.begin(), actions.end(), holds)) return false;
  // Enabled states are refreshed before they are read below. This happens for whichever widget has
  // the focus, though the event is held back from editors alone.
  FMain.Actions().UpdateAll();
  return qobject_cast<TEditorControl*>(watched) != nullptr &&
         std::any_of(actions.begin(), actions.end(),
                     [&](const QAction* action) { return holds(action) && action->isEnabled(); });
}

}  // namespace vel::ide
