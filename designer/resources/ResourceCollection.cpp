/*
 * Lets the user keep a design's pictures and fonts in a modal window backed by the diagram of a
 * hidden screen. Edits in the window change only the grid rows and the pending and deleted lists;
 * OkClick then creates and deletes the widgets, and closing in any other way puts back the rows
 * saved when the window was shown. A collection file is read at once or later, when it is first
 * needed, and SaveCollection writes the screen back. ApplyPicture and ApplyFont work after an OK
 * and copy from the selected row's widget into another diagram's selected widgets.
 */
#include "designer/resources/ResourceCollection.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/resources/FontSelector.h"
#include "designer/screens/QnScreen.h"
#include "designer/widgets/DgrImage.h"
#include "designer/widgets/DgrLabel.h"
#include "designer/widgets/WidgetClasses.h"
#include "ide/common/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

constexpr const char* ImageFilter =
    "All (*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|"
    "GIF Image (*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|"
    "Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

// "BMP", "JPG" or "JPEG"; empty for any other extension.
std::string ImageType(const std::string& path) {
  // The extension is expected with its dot, which substr(1) drops: "a/logo.jpg" gives ".JPG" and
  // then "JPG".
  const std::string ext = UpperCase(ExtractFileExt(path));
  if (ext == ".BMP" || ext == ".JPG" || ext == ".JPEG") return ext.substr(1);
  return {};
}

// The file name without folder, cut before its first ".".
std::string ImageRowName(const std::string& path) {
  const std::string name = ExtractFileName(path);
  // Without a "." find returns npos and substr keeps the whole name. "logo.v2.bmp" becomes "logo".
  return name.substr(0, name.find('.'));
}

// Picture names become identifiers: a letter or "_" first, then letters, digits and "_".
bool ValidatePictureName(const std::string& path) {
  std::string text = UpperCase(ExtractFileName(path));
  // Only these extensions are taken out, so another dot fails the test below: "logo.bmp" leaves
  // "LOGO" and passes, "logo.v2.bmp" leaves "LOGO.V2" and is refused. A name that is nothing but
  // an extension becomes empty and is refused too.
  for (std::string_view ext : {".BMP", ".JPG", ".JPEG"}) text = StringReplaceAll(text, ext, "", false);
  // The cast is needed because isalpha and isalnum are undefined for negative char values, which
  // non-ASCII letters can have.
  bool valid = !text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_');
  for (char c : text) valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  if (!valid)
    ide::Dialogs().AskWarning("Wrong Image name", "Image names can not contain spaces or punctuation marks.",
                              "Image names can not start with spaces, numbers or punctuation marks");
  return valid;
}

// The row starts without a widget; FillGridsFromDiagram and OkClick set it once there is a label.
// The range is written like "32..126", the form OkClick takes apart again.
TCollectionRow FontRow(const std::string& name, int32_t size, int first, int last, TFontStyles style) {
  const std::string styleText = FontStyleToStr(style);
  return {{name, std::to_string(size), std::to_string(first) + ".." + std::to_string(last),
           styleText.empty() ? "Regular" : styleText},
          style,
          nullptr};
}

QFont PreviewFont(TDgrLabel& label) {
  const TFontStyles style = label.GetFontStyle();
  QFont font(QString::fromStdString(label.GetFontName()));
  // The height is fixed: the preview shows face and style, not the size listed in the row.
  font.setPixelSize(24);
  font.setBold(style.Contains(TFontStyle::fsBold));
  font.setItalic(style.Contains(TFontStyle::fsItalic));
  font.setUnderline(style.Contains(TFontStyle::fsUnderline));
  font.setStrikeOut(style.Contains(TFontStyle::fsStrikeOut));
  return font;
}

}  // namespace

