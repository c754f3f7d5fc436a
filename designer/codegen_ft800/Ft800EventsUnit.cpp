// The FT8xx events-code unit: a new head with the handler declarations; the user's declarations,
// user code and event handlers of the old text kept between their markers.
#include <string>
#include <string_view>
#include <tuple>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/project/ProjectVistel.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

constexpr std::string_view UserCodeStart = "//--------------------- User code ---------------------//";
constexpr std::string_view UserCodeEnd = "//----------------- End of User code ------------------//";
constexpr std::string_view DeclarationsStart = "//-------------- User code declarations ---------------//";
constexpr std::string_view DeclarationsEnd = "//-------------- End of User code declarations --------//";
constexpr std::string_view HandlersHeader = "// Event Handlers";

bool IsLine(const std::string& line, std::string_view text) {
  return SameText(TrimmedView(line), text);
}

// The first line that reads `text`, blanks around it and letter case aside; -1 when none does.
int FindLine(const TStringList& lines, std::string_view text) {
  for (int i = 0; i < lines.Count(); ++i)
    if (IsLine(lines[i], text)) return i;
  return -1;
}

// The lines strictly between the two markers. A region with neither marker is empty; one with a
// single marker, or its end before its start, cannot be told apart: returns false.
bool CopyRegion(const TStringList& lines, std::string_view start, std::string_view end, TStringList& out) {
  const int first = FindLine(lines, start);
  const int last = FindLine(lines, end);
  if (first < 0 && last < 0) return true;
  if (first < 0 || last < first) return false;
  for (int i = first + 1; i < last; ++i) out.Add(lines[i]);
  return true;
}

// The lines after "// Event Handlers" without the unit's own "end.", the last one.
TStringList CopyEventHandlers(const TStringList& lines) {
  TStringList handlers;
  const int header = FindLine(lines, HandlersHeader);
  if (header < 0) return handlers;
  for (int i = header + 1; i < lines.Count(); ++i) handlers.Add(lines[i]);
  for (int i = handlers.Count() - 1; i >= 0; --i)
    if (IsLine(handlers[i], "end.")) {
      handlers.Delete(i);
      break;
    }
  return handlers;
}

}  // namespace

void TCodeGeneratorFT800_Pascal::AddHandlerDeclarations(TStringList& lines, bool external) const {
  for (const std::string& name : EventHandlerNames())
    lines.Add("procedure " + name + (external ? "(); external;" : "();"));
}

TStringList TCodeGeneratorFT800_Pascal::GenerateEventsCode(const TStringList& eventsText) {
  TStringList userCode, declarations;
  for (auto [start, end, out] : {std::tuple{UserCodeStart, UserCodeEnd, &userCode},
                                 std::tuple{DeclarationsStart, DeclarationsEnd, &declarations}})
    if (!CopyRegion(eventsText, start, end, *out)) {
      const std::string file = FProject != nullptr ? FProject->EventsFile : ProjectName() + "_events_code";
      Report().AddError("The events unit " + file + " was left as it is: its line \"" + std::string(start) +
                        "\" has no matching \"" + std::string(end) + "\" after it.");
      return eventsText;
    }
  const TStringList handlers = CopyEventHandlers(eventsText);

  const std::string& name = ProjectName();
  TStringList unit;
  for (const std::string& line :
       {"unit " + name + "_events_code;", std::string(), "uses " + name + "_types, " + name + "_resources;",
        std::string(), "{$I " + name + "_driver.inc}", "{$I " + name + "_objects.inc}", std::string()})
    unit.Add(line);
  AddHandlerDeclarations(unit, false);
  unit.Add("");
  unit.Add(std::string(DeclarationsStart));
  unit.AddStrings(declarations);
  unit.Add(std::string(DeclarationsEnd));
  unit.Add("");
  unit.Add("implementation");
  unit.Add(std::string(UserCodeStart));
  unit.AddStrings(userCode);
  unit.Add(std::string(UserCodeEnd));
  unit.Add("");
  unit.Add(std::string(HandlersHeader));
  if (handlers.Count() > 0)
    unit.AddStrings(handlers);
  else
    for (const std::string& handler : EventHandlerNames())
      for (const std::string& line :
           {std::string(), "procedure " + handler + "();", std::string("begin"), std::string("end;")})
        unit.Add(line);
  unit.Add("end.");
  return unit;
}

}  // namespace vel::designer
