// The rows of the component properties inspector, one builder a property identifier, and the
// screen inspector's rows bound to the screen by property path.
#include <QBrush>
#include <QPalette>
#include <limits>

#include "designer/canvas/SetObject.h"
#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/core/FontLists.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/TPControllerFT5X.h"
#include "designer/inspector/Inspector.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/NumberProperty.h"
#include "designer/properties/ObjectPropertyNames.h"
#include "designer/screens/QnScreen.h"
#include "designer/widgets/DgrEveGradient.h"
#include "designer/widgets/DgrLine.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

using P = TObjectProperty;

// "grNone" has to stay first: the direction list of an EVE gradient widget leaves it out by
// starting at the second entry.
const std::vector<std::string> GradientValues{"grNone",      "grTopBottom", "grBottomTop",  "grLeftRight",
                                              "grRightLeft", "grLeftTop",   "grRightBottom"};
const std::vector<std::string> SystemFontList{"Nouveau IBM", "Roboto", "Helvetica"};

std::vector<std::string> Strings(auto&& list) {
  return {list.begin(), list.end()};
}

// The sizes a font row offers: a system font's own, or every size of an installed font.
std::vector<std::string> FontSizeList(bool systemFont, const std::string& name) {
  // For an installed font the name plays no part; the same sizes are offered for each.
  if (!systemFont) return Strings(WindowsFontSizes);
  if (SameText(name, "Nouveau IBM")) return {"10", "12"};
  return {"8", "10", "12", "14", "18", "24"};
}

// Null while no project is active, so callers need a fallback. The board belongs to the project
// and is only borrowed here.
const TBoard* ActiveBoard() {
  const TProjectVistel* project = ActiveDesignerProject();
  return project ? &project->Board() : nullptr;
}

}  // namespace

// Returns the heading if it exists and creates it otherwise, so properties that share a heading,
// such as those of the font, gather under one row whichever comes first.
TInspectorRow& TfrmInspector::Category(TPropertyGrid& grid, std::string_view caption) {
  if (TInspectorRow* found = grid.FindRow(caption, &grid.Root())) return *found;
  TInspectorRow& row = *grid.Root().AddChild(std::string(caption), TRowKind::Plain);
  for (int column = 0; column < 2; ++column) row.Item()->setBackground(column, palette().button());
  row.Item()->setExpanded(true);
  return row;
}

// Finds or creates the row under its parent, then fills it in one of two ways. A grid associated
// with an object reads the value through the property path and ignores the value argument;
// otherwise the given text is shown. The kind counts only when the row is created.
TInspectorRow* TfrmInspector::BuildRow(TPropertyGrid& grid, std::string_view name, TInspectorRow* parent,
                                       TRowKind kind, const std::string& value) {
  TInspectorRow* under = parent != nullptr ? parent : &grid.Root();
  const std::string caption = RowCaption(name);
  TInspectorRow* row = grid.FindRow(caption, under);
  if (row == nullptr) row = under->AddChild(caption, kind);
  if (grid.Associated() != nullptr) {
    row->PropertyPath = RowPropertyPath(name, under);
    row->Reload();
  } else {
    // "nil" becomes an empty row, and check box values are put in lower case, so "True" is stored
    // as "true".
    row->SetValue(value == "nil" ? std::string() : kind == TRowKind::CheckBox ? LowerCase(value) : value);
  }
  return row;
}

// Works on the component inspector only. BuildRow sets the value before the limits are known, so
// the clamp has to come last, after Min, Max and the sign and fraction flags.
TInspectorRow* TfrmInspector::SpinRow(std::string_view name, TInspectorRow* parent, const std::string& value,
                                      double min, double max, bool allowFloat, bool allowSigned) {
  TInspectorRow* row = BuildRow(*FObjInspector, name, parent, TRowKind::Spin, value);
  row->Min = min;
  row->Max = max;
  row->AllowFloat = allowFloat;
  // A value that is already negative switches signs on even if the caller did not ask for them.
  row->AllowSigned = allowSigned || value.starts_with("-");
  row->SetEmpty(value.empty());
  row->Clamp();
  return row;
}

