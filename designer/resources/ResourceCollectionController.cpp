/*
 * Turns designer commands into calls on the resource collection window: string commands open it or
 * load and save its file, object commands let the user pick a picture or font and put it on a
 * diagram, and an integer command goes through the model to the attached window.
 */
#include "designer/resources/ResourceCollectionController.h"

#include "designer/canvas/Diagram.h"
#include "designer/commands/CommandNames.h"
#include "designer/core/DesignerControllers.h"
#include "platform/FileNames.h"

namespace vel::designer {

TResourceCollectionController::TResourceCollectionController()
    : FModel(std::make_unique<TResourceCollectionModel>()), FForm(new TfrmResourceCollection) {
  FModel->Attach(FForm.data());
}

TResourceCollectionController::~TResourceCollectionController() {
  // A QPointer turns null once Qt has destroyed the window, so this delete cannot free it twice.
  delete FForm.data();
}

// The collection file lies beside the file named in the text: "Demo.vistel" becomes "Demo.ers" for
// loading and saving alike.
void TResourceCollectionController::HandleStringCommand(std::string_view name, const std::string& text) {
  if (name == cmdOpenResourceCollection)
    FForm->Execute(TfrmResourceCollection::TPage::Images);
  else if (name == cmdLoadResourceCollectionFromFile)
    FForm->SetCollectionFile(ChangeFileExt(text, ".ers"), true);
  else if (name == cmdSaveResourceCollectionToFile)
    FForm->SaveCollection(ChangeFileExt(text, ".ers"), false);
}

void TResourceCollectionController::HandleObjectCommand(std::string_view name, const TObjParam& object) {
  // An object of another type gives null here and the command is dropped.
  auto* diagram = object.As<TatDiagram>();
  if (diagram == nullptr) return;
  if (name == cmdLoadImageFromResourceCollection) {
    // Nothing is applied to the diagram unless the showing ends with true.
    if (FForm->Execute(TfrmResourceCollection::TPage::Images)) FForm->ApplyPicture(*diagram);
  } else if (name == cmdLoadFontFromResourceCollection) {
    if (FForm->Execute(TfrmResourceCollection::TPage::Fonts)) FForm->ApplyFont(*diagram);
  }
}

void TResourceCollectionController::HandleIntegerCommand(std::string_view name, int32_t value) {
  if (name == cmdUpdateControlsStyleAndColors) FModel->Notify(TCommand(std::string(name), value));
}

void InstallResourceCollectionController() {
  SetDesignerControllerFactory(TDesignerControllerKind::ResourceCollection,
                               [] { return std::make_unique<TResourceCollectionController>(); });
}

}  // namespace vel::designer
