// The inspector tests' fixture: an inspector controller in the control centre with a log of the
// commands the chain carries, and selections built from real widgets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/inspector/Inspector.h"
#include "designer/inspector/InspectorController.h"
#include "designer/canvas/SetObject.h"
#include "designer/properties/ObjectPropertyNames.h"
#include "designer/widgets/DgrBlockWidget.h"

namespace vel::designer::testing {

class TCommandLog final : public TController {
 public:
  std::vector<std::string> Names;

 protected:
  void BeforeCommand(TCommand& command) override { Names.push_back(command.Name()); }
};

// The text of a widget's published property an identifier stands for ("FontName" reads
// "Font.Name"); "nil" when it has none.
inline std::string PublishedValue(TDgrWidget& widget, TObjectProperty p) {
  const std::string name(ObjectPropertyName(p));
  if (p == TObjectProperty::_opName) return widget.GetName();
  std::vector<std::string> paths{name};
  for (const char* prefix : {"Font", "Pen", "Gradient"})
    if (name.starts_with(prefix) && name.size() > std::string_view(prefix).size())
      paths.push_back(std::string(prefix) + "." + name.substr(std::string_view(prefix).size()));
  for (const std::string& path : paths)
    if (const std::optional<TPropertyRef> ref = ResolvePropertyPath(widget, path); ref && ref->Info->Get) {
      const TTextValue v = ref->Info->Get(*ref->Owner);
      return v.Kind == TValueKind::Integer ? std::to_string(v.Int)
             : v.Kind == TValueKind::Real  ? std::to_string(static_cast<int64_t>(v.Real))
                                           : v.Text;
    }
  return "nil";
}

// The selection of the widgets: the properties all of them offer, empty where they disagree
// (Opacity and the volumes then read "100").
inline TSetObject SelectionOf(const std::vector<TDgrWidget*>& widgets) {
  TSetObject selection;
  selection.SelectedCount = static_cast<int32_t>(widgets.size());
  selection.Control = widgets.size() == 1 ? widgets.front() : nullptr;
  for (int i = 0; i < ObjectPropertyCount; ++i) {
    const auto p = static_cast<TObjectProperty>(i);
    bool common = true;
    for (TDgrWidget* w : widgets) common = common && w->ObjectProperties.Contains(p);
    if (!common || (p == TObjectProperty::_opName && widgets.size() > 1)) continue;
    std::string value = PublishedValue(*widgets.front(), p);
    for (TDgrWidget* w : widgets)
      if (PublishedValue(*w, p) != value)
        value = p == TObjectProperty::_opOpacity ||
                        (p >= TObjectProperty::_opVolumeUp && p <= TObjectProperty::_opVolumePress)
                    ? "100"
                    : "";
    selection.Properties.push_back(std::string(ObjectPropertyValueName(p)) + "=" + value);
  }
  return selection;
}

using TSent = std::vector<std::string_view>;

class InspectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Inspector = ControlCenter().RegisterController(std::make_unique<TInspectorController>(&Handlers));
    Log = ControlCenter().RegisterController(std::make_unique<TCommandLog>());
  }
  void TearDown() override {
    ControlCenter().UnregisterController(Log);
    ControlCenter().UnregisterController(Inspector);
  }

  TfrmInspector& View() const { return Inspector->View(); }
  TPropertyGrid& Props() const { return *View().ObjInspector(); }
  void Select(TSetObject selection) {
    ControlCenter().SendObjectCommand(cmdSelectionHasChangedOnScreen, &selection);
    Log->Names.clear();
  }
  // The row by caption under the parent captioned so ("" for the root).
  TInspectorRow* Row(TPropertyGrid& grid, std::string_view caption, std::string_view parent = "") const {
    const TInspectorRow* under = parent.empty() ? &grid.Root() : grid.FindRow(parent, &grid.Root());
    return under == nullptr ? nullptr : grid.FindRow(caption, under);
  }
  // The names of the commands the chain carried, in the order they reached its end.
  std::vector<std::string_view> Sent() const { return {Log->Names.begin(), Log->Names.end()}; }

  std::vector<std::string> Handlers{"Button1OnClick", "Screen1OnUp"};
  TInspectorController* Inspector = nullptr;
  TCommandLog* Log = nullptr;
};

}  // namespace vel::designer::testing