TInspectorRow* TfrmInspector::CheckRow(TPropertyGrid& grid, std::string_view name, TInspectorRow* parent,
                                       const std::string& value) {
  return BuildRow(grid, name, parent, TRowKind::CheckBox, value);
}

TInspectorRow* TfrmInspector::ComboRow(TPropertyGrid& grid, std::string_view name, TInspectorRow* parent,
                                       const std::string& value, std::vector<std::string> list,
                                       TComboStyle style, TComboDisplay display,
                                       std::function<void(TInspectorRow&)> closeUp) {
  // The row is created without a value; the real one is set below, once the items, style and
  // display it is matched against are in place.
  TInspectorRow* row = BuildRow(grid, name, parent, TRowKind::Combo, {});
  row->Items = std::move(list);
  row->Style = style;
  row->Display = display;
  if (grid.Associated() != nullptr)
    row->Reload();
  else
    row->SetValue(value == "nil" ? std::string() : value);
  // A handler passed by the caller replaces the default one, so it has to mark the design as
  // changed itself if that is wanted.
  row->OnCloseUp = closeUp ? std::move(closeUp) : [](TInspectorRow&) { MarkDesignChanged(); };
  // Only the flag is kept here; the font name and size rows built later read it to choose their
  // lists.
  if (value == "SystemFont") FFont.SystemFont = true;
  return row;
}

TInspectorRow* TfrmInspector::ColorRow(TPropertyGrid& grid, std::string_view name, TInspectorRow* parent,
                                       const std::string& value) {
  TInspectorRow* row = BuildRow(grid, name, parent, TRowKind::Color, value);
  // Covers both an empty value and "nil", which BuildRow has already turned into an empty one.
  if (row->Value().empty()) row->SetValue("clNone");
  // CheckColorText puts this value back when the user types something that is no colour.
  row->DefaultValue = row->Value();
  row->OnCloseUp = [](TInspectorRow& r) {
    if (r.Value().empty()) r.SetValue("clNone");
    MarkDesignChanged();
  };
  return row;
}

// Rebuilds both component grids from the selection's "name=value" lines, in the order they come.
// That order matters, as several properties look for rows or font data left by earlier ones.
void TfrmInspector::BuildComponentRows(const TSetObject& selection) {
  FObjInspector->BeginUpdate();
  FEventsInspector->BeginUpdate();
  FObjInspector->Clear();
  FEventsInspector->Clear();
  // Lives until the function returns, so edits reported by the EndUpdate calls are ignored too.
  // The flag is a plain bool and not a counter, which means build scopes must not be nested.
  const TBuildScope building(*this);
  // Has to be reset with each rebuild, since TypeRow points to a row of the grid that was just
  // cleared.
  FFont = {};
  for (const std::string& line : selection.Properties) {
    const std::size_t eq = line.find('=');
    const std::optional<P> p = ObjectPropertyFromName(line.substr(0, eq));
    if (!p) continue;
    // The split is at the first "=", so a caption line "Caption=a=b" keeps "a=b" as its value. A
    // line without "=" is taken as a name with an empty value.
    BuildPropertyRow(*p, eq == std::string::npos ? std::string() : line.substr(eq + 1), selection);
  }
  const bool events = !FEventsInspector->Root().Children().empty();
  FComponentsPager->setTabVisible(1, events);
  // With the events tab hidden, the first page is made current so that the pager does not stay on
  // a hidden one.
  if (!events) FComponentsPager->setCurrentIndex(0);
  FEventsInspector->EndUpdate();
  FObjInspector->EndUpdate();
}

