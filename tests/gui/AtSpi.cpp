/*
 * Turns libatspi's C objects into values that own one reference each, and builds searches and a
 * wait on top of them. The bus is started first, an application is then picked out of the
 * desktop's children by its process id, and the rest is reached by walking down from it. Failed
 * calls are mostly not told apart from empty answers: a null object or result becomes an empty
 * string, zero, -1, false or an empty accessible. Callers therefore repeat a query inside the
 * polling wait, which also runs the GLib main context that delivers the bus's messages.
 */
#include "tests/gui/AtSpi.h"

#include <atspi/atspi.h>

#include <thread>
#include <utility>

namespace {

// Takes over a string the library allocated: copies it, then frees it. Null gives an empty string,
// and g_free accepts null.
std::string Taken(gchar* text) {
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

// Pre-order walk that tests the children, not the object itself. Depth 0 still lists the direct
// children, since only the call below them stops at -1. Unlike Find, it enters hidden windows,
// lists and menus.
void CollectNames(const TAccessible& object, std::string_view role, int depth,
                  std::vector<std::string>& names) {
  if (depth < 0) return;
  const int count = object.ChildCount();
  for (int i = 0; i < count; ++i) {
    const TAccessible child = object.Child(i);
    if (!child) continue;
    if (child.Role() == role) names.push_back(child.Name());
    CollectNames(child, role, depth - 1, names);
  }
}

// Lists hold only their items and menus only their entries: a walk for anything else passes them
// by (a device list holds hundreds).
bool MayHold(std::string_view container, std::string_view role) {
  if (container == "list") return role == "list item";
  // A popup menu may hold another popup menu, so submenus are still searched.
  if (container == "popup menu") return role == "menu item" || role == "popup menu" || role == "separator";
  return true;
}

}  // namespace

bool AtSpiInit(std::chrono::milliseconds callLimit) {
  // A repeated atspi_init returns 1, which passes as success here.
  if (atspi_init() < 0) return false;
  atspi_set_timeout(static_cast<int>(callLimit.count()), static_cast<int>(callLimit.count()));
  return true;
}

// Each copy adds its own reference, matching the one its destructor drops.
TAccessible::TAccessible(const TAccessible& other) : FObject(other.FObject) {
  if (FObject != nullptr) g_object_ref(FObject);
}

// The parameter is already a copy, so swapping hands the old reference to it for release on
// return; self-assignment needs no test.
TAccessible& TAccessible::operator=(TAccessible other) {
  std::swap(FObject, other.FObject);
  return *this;
}

TAccessible::~TAccessible() {
  if (FObject != nullptr) g_object_unref(FObject);
}

std::string TAccessible::Name() const {
  return FObject != nullptr ? Taken(atspi_accessible_get_name(FObject, nullptr)) : std::string();
}

std::string TAccessible::Description() const {
  return FObject != nullptr ? Taken(atspi_accessible_get_description(FObject, nullptr)) : std::string();
}

std::string TAccessible::Role() const {
  return FObject != nullptr ? Taken(atspi_accessible_get_role_name(FObject, nullptr)) : std::string();
}

// Callers loop while the index is below this count, so a zero or negative answer reads as no
// children.
int TAccessible::ChildCount() const {
  return FObject != nullptr ? atspi_accessible_get_child_count(FObject, nullptr) : 0;
}

TAccessible TAccessible::Parent() const {
  return TAccessible(FObject != nullptr ? atspi_accessible_get_parent(FObject, nullptr) : nullptr);
}

// The library hands over a reference with the child, and the constructor takes it without adding
// another.
TAccessible TAccessible::Child(int index) const {
  return TAccessible(FObject != nullptr ? atspi_accessible_get_child_at_index(FObject, index, nullptr)
                                        : nullptr);
}

// The state is a plain int so that the header needs no AT-SPI include.
bool TAccessible::HasState(int state) const {
  if (FObject == nullptr) return false;
  AtspiStateSet* states = atspi_accessible_get_state_set(FObject);
  const bool has = states != nullptr && atspi_state_set_contains(states, static_cast<AtspiStateType>(state));
  if (states != nullptr) g_object_unref(states);
  return has;
}

// A window the program keeps but does not show (the IDE keeps a dozen docks hidden): nothing in it
// can be seen or clicked, and a walk through it costs a round trip an object.
bool TAccessible::HiddenWindow(std::string_view role) const {
  // The caller passes the role it has already fetched, and the state is asked only for these three
  // roles.
  return (role == "frame" || role == "dialog" || role == "window") && !Showing();
}

bool TAccessible::Expandable() const {
  return HasState(ATSPI_STATE_EXPANDABLE);
}

bool TAccessible::Showing() const {
  return HasState(ATSPI_STATE_SHOWING);
}

bool TAccessible::Focused() const {
  return HasState(ATSPI_STATE_FOCUSED);
}

bool TAccessible::Enabled() const {
  return HasState(ATSPI_STATE_ENABLED);
}

std::string TAccessible::States() const {
  if (FObject == nullptr) return {};
  AtspiStateSet* states = atspi_accessible_get_state_set(FObject);
  if (states == nullptr) return {};
  GArray* list = atspi_state_set_get_states(states);
  // The enum class must stay referenced while its values are looked up, because the nicknames
  // belong to it.
  auto* type = static_cast<GEnumClass*>(g_type_class_ref(ATSPI_TYPE_STATE_TYPE));
  std::string names;
  for (guint i = 0; list != nullptr && i < list->len; ++i)
    if (const GEnumValue* value = g_enum_get_value(type, g_array_index(list, gint, i))) {
      if (!names.empty()) names += ' ';
      names += value->value_nick;
    }
  g_type_class_unref(type);
  if (list != nullptr) g_array_free(list, TRUE);
  g_object_unref(states);
  return names;
}

bool TAccessible::Extents(int& x, int& y, int& width, int& height) const {
  if (FObject == nullptr) return false;
  AtspiComponent* component = atspi_accessible_get_component_iface(FObject);
  if (component == nullptr) return false;
  AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
  // The interface pointer carries its own reference, separate from FObject's, and is dropped on
  // every path after the call.
  g_object_unref(component);
  if (rect == nullptr) return false;
  x = rect->x;
  y = rect->y;
  width = rect->width;
  height = rect->height;
  g_free(rect);
  // An empty rectangle also gives false, but the four outputs have been written by then.
  return width > 0 && height > 0;
}

std::string TAccessible::Text() const {
  if (FObject == nullptr) return {};
  AtspiText* text = atspi_accessible_get_text_iface(FObject);
  if (text == nullptr) return {};
  // An end offset of -1 means up to the end of the text.
  gchar* all = atspi_text_get_text(text, 0, -1, nullptr);
  g_object_unref(text);
  if (all == nullptr) return {};
  std::string result(all);
  g_free(all);
  return result;
}

int TAccessible::CaretOffset() const {
  if (FObject == nullptr) return -1;
  AtspiText* text = atspi_accessible_get_text_iface(FObject);
  if (text == nullptr) return -1;
  const int offset = atspi_text_get_caret_offset(text, nullptr);
  g_object_unref(text);
  return offset;
}

bool TAccessible::CharacterExtents(int offset, int& x, int& y, int& width, int& height) const {
  if (FObject == nullptr) return false;
  AtspiText* text = atspi_accessible_get_text_iface(FObject);
  if (text == nullptr) return false;
  AtspiRect* rect = atspi_text_get_character_extents(text, offset, ATSPI_COORD_TYPE_SCREEN, nullptr);
  g_object_unref(text);
  if (rect == nullptr) return false;
  x = rect->x;
  y = rect->y;
  width = rect->width;
  height = rect->height;
  g_free(rect);
  // Only the height is tested, so a character of zero width still has a place, unlike in Extents.
  return height > 0;
}

int TAccessible::OffsetAtPoint(int x, int y) const {
  if (FObject == nullptr) return -1;
  AtspiText* text = atspi_accessible_get_text_iface(FObject);
  if (text == nullptr) return -1;
  const int offset = atspi_text_get_offset_at_point(text, x, y, ATSPI_COORD_TYPE_SCREEN, nullptr);
  g_object_unref(text);
  return offset;
}

TAccessible TAccessible::Find(std::string_view role, std::string_view name, int maxDepth) const {
  if (FObject == nullptr || maxDepth < 0) return {};
  const std::string own = Role();
  // Tested before the pruning below, so a list or a hidden window can itself be found though its
  // contents are passed by. The name is fetched only when the role matches.
  if (own == role && Name() == name) return *this;
  if (!MayHold(own, role) || HiddenWindow(own)) return {};
  const int count = ChildCount();
  for (int i = 0; i < count; ++i)
    if (TAccessible found = Child(i).Find(role, name, maxDepth - 1)) return found;
  return {};
}

// With depth 2 this tests the object, its children and its grandchildren, one whole level at a
// time. Hidden windows are not skipped here.
TAccessible TAccessible::FindNear(std::string_view role, std::string_view name, int depth) const {
  std::vector<TAccessible> level{*this};
  for (int d = 0; d <= depth && !level.empty(); ++d) {
    std::vector<TAccessible> next;
    for (const TAccessible& object : level) {
      if (!object) continue;
      if (object.Role() == role && object.Name() == name) return object;
      // The last level's children are never fetched, as they would not be tested.
      if (d < depth)
        for (int i = 0, count = object.ChildCount(); i < count; ++i) next.push_back(object.Child(i));
    }
    level = std::move(next);
  }
  return {};
}

std::vector<std::string> TAccessible::Names(std::string_view role, int maxDepth) const {
  std::vector<std::string> names;
  CollectNames(*this, role, maxDepth, names);
  return names;
}

pid_t TAccessible::ProcessId() const {
  return FObject != nullptr ? static_cast<pid_t>(atspi_accessible_get_process_id(FObject, nullptr)) : 0;
}

void TAccessible::Refresh() const {
  if (FObject != nullptr) atspi_accessible_clear_cache(FObject);
}

bool TAccessible::RoundTrip() const {
  if (FObject == nullptr) return false;
  GError* error = nullptr;
  // The attributes themselves are dropped; only the error tells whether the program answered, so a
  // null table without an error counts as an answer.
  GHashTable* attributes = atspi_accessible_get_attributes(FObject, &error);
  if (attributes != nullptr) g_hash_table_unref(attributes);
  if (error == nullptr) return true;
  g_error_free(error);
  return false;
}

TAccessible FindApplication(pid_t process) {
  const TAccessible desktop(atspi_get_desktop(0));
  const int count = desktop.ChildCount();
  for (int i = 0; i < count; ++i)
    if (TAccessible application = desktop.Child(i); application && application.ProcessId() == process)
      return application;
  return {};
}

// The condition is tested at least once, even with a zero limit, and before the deadline is looked
// at. With a limit of 250 ms and a quick test, it runs at about 0, 100, 200 and 300 ms, and the
// last failure returns false, so the wait can overrun the limit.
bool WaitForAccessible(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Handles every pending event without blocking, so the condition sees the state the bus last
    // reported.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}