std::string_view FontStyleToStr(int32_t style) {
  static constexpr std::array<std::string_view, 16> Names{"",
                                                          "Bold",
                                                          "Italic",
                                                          "BoldItalic",
                                                          "UnderLine",
                                                          "BoldUnderLine",
                                                          "ItalicUnderLine",
                                                          "BoldItalicUnderLine",
                                                          "StrikeOut",
                                                          "BoldStrike",
                                                          "ItalicStrikeOut",
                                                          "BoldItalicStrike",
                                                          "UnderLineStrike",
                                                          "BoldUnderLineStrike",
                                                          "ItalicUnderLineStrike",
                                                          "BoldItalicUnderLineStrike"};
  // The index is the sum of the style bits: bold and underline give 1 + 4 = 5, "BoldUnderLine".
  // FontRow turns the empty result into "Regular".
  return style > 0 && style < 16 ? Names[static_cast<std::size_t>(style)] : std::string_view();
}

std::string FontStyleToStr(TFontStyles style) {
  int32_t bits = 0;
  if (style.Contains(TFontStyle::fsBold)) bits |= 1;
  if (style.Contains(TFontStyle::fsItalic)) bits |= 2;
  if (style.Contains(TFontStyle::fsUnderline)) bits |= 4;
  if (style.Contains(TFontStyle::fsStrikeOut)) bits |= 8;
  return std::string(FontStyleToStr(bits));
}

TfrmResourceCollection::TfrmResourceCollection(QWidget* parent) : QDialog(parent) {
  RegisterWidgetClasses();
  setWindowTitle("Resource Collection");
  setObjectName("frmResourceCollection");
  setProperty("HelpKeyword", "Resource Collection");
  FScreen = new TQnScreen;
  FScreen->setParent(this);
  FScreen->hide();
  pcCollection = new QTabWidget(this);
  // The pages must be built in the order of TPage: Execute turns the enum into a tab index, and
  // UpdateCaptions addresses the images as tab 0 and the fonts as tab 1.
  BuildPage(sgImages, imgPreview, {"Name", "Type", "Path"},
            {{"Add Images",
              [this] {
                ide::TFileDialogSetup setup;
                setup.Filter = ImageFilter;
                if (const auto chosen = ide::Dialogs().PromptOpenFiles(setup)) AddImages(chosen->FileNames);
              }},
             {"Remove Image", [this] { RemoveImages(); }},
             {"Remove All Images", [this] { RemoveAllImages(); }},
             {"Export All Images", [this] {
                const QString folder = QFileDialog::getExistingDirectory(this, "Select Folder");
                if (!folder.isEmpty()) ExportAllImages(folder.toStdString());
              }}});
  BuildPage(sgFonts, lblFontPreview, {"Font Name", "Size", "Characters", "Style"},
            {{"Add Font",
              [this] {
                // The selector is created further down; this runs only on a click, when the
                // constructor has finished.
                FFontSelector->Reset();
                if (FFontSelector->exec() == QDialog::Accepted) AddFont(FFontSelector->Choice());
              }},
             {"Remove Font", [this] { RemoveFonts(); }},
             {"Remove All Fonts", [this] { RemoveAllFonts(); }}});
  lblFontPreview->setText("Abc");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OkClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pcCollection);
  layout->addWidget(buttons);
  resize(640, 420);
  FFontSelector = new TfrmFontSelector(this);
  FFontSelector->SetOkCaption("Add");
  FillGrid(sgImages, FImages);
  FillGrid(sgFonts, FFonts);
  UpdateCaptions();
}

// The screen, the pages and the font selector are Qt children of this window and are deleted with
// it.
TfrmResourceCollection::~TfrmResourceCollection() = default;