// Adds the rows for one property. The building flag has to be set by then, because setting values
// can report edits. Some cases depend on rows built before them: the font name and size on the
// font type, the vertical text flag on the alignment rows, and the sound values on their event.
void TfrmInspector::BuildPropertyRow(P p, const std::string& value, const TSetObject& selection) {
  TPropertyGrid& grid = *FObjInspector;
  const bool eve = IsEveProject();
  const std::string name(ObjectPropertyName(p));
  const auto text = [&](std::string_view caption) {
    BuildRow(grid, caption, nullptr, TRowKind::Text, value);
  };
  const auto check = [&](TInspectorRow* parent = nullptr) { return CheckRow(grid, name, parent, value); };
  const auto spin = [&](double min, double max) { return SpinRow(name, nullptr, value, min, max); };
  const auto list = [&](std::string_view caption, TInspectorRow* parent, std::vector<std::string> items,
                        TComboDisplay display = TComboDisplay::dmNameList) {
    return ComboRow(grid, caption, parent, value, std::move(items), TComboStyle::csList, display);
  };
  const TBoard* board = ActiveBoard();
  switch (p) {
    case P::_opName:
    case P::_opCaption:
    case P::_opStateOffCaption:
    case P::_opStateOnCaption:
      text(name);
      break;
    case P::_opLeft:
    case P::_opTop:
    case P::_opLength:
    case P::_opMaxLength:
    case P::_opPosition:
    case P::_opMinPos:
    case P::_opMaxPos:
    case P::_opBufferSize:
    case P::_opSize:
      spin(0, 1000);
      break;
    case P::_opRadius:
      spin(1, 1000);
      break;
    case P::_opWidth:
      // The active board's width is the upper limit; without a project it is 1000. The height
      // follows the same rule.
      spin(1, board ? board->Width : 1000);
      break;
    case P::_opHeight:
      spin(1, board ? board->Height : 1000);
      break;
    case P::_opCornerRadius:
      spin(1, 100);
      break;
    case P::_opState: {
      TInspectorRow* row = check();
      row->TrueText = "on";
      row->FalseText = "off";
      // The value was set before the row had its "on" and "off" texts, so it is set once more with
      // them in place.
      row->SetValue(row->Value());
      break;
    }
    case P::_opValue:
      spin(0, 2147483647);
      break;
    case P::_opNumberValue: {
      // Starts with a range that holds both signed and unsigned 32-bit numbers, so that 3000000000
      // is not cut before the signedness is known. ApplyNumberSignedness then narrows it for
      // controls that have a number format.
      SpinRow("Value", nullptr, value, -2147483648.0, 4294967295.0);
      if (auto* number = dynamic_cast<IQnNumberFormatProperty*>(selection.Control))
        ApplyNumberSignedness(number->GetSigned());
      break;
    }
    case P::_opTextAlign:
      list("TextAlign", &Category(grid, "Text Align"),
           {"taLeft=_taLeft", "taCenter=_taCenter", "taRight=_taRight"});
      break;
    case P::_opTextAlignEve:
      list(name, nullptr,
           {"taNone=_taNone", "taCenter=_taCenter", "taCenterX=_taCenterX", "taCenterY=_taCenterY",
            "taRightX=_taRightX"});
      break;
    case P::_opTextAlignCheckRadio:
      // Check boxes and radio buttons share the "TextAlign" row name but have no centred choice.
      list("TextAlign", &Category(grid, "Text Align"), {"taLeft=_taLeft", "taRight=_taRight"});
      break;
    case P::_opTextAlignVertical:
      list(name, &Category(grid, "Text Align"),
           {"tavTop=_tavTop", "tavMiddle=_tavMiddle", "tavBottom=_tavBottom"});
      break;
    case P::_opVerticalText: {
      TInspectorRow& category = Category(grid, "Text Align");
      check(&category);
      const bool vertical = SameText(value, "true");
      // Only one of the two alignments applies at a time: vertical text hides "TextAlign",
      // horizontal text hides "TextAlignVertical". The alignment row has to exist already,
      // otherwise there is nothing to hide.
      if (TInspectorRow* row = grid.FindRow(vertical ? "TextAlign" : "TextAlignVertical", &category))
        row->SetVisible(false);
      break;
    }
    case P::_opFontType:
      // Outside EVE projects there is no type row, so SystemFont stays false and the font counts
      // as an installed one.
      if (!eve) break;
      FFont.TypeRow = ComboRow(grid, "FontType", &Category(grid, "Font"), value,
                               {"SystemFont", "WindowsFont"}, TComboStyle::csList, TComboDisplay::dmDefault,
                               [this](TInspectorRow& row) { FontTypeChanged(row); });
      break;
    case P::_opFontName: {
      TInspectorRow* row =
          ComboRow(grid, "FontName", &Category(grid, "Font"), value,
                   FFont.SystemFont ? SystemFontList : InstalledFontNames(), TComboStyle::csEditable,
                   TComboDisplay::dmDefault, [this](TInspectorRow& r) { FontNameChanged(r); });
      // Remembers which entry the name has in the list; ObjectRowChanged returns to it when a name
      // is typed that the list lacks.
      row->Tag = row->ItemIndex();
      // Kept for the size row, whose choices depend on the name when a system font is used.
      FFont.Name = value;
      break;
    }
    case P::_opFontSize:
      ComboRow(grid, "FontSize", &Category(grid, "Font"), value, FontSizeList(FFont.SystemFont, FFont.Name),
               FFont.SystemFont ? TComboStyle::csList : TComboStyle::csEditable);
      break;
    case P::_opFontColor:
      ColorRow(grid, "FontColor", &Category(grid, "Font"), value);
      break;
    case P::_opFontStartChar:
      SpinRow("FontStartChar", &Category(grid, "Font"), value, 0, 255);
      break;
    case P::_opFontEndChar:
      SpinRow("FontEndChar", &Category(grid, "Font"), value, 0, 255);
      // Called here and not at the start character because it needs both character rows.
      ApplyCharacterRange(selection);
      break;
    case P::_opFontStyle:
      // A system font gets no style row. Without a type row the style is offered.
      if (FFont.TypeRow == nullptr || FFont.TypeRow->Value() != "SystemFont")
        BuildRow(grid, "Style", &Category(grid, "Font"), TRowKind::FontStyle, value);
      break;
    case P::_opPenWidth:
      // A line cannot have a pen width of 0 and stops at 255; other widgets may go from 0 to 1000.
      SpinRow("PenWidth", &Category(grid, "Pen"), value, dynamic_cast<TDgrLine*>(selection.Control) ? 1 : 0,
              dynamic_cast<TDgrLine*>(selection.Control) ? 255 : 1000);
      break;
    case P::_opPenColor:
      ColorRow(grid, "PenColor", &Category(grid, "Pen"), value);
      break;
    case P::_opVisible:
    case P::_opActive:
    case P::_opAutoSize:
    case P::_opSigned:
    case P::_opTransparent:
    case P::_opStatic:
    case P::_opChecked:
    case P::_opSmooth:
    case P::_opShowPercent:
    case P::_opShowPosition:
    case P::_opRounded:
    case P::_opHourMinuteVisible:
    case P::_opSecondVisible:
    case P::_opTicksVisible:
    case P::_opNoPTR:
    case P::_opFlat:
    case P::_opNoBG:
    case P::_opEnabled:
    case P::_opClear:
      check();
      break;
    case P::_opOpacity:
      if (eve) BuildRow(grid, name, nullptr, TRowKind::TrackBar, value);
      break;
    case P::_opRotationAngle:
      spin(0, 360);
      break;
    case P::_opScaleX:
    case P::_opScaleY:
      // The lower limit of 0.01 rules out a scale of zero, and fractions are allowed.
      SpinRow(name, nullptr, value, 0.01, 100, true);
      break;
    case P::_opRotationCenterLeft:
    case P::_opRotationCenterTop:
      // The centre may lie left of or above the origin, hence the signed range.
      SpinRow(name, nullptr, value, -1024, 1023, false, true);
      break;
    case P::_opBlendColor:
    case P::_opColor:
    case P::_opColorTo:
    case P::_opPressColorTo:
    case P::_opBackColor:
    case P::_opThumbColor:
    case P::_opDrawColor:
      ColorRow(grid, name, nullptr, value);
      break;
    case P::_opGradient:
      list(name, nullptr, GradientValues, TComboDisplay::dmDefault);
      break;
    case P::_opGradientEnabled:
      CheckRow(grid, "GradientEnabled", &Category(grid, "Gradient"), value);
      break;
    case P::_opGradientDirection:
      // Three cases: an EVE gradient widget gets the six real directions, other EVE widgets also
      // get "grNone", and other projects get only the four straight directions, under the Gradient
      // heading.
      if (eve && dynamic_cast<TDgrEveGradient*>(selection.Control) != nullptr)
        list("GradientDirection", nullptr, {GradientValues.begin() + 1, GradientValues.end()},
             TComboDisplay::dmDefault);
      else if (eve)
        list("GradientDirection", nullptr, GradientValues, TComboDisplay::dmDefault);
      else
        list("GradientDirection", &Category(grid, "Gradient"),
             {"grTopBottom", "grBottomTop", "grLeftRight", "grRightLeft"}, TComboDisplay::dmDefault);
      break;
    case P::_opGradientStartColor:
    case P::_opGradientEndColor:
      ColorRow(grid, name == "GradientStartColor" ? "GradientStartColor" : "GradientEndColor",
               &Category(grid, "Gradient"), value);
      break;
    case P::_opPressColorEnabled: {
      TInspectorRow& category = Category(grid, "Press Color");
      CheckRow(grid, "PressColorEnabled", &category, value);
      // Finds the colour row only if it has been built already; after that, ApplyRowSideEffects
      // keeps the two rows in step.
      if (TInspectorRow* color = grid.FindRow("Color", &category)) color->SetEnabled(SameText(value, "true"));
      break;
    }
    case P::_opPressColor:
      // In EVE projects the press colour stands at the top level, as a null parent means the
      // grid's root.
      ColorRow(grid, "PressColor", eve ? nullptr : &Category(grid, "Press Color"), value);
      break;
    case P::_opOnUp:
    case P::_opOnDown:
    case P::_opOnClick:
    case P::_opOnPress:
      EventRow(*FEventsInspector, name, value);
      break;
    case P::_opFirstLeft:
    case P::_opFirstTop:
      SpinRow(name, &Category(grid, "FirstPoint"), value, 0, 1000);
      break;
    case P::_opSecondLeft:
    case P::_opSecondTop:
      SpinRow(name, &Category(grid, "SecondPoint"), value, 0, 1000);
      break;
    case P::_opPicturePath:
      // The button does not load the picture itself; it sends a command through the control
      // centre.
      BuildRow(grid, name, nullptr, TRowKind::Button, value)->OnCloseUp = [](TInspectorRow&) {
        ControlCenter().SendCommand(cmdLoadImageToObject);
        MarkDesignChanged();
      };
      break;
    // Offered outside EVE projects only, and only for a bitmap picture. The path is put in lower
    // case first, so "Photo.BMP" counts as well.
    case P::_opPictureRatio:
      if (auto* image = dynamic_cast<IQnImageProperties*>(selection.Control);
          !eve && image != nullptr && LowerCase(image->GetPicturePath()).find(".bmp") != std::string::npos)
        spin(0, 1000);
      break;
    case P::_opSpinnerStyle:
      list(name, nullptr, {"_ssCircleDots", "_ssLineDots", "_ssRotatingClock", "_ssOrbitingDots"},
           TComboDisplay::dmDefault);
      break;
    case P::_opSpinnerScale:
      list(name, nullptr, {"_scNone", "_scHalf_Screen", "_scFull_Screen"}, TComboDisplay::dmDefault);
      break;
    case P::_opHour:
      spin(1, 12);
      break;
    case P::_opMinute:
    case P::_opSecond:
      spin(0, 59);
      break;
    case P::_opMajor:
    case P::_opMinor:
      spin(1, 10);
      break;
    case P::_opRange:
      spin(1, 65535);
      break;
    case P::_opTag:
      if (eve) spin(1, 255);
      break;
    case P::_opColorFormat:
      // The empty handler replaces ComboRow's default, so closing the list does not mark the
      // design by itself; ObjectRowChanged does that for a changed value.
      ComboRow(grid, name, nullptr, value, {"L1 2 Colors=0", "L8 255 Colors=1"}, TComboStyle::csList,
               TComboDisplay::dmNameList, [](TInspectorRow&) {});
      break;
    case P::_opSoundUp:
    case P::_opSoundDown:
    case P::_opSoundClick:
    case P::_opSoundPress:
    case P::_opVolumeUp:
    case P::_opVolumeDown:
    case P::_opVolumeClick:
    case P::_opVolumePress:
    case P::_opPitchUp:
    case P::_opPitchDown:
    case P::_opPitchClick:
    case P::_opPitchPress:
    case P::_opToneUp:
    case P::_opToneDown:
    case P::_opToneClick:
    case P::_opTonePress:
      // SetSoundValue works out the event and the kind of value from the identifier's position in
      // the enum, so these sixteen have to stay together and in this order.
      SetSoundValue(p, value);
      break;
    default:  // the font as a whole, picture name, orientation, right, bottom, the screen's gestures
      break;
  }
}

