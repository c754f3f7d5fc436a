/*
 * Shows modal messages and questions and returns the modal result of the chosen button. The Show
 * and Ask methods pass their kind to Run, which builds a TTaskDialog, blocks in exec() and reads
 * Answer(). Title, icon and escapability come from KindRows, the buttons from AddButtons. Buttons,
 * Escape and the window's close request each set FAnswer before the dialog ends; kinds that are
 * not escapable ignore the last two. The file prompts bypass all this and go to RunFileDialog.
 */
#include "ide/common/TaskDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <array>

#include "ide/common/FileDialog.h"
#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

// The looks of one kind. Escapable says whether Escape or closing the window may end the dialog.
// The buttons are chosen in AddButtons, so a new kind needs an entry in both places.
struct TKindRow {
  TTaskDialogKind Kind;
  const char* Title;
  QStyle::StandardPixmap Icon;
  bool Escapable;
};

// The constructor indexes this table with the numeric kind. Save and SaveToAll have no title of
// their own because AskSave and AskSaveToAll hand one to Run.
constexpr std::array<TKindRow, 9> KindRows{{
    {.Kind = TTaskDialogKind::Error,
     .Title = "Error",
     .Icon = QStyle::SP_MessageBoxCritical,
     .Escapable = true},
    {.Kind = TTaskDialogKind::Information,
     .Title = "Information",
     .Icon = QStyle::SP_MessageBoxInformation,
     .Escapable = true},
    {.Kind = TTaskDialogKind::Warning,
     .Title = "Warning",
     .Icon = QStyle::SP_MessageBoxWarning,
     .Escapable = true},
    {.Kind = TTaskDialogKind::AddRemove,
     .Title = "Warning",
     .Icon = QStyle::SP_MessageBoxWarning,
     .Escapable = false},
    {.Kind = TTaskDialogKind::YesNoCancel,
     .Title = "Warning",
     .Icon = QStyle::SP_MessageBoxQuestion,
     .Escapable = false},
    {.Kind = TTaskDialogKind::YesNo,
     .Title = "Warning",
     .Icon = QStyle::SP_MessageBoxQuestion,
     .Escapable = false},
    {.Kind = TTaskDialogKind::Save, .Title = "", .Icon = QStyle::SP_MessageBoxQuestion, .Escapable = true},
    {.Kind = TTaskDialogKind::SaveToAll,
     .Title = "",
     .Icon = QStyle::SP_MessageBoxQuestion,
     .Escapable = true},
    {.Kind = TTaskDialogKind::AbortIgnore,
     .Title = "Confirm",
     .Icon = QStyle::SP_MessageBoxQuestion,
     .Escapable = true},
}};

// Checks at compile time that row i describes kind i: YesNo has the value 5, so it must stand in
// row 5. A row left out at the end would be zero-filled, which reads as Error at index 8 and fails
// the build.
consteval bool RowsFollowKinds() {
  for (std::size_t i = 0; i < KindRows.size(); ++i)
    if (static_cast<std::size_t>(KindRows[i].Kind) != i) return false;
  return true;
}
static_assert(RowsFollowKinds(), "KindRows must list every TTaskDialogKind in order");

constexpr const char* ShowMoreInfo = "Show more info";
constexpr const char* HideMoreInfo = "Hide more info";

QLabel* TextLabel(std::string_view text, QWidget* parent) {
  auto* label = new QLabel(ToQ(text), parent);
  // Plain text shows "<" or "&" in a message as written instead of taking it for markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

TTaskDialog::TTaskDialog(TTaskDialogKind kind, std::string_view instruction, std::string_view content,
                         std::string_view details, QWidget* parent)
    : QDialog(parent) {
  const TKindRow& row = KindRows[static_cast<std::size_t>(kind)];
  FEscapable = row.Escapable;
  setWindowTitle(row.Title);
  setModal(true);
  if (!FEscapable) setWindowFlag(Qt::WindowCloseButtonHint, false);

  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(row.Icon).pixmap(32, 32));
  QLabel* instructionLabel = TextLabel(instruction, this);
  QFont big = instructionLabel->font();
  // A 10 point font becomes 13 point.
  big.setPointSizeF(big.pointSizeF() * 1.3);
  instructionLabel->setFont(big);
  auto* texts = new QVBoxLayout;
  texts->addWidget(instructionLabel);
  texts->addWidget(TextLabel(content, this));
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(texts, 1);

  FButtonRow = new QWidget(this);
  auto* buttons = new QHBoxLayout(FButtonRow);
  buttons->setContentsMargins(0, 0, 0, 0);
  FDetailsButton = new QPushButton(ShowMoreInfo, FButtonRow);
  // Push buttons in a QDialog are auto-default; switching that off keeps Enter from unfolding the
  // details when the user means to answer.
  FDetailsButton->setAutoDefault(false);
  FDetailsButton->setVisible(!details.empty());
  connect(FDetailsButton, &QPushButton::clicked, this, [this] { ToggleDetails(); });
  buttons->addWidget(FDetailsButton);
  buttons->addStretch(1);
  // AddButton appends to the layout of FButtonRow, so the row must exist by now, and the stretch
  // added before pushes the answers to the right edge.
  AddButtons(kind);

  FDetails = TextLabel(details, this);
  FDetails->setVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(FButtonRow);
  layout->addWidget(FDetails);
}