// Stores the new grid and preview in the caller's member pointers, through which the selection
// handler and the button actions reach them later. The tab gets no title here; UpdateCaptions
// writes it together with the row count.
void TfrmResourceCollection::BuildPage(
    QTableWidget*& grid, QLabel*& preview, const QStringList& headers,
    const std::vector<std::pair<QString, std::function<void()>>>& buttons) {
  auto* page = new QWidget(pcCollection);
  grid = new QTableWidget(0, static_cast<int>(headers.size()), page);
  grid->setHorizontalHeaderLabels(headers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->verticalHeader()->hide();
  connect(grid, &QTableWidget::itemSelectionChanged, this, [this] { UpdatePreviews(); });
  preview = new QLabel(page);
  preview->setAlignment(Qt::AlignCenter);
  preview->setFixedSize(160, 120);
  preview->setFrameShape(QFrame::StyledPanel);
  auto* side = new QVBoxLayout;
  for (const auto& [caption, action] : buttons) {
    auto* button = new QPushButton(caption, page);
    connect(button, &QPushButton::clicked, this, action);
    side->addWidget(button);
  }
  side->addStretch();
  side->addWidget(preview);
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(grid, 1);
  layout->addLayout(side);
  pcCollection->addTab(page, QString());
}

// A failed read is not reported: the caller gets the diagram either way, and FLoaded stays false,
// so the next call with `load` tries again.
TatDiagram* TfrmResourceCollection::GetDiagram(bool load) {
  if (load && !FLoaded && !FCollectionFile.empty()) LoadCollection(FCollectionFile);
  return FScreen->QnDiagram();
}

void TfrmResourceCollection::SetCollectionFile(const std::string& fileName, bool deferred) {
  // Another design's collection never carries over into this one.
  if (!SameText(fileName, FCollectionFile)) {
    // The rows hold plain pointers to widgets that the diagram owns, so rows and diagram are
    // emptied together. File names that differ only in case count as the same file and keep the
    // rows.
    FScreen->QnDiagram()->ClearObjects();
    FImages.clear();
    FFonts.clear();
    FillGrid(sgImages, FImages);
    FillGrid(sgFonts, FFonts);
    UpdateCaptions();
    FModified = false;
  }
  FLoaded = false;
  FCollectionFile = fileName;
  FLoadPending = deferred;
  if (!deferred) LoadCollection(fileName);
}

bool TfrmResourceCollection::LoadCollection(const std::string& fileName) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) return false;
  // Set before reading, so that a GetDiagram(true) made during the load returns the diagram
  // instead of starting a second read. A failed load takes it back.
  FLoaded = true;
  if (!FScreen->LoadFromFile(fileName)) {
    FLoaded = false;
    return false;
  }
  // The screen must stay hidden, whatever the load did to its visibility.
  FScreen->hide();
  const TatDiagram& diagram = *FScreen->QnDiagram();
  // Restores the counters, so that NewWidgetName does not hand out a number already used in the
  // file. "_Resource_Collection_Image0012" of class "TDgrImage" has kind "Image" and the digits
  // "0012", so the counter becomes at least 12 and the next image is number 13. Taking the maximum
  // makes the order of the objects irrelevant.
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i) {
    const std::string name = diagram.Object(i)->GetName();
    const std::string kind = diagram.Object(i)->ClassInfo().ClassName().substr(4);
    const std::size_t zeros = name.find("00");
    int32_t number = 0;
    if (zeros != std::string::npos && TryStrToInt(name.substr(zeros), number))
      FCounters[kind] = std::max(FCounters[kind], number);
    else
      FCounters.try_emplace(name, 0);
  }
  return true;
}

bool TfrmResourceCollection::SaveCollection(const std::string& fileName, bool force) {
  if (!force && !FModified) return true;
  std::error_code error;
  // Writing an unread collection would replace the stored pictures and fonts with whatever the
  // screen holds. It is therefore read first, and if that fails the save stops with the file
  // untouched.
  if (!FLoaded && !FCollectionFile.empty() && std::filesystem::exists(FCollectionFile, error) &&
      !LoadCollection(FCollectionFile)) {
    ide::Dialogs().ShowError("The resource collection was not saved.",
                             "The file " + FCollectionFile + " cannot be read; it was left as it was.", "");
    return false;
  }
  if (!FScreen->SaveToFile(fileName)) {
    ide::Dialogs().ShowError("The resource collection was not saved.",
                             "The file " + fileName + " cannot be written.", "");
    return false;
  }
  // The file written holds the collection from now on (a new design's first save names it).
  FCollectionFile = fileName;
  // Memory and file now agree, so the next show does not read the file again.
  FLoaded = true;
  FLoadPending = false;
  FModified = false;
  return true;
}