// Does nothing if there is no "Value" row at the top level. Signed rows take -2147483648 to
// 2147483647, unsigned ones 0 to 4294967295, so a value of -5 is raised to 0 when the sign is
// taken away.
void TfrmInspector::ApplyNumberSignedness(bool isSigned) {
  TInspectorRow* row = FObjInspector->FindRow("Value", &FObjInspector->Root());
  if (row == nullptr) return;
  row->AllowSigned = isSigned;
  row->Min = isSigned ? -2147483648.0 : 0;
  row->Max = isSigned ? 2147483647.0 : 4294967295.0;
  row->Clamp();
}

// Gives the size row the choices of the new font; the size itself is not touched. A missing type
// row, as outside EVE projects, means an installed font.
void TfrmInspector::FontNameChanged(TInspectorRow& row) {
  TPropertyGrid& grid = row.Grid();
  if (TInspectorRow* size = grid.FindRow("Size", row.Parent())) {
    const TInspectorRow* type = grid.FindRow("Type", row.Parent());
    const bool system = type != nullptr && type->Value() == "SystemFont";
    size->Items = FontSizeList(system, row.Value());
  }
  MarkDesignChanged();
}

// Exchanges the lists offered for name and size; the values in both rows stay as they are.
void TfrmInspector::FontTypeChanged(TInspectorRow& row) {
  TPropertyGrid& grid = row.Grid();
  const bool system = row.Value() == "SystemFont";
  TInspectorRow* name = grid.FindRow("Name", row.Parent());
  if (name != nullptr) name->Items = system ? SystemFontList : InstalledFontNames();
  if (TInspectorRow* size = grid.FindRow("Size", row.Parent()))
    size->Items = FontSizeList(system, FFont.Name);
  MarkDesignChanged();
}

