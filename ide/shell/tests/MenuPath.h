// Main menu entries found and chosen by the captions a user reads on the way to them.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "ide/common/QtText.h"
#include "ide/shell/MainForm.h"

namespace vel::ide::testing {

// The entry at the end of `path`, starting from `items`; null when a caption is missing.
inline QAction* MenuItem(QList<QAction*> items, const std::vector<std::string>& path) {
  QAction* found = nullptr;
  for (const std::string& caption : path) {
    found = nullptr;
    for (QAction* item : items)
      if (FromQ(item->text()) == caption) found = item;
    if (found == nullptr) return nullptr;
    if (found->menu() != nullptr) items = found->menu()->actions();
  }
  return found;
}

inline QAction* MenuItem(TfrmMain& window, const std::vector<std::string>& path) {
  return MenuItem(window.menuBar()->actions(), path);
}

// The entry triggered as a user chooses it: the actions updated as the idle loop does, and the
// entry there and enabled.
inline void ChooseMenuItem(TfrmMain& window, const std::vector<std::string>& path) {
  window.Actions().UpdateAll();
  QAction* item = MenuItem(window, path);
  ASSERT_NE(item, nullptr) << path.back();
  ASSERT_TRUE(item->isEnabled()) << path.back();
  item->trigger();
}

}  // namespace vel::ide::testing
