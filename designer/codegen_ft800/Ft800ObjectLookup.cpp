// The driver's object lookup by tag and by touch point, and the font tables and object list
// entries of the units.
#include <string>
#include <vector>

#include "designer/codegen/Fonts.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800TouchTypes.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// The test by which a found object asks to be repainted when pressed and released; none for the
// types that look the same pressed.
std::vector<std::string> RepaintTestLines(TObjTypes type, const std::string& q, const std::string& family) {
  using enum TObjTypes;
  // Each result is the head of a generated `if` that ends in "then", and AddFoundObjectLines
  // supplies its statement. Boxes and buttons compare the second colour only when a gradient is
  // set, so a changed Press_ColorTo alone asks for no repaint on a plain one. A type not listed
  // falls to the default and needs both a Press_Color and a Color field.
  switch (type) {
    case _otButton:
    case _otStaticButton:
    case _otBox:
    case _otStaticBox:
      return {"        if ((" + q + "^.Press_Color <> " + q + "^.Color) or",
              "            ((" + q + "^.Gradient <> _" + family + "_BRUSH_GR_NONE) and",
              "             (" + q + "^.Press_ColorTo <> " + q + "^.ColorTo))) then"};
    case _otEveKeys:
    case _otStaticEveKeys:
    case _otEveButton:
    case _otStaticEveButton:
    case _otEveGradient:
    case _otStaticEveGradient:
      return {"        if ((" + q + "^.Press_Color <> " + q + "^.Color) or",
              "            (" + q + "^.Press_ColorTo <> " + q + "^.ColorTo)) then"};
    case _otEveToggle:
      return {"        if (" + q + "^.Background_Color <> " + q + "^.Color) then"};
    case _otLabel:
    case _otStaticLabel:
    case _otImage:
    case _otStaticImage:
    case _otEveSketch:
    case _otEveText:
    case _otStaticEveText:
    case _otEveNumber:
    case _otStaticEveNumber:
      return {};
    default:
      return {"        if (" + q + "^.Press_Color <> " + q + "^.Color) then"};
  }
}

// What a found object leaves in AObjInfo, at the tag search's depth; `shift` moves it right.
void AddFoundObjectLines(TStringList& lines, TObjTypes type, const std::string& family,
                         const std::string& shift) {
  // The same pointer name is assigned in AddListWalkHead, so both have to build it alike.
  const std::string q = "p" + std::string(ObjTypeToShortName(type));
  lines.Add(shift + "        AObjInfo^.Obj   := TPointer(" + q + ");");
  lines.Add(shift + "        AObjInfo^.Type_ := " + ObjTypeToConstName(type) + ";");
  lines.Add(shift + "        AObjInfo^.Order := " + q + "^.Order;");
  // This line assigns the flags and the later ones only add to them with `or`, so it has to stay
  // first.
  lines.Add(shift + "        AObjInfo^.Flags := VISTEL_INT_BRING_TO_FRONT;");
  if (HasIntrinsicClickEffect(type))
    lines.Add(shift + "        AObjInfo^.Flags := AObjInfo^.Flags or VISTEL_INT_INTRINSIC_CLICK_EFF;");
  const std::vector<std::string> test = RepaintTestLines(type, q, family);
  if (test.empty()) return;
  // The test opens no begin block, so the flags line after it must remain its single statement.
  for (const std::string& line : test) lines.Add(shift + line);
  lines.Add(shift +
            "          AObjInfo^.Flags := AObjInfo^.Flags or VISTEL_INT_REPAINT_ON_DOWN or "
            "VISTEL_INT_REPAINT_ON_UP;");
}