// Decides who may edit the first and last character. It needs the start, end, type and name rows,
// so it has no effect where one of them is missing, such as outside EVE projects.
void TfrmInspector::ApplyCharacterRange(const TSetObject& selection) {
  TPropertyGrid& grid = *FObjInspector;
  TInspectorRow* font = grid.FindRow("Font", &grid.Root());
  if (font == nullptr) return;
  TInspectorRow* start = grid.FindRow("StartChar", font);
  TInspectorRow* end = grid.FindRow("EndChar", font);
  TInspectorRow* type = grid.FindRow("Type", font);
  TInspectorRow* name = grid.FindRow("Name", font);
  if (start == nullptr || end == nullptr || type == nullptr || name == nullptr) return;
  // Number widgets have both rows locked, whatever the font.
  if (dynamic_cast<IQnNumberFormatProperty*>(selection.Control) != nullptr) {
    start->SetEnabled(false);
    end->SetEnabled(false);
    return;
  }
  const bool windows = type->Value() == "WindowsFont";
  start->SetEnabled(windows);
  end->SetEnabled(windows);
  // Windows fonts are done at this point, with both rows editable.
  if (type->Value() != "SystemFont") return;
  if (SameText(name->Value(), "Nouveau IBM")) {
    start->SetEnabled(true);
    end->SetEnabled(true);
  } else {
    // The other system fonts have a fixed range: with "Roboto" both rows stay disabled and show 0
    // and 127.
    start->SetValue("0");
    end->SetValue("127");
  }
}

