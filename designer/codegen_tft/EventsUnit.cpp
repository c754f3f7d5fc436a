/*
 * Rebuilds the unit that holds the user's event handlers without losing what the user typed. Three
 * runs are taken from the old text: the user code, the declarations and the handler code that
 * follows them; the head and the marker lines are written anew. Handlers without a body in the
 * kept code then get a stub. If the start of the handler code cannot be found, and the text is
 * more than an empty frame, the old unit is returned before anything is rebuilt.
 */
#include "designer/codegen_tft/EventsUnit.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/codegen_tft/TFTDeclarations.h"
#include "designer/project/ProjectVistel.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

constexpr std::string_view UserCodeStart = "//--------------------- User code ---------------------//";
constexpr std::string_view UserCodeEnd = "//----------------- End of User code ------------------//";
constexpr std::string_view DeclarationsStart = "//-------------- User code declarations ---------------//";
constexpr std::string_view DeclarationsEnd = "//-------------- End of User code declarations --------//";
constexpr std::string_view ExternalsStart = "//--------------------- Externals ---------------------//";
constexpr std::string_view ExternalsEnd = "//----------------- End of Externals ------------------//";
constexpr std::string_view HandlersHeader = "// Event Handlers";
// A region without its own end marker stops at the first of these lines, so a new marker has to be
// added here as well.
constexpr std::array<std::string_view, 7> Markers{UserCodeStart,   UserCodeEnd,    DeclarationsStart,
                                                  DeclarationsEnd, ExternalsStart, ExternalsEnd,
                                                  HandlersHeader};

bool Contains(const std::string& line, std::string_view text) {
  return line.find(text) != std::string::npos;
}

bool IsMarker(const std::string& line) {
  for (std::string_view marker : Markers)
    if (Contains(line, marker)) return true;
  return false;
}

int FindLine(const TStringList& lines, std::string_view text, int from = 0) {
  for (int i = from; i < lines.Count(); ++i)
    if (Contains(lines[i], text)) return i;
  return -1;
}

// The index of the text's last line "end."; the count of lines without one.
int FinalEndLine(const TStringList& lines, int) {
  // Searches from the bottom so that an earlier "end." does not cut the text short. The unnamed
  // int is there only to give the function the signature CopyRegion expects of a boundary.
  for (int i = lines.Count() - 1; i >= 0; --i)
    if (SameText(Trim(lines[i]), "end.")) return i;
  return lines.Count();
}

// The first "implementation" line after `from`, or the count.
int ImplementationLine(const TStringList& lines, int from) {
  for (int i = from; i < lines.Count(); ++i)
    if (SameText(Trim(lines[i]), "implementation")) return i;
  return lines.Count();
}

// The lines after the start marker up to its end marker; a region without its end marker ends at
// the next marker or before `boundary` (the unit's "implementation" or its final "end."). Returns
// the index after the region (-1 without the start marker).
int CopyRegion(const TStringList& lines, std::string_view start, std::string_view end, TStringList& out,
               int (*boundary)(const TStringList&, int)) {
  const int first = FindLine(lines, start);
  if (first < 0) return -1;
  int stop = first + 1;
  while (stop < lines.Count() && !IsMarker(lines[stop])) ++stop;
  // Only the first marker after the start counts: if it is a different one, the region is treated
  // as unended, even when its end marker comes later.
  const bool ended = stop < lines.Count() && Contains(lines[stop], end);
  // With the start marker at 4 and the next marker at 10, a boundary at 8 ends the region at 8 and
  // one at 20 ends it at 10. A boundary before the region gives 5, an empty region.
  if (!ended) stop = std::clamp(boundary(lines, first + 1), first + 1, stop);
  for (int i = first + 1; i < stop; ++i) out.Add(lines[i]);
  // An end marker is skipped, but a line that merely stopped the region is left for whatever reads
  // on from the returned index.
  return ended ? stop + 1 : stop;
}

bool IsBlank(const TStringList& lines) {
  for (int i = 0; i < lines.Count(); ++i)
    if (!Trim(lines[i]).empty()) return false;
  return true;
}

// Nothing but a unit's frame: its head, "implementation", "end." and blank lines, as the editor's
// text of a new file holds.
bool HoldsOnlyUnitFrame(const TStringList& lines) {
  // An empty text passes too, which lets a new project through. A "uses" line is enough to fail.
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string text = Trim(lines[i]);
    const bool head = StartsText("unit ", text) && text.ends_with(';');
    if (!text.empty() && !head && !SameText(text, "implementation") && !SameText(text, "end.")) return false;
  }
  return true;
}

bool HasUserCodeMarker(const TStringList& lines) {
  // Compares the whole line with the marker, while FindLine also accepts the marker inside a
  // longer line.
  for (int i = 0; i < lines.Count(); ++i)
    if (SameText(lines[i], UserCodeStart)) return true;
  return false;
}