// The first image of a new collection is "_Resource_Collection_Image001", the thirteenth
// "_Resource_Collection_Image0013". Each call uses up a number, even if the name is then dropped.
// Class names other than the two screen ones need a four-character prefix such as "TDgr"; substr
// throws on anything shorter.
std::string TfrmResourceCollection::NewWidgetName(const std::string& className) {
  const std::string kind = className == "TQnScreen"    ? "Screen"
                           : className == "TatDiagram" ? "Diagram"
                                                       : className.substr(4);
  return "_Resource_Collection_" + kind + "00" + std::to_string(++FCounters[kind]);
}

bool TfrmResourceCollection::Execute(TPage page) {
  pcCollection->setCurrentIndex(static_cast<int>(page));
  return exec() == QDialog::Accepted;
}

// Starts a fresh editing session. FClosedWithOk must be reset here, because done() and the Apply
// methods take it as the outcome of the latest session.
void TfrmResourceCollection::showEvent(QShowEvent* event) {
  FChanged = false;
  FClosedWithOk = false;
  ClearPending();
  if (FLoadPending) {
    // After a failed read the flag stays set and the next show tries again; the grids are filled
    // from whatever the diagram holds.
    if (LoadCollection(FCollectionFile)) FLoadPending = false;
    FillGridsFromDiagram();
  }
  // Taken after the load, so that Cancel returns to the rows just read and not to those from
  // before it.
  FImagesSnapshot = FImages;
  FFontsSnapshot = FFonts;
  UpdateCaptions();
  UpdatePreviews();
  QDialog::showEvent(event);
}

// Both accept() and reject() end here, and only OkClick sets FClosedWithOk beforehand. Putting
// back the rows is enough to cancel: the diagram is not touched before OkClick, so the widget
// pointers in the snapshots are still valid.
void TfrmResourceCollection::done(int result) {
  if (!FClosedWithOk) {
    FImages = FImagesSnapshot;
    FFonts = FFontsSnapshot;
    FillGrid(sgImages, FImages);
    FillGrid(sgFonts, FFonts);
    UpdateCaptions();
  }
  ClearPending();
  FImagesSnapshot.clear();
  FFontsSnapshot.clear();
  QDialog::done(result);
}

// Emptying the deleted lists deletes no widget: they only point at widgets of the diagram, and
// removing those is left to DeleteWidgets.
void TfrmResourceCollection::ClearPending() {
  FPendingImages.clear();
  FPendingFonts.clear();
  FDeletedImages.clear();
  FDeletedFonts.clear();
}

void TfrmResourceCollection::FillGridsFromDiagram() {
  FImages.clear();
  FFonts.clear();
  const std::string folder = ExtractFilePath(FCollectionFile);
  const TatDiagram& diagram = *FScreen->QnDiagram();
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i) {
    TDiagramControl* object = diagram.Object(i);
    if (auto* image = dynamic_cast<TDgrImage*>(object)) {
      std::string path = image->PicturePath;
      // Paths relative to the collection are made absolute for display and preview: with the
      // collection in "C:/work/", "./logo.bmp" becomes "C:/work/logo.bmp". Both characters of the
      // prefix are cut, so the folder must end with its separator.
      if (path.starts_with(".\\") || path.starts_with("./")) path = folder + path.substr(2);
      FImages.push_back({{ImageRowName(path), ImageType(path), path, ""}, {}, image});
    } else if (auto* label = dynamic_cast<TDgrLabel*>(object)) {
      TCollectionRow row = FontRow(label->GetFontName(), label->GetFontSize(), label->GetStartChar(),
                                   label->GetEndChar(), label->GetFontStyle());
      row.Widget = label;
      FFonts.push_back(std::move(row));
    }
  }
  FillGrid(sgImages, FImages);
  FillGrid(sgFonts, FFonts);
}

