// The main window's commands, registered once by identifier. Folders add their actions here and
// put them in menus through the registry; each action may carry an update handler that decides
// its enabled, checked and visible states whenever the application is idle.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QObject;

namespace vel::ide {

class TActionRegistry {
 public:
  using TUpdateHandler = std::function<void(QAction& action)>;

  // Actions become children of `owner`.
  explicit TActionRegistry(QObject& owner) : FOwner(owner) {}

  // A new action; an identifier registered before gives the existing action.
  QAction* Add(std::string_view id, std::string_view caption, TUpdateHandler update = {});
  QAction* Find(std::string_view id) const;  // nullptr when not registered
  void SetUpdateHandler(std::string_view id, TUpdateHandler update);
  // Runs every update handler in registration order.
  void UpdateAll() const;

 private:
  struct TEntry {
    std::string Id;
    QAction* Action = nullptr;  // owned by FOwner
    TUpdateHandler Update;
  };
  const TEntry* FindEntry(std::string_view id) const;

  QObject& FOwner;
  std::vector<TEntry> FEntries;
};

}  // namespace vel::ide
