// TDisplayController: the display model and view in the controller chain. It answers the
// designer's commands on screens, selection and editing, builds and reads the screens' share of
// the designer file, and reports selection changes to the other controllers.
#pragma once

#include <QPointF>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "designer/commands/Controller.h"
#include "platform/StringList.h"

class QMimeData;

namespace vel::designer {

class TDisplayModel;
class TfrmDisplay;
class TQnScreen;
class TatDiagram;
class TQnDiagram;

class TDisplayController final : public TController {
 public:
  TDisplayController();
  ~TDisplayController() override;

  TDisplayModel& Model() const { return *FModel; }
  TfrmDisplay& View() const { return *FView; }
  TQnScreen* CurrentScreen() const { return FCurrentScreen; }

  // The screen (a new one of the pager when nil) with its hooks and the open board's size.
  TQnScreen* PrepareScreen(TQnScreen* screen);
  // The designer file's screen lines for the model's screens.
  TStringList BuildVistelFile() const;
  // Replaces the screens with those of the designer file. A file whose screens cannot be read
  // loads none and says where it failed; saving then asks before it writes over the file.
  bool LoadVistelFile(const std::string& fileName);
  // After the project's options changed the board: the palette is rebuilt and every screen
  // takes the board's size again.
  void ApplyControllerChange();
  // A screen file of the board's size, in either orientation; false when refused.
  bool ImportScreen(const std::string& fileName);

 protected:
  void HandleStringCommand(std::string_view name, const std::string& text) override;
  void HandleObjectCommand(std::string_view name, const TObjParam& object) override;
  void HandleIntegerCommand(std::string_view name, int32_t value) override;

 private:
  void OnPageChange();
  // A palette item dragged over a screen is accepted and remembered; its drop places it.
  void OnDragOver(const QMimeData& data, bool& accept);
  void OnDragDrop(const TQnDiagram& diagram, QPointF point);
  void SendSelectionInfo(TatDiagram& diagram);
  // The command with the selected object, when it is the only one selected.
  void SendSingleSelection(TatDiagram& diagram, std::string_view command);
  // Objects moved or resized with the mouse or the keys: the design changed, the inspector follows.
  void GeometryChanged(TatDiagram& diagram, bool resized);
  void AddScreen(TQnScreen* screen);

  std::unique_ptr<TDisplayModel> FModel;
  std::unique_ptr<TfrmDisplay> FView;
  QPointer<TQnScreen> FCurrentScreen;  // not owned: the pager's, cleared when the pager deletes it
  bool FIgnorePageChanges = false;
  std::string FDragButton;  // the caption of the palette item being dragged
};

// The width and height a screen file's paper name gives ("320x240"); false for another text.
bool ScreenSizeFromPaperName(const std::string& paperName, int32_t& width, int32_t& height);

}  // namespace vel::designer
