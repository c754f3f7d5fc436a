/*
 * Drives the filter of one tree from a line edit. Every text change goes through TextChanged,
 * which refreshes the button glyph and then, unless IgnoreChange is set, queues Filter for a
 * non-empty text or restores the saved expansion for an empty one. IgnoreChange is the shared
 * gate: a key press or the clear button opens it, while queuing a filter or clicking into the
 * empty box closes it. Text set while the gate is closed changes only the glyph and the clear
 * button.
 */
#include "ide/common/SearchEdit.h"

#include <QAction>
#include <QIODevice>
#include <QKeyEvent>
#include <QLayout>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>

#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

// The pictures shared by all boxes, read once from the program's resources; a missing one
// shows no glyph.
QIcon Glyph(const char* resource) {
  QPixmap picture;
  try {
    picture.loadFromData(TIDEUtils::GetResourceStream(resource)->readAll(), "PNG");
  } catch (const EResNotFound&) {
  }
  // A QIcon made from a null pixmap is itself null, which UpdateButtonGlyph tests before it
  // replaces a glyph.
  return QIcon(picture);
}

const QIcon& SearchGlyph() {
  // Loaded on the first call and not at program start, because a QPixmap needs a running GUI
  // application.
  static const QIcon icon = Glyph("SEARCH_ICON");
  return icon;
}

const QIcon& ClearGlyph() {
  static const QIcon icon = Glyph("CLEAR_SEARCH_ICON");
  return icon;
}

const QIcon& RegexGlyph() {
  static const QIcon icon = Glyph("REGEX_ICON");
  return icon;
}

}  // namespace

TSearchEdit::TSearchEdit(QWidget* parent) : QLineEdit(parent) {
  hide();
  FRegexButton = addAction(RegexGlyph(), QLineEdit::TrailingPosition);
  FRegexButton->setToolTip("Use regular expression");
  FRegexButton->setCheckable(true);
  FClearButton = addAction(SearchGlyph(), QLineEdit::TrailingPosition);
  connect(FRegexButton, &QAction::toggled, this, [this] { TextChanged(text()); });
  connect(FClearButton, &QAction::triggered, this, [this] {
    // Must come before clear(), which emits textChanged at once; with the gate closed TextChanged
    // would return before it restores the tree.
    IgnoreChange = false;
    clear();
  });
  connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { TextChanged(t); });
  FClearButton->setEnabled(UpdateButtonGlyph(text()));
  setFixedHeight(std::max(20, sizeHint().height()));
}

TSearchEdit* TSearchEdit::CreateForTree(QWidget* panel, QTreeWidget* tree, const std::string& placeholder,
                                        bool visible, TFiltered onFiltered) {
  auto* box = new TSearchEdit(panel);
  if (panel != nullptr && panel->layout() != nullptr) panel->layout()->addWidget(box);
  box->Tree = tree;
  box->OnFiltered = std::move(onFiltered);
  box->setVisible(visible);
  box->setEnabled(true);
  box->clear();
  box->setPlaceholderText(ToQ(placeholder));
  return box;
}

bool TSearchEdit::UpdateButtonGlyph(const QString& text) {
  const bool clearing = !text.isEmpty();
  if (const QIcon& glyph = clearing ? ClearGlyph() : SearchGlyph(); !glyph.isNull())
    FClearButton->setIcon(glyph);
  FClearButton->setToolTip(clearing ? "Clear search" : "");
  return clearing;
}

void TSearchEdit::TextChanged(const QString& t) {
  FClearButton->setEnabled(UpdateButtonGlyph(t));
  if (IgnoreChange) return;
  // The queued call holds copies of the text and the toggle as they are now, and is dropped if the
  // box is destroyed first.
  if (!t.isEmpty()) {
    // The filtering runs after the key press that changed the text has been handled.
    QTimer::singleShot(
        0, this, [this, filter = FromQ(t), regex = FRegexButton->isChecked()] { Filter(filter, regex); });
    IgnoreChange = true;
    return;
  }
  TIDEUtils::RestoreExpandStates(Tree, &FSavedStates);
  if (OnFiltered) OnFiltered(Tree);
}

void TSearchEdit::Filter(const std::string& text, bool regularExpression) {
  TIDEUtils::FilterTree(text, Tree,
                        TNodeTextMode{.Flat = FlatList, .Package = PackageNodes, .DataText = UseDataText},
                        regularExpression);
  if (OnFiltered) OnFiltered(Tree);
}

bool TSearchEdit::event(QEvent* event) {
  // Esc empties a box that holds text before a shortcut of the window can take the key.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !text().isEmpty()) {
      // An accepted ShortcutOverride makes Qt deliver Esc as a normal key press, and keyPressEvent
      // then clears the box. With an empty box the key stays free for the window's shortcuts.
      event->accept();
      return true;
    }
  }
  return QLineEdit::event(event);
}

void TSearchEdit::keyPressEvent(QKeyEvent* event) {
  // Opens the gate for the change this key may cause, so it precedes both clear() and the base
  // handler.
  IgnoreChange = false;
  if (event->key() == Qt::Key_Down && Tree != nullptr && Tree->focusPolicy() != Qt::NoFocus) {
    if (Tree->topLevelItemCount() > 0) Tree->setCurrentItem(Tree->topLevelItem(0));
    Tree->setFocus();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    clear();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TSearchEdit::mousePressEvent(QMouseEvent* event) {
  // The expansion is saved only while the box is empty, so a click into a filtered tree does not
  // overwrite it.
  if (text().isEmpty() && Tree != nullptr) {
    Tree->viewport()->update();
    TIDEUtils::SaveExpandStates(Tree, &FSavedStates);
    IgnoreChange = true;
  }
  QLineEdit::mousePressEvent(event);
}

}  // namespace vel::ide