// Kinds that share buttons here still differ in their table rows: YesNoCancel cannot be left with
// Escape, Save can.
void TTaskDialog::AddButtons(TTaskDialogKind kind) {
  switch (kind) {
    case TTaskDialogKind::Error:
    case TTaskDialogKind::Information:
    case TTaskDialogKind::Warning:
      AddButton("OK", mrOk);
      break;
    case TTaskDialogKind::AddRemove:
    case TTaskDialogKind::YesNo:
      AddButton("&Yes", mrYes);
      AddButton("&No", mrNo);
      break;
    case TTaskDialogKind::YesNoCancel:
    case TTaskDialogKind::Save:
      AddButton("&Yes", mrYes);
      AddButton("&No", mrNo);
      AddButton("Cancel", mrCancel);
      break;
    case TTaskDialogKind::SaveToAll:
      AddButton("&Yes", mrYes);
      AddButton("&No", mrNo);
      AddButton("Cancel", mrCancel);
      AddButton("Yes to All", mrYesToAll);
      AddButton("No to All", mrNoToAll);
      break;
    case TTaskDialogKind::AbortIgnore:
      AddButton("&Abort", mrAbort);
      AddButton("&Ignore", mrIgnore);
      break;
  }
}

void TTaskDialog::AddButton(const char* caption, int modalResult) {
  auto* button = new QPushButton(caption, FButtonRow);
  // The result is kept as a property so that Button() can find this button again.
  button->setProperty("modalResult", modalResult);
  // Enter answers OK or Yes. AbortIgnore has neither, so no default is set for it here.
  if (modalResult == mrOk || modalResult == mrYes) button->setDefault(true);
  connect(button, &QPushButton::clicked, this, [this, modalResult] {
    // Set before done(), so that whoever reacts to the finished dialog already reads the right
    // answer.
    FAnswer = modalResult;
    done(modalResult);
  });
  FButtonRow->layout()->addWidget(button);
}

QPushButton* TTaskDialog::Button(int modalResult) const {
  // The details button carries no "modalResult" property and would read as 0, so it is excluded by
  // pointer. The result is null when the kind has no button with the wanted value.
  for (QPushButton* button : FButtonRow->findChildren<QPushButton*>())
    if (button->property("modalResult").toInt() == modalResult && button != FDetailsButton) return button;
  return nullptr;
}

bool TTaskDialog::DetailsShown() const {
  // isHidden() reports the label's own state, so the answer also holds before the dialog is on
  // screen, when isVisible() would be false.
  return !FDetails->isHidden();
}

void TTaskDialog::ToggleDetails() {
  const bool show = !DetailsShown();
  FDetails->setVisible(show);
  FDetailsButton->setText(show ? HideMoreInfo : ShowMoreInfo);
  adjustSize();  // the window grows and shrinks with the details
}

// QDialog calls this for Escape and from its own closeEvent. Returning without done() keeps the
// dialog open.
void TTaskDialog::reject() {
  if (!FEscapable) return;
  FAnswer = mrCancel;
  done(mrCancel);
}

void TTaskDialog::closeEvent(QCloseEvent* event) {
  if (FEscapable) {
    FAnswer = mrCancel;
    // The base handler calls reject() on a visible dialog, which records the same answer and ends
    // exec().
    QDialog::closeEvent(event);
  } else {
    event->ignore();
  }
}

int TdmDialogs::Run(TTaskDialogKind kind, std::string_view instruction, std::string_view content,
                    std::string_view details, std::string_view title) {
  // Without an active window the parent is null and the dialog stands alone. A non-empty title
  // replaces the one from the table.
  TTaskDialog dialog(kind, instruction, content, details, QApplication::activeWindow());
  if (!title.empty()) dialog.setWindowTitle(ToQ(title));
  dialog.exec();
  return dialog.Answer();
}

void TdmDialogs::ShowError(std::string_view instruction, std::string_view content, std::string_view details) {
  Run(TTaskDialogKind::Error, instruction, content, details);
}

void TdmDialogs::ShowInformation(std::string_view instruction, std::string_view content,
                                 std::string_view details) {
  Run(TTaskDialogKind::Information, instruction, content, details);
}

// This kind has only an OK button, so the answer is mrOk, or mrCancel when the user escapes.
int TdmDialogs::AskWarning(std::string_view instruction, std::string_view content, std::string_view details) {
  return Run(TTaskDialogKind::Warning, instruction, content, details);
}

// Not escapable, so the answer is mrYes or mrNo.
int TdmDialogs::AskAddRemove(std::string_view instruction, std::string_view content,
                             std::string_view details) {
  return Run(TTaskDialogKind::AddRemove, instruction, content, details);
}

int TdmDialogs::AskYesNoCancel(std::string_view instruction, std::string_view content,
                               std::string_view details) {
  return Run(TTaskDialogKind::YesNoCancel, instruction, content, details);
}

int TdmDialogs::AskYesNo(std::string_view instruction, std::string_view content, std::string_view details) {
  return Run(TTaskDialogKind::YesNo, instruction, content, details);
}

// Callers must also expect mrCancel: the kind has no Cancel button, but Escape and closing the
// window are allowed.
int TdmDialogs::AskAbortIgnore(std::string_view instruction, std::string_view content,
                               std::string_view details) {
  return Run(TTaskDialogKind::AbortIgnore, instruction, content, details);
}

// Passes empty details, which keeps the details button hidden.
int TdmDialogs::AskSave(std::string_view title, std::string_view instruction, std::string_view content) {
  return Run(TTaskDialogKind::Save, instruction, content, "", title);
}

int TdmDialogs::AskSaveToAll(std::string_view title, std::string_view instruction, std::string_view content) {
  return Run(TTaskDialogKind::SaveToAll, instruction, content, "", title);
}

// The flag is false for opening and true for saving, the one difference between the two prompts.
std::optional<TFileDialogResult> TdmDialogs::PromptOpenFiles(const TFileDialogSetup& setup) {
  return RunFileDialog(setup, false);
}

std::optional<TFileDialogResult> TdmDialogs::PromptSaveFile(const TFileDialogSetup& setup) {
  return RunFileDialog(setup, true);
}

}  // namespace vel::ide
