// TSearchEdit: the search box above a tree. Typing filters the tree (plain text with "*"
// wildcards, or a regular expression while its toggle is down); clearing the box shows every
// node again with the expansion saved when the user clicked into the empty box.
#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

#include "ide/common/IDEUtils.h"

class QAction;
class QTreeWidget;

namespace vel::ide {

class TSearchEdit final : public QLineEdit {
 public:
  // Runs after each filtering and after the box was cleared, with the tree.
  using TFiltered = std::function<void(QTreeWidget* tree)>;

  explicit TSearchEdit(QWidget* parent = nullptr);

  // A box on `panel` bound to `tree`, with its placeholder text; owned by the panel.
  static TSearchEdit* CreateForTree(QWidget* panel, QTreeWidget* tree, const std::string& placeholder,
                                    bool visible, TFiltered onFiltered);

  QTreeWidget* Tree = nullptr;  // not owned; the owner may change it at any time
  TFiltered OnFiltered;
  bool IgnoreChange = true;  // a change of the text starts no filtering while set
  bool UseDataText = false;
  bool PackageNodes = false;  // a package tree's node texts
  bool FlatList = false;      // of a package tree shown flat

  QAction* RegexButton() const { return FRegexButton; }
  QAction* ClearButton() const { return FClearButton; }
  // Shows the clear glyph for a non-empty text (true), else the search glyph (false).
  bool UpdateButtonGlyph(const QString& text);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void TextChanged(const QString& text);
  void Filter(const std::string& text, bool regularExpression);

  QAction* FRegexButton = nullptr;  // owned by the box
  QAction* FClearButton = nullptr;  // owned by the box
  TExpandStates FSavedStates;
};

}  // namespace vel::ide
