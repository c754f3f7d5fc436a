// Utilities that work on widgets: combo-box drop-down widths, tree-node hints, downloads.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QAbstractItemView;
class QButtonGroup;
class QComboBox;
class QModelIndex;

namespace vel::ide {

// Below the combo box's own width, the drop-down list widens to its widest item plus room for
// a scroll bar; the list then gets that width.
void SetComboDropDownWidth(QComboBox* combo, int width);

// Checks the group's button of that id; no button, no change.
void CheckButton(QButtonGroup& group, int id);

// The hint of a node from its mark-up text: what follows "\column{}", without "\style{+B}" and
// "\style{-B}", after the text that stands before "\color{-" (back to the "}" before it).
std::string TreeNodeHintText(std::string_view markup);

// The tree's hint under the mouse, when the mouse moved along both axes since the last call;
// `hintOf` gives a node's mark-up text.
void ShowTreeNodeHint(QAbstractItemView* tree, int x, int y,
                      const std::function<std::string(const QModelIndex&)>& hintOf, int& lastX, int& lastY);

// Downloads an http or https address into the file (through a temporary file); false on any
// failure, when no file is written.
bool DownloadFile(std::string_view address, std::string_view fileName);

}  // namespace vel::ide