// The head of a search loop over the type's list, from its last object, up to the object pointer.
void AddListWalkHead(TStringList& lines, TObjTypes type, const std::string& screen) {
  // The generated walker starts at list + count - 1, the last entry, while `i` counts down to 0;
  // an empty list skips the loop and the walker is not read. The "begin" opened here is closed by
  // AddListWalkTail, which needs the same type to step the same walker.
  const std::string list = screen + std::string(ObjTypeToListName(type));
  const std::string walker = IsStaticObjType(type) ? "ptrCO" : "ptrO";
  const std::string s(ObjTypeToShortName(type));
  lines.Add("  // " + s);
  lines.Add("  i    := " + list + "Count;");
  lines.Add("  " + walker + " := " + list + "+" + list + "Count-1;");
  lines.Add("  while (i) do");
  lines.Add("  begin");
  lines.Add("    p" + s + " := " + std::string(ObjTypeToTypeName(type)) + "Ptr(" + walker + "^);");
}

void AddListWalkTail(TStringList& lines, TObjTypes type) {
  const std::string walker = IsStaticObjType(type) ? "ptrCO" : "ptrO";
  for (const std::string& line :
       {"    Dec(" + walker + ");", std::string("    Dec(i);"), std::string("  end;"), std::string()})
    lines.Add(line);
}

// The generated "break" stands outside the Active test, so the first object with the tag, counted
// from the end, finishes this list whether it is active or not. It leaves only this loop: the next
// type's list is still searched, and a match there overwrites AObjInfo.
void AddTagSearchBlock(TStringList& lines, TObjTypes type, const std::string& screen,
                       const std::string& family) {
  const std::string q = "p" + std::string(ObjTypeToShortName(type));
  AddListWalkHead(lines, type, screen);
  lines.Add("    if (" + q + "^.Tag = ATag) then");
  lines.Add("    begin");
  lines.Add("      if (" + q + "^.Active) then");
  lines.Add("      begin");
  AddFoundObjectLines(lines, type, family, "");
  for (const char* line : {"      end;", "      break;", "    end;"}) lines.Add(line);
  AddListWalkTail(lines, type);
}

void AddHitSearchBlock(TStringList& lines, TObjTypes type, const std::string& screen,
                       const std::string& family) {
  const std::string q = "p" + std::string(ObjTypeToShortName(type));
  AddListWalkHead(lines, type, screen);
  // The lists ascend by Order and are walked from the end, so the first object below hiOrder rules
  // out the rest of its list. After a hit with Order 7, a list ending in 5 stops at once, while
  // one ending in 9 is still tested.
  lines.Add("    if (" + q + "^.Order < hiOrder) then");
  lines.Add("      break;");
  lines.Add("    if (" + q + "^.Active) then");
  lines.Add("    begin");
  const bool circular = IsCircularObjType(type);
  if (circular) lines.Add("      // for circle objects common object width is its radius property");
  // Both edges belong to the object: Left 10 and Width 20 cover X from 10 to 29. A circle is
  // tested by its bounding square, so Radius 10 covers the same span and the corners count as
  // hits.
  lines.Add("      if (" + q + "^.Left <= X) then");
  lines.Add("        if (" + q + "^.Top  <= Y) then");
  lines.Add("          if (" + q + "^.Left+" + q +
            (circular ? "^.Radius*2-1 >= X) then" : "^.Width-1 >= X) then"));
  lines.Add("            if (" + q + "^.Top+" + q +
            (circular ? "^.Radius*2-1 >= Y) then" : "^.Height-1 >= Y) then"));
  lines.Add("            begin");
  // Six blanks bring the lines to the depth of the four nested tests.
  AddFoundObjectLines(lines, type, family, "      ");
  lines.Add("");
  // Carries the found order into the blocks of the later types, so that only an object of at least
  // this order can replace the hit.
  lines.Add("              hiOrder         := " + q + "^.Order;");
  lines.Add("");
  for (const char* line : {"              break;", "            end;", "    end;"}) lines.Add(line);
  AddListWalkTail(lines, type);
}

// Takes a non-zero Obj as the sign of a find, which relies on the memset at the start of both
// lookup functions. The hit lines run only after a find, and the last "end;" closes the function
// itself.
void AddLookupResult(TStringList& lines, const std::vector<std::string>& hitLines) {
  lines.Add("  if (AObjInfo^.Obj) then");
  lines.Add("  begin");
  for (const std::string& line : hitLines) lines.Add(line);
  for (const char* line :
       {"    Result := 1;", "  end", "  else ", "  begin", "    Result := 0;", "  end;", "end;"})
    lines.Add(line);
}

}  // namespace

