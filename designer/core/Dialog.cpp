/*
 * Builds a modal message window from a setup record and returns the user's answer. The constructor
 * lays out icon, texts, buttons, hidden details and footer, leaving out the parts whose text is
 * empty. Each way of closing the window stores the answer in FAnswer, and Execute reads it after
 * the modal loop ends. Escape and the close box count as Cancel, and work only when the dialog has
 * a Cancel button.
 */
#include "designer/core/Dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <array>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"

namespace vel::designer {

namespace {

// Ties a bit of the setup's button mask to a caption and to the answer that button gives.
struct TButtonRow {
  int Bit;
  const char* Caption;
  int ModalResult;
};

// In the order they stand in the dialog.
constexpr std::array<TButtonRow, 4> ButtonRows{{
    {.Bit = dbYes, .Caption = "&Yes", .ModalResult = ide::mrYes},
    {.Bit = dbNo, .Caption = "&No", .ModalResult = ide::mrNo},
    {.Bit = dbOk, .Caption = "OK", .ModalResult = ide::mrOk},
    {.Bit = dbCancel, .Caption = "Cancel", .ModalResult = ide::mrCancel},
}};

// Wrapped texts keep a readable line length.
constexpr int MinimumWidth = 380;

constexpr const char* ShowMoreInfo = "Show more info";
constexpr const char* HideMoreInfo = "Hide more info";

QLabel* TextLabel(std::string_view text, QWidget* parent) {
  auto* label = new QLabel(ide::ToQ(text), parent);
  // Plain text keeps Qt from interpreting markup, so a message containing "<b>" shows those
  // characters.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// The pictures of the two icon kinds; none for any other value.
bool IconPicture(int icon, QStyle::StandardPixmap& picture) {
  // Leaves `picture` unchanged for other values, so callers must check the result before using it.
  if (icon == diInformation) picture = QStyle::SP_MessageBoxInformation;
  if (icon == diError) picture = QStyle::SP_MessageBoxCritical;
  return icon == diInformation || icon == diError;
}

// The main window of the application, restored when minimised and raised.
void BringApplicationToFront() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // Skips hidden windows and other window types such as dialogs and tool windows, the message
    // window included.
    if (!window->isWindow() || window->isHidden() || window->windowType() != Qt::Window) continue;
    if (window->isMinimized()) window->showNormal();
    window->raise();
  }
}

}  // namespace

TDialogWindow::TDialogWindow(const TDialogSetup& setup, QWidget* parent) : QDialog(parent) {
  setWindowTitle(ide::ToQ(setup.Title));
  setModal(true);
  setMinimumWidth(MinimumWidth);
  QStyle::StandardPixmap picture{};
  const bool hasIcon = IconPicture(setup.Icon, picture);

  auto* top = new QHBoxLayout;
  if (hasIcon) {
    FIcon = new QLabel(this);
    FIcon->setPixmap(style()->standardIcon(picture).pixmap(32, 32));
    top->addWidget(FIcon, 0, Qt::AlignTop);
  }
  auto* texts = new QVBoxLayout;
  if (!setup.Instruction.empty()) {
    QLabel* instruction = TextLabel(setup.Instruction, this);
    QFont big = instruction->font();
    // A 10 point font becomes 13 point.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    instruction->setFont(big);
    texts->addWidget(instruction);
  }
  if (!setup.Content.empty()) texts->addWidget(TextLabel(setup.Content, this));
  top->addLayout(texts, 1);

  // The row must exist with its layout before AddButton is called, which adds to that layout and
  // searches the row's children.
  FButtonRow = new QWidget(this);
  auto* buttons = new QHBoxLayout(FButtonRow);
  buttons->setContentsMargins(0, 0, 0, 0);
  if (!setup.ExpandedText.empty()) {
    FDetailsButton = new QPushButton(ShowMoreInfo, FButtonRow);
    // Keeps Enter from pressing this button in place of an answer.
    FDetailsButton->setAutoDefault(false);
    connect(FDetailsButton, &QPushButton::clicked, this, [this] { ToggleDetails(); });
    buttons->addWidget(FDetailsButton);
  }
  if (!setup.VerificationText.empty()) {
    FVerification = new QCheckBox(ide::ToQ(setup.VerificationText), FButtonRow);
    buttons->addWidget(FVerification);
  }
  // Pushes the answer buttons to the right; the details button and the check box stay on the left.
  buttons->addStretch(1);
  // A mask without a known button falls back to OK, so there is at least one button to leave the
  // dialog with. A mask of 0 shows OK alone, and Escape then does nothing.
  const int chosen = (setup.Buttons & (dbYes | dbNo | dbOk | dbCancel)) != 0 ? setup.Buttons : dbOk;
  for (const TButtonRow& row : ButtonRows)
    if ((chosen & row.Bit) != 0) AddButton(row.Caption, row.ModalResult);
  FCancellable = (chosen & dbCancel) != 0;

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(FButtonRow);
  // Created after the button row so that the details open beneath it. FDetails exists exactly when
  // FDetailsButton does, which ToggleDetails relies on.
  if (FDetailsButton != nullptr) {
    FDetails = TextLabel(setup.ExpandedText, this);
    FDetails->setVisible(false);
    layout->addWidget(FDetails);
  }
  if (!setup.Footer.empty()) {
    FFooter = new QFrame(this);
    auto* footer = new QHBoxLayout(FFooter);
    footer->setContentsMargins(0, 4, 0, 0);
    if (hasIcon) {
      auto* small = new QLabel(FFooter);
      small->setPixmap(style()->standardIcon(picture).pixmap(16, 16));
      footer->addWidget(small, 0, Qt::AlignTop);
    }
    footer->addWidget(TextLabel(setup.Footer, FFooter), 1);
    layout->addWidget(FFooter);
  }
}