void TfrmResourceCollection::FillGrid(QTableWidget* grid, const std::vector<TCollectionRow>& rows) {
  // An empty list still shows one blank row. Grid rows and list rows can therefore differ in
  // number, which is why SelectedRows checks each index against the list.
  grid->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c)
      grid->setItem(
          r, c,
          new QTableWidgetItem(r < static_cast<int>(rows.size())
                                   ? QString::fromStdString(rows[static_cast<std::size_t>(r)].Cells[c])
                                   : QString()));
}

void TfrmResourceCollection::UpdateCaptions() {
  pcCollection->setTabText(0, QString("Image List (%1)").arg(FImages.size()));
  pcCollection->setTabText(1, QString("Font List (%1)").arg(FFonts.size()));
}

std::vector<int> TfrmResourceCollection::SelectedRows(QTableWidget* grid,
                                                      const std::vector<TCollectionRow>& rows) const {
  std::vector<int> selected;
  // The blank row of an empty list can be selected but stands for no entry, so it is filtered out
  // here.
  for (const QModelIndex& index : grid->selectionModel()->selectedRows())
    if (index.row() < static_cast<int>(rows.size())) selected.push_back(index.row());
  // Without a fully selected row the current cell's row counts, so the buttons and previews still
  // have a target.
  if (selected.empty() && grid->currentRow() >= 0 && grid->currentRow() < static_cast<int>(rows.size()))
    selected.push_back(grid->currentRow());
  // Callers rely on ascending order: the previews and SelectedWidget take the topmost row, and
  // RemoveRows reverses the list to delete from the end.
  std::sort(selected.begin(), selected.end());
  return selected;
}

// Null has two meanings here: nothing is selected, or the topmost selected row has no widget yet.
TDiagramControl* TfrmResourceCollection::SelectedWidget(QTableWidget* grid,
                                                        const std::vector<TCollectionRow>& rows) const {
  const std::vector<int> selected = SelectedRows(grid, rows);
  return selected.empty() ? nullptr : rows[static_cast<std::size_t>(selected.front())].Widget;
}

// A picture row added since the window was shown has no widget yet: its file is shown.
void TfrmResourceCollection::UpdatePreviews() {
  QImage picture;
  if (const std::vector<int> rows = SelectedRows(sgImages, FImages); !rows.empty()) {
    const TCollectionRow& row = FImages[static_cast<std::size_t>(rows.front())];
    // A stored picture comes from its widget, so the preview does not depend on the file still
    // being at its path.
    if (auto* image = dynamic_cast<TDgrImage*>(row.Widget))
      picture = image->Picture;
    else if (!row.Cells[2].empty())
      picture.load(QString::fromStdString(row.Cells[2]));
  }
  if (!picture.isNull())
    imgPreview->setPixmap(QPixmap::fromImage(picture.scaled(imgPreview->size(), Qt::KeepAspectRatio)));
  else
    imgPreview->clear();
  // A font row added in this session has no label yet, so its preview stays hidden until OkClick
  // has created one.
  auto* label = dynamic_cast<TDgrLabel*>(SelectedWidget(sgFonts, FFonts));
  lblFontPreview->setVisible(label != nullptr);
  if (label != nullptr) lblFontPreview->setFont(PreviewFont(*label));
}

// Returns the new row's index, which the pending lists store to find the row again in OkClick.
int TfrmResourceCollection::AppendRow(std::vector<TCollectionRow>& rows, TCollectionRow row) {
  rows.push_back(std::move(row));
  return static_cast<int>(rows.size()) - 1;
}

