/*
 * Creates three small tool windows once, each in a page of the docking object with an action that
 * toggles it. AddWindow does the common wiring, and the constructor adds what differs, such as
 * floating, stored settings and a shortcut. Saving settings and applying the style concern the
 * seven-segment editor alone, which is why it is the one form kept in a member.
 */
#include "ide/shell/MainToolWindows.h"

#include <QAction>
#include <QDockWidget>

#include "ide/shell/IdeStyles.h"
#include "ide/shell/MainDesigner.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainForm.h"
#include "ide/tools/AsciiChart.h"
#include "ide/tools/Convertor.h"
#include "ide/tools/SevenSegmentEditor.h"
#include "ide/tools/ToolPageKeys.h"
#include "platform/IniFile.h"

namespace vel::ide {

TMainToolWindows::TMainToolWindows(TfrmMain& main) : FMain(main) {
  // The chart and the digit float at their own sizes.
  AddWindow("Ascii Chart", new TfrmAscii, "actAsciiChart", "Ascii Chart", false)->setFloating(true);
  FSevenSegments = new Tfrm7SegDisplay;
  AddWindow(" Quarnex Seven Segment Editor", FSevenSegments, "actSevenSegmentConverter",
            "Seven Segment Editor", false)
      ->setFloating(true);
  FSevenSegments->LoadSettings(TIniFile(FMain.ExeFolder() + "settings.ini"));
  AddWindow("Quick Converter", new TfrmConvertor, "actViewQuickConverter", "Quick Converter", true);
  // The shortcut can be set only now, because AddWindow registers the action.
  FMain.Actions().Find("actViewQuickConverter")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

TMainToolWindows::~TMainToolWindows() = default;

void TMainToolWindows::SaveSettings(TIniFile& settings) const {
  FSevenSegments->SaveSettings(settings);
}

void TMainToolWindows::ApplyStyle(const TIdeStyle& style) {
  // Mind the order: the second tool-bar colour is passed first.
  FSevenSegments->SetThemeColours(style.ToolBarSecond, style.ToolBarFirst);
}

QDockWidget* TMainToolWindows::AddWindow(std::string_view caption, QWidget* form, std::string_view id,
                                         std::string_view actionCaption, bool offInDesigner) {
  QDockWidget* page = FMain.Docking().Page(caption);
  // The form becomes a child of the page and is deleted with it, so the destructor has nothing to
  // free.
  form->setParent(page);
  page->setWidget(form);
  HidePageOnEscape(*form);
  QAction* action = FMain.Actions().Add(id, actionCaption, [this, page, offInDesigner](QAction& a) {
    // The tick is taken from the page itself, so it is also right after the page was hidden with
    // Esc or its close button.
    a.setChecked(page->isVisibleTo(&FMain));
    if (offInDesigner) a.setEnabled(!FMain.Designer().DesignerShown());
  });
  action->setCheckable(true);
  connect(action, &QAction::triggered, this, [this, page] {
    if (page->isVisibleTo(&FMain)) {
      page->hide();
    } else {
      page->show();
      // Showing alone could leave the page behind other tabs of its group, so it is also raised.
      page->raise();
    }
  });
  return page;
}

}  // namespace vel::ide
