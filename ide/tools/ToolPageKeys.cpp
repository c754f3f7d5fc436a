/*
 * Ties Esc in a tool form to hiding the dock widget that is the form's direct parent at that
 * moment.
 */
#include "ide/tools/ToolPageKeys.h"

#include <QDockWidget>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace vel::ide {

void HidePageOnEscape(QWidget& form) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &form);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(escape, &QShortcut::activated, &form, [&form] {
    // With another kind of parent, or none, the key does nothing.
    if (auto* dock = qobject_cast<QDockWidget*>(form.parentWidget())) dock->hide();
  });
}

}  // namespace vel::ide