// A line "procedure <handler>(" or "procedure <handler>;", blanks between the words.
bool IsHandlerHead(std::string_view text, std::string_view handler) {
  constexpr std::string_view Keyword = "procedure";
  std::string line = TrimLeft(text);
  // The length test comes first so that the character after the keyword exists. The cast keeps
  // bytes above 127 from turning negative and passing as blanks.
  if (line.size() <= Keyword.size() || !SameText(line.substr(0, Keyword.size()), Keyword) ||
      static_cast<unsigned char>(line[Keyword.size()]) > ' ')
    return false;
  line = TrimLeft(std::string_view(line).substr(Keyword.size()));
  if (line.size() <= handler.size() || !SameText(line.substr(0, handler.size()), handler)) return false;
  line = TrimLeft(std::string_view(line).substr(handler.size()));
  // The character after the name rules out longer names: for handler Button1OnClick, "procedure
  // Button1OnClick ();" leaves "();" and matches, while "procedure Button1OnClickEx();" leaves
  // "Ex();" and does not.
  return !line.empty() && (line[0] == '(' || line[0] == ';');
}

bool HasBody(const TStringList& lines, const std::string& handler) {
  for (int i = 0; i < lines.Count(); ++i)
    if (IsHandlerHead(lines[i], handler)) return true;
  return false;
}

void AddStubs(TStringList& lines, const std::vector<std::string>& handlers) {
  for (const std::string& name : handlers) {
    lines.Add("procedure " + name + "();");
    for (const char* line : {"  begin", "", "  end;", ""}) lines.Add(line);
  }
}

}  // namespace

TStringList WriteEventsUnit(TCodeGeneratorBase& generator, const TStringList& oldText) {
  TStringList userCode, declarations, handlerCode;
  const int userCodeEnd = CopyRegion(oldText, UserCodeStart, UserCodeEnd, userCode, FinalEndLine);
  CopyRegion(oldText, DeclarationsStart, DeclarationsEnd, declarations, ImplementationLine);
  // The handler code follows "// Event Handlers", or else the user code of a generated text.
  const int header = FindLine(oldText, HandlersHeader);
  // The result of CopyRegion is used only when there is no header line. A value of -1 means that
  // no starting point was found.
  const int handlersFrom = header >= 0 ? header + 1 : HasUserCodeMarker(oldText) ? userCodeEnd : -1;
  if (handlersFrom < 0 && !HoldsOnlyUnitFrame(oldText)) {
    const TProjectVistel* project = generator.Project();
    generator.Report().AddError("The handler code of " +
                                (project != nullptr ? project->EventsFile : std::string("the events unit")) +
                                " cannot be told apart: the unit was left as it is.");
    return oldText;
  }
  // Copies to the end of the old text, so the kept handler code normally brings its own "end."
  // along.
  if (handlersFrom >= 0)
    for (int i = handlersFrom; i < oldText.Count(); ++i) handlerCode.Add(oldText[i]);

  const std::string& name = generator.ProjectName();
  const std::vector<std::string>& handlers = generator.EventHandlerNames();
  TStringList unit;
  unit.Add("unit " + name + "_events_code;");
  unit.Add("");
  unit.Add("uses " + name + "_objects, " + name + "_resources, " + name + "_driver;");
  unit.Add("");
  AddEventHandlerDeclarations(unit, handlers, false);
  for (std::string_view line : {ExternalsStart, ExternalsEnd, std::string_view(), DeclarationsStart})
    unit.Add(std::string(line));
  unit.AddStrings(declarations);
  for (std::string_view line : {DeclarationsEnd, std::string_view(), std::string_view("implementation"),
                                std::string_view(), UserCodeStart})
    unit.Add(std::string(line));
  // Leaves an empty line to type on between the markers. The next run copies that line back, so
  // the gap does not grow.
  if (userCode.Count() == 0) userCode.Add("");
  unit.AddStrings(userCode);
  unit.Add(std::string(UserCodeEnd));
  unit.Add("");
  unit.Add(std::string(HandlersHeader));
  // A handler the user wrote in the user code has its body there.
  std::vector<std::string> missing;
  for (const std::string& handler : handlers)
    if (!HasBody(handlerCode, handler) && !HasBody(userCode, handler)) missing.push_back(handler);
  // With no kept handler code the stubs are simply appended; otherwise they have to be merged into
  // it, ahead of its "end.".
  if (IsBlank(handlerCode))
    AddStubs(unit, missing);
  else
    unit.AddStrings(generator.GenerateHandlerStubs(handlerCode, missing));
  bool hasEnd = false;
  // The kept handler code may already have closed the unit, so "end." is added only when the
  // result has no such line.
  for (int i = 0; i < unit.Count() && !hasEnd; ++i) hasEnd = SameText(Trim(unit[i]), "end.");
  if (!hasEnd) unit.Add("end.");
  return unit;
}

}  // namespace vel::designer
