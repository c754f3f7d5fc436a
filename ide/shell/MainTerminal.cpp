/*
 * Places the serial terminal in a docked tool page and ties its connection to that page: hiding
 * the page closes the terminal, whether through the action or in another way. Settings are read
 * from settings.ini at construction and written when SaveSettings is called.
 */
#include "ide/shell/MainTerminal.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>

#include "ide/shell/MainDocking.h"
#include "ide/shell/MainForm.h"
#include "ide/tools/TerminalForm.h"
#include "platform/IniFile.h"

namespace vel::ide {

TMainTerminal::TMainTerminal(TfrmMain& main) : FMain(main) {
  FPage = FMain.Docking().Page(PageCaption);
  FForm = new TfrmTerminal(FPage);
  FPage->setWidget(FForm);
  FForm->LoadSettings(TIniFile(FMain.ExeFolder() + "settings.ini"));
  connect(FPage, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    // Qt also reports a dock as not visible when another tab covers it; isHidden() tells real
    // hiding from that, so a covered terminal stays open.
    if (!visible && FPage->isHidden()) FForm->CloseTerminal();
  });
  QAction* terminal = FMain.Actions().Add("actUsartTerminal", "USART Terminal",
                                          [this](QAction& a) { a.setChecked(FPage->isVisibleTo(&FMain)); });
  terminal->setCheckable(true);
  terminal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  connect(terminal, &QAction::triggered, this, [this] { actUsartTerminalExecute(); });
}

TMainTerminal::~TMainTerminal() = default;

void TMainTerminal::actUsartTerminalExecute() {
  FPage->setWindowTitle(PageCaption);
  if (FPage->isVisibleTo(&FMain)) {
    // Hiding the page below closes the terminal again through the visibility handler, so
    // CloseTerminal has to bear a second call.
    FForm->CloseTerminal();
    QApplication::processEvents();
    FPage->hide();
  } else {
    FPage->show();
    FPage->raise();
  }
}

void TMainTerminal::SaveSettings(TIniFile& settings) const {
  FForm->SaveSettings(settings);
}

}  // namespace vel::ide
