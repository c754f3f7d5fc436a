/*
 * Builds the project settings window and keeps its pattern selector in step with the designer.
 * What the user does goes out through the controller as commands: showing the window, picking a
 * pattern, asking for the wizard. The replies come back through Refresh, which docks the options
 * pages in the panel, refills the list of patterns or selects the pattern of a board. Changes the
 * code makes to the selector run under a signal blocker; without it they would look like a choice
 * by the user and send cmdBoardCBChanged.
 */
#include "designer/options/VistelOptionsForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/core/GlobalUtil.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/BoardDefinitionFiles.h"
#include "designer/options/VistelOptionsModel.h"
#include "designer/options/VistelOptionsTabs.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/StringList.h"

namespace vel::designer {

using ide::FromQ;
using ide::ToQ;

TfrmVistelOptions::TfrmVistelOptions(TController& controller, QWidget* parent)
    : QWidget(parent), FController(controller) {
  setObjectName("frmVistelOptions");
  setWindowTitle("Project Settings");
  BoardCB = FInputs.Add(new QComboBox);
  BoardCB->setObjectName("BoardCB");
  BoardCB->setMinimumWidth(260);
  NewPatternButton = new QPushButton("Create new pattern");
  Panel = new QWidget;
  Panel->setObjectName("OptionsPanel");
  auto* panelLayout = new QVBoxLayout(Panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Hardware pattern:"));
  top->addWidget(BoardCB, 1);
  top->addWidget(NewPatternButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(Panel, 1);
  connect(BoardCB, &QComboBox::currentTextChanged, this, [this] { PatternSelected(); });
  connect(NewPatternButton, &QPushButton::clicked, this,
          [this] { FController.SendCommand(cmdOnShowPatternWizardButtonClick); });
}

std::string TfrmVistelOptions::SelectedPattern() const {
  return FromQ(BoardCB->currentText());
}

void TfrmVistelOptions::PatternSelected() {
  // An empty text means that nothing is selected, for example at index -1, so there is no pattern
  // to ask for.
  if (BoardCB->currentText().isEmpty()) return;
  FController.SendStringCommand(cmdBoardCBChanged, SelectedPattern());
}

void TfrmVistelOptions::setVisible(bool visible) {
  // Read before the base call, which changes the hidden state. A repeated setVisible(true) finds
  // the window not hidden and sends nothing.
  const bool showing = visible && isHidden();
  QWidget::setVisible(visible);
  if (!showing) return;
  FController.SendObjectCommand(cmdVistelOptionsFormShow, TObjParam(static_cast<QWidget*>(this)));
  // Cleared last, so a flag set while the show command is being handled does not count as an edit.
  OptionsModified() = false;
}

void TfrmVistelOptions::hideEvent(QHideEvent* event) {
  BoardCB->hidePopup();
  QWidget::hideEvent(event);
}

void TfrmVistelOptions::ShowProjectPattern(const TBoard& board) {
  const QString name = ToQ(board.Name);
  // The list may be empty or out of date. The lookup that follows relies on the new list arriving
  // through Refresh before SendCommand returns.
  if (BoardCB->findText(name, Qt::MatchFixedString) < 0) FController.SendCommand(cmdGetBoardDefs);
  int index = BoardCB->findText(name, Qt::MatchFixedString);
  // A pattern file of that name is never replaced from here.
  if (index < 0 && !FileExists(BoardDefinitionFile(board.Name))) {
    ide::Dialogs().ShowInformation(
        "New Board Definition \"" + board.Name + "\" has been detected.",
        "Board def file for this Board Definition will be added.",
        "NOTE: Board Deginition file will be made just for current selected language.");
    // The file has to exist before the list is requested again, or the new pattern could not be
    // found in it.
    SaveBoardDefinition(board);
    FController.SendCommand(cmdGetBoardDefs);
    index = BoardCB->findText(name, Qt::MatchFixedString);
  }
  // A pattern that is still not listed leaves the selector as it was.
  if (index >= 0) {
    const QSignalBlocker own(BoardCB);
    BoardCB->setCurrentIndex(index);
  }
}

void TfrmVistelOptions::Refresh(const TCommand& command) {
  const std::string& name = command.Name();
  if (name == cmdRequireVistelOptionsTabsFormForVistelOptions) {
    if (auto* tabs = dynamic_cast<TfrmVistelOptionsTabs*>(command.GetObjParam().As<QWidget>())) {
      tabs->SetWizardLayout(false);
      TGlobalUtil::DockForm(tabs, Panel);
    }
  } else if (name == cmdGetBoardDefs) {
    if (TStringList* list = command.GetObjParam().As<TStringList>()) {
      // The choice is kept as text because positions can shift when the list is rebuilt. If the
      // pattern is gone, findText gives -1 and the selector is left without a choice.
      const QString selected = BoardCB->currentText();
      const QSignalBlocker own(BoardCB);
      BoardCB->clear();
      for (int i = 0; i < list->Count(); ++i) BoardCB->addItem(ToQ((*list)[i]));
      BoardCB->setCurrentIndex(BoardCB->findText(selected, Qt::MatchFixedString));
    }
  } else if (name == cmdSendBoardDefObject) {
    if (TBoard* board = command.GetObjParam().As<TBoard>()) ShowProjectPattern(*board);
  }
}

}  // namespace vel::designer
