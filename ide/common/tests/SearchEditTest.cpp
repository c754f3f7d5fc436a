/*
 * Drives TSearchEdit with made-up key and mouse events over a real tree, and checks which nodes
 * stay visible or expanded and which glyphs the box shows. A typed key only queues its filtering,
 * so a test runs processEvents() before it looks at the tree; Escape and the clear button take
 * effect at once. The callback stores the visible captions after each filtering, so the size of
 * FFiltered also counts the filterings.
 */
#include "ide/common/SearchEdit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ide/common/QtText.h"
#include "ide/common/tests/QtTestApp.h"

namespace vel::ide {
namespace {

class SearchEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    new QVBoxLayout(&FPanel);
    for (const char* group : {"Sources", "Libraries"}) {
      auto* top = new QTreeWidgetItem(&FTree, QStringList(group));
      // The group's name is part of each leaf's caption, so the two "Led" leaves can be told apart
      // in the expected strings.
      for (const char* leaf : {"Led", "Lcd", "Uart"})
        new QTreeWidgetItem(top, QStringList(QString(group) + leaf));
    }
    FBox =
        TSearchEdit::CreateForTree(&FPanel, &FTree, "Search Code Explorer", true, [this](QTreeWidget* tree) {
          FFiltered.push_back(Visible());
          EXPECT_EQ(tree, &FTree);
        });
  }
  // The event goes straight to the box, which therefore needs neither focus nor a window on
  // screen.
  void Type(Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(FBox, &press);
  }
  void ClickIntoBox() {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(FBox, &press);
  }
  std::string Visible() {
    std::string shown;
    for (QTreeWidgetItemIterator it(&FTree); *it != nullptr; ++it)
      if (!(*it)->isHidden()) shown += FromQ((*it)->text(0)) + " ";
    return shown;
  }

  QWidget FPanel;
  QTreeWidget FTree;
  // Owned by FPanel, its parent widget.
  TSearchEdit* FBox = nullptr;
  std::vector<std::string> FFiltered;
};

// Two keys pressed before the event loop runs still give two filterings, the first with "l" and
// not with the later "lc".
TEST_F(SearchEdit, EveryKeyRunsOneFilteringWithItsOwnText) {
  EXPECT_EQ(FBox->placeholderText(), "Search Code Explorer");
  EXPECT_EQ(FBox->parentWidget(), &FPanel);
  Type(Qt::Key_L, "l");
  Type(Qt::Key_C, "c");
  EXPECT_TRUE(FFiltered.empty());  // both run after the key presses were handled
  QCoreApplication::processEvents();
  ASSERT_EQ(FFiltered.size(), 2U);
  // "l" is found anywhere and in either case: LibrariesUart stays for its "L", and SourcesUart is
  // the one leaf to go.
  EXPECT_EQ(FFiltered[0], "Sources SourcesLed SourcesLcd Libraries LibrariesLed LibrariesLcd LibrariesUart ");
  EXPECT_EQ(FFiltered[1], "Sources SourcesLcd Libraries LibrariesLcd ");
  EXPECT_EQ(FBox->ClearButton()->toolTip(), "Clear search");
}

// Neither a text set by code nor the toggle starts a filtering; both count from the next key on.
TEST_F(SearchEdit, PastingFiltersOnlyWithTheNextKeyAndTheToggleAloneNothing) {
  FBox->setText("Uart");  // no key press
  QCoreApplication::processEvents();
  EXPECT_TRUE(FFiltered.empty());
  FBox->RegexButton()->toggle();
  QCoreApplication::processEvents();
  EXPECT_TRUE(FFiltered.empty());
  // The "$" is added to the text set above, and the one filtering that follows uses the whole of
  // it as an expression.
  Type(Qt::Key_Dollar, "$");  // "Uart$" as an expression
  QCoreApplication::processEvents();
  ASSERT_EQ(FFiltered.size(), 1U);
  EXPECT_EQ(FFiltered[0], "Sources SourcesUart Libraries LibrariesUart ");
}