void TDialogWindow::AddButton(const char* caption, int modalResult) {
  auto* button = new QPushButton(caption, FButtonRow);
  // Button() finds an answer button by this property.
  button->setProperty("modalResult", modalResult);
  if (Button(ide::mrOk) == nullptr && Button(ide::mrYes) == nullptr) button->setDefault(true);
  connect(button, &QPushButton::clicked, this, [this, modalResult] {
    // Stored before done() ends the modal loop, because Execute returns FAnswer and not the result
    // of exec().
    FAnswer = modalResult;
    done(modalResult);
  });
  FButtonRow->layout()->addWidget(button);
}

// The details button shares the row but has no modalResult; its missing property would read as 0,
// so it is excluded by pointer. Returns nullptr when the dialog has no such button.
QPushButton* TDialogWindow::Button(int modalResult) const {
  for (QPushButton* button : FButtonRow->findChildren<QPushButton*>())
    if (button != FDetailsButton && button->property("modalResult").toInt() == modalResult) return button;
  return nullptr;
}

bool TDialogWindow::DetailsShown() const {
  // Asks for isHidden because isVisible would also be false while the window itself is not yet
  // shown.
  return FDetails != nullptr && !FDetails->isHidden();
}

void TDialogWindow::ToggleDetails() {
  const bool show = !DetailsShown();
  FDetails->setVisible(show);
  FDetailsButton->setText(show ? HideMoreInfo : ShowMoreInfo);
  adjustSize();  // the window grows and shrinks with the details
}

// Qt calls this for Escape. Without a Cancel button the key is swallowed, so the user has to
// choose one of the buttons.
void TDialogWindow::reject() {
  if (!FCancellable) return;
  FAnswer = ide::mrCancel;
  done(ide::mrCancel);
}

void TDialogWindow::closeEvent(QCloseEvent* event) {
  if (!FCancellable) {
    // An ignored event keeps the window open.
    event->ignore();
    return;
  }
  FAnswer = ide::mrCancel;
  // For a visible dialog the base handler calls reject(), which ends the modal loop with mrCancel.
  QDialog::closeEvent(event);
}

// Blocks until the user answers. Besides the returned answer it leaves the state of the check box
// in FVerifyResult, which is overwritten by the next call.
int TDialog::Execute(int buttons, int icon, std::string_view title, std::string_view instruction,
                     std::string_view content, std::string_view verificationText,
                     std::string_view expandedText, std::string_view footer) {
  const TDialogSetup setup{.Buttons = buttons,
                           .Icon = icon,
                           .Title = title,
                           .Instruction = instruction,
                           .Content = content,
                           .VerificationText = verificationText,
                           .ExpandedText = expandedText,
                           .Footer = footer};
  // The window active at this moment becomes the parent, chosen before other windows are raised.
  TDialogWindow window(setup, QApplication::activeWindow());
  BringApplicationToFront();
  window.exec();
  // Read while the window still exists. It is false when no verification text was given, and it is
  // taken over whichever button was pressed, Cancel included.
  FVerifyResult = window.VerificationBox() != nullptr && window.VerificationBox()->isChecked();
  return window.Answer();
}

}  // namespace vel::designer
