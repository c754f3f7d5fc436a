#include "ide/search/ReplaceDlg.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

constexpr int IconMargin = 16;
constexpr int IconSize = 32;
// Margin, icon and gap add up to 16 + 32 + 16 = 64; the check ties the layout to LabelLeft, which
// SetInstruction uses for its width.
static_assert(IconMargin + IconSize + IconMargin == TfrmReplaceDlg::LabelLeft);

}  // namespace

TfrmReplaceDlg::TfrmReplaceDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Replace Text");
  setMinimumWidth(MinimumWidth);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  // The outer layout already insets its contents, so only the rest is added: with a left margin of
  // 9, 7 more puts the icon at 16.
  top->setContentsMargins(IconMargin - layout->contentsMargins().left(), 0, 0, 0);
  top->setSpacing(IconMargin);
  FIcon = new QLabel(this);
  FIcon->setFixedSize(IconSize, IconSize);
  top->addWidget(FIcon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  FInstruction = new QLabel(this);
  FInstruction->setObjectName("lblInstruction");
  QFont big = FInstruction->font();
  big.setPointSizeF(big.pointSizeF() * 1.25);
  FInstruction->setFont(big);
  FInstruction->setStyleSheet("color: #003399;");
  FContent = new QLabel(this);
  FContent->setObjectName("lblContent");
  texts->addWidget(FInstruction);
  texts->addWidget(FContent);
  top->addLayout(texts, 1);
  layout->addLayout(top);
  auto* buttons = new QHBoxLayout;
  FShowResults = new QCheckBox("Show search results ", this);
  FShowResults->setToolTip("Show found/replaced instances count when done.");
  FShowResults->setChecked(true);
  buttons->addStretch();
  for (int i = 0; i < 4; ++i) {
    FButtons[i] = new QPushButton(this);
    buttons->addWidget(FButtons[i]);
    // The order of FButtons has to match TReplaceDlgResult: button 0 gives 100, button 3 gives
    // 103.
    connect(FButtons[i], &QPushButton::clicked, this, [this, i] { done(rdYes + i); });
  }
  layout->addLayout(buttons);
  layout->addWidget(FShowResults);
  SetMode(1);
}

// Gives null for results that belong to no button, such as the 0 of a dialog closed without one.
QPushButton* TfrmReplaceDlg::Button(int result) const {
  return result >= rdYes && result <= rdCancel ? FButtons[result - rdYes] : nullptr;
}

bool TfrmReplaceDlg::ShowResults() const {
  return FShowResults->isChecked();
}

void TfrmReplaceDlg::SetMode(int mode) {
  // FMode starts at -1, so the constructor's SetMode(1) does the full setup. Later calls with the
  // same mode keep the present texts and size.
  if (mode == FMode) return;
  FMode = mode;
  const bool question = mode == 1;
  FIcon->setPixmap(
      style()
          ->standardIcon(question ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxInformation)
          .pixmap(IconSize));
  // The fourth button is Cancel in the question and Ok in the summary, so Ok also returns
  // rdCancel.
  const char* captions[] = {"&Yes", "Yes to &all", "&No", question ? "&Cancel" : "&Ok"};
  for (int i = 0; i < 4; ++i) {
    FButtons[i]->setText(captions[i]);
    FButtons[i]->setVisible(question || i == 3);
    FButtons[i]->setDefault(question ? i == 0 : i == 3);
  }
  FShowResults->setVisible(question);
  (question ? FButtons[0] : FButtons[3])->setFocus();
  SetContent(question ? "Select one of the available options." : "Found '', replaced '' instances.");
  SetInstruction(question ? "Do you want to replace this instance of ''?" : "Search finished.");
}

void TfrmReplaceDlg::SetContent(std::string_view text) {
  FLastContent = text;
  FContent->setText(ToQ(text));
}

void TfrmReplaceDlg::SetInstruction(std::string_view text) {
  if (text == FLastInstruction) return;
  FLastInstruction = text;
  const QFontMetrics metrics(FInstruction->font());
  const QString whole = ToQ(text);
  int width = metrics.horizontalAdvance(whole) + LabelLeft + 20;
  const qsizetype quote = whole.indexOf('\'');
  // A text too wide for one line is broken before its first quote, so the found text starts the
  // second line. With 500 pixels of text the width is 500 + 64 + 20 = 584, above 468; if the
  // longer part then takes 300, 384 is needed and the window stays at 468.
  if (width > MinimumWidth && quote > 0) {
    const QString first = whole.left(quote);
    const QString second = whole.mid(quote);
    FInstruction->setText(first + '\n' + second);
    width = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second)) + LabelLeft + 20;
  } else {
    FInstruction->setText(whole);
  }
  resize(std::max(width, MinimumWidth), sizeHint().height());
}

int TfrmReplaceDlg::ShowSummary(std::string_view instruction, std::string_view content, bool force) {
  if (!force && !ShowResults()) return -1;
  // The mode goes first because a change of mode overwrites both labels.
  SetMode(0);
  SetInstruction(instruction);
  SetContent(content);
  return exec();
}

int TfrmReplaceDlg::ShowSummaryAt(std::string_view instruction, std::string_view content, bool force, int top,
                                  int left) {
  // Tested here as well as in ShowSummary, so a dialog that will not be shown is not moved either.
  // move() takes x first, the reverse of the order of `top` and `left`.
  if (!force && !ShowResults()) return -1;
  move(left, top);
  return ShowSummary(instruction, content, force);
}

}  // namespace vel::ide
