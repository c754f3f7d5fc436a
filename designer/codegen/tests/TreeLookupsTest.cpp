// Look-ups in a tree by path, caption and folder text; items without data text are skipped.
#include <gtest/gtest.h>

#include <QStandardItemModel>

#include "designer/codegen/TreeLookups.h"
#include "ide/common/IDEUtils.h"

namespace vel::designer::testing {
namespace {

QStandardItem* Node(QStandardItem* parent, const char* caption, const char* data) {
  auto* item = new QStandardItem(caption);
  if (data != nullptr) item->setData(data, ide::NodeDataTextRole);
  parent->appendRow(item);
  return item;
}

TEST(TreeLookupsTest, PathCaptionAndFolderText) {
  QStandardItemModel tree;
  QStandardItem* project = Node(tree.invisibleRootItem(), "Demo", "/p/Demo.vrprj");
  QStandardItem* sources = Node(project, "Sources", nullptr);
  Node(sources, "Demo_main.vrsc", "/p/Demo_main.vrsc");
  QStandardItem* images = Node(project, "Images", "Images");
  Node(tree.invisibleRootItem(), "Other", "Sources");

  EXPECT_EQ(FindTreeNodeByText("/P/demo_main.VRSC", &tree, true).data().toString(), "Demo_main.vrsc");
  EXPECT_EQ(FindTreeNodeByText("demo_main.vrsc", &tree, false).data().toString(), "Demo_main.vrsc");
  // "Sources" has no data text: the caption look-up passes it by.
  EXPECT_FALSE(FindTreeNodeByText("Sources", &tree, false).isValid());
  EXPECT_FALSE(FindTreeNodeByText("none", nullptr, true).isValid());
  EXPECT_EQ(FindChildNodeByText(&tree, project->index(), "images"), images->index());
  // No child of the project holds "Sources" as its text: the walk goes on past the project.
  EXPECT_EQ(FindChildNodeByText(&tree, project->index(), "Sources").data().toString(), "Other");
  EXPECT_FALSE(FindChildNodeByText(&tree, QModelIndex(), "Images").isValid());
}

}  // namespace
}  // namespace vel::designer::testing
