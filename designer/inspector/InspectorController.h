// TInspectorController: the inspector's link in the chain of designer controllers. It owns the
// inspector's model and view, turns the user's edits into commands along the chain and hands
// the commands that concern the inspector to the model.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/commands/Controller.h"

namespace vel::designer {

class TfrmInspector;
class TInspectorModel;
class TInspectorRow;

class TInspectorController final : public TController {
 public:
  // The display model's handler names fill every "Action" row; nullptr (no display controller)
  // leaves those rows without a list.
  explicit TInspectorController(const std::vector<std::string>* handlerNames = nullptr);
  ~TInspectorController() override;

  TfrmInspector& View() const { return *FView; }
  TInspectorModel& Model() const { return *FModel; }

  void ObjectRowChanged(TInspectorRow& row, const std::string& value);
  void ScreenRowChanged(TInspectorRow& row, const std::string& value);
  void ColorRowChanged(TInspectorRow& row, const std::string& text);
  // True when the row is no colour row or the text is a colour; otherwise the row goes back to
  // its default value.
  bool CheckColorText(TInspectorRow& row, const std::string& text);
  // Only integers may be typed into the font's size row.
  void FontSizeEdited(TInspectorRow& row, const std::string& text, bool& accept);

 protected:
  void HandleStringCommand(std::string_view name, const std::string& text) override;
  void HandleObjectCommand(std::string_view name, const TObjParam& object) override;
  void HandleIntegerCommand(std::string_view name, int32_t value) override;

 private:
  std::unique_ptr<TInspectorModel> FModel;
  std::unique_ptr<TfrmInspector> FView;
  const std::vector<std::string>* FHandlerNames;  // not owned
  std::function<int(TInspectorRow&, const std::string&)> FCheckHandlerName;
};

}  // namespace vel::designer