void TCodeGeneratorFT800_Pascal::AddGetActiveObjectByTag(TStringList& lines) {
  if (!TouchPanelEnabled()) return;
  lines.Add("");
  lines.Add("function GetActiveObjectByTag(ATag: byte; AObjInfo: TObjInfoPtr): byte;");
  lines.Add("var i: byte;");
  // The pointer variables are declared from the same used types that TouchObjTypes chooses from,
  // so the search blocks find theirs declared.
  AddObjectPointerVars(lines, UsedObjTypes(), false);
  for (const char* line :
       {"begin", "  // clear current object info", "  memset(TBytePtr(AObjInfo), 0, sizeof(TObjInfo));", "",
        "  // Find object with specified tag value.", ""})
    lines.Add(line);
  // One block for each touch type, with no return between them; the result is settled only after
  // the last block.
  for (TObjTypes type : TouchObjTypes(UsedObjTypes()))
    AddTagSearchBlock(lines, type, CurrentScreenPrefix(), FT8xxName());
  AddLookupResult(lines, {"    AObjInfo^.HitTag := ATag;"});
}

// Built like the tag lookup, with hiOrder added. It starts at -1, below any order from 0 up, so
// the first object hit is accepted, and the blocks then share it to find the topmost object across
// all lists.
void TCodeGeneratorFT800_Pascal::AddGetActiveObjectByXY(TStringList& lines) {
  if (!TouchPanelEnabled()) return;
  lines.Add("");
  lines.Add("function GetActiveObjectByXY(X: integer; Y: integer; AObjInfo: TObjInfoPtr): byte;");
  lines.Add("var i: byte;");
  lines.Add("    hiOrder: integer;");
  AddObjectPointerVars(lines, UsedObjTypes(), false);
  for (const char* line :
       {"begin", "  // clear current object info", "  memset(TBytePtr(AObjInfo), 0, sizeof(TObjInfo));", "",
        "  // Find object with highest order at specified position.",
        "  // Objects lists are sorted by object order ascending.", "  hiOrder := -1;", ""})
    lines.Add(line);
  for (TObjTypes type : TouchObjTypes(UsedObjTypes()))
    AddHitSearchBlock(lines, type, CurrentScreenPrefix(), FT8xxName());
  AddLookupResult(lines, {"    AObjInfo^.HitX := X;", "    AObjInfo^.HitY := Y;"});
}

void TCodeGeneratorFT800_Pascal::AddFontTables(TStringList& lines, TStringList& declarations) {
  // `declarations` is started afresh, while the tables are appended to `lines`.
  declarations.Clear();
  const std::string qualifier = GetCodeQualifier(TLanguage::_lngPascal);
  for (const TFontEntry& font : Fonts()) {
    if (font.Lines.empty()) continue;
    // A copy, because the last line is changed below and the font's own lines have to stay as they
    // are.
    std::vector<std::string> table = font.Lines;
    std::string& last = table.back();
    last = TrimLeft(last);
    // The converter may have put the table in code already.
    if (!last.ends_with(qualifier)) last += " " + qualifier;
    lines.Add("");
    for (const std::string& line : table) lines.Add(line);
    // Taken after the qualifier was added, so a table of a single line carries it into the
    // declaration too.
    declarations.Add(table.front());
  }
}

void TCodeGeneratorFT800_Pascal::AddObjectListEntries(TStringList& lines, const TQnScreen& screen,
                                                      TObjTypes type) {
  TStringList entries;
  AddObjectsOfTypeNames(&screen, entries, type);
  for (int i = 0; i < entries.Count(); ++i) {
    std::string entry = entries[i];
    // Only the last entry loses its comma, as the list is closed right after it by
    // AddObjectDeclarations. A blank takes its place, so the entry keeps its length.
    if (i == entries.Count() - 1)
      if (const std::size_t comma = entry.find(','); comma != std::string::npos) entry[comma] = ' ';
    lines.Add("  " + PadRight22(entry));
  }
}

}  // namespace vel::designer
