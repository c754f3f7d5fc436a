/*
 * Checks how TIDEUtils saves and restores expanded nodes, filters a tree and highlights matches.
 * The fixture builds a fresh tree for each of its tests, and Visible() joins the captions of the
 * nodes not hidden, in tree order, so that one string shows the whole effect of a filter.
 * Highlighting needs no tree: its spans are compared as start and length, and its painting is read
 * back from the pixels of an image.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTreeWidget>

#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/QtTestApp.h"

namespace vel::ide {
namespace {

// Libraries > (Led > LedDriver, MyLed), (Lcd > Lcd_Init); Examples > Blink.
class TreeUtils : public ::testing::Test {
 protected:
  void SetUp() override {
    QTreeWidgetItem* libraries = Add(nullptr, "Libraries", "/lib/");
    QTreeWidgetItem* led = Add(libraries, "Led", "/lib/led/");
    Add(led, "LedDriver", "/lib/led/LedDriver.vrsc");
    Add(led, "MyLed", "/lib/led/MyLed.vrsc");
    QTreeWidgetItem* lcd = Add(libraries, "Lcd", "/lib/lcd/");
    // The one node with a number: it shows in the saved key "Lcd7" and in the text that an
    // expression is matched with.
    lcd->setData(0, NodeNumberRole, 7);
    Add(lcd, "Lcd_Init", "/lib/lcd/Lcd_Init.vrsc");
    Add(Add(nullptr, "Examples", "/ex/"), "Blink", "/ex/Blink.vrprj");
  }
  QTreeWidgetItem* Add(QTreeWidgetItem* parent, const char* caption, const char* dataText) {
    // The parent or the tree given to the constructor owns the item, so nothing here deletes it.
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&FTree);
    item->setText(0, caption);
    item->setData(0, NodeDataTextRole, QString(dataText));
    return item;
  }
  // The caption must be in the tree, because the first match is taken without looking at the
  // count.
  QTreeWidgetItem* Find(const char* caption) {
    return FTree.findItems(caption, Qt::MatchExactly | Qt::MatchRecursive)[0];
  }
  std::string Visible() {
    std::string shown;
    for (QTreeWidgetItemIterator it(&FTree); *it != nullptr; ++it)
      if (!(*it)->isHidden()) shown += FromQ((*it)->text(0)) + " ";
    return shown;
  }

  QTreeWidget FTree;
};

TEST_F(TreeUtils, ExpandedNodesSurviveARebuildOfTheSameShape) {
  Find("Libraries")->setExpanded(true);
  Find("Lcd")->setExpanded(true);
  TStringList list;
  list.Add("stale");
  TIDEUtils::SaveCheckedNodes(&FTree, &list, false);
  // "stale" is gone, so saving starts from an empty list. An entry is the node's position in tree
  // order, then caption and number: Libraries 0, Led 1, LedDriver 2, MyLed 3, Lcd 4, hence
  // "4=Lcd7".
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "0=Libraries");
  EXPECT_EQ(list[1], "4=Lcd7");

  // Collapsing first ensures that any node found open later was opened by the restore.
  FTree.collapseAll();
  Find("Lcd")->setText(0, "LCD");  // same key without regard to case
  TIDEUtils::RestoreCheckedNodes(&FTree, &list, false);
  EXPECT_TRUE(Find("Libraries")->isExpanded());
  EXPECT_TRUE(Find("LCD")->isExpanded());
  EXPECT_FALSE(Find("Led")->isExpanded());

  FTree.collapseAll();
  Find("LCD")->setText(0, "Lcd2");  // a node whose text changed stays collapsed
  TIDEUtils::RestoreCheckedNodes(&FTree, &list, false);
  EXPECT_FALSE(Find("Lcd2")->isExpanded());

  // With `true` the key is the data text instead of the caption. Only Libraries is listed, since
  // Lcd2 stayed collapsed.
  TIDEUtils::SaveCheckedNodes(&FTree, &list, true);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], "0=/lib/");
  // A null tree or list must be accepted without a crash.
  TIDEUtils::SaveCheckedNodes(nullptr, &list, true);
  TIDEUtils::RestoreCheckedNodes(&FTree, nullptr, true);
}

TEST_F(TreeUtils, FilterKeepsMatchesWithTheirAncestors) {
  struct TCase {
    const char* Filter;
    bool Regex;
    const char* Shown;
  };
  // Matches bring their ancestors along, but not their siblings: "blink" shows Examples only
  // because Blink lies under it. An empty filter shows the whole tree, whereas a lone backslash
  // hides it.
  constexpr TCase cases[] = {
      {"Led*", false, "Libraries Led LedDriver "},
      {"*Led", false, "Libraries Led LedDriver MyLed "},
      {"*", false, "Libraries Led LedDriver MyLed Lcd Lcd_Init Examples Blink "},
      {"", false, "Libraries Led LedDriver MyLed Lcd Lcd_Init Examples Blink "},
      {"\\", false, ""},
      {"^L[ce]d7?$", true, "Libraries Led Lcd "},  // the caption and the number, when there is one
      {"Lcd(", true, ""},                          // a bad expression hides every node
      {"blink", false, "Examples Blink "},
  };
  // The rows share one tree, so a filter must also bring back what the row before it had hidden.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Filter);
    FTree.collapseAll();
    TIDEUtils::FilterTree(c.Filter, &FTree, false, c.Regex);
    EXPECT_EQ(Visible(), c.Shown);
  }
  // The match is Lcd_Init, two levels down; both nodes above it must open or it would stay out of
  // sight.
  TIDEUtils::FilterTree("Init", &FTree, false, false);
  EXPECT_TRUE(Find("Libraries")->isExpanded());
  EXPECT_TRUE(Find("Lcd")->isExpanded());
  // "/lib/lcd/" does not contain "lcd/Lcd_", so Lcd is shown just as the parent of the match.
  TIDEUtils::FilterTree("lcd/Lcd_", &FTree, true, false);  // on the data texts
  EXPECT_EQ(Visible(), "Libraries Lcd Lcd_Init ");
}

TEST(TreeHighlight, SpansAndPaint) {
  using TSpans = std::vector<std::pair<int, int>>;
  // Case is ignored and all matches are reported: "LedDriver_" has ten characters, so the second
  // starts at 10.
  EXPECT_EQ(TIDEUtils::HighlightSpans("led", "LedDriver_led"), (TSpans{{0, 3}, {10, 3}}));
  // The "*" takes as much as it can, up to the last "r" at 8 and not the first at 4.
  EXPECT_EQ(TIDEUtils::HighlightSpans("Led*r", "LedDriver"), (TSpans{{0, 9}}));
  // A leading "*" asks for a "." before the match: the pattern is \..*Dri.
  EXPECT_EQ(TIDEUtils::HighlightSpans("*Dri", "Led.Driver"), (TSpans{{3, 4}}));
  EXPECT_TRUE(TIDEUtils::HighlightSpans("*Dri", "LedDriver").empty());
  EXPECT_TRUE(TIDEUtils::HighlightSpans("", "LedDriver").empty());
  EXPECT_TRUE(TIDEUtils::HighlightSpans("\\", "LedDriver").empty());
  EXPECT_TRUE(TIDEUtils::HighlightSpans("a(", "a(").empty());

  QImage image(200, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TIDEUtils::HighlightMatches("Driver", painter, "LedDriver", QRect(10, 10, 180, 20));
  TIDEUtils::HighlightMatches("a(", painter, "a(", QRect(10, 10, 180, 20));  // paints nothing, raises nothing
  // The font is read while the painter is still active, so that the text is measured with the one
  // used for painting.
  const QFont font = painter.font();
  painter.end();
  // The text begins at the rectangle's left edge, 10, so x = 12 lies within "Led".
  EXPECT_EQ(image.pixelColor(12, 15), QColor(Qt::white));  // "Led" is not behind a box
  // "Driver" begins where "Led" ends; two pixels further is inside its box, which has the grey
  // expected below.
  const int driverLeft = 10 + QFontMetrics(font).horizontalAdvance("Led");
  EXPECT_EQ(image.pixelColor(driverLeft + 2, 15), QColor(0xA0, 0xA0, 0xA4));
}

}  // namespace
}  // namespace vel::ide
