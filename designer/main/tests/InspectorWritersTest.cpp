// Every row the inspector shows for a widget reaches the widget: each widget kind of both kinds
// of project is placed and selected, each of its rows is edited in the grid as the user commits
// an edit, and the widget is read back through its property interfaces.
#include <QCoreApplication>
#include <set>
#include <string>
#include <vector>

#include "designer/core/DiagramUtils.h"
#include "designer/display/PropertyChange.h"
#include "designer/display/PropertyWriters.h"
#include "designer/display/SelectionInfo.h"
#include "designer/inspector/Inspector.h"
#include "designer/inspector/InspectorController.h"
#include "designer/inspector/PropertyGrid.h"
#include "designer/main/tests/MainFixture.h"
#include "designer/properties/InspectorProperties.h"
#include "designer/properties/NumberProperty.h"
#include "designer/properties/ObjectPropertyNames.h"

namespace vel::designer::testing {
namespace {

using P = TObjectProperty;

class InspectorWritersTest : public MainFixture, public ::testing::WithParamInterface<const char*> {};

// A row's place in its grid: its caption and the captions of its group and of that group's group.
struct TRowPath {
  TPropertyGrid* Grid;
  std::string Caption, Group, OuterGroup;
};

TInspectorItem ItemOf(const TRowPath& path) {
  return {path.Caption, path.Group, path.OuterGroup, {}};
}

std::vector<TRowPath> EditableRows(TPropertyGrid& grid) {
  std::vector<TRowPath> paths;
  for (TInspectorRow* row : grid.Rows()) {
    // Categories hold rows; the picture row opens a file dialog.
    if (row->Kind() == TRowKind::Plain || row->Kind() == TRowKind::Button || row == &grid.Root()) continue;
    TRowPath path{&grid, row->Caption(), {}, {}};
    if (const TInspectorRow* group = row->Parent(); group != nullptr && group != &grid.Root()) {
      path.Group = group->Caption();
      if (const TInspectorRow* outer = group->Parent(); outer != nullptr && outer != &grid.Root())
        path.OuterGroup = outer->Caption();
    }
    paths.push_back(path);
  }
  return paths;
}

TInspectorRow* FindRow(const TRowPath& path) {
  TPropertyGrid& grid = *path.Grid;
  const TInspectorRow* under = &grid.Root();
  for (const std::string& caption : {path.OuterGroup, path.Group})
    if (!caption.empty() && under != nullptr) under = grid.FindRow(caption, under);
  return under == nullptr ? nullptr : grid.FindRow(path.Caption, under);
}

// A value the user could commit in the row that differs from the one the widget holds.
std::string OtherValue(const TInspectorRow& row, const std::string& held) {
  const std::string& value = row.Value();
  switch (row.Kind()) {
    case TRowKind::CheckBox:
      return SameText(value, "true") ? "false" : "true";
    case TRowKind::Spin: {
      // Widgets that size themselves at each paint may hold more than the row shows.
      const double current = !held.empty() && held != "nil" ? std::stod(held)
                             : value.empty()                ? row.Min
                                                            : std::stod(value);
      const double next = current + 1 <= row.Max ? current + 1 : current - 1;
      return std::to_string(static_cast<int64_t>(next));
    }
    case TRowKind::TrackBar:
      return value == "50" ? "60" : "50";
    case TRowKind::Color:
      return value == "clRed" ? "clBlue" : "clRed";
    case TRowKind::FontStyle: {
      TFontStyles styles = FontStyleFromText(value);
      styles.Contains(TFontStyle::fsItalic) ? styles.Exclude(TFontStyle::fsItalic)
                                            : styles.Include(TFontStyle::fsItalic);
      return FontStyleToText(styles);
    }
    case TRowKind::Combo: {
      if (row.Caption() == "Action") return value == "FirstHandler" ? "SecondHandler" : "FirstHandler";
      const int at = row.ItemIndex();
      const int count = static_cast<int>(row.Items.size());
      if (count < 2) return value;
      const std::string& entry = row.Items[static_cast<std::size_t>((at + 1) % count)];
      const std::size_t eq = entry.find('=');
      return row.Display == TComboDisplay::dmNameList && eq != std::string::npos ? entry.substr(eq + 1)
                                                                                 : entry;
    }
    default:
      return value + "X";
  }
}

TEST_P(InspectorWritersTest, EveryRowOfEveryWidgetReachesIt) {
  OpenProject(GetParam(), true);
  TQnScreen* screen = AddScreen();
  TfrmInspector& inspector =
      dynamic_cast<TInspectorController*>(DesignerController(TDesignerControllerKind::Inspector))->View();
  const bool eve = IsEveProject();
  for (const char* className :
       {"TDgrBox",          "TDgrBoxRound",      "TDgrButton",      "TDgrCheckBox",     "TDgrCircle",
        "TDgrLabel",        "TDgrLine",          "TDgrRadioButton", "TDgrProgressBar",  "TDgrImage",
        "TDgrCircleButton", "TDgrButtonRound",   "TDgrEveButton",   "TDgrEveKeys",      "TDgrEveText",
        "TDgrEveNumber",    "TDgrEveToggle",     "TDgrEveSlider",   "TDgrEveScrollBar", "TDgrEveProgressBar",
        "TDgrEveClock",     "TDgrEveGauge",      "TDgrEveDial",     "TDgrEveSketch",    "TDgrEveSpinner",
        "TDgrEveGradient",  "TDgrEveScreenSaver"}) {
    if (!eve && std::string_view(className).starts_with("TDgrEve")) continue;
    SCOPED_TRACE(className);
    TDiagramControl* widget = AddWidget(*screen, className, 40, 40);
    screen->QnDiagram()->Select(widget);
    std::vector<TRowPath> rows = EditableRows(*inspector.ObjInspector());
    for (const TRowPath& path : EditableRows(*inspector.EventsInspector())) rows.push_back(path);
    // An edit may enable or show rows beside it (the press colour follows its Enabled row, the
    // vertical alignment shows with vertical text, a played sound has a tone, volume and pitch):
    // rows not reached are tried again.
    std::set<P> reached;
    for (int pass = 0; pass < 3; ++pass) {
      for (const TRowPath& path : rows) {
        TInspectorRow* row = FindRow(path);
        if (row == nullptr || !row->Enabled() || !row->Visible()) continue;
        const std::optional<P> p = PropertyOfItem(ItemOf(path));
        ASSERT_TRUE(p.has_value()) << "row " << path.Group << "." << path.Caption;
        // Check boxes are toggled again: they may gate other rows.
        if (reached.contains(*p) && row->Kind() != TRowKind::CheckBox) continue;
        const std::string before = PropertyValueText(*widget, *p);
        const std::string typed = OtherValue(*row, before);
        if (typed == row->Value()) continue;  // a list of one entry
        // A list entry is picked; other values are typed.
        if (row->Kind() == TRowKind::Combo && row->Caption() != "Action")
          path.Grid->CloseUp(*row, typed);
        else
          path.Grid->ApplyValue(*row, typed);
        QCoreApplication::processEvents();
        EXPECT_NE(PropertyValueText(*widget, *p), before) << ObjectPropertyValueName(*p) << " typed " << typed
                                                          << " in " << path.Group << "." << path.Caption;
        reached.insert(*p);
      }
      rows = EditableRows(*inspector.ObjInspector());
      for (const TRowPath& path : EditableRows(*inspector.EventsInspector())) rows.push_back(path);
    }
    // Check boxes and numbers show their own identifiers under the common captions.
    if (reached.contains(P::_opTextAlign)) reached.insert(P::_opTextAlignCheckRadio);
    if (reached.contains(P::_opValue)) reached.insert(P::_opNumberValue);
    // The rows the inspector builds nothing for in this kind of project.
    std::set<P> rowless{P::_opPicturePath, P::_opPictureName, P::_opPictureRatio};
    // Sounds are for FT8xx displays alone.
    if (!eve) rowless.insert({P::_opTag, P::_opOpacity, P::_opFontType});
    for (int i = static_cast<int>(P::_opSoundUp); !eve && i <= static_cast<int>(P::_opTonePress); ++i)
      rowless.insert(static_cast<P>(i));
    // A number's characters are its digits.
    if (dynamic_cast<IQnNumberProperty*>(widget) != nullptr)
      rowless.insert({P::_opFontStartChar, P::_opFontEndChar});
    const TObjectProperties offered = dynamic_cast<IQnPropertySet*>(widget)->GetObjectProperties();
    for (int i = 0; i < ObjectPropertyCount; ++i) {
      const auto p = static_cast<P>(i);
      if (!offered.Contains(p)) continue;
      EXPECT_TRUE(CarriesProperty(*widget, p) || !HasPropertyWriter(p)) << ObjectPropertyValueName(p);
      if (HasPropertyWriter(p) && !rowless.contains(p)) {
        EXPECT_TRUE(reached.contains(p)) << ObjectPropertyValueName(p) << " offered but no row reached it";
      }
    }
    screen->QnDiagram()->UnselectAll();
  }
}

INSTANTIATE_TEST_SUITE_P(ProjectKinds, InspectorWritersTest, ::testing::Values("HX8347-D", "FT812"));

}  // namespace
}  // namespace vel::designer::testing
