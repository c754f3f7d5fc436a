// What the user sees of the program under test, read through the accessibility bus (AT-SPI):
// the program's windows, their controls with role and name, and where they are on the screen.
// The bus must be up before the program starts (AtSpiInit), so that Qt's bridge joins it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _AtspiAccessible AtspiAccessible;

// Starts the accessibility bus and the registry; false when there is none. A call to the program
// waits up to `callLimit` for its answer (a busy program answers late, not never).
bool AtSpiInit(std::chrono::milliseconds callLimit);

// One accessible object, holding its reference.
class TAccessible {
 public:
  TAccessible() = default;
  explicit TAccessible(AtspiAccessible* object) : FObject(object) {}  // takes the reference
  TAccessible(const TAccessible& other);
  TAccessible& operator=(TAccessible other);
  ~TAccessible();

  explicit operator bool() const { return FObject != nullptr; }
  std::string Name() const;
  std::string Role() const;  // "push button", "tree", "table cell", ...
  std::string Description() const;
  pid_t ProcessId() const;
  int ChildCount() const;
  TAccessible Parent() const;
  TAccessible Child(int index) const;
  // A node of a tree that has children to show.
  bool Expandable() const;
  // Shown on the screen (a hidden window keeps its objects).
  bool Showing() const;
  // Has the keyboard focus.
  bool Focused() const;
  // Takes input (an action that may be used now).
  bool Enabled() const;
  // The names of its states ("enabled focusable showing ..."), for a person to read.
  std::string States() const;
  // Screen position and size; false when the object has no place on the screen.
  bool Extents(int& x, int& y, int& width, int& height) const;
  // The whole text of a text object (an edit box); empty without one.
  std::string Text() const;
  // A text's caret offset in characters; -1 without a text.
  int CaretOffset() const;
  // The screen place of a text's character; false without one.
  bool CharacterExtents(int offset, int& x, int& y, int& width, int& height) const;
  // The offset of the text's character at the point of the screen; -1 where there is none.
  int OffsetAtPoint(int x, int y) const;
  // Depth-first: the first object (this one included) that has the role and the name; the walk
  // passes by hidden windows, and by lists and menus unless it looks for their items.
  TAccessible Find(std::string_view role, std::string_view name, int maxDepth = 24) const;
  // Breadth-first to `depth` levels below this one: finds an object a few levels down without a
  // walk through the wide trees that lie before it (every object asked costs a round trip).
  TAccessible FindNear(std::string_view role, std::string_view name, int depth) const;
  // The names of every object of the role below this one, in tree order.
  std::vector<std::string> Names(std::string_view role, int maxDepth = 24) const;
  // Forgets what the bus client cached of this object and what lies below it.
  void Refresh() const;
  // Asks the program for the object's attributes, which the bus client never caches: the answer
  // comes from the program's event loop, so what reached it before has been taken; false when it
  // did not answer.
  bool RoundTrip() const;

 private:
  bool HasState(int state) const;
  bool HiddenWindow(std::string_view role) const;

  AtspiAccessible* FObject = nullptr;
};

// The application of the process, from the desktop's list; empty when it has not joined.
TAccessible FindApplication(pid_t process);

// Polls every 100 ms, letting the bus client take its messages in between; false when `limit`
// passed first.
bool WaitForAccessible(const std::function<bool()>& done, std::chrono::milliseconds limit);
