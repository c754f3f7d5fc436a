/*
 * Checks the names that screens, objects and event handlers would bring into the generated Pascal
 * program. CheckDesignNames first gathers declared names and handler names in two lists, then
 * checks spelling and looks for clashes through a map keyed by upper-cased name, since Pascal
 * ignores case. Each offence becomes a report error, and the check goes on to the next name.
 */
#include "designer/codegen/NameCheck.h"

#include <algorithm>
#include <map>
#include <string>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/GenerationReport.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/core/ReservedNames.h"
#include "designer/properties/EventProperties.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsReserved(std::string_view name) {
  return std::any_of(PascalReservedNames.begin(), PascalReservedNames.end(),
                     [name](std::string_view word) { return SameText(word, name); });
}

// One name the design gives the program, with where it comes from.
struct TNamed {
  std::string Name;
  std::string What;  // "Screen name", "Object name", "Handler name"
  std::string Screen, Object;
};

// An object's handler reads like: Handler name "DoIt" of Button1 on screen Main. A screen's own
// handler has no object and leaves out the "of" part.
std::string Describe(const TNamed& n) {
  std::string text = n.What + " \"" + n.Name + "\"";
  if (n.What == "Handler name" && !n.Object.empty()) text += " of " + n.Object;
  if (n.What != "Screen name") text += " on screen " + n.Screen;
  return text;
}

// A name gets one spelling error at most; an empty name fails as an identifier.
void CheckSpelling(const TNamed& n, TGenerationReport& report) {
  if (!IsPascalIdentifier(n.Name))
    report.AddError(Describe(n) + " is not a Pascal identifier", n.Screen, n.Object);
  else if (IsReserved(n.Name))
    report.AddError(Describe(n) + " is a reserved word", n.Screen, n.Object);
}

// An empty text means the event has no handler, so it must not reach the spelling check, which
// would report it.
void AddHandlers(const std::vector<std::string>& handlers, const TNamed& owner, std::vector<TNamed>& out) {
  for (const std::string& handler : handlers)
    if (!handler.empty()) out.push_back({handler, "Handler name", owner.Screen, owner.Object});
}

void CollectHandlers(TDiagramControl& control, const TNamed& owner, std::vector<TNamed>& out) {
  if (auto* events = dynamic_cast<IQnEventProperties*>(&control))
    AddHandlers({events->GetOnUp(), events->GetOnDown(), events->GetOnClick(), events->GetOnPress()}, owner,
                out);
}

void CollectHandlers(const TQnDiagram& d, const TNamed& owner, std::vector<TNamed>& out) {
  AddHandlers({d.OnUp, d.OnDown, d.OnPress, d.OnTagChange, d.OnSwipeUp, d.OnSwipeDown, d.OnSwipeLeft,
               d.OnSwipeRight, d.OnZoomIn, d.OnZoomOut},
              owner, out);
}

}  // namespace

// Accepts ASCII letters, digits and underscores, with no digit in front. Reserved words pass here;
// CheckSpelling tests for them separately.
bool IsPascalIdentifier(std::string_view name) {
  return !name.empty() && IsLetter(name.front()) &&
         std::all_of(name.begin(), name.end(), [](char c) { return IsLetter(c) || (c >= '0' && c <= '9'); });
}

void CheckDesignNames(const std::vector<TQnScreen*>& screens, TGenerationReport& report) {
  std::vector<TNamed> declared;
  std::vector<TNamed> handlers;
  for (const TQnScreen* screen : screens) {
    if (screen == nullptr) continue;
    const TQnDiagram& diagram = *screen->QnDiagram();
    const TNamed named{screen->GetName(), "Screen name", screen->GetName(), {}};
    declared.push_back(named);
    CollectHandlers(diagram, named, handlers);
    for (int32_t i = 0; i < diagram.ObjectCount(); ++i) {
      TDiagramControl& control = *diagram.Object(i);
      if (GetObjType(control) == TObjTypes::_otUnknown) continue;  // a group block declares nothing
      const TNamed object{control.GetName(), "Object name", screen->GetName(), control.GetName()};
      declared.push_back(object);
      CollectHandlers(control, object, handlers);
    }
  }
  // The map points into the declared list, which therefore must not grow from here on.
  std::map<std::string, const TNamed*> first;  // upper-cased declared name
  for (const TNamed& n : declared) {
    CheckSpelling(n, report);
    // The first holder of a name stays in the map, so every later one is reported: after "Label1",
    // both "LABEL1" and "label1" are errors.
    if (!first.emplace(UpperCase(n.Name), &n).second)
      report.AddError(Describe(n) + " is used twice", n.Screen, n.Object);
  }
  std::map<std::string, bool> seenHandler;
  for (const TNamed& h : handlers) {
    // Handlers are shared without regard to case, and only the first use is checked, so a bad
    // handler name is reported once however many events use it.
    if (!seenHandler.emplace(UpperCase(h.Name), true).second) continue;  // one handler may serve many events
    CheckSpelling(h, report);
    // Runs after the map holds the names of all screens, so a handler also clashes with an object
    // on another screen.
    if (const auto it = first.find(UpperCase(h.Name)); it != first.end())
      report.AddError(Describe(h) + " is also the name of " + Describe(*it->second), h.Screen, h.Object);
  }
}

}  // namespace vel::designer
