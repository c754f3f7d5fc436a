/*
 * Shows the registered widgets as palette buttons and reacts to the commands that reach Refresh.
 * The pictures are loaded once at construction and matched to captions on each build. A press
 * stores the item's cursor number and a later move notice starts the drag with it, so the press
 * has to arrive first.
 */
#include "designer/palette/Tools.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "designer/commands/Command.h"
#include "designer/commands/CommandNames.h"
#include "designer/core/DiagramUtils.h"
#include "designer/palette/DgrObjects.h"
#include "designer/palette/DiagramButtons.h"

namespace vel::designer {

TPngImageList PaletteImages() {
  TPngImageList images;
  const QDir folder(":/designer/Palette");
  // The base name is what ImageOf compares with a caption: "Rounded Box.png" serves the caption
  // "Rounded Box".
  for (const QFileInfo& file : folder.entryInfoList({"*.png"}, QDir::Files, QDir::Name))
    images.emplace_back(file.completeBaseName(), QPixmap(file.filePath()));
  return images;
}

TfrmTools::TfrmTools(QWidget* parent) : QWidget(parent), FImages(PaletteImages()) {
  setWindowTitle("Tools");
  auto* layout = new QVBoxLayout(this);  // owned by this widget
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  // Lets the scroll area stretch the buttons to its own width; their height stays the one fixed by
  // their layout.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  FButtons = new TDiagramButtons(scroll);
  scroll->setWidget(FButtons);
  layout->addWidget(scroll);
}

TfrmTools::~TfrmTools() {
  // The child is deleted later, by the QWidget base destructor, so it can still be used here.
  if (!FButtons->Categories().empty()) FButtons->ClearCategories();
}

QPixmap TfrmTools::ImageOf(const std::string& caption) const {
  const QString name = QString::fromStdString(caption);
  const auto it = std::find_if(FImages.begin(), FImages.end(), [&name](const auto& image) {
    return image.first.compare(name, Qt::CaseInsensitive) == 0;
  });
  return it != FImages.end() ? it->second : QPixmap();
}

void TfrmTools::SetOnButtonClick(std::function<void(TDiagramButton&)> hook) {
  FButtons->OnButtonClick = std::move(hook);
}

void TfrmTools::SetOnMouseDown(std::function<void(QPoint)> hook) {
  if (hook) FButtons->OnMouseDown = std::move(hook);
}

void TfrmTools::SetOnMouseMove(std::function<void(QPoint)> hook) {
  if (hook) FButtons->OnMouseMove = std::move(hook);
}

void TfrmTools::BuildPalette() {
  FButtons->ClearCategories();
  const TDgrObjectRegistry& registry = DgrObjects();
  // The check comes after the clearing, so a registry without this class leaves an empty palette,
  // not the old one.
  if (!registry.HasClass("TDgrBox")) return;
  std::vector<std::string> categories;
  // Categories are collected in order of first appearance: rows in Basic, Common, Basic give
  // Basic, Common. They must all exist before the second pass, because AddButton adds nothing for
  // an unknown category.
  for (const TDgrObject& row : registry.Rows())
    if (std::find(categories.begin(), categories.end(), row.Category) == categories.end())
      categories.push_back(row.Category);
  for (const std::string& category : categories) FButtons->AddCategory(category, QColor(Qt::gray));
  for (const TDgrObject& row : registry.Rows())
    FButtons->AddButton(row.Category, row.Caption, ImageOf(row.Caption));
}

void TfrmTools::Refresh(const TCommand& command) {
  const std::string& name = command.Name();
  if (name == cmdRequireToolControls) {
    BuildPalette();
  } else if (name == cmdClearToolButtons) {
    FButtons->ClearCategories();
  } else if (name == cmdDiagramButtonsMouseDown) {
    auto* item = command.GetObjParam().As<TDiagramButton>();
    if (item == nullptr) return;
    const int32_t cursor = PaletteCursorNumber(item->Caption);
    // A negative number leaves both the drag cursor and the screen cursor as they were.
    if (cursor < 0) return;
    FButtons->DragCursor = cursor;
    FScreenCursor = cursor;
  } else if (name == cmdDiagramButtonsMouseMove) {
    if (auto* item = command.GetObjParam().As<TDiagramButton>()) {
      // Returns only when the drag has ended, so the notice is held up until then.
      FButtons->StartDrag(*item);
    } else {
      FScreenCursor = 0;
    }
  }
}

}  // namespace vel::designer
