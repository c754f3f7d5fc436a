/*
 * Keeps commands in a vector in registration order and finds them by a linear search over their
 * identifiers.
 */
#include "ide/common/ActionRegistry.h"

#include <QAction>

#include "ide/common/QtText.h"

namespace vel::ide {

// The pointer is good only until the next Add, which may move the entries.
const TActionRegistry::TEntry* TActionRegistry::FindEntry(std::string_view id) const {
  for (const TEntry& entry : FEntries)
    if (entry.Id == id) return &entry;
  return nullptr;
}

QAction* TActionRegistry::Add(std::string_view id, std::string_view caption, TUpdateHandler update) {
  // The new caption and handler are dropped here.
  if (const TEntry* entry = FindEntry(id)) return entry->Action;
  auto* action = new QAction(ToQ(caption), &FOwner);
  action->setObjectName(ToQ(id));
  FEntries.push_back({std::string(id), action, std::move(update)});
  return action;
}

QAction* TActionRegistry::Find(std::string_view id) const {
  const TEntry* entry = FindEntry(id);
  return entry != nullptr ? entry->Action : nullptr;
}

// An unknown identifier changes nothing; an empty handler ends the updates.
void TActionRegistry::SetUpdateHandler(std::string_view id, TUpdateHandler update) {
  for (TEntry& entry : FEntries)
    if (entry.Id == id) entry.Update = std::move(update);
}

// Handlers must not call Add, which could invalidate this loop.
void TActionRegistry::UpdateAll() const {
  for (const TEntry& entry : FEntries)
    if (entry.Update) entry.Update(*entry.Action);
}

}  // namespace vel::ide