// Each file is checked on its own: one that is refused gets a message and the loop goes on with
// the next. Accepted files become rows at once, but their widgets are created only by OkClick.
void TfrmResourceCollection::AddImages(const std::vector<std::string>& files) {
  for (const std::string& path : files) {
    const std::string type = ImageType(path);
    if (type.empty()) {
      ide::Dialogs().ShowError("Unsupported image format!", path, "");
      continue;
    }
    // The reader gets the size without decoding the whole picture. This catches files whose
    // extension fits but whose content is not a readable image.
    if (!QImageReader(QString::fromStdString(path)).size().isValid()) {
      ide::Dialogs().ShowError("The picture cannot be read.", path, "");
      continue;
    }
    if (!ValidatePictureName(path)) continue;
    // The whole path is compared, case included, so an equally named picture from another folder
    // is accepted as a separate entry.
    if (std::any_of(FImages.begin(), FImages.end(),
                    [&](const TCollectionRow& r) { return r.Cells[2] == path; })) {
      ide::Dialogs().ShowInformation("Image path: " + path + " is already in the list.", "", "");
      continue;
    }
    if (type != "BMP" && IsEveProject()) {
      ide::Dialogs().ShowError("Unsupported image format!", path + ": EVE designs take bitmaps only.", "");
      continue;
    }
    const int row = AppendRow(FImages, {{ImageRowName(path), type, path, ""}, {}, nullptr});
    // The pair tells OkClick which file to load and which row receives the new widget.
    FPendingImages.emplace_back(path, row);
    FillGrid(sgImages, FImages);
    // The grid must be filled first, since the new row does not exist in it before that.
    sgImages->selectRow(row);
  }
  UpdateCaptions();
  UpdatePreviews();
}

// Works like AddImages without its checks: the same font may be added more than once, for instance
// with different sizes or ranges.
void TfrmResourceCollection::AddFont(const TFontChoice& font) {
  const int row = AppendRow(FFonts, FontRow(font.Name, font.Size, font.StartChar, font.EndChar, font.Style));
  FPendingFonts.emplace_back(font.Name, row);
  FillGrid(sgFonts, FFonts);
  sgFonts->selectRow(row);
  UpdateCaptions();
  UpdatePreviews();
}

void TfrmResourceCollection::RemoveRows(QTableWidget* grid, std::vector<TCollectionRow>& rows,
                                        std::vector<std::pair<std::string, int>>& pending,
                                        std::vector<TDiagramControl*>& deleted) {
  std::vector<int> selected = SelectedRows(grid, rows);
  // Last first, so that the rows still to remove keep their numbers.
  std::reverse(selected.begin(), selected.end());
  for (int row : selected) {
    if (TDiagramControl* widget = rows[static_cast<std::size_t>(row)].Widget) {
      // The widget is only noted for deletion. It stays in the diagram until OkClick, so Cancel
      // can bring its row back.
      deleted.push_back(widget);
    } else {
      // A row without a widget has nothing in the diagram to delete; dropping its pending entry
      // keeps OkClick from creating it.
      std::erase_if(pending, [row](const auto& p) { return p.second == row; });
      for (auto& p : pending)
        if (p.second > row) --p.second;
    }
    rows.erase(rows.begin() + row);
  }
  FillGrid(grid, rows);
  UpdateCaptions();
  UpdatePreviews();
}

void TfrmResourceCollection::RemoveImages() {
  RemoveRows(sgImages, FImages, FPendingImages, FDeletedImages);
}

void TfrmResourceCollection::RemoveFonts() {
  RemoveRows(sgFonts, FFonts, FPendingFonts, FDeletedFonts);
}

void TfrmResourceCollection::RemoveAllImages() {
  // On an empty list this selects the blank row, which SelectedRows ignores, so nothing is
  // removed.
  sgImages->selectAll();
  RemoveImages();
}

