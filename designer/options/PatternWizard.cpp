/*
 * Frames the pattern wizard: a list of numbered steps, the shared options tabs in the main panel
 * and three buttons below. The buttons only send commands, and the controller decides what
 * follows. A changed page comes back through Refresh with the pager, from which UpdateButtons and
 * UpdateSteps redraw the frame. The pager alone holds the current position, while
 * CustomRoutinesStep chooses between the two lists of steps.
 */
#include "designer/options/PatternWizard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/core/GlobalUtil.h"
#include "designer/options/VistelOptionsModel.h"
#include "designer/options/VistelOptionsTabs.h"
#include "ide/common/QtText.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// Each item draws its text as rich text, so the current step shows in bold.
class TStepLabel final : public QLabel {
 public:
  explicit TStepLabel(const QString& html) : QLabel(html) {
    setTextFormat(Qt::RichText);
    setContentsMargins(2, 0, 2, 0);
  }
};

}  // namespace

TfrmPatternWizard::TfrmPatternWizard(TController& controller, QWidget* parent)
    : QWidget(parent), FController(controller) {
  setObjectName("frmPatternWizard");
  Navigation_LB = new QListWidget;
  Navigation_LB->setObjectName("Navigation_LB");
  Navigation_LB->setFixedWidth(200);
  Navigation_LB->setSelectionMode(QAbstractItemView::NoSelection);
  Navigation_LB->setFocusPolicy(Qt::NoFocus);
  MainPanel = new QWidget;
  MainPanel->setObjectName("MainPanel");
  Back_Btn = new QPushButton("&Back");
  Next_Btn = new QPushButton("&Next");
  Cancel_Btn = new QPushButton("&Cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Back_Btn);
  buttons->addWidget(Next_Btn);
  buttons->addWidget(Cancel_Btn);
  auto* body = new QHBoxLayout;
  body->addWidget(Navigation_LB);
  body->addWidget(MainPanel, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
  const auto send = [this](QPushButton* button, std::string_view command) {
    // The button travels with its command because the controller tells Finish from Next by the
    // button's text.
    connect(button, &QPushButton::clicked, this, [this, button, command] {
      FController.SendObjectCommand(command, TObjParam(static_cast<QObject*>(button)));
    });
  };
  send(Cancel_Btn, cmdCancelNewBoardWizard);
  send(Back_Btn, cmdBoardWizardBackButtonClick);
  send(Next_Btn, cmdBoardWizardNextButtonClick);
}

void TfrmPatternWizard::setVisible(bool visible) {
  // Must be read before the base call, which ends the hidden state; showing a wizard that is
  // already shown therefore sends no command.
  const bool showing = visible && isHidden();
  QWidget::setVisible(visible);
  if (!showing) return;
  FController.SendObjectCommand(cmdVistelOptionsWizard, TObjParam(static_cast<QWidget*>(this)));
  // The modified flag starts afresh with the showing; finishing the wizard sets it again.
  OptionsModified() = false;
}

void TfrmPatternWizard::EmbedPages(TfrmVistelOptionsTabs& tabs) {
  // The layout is set first, since the two updates below read the pager's current and visible
  // pages.
  tabs.SetWizardLayout(true);
  TGlobalUtil::DockForm(&tabs, MainPanel);
  UpdateButtons(*tabs.Pager);
  UpdateSteps(*tabs.Pager);
}

void TfrmPatternWizard::UpdateButtons(const QTabWidget& pager) {
  Back_Btn->setEnabled(pager.currentIndex() > 0);
  // The last page turns Next into Finish. The controller compares this very word to decide between
  // saving the pattern and going on, so the two places must change together.
  Next_Btn->setText(pager.currentIndex() == pager.count() - 1 ? "Finish" : "Next");
}

void TfrmPatternWizard::UpdateSteps(const QTabWidget& pager) {
  int current = -1;
  int visible = 0;
  for (int i = 0; i < pager.count(); ++i) {
    // Hidden pages have no step, so the position is counted over the visible ones: with page 2
    // hidden and page 3 current, pages 0 and 1 are counted, current becomes 2 and the step
    // numbered 3 is bold. If the current page is hidden, current stays -1 and no step is bold.
    if (!pager.isTabVisible(i)) continue;
    if (i == pager.currentIndex()) current = visible;
    ++visible;
  }
  std::vector<std::string> steps{"    1. Set board name", "    2. Set general settings"};
  if (CustomRoutinesStep)
    steps.insert(steps.end(), {"    3. Set active routines", "    4. Set TFT settings",
                               "    5. Set TP settings", "    6. Set resource settings"});
  else
    steps.insert(steps.end(),
                 {"    3. Set TFT settings", "    4. Set TP settings", "    5. Set resource settings"});
  // These three rows come before the steps, which puts step 1 in row 3 of the list.
  std::vector<std::string> lines{"", "    <b><u>Steps:                               </u></b>", ""};
  for (std::size_t i = 0; i < steps.size(); ++i)
    lines.push_back(static_cast<int>(i) == current ? "<b>" + steps[i] + "</b>" : steps[i]);
  Navigation_LB->clear();
  for (const std::string& line : lines) {
    auto* item = new QListWidgetItem(Navigation_LB);
    item->setData(Qt::UserRole, ide::ToQ(line));
    // The whole line is escaped first, and then only the bold and underline tags are turned back.
    // The blanks become non-breaking because rich text would otherwise collapse the runs that
    // indent the steps.
    QString html = ide::ToQ(line).toHtmlEscaped();
    html.replace("&lt;b&gt;", "<b>").replace("&lt;/b&gt;", "</b>").replace("&lt;u&gt;", "<u>");
    html.replace("&lt;/u&gt;", "</u>").replace(" ", "&nbsp;");
    auto* label = new TStepLabel(html);
    item->setSizeHint(label->sizeHint());
    Navigation_LB->setItemWidget(item, label);
  }
}

void TfrmPatternWizard::Refresh(const TCommand& command) {
  const std::string& name = command.Name();
  if (name == cmdRequireVistelOptionsTabsFormForPatternWizardForm) {
    // The sender wraps the tabs as a QWidget pointer, so they are asked for as one and then cast
    // down.
    if (auto* tabs = dynamic_cast<TfrmVistelOptionsTabs*>(command.GetObjParam().As<QWidget>()))
      EmbedPages(*tabs);
  } else if (name == cmdOptionsPagerIndexHasChanged) {
    if (const auto* pager = qobject_cast<const QTabWidget*>(command.GetObjParam().As<QObject>())) {
      UpdateButtons(*pager);
      UpdateSteps(*pager);
    }
  } else if (name == cmdSetActiveCBIsClicked) {
    // Only remembered here; the list shows the longer or shorter set of steps at the next
    // UpdateSteps.
    CustomRoutinesStep = SameText(command.GetStrParam(), "True");
  }
}

}  // namespace vel::designer
