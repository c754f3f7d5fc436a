// A node of the project manager's tree (a project, a group of its files, a folder or a file) and
// the pictures that tell the kinds apart.
#pragma once

#include <QIcon>
#include <QTreeWidgetItem>
#include <cstdint>
#include <string>

#include "ide/projects/ProjectLists.h"

namespace vel {
class TProject;
}

namespace vel::ide {

class TProjectNode final : public QTreeWidgetItem {
 public:
  enum class TKind : uint8_t { Project, Group, Folder, File };
  // Colour states of a file node.
  static constexpr int Normal = 0;
  static constexpr int Missing = 1;  // red: the file does not exist and is not new
  static constexpr int New = 2;      // blue: a new file not saved yet

  TProjectNode(TKind kind, TProject* project, const std::string& caption, int image);

  // The node data of a tree item; nullptr for none.
  static TProjectNode* Of(QTreeWidgetItem* item);
  static const TProjectNode* Of(const QTreeWidgetItem* item);
  int Level() const;
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  void SetColourState(int state);
  int ColourState() const { return FColourState; }

  const TKind Kind;
  TProject* const Project;              // not owned
  TFileGroup Group = TFileGroup::None;  // of group, folder and file nodes
  std::string Folder;                   // with its trailing "/"
  std::string FileName;                 // file nodes: the full name
  const int Image;

 private:
  int FColourState = Normal;
};

// Calls `visit` with every node below `root`, in tree order.
template <typename F>
void ForEachNodeBelow(QTreeWidgetItem& root, F&& visit) {
  for (int i = 0; i < root.childCount(); ++i) {
    if (TProjectNode* node = TProjectNode::Of(root.child(i))) visit(*node);
    ForEachNodeBelow(*root.child(i), visit);
  }
}

// The picture of an image number of the tree (a plain page for numbers it does not know).
QIcon NodeIcon(int image);

}  // namespace vel::ide