void TfrmResourceCollection::RemoveAllFonts() {
  sgFonts->selectAll();
  RemoveFonts();
}

// Works on the diagram and not on the rows: pictures added but not yet confirmed with OK are not
// exported, and pictures removed but not yet confirmed still are.
void TfrmResourceCollection::ExportAllImages(const std::string& folder) {
  const std::string target = folder.ends_with('/') ? folder : folder + "/";
  const TatDiagram& diagram = *FScreen->QnDiagram();
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i) {
    auto* image = dynamic_cast<TDgrImage*>(diagram.Object(i));
    if (image == nullptr) continue;
    const std::string name = ExtractFileName(image->PicturePath);
    std::error_code error;
    if (std::filesystem::exists(target + name, error)) {
      const int answer =
          ide::Dialogs().AskYesNoCancel("File " + name + " already exists, overwite it?", "", "");
      // Cancel ends the whole export and leaves the files already written; any answer but Yes
      // skips just this picture.
      if (answer == ide::mrCancel) return;
      if (answer != ide::mrYes) continue;
    }
    // The file format follows from the extension of the name. A failed write is reported and the
    // export goes on.
    if (!image->Picture.save(QString::fromStdString(target + name)))
      ide::Dialogs().ShowError("The picture was not exported.", target + name + " cannot be written.", "");
  }
}

// FChanged is raised per widget, so an empty list does not mark the collection as changed.
void TfrmResourceCollection::DeleteWidgets(const std::vector<TDiagramControl*>& widgets) {
  for (TDiagramControl* widget : widgets) {
    FScreen->QnDiagram()->DeleteObject(widget);
    FChanged = true;
  }
}

void TfrmResourceCollection::OkClick() {
  // Must be set before accept(), which runs done(): otherwise done() would put back the old rows
  // although the widgets have changed.
  FClosedWithOk = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TatDiagram& diagram = *FScreen->QnDiagram();
  std::error_code error;
  for (const auto& [path, row] : FPendingImages) {
    // A file that has disappeared since it was added is passed over. Its row stays without a
    // widget, so ApplyPicture returns false for it.
    if (!std::filesystem::is_regular_file(path, error)) continue;
    auto image = std::make_unique<TDgrImage>();
    image->SetName(NewWidgetName("TDgrImage"));
    image->Visible = false;
    image->SetLeft(0);
    image->SetTop(0);
    image->SetPicturePath(path);
    // The diagram takes ownership of the widget; the row keeps the plain pointer for previews,
    // later removal and ApplyPicture.
    FImages[static_cast<std::size_t>(row)].Widget = diagram.AddObject(std::move(image));
    FChanged = true;
  }
  DeleteWidgets(FDeletedImages);
  for (const auto& [name, row] : FPendingFonts) {
    TCollectionRow& fontRow = FFonts[static_cast<std::size_t>(row)];
    auto label = std::make_unique<TDgrLabel>();
    label->SetName(NewWidgetName("TDgrLabel"));
    label->Visible = false;
    label->SetLeft(0);
    label->SetTop(0);
    label->SetFontName(name);
    label->SetFontSize(StrToIntDef(fontRow.Cells[1], 8));
    // Takes FontRow's text apart: in "32..126" the dots are at position 2, so the start is "32"
    // and the end is the text from position 4, "126". The casts keep only eight bits, so both
    // bounds must lie within 0 to 255.
    const std::string& range = fontRow.Cells[2];
    label->SetStartChar(static_cast<uint8_t>(StrToIntDef(range.substr(0, range.find("..")), 32)));
    label->SetEndChar(static_cast<uint8_t>(StrToIntDef(range.substr(range.find("..") + 2), 127)));
    label->SetFontStyle(fontRow.Style);
    label->SetFontColor(0);
    label->SetSystemFont(false);
    // In an EVE design the label's own font is its caption's, as the EVE widgets keep theirs.
    if (IsEveProject()) label->TakeCaptionFont();
    fontRow.Widget = diagram.AddObject(std::move(label));
    FChanged = true;
  }
  // Runs after the new labels are in place. The rows of these widgets left FFonts in RemoveRows,
  // so the list keeps no pointer to them.
  DeleteWidgets(FDeletedFonts);
  // The mark is only raised here. An OK without changes keeps one set earlier, which stays until a
  // save or a switch to another file.
  if (FChanged) FModified = true;
  if (TProjectVistel* project = ActiveDesignerProject()) {
    // The collection lives in its file while it holds a picture or a font, whenever they were
    // added: an OK without changes must not leave earlier additions unsaved and unread.
    const auto held = [](const std::vector<TCollectionRow>& rows) {
      // Only rows with a widget count, because a row without one has nothing in the diagram that
      // could be saved.
      return std::any_of(rows.begin(), rows.end(),
                         [](const TCollectionRow& row) { return row.Widget != nullptr; });
    };
    project->ExternalResources = held(FImages) || held(FFonts);
    project->SetModified(true);
  }
  QApplication::restoreOverrideCursor();
  accept();
}

