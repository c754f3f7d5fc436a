// The node data of the environment's trees: a caption, an image, the object the node stands for
// (not owned) and an object the node owns.
#pragma once

#include <memory>
#include <string>

namespace vel::ide {

struct TBasicNodeData {
  TBasicNodeData(std::string caption, int imageIndex, void* tag)
      : Caption(std::move(caption)), ImageIndex(imageIndex), Tag(tag) {}
  virtual ~TBasicNodeData() = default;

  std::string Caption;
  int ImageIndex = -1;  // -1: none
  void* Tag = nullptr;  // not owned
  std::shared_ptr<void> Owned;
  bool Flag = false;
};

}  // namespace vel::ide
