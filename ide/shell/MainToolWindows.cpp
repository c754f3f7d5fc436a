#include "ide/shell/MainToolWindows.h"

#include <QAction>
#include <QDockWidget>
#include <QShortcut>

#include "ide/shell/MainDesigner.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainForm.h"
#include "ide/tools/AsciiChart.h"
#include "ide/tools/Convertor.h"

namespace vel::ide {

TMainToolWindows::TMainToolWindows(TfrmMain& main) : FMain(main) {
  // The chart floats at its own size.
  AddWindow("Ascii Chart", new TfrmAscii, "actAsciiChart", "Ascii Chart", false)->setFloating(true);
  AddWindow("Quick Converter", new TfrmConvertor, "actViewQuickConverter", "Quick Converter", true);
  FMain.Actions().Find("actViewQuickConverter")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

TMainToolWindows::~TMainToolWindows() = default;

QDockWidget* TMainToolWindows::AddWindow(std::string_view caption, QWidget* form, std::string_view id,
                                         std::string_view actionCaption, bool offInDesigner) {
  QDockWidget* page = FMain.Docking().Page(caption);
  form->setParent(page);
  page->setWidget(form);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), form);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, page, &QWidget::hide);
  QAction* action = FMain.Actions().Add(id, actionCaption, [this, page, offInDesigner](QAction& a) {
    a.setChecked(page->isVisibleTo(&FMain));
    if (offInDesigner) a.setEnabled(!FMain.Designer().DesignerShown());
  });
  action->setCheckable(true);
  connect(action, &QAction::triggered, this, [this, page] {
    if (page->isVisibleTo(&FMain)) {
      page->hide();
    } else {
      page->show();
      page->raise();
    }
  });
  return page;
}

}  // namespace vel::ide