// The click has to come before the first key, since filtering itself opens nodes and the state to
// return to would be lost. Here Sources starts closed and Libraries open; "u" opens Sources, and
// Escape closes it again and leaves Libraries open.
TEST_F(SearchEdit, EscapeShowsEveryNodeWithTheSavedExpansion) {
  FTree.topLevelItem(1)->setExpanded(true);
  ClickIntoBox();  // the box is empty: the expansion is saved
  Type(Qt::Key_U, "u");
  QCoreApplication::processEvents();
  EXPECT_TRUE(FTree.topLevelItem(0)->isExpanded());  // opened to show a match
  Type(Qt::Key_Escape);
  EXPECT_EQ(FBox->text(), "");
  // One filtering for "u" and one for Escape, the latter without processEvents().
  ASSERT_EQ(FFiltered.size(), 2U);
  EXPECT_EQ(FFiltered[1],
            "Sources SourcesLed SourcesLcd SourcesUart Libraries LibrariesLed LibrariesLcd LibrariesUart ");
  EXPECT_FALSE(FTree.topLevelItem(0)->isExpanded());
  EXPECT_TRUE(FTree.topLevelItem(1)->isExpanded());
  // With the box empty there is nothing to clear, so the tool tip goes too.
  EXPECT_EQ(FBox->ClearButton()->toolTip(), "");
}

TEST_F(SearchEdit, ClearButtonAndDownArrow) {
  Type(Qt::Key_X, "x");
  QCoreApplication::processEvents();
  // No caption contains an "x", so the whole tree is hidden.
  EXPECT_EQ(Visible(), "");
  FBox->ClearButton()->trigger();
  EXPECT_EQ(FBox->text(), "");
  EXPECT_EQ(Visible(),
            "Sources SourcesLed SourcesLcd SourcesUart Libraries LibrariesLed LibrariesLcd LibrariesUart ");
  FPanel.show();
  // The Down key leads from the box into the tree and makes its first top-level node current.
  Type(Qt::Key_Down);
  EXPECT_EQ(FTree.currentItem(), FTree.topLevelItem(0));
}

// Both this and Resource() convert to one pixel format, so that images can be compared with ==.
QImage Picture(const QIcon& icon) {
  return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Resource(const char* name) {
  return QImage::fromData(TIDEUtils::GetResourceStream(name)->readAll(), "PNG")
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST_F(SearchEdit, GlyphsAreTheProgramsOwnPictures) {
  for (const char* name : {"SEARCH_ICON", "CLEAR_SEARCH_ICON", "REGEX_ICON"}) {
    const QImage picture = Resource(name);
    EXPECT_EQ(picture.size(), QSize(16, 16)) << name;
    EXPECT_TRUE(picture.hasAlphaChannel()) << name;
  }
  // If these two were equal, the comparisons of the button's icon below could not show a change.
  EXPECT_NE(Resource("SEARCH_ICON"), Resource("CLEAR_SEARCH_ICON"));
  // A name with a path in it is refused even though it ends in that of an existing picture.
  for (const char* missing : {"NO_SUCH_ICON", "", "../rcdata/SEARCH_ICON"})
    EXPECT_THROW(TIDEUtils::GetResourceStream(missing), EResNotFound) << missing;

  EXPECT_EQ(Picture(FBox->ClearButton()->icon()), Resource("SEARCH_ICON"));
  EXPECT_EQ(Picture(FBox->RegexButton()->icon()), Resource("REGEX_ICON"));
  // The glyph changes with the key press itself, before the queued filtering has run, and Escape
  // turns it back.
  Type(Qt::Key_L, "l");
  EXPECT_EQ(Picture(FBox->ClearButton()->icon()), Resource("CLEAR_SEARCH_ICON"));
  Type(Qt::Key_Escape);
  EXPECT_EQ(Picture(FBox->ClearButton()->icon()), Resource("SEARCH_ICON"));
}

}  // namespace
}  // namespace vel::ide