// Fills the screen property grid and then the screen event grid. Both are cleared and associated
// with the screen before the first row is added, because BuildRow and EventRow take values from
// the screen only in an associated grid. That is why the rows below pass empty values.
void TfrmInspector::BuildScreenRows(TQnScreen& screen) {
  const TBuildScope building(*this);
  const bool eve = IsEveProject();
  const TBoard* board = ActiveBoard();
  TPropertyGrid& grid = *FScreenInspector;
  grid.BeginUpdate();
  grid.Clear();
  grid.Associate(&screen);
  BuildRow(grid, "Name", nullptr, TRowKind::Text, {});
  CheckRow(grid, "QnDiagram.StartScreen", nullptr, {});
  ColorRow(grid, "QnDiagram.Color", nullptr, {});
  // The canvas stores the orientation by its own names.
  if (board == nullptr || !board->IsFT800Or801())
    ComboRow(grid, "QnDiagram.PageSettings.Orientation", nullptr, {},
             {"dpoPortrait=poPortrait", "dpoLandscape=poLandscape"}, TComboStyle::csList,
             TComboDisplay::dmNameList);
  CheckRow(grid, "QnDiagram.Static_", nullptr, {});
  if (eve) {
    CheckRow(grid, "QnDiagram.Active", nullptr, {});
    CheckRow(grid, "QnDiagram.SniffObjectEvents", nullptr, {});
  }
  CheckRow(grid, "QnDiagram.ShowRuler", nullptr, {});
  TInspectorRow& gridCategory = Category(grid, "Grid");
  CheckRow(grid, "QnDiagram.SnapGrid.Visible", &gridCategory, {});
  ComboRow(grid, "QnDiagram.SnapGrid.Style", &gridCategory, {}, {"gsDots", "gsLines", "gsRuler"},
           TComboStyle::csList);
  for (const char* path : {"QnDiagram.SnapGrid.SizeX", "QnDiagram.SnapGrid.SizeY"}) {
    TInspectorRow* row = BuildRow(grid, path, &gridCategory, TRowKind::Spin, {});
    // The limits are set here and not through SpinRow, which builds in the component inspector.
    // The minimum of 1 keeps the grid step from being zero.
    row->Min = 1;
    row->Max = 1000;
  }
  ColorRow(grid, "QnDiagram.SnapGrid.Pen.Color", &gridCategory, {});
  CheckRow(grid, "QnDiagram.SnapGrid.Active", &gridCategory, {});
  grid.EndUpdate();

  TPropertyGrid& events = *FScrEventsInspector;
  events.BeginUpdate();
  events.Clear();
  events.Associate(&screen);
  if (eve)
    for (const char* event :
         {"QnDiagram.OnUp", "QnDiagram.OnDown", "QnDiagram.OnTagChange", "QnDiagram.OnPress"})
      EventRow(events, event, {});
  // Adds one event row for each gesture of the touch controller. The cast gives null for another
  // controller type, or for none, and then no gesture rows are added.
  if (board != nullptr && board->IsFT5XTouchController())
    if (const auto* ft5x = dynamic_cast<const TQnTPController_FT5X*>(board->TouchController))
      for (int i = 0; i < ft5x->Gestures.Count(); ++i) EventRow(events, ft5x->Gestures[i], {});
  events.EndUpdate();
}

}  // namespace vel::designer