// Meant to be called after Execute: the grid keeps its selection when the window closes, and the
// topmost selected row is the source.
bool TfrmResourceCollection::ApplyPicture(TatDiagram& diagram) {
  auto* source = dynamic_cast<TDgrImage*>(SelectedWidget(sgImages, FImages));
  if (!FClosedWithOk || source == nullptr) return false;
  for (int32_t i = 0; i < diagram.SelectedCount(); ++i) {
    auto* image = dynamic_cast<IQnImageProperties*>(diagram.Selecteds(i));
    // Selected widgets without picture properties are left as they are.
    if (image == nullptr) continue;
    image->SetPictureRatio(1);
    // A sideways cast to another interface of the same widget. A widget that has bounds takes the
    // picture's size in pixels; others get only the picture values.
    if (auto* bounds = dynamic_cast<IQnBoundsProperty*>(image)) {
      bounds->SetWidth(source->Picture.width());
      bounds->SetHeight(source->Picture.height());
    }
    image->SetPictureWidth(source->Picture.width());
    image->SetPictureHeight(source->Picture.height());
    image->SetPicture(source->Picture);
    image->SetPicturePath(source->PicturePath);
    image->SetPictureName(source->PictureName);
  }
  diagram.LayOutObjects();
  // Pushed once after the loop, so a single undo entry covers all the widgets changed.
  diagram.PushUndoStack("imageChange");
  MarkDesignChanged();
  return true;
}

bool TfrmResourceCollection::ApplyFont(TatDiagram& diagram) {
  auto* source = dynamic_cast<TDgrLabel*>(SelectedWidget(sgFonts, FFonts));
  if (!FClosedWithOk || source == nullptr) return false;
  for (int32_t i = 0; i < diagram.SelectedCount(); ++i) {
    auto* text = dynamic_cast<IQnTextProperty*>(diagram.Selecteds(i));
    // Widgets set to the system font keep it, as do those without text properties.
    if (text == nullptr || text->GetSystemFont()) continue;
    text->SetFontName(source->GetFontName());
    text->SetFontColor(source->GetFontColor());
    text->SetFontSize(source->GetFontSize());
    text->SetFontStyle(source->GetFontStyle());
    text->SetStartChar(source->GetStartChar());
    text->SetEndChar(source->GetEndChar());
  }
  // Layout comes after all the setters, because a new font can change the space a text needs.
  diagram.LayOutObjects();
  diagram.PushUndoStack("componentFontChange");
  MarkDesignChanged();
  return true;
}

void TfrmResourceCollection::Refresh(const TCommand&) {
  // The style command: the window keeps the application's style.
}

}  // namespace vel::designer
